/*
 * Builds what the frame-drawing tools need: a scratch directory under /tmp of symbolic links to
 * the data, font and pictures, an SDL window drawn with OpenGL, and a reader of its pixels.
 * Callers make the run directory and change into it before open_frame_window, because the fonts
 * are opened from the working directory. frame_rgb and save_frame read whatever was drawn last,
 * and close_frame_window and remove_run_directory undo the rest.
 */
#include "tools/support/frame_tool.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/window_sdl.h"
#include "scene/pictures_sdl.h"
#include "scene/png_writer.h"
#include "scene/render_gl.h"
#include "text/text_sdl.h"

std::string absolute_path(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buf[PATH_MAX];
    // When the working directory cannot be read, the relative path is returned unchanged.
    if (!getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

std::string make_run_directory(const char* tool, const std::string& data_dir, const std::string& font,
                               bool with_pictures) {
    std::string templ = std::string("/tmp/drav-") + tool + "-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // mkdtemp replaces the six X's in place, so the name must be a writable, terminated buffer.
    if (!mkdtemp(name.data())) return "";
    const std::string dir = name.data();
    const std::string data = absolute_path(data_dir);
    auto link = [&](const std::string& from, const char* as) {
        // An unreadable file gets no link, and a failed symlink is ignored.
        if (access(from.c_str(), R_OK) == 0) (void)!symlink(from.c_str(), (dir + "/" + as).c_str());
    };
    link(data + "/drav.dat", "drav.dat");
    link(absolute_path(font), "arial.ttf");
    if (with_pictures) {
        link(data + "/Texture1.png", "Texture1.png");
        link(data + "/Texture2.png", "Texture2.png");
    }
    return dir;
}

void remove_run_directory(const std::string& dir) {
    if (dir.empty()) return;
    // Only the directory's own entries are unlinked, with no descent, so rmdir fails if a
    // subdirectory was added.
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlink((dir + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

bool open_frame_window(const char* tool, int width, int height) {
    // An X server started without -noreset refuses connections for a moment
    // while it resets after its last client left; SDL would then fall back
    // to a text-mode driver, so it is held to X11 unless told otherwise.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    bool video = false;
    // Retries for up to about two seconds (100 tries, 20 ms apart) while the X server may still be
    // refusing connections.
    for (int tries = 0; tries < 100 && !video; ++tries) {
        video = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!video) SDL_Delay(20);
    }
    if (!video || TTF_Init() != 0) {
        std::fprintf(stderr, "%s: %s\n", tool, SDL_GetError());
        return false;
    }
    if (!open_fonts()) {
        std::fprintf(stderr, "%s: cannot open the font\n", tool);
        return false;
    }
    load_pictures();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    display.fullscreen = 1;
    toggle_fullscreen();
    resize_window(width, height);
    // The drawable takes the new size at a swap, as after a real resize.
    SDL_PumpEvents();
    SDL_GL_SwapBuffers();
    set_projection(display.window_width, display.window_height);
    return true;
}

void close_frame_window() {
    close_fonts();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
}

std::vector<uint8_t> frame_rgb() {
    const int w = display.window_width, h = display.window_height;
    std::vector<uint8_t> up(static_cast<size_t>(w) * h * 3), down(up.size());
    // With byte packing, a row of width 5 takes 15 bytes; the default 4-byte alignment would pad
    // it to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    const size_t row = static_cast<size_t>(w) * 3;
    // glReadPixels gives the bottom row first, so rows are flipped to put the top row first.
    for (int y = 0; y < h; ++y) std::memcpy(&down[row * y], &up[row * (h - 1 - y)], row);
    return down;
}

bool save_frame(const std::string& path) {
    const std::vector<uint8_t> rgb = frame_rgb();
    return write_png(path.c_str(), display.window_width, display.window_height, 3, rgb.data(),
                     display.window_width * 3);
}
