#include "bot/bot_policy.h"

#include <algorithm>
#include <cmath>

#include "app/random.h"
#include "rules/fight_outcome.h"
#include "rules/roles.h"

namespace {

// What a piece is worth to its side. The key piece stands for the game.
constexpr double KEY_WORTH = 80.0;
constexpr double WORTH[PIECE_COUNT] = {7, 5, 5, 8, 5, 6, 5, 6, 7, KEY_WORTH, 6, 4, 3, 2.5, 3, 2, 5, 6};
constexpr double WIN = 1000.0;

// Position weights.
constexpr double GUARD_BONUS = 12.0;       // side 0 holds a region next to its home
constexpr double SECOND_GUARD = 3.0;       // and a second piece there
constexpr double KEY_THREAT = 60.0;        // side 0: a piece that may be the key piece is a turn from home
constexpr double ADVANCE_0 = 0.8;          // per row a side-0 piece has come
constexpr double HOLD_ENEMY_HOME = 3.0;    // per side-0 piece in side 1's home
constexpr double KEY_PATH = 7.0;           // per move the key piece still needs
constexpr double KEY_DANGER = 100.0;       // key piece attacked and likely lost
constexpr double ESCORT_BONUS = 3.0;       // the bodyguard stands by the key piece
constexpr double KEY_SHOWN = 25.0;         // the key piece fights and is seen
constexpr double ADVANCE_1 = 0.3;          // per row a side-1 piece has come
constexpr double HOME_HELD = 3.0;          // side 1 still holds its home
constexpr double EXPOSURE = 0.3;           // share of a piece's worth at stake when attackable
constexpr double ATTACK_LIKELIHOOD = 0.35; // that an enemy able to attack does
constexpr double FIGHT_THROUGH = 4.0;      // extra moves a fight on the way is counted as

bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }
int base_piece(int side) { return side * SIDE_PIECES; }
int base_card(int side) { return side * SIDE_CARDS; }

double own_random(RandomState& rng) { return random_next(rng) / 32768.0; }

// ---- who an enemy piece may be ------------------------------------------

struct Candidates {
    int id[SIDE_PIECES];
    double weight[SIDE_PIECES];
    int n;
};

// The identities an enemy (view id e) may have: itself once seen, else any
// enemy still in the game that has not been seen elsewhere, equally likely.
Candidates candidates(const BotView& v, int e) {
    Candidates c{};
    const int known = v.pieces[e].identity;
    if (known >= 0) {
        c.id[0] = known;
        c.weight[0] = 1.0;
        c.n = 1;
        return c;
    }
    const int side = v.pieces[e].side;
    bool taken[PIECE_COUNT] = {};
    for (int x = 0; x < PIECE_COUNT; ++x)
        if (v.pieces[x].side == side && v.pieces[x].identity >= 0) taken[v.pieces[x].identity] = true;
    for (int pass = 0; pass < 2 && c.n == 0; ++pass) {
        for (int i = base_piece(side); i < base_piece(side) + SIDE_PIECES; ++i) {
            if (v.fallen[i] || (pass == 0 && taken[i])) continue;
            c.id[c.n++] = i;
        }
    }
    if (c.n == 0) {
        c.id[0] = base_piece(side);
        c.n = 1;
    }
    for (int k = 0; k < c.n; ++k) c.weight[k] = 1.0 / c.n;
    return c;
}

double chance_of(const Candidates& c, int identity) {
    for (int k = 0; k < c.n; ++k)
        if (c.id[k] == identity) return c.weight[k];
    return 0.0;
}

// ---- a board the policy can change ----------------------------------------

struct Board {
    int place[PIECE_COUNT];  // by view id
    int count[REGION_COUNT][2];
};

Board board_of(const BotView& v) {
    Board b{};
    for (int x = 0; x < PIECE_COUNT; ++x) {
        b.place[x] = v.pieces[x].place;
        if (valid_region(b.place[x])) b.count[b.place[x]][v.pieces[x].side] += 1;
    }
    return b;
}

void move_on(Board& b, const BotView& v, int x, int region) {
    const int side = v.pieces[x].side;
    if (valid_region(b.place[x])) b.count[b.place[x]][side] -= 1;
    b.place[x] = region;
    if (valid_region(region)) b.count[region][side] += 1;
}

int total(const Board& b, int r) { return b.count[r][0] + b.count[r][1]; }

bool is_free(const BotView& v, const Board& b, int r) { return total(b, r) < v.regions[r].capacity; }

bool held_by(const Board& b, int r, int side) { return b.count[r][side] > 0; }

