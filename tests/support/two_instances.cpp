/*
 * Runs two game instances side by side in one process. Each instance's send_line hook appends to
 * the other's queue and to a tagged transcript. Deliveries apply queued lines through the
 * peer-message dispatcher, or through the test's receive hook, with the receiving instance active.
 * Clicks and typed lines go through the real handlers under a fake clock that is set again before
 * each input. Trial clicks run on a third, scratch instance copied from a source instance, which
 * collects its sent lines instead of queueing them; begin_trials must come before trial or
 * trial_after_selecting. deliver_all checks lockstep and the pieces' faces each time both queues
 * drain.
 */
#include "tests/support/two_instances.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/keys.h"
#include "app/random.h"
#include "app/trace.h"
#include "data/game_data.h"
#include "net/protocol.h"
#include "rules/board.h"
#include "rules/lockstep.h"
#include "rules/setup.h"
#include "scene/scene_state.h"
#include "scene/view_queries.h"
#include "tests/support/fake_clock.h"
#include "tests/support/positions.h"

#ifndef DRAV_SOURCE_DIR
#define DRAV_SOURCE_DIR "."
#endif

// Joins the build-defined source root, or "." when none is defined, to relative with a slash.
std::string source_path(const std::string& relative) {
    return std::string(DRAV_SOURCE_DIR) + "/" + relative;
}

// ---- clicks as text ----

namespace {

// Indexed by Click::Target, so the order must match the enum from PIECE to LINE; describe and
// parse_click both rely on it, and a LINE click is spelled "type".
const char* const TARGET_WORDS[] = {"piece", "region", "card", "button", "nothing", "type"};

}  // namespace

std::string describe(const Click& click) {
    // A piece, card or button gives its word and index, a region adds its half, and a suffix
    // appears only for a non-left button. For example, Click::region(3, 1).with_mouse(2) gives
    // "region 3 1 mouse 2", and a typed line gives "type" plus its raw text.
    std::string text = TARGET_WORDS[click.target];
    if (click.target == Click::LINE) return text + " " + click.text;
    if (click.target != Click::NOTHING) text += " " + std::to_string(click.index);
    if (click.target == Click::REGION) text += " " + std::to_string(click.half);
    if (click.mouse != MOUSE_LEFT) text += " mouse " + std::to_string(click.mouse);
    return text;
}

bool parse_click(const std::string& text, Click& click) {
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) return false;
    int target = -1;
    // Every word is compared; since the words differ, at most one sets target.
    for (int t = 0; t <= Click::LINE; ++t)
        if (word == TARGET_WORDS[t]) target = t;
    if (target < 0) return false;
    click = Click();
    click.target = static_cast<Click::Target>(target);
    if (click.target == Click::LINE) {
        // The text is cut from the original string one character after the word, so inner blanks
        // survive: "type hello world" keeps "hello world", and a bare "type" gives an empty text.
        const size_t start = text.find(word) + word.size();
        click.text = start < text.size() ? text.substr(start + 1) : "";
        return true;
    }
    // Nothing reads no index; every other target needs one, and a region also needs its half.
    if (click.target != Click::NOTHING && !(in >> click.index)) return false;
    if (click.target == Click::REGION && !(in >> click.half)) return false;
    std::string rest;
    // Only an optional trailing "mouse N" may follow, and no word may come after it; anything else
    // rejects the text.
    if (in >> rest) {
        if (rest != "mouse" || !(in >> click.mouse)) return false;
    }
    return !(in >> rest);
}

// ---- the two instances ----

