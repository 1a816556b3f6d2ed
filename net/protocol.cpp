/*
 * Writes outgoing protocol lines, and checks and applies incoming ones. Each send_ function
 * formats one line into message_buffer and passes it to send_buffer. Incoming lines go from
 * handle_peer_message to apply_peer_message to apply_checked_message. There the letter is looked
 * up in MESSAGE_KINDS and the fields are parsed and range-checked. Lines that no longer fit the
 * game are dropped as stale, and lines the peer could not have sent as illegal. Only then does
 * run_receiver_steps change the game. A send made while a line is applied overwrites
 * message_buffer; the line is not read again after the receiver's steps.
 */
#include "net/protocol.h"

#include <cstdio>
#include <cstring>

#include "app/board_marks.h"
#include "app/click_handler.h"
#include "app/event_log.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "app/trace.h"
#include "data/game_data.h"
#include "net/message_fields.h"
#include "net/peer_checks.h"
#include "net/session_check.h"
#include "net/undo_answer.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/setup.h"
#include "rules/special_cards.h"
#include "rules/turns.h"
#include "text/score_format.h"
#include "scene/arrange.h"

// Holds the line being sent or the line just received.
char message_buffer[MESSAGE_BUFFER_SIZE];

namespace {

// Every line of the protocol goes out here: an offer answered in words is
// declined before a line that plays on (net/undo_answer.h).
bool send_buffer() {
    // The decline is sent first, so the peer sees it before the line that plays on.
    decline_offer_before(instance(), message_buffer);
    return send_line(message_buffer);
}

bool send_fixed(const char* text) {
    // The text goes in through "%s", so a '%' in it is copied as is rather than read as a
    // conversion.
    std::snprintf(message_buffer, sizeof message_buffer, "%s", text);
    return send_buffer();
}

// b and c default to 0. A format with fewer conversions ignores the extra arguments.
bool send_numbers(const char* format, int a, int b = 0, int c = 0) {
    std::snprintf(message_buffer, sizeof message_buffer, format, a, b, c);
    return send_buffer();
}

}  // namespace

bool send_choose_target(int attacker, int defender) { return send_numbers("A %d %d", attacker, defender); }
bool send_choose_card(int card) { return send_numbers("C %d", card); }
bool send_fight_without_cards() { return send_fixed("C -1"); }
bool send_ability_move(int piece, int region, int slot) {
    return send_numbers("E %d %d %d", piece, region, slot);
}
bool send_new_game(const GameState& g) {
    return send_numbers("G %d %d", instance().remote_side, g.game_seed);
}
bool send_substitute_defender() { return send_fixed("H"); }
bool send_intercept_jump() { return send_fixed("K"); }
bool send_move_piece(int piece, int region, int slot) {
    return send_numbers("M %d %d %d", piece, region, slot);
}
bool send_choose_first_player(int token) { return send_numbers("P %d", token); }
bool send_declare_ready(int button) { return send_numbers("R %d", button); }
bool send_play_special_card(int card) { return send_numbers("S %d", card); }
bool send_undo_accept() { return send_fixed("U"); }
bool send_concede() { return send_fixed("V"); }
// The third field marks a swap instead of a slot, and the receiver tells the two "W" forms apart
// by it.
bool send_swap_pieces(int a, int b) { return send_numbers("W %d %d -100", a, b); }
bool send_deploy_piece(int piece, int region, int slot) {
    return send_numbers("W %d %d %d", piece, region, slot);
}
bool send_cycle_region(int region) { return send_numbers("X %d", region); }
bool send_acknowledge() { return send_fixed("c"); }
bool send_decline_intercept() { return send_fixed("k"); }
bool send_apply_region_card(int region) { return send_numbers("s %d", region); }
bool send_undo_request() { return send_fixed("u"); }
bool send_status_request() { return send_fixed("?"); }
bool send_score_request() { return send_fixed("$"); }

