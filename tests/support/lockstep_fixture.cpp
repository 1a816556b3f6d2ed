/*
 * Implements LockstepTest's input helpers on top of TwoInstances, plus the shared engage set-up.
 * press returns only the transcript lines its click added. Both act overloads build on press and
 * then deliver everything, which brings on the lockstep comparison. engage puts an attacker into
 * its defender's region and starts the fight there.
 */
#include "tests/support/lockstep_fixture.h"

#include "rules/board.h"
#include "rules/combat.h"
#include "scene/arrange.h"

Lines LockstepTest::press(int side, const Click& click) {
    Instance& who = on(side);
    // Entries from this count on are the ones this click produced; substr(2) below cuts the first
    // two characters off each of them.
    const size_t before = two.transcript().size();
    two.play(who, click);
    Lines lines;
    for (size_t i = before; i < two.transcript().size(); ++i) lines.push_back(two.transcript()[i].substr(2));
    return lines;
}

Lines LockstepTest::act(int side, const Click& click) {
    const Lines lines = press(side, click);
    two.deliver_all();
    return lines;
}

Lines LockstepTest::act(int side, int piece, const Click& click) {
    Lines lines = press(side, Click::piece(piece));
    const Lines more = press(side, click);
    lines.insert(lines.end(), more.begin(), more.end());
    two.deliver_all();
    return lines;
}

void LockstepTest::start_game_by_clicks(int server_token, int client_token) {
    two.start();
    two.choose_tokens(server_token, client_token);
    two.deploy_and_ready(0);
    two.deploy_and_ready(1);
}

void engage(GameState& g, int attacker, int defender) {
    const int region = g.pieces[defender].place;
    Region& r = g.regions[region];
    Piece& a = g.pieces[attacker];
    // The attacker leaves its old region before joining the defender's, so no two occupant lists
    // hold it; a piece off the board (place -1) has no list to leave.
    if (a.place >= 0) remove_occupant(g.regions[a.place], attacker);
    insert_occupant(r, attacker, r.count);
    a.place = region;
    a.opponent = defender;
    begin_combat(g, attacker);
}
