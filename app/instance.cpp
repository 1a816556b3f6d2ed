#include "app/instance.h"

#include <cstdio>
#include <cstdlib>

namespace {
Instance the_program_instance;
Instance* active = &the_program_instance;
}

Instance::Instance() {
    init_object_defaults(game);
    init_object_defaults(snapshots[0]);
    init_object_defaults(snapshots[1]);
    init_message_log(log);
    for (int i = 0; i < PIECE_COUNT; ++i) draw_order[i] = i;
    exit_program = [](int status) { std::exit(status); };
}

Instance& instance() { return *active; }

void set_active_instance(Instance* inst) { active = inst; }

ActiveInstance::ActiveInstance(Instance& inst) : previous_(active) { active = &inst; }

ActiveInstance::~ActiveInstance() { active = previous_; }

void copy_click_state(Instance& to, const Instance& from) {
    to.game = from.game;
    to.snapshots[0].undo_valid = from.snapshots[0].undo_valid;
    to.snapshots[1].undo_valid = from.snapshots[1].undo_valid;
    to.local_side = from.local_side;
    to.remote_side = from.remote_side;
    to.selected_piece = from.selected_piece;
    to.is_server = from.is_server;
    to.rng = from.rng;
    to.undo_request_pending = from.undo_request_pending;
    to.undo_request_ms = from.undo_request_ms;
}

void request_redraw() {
    Instance& inst = instance();
    ++inst.redraw_requests;
    if (inst.request_redraw) inst.request_redraw();
}

bool send_line(const char* line) {
    Instance& inst = instance();
    ++inst.lines_sent;
    if (!inst.send_line) return false;
    return inst.send_line(line);
}
