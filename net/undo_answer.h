// The undo offer answered in words, between two instances that both
// announced the extension "undo" (net/session_check.h).
//
// With the game's protocol alone, an undo request holds the requester for
// UNDO_HOLD_MS and the offer lapses on the peer's screen after
// UNDO_OFFER_MS (app/click_handler.h): an answer later than the hold
// crosses what the requester did since. Between two extended peers the
// clock ends neither: the offer stays on the offered player's screen until
// that player accepts it ("U") or plays on, and playing on sends
// "% undo-declined" before the action's own lines. The requester is held
// until one of the two words arrives, so every answer reaches it while it
// is still held and is applied at the same point of both games.
//
// Playing on is sending any line of a rule action ("A C E G H K M P R S V
// W c k s") or an own request ("u"). A stack reordered ("X") is no rule
// action and keeps the offer, as with the game's protocol alone; chat,
// status and score requests keep it too.
//
// The decline is a counted extension line ('%'): both sides count it as a
// line of the session (app/peer_session.h) and it is applied once, when a
// request is pending; it changes no game record, only whether the
// requester is held.
#pragma once

struct Instance;

constexpr const char* UNDO_DECLINED_LINE = "% undo-declined";

// Both instances announced "undo": offers are answered in words.
bool undo_answered_in_words(const Instance& inst);

// Whether sending a line beginning with letter plays on past an open offer.
bool plays_on(char letter);

// Called with every line the active instance is about to send: when the
// line plays on while an offer answered in words is open, the offer is
// declined first (its line sent, the offer closed). Otherwise nothing.
void decline_offer_before(Instance& inst, const char* line);

// The offer shown here is over: accepted, declined, or withdrawn by the
// requester (its concession, or a token chosen for the next game: a
// requester held in words sends no other line of a rule action).
void close_undo_offer(Instance& inst);

// What a received '%' line is, its fields checked; nothing is touched.
enum class DeclineCheck {
    Apply,      // "% undo-declined" with the own request pending
    Stale,      // well-formed, but no own request is pending
    Malformed,  // "%" without a word, or the word followed by anything
    Unknown,    // a '%' line of another word
};
DeclineCheck check_undo_decline(const Instance& inst, const char* line);
// The requester is free and is told that the peer played on.
void apply_undo_decline(Instance& inst);

// The status line's text: while an own request holds the player for an
// answer in words, that it waits for the answer; else the game's status.
const char* screen_status_text(const Instance& inst);