bool send_chat(const char* text) {
    if (!text) text = "";
    // Room left in a sent line after the two-character "! " prefix.
    constexpr int CHUNK = MAX_SENT_LINE - 2;  // after "! "
    const size_t length = std::strlen(text);
    size_t start = 0;
    // A do-while, so an empty text still sends one "! " line. A text of CHUNK + 1 characters goes
    // out as two lines, the second holding one character.
    do {
        size_t n = length - start;
        if (n > static_cast<size_t>(CHUNK)) n = CHUNK;
        message_buffer[0] = '!';
        message_buffer[1] = ' ';
        for (size_t i = 0; i < n; ++i) {
            const char c = text[start + i];
            // Line ends would split the protocol line, so they become blanks.
            message_buffer[2 + i] = (c == '\r' || c == '\n') ? ' ' : c;
        }
        message_buffer[2 + n] = '\0';
        // Stops at the first failed send; the chunks sent before it stay sent.
        if (!send_buffer()) return false;
        start += n;
    } while (start < length);
    return true;
}

namespace {

struct MessageKind {
    char letter;
    int fields;  // numeric fields; -1 for the chat text
    bool game;   // a rule action (see is_game_message)
};

// Only '!' has -1 fields; the letters U, u, ?, $ and ! are not rule actions.
constexpr MessageKind MESSAGE_KINDS[] = {
    {'A', 2, true},  {'C', 1, true},  {'E', 3, true},  {'G', 2, true},  {'H', 0, true},
    {'K', 0, true},  {'M', 3, true},  {'P', 1, true},  {'R', 1, true},  {'S', 1, true},
    {'U', 0, false}, {'V', 0, true},  {'W', 3, true},  {'X', 1, true},  {'c', 0, true},
    {'k', 0, true},  {'s', 1, true},  {'u', 0, false}, {'?', 0, false}, {'$', 0, false},
    {'!', -1, false},
};

const MessageKind* find_kind(char letter) {
    for (const MessageKind& kind : MESSAGE_KINDS) {
        if (kind.letter == letter) return &kind;
    }
    return nullptr;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }
bool is_piece(int v) { return within(v, 0, PIECE_COUNT - 1); }
bool is_region(int v) { return within(v, 0, REGION_COUNT - 1); }
bool is_card(int v) { return within(v, 0, CARD_COUNT - 1); }
// The slot argument of move_piece, deploy_piece and ability_move.
bool is_slot(int v) { return within(v, 0, MAX_OCCUPANTS - 1) || v == 10; }

// Checks only ranges, so that the fields can index the game's arrays. Legality is checked later.
// Letters without fields always pass.
bool fields_in_range(char letter, const int f[3]) {
    switch (letter) {
        case 'A': return is_piece(f[0]) && is_piece(f[1]);
        case 'C': return f[0] == -1 || is_card(f[0]);
        case 'E':
        case 'M': return is_piece(f[0]) && is_region(f[1]) && is_slot(f[2]);
        // The first field is a side (0 or 1), and the second a seed from 0 to 1023.
        case 'G': return within(f[0], 0, 1) && within(f[1], 0, 1023);
        case 'P': return within(f[0], BUTTON_TOKEN_SECOND, BUTTON_TOKEN_CHANCE);
        case 'R': return f[0] == BUTTON_READY_SIDE0 || f[0] == BUTTON_READY_SIDE1;
        case 'S': return is_card(f[0]);
        case 'W':
            if (f[2] == SWAP_MARKER) return is_piece(f[0]) && is_piece(f[1]);
            return is_piece(f[0]) && is_region(f[1]) && is_slot(f[2]);
        case 'X':
        case 's': return is_region(f[0]);
        default: return true;  // no fields
    }
}

// A piece whose place is outside the region range is off the board, and a message moving it is
// stale.
bool on_board(const GameState& g, int piece) { return is_region(g.pieces[piece].place); }

// Whether a well-formed message no longer fits the game this instance is in
// (see apply_peer_message in the header).
bool is_stale(const GameState& g, const Instance& inst, char letter, const int f[3]) {
    // Once a finished game waits for the next choice, every rule action except 'c' is stale.
    const bool result_after_game_over = g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE;
    if (result_after_game_over && is_game_message(letter) && letter != 'c') return true;
    switch (letter) {
        // A 'c' counts once per game result: a second one from the same side is stale.
        case 'c': return g.phase != PHASE_RESULT || g.side_done[inst.remote_side] != 0;
        case 'C': return g.phase != PHASE_CHOOSE_CARDS && g.phase != PHASE_DEFENDER_OPTION;
        // A grant is stale when no request of this instance is pending.
        case 'U': return !inst.undo_request_pending;
        // A server whose own request is still open drops the client's request.
        case 'u': return inst.is_server && undo_request_open(inst);
        case 'A': return !on_board(g, f[0]) || !on_board(g, f[1]);
        case 'E':
        case 'M': return !on_board(g, f[0]);
        case 'W': return f[2] == SWAP_MARKER && (!on_board(g, f[0]) || !on_board(g, f[1]));
        default: return false;
    }
}

void warn(const char* what, const char* line) {
    char shown[MESSAGE_BUFFER_SIZE];
    printable_copy(line, shown, sizeof shown);
    // Goes through printable_copy so that control bytes from the peer never reach the trace as
    // commands.
    trace_printf("WARNING!!! %s: \"%s\"\n", what, shown);
}

void log_system(Instance& inst, const char* text) { add_line(inst.log, text, LOG_SYSTEM); }

// The receiver's steps of the message table; every field is already read
// and checked.
void run_receiver_steps(GameState& g, Instance& inst, char letter, const int f[3], const char* chat) {
    switch (letter) {
        case 'A': choose_target(g, f[0], f[1]); break;
        case 'C':
            retire_fallen_pieces(g);
            // Seen from local side 1, "-1" is side 0 fighting without cards. Otherwise it goes to
            // choose_card as the remote side's choice.
            if (f[0] == -1 && inst.local_side == 1) {
                fight_without_cards(g);
            } else {
                choose_card(g, inst.remote_side, f[0]);
            }
            break;
        case 'E': ability_move(g, f[0], f[1], f[2]); break;
        case 'G': receive_new_game(g, f[0], f[1]); break;
        case 'H': substitute_defender(g); break;
        case 'K': intercept_jump(g); break;
        case 'M':
            retire_fallen_pieces(g);
            move_piece(g, f[0], f[1], f[2]);
            break;
        case 'P':
            // This instance answers the token choice with "G" only when choose_first_player
            // reports success.
            if (choose_first_player(g, 0, f[0])) send_new_game(g);
            break;
        case 'R': declare_ready(g, f[0]); break;
        case 'S': play_special_card(g, f[0]); break;
        case 'U':
            inst.undo_request_pending = false;
            apply_undo(g, inst.local_side);
            log_system(inst, game_texts.undo_granted_by_opponent);
            break;
        case 'V':
            log_system(inst, game_texts.opponent_conceded);
            concede(g, inst.local_side);
            break;
        case 'W': {
            const int first = f[0];
            if (f[2] == SWAP_MARKER) {
                swap_pieces(g, f[0], f[1]);
            } else {
                deploy_piece(g, f[0], f[1], f[2]);
            }
            // The ready button is updated for the owner of the first piece, read after the move.
            update_ready_button(g, g.pieces[first].side);
            break;
        }
        case 'X': rotate_stack(g, f[0]); break;
        case 'c':
            g.side_done[inst.remote_side] = 1;
            // The result is acknowledged only once both sides are done, whichever side finished
            // first.
            if (g.side_done[inst.local_side] == 1) acknowledge(g, inst.remote_side);
            break;
        case 'k': decline_intercept(g); break;
        case 's': apply_region_card(g, f[0]); break;
        case 'u':
            // The client's own request, if any, has lost to the server's.
            // On the server, its own request has lapsed by now (an open one
            // drops this line); an answer to it that comes after all still
            // counts, as the client took back when it answered.
            if (!inst.is_server) inst.undo_request_pending = false;
            log_system(inst, game_texts.undo_offered);
            open_undo_offer(inst);
            break;
        case '?': log_system(inst, status_text(g)); break;
        case '$': log_system(inst, score_text(g, inst.is_server)); break;
        case '!': add_line(inst.log, chat, LOG_CHAT_REMOTE); break;
        default: break;
    }
}

}  // namespace

