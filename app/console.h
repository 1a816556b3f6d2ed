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
