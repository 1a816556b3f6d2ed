/*
 * Chooses the hard level's pick by searching sampled worlds. choose_hard_pick takes the normal
 * level's scores and, for an ordinary move on its own turn, draws identities for the hidden enemy
 * pieces with sample_identities. It turns each draw into a permutation of record indices through
 * memory.piece_of and relabels a fresh copy of inst.game with it. It then adds up move_value for
 * the best-scored candidates, which plays each one and judges the enemy's replies with judge_world
 * on a view where every piece is named.
 */
#include "bot/level_hard.h"

#include <algorithm>
#include <memory>

#include "app/instance.h"
#include "app/random.h"
#include "app/trace.h"
#include "bot/bot_policy.h"
#include "bot/level_world.h"
#include "bot/world_play.h"

namespace {

// A game won or lost outweighs every position.
constexpr double GAME_WON = 2000.0;
// A normal-level score this high is a move that wins at once.
constexpr double WINNING_SCORE = 900.0;
// How much the enemy's likely reply (the one it judges best, seeing the
// world whole) counts against the average of all its replies: it does not
// see the player's pieces, so it will not always find that one.
constexpr double LIKELY_REPLY_SHARE = 0.7;
// Clue-respecting draws made before sample_identities makes one last draw that ignores the clues:
// 31 attempts in all.
constexpr int SAMPLE_ATTEMPTS = 30;

// A place outside 0..REGION_COUNT-1 means the piece is not on the board.
bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }

// The world seen whole by side's player: every piece named.
BotView world_view(const GameState& g, int side) {
    BotView v{};
    v.local_side = side;
    v.remote_side = 1 - side;
    v.phase = g.phase;
    v.current_side = g.current_side;
    v.after_ack = g.after_ack;
    for (int p = 0; p < PIECE_COUNT; ++p) {
        v.pieces[p].side = g.pieces[p].side;
        // An off-board place becomes -1, which also marks the piece fallen a few lines below.
        v.pieces[p].place = valid_region(g.pieces[p].place) ? g.pieces[p].place : -1;
        v.pieces[p].identity = p;
        v.strength[p] = g.pieces[p].value;
        v.fallen[p] = v.pieces[p].place < 0;
    }
    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& reg = g.regions[r];
        ViewRegion& vr = v.regions[r];
        vr.count = std::clamp(reg.count, 0, MAX_OCCUPANTS);
        vr.capacity = reg.capacity;
        for (int k = 0; k < MAX_OCCUPANTS; ++k) vr.occupants[k] = k < vr.count ? reg.occupants[k] : -1;
        vr.owner = vr.count > 0 ? piece_side(reg.occupants[0]) : -1;
        copy_region_links(vr, reg);
    }
    copy_cards(v, g);
    v.attacker = v.defender = v.fighter[0] = v.fighter[1] = v.battle_region = -1;
    v.own_card = v.enemy_card = v.intercept_piece = -1;
    v.kept_card[0] = v.kept_card[1] = -1;
    v.tokens[0] = v.tokens[1] = -1;
    return v;
}

double judge_world(const GameState& g, int side) {
    int winner = -1;
    if (world_over(g, winner)) return winner == side ? GAME_WON : -GAME_WON;
    return judge_position(world_view(g, side));
}

// The move played on the world, the enemy's replies after it.
double move_value(const GameState& world, const WorldMove& move, int side) {
    GameState g = world;
    play_world_move(g, move);
    int winner = -1;
    // No replies are weighed when the game has ended, when the fight did not settle back into a
    // turn, or when the turn is still side's.
    if (world_over(g, winner) || g.phase != PHASE_TURN || g.current_side == side) return judge_world(g, side);
    const std::vector<WorldMove> replies = world_moves(g, 1 - side);
    if (replies.empty()) return judge_world(g, side);
    // likely_for_enemy starts below any judgement, so the first reply always sets likely.
    double sum = 0.0, likely = 0.0, likely_for_enemy = -GAME_WON * 2;
    GameState after;
    for (const WorldMove& reply : replies) {
        after = g;
        play_world_move(after, reply);
        const double v = judge_world(after, side);
        sum += v;
        const double for_enemy = judge_world(after, 1 - side);
        if (for_enemy > likely_for_enemy) {
            likely_for_enemy = for_enemy;
            likely = v;
        }
    }
    // Example: a likely reply worth 100 and replies averaging 40 give 0.7*100 + 0.3*40 = 82.
    return LIKELY_REPLY_SHARE * likely + (1.0 - LIKELY_REPLY_SHARE) * sum / static_cast<double>(replies.size());
}

// A scratch instance for the rule actions, holding nothing of the live one
// but what the actions read (sides, role): no hooks.
std::unique_ptr<Instance> search_instance(const Instance& inst) {
    auto scratch = std::make_unique<Instance>();
    copy_without_hooks(*scratch, inst);
    // The search plays worlds of its own: nothing to show.
    scratch->show_report = nullptr;
    return scratch;
}

class TracesOff {
public:
    TracesOff() : were_on_(traces_enabled) { traces_enabled = false; }
    ~TracesOff() { traces_enabled = were_on_; }
    TracesOff(const TracesOff&) = delete;
    TracesOff& operator=(const TracesOff&) = delete;
private:
    bool were_on_;
};

}  // namespace