bool is_game_message(char letter) {
    const MessageKind* kind = find_kind(letter);
    return kind && kind->game;
}

namespace {

// A line of a letter this program does not know: warned of, nothing changes.
MessageResult unknown_message(const char* line) {
    char shown[MESSAGE_BUFFER_SIZE];
    printable_copy(line, shown, sizeof shown);
    trace_printf("WARNING!!! Unandled message: \"%s\"", shown);
    return MessageResult::Unknown;
}

// "% undo-declined" from a peer that announced "undo": checked whole
// before the request it ends is touched.
MessageResult apply_counted_extension(Instance& inst, const char* line) {
    // The whole decline line is checked before the pending request is touched, so a bad line
    // leaves the request as it was.
    switch (check_undo_decline(inst, line)) {
    case DeclineCheck::Apply:
        apply_undo_decline(inst);
        request_redraw();
        return MessageResult::Applied;
    case DeclineCheck::Stale: warn("Stale message dropped", line); return MessageResult::Ignored;
    case DeclineCheck::Malformed: warn("Malformed message dropped", line); return MessageResult::Malformed;
    case DeclineCheck::Unknown:
    default: return unknown_message(line);
    }
}

// A requester held for an answer in words sends no line of a rule action
// until its request is over on its own screen (a concession, a token for
// the next game), so such a line withdraws the offer shown here. Closed
// before the receiver's steps run: a line they send (the server's "G")
// answers nothing.
void offer_withdrawn_by(Instance& inst, char letter) {
    // Closes the offer only when one is pending and the letter is a rule action.
    if (inst.undo_offer_pending && is_game_message(letter)) close_undo_offer(inst);
}

MessageResult apply_checked_message(GameState& g, const char* line) {
    if (!line || !line[0]) return MessageResult::Ignored;
    Instance& inst = instance();
    const char letter = line[0];
    // The extension letter is looked for ahead of the table only while an undo answered in words
    // is pending.
    if (letter == COUNTED_EXTENSION_LETTER && undo_answered_in_words(inst)) return apply_counted_extension(inst, line);
    const MessageKind* kind = find_kind(letter);
    if (!kind) return unknown_message(line);

    int f[3] = {0, 0, 0};
    char chat[LOG_LINE_SIZE] = "";
    // Chat needs a blank after '!'. The text after the blank is cut to the log line size.
    if (kind->fields < 0) {
        if (line[1] != ' ') {
            warn("Malformed message dropped", line);
            return MessageResult::Malformed;
        }
        std::snprintf(chat, sizeof chat, "%s", line + 2);
    } else if (!parse_message_fields(line, kind->fields, f) || !fields_in_range(letter, f)) {
        warn("Malformed message dropped", line);
        return MessageResult::Malformed;
    }

    // Staleness is tested before legality, so a line that no longer fits is reported as stale even
    // when it would also fail the peer checks.
    if (is_stale(g, inst, letter, f)) {
        offer_withdrawn_by(inst, letter);
        // A concession that crossed the end of the game here is no
        // concession any more, but it settles the result as the peer counts it.
        if (letter == 'V') concession_after_game_over(g);
        warn("Stale message dropped", line);
        return MessageResult::Ignored;
    }
    if (!peer_could_send(g, inst, letter, f)) {
        warn("Illegal message dropped", line);
        return MessageResult::Illegal;
    }
    // Closed before the steps run, so a line the steps send cannot be taken as answering the
    // offer.
    offer_withdrawn_by(inst, letter);
    run_receiver_steps(g, inst, letter, f, chat);
    request_redraw();
    return MessageResult::Applied;
}

}  // namespace

