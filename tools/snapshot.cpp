// Plays a scripted game for both sides on one instance with the rules'
// own functions, draws the frame one side sees, and writes it as a PNG.
//
//   snapshot [--side 0|1] [--size WxH] [--scenario NAME] [--moves N]
//            [--hover KIND:INDEX] [--log LINES] [--plain] [--rects]
//            [--hold PIECE] [--peer-moved PIECE:FROM] [--status-pictures DIR]
//            [--data DIR] [--font FILE] [--out FILE]
//
// Scenarios, each continuing the one before: tokens (the first-player
// choice), lineup (pieces beside the board), deployment (both sides placed,
// not ready), play (N moves after both are ready, no fight sought), fight
// (moves until a fight's result is shown), gameover (a concession after N
// moves, result shown). --hover shows the information panel of piece,
// region, card or button INDEX; --rects prints the screen rectangle of every
// object drawn (for tests that click on them). --hold shows PIECE picked up
// (and the regions it may enter marked); --peer-moved marks PIECE as the
// peer's last move, from region FROM. The log shows what the rules
// reported (the fight's line in the fight scenario). --status-pictures
// writes, for every status text (index 0-23, then 24 and 25 for the two
// statuses of a finished game), DIR/status-INDEX.png with that text on the
// status line and prints "status INDEX GEOMETRY", the strip as an
// ImageMagick geometry (for tests that tell the status from a window's
// picture). Needs a display (Xvfb).
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/event_log.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "app/trace.h"
#include "app/window_sdl.h"
#include "data/game_data.h"
#include "rules/script_player.h"
#include "rules/setup.h"
#include "rules/turns.h"
#include "scene/pictures_sdl.h"
#include "scene/png_writer.h"
#include "scene/render_gl.h"
#include "text/status_line.h"
#include "text/text_sdl.h"
#include "tools/support/frame_tool.h"

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

const char* const SCENARIO_NAMES[] = {"tokens", "lineup", "deployment", "play", "fight", "gameover"};

struct Options {
    int side = 1;
    int width = 500, height = 500;
    ScriptStage scenario = SCRIPT_PLAY;
    int moves = 4;
    int hover_kind = -1, hover_index = -1;
    double log_lines = 4;
    bool plain = false;
    bool rects = false;
    int hold = -1;
    int peer_moved = -1, peer_moved_from = -1;
    std::string status_pictures;
    std::string data = ".";
    std::string font = DEFAULT_FONT;
    std::string out = "snapshot.png";
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "snapshot: %s\n"
                 "usage: snapshot [--side 0|1] [--size WxH] [--scenario "
                 "tokens|lineup|deployment|play|fight|gameover]\n"
                 "                [--moves N] [--hover piece|region|card|button:INDEX] "
                 "[--log LINES]\n"
                 "                [--plain] [--rects] [--data DIR] [--font FILE] [--out FILE]\n",
                 why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        if (arg == "--side") {
            const std::string v = value();
            if (v != "0" && v != "1") usage("side is 0 or 1");
            o.side = v[0] - '0';
        } else if (arg == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 1 ||
                o.height < 1 || o.width > 4096 || o.height > 4096)
                usage("size is WIDTHxHEIGHT, 1 to 4096 each");
        } else if (arg == "--scenario") {
            const std::string v = value();
            int found = -1;
            for (int k = 0; k <= SCRIPT_GAME_OVER; ++k)
                if (v == SCENARIO_NAMES[k]) found = k;
            if (found < 0) usage("unknown scenario");
            o.scenario = static_cast<ScriptStage>(found);
        } else if (arg == "--moves") {
            o.moves = std::atoi(value().c_str());
            if (o.moves < 0 || o.moves > 200) usage("moves is 0 to 200");
        } else if (arg == "--hover") {
            const std::string v = value();
            const size_t colon = v.find(':');
            const std::string kind = v.substr(0, colon);
            const char* kinds[] = {"piece", "region", "card", "button"};
            for (int k = 0; k < 4; ++k)
                if (kind == kinds[k]) o.hover_kind = k;
            if (o.hover_kind < 0 || colon == std::string::npos) usage("hover is KIND:INDEX");
            o.hover_index = std::atoi(v.c_str() + colon + 1);
        } else if (arg == "--log") {
            o.log_lines = std::atof(value().c_str());
        } else if (arg == "--plain") {
            o.plain = true;
        } else if (arg == "--rects") {
            o.rects = true;
        } else if (arg == "--hold") {
            o.hold = std::atoi(value().c_str());
        } else if (arg == "--peer-moved") {
            const std::string v = value();
            const size_t colon = v.find(':');
            if (colon == std::string::npos) usage("peer-moved is PIECE:FROM");
            o.peer_moved = std::atoi(v.c_str());
            o.peer_moved_from = std::atoi(v.c_str() + colon + 1);
        } else if (arg == "--status-pictures") {
            o.status_pictures = value();
        } else if (arg == "--data") {
            o.data = value();
        } else if (arg == "--font") {
            o.font = value();
        } else if (arg == "--out") {
            o.out = value();
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    return o;
}

// The clock stands still while the script acts and jumps ahead after every
// action, so each animation is over before the next action starts.
uint32_t script_ms = 1000;
uint32_t script_ticks() { return script_ms; }
void let_time_pass(uint32_t ms) {
    script_ms += ms;
    game_clock.update();
}

const char* phase_name(int phase) {
    static const char* names[] = {"turn", "choose target", "choose cards", "result",
                                  "card move", "interception", "defender option", "recall",
                                  "scout", "deployment", "first player", "waiting"};
    return phase >= 0 && phase <= 11 ? names[phase] : "?";
}

