// Frame benchmark: a mid-game frame with every piece and card, the log
// expanded to 20 lines (the help lines among them, wrapped where the log
// is narrower), the status line above it, a piece held with the regions
// it may enter marked, the peer's last move marked, and the information
// panel showing the longest description, at 500 x 500 and 1280 x 800. Reports the median frame time
// of the full frame (text drawn row by row as rendered anew, and with the
// text speed-ups), of the same frame with no text at all, and of an empty
// frame (clear and swap), all measured in one run, round robin. Checks that
// the speed-ups leave every pixel of the frame as it was.
//
//   frame_bench [--data DIR] [--font FILE] [--frames N]
//
// Needs a display (Xvfb with Mesa's software renderer); exit status 1 when
// a pixel differs, 2 when it cannot run.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/board_marks.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "app/trace.h"
#include "app/window_sdl.h"
#include "data/game_data.h"
#include "rules/board.h"
#include "rules/script_player.h"
#include "rules/setup.h"
#include "scene/pictures_sdl.h"
#include "scene/render_gl.h"
#include "text/text_sdl.h"

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

uint32_t bench_ms = 1000;
uint32_t bench_ticks() { return bench_ms; }

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

std::string make_run_directory(const std::string& data, const std::string& font) {
    char templ[] = "/tmp/drav-bench-XXXXXX";
    if (!mkdtemp(templ)) return "";
    const std::string dir = templ;
    for (const char* name : {"drav.dat", "Texture1.png", "Texture2.png"})
        (void)!symlink((absolute(data) + "/" + name).c_str(), (dir + "/" + name).c_str());
    (void)!symlink(absolute(font).c_str(), (dir + "/arial.ttf").c_str());
    return dir;
}

// The hovered object: the one with the longest description.
void hover_longest_description(Scene& s) {
    size_t longest = 0;
    auto consider = [&](const GameObject& o, int kind, int index) {
        const size_t n = strnlen(o.description, sizeof o.description);
        if (o.name[0] && n > longest) {
            longest = n;
            s.hover_kind = kind;
            s.hover_index = index;
        }
    };
    for (int i = 0; i < PIECE_COUNT; ++i) consider(s.pieces[i], 0, i);
    for (int i = 0; i < REGION_COUNT; ++i) consider(s.regions[i], 1, i);
    for (int i = 0; i < CARD_COUNT; ++i) consider(s.cards[i], 2, i);
}

// The log holds short lines and the help lines, which are wider than a
// 500-pixel log and go on over further rows.
void fill_log(MessageLog& log) {
    const char* const samples[] = {
        "Your opponent moved a piece into the middle row.",
        "Remember to guard the crossing before the tide turns.",
        game_texts.help_line_1,
        "A fight is on: both sides choose a card.",
        "The result stands; click to go on.",
        game_texts.help_line_2,
    };
    for (int i = 0; i < LOG_LINES; ++i) {
        char line[LOG_LINE_SIZE];
        std::snprintf(line, sizeof line, "%d: %s", i, samples[i % 6]);
        add_line(log, line, i % 3);
    }
    set_text(log.input, "a line being typed into the chat");
    log.input.blink = 1;
    log.height = log.height_target = log.height_start = 20;
    log.height_start_ms = log.height_end_ms = 0;
}

// The local player holds the first own piece that has somewhere to go (its
// turn, as in play), and the peer's piece standing farthest forward is
// marked as its last move, from a region next to it. Returns the number of
// regions marked.
int hold_a_piece_and_mark_a_move(Instance& inst) {
    GameState& g = inst.game;
    Scene& s = inst.scene();
    g.phase = PHASE_TURN;
    g.current_side = inst.local_side;
    for (int p = 0; p < PIECE_COUNT && inst.selected_piece < 0; ++p) {
        if (s.pieces[p].side != inst.local_side || g.pieces[p].place < 0) continue;
        for (int r = 0; r < REGION_COUNT; ++r)
            if (can_move_to(g, p, r)) inst.selected_piece = p;
    }
    for (int p = 0; p < PIECE_COUNT; ++p) {
        const int at = g.pieces[p].place;
        if (s.pieces[p].side != inst.remote_side || at < 0) continue;
        const Region& r = g.regions[at];
        const int from = r.beside_a >= 0 ? r.beside_a : r.beside_b;
        inst.peer_moved_piece = p;
        inst.peer_moved_from = from;
        inst.peer_moved_to = at;
    }
    const BoardMarks m = board_marks(inst);
    int marked = 0;
    for (uint8_t mark : m.region) marked += mark != MARK_NONE;
    return marked;
}

enum Mode { ROW_BY_ROW, SPEEDUPS, NO_TEXT, EMPTY, MODES };
const char* const MODE_NAMES[MODES] = {"full frame, text row by row", "full frame, text speed-ups",
                                       "same frame, no text", "empty frame (clear, swap)"};

