#include "app/display_loss_sdl.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

int display_lost(Display* display) {
    std::fflush(stdout);
    std::fprintf(stderr, "Lost the connection to the display %s\n", display ? DisplayString(display) : "");
    _exit(DISPLAY_LOST_STATUS);
}

}  // namespace

void end_program_when_display_lost() { XSetIOErrorHandler(display_lost); }