TwoInstances::TwoInstances(const std::string& data_path)
    : server_(std::make_unique<Instance>()),
      client_(std::make_unique<Instance>()),
      scratch_(std::make_unique<Instance>()),
      traces_were_on_(traces_enabled) {
    // Traces stay off and the clock stays fake for the harness's whole life; the destructor
    // restores both.
    traces_enabled = false;
    set_clock_ms(clock_ms_);
    const std::string path = data_path.empty() ? source_path("assets/drav.dat") : data_path;
    server_->is_server = true;
    client_->is_server = false;
    // Each real instance is made active while its game is prepared and the data file is loaded
    // into its own scene and game. A load failure throws, so construction fails at once.
    for (Instance* inst : {server_.get(), client_.get()}) {
        ActiveInstance active(*inst);
        prepare_game_state(inst->game);
        if (load_game_data_file(path.c_str(), inst->scene(), inst->game, game_texts) != 0)
            throw std::runtime_error("cannot load " + path);
    }
    wire(*server_, to_client_, "S ");
    wire(*client_, to_server_, "C ");
    server_->exit_program = [this](int status) { server_exit_ = status; };
    client_->exit_program = [this](int status) { client_exit_ = status; };
    // The scratch instance's lines go only to scratch_lines_ for trials, never to a queue or the
    // transcript, and its exit requests are ignored.
    scratch_->send_line = [this](const char* line) {
        scratch_lines_.emplace_back(line);
        return true;
    };
    scratch_->exit_program = [](int) {};
    // The server starts its games with the seed the client drew (the
    // record holds it from the first "G" on).
    server_->own_seed = client_->own_seed;
}

TwoInstances::~TwoInstances() {
    traces_enabled = traces_were_on_;
    restore_clock();
}

void TwoInstances::wire(Instance& from, std::deque<std::string>& to_queue, const char* tag) {
    // The hook holds the queue by reference; the queue is a member, so it lives as long as the
    // harness. Every send succeeds. receive_line never yields a line, so lines arrive only through
    // deliver_one.
    from.send_line = [this, &to_queue, tag](const char* line) {
        to_queue.emplace_back(line);
        transcript_.push_back(std::string(tag) + line);
        return true;
    };
    from.receive_line = [](char*, int) { return false; };
}

// Before the sides are decided, any s that is not the server's local_side falls back to the
// client.
Instance& TwoInstances::side(int s) { return server_->local_side == s ? *server_ : *client_; }

void TwoInstances::start() {
    for (Instance* inst : {server_.get(), client_.get()}) {
        ActiveInstance active(*inst);
        // start makes the server side 1 and the client side 0; start_position may assign the sides
        // the other way.
        inst->local_side = inst->is_server ? 1 : 0;
        inst->remote_side = 1 - inst->local_side;
        init_game_objects(inst->game);
        begin_first_player_choice(inst->game);
    }
}

void TwoInstances::play(Instance& who, const Click& c) {
    switch (c.target) {
    case Click::PIECE: click(who, ClickTarget::on_piece(who.game, c.index), c.mouse); break;
    case Click::REGION: click(who, ClickTarget::on_region(who.game, c.index, c.half), c.mouse); break;
    case Click::CARD: click(who, ClickTarget::on_card(who.game, c.index), c.mouse); break;
    case Click::BUTTON: click(who, ClickTarget::on_button(who.game, c.index), c.mouse); break;
    case Click::NOTHING: click(who, ClickTarget::nothing(who.game), c.mouse); break;
    case Click::LINE: type_line(who, c.text); break;
    }
}

void TwoInstances::click(Instance& who, const Picks& picks, int button) {
    set_clock_ms(static_cast<uint32_t>(clock_ms_));  // another harness may have restored the real one
    ActiveInstance active(who);
    handle_click(who.game, button, picks);
}

void TwoInstances::click_piece(Instance& who, int piece) { play(who, Click::piece(piece)); }
void TwoInstances::click_region(Instance& who, int region, int half) { play(who, Click::region(region, half)); }
void TwoInstances::click_card(Instance& who, int card) { play(who, Click::card(card)); }
void TwoInstances::click_button(Instance& who, int button) { play(who, Click::button(button)); }
void TwoInstances::click_nothing(Instance& who) { play(who, Click::nothing()); }

