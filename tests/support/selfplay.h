// Random self-play in lockstep: two instances of the game in one process
// (TwoInstances) play whole games against each other with random actions
// of both players (SelfPlayActions), and every line either sends is
// applied by the other's real dispatcher. Checked on the way:
//  - after every input and every delivered line, the invariants of the
//    acting or receiving instance (rules/invariants.h);
//  - whenever no line is on its way in either direction, that the two
//    games agree (lockstep_difference). Only then is the comparison
//    meaningful: each instance has then applied every action of both
//    players. While a line is on its way the sender is legitimately ahead
//    (one click may send two lines, "M" then "A", or "P" then "G");
//  - that every game reaches the next first-player choice. A game in which
//    neither player has anything left to do (no line on its way, no undo
//    hold to wait out, no side to move that has only its concession left)
//    is stuck: a failure like a divergence, as is a game that goes on
//    without end.
//
// Delivery modes:
//  - IN_ORDER: every line of an action is delivered before anyone acts
//    again, as on a fast network; the two games must never part.
//  - CONCURRENT: each event is, at random, an action of either player
//    (chosen from its own screen, which may not yet show the peer's last
//    actions) or the delivery of the next line queued for either instance;
//    a player may act several times, or click twice, before its lines
//    arrive. This is a slow network with two players who do not wait.
//
// The fake clock moves on by a random 0-400 ms at every event (a player's
// thinking, a line's way), so an undo request's hold on the requester runs
// out after a few events when no answer comes; when nobody can act but a
// requester is held, the clock moves on to the end of its hold. Between
// two peers that answer in words the clock ends no hold: the offered
// player accepts or plays on (and declines), and a requester held while
// nobody can act is a stuck game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/protocol.h"
#include "tests/support/selfplay_actions.h"

enum class Delivery { IN_ORDER, CONCURRENT };

// The one crossing left (see docs/lockstep.md): the peer accepted an undo
// in time, but its answer spent so long on its way that the requester's
// hold had ended and the requester had acted again (or asked again, and
// took the late answer for the answer to its new request). Divergences
// are counted under this name when the requester acted or asked on a
// request still unanswered since the two games last agreed, and only
// between peers of the game's protocol alone: between two that answer
// undo offers in words (FEATURE_UNDO) the requester is held until the
// answer, and every divergence fails.
extern const char* const UNDO_ANSWER_AFTER_THE_HOLD;

const char* delivery_name(Delivery delivery);

struct SelfPlayOptions {
    Delivery delivery = Delivery::IN_ORDER;
    bool undo_requests = true;
    // Games played on one pair of instances (one connection) before a fresh
    // pair; the result of each counts in the next one's score.
    int games_per_session = 4;
    // Actions after which the player to move concedes.
    int max_actions = 600;
    // The number of session events kept for a report.
    size_t report_events = 60;
    // Both instances announce the protocol's extensions first, so they
    // exchange digests at every sync point (net/session_check.h); a digest
    // that differs counts as a divergence. Reports go to a directory of
    // the run's own ($XDG_DATA_HOME is set to it).
    bool extensions = false;
    // How a delivered line is applied; empty = the real dispatcher. Tests
    // put a faulty one here to see that faults are found.
    std::function<MessageResult(GameState&, const std::string&)> receiver;
};

struct SelfPlayFigures {
    long sessions = 0;
    long games = 0;                // played through to the next first-player choice
    long actions = 0;
    long lines = 0;                // lines delivered
    long comparisons = 0;          // lockstep comparisons made
    long divergences = 0;          // games in which the two instances parted
    long digests_compared = 0;     // with extensions: the peer's digests compared
    long digest_divergences = 0;   // of those, the ones that differed
    long false_alarms = 0;         // digests that differed while the games agreed
    long invariant_failures = 0;
    long stuck = 0;                // games that could not go on
    long dropped_in_order = 0;     // in-order lines a receiver dropped (not by design)
    long dropped_stale = 0;        // lines a receiver dropped as stale
    long dropped_illegal = 0;      // lines a receiver refused as illegal
    long double_clicks = 0;
    long games_with_undo = 0;      // games in which an undo was accepted
    long games_conceded = 0;
    long no_move_left = 0;         // concessions of a side that had no move
    std::map<char, long> sent;     // lines sent by letter
    std::map<std::string, long> divergence_kinds;
    std::vector<std::string> reports;  // the first few failures, in words

    void add(const SelfPlayFigures& other);
    // One paragraph of figures.
    std::string summary() const;
};

// Plays one session: a fresh pair of instances playing up to
// games_per_session games from the given seed. A divergence, a broken
// invariant or a game that cannot go on ends the session (the pair is no
// longer trustworthy). The same seed plays the same session.
SelfPlayFigures play_session(uint64_t seed, const SelfPlayOptions& options);

// The seed of session number n of a run started from run_seed.
uint64_t session_seed(uint64_t run_seed, uint64_t n);
