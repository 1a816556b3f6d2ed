// The invariant checker: a position reached by play holds every invariant;
// each kind of damage to it is found and named.
#include "rules/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rules/board.h"
#include "scene/arrange.h"
#include "scene/scene_state.h"
#include "tests/support/lockstep_fixture.h"

namespace {

struct Damage {
    const char* what;
    std::function<void(Instance&)> damage;
    const char* named;  // part of the report expected, "" for none
};

class Invariants : public LockstepTest {
protected:
    // Side 0 to move after both deployed by clicks: pieces 0-4 in regions
    // 10-14, 5-8 in 15; side 1's 9-12 in region 0, 13-17 in regions 1-5.
    void SetUp() override {
        start_game_by_clicks();
        ASSERT_EQ(instance_invariant_violation(on(0)), "");
        ASSERT_EQ(instance_invariant_violation(on(1)), "");
        played = on(0).game;
        played_snapshots[0] = on(0).snapshots[0];
        played_snapshots[1] = on(0).snapshots[1];
        played_scene = on(0).scene();
    }
    void check(const Damage& d) {
        SCOPED_TRACE(d.what);
        Instance& inst = on(0);
        inst.game = played;
        inst.snapshots[0] = played_snapshots[0];
        inst.snapshots[1] = played_snapshots[1];
        inst.scene() = played_scene;
        inst.local_side = 0;
        inst.remote_side = 1;
        d.damage(inst);
        // The record first, then the scene that shows it.
        std::string report = instance_invariant_violation(inst);
        if (report.empty()) report = scene_invariant_violation(inst.scene());
        if (d.named[0] == '\0') EXPECT_EQ(report, "");
        else EXPECT_NE(report.find(d.named), std::string::npos) << "report: " << report;
    }
    GameState played;
    GameState played_snapshots[2];
    Scene played_scene;
};

// Moves a piece properly (place and both occupant lists).
void shift(GameState& g, int piece, int region) {
    remove_occupant(g.regions[g.pieces[piece].place], piece);
    insert_occupant(g.regions[region], piece, g.regions[region].count);
    g.pieces[piece].place = region;
}

// Empties a region's occupant list, leaving its pieces' places as they are.
void drop_listings(Region& r) {
    for (int& o : r.occupants) o = -1;
    r.count = 0;
}

TEST_F(Invariants, EachDamageIsFoundAndNamed) {
    const Damage cases[] = {
        {"nothing changed", [](Instance&) {}, ""},
        {"a sixth occupant", [](Instance& i) { i.game.regions[15].count = 6; }, "regions[15].count = 6"},
        {"a place without its listing", [](Instance& i) { i.game.pieces[0].place = 6; },
         "regions[10]: piece 0 listed but its place is 6"},
        {"a listing dropped", [](Instance& i) { drop_listings(i.game.regions[10]); },
         "piece 0 stands in region 10 but is not listed there"},
        // Past the count nothing stays listed, so that two records of one
        // board are equal byte for byte.
        {"an occupant left past the count", [](Instance& i) { i.game.regions[10].count = 0; },
         "regions[10].occupants[0] = 0 past the count"},
        {"a piece listed twice",
         [](Instance& i) {
             Region& r = i.game.regions[15];
             r.occupants[1] = r.occupants[0];
         },
         "listed twice"},
        {"an occupant that is no piece", [](Instance& i) { i.game.regions[15].occupants[2] = 18; }, "not a piece"},
        {"both sides in a region outside a fight", [](Instance& i) { shift(i.game, 13, 10); },
         "both sides outside a fight"},
        {"over capacity outside a fight",
         [](Instance& i) {
             shift(i.game, 0, 7);
             shift(i.game, 1, 7);
         },
         "regions[7] holds 2 pieces over its capacity 1"},
        // A region takes one piece over its capacity while the deployment
        // is put right and in a fight, never two.
        {"one over capacity in the deployment",
         [](Instance& i) {
             i.game.phase = PHASE_DEPLOYMENT;
             shift(i.game, 14, 1);
             shift(i.game, 15, 1);
         },
         ""},
        {"two over capacity in the deployment",
         [](Instance& i) {
             i.game.phase = PHASE_DEPLOYMENT;
             shift(i.game, 14, 1);
             shift(i.game, 15, 1);
             shift(i.game, 16, 1);
         },
         "regions[1] holds 4 pieces, capacity 2"},
        {"two over capacity in a fight",
         [](Instance& i) {
             shift(i.game, 14, 1);
             shift(i.game, 15, 1);
             shift(i.game, 0, 1);
             i.game.phase = PHASE_CHOOSE_CARDS;
             i.game.attacker = 0;
         },
         "regions[1] holds 4 pieces, capacity 2"},
        {"a piece deployed outside its zone",
         [](Instance& i) {
             i.game.phase = PHASE_DEPLOYMENT;
             shift(i.game, 13, 6);
         },
         "outside its zone"},
        {"to_deploy not matching the pieces waiting",
         [](Instance& i) {
             i.game.phase = PHASE_DEPLOYMENT;
             i.game.to_deploy[1] = 2;
         },
         "to_deploy[1] = 2 but 0 pieces wait"},
        {"phase out of range", [](Instance& i) { i.game.phase = 12; }, "phase = 12"},
        {"a fight card of the other side",
         [](Instance& i) {
             i.game.phase = PHASE_CHOOSE_CARDS;
             i.game.side_choice[0] = 14;
         },
         "side_choice[0] = 14"},
        {"a special card as fight card",
         [](Instance& i) {
             i.game.phase = PHASE_CHOOSE_CARDS;
             i.game.side_choice[1] = 20;
         },
         "side_choice[1] = 20"},
        {"a token beyond the three", [](Instance& i) {
             i.game.phase = PHASE_FIRST_PLAYER;
             i.game.tokens[1] = 3;
         },
         "tokens[1] = 3"},
        {"a server playing a third side", [](Instance& i) { i.game.server_side = 2; }, "server_side = 2"},
        {"a kept card that cannot be put aside", [](Instance& i) { i.game.kept_card[1] = 8; }, "kept_card[1] = 8"},
        {"a fighter of the wrong side", [](Instance& i) { i.game.fighter_side0 = 9; }, "fighter_side0 = 9"},
        {"a flag that is neither 0 nor 1", [](Instance& i) { i.game.side_done[1] = 2; }, "side_done[1] = 2"},
        {"a piece its owner does not see", [](Instance& i) { i.game.shown[12] = 1; }, "shown[12] = 1"},
        {"a third side that sees a piece", [](Instance& i) { i.game.shown[3] = 5; }, "shown[3] = 5"},
        {"a keyframe queue overrun", [](Instance& i) { i.scene().cards[4].key_count = 16; }, "cards[4].key_count = 16"},
        {"the card-granted move with nobody to move", [](Instance& i) { i.game.phase = PHASE_CARD_MOVE; },
         "phase 4"},
        {"sides of the instance that do not add up", [](Instance& i) { i.remote_side = 0; }, "remote_side"},
        {"a restorable snapshot that is damaged",
         [](Instance& i) {
             i.snapshots[0].undo_valid = 1;
             drop_listings(i.snapshots[0].regions[10]);
         },
         "snapshot 0: piece 0"},
        {"a damaged snapshot that cannot be restored",
         [](Instance& i) {
             i.snapshots[1].undo_valid = 0;
             i.snapshots[1].regions[10].count = 7;
         },
         ""},
        // The board of the first-player choice is the last game's; it is
        // laid out afresh before it is used again.
        {"a stale board in the first-player choice",
         [](Instance& i) {
             i.game.phase = PHASE_FIRST_PLAYER;
             i.game.tokens[0] = i.game.tokens[1] = -1;
             drop_listings(i.game.regions[10]);
         },
         ""},
    };
    for (const Damage& d : cases) check(d);
}

// In a fight the attacker stands behind the enemies in their region; it
// may not stand anywhere else among them.
TEST_F(Invariants, OnlyTheAttackerMayStandAmongEnemies) {
    position([](GameState& g) {
        put_pieces(g, 12, {2});
        put_pieces(g, 8, {13});
        put_pieces(g, 15, {5});
        put_pieces(g, 0, {9});
    });
    ASSERT_EQ(act(0, 2, Click::region(8)), Lines{"M 2 8 0"});
    Instance& inst = on(0);
    ASSERT_EQ(inst.game.phase, PHASE_CHOOSE_CARDS);
    EXPECT_EQ(instance_invariant_violation(inst), "");
    Region& r = inst.game.regions[8];
    std::swap(r.occupants[0], r.occupants[1]);
    EXPECT_NE(instance_invariant_violation(inst).find("does not stand alone behind the enemies"), std::string::npos);
}

}  // namespace