// Ordinary step of a side-s piece from region `from` to `to`.
bool step_link(const BotView& v, int s, int from, int to) {
    if (!valid_region(from) || !valid_region(to)) return false;
    const ViewRegion& r = v.regions[from];
    if (s == 1) return to == r.up[0] || to == r.up[1] || to == r.up[2];
    return to == r.down[0] || to == r.down[1];
}

bool beside_link(const BotView& v, int from, int to) {
    return valid_region(from) && valid_region(to) &&
           (v.regions[from].beside[0] == to || v.regions[from].beside[1] == to);
}

// Piece 6's run: down through free regions not held by side 1.
bool long_run(const BotView& v, const Board& b, int from, int to) {
    bool marked[REGION_COUNT] = {};
    marked[from] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int m = 0; m < REGION_COUNT; ++m) {
            if (!marked[m]) continue;
            for (int d : v.regions[m].down) {
                if (d == to) return true;
                if (!valid_region(d) || marked[d]) continue;
                if (is_free(v, b, d) && !held_by(b, d, 1)) {
                    marked[d] = true;
                    grew = true;
                }
            }
        }
    }
    return false;
}

// How likely the enemy x could attack region r next turn, over what x may be.
double reach_chance(const BotView& v, const Board& b, int x, int r) {
    const int from = b.place[x];
    if (!valid_region(from) || from == r) return 0.0;
    const int s = v.pieces[x].side;
    if (step_link(v, s, from, r)) return 1.0;
    const Candidates c = candidates(v, x);
    double p = 0.0;
    if (s == 0) {
        if (beside_link(v, from, r)) p += chance_of(c, PIECE_SIDEWAYS_STRIKE);
        if (total(b, r) == 1 && held_by(b, r, 1)) p += chance_of(c, PIECE_LONE_STRIKE);
        if (long_run(v, b, from, r)) p += chance_of(c, PIECE_LONG_RUN);
    } else {
        if (beside_link(v, from, r) || step_link(v, 1, r, from)) p += chance_of(c, PIECE_BACK_STRIKE);
    }
    return std::min(p, 1.0);
}

// That some enemy attacks region r next turn.
double attack_chance(const BotView& v, const Board& b, int r) {
    double calm = 1.0;
    for (int x = 0; x < PIECE_COUNT; ++x) {
        if (v.pieces[x].side != v.remote_side) continue;
        calm *= 1.0 - ATTACK_LIKELIHOOD * reach_chance(v, b, x, r);
    }
    return 1.0 - calm;
}

// That an own piece loses a fight it did not choose, by strength against
// the enemy pieces still in the game.
double loss_chance(const BotView& v, int own) {
    double sum = 0.0;
    int n = 0;
    for (int i = base_piece(v.remote_side); i < base_piece(v.remote_side) + SIDE_PIECES; ++i) {
        if (v.fallen[i]) continue;
        sum += v.strength[i];
        ++n;
    }
    const double enemy = n > 0 ? sum / n : 3.0;
    return std::clamp(0.5 + (enemy - v.strength[own]) * 0.12, 0.05, 0.95);
}

// Moves the key piece needs to reach side 0's home: fights on the way
// count extra, full own regions one more.
int key_distance(const BotView& v, const Board& b, int from) {
    if (!valid_region(from)) return 99;
    int dist[REGION_COUNT];
    std::fill(dist, dist + REGION_COUNT, 99);
    dist[from] = 0;
    // Relax the links until nothing changes (the up_c links of row 4 lead
    // to lower indices, so one pass in index order is not enough).
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (dist[r] >= 99) continue;
            for (int t : v.regions[r].up) {
                if (!valid_region(t)) continue;
                int cost = 1;
                if (t != SIDE0_HOME) {
                    if (held_by(b, t, 0)) cost += static_cast<int>(FIGHT_THROUGH);
                    else if (!is_free(v, b, t)) cost += 1;
                }
                if (dist[r] + cost < dist[t]) {
                    dist[t] = dist[r] + cost;
                    changed = true;
                }
            }
        }
    }
    return dist[SIDE0_HOME];
}

bool free_of_enemy(const Board& b, int r, int own_side) { return valid_region(r) && !held_by(b, r, 1 - own_side); }

// Side 1's key piece has a way out if attacked: a free region beside it, or
// its bodyguard at its side.
bool key_can_escape(const BotView& v, const Board& b, int key_view, int guard_view) {
    const int r = b.place[key_view];
    if (!valid_region(r)) return false;
    if (guard_view >= 0 && b.place[guard_view] == r) return true;
    for (int s : v.regions[r].beside)
        if (free_of_enemy(b, s, 1) && is_free(v, b, s)) return true;
    return false;
}