void TwoInstances::type_line(Instance& who, const std::string& text) {
    set_clock_ms(static_cast<uint32_t>(clock_ms_));
    ActiveInstance active(who);
    set_text(who.log.input, text.c_str());
    // Return with the text in the input line is what sends or interprets the line, just as when a
    // player types it.
    handle_key(KEY_RETURN, 0, 0);
}

void TwoInstances::copy_into_scratch(const Instance& from) {
    copy_click_state(*scratch_, from);
    scratch_lines_.clear();
}

// The scratch copy is kept only when the trial sent nothing and left the selection and the pending
// undo request as they are in the source. Otherwise it is copied again from trial_source_, so the
// next trial starts from the source's state.
void TwoInstances::restore_scratch_if_changed(const std::vector<std::string>& lines) {
    const Instance& s = *scratch_;
    if (lines.empty() && s.selected_piece == trial_source_->selected_piece &&
        s.undo_request_pending == trial_source_->undo_request_pending)
        return;
    copy_into_scratch(*trial_source_);
}

std::vector<std::string> TwoInstances::lines_on_scratch(const Click& c) {
    Instance& s = *scratch_;
    scratch_lines_.clear();
    set_clock_ms(static_cast<uint32_t>(clock_ms_));
    // Taking the difference of the counter makes trial_redraws report only this click's requests.
    const int redraws_before = s.redraw_requests;
    ActiveInstance active(s);
    switch (c.target) {
    case Click::LINE:
        set_text(s.log.input, c.text.c_str());
        handle_key(KEY_RETURN, 0, 0);
        break;
    case Click::PIECE: handle_click(s.game, c.mouse, ClickTarget::on_piece(s.game, c.index)); break;
    case Click::REGION: handle_click(s.game, c.mouse, ClickTarget::on_region(s.game, c.index, c.half)); break;
    case Click::CARD: handle_click(s.game, c.mouse, ClickTarget::on_card(s.game, c.index)); break;
    case Click::BUTTON: handle_click(s.game, c.mouse, ClickTarget::on_button(s.game, c.index)); break;
    case Click::NOTHING: handle_click(s.game, c.mouse, ClickTarget::nothing(s.game)); break;
    }
    // Recorded before returning so that trial_redraws reflects the last trial even after
    // restore_scratch_if_changed recopies the instance.
    trial_redraws_ = s.redraw_requests - redraws_before;
    return scratch_lines_;
}

std::vector<std::string> TwoInstances::lines_of(Instance& who, const Click& c) {
    begin_trials(who);
    return trial(c);
}

void TwoInstances::begin_trials(Instance& who) {
    trial_source_ = &who;
    copy_into_scratch(who);
}

std::vector<std::string> TwoInstances::trial(const Click& c) {
    const std::vector<std::string> lines = lines_on_scratch(c);
    restore_scratch_if_changed(lines);
    return lines;
}

std::vector<std::string> TwoInstances::trial_after_selecting(int piece, const Click& c) {
    // The selecting click must send nothing and leave piece selected; otherwise the pair counts as
    // impossible and no lines are returned.
    std::vector<std::string> lines = lines_on_scratch(Click::piece(piece));
    if (lines.empty() && scratch_->selected_piece == piece) lines = lines_on_scratch(c);
    else lines.clear();
    // Recopied in every case, because a successful selection has always changed the scratch copy.
    copy_into_scratch(*trial_source_);
    return lines;
}

std::vector<Click> TwoInstances::all_clicks() {
    std::vector<Click> clicks;
    // Order: each piece, each region by half 0 then 1, each card, each button, then nothing. Typed
    // lines and buttons other than the left mouse are not included.
    for (int p = 0; p < PIECE_COUNT; ++p) clicks.push_back(Click::piece(p));
    for (int r = 0; r < REGION_COUNT; ++r)
        for (int half = 0; half < 2; ++half) clicks.push_back(Click::region(r, half));
    for (int k = 0; k < CARD_COUNT; ++k) clicks.push_back(Click::card(k));
    for (int b = 0; b < BUTTON_COUNT; ++b) clicks.push_back(Click::button(b));
    clicks.push_back(Click::nothing());
    return clicks;
}

