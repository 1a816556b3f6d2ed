/*
 * Takes over Xlib's I/O error handler so that a lost display runs the stored callback, then ends
 * the process.
 */
#include "app/display_loss_sdl.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

void (*program_last_words)() = nullptr;

int display_lost(Display* display) {
    if (program_last_words) program_last_words();
    std::fflush(stdout);
    std::fprintf(stderr, "Lost the connection to the display %s\n", display ? DisplayString(display) : "");
    // _exit skips stdio flushing, hence the fflush above.
    _exit(DISPLAY_LOST_STATUS);
}

}  // namespace

void end_program_when_display_lost(void (*last_words)()) {
    program_last_words = last_words;
    XSetIOErrorHandler(display_lost);
}
