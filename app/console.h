// Console commands and the command actions shared with the function keys.
#pragma once

// Runs text when it is exactly one of the command words; false otherwise
// (the caller then sends it as chat).
bool run_console_command(const char* text);
void cmd_undo();
void cmd_concede();
void cmd_status();
void cmd_score();
void cmd_help();

// The refusal of a concession while the game goes on: this player has
// acknowledged a fight's result and the peer has not yet (concede_offered,
// rules/turns.h). The game's data file has no text for it.
constexpr const char* CONCEDE_AFTER_THE_RESULT_TEXT =
    "Not now: you can concede once your opponent has also clicked to go on.";
