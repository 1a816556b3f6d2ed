#include "rules/combat.h"

#include "app/instance.h"
#include "app/random.h"
#include "rules/board.h"
#include "rules/fight_outcome.h"
#include "rules/game_events.h"
#include "rules/roles.h"
#include "rules/setup.h"
#include "rules/turns.h"
#include "rules/scene_reports.h"

namespace {

constexpr double PLAYED_CARD_Z = -45;    // as every played card
constexpr double PLAYED_CARD_SCALE = 1.2;

bool valid_piece(int p) { return p >= 0 && p < PIECE_COUNT; }
bool valid_card(int c) { return c >= 0 && c < CARD_COUNT; }
bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }

bool on_board(const GameState& g, int p) { return valid_piece(p) && valid_region(g.pieces[p].place); }

int piece_value(const GameState& g, int p) { return valid_piece(p) ? g.pieces[p].value : 0; }

// Whether some fight card of the side is spent (used) or unspent (!used).
bool side_has_fight_card(const GameState& g, int side, bool used) {
    for (int k = 0; k < FIGHT_CARDS; ++k)
        if ((g.cards[side * SIDE_CARDS + k].used != 0) == used) return true;
    return false;
}

void show_result(GameState& g) {
    g.side_done[0] = g.side_done[1] = 0;
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_FINISH_FIGHT;
}

// The choice of cards starts afresh: nothing chosen, nothing put aside
// (a card put aside in an earlier fight of the turn must not restrict this
// one to spent cards).
void enter_card_choice(GameState& g) {
    g.card_returned = 0;
    g.phase = PHASE_CHOOSE_CARDS;
    g.side_choice[0] = g.side_choice[1] = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
}

// Piece 7 attacking in the first fight of its turn strikes before the cards.
bool first_strike_comes(const GameState& g) {
    return g.attacker == PIECE_FIRST_STRIKE && g.fighter_side0 == PIECE_FIRST_STRIKE && g.first_fight;
}

// Side 1 decides before any card is chosen whenever it has an option that
// side 0 could otherwise overtake: piece 0 fights without cards at once,
// piece 7's first strike comes before the cards, and a card side 0 chose
// while side 1 stepped aside would land after the fight on one instance
// only. So side 1 keeps every option; it only takes it first.
//
// Only a real choice is offered: where every way out ends alike, the fight
// goes on at once. Piece 10 defending beside piece 9 may fight with its
// bonus (and shows piece 9), but piece 7's first strike takes it whatever
// side 1 decides; and a crowded region or piece 10 elsewhere on the board
// gives piece 9 no way out. The decision would only show piece 9 before
// piece 10 falls, or take side 1's undo snapshot in the middle of side 0's
// turn.
bool defender_chooses_first(const GameState& g) {
    const int a = g.attacker;
    const int d = g.defender;
    if (a == PIECE_RETREATS && d != PIECE_UNMATCHED && has_retreat(g, PIECE_RETREATS)) return true;
    if (a == PIECE_UNMATCHED) return false;
    if (d == PIECE_KEY) return can_escape_sideways(g, PIECE_KEY) || pair_together(g);
    if (d == PIECE_SUBSTITUTE) return pair_together(g) && !first_strike_comes(g);
    return false;
}

// The fight as it stands in the record, with the cards chosen (with_cards)
// or none; a fighter missing from the record has no way out.
FightWithCards fight_in_record(const GameState& g, bool with_cards) {
    const int c0 = with_cards && valid_card(g.side_choice[0]) ? g.side_choice[0] : -1;
    const int c1 = with_cards && valid_card(g.side_choice[1]) ? g.side_choice[1] : -1;
    return {{g.fighter_side0, g.fighter_side1},
            {piece_value(g, g.fighter_side0), piece_value(g, g.fighter_side1)},
            g.substituted != 0,
            {c0, c1},
            {c0 >= 0 ? g.cards[c0].value : 0, c1 >= 0 ? g.cards[c1].value : 0},
            valid_piece(g.fighter_side0) && can_escape_sideways(g, g.fighter_side0),
            valid_piece(g.fighter_side1) && has_retreat(g, g.fighter_side1)};
}