// ---- positions ------------------------------------------------------------

struct Scorer {
    const BotView& v;
    int me;
    int key_view = -1;    // side 1: own key piece (own view ids are indices)
    int guard_view = -1;
    double exposure_loss[PIECE_COUNT];

    explicit Scorer(const BotView& view) : v(view), me(view.local_side) {
        if (me == 1) {
            key_view = PIECE_KEY;
            guard_view = PIECE_SUBSTITUTE;
        }
        for (int i = 0; i < PIECE_COUNT; ++i) exposure_loss[i] = 0.0;
        for (int i = base_piece(me); i < base_piece(me) + SIDE_PIECES; ++i)
            exposure_loss[i] = EXPOSURE * WORTH[i] * loss_chance(v, i);
    }

    double position(const Board& b) const { return me == 0 ? side0(b) : side1(b); }

    double side0(const Board& b) const {
        double s = 0.0;
        for (int r : {13, 14}) {
            if (held_by(b, r, 0)) s += GUARD_BONUS;
            if (b.count[r][0] >= 2) s += SECOND_GUARD;
        }
        // Any enemy may be the key piece: one that could reach side 0's
        // home in side 1's next turn (two moves while its second-move card
        // is in hand) is a threat in proportion to that chance.
        const int moves = v.cards[CARD_SECOND_MOVE].spent ? 1 : 2;
        for (int x = 0; x < PIECE_COUNT; ++x) {
            if (v.pieces[x].side != 1 || !valid_region(b.place[x])) continue;
            const double key = chance_of(candidates(v, x), PIECE_KEY);
            if (key == 0.0) continue;
            const int d = key_distance(v, b, b.place[x]);
            if (d <= moves) s -= KEY_THREAT * key;
            else if (d == moves + 1) s -= 0.3 * KEY_THREAT * key;
        }
        // A piece in side 1's home never leaves it again: worth it only
        // while enough pieces remain to make the four that win there.
        int alive = 0;
        for (int i = 0; i < SIDE_PIECES; ++i) alive += valid_region(b.place[i]);
        const double held_home = alive >= 4 ? HOLD_ENEMY_HOME + 6 * ADVANCE_0 : -3 * HOLD_ENEMY_HOME;
        for (int i = 0; i < SIDE_PIECES; ++i) {
            const int r = b.place[i];
            if (!valid_region(r)) continue;
            if (r == SIDE1_HOME) {
                s += held_home;
                continue;
            }
            s += ADVANCE_0 * (6 - view_row(r));
            s -= exposure_loss[i] * attack_chance(v, b, r);
        }
        return s;
    }

    double side1(const Board& b) const {
        double s = 0.0;
        const int key_at = b.place[key_view];
        // Without the key piece the game is lost: worse than any place on
        // the board, so that losing it never looks like relief from its
        // danger and its way home.
        if (!valid_region(key_at)) s -= KEY_PATH * 30 + KEY_DANGER;
        if (valid_region(key_at)) {
            s -= KEY_PATH * key_distance(v, b, key_at);
            const double lost_if_attacked = key_can_escape(v, b, key_view, guard_view) ? 0.35 : 0.85;
            s -= KEY_DANGER * attack_chance(v, b, key_at) * lost_if_attacked;
            if (b.place[guard_view] == key_at) s += ESCORT_BONUS;
        }
        for (int i = SIDE_PIECES; i < PIECE_COUNT; ++i) {
            const int r = b.place[i];
            if (i == PIECE_KEY || !valid_region(r)) continue;
            s += ADVANCE_1 * view_row(r);
            s -= exposure_loss[i] * attack_chance(v, b, r);
        }
        if (held_by(b, SIDE1_HOME, 1)) s += HOME_HELD;
        return s;
    }
};

// ---- fights ---------------------------------------------------------------

int bonus(const BotView& v, int card) { return card >= 0 && v.cards[card].value > 0 ? v.cards[card].value : 0; }

// The best bonus a side could take again among its spent fight cards
// (cards 8 and 19), or the card's own when none is spent.
int again_bonus(const BotView& v, int side, int card) {
    int best = -1;
    for (int k = base_card(side); k < base_card(side) + 9; ++k)
        if (v.cards[k].spent) best = std::max(best, bonus(v, k));
    return best >= 0 ? best : bonus(v, card);
}

