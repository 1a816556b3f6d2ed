#include "bot/bot_player.h"

#include "net/undo_answer.h"
#include "rules/turns.h"

#include <algorithm>
#include <vector>

#include "app/console.h"
#include "app/instance.h"
#include "scene/scene_state.h"
#include "bot/bot_picks.h"
#include "rules/lockstep.h"
#include "rules/roles.h"

namespace {

// Fight cards chosen one after the other before a fight is taken for one
// that cannot end.
constexpr int MAX_CARDS_IN_A_ROW = 40;
// How long the last game's result may wait for the peer's acknowledgement.
constexpr int32_t LAST_RESULT_WAIT_MS = 3000;

int results_total(const GameState& g) {
    return g.server_wins[0] + g.server_wins[1] + g.server_losses[0] + g.server_losses[1];
}

// Games this instance's player has won.
int won_here(const Instance& inst) {
    return tally_wins(inst.game, inst.is_server, 0) + tally_wins(inst.game, inst.is_server, 1);
}

bool game_over_shown(const GameState& g) { return g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE; }

// How the game just shown over was decided, as far as the board tells:
// the loser's pieces have all been taken off by then.
const char* how_decided(const GameState& g, int winner) {
    if (winner == 1) return g.pieces[PIECE_KEY].place == SIDE0_HOME ? "the key piece came home" : "side 0 lost its pieces or conceded";
    int side0_in_region0 = 0;
    for (int p = 0; p < SIDE_PIECES; ++p) side0_in_region0 += g.pieces[p].place == SIDE1_HOME;
    return side0_in_region0 == HOME_HOLD ? "side 0 took side 1's home" : "the key piece fell or side 1 conceded";
}

bool count_reached(const BotPlayer& bot) {
    return bot.settings.games > 0 && bot.games_finished >= bot.settings.games;
}

void print_pick(const BotPlayer& bot, const PickView& p) {
    std::fprintf(bot.out, "bot: %s", pick_kind_name(p.kind));
    if (p.piece >= 0) std::fprintf(bot.out, " piece %d", p.piece);
    if (p.region >= 0) std::fprintf(bot.out, " region %d", p.region);
    if (p.card >= 0) std::fprintf(bot.out, " card %d", p.card);
    if (p.token >= 0) std::fprintf(bot.out, " token %d", p.token);
    std::fprintf(bot.out, "\n");
}

// The running digest at a new point, with the lines that led there.
void print_point(BotPlayer& bot, const Instance& inst) {
    if (bot.digest.lines[0] == bot.printed_lines[0] && bot.digest.lines[1] == bot.printed_lines[1]) return;
    std::fprintf(bot.out, "Lines %d %d %016llx: %s\n", bot.digest.lines[0], bot.digest.lines[1],
                 static_cast<unsigned long long>(running_digest_value(bot.digest, inst)),
                 bot.lines_since_printed.c_str());
    bot.printed_lines[0] = bot.digest.lines[0];
    bot.printed_lines[1] = bot.digest.lines[1];
    bot.lines_since_printed.clear();
}

bool concede_game(BotPlayer& bot, Instance& inst, int32_t now_ms, const char* why) {
    ActiveInstance active(inst);
    std::fprintf(bot.out, "bot: conceding: %s\n", why);
    const int sent = inst.lines_sent;
    cmd_concede();
    bot_observe(bot, inst, now_ms, false);
    return inst.lines_sent != sent;
}

}  // namespace

void start_bot_player(BotPlayer& bot, const BotSettings& settings, Instance& inst, int32_t now_ms) {
    bot.settings = settings;
    random_seed(bot.rng, settings.seed);
    bot.memory = BotMemory{};
    reset_policy_memory(bot.policy);
    bot.level_memory = LevelMemory{};
    bot.scratch = std::make_unique<Instance>();
    bot.last_change_ms = now_ms;
    bot.choice_started_ms = now_ms;
    bot.last_phase = inst.game.phase;
    bot.results_seen = results_total(inst.game);
    bot.won_seen = won_here(inst);
}

void bot_line_applied(BotPlayer& bot, bool sent_by_server, const char* line) {
    add_line_to_digest(bot.digest, sent_by_server, line);
    if (!bot.lines_since_printed.empty()) bot.lines_since_printed += " | ";
    bot.lines_since_printed += sent_by_server ? "S " : "C ";
    bot.lines_since_printed += line;
}

