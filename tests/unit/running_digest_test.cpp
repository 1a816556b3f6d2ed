// The running digest of a game: each instance digests every line it
// applies, by the direction it came from, and its game record after it.
// Wherever both instances have applied the same lines they give the same
// value, also when their lines crossed; a line applied differently, or a
// record that parted, shows at the next point both pass.
#include "rules/running_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "net/protocol.h"
#include "tests/support/lockstep_fixture.h"

namespace {

using Point = std::pair<int, int>;  // lines applied: the server's, the client's

class RunningDigests : public LockstepTest {
protected:
    // A fight in the card choice: side 0's piece 5 has attacked side 1's
    // piece 17 in region 3. From here each instance digests what it applies.
    void SetUp() override {
        position([](GameState& g) {
            put_pieces(g, 15, {5});
            put_pieces(g, 3, {17});
            put_pieces(g, 0, {9});
        });
        ASSERT_EQ(act(0, 5, Click::region(3, 0)), Lines{"M 5 3 0"});
        ASSERT_EQ(game(0).phase, PHASE_CHOOSE_CARDS);
        for (Instance* inst : {&two.server(), &two.client()}) {
            auto sink = inst->send_line;
            inst->send_line = [this, inst, sink](const char* line) {
                add_line_to_digest(digest(*inst), inst->is_server, line);
                return sink(line);
            };
        }
    }

    RunningDigest& digest(const Instance& inst) { return &inst == &two.server() ? digests[0] : digests[1]; }

    // The instance's present point and its value.
    void note(const Instance& inst) {
        const RunningDigest& d = digest(inst);
        points[&inst == &two.server() ? 0 : 1][{d.lines[0], d.lines[1]}] = running_digest_value(d, inst);
    }
    void press_and_note(int side, const Click& click) {
        press(side, click);
        note(on(side));
    }
    // The next line queued for the instance, digested and applied (by
    // `apply` when given, else by the real dispatcher), and noted.
    void deliver_and_note(Instance& to, const std::function<void(GameState&, const std::string&)>& apply = nullptr) {
        ASSERT_GT(two.pending(to), 0u);
        add_line_to_digest(digest(to), !to.is_server, two.queue(to).front().c_str());
        if (apply) two.deliver_one_with(to, apply);
        else two.deliver_one(to);
        note(to);
    }

    // The points both instances passed; every one must have one value on
    // both. Returns how many there were, or -1 at the first disagreement.
    int agreeing_points() {
        int shared = 0;
        for (const auto& [point, value] : points[0]) {
            const auto other = points[1].find(point);
            if (other == points[1].end()) continue;
            if (other->second != value) return -1;
            ++shared;
        }
        return shared;
    }

    RunningDigest digests[2];                    // the server's, the client's
    std::map<Point, uint64_t> points[2];
};

TEST_F(RunningDigests, CrossedLinesGiveTheSameValueOnceBothAreApplied) {
    note(two.server());
    note(two.client());
    // Both choose a card before either hears of the other's.
    press_and_note(0, Click::card(0));
    press_and_note(1, Click::card(11));
    deliver_and_note(on(0));
    deliver_and_note(on(1));
    ASSERT_EQ(two.difference(), "");
    ASSERT_EQ(game(0).phase, PHASE_RESULT);
    // Apart from the start, the two passed only the point after both cards.
    EXPECT_EQ(agreeing_points(), 2);
}

TEST_F(RunningDigests, ARecordThatPartsShowsAtTheNextSharedPoint) {
    press_and_note(0, Click::card(0));
    press_and_note(1, Click::card(11));
    deliver_and_note(on(0));
    deliver_and_note(on(1), [](GameState& g, const std::string& line) {
        apply_peer_message(g, line.c_str());
        g.first_fight ^= 1;  // the lines as sent, a game that parted
    });
    EXPECT_EQ(agreeing_points(), -1);
}

// A chat line changes no game record: only the lines can tell.
TEST_F(RunningDigests, ALineChangedOnItsWayShowsAtTheNextSharedPoint) {
    press_and_note(0, Click::line("good luck"));
    ASSERT_EQ(two.queue(on(1)).front(), "! good luck");
    Instance& to = on(1);
    add_line_to_digest(digest(to), !to.is_server, "! good lucK");
    two.deliver_one_with(to, [](GameState& g, const std::string&) { apply_peer_message(g, "! good lucK"); });
    note(to);
    EXPECT_EQ(two.difference(), "");
    EXPECT_EQ(agreeing_points(), -1);
}

}  // namespace
