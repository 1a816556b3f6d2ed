/*
 * Builds and copies instance records and keeps the active-instance pointer. instance() returns the
 * active one, which at first is a static program instance; ActiveInstance swaps in another for a
 * scope and restores the previous one afterwards. copy_click_state fills a scratch instance with
 * only what decides a click. request_redraw and send_line count each call and then call the active
 * instance's hook, so the counters rise even when no hook is set.
 */
#include "app/instance.h"

#include <cstdio>
#include <cstdlib>

#include "scene/scene_state.h"
#include "scene/show_reports.h"

namespace {
Instance the_program_instance;
Instance* active = &the_program_instance;
}

// The scenes come first because the show_report lambda and the scene defaults use them.
// exit_program starts out as std::exit, while the other hooks stay empty until set.
Instance::Instance() : scenes(std::make_unique<SceneKeeper>()) {
    init_scene_defaults(scenes->live);
    init_scene_defaults(scenes->snapshots[0]);
    init_scene_defaults(scenes->snapshots[1]);
    // The lambda captures this, so a copy must not keep it.
    show_report = [this](const SceneReport& r) { show_scene_report(*this, r); };
    init_object_defaults(game);
    init_object_defaults(snapshots[0]);
    init_object_defaults(snapshots[1]);
    init_message_log(log);
    for (int i = 0; i < PIECE_COUNT; ++i) draw_order[i] = i;
    exit_program = [](int status) { std::exit(status); };
}

Instance::Instance(const Instance& other)
    : game(other.game),
      snapshots{other.snapshots[0], other.snapshots[1]},
      scenes(std::make_unique<SceneKeeper>(*other.scenes)),
      log(other.log),
      local_side(other.local_side),
      remote_side(other.remote_side),
      selected_piece(other.selected_piece),
      is_server(other.is_server),
      own_rng(other.own_rng),
      own_seed(other.own_seed),
      events(other.events),
      peer_moved_piece(other.peer_moved_piece),
      peer_moved_from(other.peer_moved_from),
      peer_moved_to(other.peer_moved_to),
      undo_request_pending(other.undo_request_pending),
      undo_request_ms(other.undo_request_ms),
      undo_offer_pending(other.undo_offer_pending),
      send_line(other.send_line),
      receive_line(other.receive_line),
      request_redraw(other.request_redraw),
      set_cursor(other.set_cursor),
      toggle_fullscreen(other.toggle_fullscreen),
      exit_program(other.exit_program),
      redraw_requests(other.redraw_requests),
      lines_sent(other.lines_sent),
      session(other.session) {
    for (int i = 0; i < PIECE_COUNT; ++i) draw_order[i] = other.draw_order[i];
    // A new lambda bound to the copy replaces the copied one, which would still show reports in
    // the original's scene; a copy of an instance without one gets none.
    if (other.show_report) show_report = [this](const SceneReport& r) { show_scene_report(*this, r); };
}

Instance::~Instance() = default;

Scene& Instance::scene() { return scenes->live; }
const Scene& Instance::scene() const { return scenes->live; }

Instance& instance() { return *active; }

void set_active_instance(Instance* inst) { active = inst; }

// Each scope restores the pointer it found, so nested scopes unwind correctly when they end in
// reverse order.
ActiveInstance::ActiveInstance(Instance& inst) : previous_(active) { active = &inst; }

ActiveInstance::~ActiveInstance() { active = previous_; }

void copy_click_state(Instance& to, const Instance& from) {
    to.game = from.game;
    to.scene() = from.scene();
    to.snapshots[0].undo_valid = from.snapshots[0].undo_valid;
    to.snapshots[1].undo_valid = from.snapshots[1].undo_valid;
    to.local_side = from.local_side;
    to.remote_side = from.remote_side;
    to.selected_piece = from.selected_piece;
    to.is_server = from.is_server;
    to.own_rng = from.own_rng;
    to.own_seed = from.own_seed;
    to.undo_request_pending = from.undo_request_pending;
    to.undo_request_ms = from.undo_request_ms;
    to.undo_offer_pending = from.undo_offer_pending;
    to.session.announced = from.session.announced;
    // Only the undo feature bit is carried over; all other peer features are cleared.
    to.session.peer_features = from.session.peer_features & FEATURE_UNDO;
}

void tell_player(Instance& inst, const char* text) {
    add_line(inst.log, text, LOG_SYSTEM);
    // request_redraw acts on the active instance, so inst is made active only for that call.
    const ActiveInstance active(inst);
    request_redraw();
}

void request_redraw() {
    Instance& inst = instance();
    ++inst.redraw_requests;
    if (inst.request_redraw) inst.request_redraw();
}

bool send_line(const char* line) {
    Instance& inst = instance();
    // The count and the session note are taken before the sink is checked, so a send with no sink
    // is still counted and returns false.
    ++inst.lines_sent;
    note_line_sent(inst.session, line);
    if (!inst.send_line) return false;
    return inst.send_line(line);
}