void bot_observe(BotPlayer& bot, Instance& inst, int32_t now_ms, bool received) {
    const GameState& g = inst.game;
    bot.last_change_ms = now_ms;
    print_point(bot, inst);
    const bool offer = inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible != 0;
    if (received) {
        // The request arrived with this line. Had we sent anything since
        // the peer's line before it, that may have crossed the request and
        // withdrawn it at the peer, which would then drop our grant.
        if (offer && !bot.offer_shown) bot.offer_answerable = inst.lines_sent == bot.lines_sent_at_receipt;
        bot.lines_sent_at_receipt = inst.lines_sent;
    }
    // Answered in words, the requester is held until the answer, so a
    // grant is never dropped; and with nothing else to do (its own result
    // acknowledged, say) a player that could not grant would wait for ever.
    if (undo_answered_in_words(inst)) bot.offer_answerable = inst.undo_offer_pending;
    bot.offer_shown = offer;
    observe_game(bot.memory, inst, bot.rng);
    note_level_view(bot.level_memory, build_bot_view(inst, bot.memory));
    if (g.phase == PHASE_FIRST_PLAYER && bot.last_phase != PHASE_FIRST_PLAYER) bot.choice_started_ms = now_ms;
    bot.last_phase = g.phase;

    const int total = results_total(g);
    const int won = won_here(inst);
    if (total < bot.results_seen) {  // an undo took a result back
        bot.results_seen = total;
        bot.won_seen = won;
    }
    if (total <= bot.results_seen || !game_over_shown(g)) return;
    const int winner = won > bot.won_seen ? inst.local_side : inst.remote_side;
    bot.results_seen = total;
    bot.won_seen = won;
    bot.games_finished += 1;
    bot.wins[winner] += 1;
    if (count_reached(bot)) bot.finished_at_ms = now_ms;
    std::fprintf(bot.out, "Game %d over: side %d won, this player played side %d, digest %016llx (%s)\n",
                 bot.games_finished, winner, inst.local_side,
                 static_cast<unsigned long long>(lockstep_digest(inst)), how_decided(g, winner));
    std::fflush(bot.out);
}

int bot_choose(BotPlayer& bot, const Instance& inst, const std::vector<Pick>& picks) {
    std::vector<PickView> views;
    views.reserve(picks.size());
    for (const Pick& p : picks) views.push_back(p.view);
    const BotView view = build_bot_view(inst, bot.memory);
    if (view.phase == PHASE_FIRST_PLAYER) {
        int preferred = bot.settings.first_token;
        if (preferred == FIRST_TOKEN_ALTERNATE) {
            preferred = bot.games_finished % 2 == 0 ? BUTTON_TOKEN_FIRST : BUTTON_TOKEN_SECOND;
        } else if (preferred < 0) {
            preferred = bot.settings.random_policy ? static_cast<int>(random_next(bot.rng) % 3)
                                                   : BUTTON_TOKEN_CHANCE;
        }
        const int token = token_for(view.tokens[0], preferred);
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i].kind == PICK_TOKEN && views[i].token == token) return static_cast<int>(i);
    }
    if (bot.settings.random_policy) return choose_random_pick(views, bot.rng);
    return choose_level_pick(bot.settings.level, inst, bot.memory, view, views, bot.policy, bot.level_memory,
                             bot.rng);
}

namespace {

// Once per own move, just after it passed the turn, in undo_percent of
// them: the player asks to take the move back.
bool asks_to_undo(BotPlayer& bot, Instance& inst) {
    const GameState& g = inst.game;
    const ActiveInstance active(inst);  // undo_available reads the active instance's undo points
    if (bot.settings.undo_percent <= 0 || g.phase != PHASE_TURN || g.current_side != inst.remote_side) return false;
    if (inst.undo_request_pending || !undo_available(g, inst.local_side)) return false;
    if (bot.undo_considered_at == bot.policy.own_turns) return false;
    bot.undo_considered_at = bot.policy.own_turns;
    return static_cast<int>(random_next(bot.rng) % 100) < bot.settings.undo_percent;
}

void request_undo(BotPlayer& bot, Instance& inst, int32_t now_ms) {
    const ActiveInstance active(inst);
    cmd_undo();
    bot.undo_requests += 1;
    bot.last_change_ms = now_ms;
}

}  // namespace