// The fighters as the fight counted them (the stand-in's bonus included);
// the cards only when they were played out (resolved), each with what it
// added.
FightEvent fight_event(const GameState& g, bool with_cards, int rule) {
    const FightWithCards fight = fight_in_record(g, with_cards);
    const FightOutcome o = fight_with_cards(fight);
    FightSide sides[2];
    for (int s = 0; s < 2; ++s) sides[s] = {fight.fighter[s], o.total[s] - o.added[s], fight.card[s], o.added[s]};
    const bool attacker_side0 = valid_piece(g.attacker) && piece_side(g.attacker) == 0;
    FightEvent e{};
    e.attacker = sides[attacker_side0 ? 0 : 1];
    e.defender = sides[attacker_side0 ? 1 : 0];
    e.rule = rule;
    return e;
}

// Reports a fight that ended with one or both fighters off the board.
void report_fallen(const GameState& g, bool with_cards, int rule) {
    FightEvent e = fight_event(g, with_cards, rule);
    const bool attacker_fell = !on_board(g, e.attacker.piece);
    const bool defender_fell = !on_board(g, e.defender.piece);
    if (!attacker_fell && !defender_fell) return;
    e.end = attacker_fell && defender_fell ? FIGHT_BOTH_FALL
            : attacker_fell                ? FIGHT_ATTACKER_FALLS
                                           : FIGHT_DEFENDER_FALLS;
    report_fight(e);
}

// Takes the fighters the outcome says fall off the board: both in the
// order attacker, defender; a tie of strengths (or a card that makes both
// fall) side 0's fighter first.
void strike_fallen(GameState& g, const FightOutcome& o) {
    const int fighter[2] = {g.fighter_side0, g.fighter_side1};
    if (o.falls[0] && o.falls[1] && o.rule == FIGHT_RULE_FIRERAFT) {
        if (valid_piece(g.attacker)) take_piece(g, g.attacker, false);
        if (valid_piece(g.defender)) take_piece(g, g.defender, false);
        return;
    }
    const bool side0_first = o.falls[0] && o.falls[1] && o.rule == FIGHT_RULE_REED_BLAZE;
    for (int k = 0; k < 2; ++k) {
        const int s = side0_first ? k : 1 - k;
        if (o.falls[s] && valid_piece(fighter[s])) take_piece(g, fighter[s], false);
    }
}

// The fixed match-ups and piece 7's first strike, which decide a fight
// before any card. True when a fighter is off the board afterwards; the
// fight is then reported.
bool strike_before_cards(GameState& g) {
    const int f0 = g.fighter_side0;
    const int f1 = g.fighter_side1;
    const FightOutcome o = fight_before_cards({{f0, f1}, first_strike_comes(g)});
    strike_fallen(g, o);
    const bool decided = !on_board(g, f0) || !on_board(g, f1);
    if (decided) report_fallen(g, false, o.rule);
    return decided;
}

// Side 1 leaves its decision phase for the fight itself: what decides a
// fight before the cards does so now, whichever way the phase is left.
void leave_defender_option(GameState& g) {
    enter_card_choice(g);
    if (strike_before_cards(g)) show_result(g);
}

// Piece 2 has won away from home and goes back to region 13. False when
// the way is blocked: piece 2 is lost at the region's edge.
bool send_piece_2_home(GameState& g) {
    Piece& p2 = g.pieces[PIECE_GOES_HOME];
    Region& home = g.regions[GOES_HOME_REGION];
    if (region_owner(home) == 1 || home.count >= home.capacity) {
        report_to_scene(SceneReportKind::PIECE_LOST_ON_WAY_HOME, PIECE_GOES_HOME, GOES_HOME_REGION);
        take_piece(g, PIECE_GOES_HOME, false);
        return false;
    }
    const int left = p2.place;
    report_to_scene(SceneReportKind::STACK_GATHERS, GOES_HOME_REGION, 200);
    report_to_scene(SceneReportKind::PIECE_TURNED_AWAY, PIECE_GOES_HOME);
    hide_from_opponent(g, PIECE_GOES_HOME);
    remove_occupant(g.regions[left], PIECE_GOES_HOME);
    report_to_scene(SceneReportKind::REGION_CHANGED, left);
    insert_occupant(home, PIECE_GOES_HOME, random_below(g, home.count + 1));
    p2.place = GOES_HOME_REGION;
    report_to_scene(SceneReportKind::REGION_CHANGED, GOES_HOME_REGION);
    return true;
}

}  // namespace