struct Fight {
    int f0, f1;          // identities
    bool first_strike;   // side 0's piece 7 attacks in its first fight of the turn
    bool bodyguard;      // piece 10 stands in with +3
    bool escape0;        // side 0's fighter has a free region beside it
    bool escape1;        // side 1's fighter has a free region behind it
};

// The rules' outcome for given cards (-1: none). A card put aside to
// choose again counts as the best card the side could choose again.
void resolve(const BotView& v, const Fight& f, int c0, int c1, bool& dies0, bool& dies1) {
    FightOutcome o = fight_before_cards({{f.f0, f.f1}, f.first_strike});
    if (!fight_decided(o)) {
        const int cards[2] = {c0, c1};
        int value[2];
        for (int s = 0; s < 2; ++s)
            value[s] = card_chosen_again(s, cards, f.f0) ? again_bonus(v, s, cards[s]) : bonus(v, cards[s]);
        o = fight_with_cards({{f.f0, f.f1},
                              {v.strength[f.f0], v.strength[f.f1]},
                              f.bodyguard,
                              {c0, c1},
                              {value[0], value[1]},
                              f.escape0,
                              f.escape1});
    }
    dies0 = o.falls[0];
    dies1 = o.falls[1];
}

double card_cost(const BotView& v, int card) {
    if (card < 0) return 0.0;
    const int n = card % SIDE_CARDS;
    const bool effect = card < SIDE_CARDS ? n >= 6 : n >= 5;
    return 0.3 * bonus(v, card) + (effect ? 0.6 : 0.0);
}

struct CardSet {
    int card[10];
    int n = 0;
};

// Fight cards a side may play: its unspent ones, or its spent ones when it
// chooses again.
CardSet cards_of(const BotView& v, int side, bool spent) {
    CardSet s;
    for (int k = base_card(side); k < base_card(side) + 9; ++k)
        if (v.cards[k].spent == spent) s.card[s.n++] = k;
    if (s.n == 0) s.card[s.n++] = -1;
    return s;
}

// The enemy's card in the fight: shown, or any it may still choose.
CardSet enemy_cards(const BotView& v) {
    if (v.enemy_card >= 0) {
        CardSet s;
        s.card[s.n++] = v.enemy_card;
        return s;
    }
    const bool again = v.kept_card[v.remote_side] >= 0;
    return cards_of(v, v.remote_side, again);
}

// The chances of the outcomes; what is left to 1 is a fight nobody loses
// (a fighter steps aside or retreats).
struct FightValue {
    double value = 0.0;        // worth gained minus worth lost
    double own_survives = 0.0; // and the enemy falls
    double own_falls = 0.0;    // and the enemy stays
    double both_fall = 0.0;
};

bool escape_sideways_at(const BotView& v, const Board& b, int r, int side) {
    if (!valid_region(r)) return false;
    for (int s : v.regions[r].beside)
        if (free_of_enemy(b, s, side) && is_free(v, b, s)) return true;
    return false;
}

bool retreat_from(const BotView& v, const Board& b, int r, int side) {
    if (!valid_region(r)) return false;
    for (int t = 0; t < REGION_COUNT; ++t) {
        if (!free_of_enemy(b, t, side) || !is_free(v, b, t)) continue;
        const ViewRegion& reg = v.regions[t];
        const bool back = side == 1 ? (reg.up[0] == r || reg.up[1] == r) : (reg.down[0] == r || reg.down[1] == r);
        if (back) return true;
    }
    return false;
}