bool bot_act(BotPlayer& bot, Instance& inst, int32_t now_ms) {
    const GameState& g = inst.game;
    const int32_t quiet = now_ms - bot.last_change_ms;
    if (quiet >= 0 && quiet < bot.settings.think_ms) return false;
    if (count_reached(bot) && g.phase != PHASE_RESULT) return false;

    const bool follows_peer = bot.settings.first_token == -1;
    if (g.phase == PHASE_FIRST_PLAYER && g.tokens[0] == -1 && g.tokens[1] == -1 && follows_peer) {
        // A person gets time to choose; the player then completes the pair.
        const int32_t waited = now_ms - bot.choice_started_ms;
        if (waited >= 0 && waited < bot.settings.token_patience_ms) return false;
    }
    if (game_in_progress(g) && bot.policy.own_turns > bot.settings.concede_after_turns)
        return concede_game(bot, inst, now_ms, "a game that does not end");

    if (asks_to_undo(bot, inst)) {
        request_undo(bot, inst, now_ms);
        return true;
    }

    std::vector<Pick> picks = list_picks(inst, bot.memory, *bot.scratch);
    // Left out: a grant the peer would drop, and side 1's second-move card
    // played again while it is in play (the handler sends it, and nothing
    // changes: a player with no move would play it for ever).
    picks.erase(std::remove_if(picks.begin(), picks.end(),
                               [&](const Pick& p) {
                                   return (p.view.kind == PICK_ACCEPT_UNDO && !bot.offer_answerable) ||
                                          (p.view.kind == PICK_SPECIAL && p.view.card == CARD_SECOND_MOVE &&
                                           g.region_card_pending != 0);
                               }),
                picks.end());
    // A side whose pieces are all shut in (side 0's pieces in side 1's
    // home have no way out) has no move, and the game has no pass.
    if (picks.empty() && g.phase == PHASE_TURN && g.current_side == inst.local_side && game_in_progress(g))
        return concede_game(bot, inst, now_ms, "no piece can move");
    while (!picks.empty()) {
        const int chosen = bot_choose(bot, inst, picks);
        const Pick pick = picks[chosen];
        // A card put aside may be chosen again among the spent cards, and
        // put itself aside again: with no other spent card a fight can go
        // round for ever.
        bot.cards_in_a_row = pick.view.kind == PICK_CARD ? bot.cards_in_a_row + 1 : 0;
        if (bot.cards_in_a_row > MAX_CARDS_IN_A_ROW) {
            bot.cards_in_a_row = 0;
            return concede_game(bot, inst, now_ms, "the fight cannot end");
        }
        if (pick_acts(inst, pick, *bot.scratch)) {
            if (bot.settings.verbose) {
                if (pick.view.kind == PICK_MOVE) {
                    char board[600];
                    describe_view_board(build_bot_view(inst, bot.memory), board, sizeof board);
                    std::fprintf(bot.out, "bot: board %s\n", board);
                }
                print_pick(bot, pick.view);
            }
            const bool sent = perform_pick(inst, pick);
            bot.picks_made += 1;
            bot.last_pick = pick.view.kind;
            bot_observe(bot, inst, now_ms, false);
            // Asked at once, before the peer can answer the move.
            if (sent && asks_to_undo(bot, inst)) request_undo(bot, inst, now_ms);
            return sent;
        }
        // Never expected: the list and the handler disagree. The pick is
        // dropped and the policy chooses again among the rest.
        bot.picks_refused += 1;
        std::fprintf(bot.out, "bot: the handler would not act on ");
        print_pick(bot, pick.view);
        picks.erase(picks.begin() + chosen);
    }
    return false;
}

bool bot_finished(const BotPlayer& bot, const Instance& inst, int32_t now_ms) {
    if (!count_reached(bot)) return false;
    if (inst.game.phase != PHASE_RESULT) return true;
    const int32_t waited = now_ms - bot.finished_at_ms;
    return waited < 0 || waited >= LAST_RESULT_WAIT_MS;
}
