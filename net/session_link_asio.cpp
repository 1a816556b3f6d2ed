#include "net/session_link_asio.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_clock.h"
#include "app/instance.h"
#include "data/game_texts.h"
#include "net/connection_asio.h"
#include "net/protocol.h"
#include "net/session_link.h"
#include "scene/scene_state.h"

namespace {

// The opponent's name as its greeting gave it, without the greeting's
// underscore.
const char* opponent_name(const Instance& inst, const Connection& c) {
    const char* name = c.names[inst.is_server ? 1 : 0];
    if (name[0] == '_') ++name;
    return name[0] ? name : "your opponent";
}

void link_lost(Instance& inst, Connection& c) {
    PeerSession& session = inst.session;
    session.link_down = true;
    session.down_since_ms = game_clock.now();
    session.next_attempt_ms = session.down_since_ms;
    std::puts("Connection to the opponent lost: waiting for it to come back");
    std::fflush(stdout);
    char line[LOG_LINE_SIZE];
    const char* name = opponent_name(inst, c);
    std::snprintf(line, sizeof line, game_texts.extra_texts[TEXT_LINK_LOST], name, name);
    tell_player(inst, line);
}

// The connection is back and the peer's count of lines handled has been
// acknowledged: the lines after it go again, then play goes on.
void link_back(Instance& inst, Connection& c) {
    PeerSession& session = inst.session;
    for (const std::string& line : lines_to_send_again(session)) {
        if (!send_message(c, line.c_str())) return;  // broken again: waited for again
        session.lines_sent_again += 1;
    }
    // The time the connection was down does not count against an undo
    // request's hold nor an undo offer's time on screen.
    const int32_t down_for = session.link_down ? game_clock.now() - session.down_since_ms : 0;
    inst.undo_request_ms += down_for;
    inst.scene().undo_offer_ms += down_for;
    session.resumes += 1;
    std::puts("Connection to the opponent taken up again");
    std::fflush(stdout);
    if (!session.link_down) return;  // a connection replaced before it was seen lost: nothing to tell the player
    session.link_down = false;
    char line[LOG_LINE_SIZE];
    std::snprintf(line, sizeof line, game_texts.extra_texts[TEXT_LINK_BACK], opponent_name(inst, c));
    tell_player(inst, line);
}

// The peer is given up, as when it leaves: said, and the program ends.
void give_up(Instance& inst, Connection& c) {
    c.keep_after_loss = false;
    inst.session.link_down = false;
    std::puts("OPPONENT DISCONNETTED!");
    std::fflush(stdout);
    if (inst.exit_program) inst.exit_program(0);
}

void client_step(Instance& inst, Connection& c) {
    PeerSession& session = inst.session;
    const int32_t now = game_clock.now();
    if (now - session.next_attempt_ms < 0) return;
    char answer[MESSAGE_BUFFER_SIZE];
    const ResumeStep step = client_resume_step(c, resume_request_line(session).c_str(), answer, sizeof answer);
    if (step == ResumeStep::Waiting) return;
    int handled = 0;
    if (step == ResumeStep::Answered && parse_resume_answer(answer, handled) && acknowledge_lines(session, handled)) {
        adopt_resume_attempt(c);
        link_back(inst, c);
        return;
    }
    // Refused (a server that holds no seat for us), or not reached.
    if (step == ResumeStep::Answered) abandon_resume_attempt(c);
    session.next_attempt_ms = game_clock.now() + RESUME_RETRY_MS;
}

// Server: a newcomer who proves to be the peer takes the connection (also
// one this side has not yet seen broken); anyone else is refused.
void server_step(Instance& inst, Connection& c) {
    PeerSession& session = inst.session;
    char first[MESSAGE_BUFFER_SIZE];
    if (!server_candidate_step(c, first, sizeof first)) return;
    std::string offered;
    int handled = 0;
    if (!parse_resume_request(first, offered, handled) || !same_secret(session.secret, offered) ||
        !acknowledge_lines(session, handled)) {
        session.strangers_refused += 1;
        refuse_candidate(c, SEAT_TAKEN_LINE);
        return;
    }
    if (adopt_candidate(c, resume_answer_line(session).c_str())) link_back(inst, c);
}

}  // namespace

bool link_send(Instance& inst, Connection& c, const char* line) {
    c.keep_after_loss = inst.session.resumable && !inst.session.peer_left;
    if (inst.session.link_down) return keeps_sent_lines(inst.session) && inst.session.resumable;
    if (send_message(c, line)) return true;
    return connection_lost(c);  // kept; it goes again when the connection is back
}

bool link_receive(Instance& inst, Connection& c, char* buffer, int size) {
    PeerSession& session = inst.session;
    if (size > 0) buffer[0] = '\0';
    c.keep_after_loss = session.resumable && !session.peer_left;
    if (!session.link_down && connection_lost(c)) {
        if (!c.keep_after_loss) {
            give_up(inst, c);
            return false;
        }
        link_lost(inst, c);
    }
    if (session.link_down) {
        if (session.peer_left || game_clock.now() - session.down_since_ms >= RESUME_PATIENCE_MS) {
            give_up(inst, c);
            return false;
        }
        if (inst.is_server) server_step(inst, c);
        else client_step(inst, c);
        if (session.link_down) return false;
    } else if (inst.is_server && session.resumable) {
        server_step(inst, c);
    }
    return receive_message(c, buffer, size);
}

void link_leave(Instance& inst, Connection& c) {
    if (!inst.session.resumable || inst.session.link_down || !is_connected(c)) return;
    c.keep_after_loss = false;
    send_message(c, BYE_LINE);
}
