// Keyboard handling of the running game.
#pragma once

// sym: SDL key symbol; unicode: the key's character (low 8 bits used);
// mod: SDL modifier state.
void handle_key(int sym, int unicode, int mod);