bool sample_identities(const BotView& view, const EnemyClues& clues, RandomState& rng,
                       int identity_of[PIECE_COUNT]) {
    const int enemy = view.remote_side;
    bool named[PIECE_COUNT] = {};
    std::vector<int> hidden;
    // Enemy pieces the view names mark their identity as taken; unnamed ones still on the board
    // are the ones to draw for.
    for (int x = 0; x < PIECE_COUNT; ++x) {
        const ViewPiece& p = view.pieces[x];
        if (p.side != enemy) continue;
        if (p.identity >= 0) named[p.identity] = true;
        else if (valid_region(p.place)) hidden.push_back(x);
    }
    std::vector<int> free_ids;
    // Enemy identities occupy the block starting at enemy*SIDE_PIECES; those neither named nor
    // fallen are left to hand out.
    for (int i = enemy * SIDE_PIECES; i < enemy * SIDE_PIECES + SIDE_PIECES; ++i)
        if (!named[i] && !view.fallen[i]) free_ids.push_back(i);
    if (free_ids.size() != hidden.size()) return false;
    // The pieces the clues narrow most are given their identity first.
    std::vector<uint32_t> mask(PIECE_COUNT, 0);
    // Bit i of a mask is set when identity i fits piece x under the clues.
    for (int x : hidden) mask[x] = clue_mask(clues, view, x);
    // Ascending popcount puts the pieces with the fewest fitting identities first, so a piece that
    // only one identity fits gets it before a broader piece can take it; stable keeps view order
    // on ties.
    std::stable_sort(hidden.begin(), hidden.end(),
                     [&mask](int a, int b) { return __builtin_popcount(mask[a]) < __builtin_popcount(mask[b]); });
    for (int attempt = 0; attempt <= SAMPLE_ATTEMPTS; ++attempt) {
        // The last attempt forgets the clues: they cannot all hold.
        const bool use_clues = attempt < SAMPLE_ATTEMPTS;
        int drawn[PIECE_COUNT];
        std::fill(drawn, drawn + PIECE_COUNT, -1);
        std::vector<int> left = free_ids;
        bool complete = true;
        for (int x : hidden) {
            std::vector<int> fits;
            for (int i : left)
                if (!use_clues || (mask[x] >> i & 1u)) fits.push_back(i);
            if (fits.empty()) {
                complete = false;
                break;
            }
            // random_next drives the choice, so the same generator state gives the same draw.
            const int chosen = fits[random_next(rng) % fits.size()];
            drawn[x] = chosen;
            left.erase(std::find(left.begin(), left.end(), chosen));
        }
        if (!complete) continue;
        std::copy(drawn, drawn + PIECE_COUNT, identity_of);
        return true;
    }
    return false;
}

int choose_hard_pick(const Instance& inst, const BotMemory& memory, const BotView& view,
                     const std::vector<PickView>& picks, PolicyMemory& policy, HardMemory& hard, RandomState& rng) {
    const std::vector<double> scores = score_sensible_picks(view, picks, policy, rng);
    int best = 0;
    for (size_t i = 1; i < scores.size(); ++i)
        if (scores[i] > scores[best]) best = static_cast<int>(i);
    // Every return passes through made, so each decision counts exactly one own turn in policy.
    const auto made = [&](int i) {
        count_own_turn(policy, picks[i]);
        return i;
    };
    // Special cards, fight choices, the enemy's turn and a move that already wins keep the normal
    // choice.
    if (view.phase != PHASE_TURN || view.current_side != view.local_side || picks[best].kind != PICK_MOVE ||
        scores[best] >= WINNING_SCORE)
        return made(best);

    std::vector<int> candidates;
    for (size_t i = 0; i < picks.size(); ++i)
        if (picks[i].kind == PICK_MOVE) candidates.push_back(static_cast<int>(i));
    std::stable_sort(candidates.begin(), candidates.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });
    if (candidates.size() > static_cast<size_t>(HARD_CANDIDATES)) candidates.resize(HARD_CANDIDATES);
    if (candidates.size() < 2) return made(best);

    // Declared in this order, they are destroyed in reverse: the scratch instance stops being
    // active, then traces come back, then the scratch is freed.
    const std::unique_ptr<Instance> scratch = search_instance(inst);
    const TracesOff quiet;
    const ActiveInstance active(*scratch);
    std::vector<double> total(candidates.size(), 0.0);
    auto world = std::make_unique<GameState>();
    int worlds = 0;
    for (int w = 0; w < HARD_WORLDS; ++w) {
        int identity_of[PIECE_COUNT];
        // A failed draw depends only on the view's counts, so later draws would fail too.
        if (!sample_identities(view, hard.clues, rng, identity_of)) break;
        int new_identity[PIECE_COUNT];
        for (int p = 0; p < PIECE_COUNT; ++p) new_identity[p] = p;
        for (int x = 0; x < PIECE_COUNT; ++x)
            if (identity_of[x] >= 0) new_identity[memory.piece_of[x]] = identity_of[x];
        *world = inst.game;
        if (!relabel_pieces(*world, new_identity)) break;
        ++worlds;
        for (size_t c = 0; c < candidates.size(); ++c) {
            const PickView& p = picks[candidates[c]];
            total[c] += move_value(*world, WorldMove{p.piece, p.region}, view.local_side);
        }
    }
    if (worlds == 0) return made(best);
    size_t chosen = 0;
    // Totals stand in for averages because each candidate saw the same number of worlds; ties keep
    // the earlier, higher-scored candidate.
    for (size_t c = 1; c < candidates.size(); ++c)
        if (total[c] > total[chosen]) chosen = c;
    return made(candidates[chosen]);
}
