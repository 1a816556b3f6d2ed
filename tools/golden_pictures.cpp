// What each golden game shows and sends: the picture of both screens at
// its checkpoints, and every line sent. The pictures keep a change that
// should show nothing new (a change in how the scene is kept or drawn)
// honest: tests/golden/pictures.txt holds their hashes as recorded, and
// tests/scripts/golden_pictures.sh compares a fresh run with it.
//
//   golden_pictures [--every N] [--size WxH] [--settle MS] [--out DIR]
//                   [--data DIR] [--font FILE] GAME.inputs...
//
// A checkpoint is every Nth input of a game (default 40) and its last. For
// each, the game is replayed from the start up to that input on two fresh
// instances exactly as the golden test replays it (each input followed by
// the delivery of every line, no clock moved but by the log), the clock
// then moves on by --settle milliseconds (default 30000) so that every
// animation has ended, and the frame of each screen is drawn as its own
// player sees it. Prints
//   renderer <GL renderer>; <GL version>; SDL <version>
// (the SDL 1.2 in use matters: sdl12-compat loads the pictures into
// textures a few pixels differently from the classic library)
//   <game> <input> server|client <hash of the frame's RGB bytes>
// and, with --out, writes each frame as <game>-<input>-<view>.png and each
// game's lines as <game>.transcript into DIR.
//
// Needs a display (the frames are drawn with OpenGL).
#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/instance.h"
#include "app/window_sdl.h"
#include "scene/render_gl.h"
#include "tests/support/random_player.h"
#include "tests/support/two_instances.h"
#include "tools/support/frame_tool.h"

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

struct Options {
    int every = 40;
    int width = 800, height = 600;
    int settle_ms = 30000;
    std::string out;
    std::string data = ".";
    std::string font = DEFAULT_FONT;
    std::vector<std::string> games;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "golden_pictures: %s\n"
                 "usage: golden_pictures [--every N] [--size WxH] [--settle MS] [--out DIR]\n"
                 "                       [--data DIR] [--font FILE] GAME.inputs...\n",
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
        if (arg == "--every") {
            o.every = std::atoi(value().c_str());
            if (o.every < 1) usage("every is at least 1");
        } else if (arg == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 ||
                o.height < 64 || o.width > 4096 || o.height > 4096)
                usage("size is WIDTHxHEIGHT, 64 to 4096 each");
        } else if (arg == "--settle") {
            o.settle_ms = std::atoi(value().c_str());
            if (o.settle_ms < 0) usage("settle is not negative");
        } else if (arg == "--out") {
            o.out = absolute_path(value());
        } else if (arg == "--data") {
            o.data = value();
        } else if (arg == "--font") {
            o.font = value();
        } else if (!arg.empty() && arg[0] == '-') {
            usage(("unknown option " + arg).c_str());
        } else {
            o.games.push_back(absolute_path(arg));
        }
    }
    if (o.games.empty()) usage("no game given");
    return o;
}

// The inputs of a golden game, comments left out (as the golden test reads them).
bool read_inputs(const std::string& path, InputLog& inputs) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') inputs.push_back(line);
    return true;
}

// "dir/name.inputs" -> "name".
std::string game_name(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.rfind(".inputs");
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Replays the first count inputs, settles, and prints (and writes) both
// screens. False when the log cannot be replayed or the games parted.
bool checkpoint(const Options& o, const std::string& name, const InputLog& inputs, size_t count,
                const std::string& data_file) {
    TwoInstances two(data_file);
    two.start();
    std::string error;
    const InputLog prefix(inputs.begin(), inputs.begin() + static_cast<long>(count));
    if (!replay_inputs(two, prefix, error)) {
        std::fprintf(stderr, "golden_pictures: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    if (!two.difference().empty()) {
        std::fprintf(stderr, "golden_pictures: %s: the games parted at input %zu:\n%s", name.c_str(), count,
                     two.difference().c_str());
        return false;
    }
    two.advance_clock(o.settle_ms);
    bool ok = true;
    for (const bool server : {true, false}) {
        Instance& inst = server ? two.server() : two.client();
        const char* view = server ? "server" : "client";
        {
            ActiveInstance active(inst);
            render_frame(inst.local_side);
        }
        std::printf("%s %zu %s %016llx\n", name.c_str(), count, view,
                    static_cast<unsigned long long>(fnv1a(frame_rgb())));
        if (!o.out.empty()) {
            const std::string png = o.out + "/" + name + "-" + std::to_string(count) + "-" + view + ".png";
            if (!save_frame(png)) {
                std::fprintf(stderr, "golden_pictures: cannot write %s\n", png.c_str());
                ok = false;
            }
        }
    }
    if (!o.out.empty() && count == inputs.size()) {
        std::ofstream transcript(o.out + "/" + name + ".transcript");
        for (const std::string& line : two.transcript()) transcript << line << "\n";
        ok = ok && static_cast<bool>(transcript);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string data_file = absolute_path(o.data) + "/drav.dat";
    const std::string run_dir = make_run_directory("golden-pictures", o.data, o.font, true);
    if (run_dir.empty() || chdir(run_dir.c_str()) != 0) {
        std::fprintf(stderr, "golden_pictures: no scratch directory\n");
        return 1;
    }
    int status = 1;
    if (open_frame_window("golden_pictures", o.width, o.height)) {
        const SDL_version* sdl = SDL_Linked_Version();
        std::printf("renderer %s; %s; SDL %d.%d.%d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)), sdl->major, sdl->minor, sdl->patch);
        status = 0;
        for (const std::string& path : o.games) {
            InputLog inputs;
            if (!read_inputs(path, inputs) || inputs.empty()) {
                std::fprintf(stderr, "golden_pictures: cannot read %s\n", path.c_str());
                status = 1;
                continue;
            }
            const std::string name = game_name(path);
            for (size_t count = static_cast<size_t>(o.every); count < inputs.size(); count += o.every)
                if (!checkpoint(o, name, inputs, count, data_file)) status = 1;
            if (!checkpoint(o, name, inputs, inputs.size(), data_file)) status = 1;
        }
    }
    (void)!chdir("/");
    remove_run_directory(run_dir);
    close_frame_window();
    return status;
}