void begin_combat(GameState& g, int a) {
    g.attacker = a;
    g.defender = valid_piece(a) ? g.pieces[a].opponent : -1;
    g.battle_region = valid_piece(a) ? g.pieces[a].place : -1;
    g.fighter_side0 = -1;
    g.fighter_side1 = -1;
    const int pair[2] = {g.attacker, g.defender};
    for (int p : pair) {
        if (!valid_piece(p)) continue;
        if (piece_side(p) == 0) g.fighter_side0 = p;
        else g.fighter_side1 = p;
    }

    if (on_board(g, g.fighter_side0) && on_board(g, g.fighter_side1) && defender_chooses_first(g)) {
        // A card put aside in an earlier fight of this turn must not limit
        // side 1 to spent cards while it decides.
        g.card_returned = 0;
        g.kept_card[0] = g.kept_card[1] = -1;
        g.phase = PHASE_DEFENDER_OPTION;
        refresh_turn_cursor(g);
        return;
    }

    if (strike_before_cards(g)) show_result(g);
    else enter_card_choice(g);
    refresh_turn_cursor(g);
}

void choose_target(GameState& g, int attacker, int defender) {
    if (valid_piece(attacker)) g.pieces[attacker].opponent = defender;
    report_to_scene(SceneReportKind::PIECES_ENGAGED, attacker, defender);
    show_to_opponent(g, attacker);
    show_to_opponent(g, defender);
    begin_combat(g, attacker);
}

void decline_intercept(GameState& g) {
    const Region& guard_region = g.regions[GUARD_REGION];
    if (guard_region.count > 0 && valid_piece(guard_region.occupants[0]))
        report_to_scene(SceneReportKind::GUARD_STANDS_DOWN, guard_region.occupants[0]);
    const int a = g.attacker;
    if (!valid_piece(a)) {
        refresh_turn_cursor(g);
        return;
    }
    if (faces_several_enemies(g, a)) {
        g.phase = PHASE_CHOOSE_TARGET;
        g.battle_region = g.pieces[a].place;
        refresh_turn_cursor(g);
        return;
    }
    const int opponent = g.pieces[a].opponent;
    if (valid_piece(opponent)) {
        report_to_scene(SceneReportKind::FIGHT_TAKEN_UP, a, opponent);
        show_to_opponent(g, a);
        show_to_opponent(g, opponent);
        begin_combat(g, a);
        return;
    }
    refresh_turn_cursor(g);
}

void intercept_jump(GameState& g) {
    const int jumper = g.intercept_piece;
    if (valid_piece(jumper)) {
        take_piece(g, jumper, true);
        show_to_opponent(g, jumper);
    }
    report_to_scene(SceneReportKind::INTERCEPTED, valid_piece(jumper) ? jumper : -1, PIECE_GUARD);
    show_to_opponent(g, PIECE_GUARD);
    if (valid_piece(jumper)) {
        FightEvent e{};
        e.attacker = {PIECE_GUARD, piece_value(g, PIECE_GUARD), -1, 0};
        e.defender = {jumper, piece_value(g, jumper), -1, 0};
        e.rule = FIGHT_RULE_LONG_LEAP;
        e.end = FIGHT_DEFENDER_FALLS;
        report_fight(e);
    }
    // Stopping piece 9 wins the game now, on both screens, not at side 0's
    // next move: a concession in between must not take the win away.
    if (check_game_over(g)) return;
    g.side_done[0] = g.side_done[1] = 0;
    g.current_side = 1;
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_TO_SIDE0;
    refresh_turn_cursor(g);
}