// Own piece `own` (identity) against enemy view id `enemy` in region r.
// own_cards: what this side may play (a -1 entry: no card); enemy card
// set as given. bodyguard: piece 10 fights with +3.
FightValue fight_value(const BotView& v, const Board& b, int own, int enemy, int r, bool own_attacks,
                       const CardSet& own_cards, const CardSet& their_cards, bool bodyguard) {
    FightValue out;
    const Candidates who = candidates(v, enemy);
    const int me = v.local_side;
    for (int k = 0; k < who.n; ++k) {
        const int e = who.id[k];
        Fight f{};
        f.f0 = me == 0 ? own : e;
        f.f1 = me == 0 ? e : own;
        const bool side0_attacks = (me == 0) == own_attacks;
        f.first_strike = f.f0 == PIECE_FIRST_STRIKE && side0_attacks && v.first_fight;
        f.bodyguard = bodyguard && f.f1 == PIECE_SUBSTITUTE;
        f.escape0 = escape_sideways_at(v, b, r, 0);
        f.escape1 = retreat_from(v, b, r, 1);

        double best = -1e9, best_win = 0.0, best_loss = 0.0, best_both = 0.0;
        for (int i = 0; i < own_cards.n; ++i) {
            const int mine = own_cards.card[i];
            double sum = 0.0, win = 0.0, loss = 0.0, both = 0.0;
            for (int j = 0; j < their_cards.n; ++j) {
                const int theirs = their_cards.card[j];
                bool dies0, dies1;
                resolve(v, f, me == 0 ? mine : theirs, me == 0 ? theirs : mine, dies0, dies1);
                const bool own_dies = me == 0 ? dies0 : dies1;
                const bool enemy_dies = me == 0 ? dies1 : dies0;
                sum += (enemy_dies ? WORTH[e] : 0.0) - (own_dies ? WORTH[own] : 0.0);
                if (enemy_dies && !own_dies) win += 1.0;
                if (own_dies && !enemy_dies) loss += 1.0;
                if (own_dies && enemy_dies) both += 1.0;
            }
            const double n = their_cards.n;
            const double value = sum / n - card_cost(v, mine);
            if (value > best) {
                best = value;
                best_win = win / n;
                best_loss = loss / n;
                best_both = both / n;
            }
        }
        // An attacked key piece of side 1 slips aside or is covered by its
        // bodyguard when it can (never against piece 8).
        if (me == 0 && own_attacks && e == PIECE_KEY && own != PIECE_UNMATCHED) {
            double covered = escape_sideways_at(v, b, r, 1) ? 1.0 : 0.0;
            for (int x = 0; x < PIECE_COUNT && covered < 1.0; ++x)
                if (x != enemy && v.pieces[x].side == 1 && b.place[x] == r)
                    covered = std::min(1.0, covered + chance_of(candidates(v, x), PIECE_SUBSTITUTE));
            const double kept = 1.0 - 0.6 * covered;
            best *= kept;
            best_win *= kept;
            best_loss *= kept;
            best_both *= kept;
        }
        out.value += who.weight[k] * best;
        out.own_survives += who.weight[k] * best_win;
        out.own_falls += who.weight[k] * best_loss;
        out.both_fall += who.weight[k] * best_both;
    }
    return out;
}

// ---- scoring the picks ------------------------------------------------------

struct Policy {
    const BotView& v;
    PolicyMemory& memory;
    Scorer scorer;
    Board board;
    double now;  // position score of the board as it stands

    Policy(const BotView& view, PolicyMemory& m) : v(view), memory(m), scorer(view), board(board_of(view)) {
        now = scorer.position(board);
    }

    int me() const { return v.local_side; }

    std::vector<int> enemies_in(int r) const {
        std::vector<int> out;
        for (int x = 0; x < PIECE_COUNT; ++x)
            if (v.pieces[x].side == v.remote_side && board.place[x] == r) out.push_back(x);
        return out;
    }

    double moved(int piece, int r) const {
        Board b = board;
        move_on(b, v, piece, r);
        return scorer.position(b) - now;
    }

    bool wins_by_move(int piece, int r) const {
        if (me() == 1) return piece == PIECE_KEY && r == SIDE0_HOME;
        return r == SIDE1_HOME && !held_by(board, r, 1) && board.count[r][0] == 3 && board.place[piece] != r;
    }

    // Side 1's jump from 4 to 11 past region 7 held by side 0: the guard
    // (piece 1), if that is who stands there, strikes the jumper down.
    double guard_strike(int piece, int r) const {
        if (me() != 1 || board.place[piece] != INTERCEPT_FROM || r != INTERCEPT_TO || v.fallen[PIECE_GUARD]) return 0.0;
        const ViewRegion& watch = v.regions[GUARD_REGION];
        if (watch.count == 0 || watch.owner != 0) return 0.0;
        const double guard = chance_of(candidates(v, watch.occupants[0]), PIECE_GUARD);
        const Board lost = [&] {
            Board b = board;
            move_on(b, v, piece, -1);
            return b;
        }();
        return guard * (scorer.position(lost) - now - WORTH[piece]);
    }

