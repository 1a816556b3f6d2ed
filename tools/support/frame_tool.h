// What the frame-drawing tools (snapshot, e2e_view) share: a scratch run
// directory holding the game's files under the names the game opens, a
// window of a given size with the game's fonts and pictures loaded, and
// the drawn frame written as a PNG. Needs a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PATH made absolute against the working directory.
std::string absolute_path(const std::string& path);

// A new directory under /tmp whose drav.dat, Texture1.png, Texture2.png and
// arial.ttf link to DATA_DIR's files and to FONT (pictures only when
// WITH_PICTURES; a file that cannot be read is left out, as a run directory
// without it would be). Returns "" when no directory could be made.
std::string make_run_directory(const char* tool, const std::string& data_dir, const std::string& font,
                               bool with_pictures);

// Removes what make_run_directory made (the links and the directory).
void remove_run_directory(const std::string& dir);

// Opens the video system, the fonts (arial.ttf of the working directory)
// and the pictures, and a window of WIDTH x HEIGHT ready to draw in. On
// failure prints "TOOL: why" and returns false; close_frame_window undoes
// it either way.
bool open_frame_window(const char* tool, int width, int height);
void close_frame_window();

// The window's last drawn frame as RGB bytes, top row first.
std::vector<uint8_t> frame_rgb();
// The window's last drawn frame, top row first, as a PNG file.
bool save_frame(const std::string& path);
