// The lines of taking a connection up again, checked field by field, and
// the kept lines a reconnection sends again.
#include "net/session_link.h"

#include <gtest/gtest.h>

#include <string>

#include "app/instance.h"
#include "net/session_check.h"

namespace {

const std::string SECRET = "0123456789abcdef0123456789abcdef";

// Each row gives a line, whether parse_resume_request must accept it, and the count it must then
// yield. Only "& resume", one blank, 32 lowercase hex characters, one blank and a count of at most
// nine digits is accepted: uppercase hex, a doubled blank, a sign, a trailing letter, a missing
// count or a ten-digit count each reject the line.
TEST(ResumeLines, RequestsAreReadOnlyWhenEveryFieldIsRight) {
    const struct {
        std::string line;
        bool read;
        int handled;
    } cases[] = {
        {"& resume " + SECRET + " 0", true, 0},
        {"& resume " + SECRET + " 417", true, 417},
        {"& resume " + SECRET + " 999999999", true, 999999999},
        {"& resume " + SECRET + " 1000000000", false, 0},  // more digits than a count has
        {"& resume " + SECRET + " -1", false, 0},
        {"& resume " + SECRET + " 12x", false, 0},
        {"& resume " + SECRET + " ", false, 0},
        {"& resume " + SECRET, false, 0},
        {"& resume " + SECRET.substr(1) + " 3", false, 0},  // 31 digits
        {"& resume " + SECRET + "0 3", false, 0},           // 33 digits
        {"& resume 0123456789ABCDEF0123456789abcdef 3", false, 0},
        {"& resume  " + SECRET + " 3", false, 0},
        {"& resumed 3", false, 0},
        {"Hello_I_m _Eve", false, 0},
    };
    // Both outputs start at sentinel values, so a rejected line is shown to leave the secret
    // untouched. The count is checked only on acceptance.
    for (const auto& c : cases) {
        std::string secret = "untouched";
        int handled = -7;
        // Streaming the line names the failing row in the test output.
        EXPECT_EQ(parse_resume_request(c.line.c_str(), secret, handled), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(secret, SECRET) << c.line;
            EXPECT_EQ(handled, c.handled) << c.line;
        } else {
            EXPECT_EQ(secret, "untouched") << c.line;
        }
    }
    // parse_resume_answer takes "& resumed N" alone. A missing or negative count, a second number,
    // the request keyword and any other "&" line are all refused.
    int handled = -1;
    EXPECT_TRUE(parse_resume_answer("& resumed 12", handled));
    EXPECT_EQ(handled, 12);
    for (const char* bad : {"& resumed", "& resumed ", "& resumed -2", "& resumed 2 3", "& resume 2", "& seat-taken x"})
        EXPECT_FALSE(parse_resume_answer(bad, handled)) << bad;
}

// Round trip: the lines a session builds must parse back to its own secret and lines_handled, here
// 31.
TEST(ResumeLines, TheLinesSentAreTheLinesRead) {
    PeerSession session;
    session.secret = SECRET;
    session.lines_handled = 31;
    std::string secret;
    int handled = 0;
    ASSERT_TRUE(parse_resume_request(resume_request_line(session).c_str(), secret, handled));
    EXPECT_EQ(secret, SECRET);
    EXPECT_EQ(handled, 31);
    ASSERT_TRUE(parse_resume_answer(resume_answer_line(session).c_str(), handled));
    EXPECT_EQ(handled, 31);
}

// new_session_secret yields 32 characters and differs between two calls. same_secret needs equal
// length as well as equal content, and two empty secrets compare unequal, so a session without a
// secret matches nothing.
TEST(SessionSecret, IsRandomAndComparedWhole) {
    const std::string a = new_session_secret(), b = new_session_secret();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(same_secret(a, a));
    EXPECT_FALSE(same_secret(a, b));
    EXPECT_FALSE(same_secret(a, a.substr(0, 31)));
    EXPECT_FALSE(same_secret("", "")) << "no secret: nobody may resume";
}

// A session that keeps its lines: both announced "resume".
Instance keeping_instance() {
    Instance inst;
    inst.session.announced = true;
    // Both feature bits are set; the tests below clear one or both to see what stops being kept.
    inst.session.peer_features = FEATURE_DIGEST | FEATURE_RESUME;
    return inst;
}

// Of the six lines sent, only the four not starting with "&" or "#" are counted. Acknowledging 1
// drops "P 1" and keeps "M 3 4 0", "! hello" and "c". A count below the last acknowledged, or
// above the 4 sent, is refused. Acknowledging 4 empties the store, and a later line is kept again.
TEST(KeptLines, AcknowledgedLinesAreDroppedAndTheRestSentAgainInOrder) {
    Instance inst = keeping_instance();
    for (const char* line : {"P 1", "& session-kept", "M 3 4 0", "# 2 0 0123456789abcdef", "! hello", "c"})
        note_line_sent(inst.session, line);
    EXPECT_EQ(inst.session.lines_sent, 4) << "extension lines are not numbered";
    ASSERT_TRUE(acknowledge_lines(inst.session, 1));
    EXPECT_EQ(lines_to_send_again(inst.session), (std::vector<std::string>{"M 3 4 0", "! hello", "c"}));
    EXPECT_FALSE(acknowledge_lines(inst.session, 0)) << "a peer never handles fewer lines than it did";
    EXPECT_FALSE(acknowledge_lines(inst.session, 5)) << "nor more than were sent";
    ASSERT_TRUE(acknowledge_lines(inst.session, 4));
    EXPECT_TRUE(lines_to_send_again(inst.session).empty());
    note_line_sent(inst.session, "U");
    EXPECT_EQ(lines_to_send_again(inst.session), (std::vector<std::string>{"U"}));
}

// With no features, a sent line is still kept until the first received line shows the peer never
// announced. After that nothing is kept. A peer known to lack "resume" has nothing kept from the
// start.
TEST(KeptLines, NothingIsKeptForAPeerThatCannotResume) {
    // A peer of the game's protocol alone: its first line is a line of the game.
    Instance plain = keeping_instance();
    plain.session.peer_features = 0;
    note_line_sent(plain.session, "P 1");
    EXPECT_EQ(plain.session.unacknowledged.size(), 1u) << "kept until the peer can have announced";
    note_line_received(plain.session, "P 0");
    EXPECT_TRUE(plain.session.unacknowledged.empty());
    note_line_sent(plain.session, "M 1 2 0");
    EXPECT_TRUE(plain.session.unacknowledged.empty());
    // A peer that announced the divergence check alone.
    Instance digest_only = keeping_instance();
    digest_only.session.peer_features = FEATURE_DIGEST;
    note_line_sent(digest_only.session, "P 1");
    EXPECT_TRUE(digest_only.session.unacknowledged.empty());
}

// The secret goes from the server to a client that announced "resume",
// once; only then do both wait for each other.
TEST(SessionSecret, OnlyAClientThatCanResumeTakesIt) {
    Instance client = keeping_instance();
    std::vector<std::string> sent;
    // The client's replies are collected here so the test can check that exactly one answer is
    // sent.
    client.send_line = [&](const char* line) {
        sent.push_back(line);
        return true;
    };
    const std::string line = "& session " + SECRET;
    Instance server = keeping_instance();
    server.is_server = true;
    // handle_link_line returns true for every "&" line, taken or not; only the game line at the
    // end returns false.
    EXPECT_TRUE(handle_link_line(server, line.c_str()));
    EXPECT_TRUE(server.session.secret.empty()) << "a server never takes a secret";
    Instance plain = keeping_instance();
    plain.session.peer_features = FEATURE_DIGEST;
    EXPECT_TRUE(handle_link_line(plain, line.c_str()));
    EXPECT_FALSE(plain.session.resumable);
    // A secret shorter than 32 characters is ignored and the session stays not resumable.
    EXPECT_TRUE(handle_link_line(client, "& session 0123"));
    EXPECT_FALSE(client.session.resumable) << "too short";
    // A well-formed secret makes the client resumable, stores it, and sends "& session-kept"
    // exactly once.
    EXPECT_TRUE(handle_link_line(client, line.c_str()));
    EXPECT_TRUE(client.session.resumable);
    EXPECT_EQ(client.session.secret, SECRET);
    EXPECT_EQ(sent, std::vector<std::string>{"& session-kept"});
    // A second, different 32-character secret is accepted as a link line but does not replace the
    // first.
    EXPECT_TRUE(handle_link_line(client, ("& session " + std::string(32, 'a')).c_str()));
    EXPECT_EQ(client.session.secret, SECRET) << "taken once";
    EXPECT_FALSE(handle_link_line(client, "M 1 2 0"));
}

}  // namespace
