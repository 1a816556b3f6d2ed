#include "data/game_data.h"

#include <cstdio>
#include <cstring>

namespace {
GameTexts texts_with_defaults() {
    GameTexts t{};
    set_default_extra_texts(t.extra_texts);
    return t;
}
}  // namespace

GameTexts game_texts = texts_with_defaults();

namespace {

constexpr int TEXTURE_SIZE = 1024;
constexpr int NAME_LIMIT = static_cast<int>(sizeof(GameObject::name)) - 1;
constexpr int DESCRIPTION_LIMIT = static_cast<int>(sizeof(GameObject::description)) - 1;
constexpr int TEXT_LIMIT = GAME_TEXT_SIZE - 1;

// A carriage return is a line end too: a file edited with CR LF line ends
// reads exactly as the same file with LF alone.
bool is_line_end(int ch) { return ch == '\n' || ch == '\r'; }

// Texture coordinates of cell (column, row) at the pixel centres of its
// edges: right, left, bottom, top. Wide arithmetic, so absurd numbers in a
// file give absurd coordinates rather than overflow.
void cell_rectangle(const TextureGrid& grid, int column, int row, double tex[4]) {
    const long long x = grid.x0 + static_cast<long long>(column) * grid.dx;
    const long long y = grid.y0 + static_cast<long long>(row) * grid.dy;
    tex[0] = (static_cast<double>(x + grid.w - 1) + 0.5) / TEXTURE_SIZE;
    tex[1] = (static_cast<double>(x) + 0.5) / TEXTURE_SIZE;
    tex[2] = (static_cast<double>(y + grid.h - 1) + 0.5) / TEXTURE_SIZE;
    tex[3] = (static_cast<double>(y) + 0.5) / TEXTURE_SIZE;
}

// Reads what follows a backslash. Text that does not match a format stops
// fscanf where it differs; the caller reads the rest as record characters.
void read_directive(FILE* file, TextureGrid& grid) {
    switch (std::fgetc(file)) {
    case 't':
        std::fscanf(file, "ext:%d,%d,%d,%d,%d,%d;\n", &grid.x0, &grid.y0, &grid.dx, &grid.dy,
                    &grid.w, &grid.h);
        if (grid.x0 < 0) grid.x0 += TEXTURE_SIZE;
        if (grid.y0 < 0) grid.y0 += TEXTURE_SIZE;
        break;
    case 'b':
        std::fscanf(file, "ack:%d,%d;\n", &grid.back_column, &grid.back_row);
        grid.back_on = grid.back_column != -1;
        if (grid.back_on) cell_rectangle(grid, grid.back_column, grid.back_row, grid.back_tex);
        break;
    case 'T': {
        int ignored = 0;
        std::fscanf(file, "EXT:%d;\n", &ignored);
        break;
    }
    default:  // any other selector byte is dropped
        break;
    }
}

void read_texture_cell(GameObject& obj, FILE* file, TextureGrid& grid) {
    std::fscanf(file, "%d,%d", &grid.column, &grid.row);
    cell_rectangle(grid, grid.column, grid.row, obj.front_tex);
    obj.front_textured = 1;
    if (grid.back_on) {
        std::memcpy(obj.back_tex, grid.back_tex, sizeof obj.back_tex);
        obj.back_textured = 1;
    }
}

void append(char* text, int& length, int limit, int ch) {
    if (length >= limit) return;  // cut, never overrun
    text[length++] = static_cast<char>(ch);
    text[length] = '\0';
}

// One ';'-terminated text: line ends skipped, the first 255 other bytes
// kept. At the end of the file the message is printed when asked for.
bool read_text(char* text, FILE* file, bool report_end = true) {
    int length = 0;
    text[0] = '\0';
    for (;;) {
        const int ch = std::fgetc(file);
        if (ch == EOF) {
            if (report_end) std::puts(UNEXPECTED_END_MESSAGE);
            return false;
        }
        if (ch == ';') return true;
        if (is_line_end(ch)) continue;
        append(text, length, TEXT_LIMIT, ch);
    }
}

}  // namespace

