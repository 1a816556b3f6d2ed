// Where to click in a real game window, and what the window should show,
// after a given sequence of player inputs: the inputs are played on two
// instances in one process (the test harness of tests/support, each input
// followed by the delivery of every line), then one frame of the chosen
// instance is drawn in a window of the game's size with the game's own
// drawing code, and every object the player could click is looked up
// pixel by pixel with the game's own picking.
//
//   e2e_view --log FILE --view server|client [--size WxH] [--settle MS]
//            [--seed N] [--points] [--moves] [--out PNG] [--data DIR] [--font FILE]
//
// --log     inputs as the golden games write them ("S button 0",
//           "C region 4 1", "S type hello", "C key 293 0" for a key, "* clock 6000")
// --points  prints one line per clickable object: "piece 3 X Y",
//           "region 4 1 X Y" (the half), "card 12 X Y", "button 5 X Y",
//           "nothing X Y": a window pixel (from the top left) whose click
//           the game takes for that object, as near its middle as can be
// --moves    prints "move P R" for every move of the viewing player's side
//           into an empty region that the rules allow now
// --seed    the game seed the server sent (the random draws of the
//           deployment's automatic completion follow from it)
// --out     writes the frame as a PNG, to compare with a screenshot
// --settle  milliseconds the clock moves on before the frame (default 2500)
//
// Needs a display (the frame is drawn with OpenGL).
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/click_handler.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/keys.h"
#include "app/trace.h"
#include "app/window_sdl.h"
#include "rules/board.h"
#include "scene/view_queries.h"
#include "scene/pictures_sdl.h"
#include "scene/png_writer.h"
#include "scene/render_gl.h"
#include "tests/support/two_instances.h"
#include "tools/support/frame_tool.h"
#include "text/text_sdl.h"

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

struct Options {
    std::string log;
    bool server = true;
    int width = 500, height = 500;
    int settle_ms = 2500;
    bool points = false;
    bool moves = false;
    int seed = -1;
    std::string out;
    std::string data = ".";
    std::string font = DEFAULT_FONT;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "e2e_view: %s\n"
                 "usage: e2e_view --log FILE --view server|client [--size WxH] [--settle MS]\n"
                 "                [--seed N] [--points] [--moves] [--out PNG] [--data DIR] [--font FILE]\n",
                 why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    bool view_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        if (arg == "--log") {
            o.log = value();
        } else if (arg == "--view") {
            const std::string v = value();
            if (v != "server" && v != "client") usage("view is server or client");
            o.server = v == "server";
            view_given = true;
        } else if (arg == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 ||
                o.height < 64 || o.width > 4096 || o.height > 4096)
                usage("size is WIDTHxHEIGHT, 64 to 4096 each");
        } else if (arg == "--settle") {
            o.settle_ms = std::atoi(value().c_str());
            if (o.settle_ms < 0) usage("settle is not negative");
        } else if (arg == "--points") {
            o.points = true;
        } else if (arg == "--moves") {
            o.moves = true;
        } else if (arg == "--seed") {
            o.seed = std::atoi(value().c_str());
            if (o.seed < 0 || o.seed > 1023) usage("seed is 0 to 1023");
        } else if (arg == "--out") {
            o.out = value();
        } else if (arg == "--data") {
            o.data = value();
        } else if (arg == "--font") {
            o.font = value();
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    if (o.log.empty() || !view_given) usage("--log and --view are needed");
    return o;
}

// The harness's input lines, with keys ("key SYM MOD") besides its clicks.
bool replay(TwoInstances& two, const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.rfind("* clock ", 0) == 0) {
            two.advance_clock(std::atoi(line.c_str() + 8));
            continue;
        }
        if (line.size() < 3 || (line[0] != 'S' && line[0] != 'C') || line[1] != ' ') {
            error = where + "not an input";
            return false;
        }
        Instance& who = line[0] == 'S' ? two.server() : two.client();
        int sym = 0, mod = 0;
        Click click;
        if (std::sscanf(line.c_str() + 2, "key %d %d", &sym, &mod) == 2) {
            ActiveInstance active(who);
            handle_key(sym, 0, mod);
        } else if (parse_click(line.substr(2), click)) {
            two.play(who, click);
        } else {
            error = where + "not an input";
            return false;
        }
        two.deliver_all();
        // Each input is followed by a moment for its animations.
        two.advance_clock(1000);
    }
    return true;
}

// The best pixel found for one target: the nearest to the middle of the
// rectangle in which it was found.
struct Found {
    int x = -1, y = -1;
    int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    std::vector<std::pair<int, int>> pixels;

