// The undo offer answered in words between two instances that both
// announced "undo" (net/undo_answer.h): no clock ends the requester's hold
// or the offer; the offered player accepts or plays on, and playing on
// sends "% undo-declined" first. With a peer of the game's protocol alone
// the clocks of UNDO_HOLD_MS and UNDO_OFFER_MS stand as before.
#include "net/undo_answer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/game_data.h"
#include "net/protocol.h"
#include "net/session_check.h"
#include "rules/turns.h"
#include "tests/support/lockstep_fixture.h"

namespace {

// How often text was told in the instance's log.
int times_told(const Instance& inst, const char* text) {
    int n = 0;
    for (const char* line : inst.log.lines) n += std::strcmp(line, text) == 0;
    return n;
}

const char* declined_text() { return game_texts.extra_texts[TEXT_UNDO_DECLINED]; }

// One pair of instances per case: what each announced stays for the
// pair's life.
class UndoPair : public LockstepTest {
public:
    void TestBody() override {}
    using LockstepTest::act;
    using LockstepTest::game;
    using LockstepTest::on;
    using LockstepTest::press;
    using LockstepTest::two;

    // The instances that announce their extensions do so through the real
    // lines; a pair answers in words only when both announce.
    void pair(bool server_announces, bool client_announces) {
        two.start();
        for (Instance* inst : {&two.server(), &two.client()}) {
            if (inst->is_server ? !server_announces : !client_announces) continue;
            const ActiveInstance active(*inst);
            announce_extensions();
        }
        two.deliver_all();
    }

