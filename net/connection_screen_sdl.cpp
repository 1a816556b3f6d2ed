/*
 * Drives and draws the connection screen with SDL and OpenGL. run_connection_screen binds the
 * screen logic to the socket calls through a ScreenHooks value and opens the one shared
 * ConnectionScreen. It then feeds SDL events to the logic's key, mouse and idle handlers until the
 * logic reports it is finished. draw_connection_screen runs on expose events: it takes this
 * frame's pose from screen_frame and draws the two emblem pictures, then, outside the success
 * animation, the address box and the status or error message. On the way out a client's address
 * history is written and the final role is stored in both places that keep it.
 */
#include "net/connection_screen_sdl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>

#include "app/command_line.h"
#include "app/data_files.h"
#include "app/instance.h"
#include "app/window_sdl.h"
#include "net/connection_asio.h"
#include "net/connection_screen_logic.h"
#include "scene/pictures_sdl.h"
#include "text/text_sdl.h"

namespace {

// The one ConnectionScreen of the program, made on first use. The event loop and the drawing both
// reach it here, so a redraw sees the state the loop last changed.
ConnectionScreen& screen() {
    static ConnectionScreen* the_screen = new ConnectionScreen();
    return *the_screen;
}

// The screen logic calls the socket layer only through these hooks: listen, accept and close for a
// server, connect for a client, and connect_status as the failure text.
ScreenHooks program_hooks() {
    ScreenHooks hooks;
    hooks.listen = [] { return server_listen(); };
    hooks.accept = [] { return server_accept(); };
    hooks.close_server = [] { close_server(); };
    hooks.connect = [](const char* host) { return client_connect(host); };
    hooks.failure_text = [] { return static_cast<const char*>(connect_status); };
    return hooks;
}

// One emblem picture: 0 the client's, drawn first, 1 the server's, rolled
// down over it as the emblem value rises.
void draw_emblem_quad(int picture, double w, double x0, double F, double k, double r, double g,
                      int half_width, int half_height) {
    glPushMatrix();
    glTranslated(half_width + x0, 8 * k + half_height - 0.2 * F, 0.0);
    glRotated(r, 0.0, 0.0, 1.0);
    if (textures_enabled) {
        glColor3d(g, g, g);
    } else {
        // Plain-colour mode: two shades, so the pictures stay apart.
        const double shade = picture == 0 ? 0.55 : 0.35;
        glColor3d(shade * g, shade * g, shade * g);
    }
    // The quad runs from F down to y1: w = 1 gives y1 = -F, the whole square; w = 0.25 gives y1 =
    // 0.5F, its top quarter.
    const double y1 = F * (1.0 - 2.0 * w);
    const double s0 = (picture == 0 ? 895.0 : 12.0) / 1024.0;
    const double s1 = (picture == 0 ? 1023.0 : 140.0) / 1024.0;
    const double t_top = 740.0 / 1024.0;
    // The texture rows shrink with w in the same way, so a partly shown picture is cut rather than
    // squashed: w = 0.25 takes rows 740 to 772 of 1024.
    const double t_bottom = (740.0 + 128.0 * w) / 1024.0;
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t_bottom);
    glVertex2d(-F, y1);
    glTexCoord2d(s0, t_top);
    glVertex2d(-F, F);
    glTexCoord2d(s1, t_top);
    glVertex2d(F, F);
    glTexCoord2d(s1, t_bottom);
    glVertex2d(F, y1);
    glEnd();
    glPopMatrix();
}

// A 300 by 30 box, shaded from grey on the left to white on the right. The left edge is a little
// bluer while the history is shown.
void draw_address_box(int X, double bottom, bool history_shown) {
    const double left_blue = history_shown ? 0.98 : 0.89;
    glBegin(GL_QUADS);
    glColor3d(0.89, 0.89, left_blue);
    glVertex2d(X, bottom);
    glColor3d(1.0, 1.0, 1.0);
    glVertex2d(X + 300, bottom);
    glVertex2d(X + 300, bottom + 30);
    glColor3d(0.89, 0.89, left_blue);
    glVertex2d(X, bottom + 30);
    glEnd();
}

}  // namespace

