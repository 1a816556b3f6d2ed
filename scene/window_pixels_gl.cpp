/*
 * Brackets overlay drawing. begin_window_pixels pushes both matrices and sets a window-pixel
 * orthographic projection; end_window_pixels pops them, so calls must come in pairs.
 */
#include "scene/window_pixels_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/window_sdl.h"

void begin_window_pixels() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, display.window_width, 0, display.window_height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void end_window_pixels() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
