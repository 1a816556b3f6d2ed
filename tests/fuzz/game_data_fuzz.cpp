// The drav.dat reader fed arbitrary bytes as the file, through the same
// readers and the same open file as at start-up. Whatever the bytes,
// the load ends (objects, then texts only when the objects were read) and
// every text it fills stays terminated inside its field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/game_data.h"
#include "rules/game_state.h"
#include "scene/scene_state.h"

namespace {

[[noreturn]] void broken(const char* what, int index) {
    std::fprintf(stderr, "\n*** %s %d not terminated inside its field\n", what, index);
    std::abort();
}

void check_terminated(const char* text, size_t size, const char* what, int index) {
    if (strnlen(text, size) >= size) broken(what, index);
}

void check_object(const GameObject& obj, int index) {
    check_terminated(obj.name, sizeof obj.name, "name of object", index);
    check_terminated(obj.description, sizeof obj.description, "description of object", index);
}

// A file over the bytes (fmemopen cannot open an empty buffer everywhere).
FILE* open_bytes(const uint8_t* data, size_t size) {
    if (size == 0) return std::fopen("/dev/null", "r");
    return fmemopen(const_cast<uint8_t*>(data), size, "r");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader reports a cut file on standard output, once per item.
    static FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    static Scene scene;
    static GameTexts texts;
    // Fields the file may leave alone keep what was there: fill them with
    // text that is not terminated, so a reader that only appends and never
    // terminates shows here.
    std::memset(&scene, 'q', sizeof scene);
    std::memset(&texts, 'q', sizeof texts);
    for (int slot = 1; slot <= NAMED_TEXTS; ++slot) named_text(texts, slot)[0] = '\0';
    for (char* text : texts.status_texts) text[0] = '\0';
    for (GameObject& p : scene.pieces) p.name[0] = p.description[0] = '\0';
    for (CardLook& c : scene.cards) c.name[0] = c.description[0] = '\0';
    for (GameObject& r : scene.regions) r.name[0] = r.description[0] = '\0';
    for (ButtonLook& b : scene.buttons) b.name[0] = b.description[0] = '\0';

    FILE* file = open_bytes(data, size);
    if (!file) return 0;
    // The extra texts are read (each first set to its built-in wording)
    // once the others were.
    const bool extras_read = load_game_objects(scene, file) && load_game_texts(texts, file);
    if (extras_read) load_extra_texts(texts, file);
    std::fclose(file);

    for (int i = 0; i < PIECE_COUNT; ++i) check_object(scene.pieces[i], i);
    for (int i = 0; i < CARD_COUNT; ++i) check_object(scene.cards[i], PIECE_COUNT + i);
    for (int i = 0; i < REGION_COUNT; ++i) check_object(scene.regions[i], PIECE_COUNT + CARD_COUNT + i);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        check_object(scene.buttons[i], PIECE_COUNT + CARD_COUNT + REGION_COUNT + i);
    for (int slot = 1; slot <= NAMED_TEXTS; ++slot) check_terminated(named_text(texts, slot), GAME_TEXT_SIZE, "text", slot);
    for (int i = 0; i < STATUS_TEXTS; ++i) check_terminated(texts.status_texts[i], GAME_TEXT_SIZE, "status text", i);
    if (extras_read)
        for (int i = 0; i < EXTRA_TEXTS; ++i) check_terminated(texts.extra_texts[i], EXTRA_TEXT_SIZE, "extra text", i);
    return 0;
}