void substitute_defender(GameState& g) {
    const bool from_option = g.phase == PHASE_DEFENDER_OPTION;
    report_to_scene(SceneReportKind::SUBSTITUTE_SHOWN);
    show_to_opponent(g, PIECE_SUBSTITUTE);
    g.substituted = 1;
    if (from_option) enter_card_choice(g);
    g.phase = PHASE_CHOOSE_CARDS;

    if (g.defender == PIECE_KEY) {
        g.defender = PIECE_SUBSTITUTE;
        g.fighter_side1 = PIECE_SUBSTITUTE;
        if (valid_region(g.battle_region)) {
            Region& r = g.regions[g.battle_region];
            int at9 = -1, at10 = -1;
            for (int i = 0; i < r.count && i < MAX_OCCUPANTS; ++i) {
                if (r.occupants[i] == PIECE_KEY) at9 = i;
                if (r.occupants[i] == PIECE_SUBSTITUTE) at10 = i;
            }
            if (at9 >= 0 && at10 >= 0) {
                r.occupants[at9] = PIECE_SUBSTITUTE;
                r.occupants[at10] = PIECE_KEY;
            }
        }
        report_to_scene(SceneReportKind::SUBSTITUTE_STEPS_IN, g.battle_region);
        if (valid_piece(g.attacker)) g.pieces[g.attacker].opponent = PIECE_SUBSTITUTE;
    } else {
        report_to_scene(SceneReportKind::KEY_PIECE_SHOWN);
        show_to_opponent(g, PIECE_KEY);
    }

    // Piece 7's first strike still comes before the cards (the match-ups
    // never concern pieces 9 and 10).
    if (strike_before_cards(g)) show_result(g);
    refresh_turn_cursor(g);
}

void ability_move(GameState& g, int piece, int region, int slot) {
    const int s = piece_side(piece);
    // After the cards (card 6 or 17) or before them (the defender's option,
    // where a card the other side chose goes back unseen).
    const bool after_cards = g.phase == PHASE_CARD_MOVE;
    FightEvent e = fight_event(g, after_cards, FIGHT_RULE_NONE);
    const bool stepping_aside = after_cards ? s == 0 : piece == PIECE_KEY;
    if (after_cards) e.rule = s == 0 ? FIGHT_RULE_SIDESTEP : FIGHT_RULE_EBB;
    else e.rule = piece == PIECE_KEY ? FIGHT_RULE_PATHSEER_SLIP : FIGHT_RULE_PULL_BACK;
    if (piece == g.attacker) e.end = stepping_aside ? FIGHT_ATTACKER_STEPS_ASIDE : FIGHT_ATTACKER_RETREATS;
    else e.end = stepping_aside ? FIGHT_DEFENDER_STEPS_ASIDE : FIGHT_DEFENDER_RETREATS;
    const int other_card = g.side_choice[1 - s];
    if (g.side_choice[s] == -1 && valid_card(other_card)) {
        // The other side's card goes back to its hand: there is no fight.
        report_to_scene(SceneReportKind::CHOSEN_CARD_TAKEN_BACK, other_card);
        g.side_choice[0] = g.side_choice[1] = -1;
    }
    const bool into_enemies = region_owner(g.regions[region]) == 1 - g.pieces[piece].side;
    move_to_region(g, piece, region, slot);
    mark_seen_after_move(g, piece, into_enemies);
    g.retreat_allowed[s] = 0;
    if (!g.retreat_allowed[0] && !g.retreat_allowed[1]) {
        report_fight(e);
        finish_combat(g);
    }
    else refresh_turn_cursor(g);
}