void print_rects(const Scene& s) {
    auto print = [](const char* kind, int i, const SceneObject& o) {
        if (o.drawn)
            std::printf("%s %d %d %d %d %d\n", kind, i, o.screen_rect[0], o.screen_rect[1],
                        o.screen_rect[2], o.screen_rect[3]);
    };
    for (int i = 0; i < PIECE_COUNT; ++i) print("piece", i, s.pieces[i]);
    for (int i = 0; i < REGION_COUNT; ++i) print("region", i, s.regions[i]);
    for (int i = 0; i < CARD_COUNT; ++i) print("card", i, s.cards[i]);
    for (int i = 0; i < PIECE_COUNT; ++i) print("roster", i, s.roster[i]);
    for (int i = 0; i < BUTTON_COUNT; ++i) print("button", i, s.buttons[i]);
}

// Every status text on the status line of g's frame, each written as a
// picture with the strip's place printed. False when a picture cannot be
// written.
bool write_status_pictures(Instance& inst, const std::string& dir) {
    GameState& g = inst.game;
    char* slots[2] = {game_texts.status_texts[2 * g.phase], game_texts.status_texts[2 * g.phase + 1]};
    const std::string kept[2] = {slots[0], slots[1]};
    std::vector<std::string> texts(std::begin(game_texts.status_texts), std::end(game_texts.status_texts));
    texts.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER]);
    texts.push_back(game_texts.extra_texts[TEXT_STATUS_GAME_OVER_WAIT]);
    bool ok = true;
    const int h = display.window_height;
    const int log_top = static_cast<int>(12 * inst.log.height + 5);
    for (size_t i = 0; i < texts.size() && ok; ++i) {
        for (char* slot : slots) std::snprintf(slot, GAME_TEXT_SIZE, "%s", texts[i].c_str());
        render_frame(inst.local_side);
        const StatusLayout l = layout_status_line(slots[0], display.window_width, log_top,
                                                  [](const char* text, int length) {
                                                      return text_span_width(text, length, 1);
                                                  });
        std::printf("status %zu %dx%d+0+%d\n", i, display.window_width, l.top - log_top, h - l.top);
        ok = save_frame(dir + "/status-" + std::to_string(i) + ".png");
    }
    for (int k = 0; k < 2; ++k) std::snprintf(slots[k], GAME_TEXT_SIZE, "%s", kept[k].c_str());
    render_frame(inst.local_side);  // the scenario's own frame again
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string out = absolute_path(o.out);
    const std::string run_dir = make_run_directory("snapshot", o.data, o.font, !o.plain);
    if (run_dir.empty() || chdir(run_dir.c_str()) != 0) {
        std::fprintf(stderr, "snapshot: no scratch directory\n");
        return 1;
    }
    int status = 1;
    Instance& inst = instance();
    inst.is_server = true;
    inst.send_line = [](const char*) { return true; };
    inst.exit_program = [](int code) {
        std::fprintf(stderr, "snapshot: the game asked to exit with %d\n", code);
        std::exit(1);
    };
    traces_enabled = false;
    set_tick_source(script_ticks);
    game_clock.update();

    if (open_frame_window("snapshot", o.width, o.height)) {
        seed_random(inst.game, 1);
        prepare_game_state(inst.game);
        const int loaded = load_game_data_file("drav.dat", inst.scene(), inst.game, game_texts);
        if (loaded != 0) {
            std::fprintf(stderr, "snapshot: drav.dat not read (%d)\n", loaded);
        } else {
            inst.local_side = 1;
            inst.remote_side = 0;
            init_game_objects(inst.game);
            bool reached =
                play_script(inst, o.scenario, o.side, o.moves, [] { let_time_pass(3000); });
            GameState& g = inst.game;
            Scene& s = inst.scene();
            if (!reached)
                std::fprintf(stderr, "snapshot: the script stopped early (phase %d)\n", g.phase);
            std::printf("scenario %s, side %d, phase %d (%s), side to move %d\n",
                        SCENARIO_NAMES[o.scenario], inst.local_side, g.phase,
                        phase_name(g.phase), g.current_side);
            add_line(inst.log, status_text(g), LOG_SYSTEM);
            tell_game_events(inst);
            if (o.hold >= 0 && o.hold < PIECE_COUNT) inst.selected_piece = o.hold;
            if (o.peer_moved >= 0 && o.peer_moved < PIECE_COUNT) {
                inst.peer_moved_piece = o.peer_moved;
                inst.peer_moved_from = o.peer_moved_from;
                inst.peer_moved_to = g.pieces[o.peer_moved].place;
            }
            inst.log.height = inst.log.height_target = o.log_lines;
            inst.log.height_start_ms = inst.log.height_end_ms = 0;
            s.hover_kind = o.hover_kind;
            s.hover_index = o.hover_index;
            let_time_pass(100000);
            render_frame(inst.local_side);
            if (o.rects) print_rects(s);
            if (!o.status_pictures.empty() && !write_status_pictures(inst, absolute_path(o.status_pictures))) {
                std::fprintf(stderr, "snapshot: cannot write the status pictures\n");
                reached = false;
            }
            if (save_frame(out)) {
                std::printf("wrote %s (%dx%d)\n", out.c_str(), display.window_width,
                            display.window_height);
                status = reached ? 0 : 3;
            } else {
                std::fprintf(stderr, "snapshot: cannot write %s\n", out.c_str());
            }
        }
    }
    (void)!chdir("/");
    remove_run_directory(run_dir);
    close_frame_window();
    return status;
}
