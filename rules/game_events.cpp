/*
 * Collects fight and game-over events into the active instance's fixed list for the shell to read.
 * It also keeps a running count of sync points.
 */
#include "rules/game_events.h"

#include "app/instance.h"

namespace {

void report(const GameEvent& e) {
    GameEvents& events = instance().events;
    // The list is full after MAX_PENDING_EVENTS, and any further event is dropped until the shell
    // empties it. A count below zero also drops the event.
    if (events.count < 0 || events.count >= MAX_PENDING_EVENTS) return;
    events.items[events.count++] = e;
}

}  // namespace

void report_fight(const FightEvent& fight) {
    GameEvent e{};
    e.kind = EVENT_FIGHT;
    e.fight = fight;
    report(e);
}

void report_sync_point() { ++instance().events.sync_points; }

void report_game_over(const GameOverEvent& game_over) {
    GameEvent e{};
    e.kind = EVENT_GAME_OVER;
    e.game_over = game_over;
    report(e);
}