    double move(int piece, int r) const {
        if (wins_by_move(piece, r)) return WIN;
        const double struck = guard_strike(piece, r);
        const std::vector<int> foes = enemies_in(r);
        if (foes.empty()) return moved(piece, r) + struck;
        // A fight, then the next enemy there, until one side is gone.
        std::vector<FightValue> fights;
        const CardSet mine = cards_of(v, me(), false);
        const CardSet theirs = cards_of(v, v.remote_side, false);
        for (int x : foes) fights.push_back(fight_value(v, board, piece, x, r, true, mine, theirs, false));
        std::sort(fights.begin(), fights.end(),
                  [](const FightValue& a, const FightValue& b) { return a.value > b.value; });
        double value = 0.0, alive = 1.0;
        for (const FightValue& f : fights) {
            value += alive * f.value;
            alive *= f.own_survives;
        }
        // The other outcomes are counted for the first fight only.
        const FightValue& first = fights.front();
        const double neither = std::max(0.0, 1.0 - first.own_survives - first.own_falls - first.both_fall);
        Board won = board;
        for (int x : foes) move_on(won, v, x, -1);
        move_on(won, v, piece, r);
        Board lost = board;
        move_on(lost, v, piece, -1);
        Board both = lost;
        move_on(both, v, foes.front(), -1);
        const double eagerness = std::min(3.0, memory.own_turns / 40.0);
        // A fight shows the key piece to the enemy, who will hunt it.
        const double shown = me() == 1 && piece == PIECE_KEY ? KEY_SHOWN : 0.0;
        return value + alive * (scorer.position(won) - now + eagerness) +
               first.own_falls * (scorer.position(lost) - now) + first.both_fall * (scorer.position(both) - now) +
               neither * (scorer.position(nobody_falls(piece, r, foes)) - now) + struck - shown;
    }

    // A fight nobody loses. Side 0's attacker stays in the region and the
    // enemy has stepped aside or back (to the first free region it can
    // reach that way); side 1's attacker, which retreats, is back where it
    // was.
    Board nobody_falls(int piece, int r, const std::vector<int>& foes) const {
        Board b = board;
        if (me() == 1) return b;
        move_on(b, v, piece, r);
        const int enemy = foes.front();
        for (int t : v.regions[r].beside)
            if (free_of_enemy(b, t, 1) && is_free(v, b, t)) {
                move_on(b, v, enemy, t);
                return b;
            }
        for (int t = 0; t < REGION_COUNT; ++t) {
            const ViewRegion& reg = v.regions[t];
            if ((reg.up[0] == r || reg.up[1] == r) && free_of_enemy(b, t, 1) && is_free(v, b, t)) {
                move_on(b, v, enemy, t);
                return b;
            }
        }
        return b;
    }

    // Unknown enemies in region r, counted more near the side-0 home.
    double scouting_worth(int r) const {
        if (!valid_region(r) || r == SIDE1_HOME) return 0.0;
        double worth = 0.0;
        for (int x : enemies_in(r))
            if (v.pieces[x].identity < 0) worth += view_row(r) >= 3 ? 2.0 : 1.0;
        return worth;
    }

    double special(int card) const {
        switch (card) {
        case CARD_SCOUT: {
            double best = 0.0;
            for (int r = 1; r < REGION_COUNT; ++r) best = std::max(best, scouting_worth(r));
            // Looking costs no move: worth it whenever there is much to learn.
            return best >= 2.0 ? WIN / 2 : -WIN;
        }
        case CARD_RECALL: {
            double best = -WIN;
            for (int p = 0; p < SIDE_PIECES; ++p)
                if (valid_region(board.place[p]) && board.place[p] != SIDE0_HOME) best = std::max(best, moved(p, SIDE0_HOME));
            return best - 2.0;
        }
        case CARD_SECOND_MOVE: {
            if (v.region_card_pending) return -WIN;
            const int at = board.place[PIECE_KEY];
            if (!valid_region(at)) return -WIN;
            // Two moves home in one turn: a free step next to side 0's home.
            for (int t : v.regions[at].up) {
                if (!valid_region(t) || held_by(board, t, 0) || !is_free(v, board, t)) continue;
                if (step_link(v, 1, t, SIDE0_HOME)) return WIN / 2;
            }
            return memory.own_turns > 60 ? 1.0 : -WIN;
        }
        case CARD_RETURN: {
            if (!v.fallen[PIECE_RETURNING]) return -WIN;
            Board b = board;
            move_on(b, v, PIECE_RETURNING, RETURN_REGION);
            return 0.8 * WORTH[PIECE_RETURNING] + scorer.position(b) - now;
        }
        default: return -WIN;
        }
    }

    double target(int enemy) const {
        const int attacker = v.attacker;
        const int own = attacker >= 0 ? v.pieces[attacker].identity : -1;
        if (own < 0) return 0.0;
        return fight_value(v, board, own, enemy, v.battle_region, true, cards_of(v, me(), false),
                           cards_of(v, v.remote_side, false), false)
            .value;
    }