MessageResult apply_peer_message(GameState& g, const char* line) {
    Instance& inst = instance();
    note_line_received(inst.session, line);
    // Extension lines and the peer-move and sync bookkeeping apply only to the instance's own
    // game.
    if (&g == &inst.game && handle_extension_line(inst, line)) return MessageResult::Extension;
    // Piece places from before the line, which note_peer_move compares against after an applied
    // line.
    const PiecePlaces before = piece_places(g);
    const MessageResult result = apply_checked_message(g, line);
    if (result == MessageResult::Applied && &g == &inst.game) note_peer_move(inst, before);
    // Game events are told whatever the result.
    tell_game_events(inst);
    if (&g == &inst.game) check_sync_points(inst);
    return result;
}

MessageResult handle_peer_message(GameState& g) {
    Instance& inst = instance();
    message_buffer[0] = '\0';
    // Without a receive_line hook, or when it reports nothing, there is no line.
    if (!inst.receive_line || !inst.receive_line(message_buffer, MESSAGE_BUFFER_SIZE)) return MessageResult::NoLine;
    // The terminator is forced in case the hook filled the whole buffer.
    message_buffer[MESSAGE_BUFFER_SIZE - 1] = '\0';
    if (message_buffer[0] == '\0') return MessageResult::NoLine;
    return apply_peer_message(g, message_buffer);
}