void choose_card(GameState& g, int side, int card) {
    Instance& inst = instance();
    if (side != 0 && side != 1) return;
    // Both sides can undo to the moment before the first card was chosen.
    if (g.side_choice[1 - side] == -1) {
        inst.snapshots[side] = g;
        report_to_scene(SceneReportKind::SNAPSHOT_TAKEN, side);
    } else {
        inst.snapshots[side] = inst.snapshots[1 - side];
        report_to_scene(SceneReportKind::SNAPSHOT_COPIED, side, 1 - side);
    }

    if (g.phase == PHASE_DEFENDER_OPTION) {
        leave_defender_option(g);
        if (g.phase != PHASE_CHOOSE_CARDS || card == -1) {
            refresh_turn_cursor(g);
            return;
        }
    }
    if (!valid_card(card)) {
        refresh_turn_cursor(g);
        return;
    }

    g.side_choice[side] = card;
    report_to_scene(SceneReportKind::CARD_CHOSEN, side, card);

    // Piece 16 chooses last: a choice side 1 made first is cancelled.
    if (side == 0 && g.side_choice[1] != -1 && !g.card_returned && g.fighter_side1 == PIECE_CHOOSES_LAST &&
        g.fighter_side0 != PIECE_UNMATCHED && g.fighter_side0 != PIECE_IGNORES_CARDS) {
        report_to_scene(SceneReportKind::CHOSEN_CARD_TAKEN_BACK, g.side_choice[1]);
        g.side_choice[1] = -1;
    }

    if (g.side_choice[1 - side] != -1) resolve_combat(g);
    refresh_turn_cursor(g);
}

void fight_without_cards(GameState& g) {
    report_to_scene(SceneReportKind::FIGHT_WITHOUT_CARDS, g.side_choice[1]);
    g.side_choice[0] = g.side_choice[1] = -1;
    resolve_combat(g);
}

void resolve_combat(GameState& g) {
    g.phase = PHASE_TURN;  // provisional
    const int c0 = g.side_choice[0];
    const int c1 = g.side_choice[1];
    report_to_scene(SceneReportKind::CARDS_REVEALED);

    // A card is put aside at most once per fight: a spent card 8 or 19
    // chosen again among the spent cards counts with its value (otherwise,
    // as the only spent card, it would be put aside for ever).
    const bool first_choice = !g.card_returned;
    const int cards[2] = {c0, c1};
    if (first_choice && card_chosen_again(1, cards, g.fighter_side0) && side_has_fight_card(g, 1, true)) {
        report_to_scene(SceneReportKind::CARD_PUT_ASIDE, CARD_AGAIN_SIDE1);
        g.phase = PHASE_CHOOSE_CARDS;
        g.kept_card[1] = CARD_AGAIN_SIDE1;
        g.side_choice[1] = -1;
        g.card_returned = 1;
    }
    if (first_choice && card_chosen_again(0, cards, g.fighter_side0) && side_has_fight_card(g, 0, true)) {
        report_to_scene(SceneReportKind::CARD_PUT_ASIDE, CARD_AGAIN_SIDE0);
        g.phase = PHASE_CHOOSE_CARDS;
        g.card_returned = 1;
        g.side_choice[0] = -1;
        g.kept_card[0] = CARD_AGAIN_SIDE0;
    }
    if (g.phase == PHASE_CHOOSE_CARDS) {
        // The side(s) whose card was put aside choose again among spent cards.
        refresh_turn_cursor(g);
        return;
    }

    const FightOutcome o = fight_with_cards(fight_in_record(g, true));
    g.retreat_allowed[0] = o.steps_aside;
    g.retreat_allowed[1] = o.retreats;
    if (o.steps_aside || o.retreats) {
        g.phase = PHASE_CARD_MOVE;
    } else {
        strike_fallen(g, o);
        report_fallen(g, true, o.rule);
        show_result(g);
    }
    refresh_turn_cursor(g);
}

void acknowledge(GameState& g, int side) {
    if (side != 0 && side != 1) return;
    g.side_done[side] = 1;
    if (g.side_done[0] && g.side_done[1]) {
        switch (g.after_ack) {
        case AFTER_ACK_FINISH_FIGHT:
            finish_combat(g);
            break;
        case AFTER_ACK_TO_SIDE0: {
            Instance& inst = instance();
            for (int i = 0; i < SIDE_PIECES; ++i) hide_from_opponent(g, i);
            report_to_scene(SceneReportKind::SIDE0_HIDDEN_AGAIN);
            retire_fallen_pieces(g);
            g.intercept_piece = -1;
            g.phase = PHASE_TURN;
            g.current_side = 0;
            inst.selected_piece = -1;
            break;
        }
        case AFTER_ACK_NEW_CHOICE:
            begin_first_player_choice(g);
            break;
        default:
            break;
        }
    }
    refresh_turn_cursor(g);
}