    // A fight card in the fight under way; -1: side 0 fights without cards,
    // which sends side 1's card back.
    double card(int c) const {
        // Choosing again among spent cards, the card that put itself aside
        // would only do so once more.
        if (v.card_returned && (c == CARD_AGAIN_SIDE0 || c == CARD_AGAIN_SIDE1)) return -WIN / 2;
        const int own_view = v.fighter[me()];
        const int enemy_view = v.fighter[v.remote_side];
        if (own_view < 0 || enemy_view < 0) return 0.0;
        const int own = v.pieces[own_view].identity;
        CardSet mine;
        mine.card[mine.n++] = c;
        const bool guard = v.substituted && own == PIECE_SUBSTITUTE && v.defender == own_view;
        const bool attacks = v.attacker == own_view;
        CardSet theirs = enemy_cards(v);
        if (c < 0) {
            theirs = CardSet{};
            theirs.card[theirs.n++] = -1;
        }
        return fight_value(v, board, own, enemy_view, v.battle_region, attacks, mine, theirs, guard).value;
    }

    double best_card() const {
        double best = -WIN;
        const CardSet mine = cards_of(v, me(), v.kept_card[me()] >= 0);
        for (int i = 0; i < mine.n; ++i) best = std::max(best, card(mine.card[i]));
        return best;
    }

    double substitute() const {
        const int enemy_view = v.fighter[0];
        if (enemy_view < 0) return -WIN;
        const double fight = fight_value(v, board, PIECE_SUBSTITUTE, enemy_view, v.battle_region, false,
                                         cards_of(v, 1, false), enemy_cards(v), true)
                                 .value;
        // Standing in beside the key piece shows it to the enemy.
        const bool shows_key = v.defender >= 0 && v.pieces[v.defender].identity == PIECE_SUBSTITUTE;
        return fight - (shows_key ? 3.0 : 0.0);
    }

    double step(int piece, int r) const { return moved(piece, r); }

    double score(const PickView& p) const {
        switch (p.kind) {
        case PICK_ACCEPT_UNDO: return 10 * WIN;
        case PICK_INTERCEPT: return 5 * WIN;  // a free strike
        case PICK_ACKNOWLEDGE:
        case PICK_READY:
        case PICK_DECLINE: return 0.0;
        case PICK_TOKEN: return p.token == token_for(v.tokens[0], BUTTON_TOKEN_CHANCE) ? 1.0 : 0.0;
        case PICK_DEPLOY: return deploy(p.piece, p.region);
        case PICK_SWAP: return -WIN;
        case PICK_MOVE: return move(p.piece, p.region);
        case PICK_SPECIAL: return special(p.card);
        case PICK_TARGET: return target(p.other);
        case PICK_CARD: return card(p.card);
        case PICK_NO_CARDS: return card(-1);
        case PICK_GO_ON: return best_card() - 0.01;
        case PICK_SUBSTITUTE: return substitute();
        case PICK_STEP: return step(p.piece, p.region);
        case PICK_SCOUT: return scouting_worth(p.region);
        case PICK_RECALL: return valid_region(board.place[p.piece]) ? moved(p.piece, SIDE0_HOME) : -WIN;
        }
        return -WIN;
    }

    // Deployment follows the plan made for the game; front regions first,
    // so the home region fills itself.
    double deploy(int piece, int r) const {
        const int planned = memory.plan[piece];
        const bool front = r != SIDE0_HOME && r != SIDE1_HOME;
        const int quota = (me() == 0 ? (r == SIDE0_HOME ? 4 : (r >= 10 ? 1 : 0)) : (r == SIDE1_HOME ? 4 : (r <= 5 ? 1 : 0)));
        if (total(board, r) >= quota) return -WIN;  // would overfill the region
        double s = planned == r ? 10.0 : 0.0;
        if (front) s += 1.0;
        if (valid_region(board.place[piece])) s -= 5.0;  // already placed
        return s;
    }
};

void shuffle(int* a, int n, RandomState& rng) {
    for (int i = n - 1; i > 0; --i) std::swap(a[i], a[random_next(rng) % (i + 1)]);
}

