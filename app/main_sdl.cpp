// The program's entry: start-up in its fixed order, then the main loop.
#include <SDL.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/data_files.h"
#include "app/display_loss_sdl.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/main_loop_sdl.h"
#include "app/message_log.h"
#include "scene/show_reports.h"
#include "app/random.h"
#include "app/version.h"
#include "app/window_sdl.h"
#include "data/game_data.h"
#include "net/connection_asio.h"
#include "net/connection_screen_sdl.h"
#include "net/session_check.h"
#include "net/session_link_asio.h"
#include "rules/game_state.h"
#include "rules/setup.h"
#include "scene/pictures_sdl.h"
#include "text/text_sdl.h"

int game_main(int argc, char** argv);

namespace {

void shutdown_libraries() {
    TTF_Quit();
    SDL_Quit();
}

// Every way out goes through the instance's exit hook (std::exit in the
// program); the fallback only guards a hook that returns.
[[noreturn]] void quit(int status) {
    instance().exit_program(status);
    std::exit(status);
}

uint32_t sdl_ticks() { return SDL_GetTicks(); }

void wire_instance_hooks(Instance& inst) {
    inst.send_line = [](const char* line) { return link_send(instance(), program_connection(), line); };
    inst.receive_line = [](char* buffer, int size) { return receive_peer_line(buffer, size); };
    inst.request_redraw = [] { push_redraw_event(); };
    inst.set_cursor = [](int kind) { show_cursor_kind(kind); };
    inst.toggle_fullscreen = [] { toggle_fullscreen(); };
    // Leaving on purpose: a peer that would wait for this one is told.
    inst.exit_program = [](int status) {
        link_leave(instance(), program_connection());
        std::exit(status);
    };
}

void load_game_data(Instance& inst) {
    FILE* file = std::fopen(data_path(GAME_DATA_FILE).text, "r");
    if (!file) quit(-5);
    if (!load_game_objects(inst.scene(), file)) quit(-5);
    copy_object_values(inst.scene(), inst.game);
    if (!load_game_texts(game_texts, file)) quit(-6);
    std::fclose(file);
}

}  // namespace

int game_main(int argc, char** argv) {
    // Traces must reach a pipe as they happen, and a peer that vanishes
    // mid-write must be seen as a lost connection, not kill the process.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);

    Instance& inst = instance();
    wire_instance_hooks(inst);

    std::atexit(shutdown_libraries);
    switch (info_request(argc, argv)) {
        case InfoRequest::Help: print_usage(argc > 0 ? argv[0] : nullptr); quit(0);
        case InfoRequest::Version: print_version("dravolinth"); quit(0);
        case InfoRequest::None: break;
    }
    if (!parse_command_line(argc, argv)) quit(-1);
    inst.is_server = launch_options.is_server != 0;
    find_program_data_files();

    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        std::printf("SDLInit: %s\n", SDL_GetError());
        quit(-2);
    }
    end_program_when_display_lost([] { link_leave(instance(), program_connection()); });
    // The first video mode overwrites what SDL reports as the desktop.
    remember_desktop_size();
    set_tick_source(sdl_ticks);
    game_clock.update();

    if (TTF_Init() == -1) {
        std::printf("TTF_Init: %s\n", SDL_GetError());
        quit(-3);
    }
    if (!open_fonts()) {
        std::puts("Could not load fonts");
        quit(-4);
    }
    SDL_WM_SetCaption("Dravolinth", "Dravolinth");
    load_pictures();
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // toggle_fullscreen inverts the flag back and opens the requested mode.
    display.fullscreen = launch_options.fullscreen ? 0 : 1;
    toggle_fullscreen();

    set_cursor_shape(0);
    seed_random_from_clock();
    prepare_game_state(inst.game);
    load_game_data(inst);

    run_connection_screen();
    inst.local_side = inst.is_server ? 1 : 0;
    inst.remote_side = 1 - inst.local_side;
    announce_extensions();

    set_projection(display.window_width, display.window_height);
    request_redraw();
    init_game_objects(inst.game);

    // The log panel slides open: negative line counts show nothing.
    inst.log.height = -4.0;
    animate_height(inst.log, 4.0, 0.6);

    begin_first_player_choice(inst.game);
    run_main_loop();
}

int main(int argc, char** argv) { return game_main(argc, argv); }