TextDrawing drawing_for(Mode m) {
    TextDrawing d;
    d.cache_rendered = m != ROW_BY_ROW;
    d.one_call_per_text = m != ROW_BY_ROW;
    d.draw = m != NO_TEXT;
    return d;
}

double frame_ms(Mode m, int side) {
    set_text_drawing(drawing_for(m));
    const auto start = std::chrono::steady_clock::now();
    if (m == EMPTY) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        render_frame(side);
    }
    glFinish();
    SDL_GL_SwapBuffers();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<uint8_t> frame_pixels(Mode m, int side) {
    set_text_drawing(drawing_for(m));
    render_frame(side);
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(display.window_width) *
                                display.window_height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, display.window_width, display.window_height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    SDL_GL_SwapBuffers();
    return pixels;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = ".", font = DEFAULT_FONT;
    int frames = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = std::max(3, std::atoi(argv[i + 1]));
    }
    const std::string run_dir = make_run_directory(data, font);
    if (run_dir.empty() || chdir(run_dir.c_str()) != 0) return 2;

    Instance& inst = instance();
    inst.send_line = [](const char*) { return true; };
    inst.exit_program = [](int code) { std::exit(code ? 2 : 0); };
    traces_enabled = false;
    set_tick_source(bench_ticks);
    game_clock.update();
    // Held to X11 and retried: an X server started without -noreset refuses
    // connections for a moment while it resets after its last client left.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    bool video = false;
    for (int tries = 0; tries < 100 && !video; ++tries) {
        video = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!video) SDL_Delay(20);
    }
    if (!video || TTF_Init() != 0 || !open_fonts()) {
        std::fprintf(stderr, "frame_bench: no display or no font\n");
        return 2;
    }
    load_pictures();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    display.fullscreen = 1;
    toggle_fullscreen();

    seed_random(inst.game, 1);
    prepare_game_state(inst.game);
    if (load_game_data_file("drav.dat", inst.scene(), inst.game, game_texts) != 0) {
        std::fprintf(stderr, "frame_bench: drav.dat not read from %s\n", data.c_str());
        return 2;
    }
    init_game_objects(inst.game);
    const int side = 1;
    if (!play_script(inst, SCRIPT_PLAY, side, 6, [] {
            bench_ms += 3000;
            game_clock.update();
        })) {
        std::fprintf(stderr, "frame_bench: the scripted game stopped early\n");
        return 2;
    }
    bench_ms += 100000;
    game_clock.update();
    fill_log(inst.log);
    const int marked = hold_a_piece_and_mark_a_move(inst);
    hover_longest_description(inst.scene());

    int status = 0;
    std::printf("frame_bench: %d frames per mode, side %d, hovered kind %d index %d, "
                "piece %d held (%d regions marked), peer's move of piece %d marked\n",
                frames, side, inst.scene().hover_kind, inst.scene().hover_index, inst.selected_piece,
                marked, inst.peer_moved_piece);
    for (auto [w, h] : {std::pair{500, 500}, std::pair{1280, 800}}) {
        resize_window(w, h);
        SDL_PumpEvents();
        SDL_GL_SwapBuffers();
        set_projection(display.window_width, display.window_height);

        const std::vector<uint8_t> before = frame_pixels(ROW_BY_ROW, side);
        frame_pixels(SPEEDUPS, side);  // fills the cache
        const bool same = frame_pixels(SPEEDUPS, side) == before;
        const bool text_shown = frame_pixels(NO_TEXT, side) != before;
        if (!same) status = 1;

        std::vector<double> times[MODES];
        for (int m = 0; m < MODES; ++m) frame_ms(static_cast<Mode>(m), side);  // warm up
        for (int n = 0; n < frames; ++n)
            for (int m = 0; m < MODES; ++m) times[m].push_back(frame_ms(static_cast<Mode>(m), side));
        double med[MODES];
        for (int m = 0; m < MODES; ++m) med[m] = median(times[m]);

        std::printf("\n%d x %d (median of %d frames)\n", display.window_width,
                    display.window_height, frames);
        for (int m = 0; m < MODES; ++m) std::printf("  %-30s %8.2f ms\n", MODE_NAMES[m], med[m]);
        for (Mode full : {ROW_BY_ROW, SPEEDUPS}) {
            const double to_no_text = med[full] / med[NO_TEXT];
            std::printf("  %s: %.2f x the frame without text, %.2f x the empty frame; "
                        "target <= 2 x without text: %s\n",
                        full == ROW_BY_ROW ? "row by row" : "speed-ups", to_no_text,
                        med[full] / med[EMPTY], to_no_text <= 2.0 ? "met" : "missed");
        }
        std::printf("  pixels with speed-ups identical to row by row: %s (text %s)\n",
                    same ? "yes" : "NO", text_shown ? "present" : "MISSING");
    }
    (void)!chdir("/");
    (void)!std::system(("rm -rf '" + run_dir + "'").c_str());
    return status;
}