void make_plan(PolicyMemory& memory, int side, int game, RandomState& rng) {
    memory.plan_game = game;
    for (int& r : memory.plan) r = -1;
    if (side == 0) {
        // The two regions before the home are held by the pieces that fear
        // no trick (8) and no card (3); three attackers go in front.
        int guards[2] = {8, 3};
        shuffle(guards, 2, rng);
        memory.plan[guards[0]] = 13;
        memory.plan[guards[1]] = 14;
        int front[6] = {0, 1, 4, 5, 6, 7};
        shuffle(front, 6, rng);
        for (int i = 0; i < 3; ++i) memory.plan[front[i]] = 10 + i;
        for (int p = 0; p < SIDE_PIECES; ++p)
            if (memory.plan[p] < 0) memory.plan[p] = SIDE0_HOME;
    } else {
        // The key piece starts in front, most often at the long jump; four
        // fighters join it, the bodyguard and the rest stay home.
        const int roll = random_next(rng) % 4;
        const int key_region = roll < 2 ? 4 : (roll == 2 ? 3 : 5);
        memory.plan[PIECE_KEY] = key_region;
        int front[6] = {17, 16, 15, 11, 14, 12};
        shuffle(front, 6, rng);
        int taken = 0;
        for (int r = 1; r <= 5; ++r) {
            if (r == key_region) continue;
            memory.plan[front[taken++]] = r;
        }
        for (int p = SIDE_PIECES; p < PIECE_COUNT; ++p)
            if (memory.plan[p] < 0) memory.plan[p] = SIDE1_HOME;
    }
}

}  // namespace

void reset_policy_memory(PolicyMemory& memory) {
    memory.plan_game = -1;
    for (int& r : memory.plan) r = -1;
    memory.turns_game = -1;
    memory.own_turns = 0;
}

double judge_position(const BotView& view) {
    const Board b = board_of(view);
    double material = 0.0;
    for (int x = 0; x < PIECE_COUNT; ++x) {
        const int identity = view.pieces[x].identity;
        if (!valid_region(b.place[x]) || identity < 0) continue;
        material += view.pieces[x].side == view.local_side ? WORTH[identity] : -WORTH[identity];
    }
    return Scorer(view).position(b) + material;
}

int token_for(int peer_token, int preferred) {
    switch (peer_token) {
    case BUTTON_TOKEN_SECOND: return BUTTON_TOKEN_FIRST;
    case BUTTON_TOKEN_FIRST: return BUTTON_TOKEN_SECOND;
    case BUTTON_TOKEN_CHANCE: return BUTTON_TOKEN_CHANCE;
    default: return preferred;
    }
}

double estimate_fight(const BotView& view, int own, int enemy, bool own_attacks) {
    const Board b = board_of(view);
    const int r = b.place[enemy];
    return fight_value(view, b, own, enemy, r, own_attacks, cards_of(view, view.local_side, false),
                       cards_of(view, view.remote_side, false), false)
        .value;
}

std::vector<double> score_sensible_picks(const BotView& view, const std::vector<PickView>& picks,
                                         PolicyMemory& memory, RandomState& rng) {
    if (memory.plan_game != view.game_number && view.phase == PHASE_DEPLOYMENT)
        make_plan(memory, view.local_side, view.game_number, rng);
    if (memory.turns_game != view.game_number) {
        memory.turns_game = view.game_number;
        memory.own_turns = 0;
    }
    const Policy policy(view, memory);
    std::vector<double> scores;
    scores.reserve(picks.size());
    // A little noise breaks ties without favouring the first listed.
    for (const PickView& p : picks) scores.push_back(policy.score(p) + 0.01 * own_random(rng));
    return scores;
}

void count_own_turn(PolicyMemory& memory, const PickView& made) {
    if (made.kind == PICK_MOVE || made.kind == PICK_SPECIAL) memory.own_turns += 1;
}

int choose_sensible_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& memory,
                         RandomState& rng) {
    const std::vector<double> scores = score_sensible_picks(view, picks, memory, rng);
    int best = 0;
    for (size_t i = 1; i < scores.size(); ++i)
        if (scores[i] > scores[best]) best = static_cast<int>(i);
    count_own_turn(memory, picks[best]);
    return best;
}

int choose_random_pick(const std::vector<PickView>& picks, RandomState& rng) {
    // A kind first, then a pick of that kind: otherwise the many ways to
    // shuffle a deployment would hide the one ready button for thousands
    // of clicks.
    int kinds[PICK_ACCEPT_UNDO + 1];
    int kind_count = 0;
    for (const PickView& p : picks) {
        bool seen = false;
        for (int k = 0; k < kind_count; ++k) seen = seen || kinds[k] == p.kind;
        if (!seen) kinds[kind_count++] = p.kind;
    }
    const int kind = kinds[random_next(rng) % kind_count];
    int of_kind = 0;
    for (const PickView& p : picks) of_kind += p.kind == kind;
    int nth = random_next(rng) % of_kind;
    for (size_t i = 0; i < picks.size(); ++i) {
        if (picks[i].kind != kind) continue;
        if (nth-- == 0) return static_cast<int>(i);
    }
    return 0;
}