size_t TwoInstances::pending(const Instance& to) const { return queue(to).size(); }

const std::deque<std::string>& TwoInstances::queue(const Instance& to) const {
    return &to == server_.get() ? to_server_ : to_client_;
}

bool TwoInstances::deliver_one(Instance& to) {
    // With a receive hook set, every delivery goes through the hook instead of the dispatcher,
    // with the receiving instance active.
    if (receive) return deliver_one_with(to, [&](GameState&, const std::string& line) { receive(to, line); });
    return deliver_one_with(to, [](GameState& g, const std::string& line) { apply_peer_message(g, line.c_str()); });
}

bool TwoInstances::deliver_one_with(Instance& to,
                                    const std::function<void(GameState&, const std::string&)>& receiver) {
    std::deque<std::string>& q = &to == server_.get() ? to_server_ : to_client_;
    if (q.empty()) return false;
    const std::string line = q.front();
    q.pop_front();
    // Kept for the lockstep failure messages, which name the last line applied.
    last_delivered_ = (&to == server_.get() ? "to server: " : "to client: ") + line;
    ActiveInstance active(to);
    receiver(to.game, line);
    return true;
}

// Compared only when both queues are empty: in the middle of a burst the
// instances are legitimately apart. The server's token click sends "P" and
// at once "G"; with "P" applied and "G" still queued the client waits in
// phase 11 while the server already deploys.
void TwoInstances::deliver_all() {
    // Each round gives at most one line to the server and then one to the client, keeping each
    // queue in order. Lines sent during a delivery join the queues and are applied in later
    // rounds.
    for (;;) {
        const bool to_server = deliver_one(*server_);
        const bool to_client = deliver_one(*client_);
        if (!to_server && !to_client) break;
        // Both instances must agree on the record, and each one's shown faces must match what its
        // own side may see.
        if (check_lockstep && to_server_.empty() && to_client_.empty()) {
            const std::string diff = difference();
            if (!diff.empty()) ADD_FAILURE() << "instances apart after " << last_delivered_ << ":\n" << diff;
            for (const Instance* inst : {server_.get(), client_.get()}) {
                const std::string faces = faces_unlike_facts(*inst);
                if (!faces.empty())
                    ADD_FAILURE() << (inst == server_.get() ? "server" : "client") << " after "
                                  << last_delivered_ << ": " << faces;
            }
        }
    }
}

std::string TwoInstances::difference() const { return lockstep_difference(*server_, *client_); }

void TwoInstances::choose_tokens(int server_token, int client_token) {
    click_button(*server_, server_token);
    deliver_all();
    click_button(*client_, client_token);
    deliver_all();
}

void TwoInstances::deploy_and_ready(int s) {
    Instance& who = side(s);
    // Side s owns pieces s*9 to s*9+8; side 1, for example, deploys pieces 9 to 17. Pieces already
    // placed are skipped.
    for (int piece = s * 9; piece < s * 9 + 9; ++piece) {
        if (who.game.pieces[piece].place != -1) continue;
        int target = -1;
        // The first region with a positive quota for s that is not yet full. The search starts
        // again for each piece, so regions fill in index order.
        for (int r = 0; r < REGION_COUNT && target < 0; ++r) {
            const int quota = deployment_quota(r, s);
            if (quota > 0 && who.game.regions[r].count < quota) target = r;
        }
        // When no region has room, the remaining pieces stay off the board, but ready is still
        // pressed.
        if (target < 0) break;
        click_piece(who, piece);
        click_region(who, target, 0);
        deliver_all();
    }
    click_button(who, s == 0 ? BUTTON_READY_SIDE0 : BUTTON_READY_SIDE1);
    deliver_all();
}