void draw_connection_screen() {
    ConnectionScreen& s = screen();
    // This frame's pose is used as follows: g for the background and picture grey, k to scale x0
    // and the height, r as the rotation angle, and e to blend the picture size.
    const SuccessPose pose = screen_frame(s);
    const int W = display.window_width;
    const int H = display.window_height;

    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Pixel coordinates with the origin at the bottom left, so a larger y is higher on the screen.
    gluOrtho2D(0, W, 0, H);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glClearColor(static_cast<float>(pose.g), static_cast<float>(pose.g), static_cast<float>(pose.g), 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Once both window sides reach 500, scale is 1. Below that it follows the smaller side: a 400
    // by 800 window gives 0.8, so a = 52.
    const double scale = std::min({W, H, 500}) / 500.0;
    const double a = 65.0 * scale;
    // Centres the emblem and the 300-wide text column as one block. With a = 65, x0 = 65 - (182 +
    // 300) / 2 = -176.
    double x0 = a - (2.8 * a + 300.0) / 2.0;
    const double M = std::max(W, H);
    double F = a;

    if (textures_enabled) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, board_texture);
    }
    for (int picture = 0; picture < 2; ++picture) {
        // A value of exactly 1 means picture 1 covers picture 0 completely, and exactly 0 means
        // picture 1 shows nothing, so the hidden picture is skipped.
        if (picture == 0 && s.emblem_value == 1.0f) continue;
        if (picture == 1 && s.emblem_value == 0.0f) continue;
        // x0 and F keep the values of the last picture drawn, and the text placement below uses
        // those values.
        x0 *= pose.k;
        // F blends from a at e = 0 up to 1.1 times the larger window side at e = 1, so the emblem
        // grows past the window's edges.
        F = (1.0 - pose.e) * a + pose.e * 1.1 * M;
        draw_emblem_quad(picture, picture == 1 ? s.emblem_value : 1.0, x0, F, pose.k, pose.r, pose.g,
                         W / 2, H / 2);
    }
    glDisable(GL_TEXTURE_2D);

    // During the success animation only the emblem is drawn.
    if (!s.success_animation) {
        // The text starts 4 pixels right of the quad's right edge, turned into window coordinates.
        const int X = static_cast<int>(x0 + F + W / 2 + 4);
        const double Y = 8 * pose.k + F + H / 2 - 2 * F;
        // Only a client shows the address box, and only while its line holds text.
        if (!s.is_server && !is_empty(s.address_line)) {
            const double box_bottom = 0.23 * F + Y;
            draw_address_box(X, box_bottom, s.history_shown);
            set_text_colour(0, 0, 0);
            draw_input_line(s.address_line, X + 5, static_cast<int>(box_bottom) + 8, 2,
                            s.connect_requested);
        }
        char buffer[1024];
        bool is_error = false;
        // buffer is lent to screen_message to build its text in. is_error picks the colour: blue
        // for an error, grey otherwise.
        const char* message = screen_message(s, buffer, sizeof buffer, &is_error);
        if (is_error) {
            set_text_colour(63, 63, 255);
        } else {
            set_text_colour(167, 167, 167);
        }
        draw_text(X + 2, static_cast<int>(Y), message, 1);
    }
    SDL_GL_SwapBuffers();
}

void run_connection_screen() {
    ConnectionScreen& s = screen();
    const ScreenHooks hooks = program_hooks();
    // The role and the server name come from the command line. The history file path comes from
    // data_files.
    open_connection_screen(s, hooks, launch_options.is_server != 0, launch_options.server_name,
                           data_files.history);

    // Starts true so that the very first pass asks for a frame.
    bool redraw = true;
    SDL_Event event;
    for (;;) {
        if (redraw) request_redraw();
        redraw = false;
        // Checked before polling, so an event that arrives after the finish stays queued for
        // whatever runs next.
        if (screen_finished(s)) break;
        // One event is handled per pass. Idle work runs only once the queue is empty.
        if (SDL_PollEvent(&event)) {
            // While the animation plays, keys, clicks, quit and resize events are taken from the
            // queue and dropped.
            if (s.success_animation) {
                // Nothing but drawing until the animation is over.
                if (event.type == SDL_VIDEOEXPOSE) draw_connection_screen();
                continue;
            }
            switch (event.type) {
                case SDL_KEYDOWN:
                    // The modifiers held when the key went down (see dispatch_event).
                    redraw = screen_key(s, hooks, event.key.keysym.sym, event.key.keysym.unicode,
                                        event.key.keysym.mod);
                    break;
                case SDL_MOUSEBUTTONDOWN: redraw = screen_mouse(s, event.button.button); break;
                case SDL_QUIT:
                    // Without an exit hook, closing the window does nothing and the screen stays.
                    if (instance().exit_program) instance().exit_program(0);
                    break;
                case SDL_VIDEORESIZE: resize_window(event.resize.w, event.resize.h); break;
                case SDL_VIDEOEXPOSE: draw_connection_screen(); break;
                default: break;
            }
            continue;
        }
        // screen_idle does the hooked socket work and reports whether the screen changed.
        redraw = screen_idle(s, hooks);
        // Waiting with nothing to show: give the processor back.
        if (!redraw) SDL_Delay(1);
    }

    const char* history = data_files.history;
    // Only a client with a non-empty history path writes the history.
    const bool writes_history = !s.is_server && history[0];
    // For an installed program the parent directories are made first. If that fails, the history
    // is left unwritten.
    if (writes_history && (!data_files.installed || make_parent_directories(history)))
        finish_connection_screen(s, history);
    launch_options.is_server = s.is_server ? 1 : 0;
    instance().is_server = s.is_server;
}
