// Reader of the game data file (drav.dat): names, descriptions, values and
// texture cells of every object, then the game's texts.
#pragma once

#include <cstdio>

#include "data/game_texts.h"
#include "rules/game_state.h"
#include "scene/scene_state.h"

// Printed once for every item that the end of the file cuts short.
constexpr const char* UNEXPECTED_END_MESSAGE = "Unexpected end of file! Use \";\"";

// Reader state that lasts from record to record for one whole file: the
// cell grid of the texture picture, the back cell, and the cell numbers last
// read (a malformed number keeps the previous value). All zero, back cell
// off, at the start of each load.
struct TextureGrid {
    int x0, y0;          // pixel origin of cell (0, 0), 0..1023 once set
    int dx, dy;          // step between neighbouring cells
    int w, h;            // cell size in pixels
    int back_column, back_row;
    bool back_on;
    double back_tex[4];  // back rectangle computed when the back cell was set
    int column, row;     // last face cell read
};

// One ';'-terminated record into obj; true at its ';'. False at the end of
// the file (after the message) or at a fourth '|' (silently: the reader
// stops there, so the rest of that record starts the next one).
bool read_object_record(GameObject& obj, FILE* file, TextureGrid& grid);
// The 18 pieces, 22 cards, 16 regions and 6 buttons in that order; every
// record is attempted, true only when all succeeded.
bool load_game_objects(Scene& s, FILE* file);
// The strengths of the pieces and the bonuses of the cards, which decide
// the game, from the objects read into the record.
void copy_object_values(const Scene& s, GameState& g);
// The 21 named texts, then the 24 status texts; stops at the first failure.
bool load_game_texts(GameTexts& texts, FILE* file);
// The extra texts that follow: each first gets its built-in wording, then
// the file's texts replace them in order for as long as the file holds
// complete (';'-terminated) items. What the file ends with before a ';'
// is ignored, as anything after the last status text always was, and
// nothing is reported. Returns how many texts the file gave.
int load_extra_texts(GameTexts& texts, FILE* file);

// Opens a drav.dat-style file at path and reads objects (into the scene,
// their values into the record) and texts (the extra texts when the others
// were read).
// Returns 0 on success, -5 when the file is missing or an object record
// failed, -6 when a text failed. A carriage return in the file counts as a
// line end, so files saved with CR LF line ends read the same everywhere.
int load_game_data_file(const char* path, Scene& s, GameState& g, GameTexts& texts);