void finish_combat(GameState& g) {
    retire_fallen_pieces(g);
    // A jumper that has fallen can no longer be stopped.
    if (valid_piece(g.intercept_piece) && !on_board(g, g.intercept_piece)) g.intercept_piece = -1;
    if (check_game_over(g)) return;

    const int spent[4] = {g.side_choice[1], g.side_choice[0], g.kept_card[1], g.kept_card[0]};
    for (int c : spent)
        if (valid_card(c)) spend_card(g, c);
    g.side_choice[0] = g.side_choice[1] = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
    report_to_scene(SceneReportKind::FIGHT_CARDS_CLEARED);

    // Both sides spend one fight card per fight, so both run out together;
    // a side left without a card could not fight again.
    if (!side_has_fight_card(g, 0, false) || !side_has_fight_card(g, 1, false)) {
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < FIGHT_CARDS; ++k) {
                g.cards[side * SIDE_CARDS + k].used = 0;
                report_to_scene(SceneReportKind::CARD_RESTORED, side * SIDE_CARDS + k);
            }
    }

    if (!on_board(g, g.attacker) || !on_board(g, g.defender)) g.first_fight = 0;

    if (valid_piece(g.fighter_side1) && !on_board(g, g.fighter_side1) && g.fighter_side0 == PIECE_GOES_HOME &&
        on_board(g, PIECE_GOES_HOME) && g.pieces[PIECE_GOES_HOME].place != GOES_HOME_REGION) {
        if (!send_piece_2_home(g)) {
            // Piece 2 is lost on its way: both players look at that
            // result and acknowledge once more before the turn goes on.
            g.fighter_side1 = -1;
            show_result(g);
            refresh_turn_cursor(g);
            return;
        }
    }

    if (!on_board(g, g.attacker)) {
        if (valid_region(g.battle_region)) report_to_scene(SceneReportKind::REGION_CHANGED, g.battle_region);
        end_turn(g);
        return;
    }
    g.battle_region = g.pieces[g.attacker].place;
    move_piece(g, g.attacker, g.battle_region, 0);
}

void clear_fight(GameState& g) {
    for (Piece& p : g.pieces) p.opponent = -1;
    g.side_choice[0] = g.side_choice[1] = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
    g.retreat_allowed[0] = g.retreat_allowed[1] = 0;
    g.card_returned = 0;
    g.substituted = 0;
    g.intercept_piece = -1;
    g.attacker = g.defender = -1;
    g.fighter_side0 = g.fighter_side1 = -1;
    g.battle_region = -1;
    g.after_ack = AFTER_ACK_FINISH_FIGHT;
    report_to_scene(SceneReportKind::FIGHT_CLEARED);
}

void retire_fallen_pieces(const GameState&) { report_to_scene(SceneReportKind::FALLEN_RETIRED); }

void spend_card(GameState& g, int card) {
    if (!valid_card(card)) return;
    g.cards[card].used = 1;
    report_to_scene(SceneReportKind::CARD_SPENT, card);
}

bool pair_together(const GameState& g) {
    return on_board(g, PIECE_KEY) && on_board(g, PIECE_SUBSTITUTE) &&
           g.pieces[PIECE_KEY].place == g.pieces[PIECE_SUBSTITUTE].place;
}

bool side1_waits_for_side0(const GameState& g) {
    if (g.phase != PHASE_CHOOSE_CARDS) return false;
    if (g.side_choice[0] != -1 || g.card_returned != 0) return false;
    const bool piece16_last = g.fighter_side1 == PIECE_CHOOSES_LAST && g.fighter_side0 != PIECE_UNMATCHED &&
                              g.fighter_side0 != PIECE_IGNORES_CARDS;
    return piece16_last || g.fighter_side0 == PIECE_NO_CARDS;
}