char* named_text(GameTexts& texts, int slot) {
    char* const slots[NAMED_TEXTS] = {
        texts.help_line_1,           texts.help_line_2,
        texts.undo_requested,        texts.undo_not_possible,
        texts.undo_offered,          texts.undo_granted,
        texts.undo_granted_by_opponent,
        texts.concede_done,          texts.concede_not_possible,
        texts.opponent_conceded,     texts.score_format,
        texts.connect_screen_text_1, texts.connect_screen_text_2,
        texts.connect_screen_text_3, texts.connect_waiting_format,
        texts.connect_screen_text_4, texts.connect_setup_text,
        texts.connect_failed_format, texts.connect_error_1,
        texts.connect_error_2,       texts.connect_error_3,
    };
    if (slot < 1 || slot > NAMED_TEXTS) return nullptr;
    return slots[slot - 1];
}

// Fields: 0 name, 1 description, 2 value, 3 texture cell. A field that gets
// no character leaves the object's field as it was.
bool read_object_record(GameObject& obj, FILE* file, TextureGrid& grid) {
    int field = 0;
    int name_length = 0;
    int description_length = 0;
    for (;;) {
        const int ch = std::fgetc(file);
        if (ch == EOF) {
            std::puts(UNEXPECTED_END_MESSAGE);
            return false;
        }
        if (ch == '\\') {
            read_directive(file, grid);
            continue;
        }
        if (is_line_end(ch)) continue;
        if (ch == ' ') {
            // Blanks before a field's first stored character are not kept;
            // the value field stores none, so every blank there is skipped.
            const bool field_started = (field == 0 && name_length > 0) ||
                                       (field == 1 && description_length > 0);
            if (!field_started) continue;
        }
        if (ch == '|') {
            if (field == 3) return false;
            ++field;
            if (field == 3) read_texture_cell(obj, file, grid);
            continue;
        }
        if (ch == ';') return true;
        switch (field) {
        case 0: append(obj.name, name_length, NAME_LIMIT, ch); break;
        case 1: append(obj.description, description_length, DESCRIPTION_LIMIT, ch); break;
        case 2: obj.value = ch - '0'; break;
        default: break;  // after the texture cell: ignored up to ';'
        }
    }
}

bool load_game_objects(Scene& g, FILE* file) {
    TextureGrid grid{};
    bool all_read = true;
    for (GameObject& obj : g.pieces) all_read = read_object_record(obj, file, grid) && all_read;
    for (GameObject& obj : g.cards) all_read = read_object_record(obj, file, grid) && all_read;
    for (GameObject& obj : g.regions) all_read = read_object_record(obj, file, grid) && all_read;
    for (GameObject& obj : g.buttons) all_read = read_object_record(obj, file, grid) && all_read;
    return all_read;
}

bool load_game_texts(GameTexts& texts, FILE* file) {
    for (int slot = 1; slot <= NAMED_TEXTS; ++slot) {
        if (!read_text(named_text(texts, slot), file)) return false;
    }
    for (char* text : texts.status_texts) {
        if (!read_text(text, file)) return false;
    }
    return true;
}

int load_extra_texts(GameTexts& texts, FILE* file) {
    set_default_extra_texts(texts.extra_texts);
    char text[EXTRA_TEXT_SIZE];
    for (int slot = 0; slot < EXTRA_TEXTS; ++slot) {
        // Read aside first: an item cut by the end of the file leaves the
        // built-in wording in place.
        if (!read_text(text, file, false)) return slot;
        std::memcpy(texts.extra_texts[slot], text, sizeof text);
    }
    return EXTRA_TEXTS;
}

void copy_object_values(const Scene& s, GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) g.pieces[i].value = s.pieces[i].value;
    for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = s.cards[k].value;
}

int load_game_data_file(const char* path, Scene& s, GameState& g, GameTexts& texts) {
    FILE* file = std::fopen(path, "rt");
    if (!file) return -5;
    int status = 0;
    const bool objects_read = load_game_objects(s, file);
    copy_object_values(s, g);
    if (!objects_read) status = -5;
    else if (!load_game_texts(texts, file)) status = -6;
    else load_extra_texts(texts, file);
    std::fclose(file);
    return status;
}
