// The game's texts from the data file (drav.dat): read-only once loaded.
#pragma once

#include "data/extra_texts.h"

constexpr int GAME_TEXT_SIZE = 256;   // 255 characters and the terminator
constexpr int NAMED_TEXTS = 21;
constexpr int STATUS_TEXTS = 24;

// The 21 named texts in file order, then the 24 status texts
// (entry 2*phase: the local side may act; 2*phase+1: it waits), then the
// extra texts (data/extra_texts.h), which keep their built-in wording
// where the file has none.
struct GameTexts {
    char help_line_1[GAME_TEXT_SIZE];
    char help_line_2[GAME_TEXT_SIZE];
    char undo_requested[GAME_TEXT_SIZE];
    char undo_not_possible[GAME_TEXT_SIZE];
    char undo_offered[GAME_TEXT_SIZE];
    char undo_granted[GAME_TEXT_SIZE];
    char undo_granted_by_opponent[GAME_TEXT_SIZE];
    char concede_done[GAME_TEXT_SIZE];
    char concede_not_possible[GAME_TEXT_SIZE];
    char opponent_conceded[GAME_TEXT_SIZE];
    char score_format[GAME_TEXT_SIZE];
    char connect_screen_text_1[GAME_TEXT_SIZE];
    char connect_screen_text_2[GAME_TEXT_SIZE];
    char connect_screen_text_3[GAME_TEXT_SIZE];
    char connect_waiting_format[GAME_TEXT_SIZE];
    char connect_screen_text_4[GAME_TEXT_SIZE];
    char connect_setup_text[GAME_TEXT_SIZE];
    char connect_failed_format[GAME_TEXT_SIZE];
    char connect_error_1[GAME_TEXT_SIZE];
    char connect_error_2[GAME_TEXT_SIZE];
    char connect_error_3[GAME_TEXT_SIZE];
    char status_texts[STATUS_TEXTS][GAME_TEXT_SIZE];
    char extra_texts[EXTRA_TEXTS][EXTRA_TEXT_SIZE];
};
static_assert(EXTRA_TEXT_SIZE == GAME_TEXT_SIZE, "every text of the file has one size");

// The texts of the running program (read once at start-up); the extra
// texts hold their built-in wording from the start.
extern GameTexts game_texts;

// Named text by slot 1..21 (file order); nullptr outside that range.
char* named_text(GameTexts& texts, int slot);