void TwoInstances::both(const std::function<void(GameState&, Instance&)>& change) {
    for (Instance* inst : {server_.get(), client_.get()}) {
        ActiveInstance active(*inst);
        change(inst->game, *inst);
    }
}

void TwoInstances::start_position(int server_side, const std::function<void(GameState&)>& build,
                                  int side_to_move) {
    // Lines still queued from earlier play are dropped, so they cannot be applied to the built
    // position.
    to_server_.clear();
    to_client_.clear();
    transcript_.clear();
    for (Instance* inst : {server_.get(), client_.get()}) {
        ActiveInstance active(*inst);
        inst->local_side = inst->is_server ? server_side : 1 - server_side;
        inst->remote_side = 1 - inst->local_side;
        inst->selected_piece = -1;
        inst->undo_request_pending = false;
        inst->undo_offer_pending = false;
        GameState& g = inst->game;
        clear_position(g);
        // The same fixed random state on both instances, so their later draws agree.
        g.random_state = 4242;
        g.server_side = server_side;
        for (ButtonLook& b : inst->scene().buttons) b.visible = 0;
        g.side_done[0] = g.side_done[1] = 0;
        g.retreat_allowed[0] = g.retreat_allowed[1] = 0;
        g.card_returned = 0;
        g.substituted = 0;
        g.after_ack = AFTER_ACK_FINISH_FIGHT;
        g.to_deploy[0] = g.to_deploy[1] = 0;
        inst->scene().card_back_shown = 0;
        for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
        // build runs after every reset, so it starts from an empty board with cleared counters and
        // flags on both instances.
        build(g);
        g.current_side = side_to_move;
        // The mover's game and scene snapshots are taken after build, and the other side's
        // snapshot is marked invalid.
        g.undo_valid = 1;
        inst->snapshots[1 - side_to_move].undo_valid = 0;
        inst->snapshots[side_to_move] = g;
        inst->scenes->snapshots[side_to_move] = inst->scene();
    }
}

void TwoInstances::advance_clock(int ms) {
    clock_ms_ += ms;
    set_clock_ms(static_cast<uint32_t>(clock_ms_));
}

int TwoInstances::exit_status(const Instance& inst) const {
    return &inst == server_.get() ? server_exit_ : client_exit_;
}

std::string faces_unlike_facts(const Instance& inst) {
    // No comparison is made while the local side is neither 0 nor 1.
    if (inst.local_side != 0 && inst.local_side != 1) return "";
    // Between games the sides may change before the pieces are laid out
    // again; the pieces are not drawn then.
    if (inst.game.phase == PHASE_FIRST_PLAYER || inst.game.phase == PHASE_WAITING) return "";
    std::string unlike;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const bool shows = scene_shows_front(inst.scene().pieces[i]);
        if (shows != piece_shown_to(inst.game, i, inst.local_side))
            unlike += "piece " + std::to_string(i) + (shows ? " shows its front; " : " shows its back; ");
    }
    return unlike;
}

bool TwoInstances::first_move(Instance& mover, int& piece, int& region) {
    // Pieces are tried in index order, and for each piece the regions in index order at half 0.
    // The first pair whose region click sends a line is the move. Non-piece clicks are skipped.
    for (const Click& first : all_clicks()) {
        if (first.target != Click::PIECE) continue;
        begin_trials(mover);
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (trial_after_selecting(first.index, Click::region(r)).empty()) continue;
            piece = first.index;
            region = r;
            return true;
        }
    }
    return false;
}

int TwoInstances::play_first_moves(int moves) {
    for (int m = 0; m < moves; ++m) {
        // The side to move is read from the server's game. Every line of the previous move was
        // delivered before this point, so both instances agree on it.
        Instance& mover = side(server().game.current_side);
        int piece = -1, region = -1;
        // Stops early when the mover has no move, returning the number of moves made so far.
        if (!first_move(mover, piece, region)) return m;
        click_piece(mover, piece);
        click_region(mover, region);
        deliver_all();
    }
    return moves;
}
