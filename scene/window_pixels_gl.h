// Drawing in window pixels over the 3D scene: (0, 0) the bottom-left
// corner, (width, height) the top-right.
#pragma once

// Saves both matrices and sets up window pixels for the window's size;
// end_window_pixels gives back the matrices as they were and leaves the
// model-view matrix current.
void begin_window_pixels();
void end_window_pixels();