    void add(int px, int py) {
        pixels.emplace_back(px, py);
        if (px < min_x) min_x = px;
        if (px > max_x) max_x = px;
        if (py < min_y) min_y = py;
        if (py > max_y) max_y = py;
    }
    bool choose() {
        if (pixels.empty()) return false;
        const int cx = (min_x + max_x) / 2, cy = (min_y + max_y) / 2;
        long best = -1;
        for (const auto& p : pixels) {
            const long d = long(p.first - cx) * (p.first - cx) + long(p.second - cy) * (p.second - cy);
            if (best < 0 || d < best) {
                best = d;
                x = p.first;
                y = p.second;
            }
        }
        return true;
    }
};

// Every clickable object with a pixel the game picks as that object alone:
// a piece where the piece is picked; a region's half where no piece,
// card or button lies over it; a card, a button; nothing where nothing is.
void print_points(const GameState& g, int width, int height) {
    std::vector<Found> pieces(PIECE_COUNT), cards(CARD_COUNT), buttons(BUTTON_COUNT), regions(REGION_COUNT * 2);
    Found nothing;
    constexpr int STEP = 2;
    for (int y = 0; y < height; y += STEP) {
        for (int x = 0; x < width; x += STEP) {
            const ScreenPicks picks(g, x, y);
            const int piece = picks.piece();
            const int button = picks.button();
            int card = picks.combat_card();
            if (card < 0) card = picks.special_card();
            int half = 0;
            const int region = picks.region(&half);
            if (piece >= 0) pieces[piece].add(x, y);
            if (button >= 0) buttons[button].add(x, y);
            if (card >= 0) cards[card].add(x, y);
            if (piece < 0 && button < 0 && card < 0) {
                if (region >= 0) regions[region * 2 + half].add(x, y);
                else nothing.add(x, y);
            }
        }
    }
    for (int i = 0; i < PIECE_COUNT; ++i)
        if (pieces[i].choose()) std::printf("piece %d %d %d\n", i, pieces[i].x, pieces[i].y);
    for (int i = 0; i < REGION_COUNT * 2; ++i)
        if (regions[i].choose()) std::printf("region %d %d %d %d\n", i / 2, i % 2, regions[i].x, regions[i].y);
    for (int i = 0; i < CARD_COUNT; ++i)
        if (cards[i].choose()) std::printf("card %d %d %d\n", i, cards[i].x, cards[i].y);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (buttons[i].choose()) std::printf("button %d %d %d\n", i, buttons[i].x, buttons[i].y);
    // Nothing: away from everything, in the upper part of the window (the
    // message log lies along the bottom).
    if (!nothing.pixels.empty()) {
        const auto& p = nothing.pixels.front();
        std::printf("nothing %d %d\n", p.first, p.second);
    }
}

void print_moves(const Instance& inst) {
    const GameState& g = inst.game;
    for (int p = inst.local_side * SIDE_PIECES; p < (inst.local_side + 1) * SIDE_PIECES; ++p)
        for (int r = 0; r < REGION_COUNT; ++r)
            if (g.regions[r].count == 0 && can_move_to(g, p, r)) std::printf("move %d %d\n", p, r);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string log = absolute_path(o.log);
    const std::string out = o.out.empty() ? "" : absolute_path(o.out);
    const std::string data_file = absolute_path(o.data) + "/drav.dat";
    const std::string run_dir = make_run_directory("e2e-view", o.data, o.font, true);
    if (run_dir.empty() || chdir(run_dir.c_str()) != 0) {
        std::fprintf(stderr, "e2e_view: no scratch directory\n");
        return 1;
    }
    int status = 1;
    if (open_frame_window("e2e_view", o.width, o.height)) {
        TwoInstances two(data_file);
        two.check_lockstep = false;
        two.start();
        if (o.seed >= 0) two.server().own_seed = o.seed;
        std::string error;
        if (!replay(two, log, error)) {
            std::fprintf(stderr, "e2e_view: %s\n", error.c_str());
        } else {
            two.advance_clock(o.settle_ms);
            Instance& inst = o.server ? two.server() : two.client();
            ActiveInstance active(inst);
            render_frame(inst.local_side);
            if (o.points) print_points(inst.game, display.window_width, display.window_height);
            if (o.moves) print_moves(inst);
            std::printf("phase %d side %d\n", inst.game.phase, inst.local_side);
            if (!out.empty() && !save_frame(out)) std::fprintf(stderr, "e2e_view: cannot write %s\n", out.c_str());
            else status = two.difference().empty() ? 0 : 3;
            if (status == 3) std::fprintf(stderr, "e2e_view: the two games parted:\n%s", two.difference().c_str());
        }
    }
    (void)!chdir("/");
    remove_run_directory(run_dir);
    close_frame_window();
    return status;
}