    // Side 1 (the server unless server_side says 0) moves piece 9 from
    // region 0 to region 1, then asks to take the move back; the request
    // is delivered. Side 0 is to move, with pieces 1 and 2 stacked in
    // region 15.
    void side_1_asks(int server_side = 1) {
        position([](GameState& g) {
            put_pieces(g, 0, {9, 10});
            put_pieces(g, 15, {1, 2});
        }, 1, server_side);
        act(1, 9, Click::region(1, 0));
        ASSERT_EQ(press(1, Click::line("undo")), Lines{"u"});
        two.deliver_all();
        ASSERT_EQ(on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    }

    // The lines of the game and its counted extensions: the digests and
    // announcements of the divergence check left out.
    Lines game_lines(const Lines& lines) {
        Lines out;
        for (const std::string& l : lines)
            if (l[0] != DIGEST_LETTER && l[0] != EXTENSIONS_LETTER) out.push_back(l);
        return out;
    }
    Lines pressed(int side, const Click& click) { return game_lines(press(side, click)); }
};

TEST(UndoAnswer, BothAnnouncedIsWhatAnswersInWords) {
    const struct {
        bool server, client, in_words;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        UndoPair t;
        t.pair(c.server, c.client);
        EXPECT_EQ(undo_answered_in_words(t.two.server()), c.in_words) << c.server << c.client;
        EXPECT_EQ(undo_answered_in_words(t.two.client()), c.in_words) << c.server << c.client;
    }
}

// Long after both clocks would have run out the requester is still held
// and told why, the offer still shown, full bright, and acceptable; the
// answer takes both games back alike and frees the requester.
TEST(UndoAnswer, NoClockEndsTheHoldOrTheOffer) {
    for (int server_side : {1, 0}) {
        SCOPED_TRACE(server_side == 1 ? "the server asks" : "the client asks");
        UndoPair t;
        t.pair(true, true);
        t.side_1_asks(server_side);
        Instance& offered = t.on(0);
        Instance& requester = t.on(1);
        t.two.advance_clock(20 * UNDO_HOLD_MS);
        EXPECT_TRUE(undo_request_open(requester));
        EXPECT_STREQ(screen_status_text(requester), game_texts.extra_texts[TEXT_STATUS_UNDO_WAIT]);
        EXPECT_EQ(t.pressed(1, Click::region(0, 0).with_mouse(MOUSE_MIDDLE)), Lines{}) << "held";
        const ButtonLook& offer = offered.scene().buttons[BUTTON_UNDO_ACCEPT];
        EXPECT_EQ(offer.visible, 1);
        EXPECT_NE(offer.target.brightness, 0.0) << "no fade-out is planned";
        EXPECT_EQ(t.pressed(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        t.two.deliver_all();
        for (int side = 0; side < 2; ++side) EXPECT_EQ(t.game(side).pieces[9].place, 0) << "side " << side;
        EXPECT_FALSE(requester.undo_request_pending);
        EXPECT_FALSE(offered.undo_offer_pending);
        EXPECT_EQ(offered.scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
        EXPECT_EQ(times_told(requester, declined_text()), 0);
        EXPECT_EQ(t.pressed(1, Click::piece(9)), Lines{}) << "picking up sends nothing";
        EXPECT_EQ(t.pressed(1, Click::region(1, 0)), Lines{"M 9 1 0"}) << "free again";
        t.two.deliver_all();
    }
}

// Playing on is every line of a rule action and an own request: the
// decline goes first, the requester is freed and told once, and both games
// agree. A stack reordered, chat and a status request are no playing on:
// the offer stays, and may be accepted after them.
TEST(UndoAnswer, PlayingOnDeclinesAndOnlyPlayingOn) {
    struct Case {
        const char* name;
        Click click;
        Lines sent;
        bool declines;
    };
    const Case cases[] = {
        {"a move", Click::region(14, 0), {"% undo-declined", "M 1 14 0"}, true},
        {"a concession", Click::line("concede"), {"% undo-declined", "V"}, true},
        {"an own request", Click::line("undo"), {"% undo-declined", "u"}, true},
        {"a stack reordered", Click::region(15, 0).with_mouse(MOUSE_MIDDLE), {"X 15"}, false},
        {"chat", Click::line("wait, let me think"), {"! wait, let me think"}, false},
        {"a status request", Click::line("status"), {"?"}, false},
    };
    for (int server_side : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (server_side == 1 ? ", the server asks" : ", the client asks"));
            UndoPair t;
            t.pair(true, true);
            t.side_1_asks(server_side);
            if (c.click.target == Click::REGION && c.click.mouse == MOUSE_LEFT) t.press(0, Click::piece(1));
            EXPECT_EQ(t.pressed(0, c.click), c.sent);
            EXPECT_EQ(t.on(0).undo_offer_pending, !c.declines);
            EXPECT_EQ(t.on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, c.declines ? 0 : 1);
            t.two.deliver_all();
            EXPECT_EQ(t.two.difference(), "");
            EXPECT_EQ(t.on(1).undo_request_pending, !c.declines);
            EXPECT_EQ(times_told(t.on(1), declined_text()), c.declines ? 1 : 0);
            if (c.declines) continue;
            EXPECT_EQ(t.pressed(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
            t.two.deliver_all();
            for (int side = 0; side < 2; ++side) EXPECT_EQ(t.game(side).pieces[9].place, 0) << "side " << side;
        }
    }
}

// The requester concedes while the offered player plays on: each line
// crosses the other, in either delivery order. The requester drops the
// decline as stale (its concession ended its request), both games agree,
// and nobody is left holding an offer or a request. When the concession
// arrives first, the offer is withdrawn without a word: the offered
// player's next click declines nothing.
TEST(UndoAnswer, TheRequestersConcessionWithdrawsTheOffer) {
    for (bool crossing : {true, false}) {
        for (bool requester_hears_first : {true, false}) {
            SCOPED_TRACE(std::string(crossing ? "crossing" : "the concession arrives first") +
                         (requester_hears_first ? ", the requester hears first" : ", the peer hears first"));
            UndoPair t;
            t.pair(true, true);
            t.side_1_asks();
            EXPECT_EQ(t.pressed(1, Click::line("concede")), Lines{"V"});
            if (!crossing) t.two.deliver_all();
            const Lines picked = t.pressed(0, Click::piece(1));
            const Lines moved = t.pressed(0, Click::region(14, 0));
            t.two.deliver_one(requester_hears_first ? t.on(1) : t.on(0));
            t.two.deliver_all();
            EXPECT_EQ(t.two.difference(), "");
            if (crossing) {
                EXPECT_EQ(picked, Lines{});
                EXPECT_EQ(moved, (Lines{"% undo-declined", "M 1 14 0"}));
                EXPECT_EQ(t.pressed(0, Click::nothing()), Lines{"c"}) << "the game is over";
            } else {
                EXPECT_EQ(picked, Lines{"c"}) << "the game is over: going on declines nothing";
                EXPECT_EQ(moved, Lines{});
            }
            EXPECT_FALSE(t.on(0).undo_offer_pending);
            EXPECT_EQ(t.on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
            EXPECT_FALSE(t.on(1).undo_request_pending);
            EXPECT_EQ(times_told(t.on(1), declined_text()), 0) << "a stale decline tells nothing";
            t.two.deliver_all();
        }
    }
}

// A decline that does not fit is dropped, changes nothing (the requester
// stays held, nothing is told) and is counted as a line handled, like any
// line of the game's protocol.
TEST(UndoAnswer, ADeclineThatDoesNotFitChangesNothing) {
    const struct {
        const char* name;
        bool both_announced;
        bool request_pending;
        const char* line;
        MessageResult result;
    } cases[] = {
        {"from a peer that did not announce undo", false, true, "% undo-declined", MessageResult::Unknown},
        {"with no request pending", true, false, "% undo-declined", MessageResult::Ignored},
        {"with a word after it", true, true, "% undo-declined now", MessageResult::Malformed},
        {"without a blank", true, true, "%undo-declined", MessageResult::Malformed},
        {"without a word", true, true, "%", MessageResult::Malformed},
        {"with a blank for a word", true, true, "%  undo-declined", MessageResult::Malformed},
        {"of another word", true, true, "% undo-declinedx", MessageResult::Unknown},
        {"of another feature", true, true, "% resume 12", MessageResult::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UndoPair t;
        t.pair(true, c.both_announced);
        t.side_1_asks();
        Instance& requester = t.on(1);
        if (!c.request_pending) {
            t.press(0, Click::button(BUTTON_UNDO_ACCEPT));
            t.two.deliver_all();
        }
        const GameState before = requester.game;
        const int handled = requester.session.lines_handled;
        const int32_t newest = requester.log.newest;
        MessageResult result;
        {
            const ActiveInstance active(requester);
            result = apply_peer_message(requester.game, c.line);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(requester.undo_request_pending, c.request_pending);
        EXPECT_EQ(std::memcmp(&before, &requester.game, sizeof before), 0);
        EXPECT_EQ(requester.log.newest, newest) << "nothing told";
        EXPECT_EQ(requester.session.lines_handled, handled + 1);
    }
}

// Between a pair that does not both answer in words, everything stays as
// with the game's protocol alone: the offer lapses UNDO_OFFER_MS after it
// arrived, the hold ends UNDO_HOLD_MS after the request, and playing on
// sends no decline.
TEST(UndoAnswer, WithoutBothAnnouncingTheClocksStand) {
    const struct {
        const char* name;
        bool server, client;
    } cases[] = {{"neither announces", false, false},
                 {"only the server announces", true, false},
                 {"only the client announces", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UndoPair t;
        t.pair(c.server, c.client);
        t.side_1_asks();
        Instance& offered = t.on(0);
        Instance& requester = t.on(1);
        t.two.advance_clock(UNDO_OFFER_MS - 1);
        EXPECT_EQ(t.two.lines_of(offered, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"}) << "just in time";
        t.two.advance_clock(1);
        EXPECT_EQ(t.two.lines_of(offered, Click::button(BUTTON_UNDO_ACCEPT)), Lines{}) << "lapsed";
        EXPECT_FALSE(offered.undo_offer_pending);
        t.two.advance_clock(UNDO_HOLD_MS - UNDO_OFFER_MS - 1);
        EXPECT_TRUE(undo_request_open(requester));
        {
            const ActiveInstance active(requester);
            EXPECT_STREQ(screen_status_text(requester), status_text(requester.game));
        }
        t.two.advance_clock(1);
        EXPECT_FALSE(undo_request_open(requester)) << "the hold is over";
        t.press(0, Click::piece(1));
        EXPECT_EQ(t.press(0, Click::region(14, 0)), Lines{"M 1 14 0"}) << "no decline";
        t.two.deliver_all();
        for (const std::string& line : t.two.transcript()) EXPECT_NE(line[2], '%') << line;
    }
}

}  // namespace
