// The data file and pictures shipped in assets/, read with the game's own
// reader: everything a start-up needs is there, every face points into its
// picture where nothing else lies, and every text fits where it is shown.
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/message_log.h"
#include "rules/game_state.h"
#include "scene/scene_state.h"
#include "text/score_format.h"
#include "text/checked_format.h"

namespace {

const std::string ASSETS = std::string(DRAV_SOURCE_DIR) + "/assets/";
constexpr int PICTURE = 1024;

// A face as pixels of its picture, recovered from the texture rectangle
// (s0 = right edge, s1 = left edge, t0 = lower edge, t1 = upper edge, each
// at a pixel centre).
struct Cell {
    double x, y, w, h;
};

Cell cell_of(const double tex[4]) {
    const double left = tex[1] * PICTURE - 0.5;
    const double right = tex[0] * PICTURE - 0.5;
    const double top = tex[3] * PICTURE - 0.5;
    const double bottom = tex[2] * PICTURE - 0.5;
    return {left, top, right - left + 1, bottom - top + 1};
}

bool overlap(const Cell& a, const Cell& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside_picture(const Cell& c) {
    return c.x >= 0 && c.y >= 0 && c.x + c.w <= PICTURE && c.y + c.h <= PICTURE && c.w > 0 &&
           c.h > 0;
}

// The board picture shows only the diamond inscribed in it.
bool reaches_board_diamond(const Cell& c) {
    const double mid = PICTURE / 2.0;
    const double nx = std::clamp(mid, c.x, c.x + c.w);
    const double ny = std::clamp(mid, c.y, c.y + c.h);
    return std::abs(nx - mid) + std::abs(ny - mid) < mid;
}

// Window icon, the four cursors, and the connection screen's two emblems.
const Cell FIXED_CELLS[] = {
    {992, 550, 32, 32}, {992, 582, 32, 32}, {12, 740, 129, 129}, {895, 740, 129, 129}};

// printf conversions of a text, as their letters ("%%" is text).
std::string conversions(const char* text) {
    std::string letters;
    for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0123456789.*lhjztL", *p)) ++p;
        if (*p) letters += *p;
    }
    return letters;
}

class ShippedData : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scene = std::make_unique<Scene>();
        std::memset(scene.get(), 0, sizeof *scene);  // nothing textured unless the file says so
        game = std::make_unique<GameState>();
        std::memset(game.get(), 0, sizeof *game);
        texts = std::make_unique<GameTexts>();
        status = load_game_data_file((ASSETS + "drav.dat").c_str(), *scene, *game, *texts);
    }
    static void TearDownTestSuite() {
        scene.reset();
        game.reset();
        texts.reset();
    }

    static std::vector<const GameObject*> objects() {
        std::vector<const GameObject*> all;
        for (const auto& o : scene->pieces) all.push_back(&o);
        for (const auto& o : scene->cards) all.push_back(&o);
        for (const auto& o : scene->regions) all.push_back(&o);
        for (const auto& o : scene->buttons) all.push_back(&o);
        return all;
    }

    static std::vector<std::string> all_texts() {
        std::vector<std::string> all;
        for (int slot = 1; slot <= NAMED_TEXTS; ++slot) all.push_back(named_text(*texts, slot));
        for (const char* t : texts->status_texts) all.push_back(t);
        return all;
    }

    static std::unique_ptr<Scene> scene;     // the objects as read
    static std::unique_ptr<GameState> game;  // the values the game decides with
    static std::unique_ptr<GameTexts> texts;
    static int status;
};

std::unique_ptr<Scene> ShippedData::scene;
std::unique_ptr<GameState> ShippedData::game;
std::unique_ptr<GameTexts> ShippedData::texts;
int ShippedData::status = 1;

TEST_F(ShippedData, EveryRecordAndTextIsRead) {
    ASSERT_EQ(status, 0);
    const auto all = objects();
    ASSERT_EQ(all.size(), 62u);
    for (const GameObject* o : all) {
        EXPECT_GT(std::strlen(o->name), 0u);
        EXPECT_GT(std::strlen(o->description), 0u) << o->name;
        // A record whose texture cell was read ends at its own ';': a stray
        // ';' or '|' would shift the fields of every later record.
        EXPECT_TRUE(o->front_textured) << o->name;
    }
    for (const std::string& t : all_texts()) EXPECT_FALSE(t.empty());
}

TEST_F(ShippedData, PiecesAndCardsCarryOneDigitAndDistinctNames) {
    std::vector<std::string> names;
    // The record decides with the values: each as its object read it.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const GameObject& p = scene->pieces[i];
        EXPECT_GE(game->pieces[i].value, 1) << p.name;
        EXPECT_LE(game->pieces[i].value, 9) << p.name;
        EXPECT_EQ(game->pieces[i].value, p.value) << p.name;
        names.push_back(p.name);
    }
    for (int i = 0; i < CARD_COUNT; ++i) {
        const CardLook& c = scene->cards[i];
        EXPECT_GE(game->cards[i].value, 0) << c.name;
        EXPECT_LE(game->cards[i].value, 9) << c.name;
        EXPECT_EQ(game->cards[i].value, c.value) << c.name;
        names.push_back(c.name);
    }
    for (const GameObject& r : scene->regions) names.push_back(r.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << "two pieces, cards or regions share a name";
}

TEST_F(ShippedData, FacesLieInsideTheirPicturesWithoutOverlap) {
    // Objects picture: every front, and the shared backs, each once.
    for (const GameObject* o : objects())
        EXPECT_TRUE(inside_picture(cell_of(o->front_tex))) << o->name;
    std::vector<Cell> cells;
    for (const GameObject& p : scene->pieces) cells.push_back(cell_of(p.front_tex));
    for (const CardLook& c : scene->cards) cells.push_back(cell_of(c.front_tex));
    for (const GameObject& r : scene->regions) cells.push_back(cell_of(r.front_tex));
    const Cell backs[] = {cell_of(scene->pieces[0].back_tex), cell_of(scene->pieces[9].back_tex),
                          cell_of(scene->cards[0].back_tex), cell_of(scene->cards[11].back_tex)};
    for (const Cell& b : backs) {
        EXPECT_TRUE(inside_picture(b));
        cells.push_back(b);
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(overlap(cells[i], cells[j])) << "cells " << i << " and " << j;

    // Board picture: buttons stay clear of the board and the fixed cells.
    for (const ButtonLook& b : scene->buttons) {
        const Cell c = cell_of(b.front_tex);
        EXPECT_FALSE(reaches_board_diamond(c)) << b.name;
        for (const Cell& fixed : FIXED_CELLS) EXPECT_FALSE(overlap(c, fixed)) << b.name;
    }
}

TEST_F(ShippedData, FacesHaveTheShapeOfTheirObjects) {
    // Face and object of one aspect ratio, so no picture is drawn squeezed;
    // the sizes are the objects' own defaults.
    auto defaults = std::make_unique<Scene>();
    init_scene_defaults(*defaults);
    const Scene& shapes = *defaults;
    auto aspect_matches = [](const GameObject& o, const SceneObject& shape) {
        const Cell c = cell_of(o.front_tex);
        return std::abs(c.w / c.h - shape.width / shape.height) < 0.05 * shape.width / shape.height;
    };
    for (int i = 0; i < PIECE_COUNT; ++i)
        EXPECT_TRUE(aspect_matches(scene->pieces[i], shapes.pieces[i])) << scene->pieces[i].name;
    for (int i = 0; i < CARD_COUNT; ++i)
        EXPECT_TRUE(aspect_matches(scene->cards[i], shapes.cards[i])) << scene->cards[i].name;
    for (int i = 0; i < REGION_COUNT; ++i)
        EXPECT_TRUE(aspect_matches(scene->regions[i], shapes.regions[i])) << scene->regions[i].name;
}

TEST_F(ShippedData, EachSideHasOneBackPerKindThatTheOtherSideLacks) {
    auto same_back = [](const GameObject& a, const GameObject& b) {
        return std::memcmp(a.back_tex, b.back_tex, sizeof a.back_tex) == 0;
    };
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < SIDE_PIECES; ++i) {
            const GameObject& p = scene->pieces[side * SIDE_PIECES + i];
            EXPECT_TRUE(p.back_textured) << p.name;
            EXPECT_TRUE(same_back(p, scene->pieces[side * SIDE_PIECES])) << p.name;
        }
        for (int i = 0; i < SIDE_CARDS; ++i) {
            const CardLook& c = scene->cards[side * SIDE_CARDS + i];
            EXPECT_TRUE(c.back_textured) << c.name;
            EXPECT_TRUE(same_back(c, scene->cards[side * SIDE_CARDS])) << c.name;
        }
    }
    EXPECT_FALSE(same_back(scene->pieces[0], scene->pieces[9]));
    EXPECT_FALSE(same_back(scene->cards[0], scene->cards[11]));
}

TEST_F(ShippedData, FormatsAskForExactlyTheirArguments) {
    EXPECT_TRUE(score_format_valid(texts->score_format)) << texts->score_format;
    EXPECT_EQ(conversions(texts->score_format), "ddddddddd");
    EXPECT_EQ(conversions(texts->connect_waiting_format), "s");
    EXPECT_EQ(conversions(texts->connect_failed_format), "s");
    // Every other text is shown as it stands and must not look like a format.
    for (int slot = 1; slot <= NAMED_TEXTS; ++slot) {
        const char* t = named_text(*texts, slot);
        if (t == texts->score_format || t == texts->connect_waiting_format ||
            t == texts->connect_failed_format)
            continue;
        EXPECT_EQ(std::strchr(t, '%'), nullptr) << t;
    }
    for (const char* t : texts->status_texts) EXPECT_EQ(std::strchr(t, '%'), nullptr) << t;
}

TEST_F(ShippedData, EveryExtraTextIsThereAndEveryFormatFitsItsArguments) {
    FILE* file = std::fopen((ASSETS + "drav.dat").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    auto objects_read = std::make_unique<Scene>();
    GameTexts t{};
    ASSERT_TRUE(load_game_objects(*objects_read, file));
    ASSERT_TRUE(load_game_texts(t, file));
    EXPECT_EQ(load_extra_texts(t, file), EXTRA_TEXTS);
    std::fclose(file);
    for (int slot = 0; slot < EXTRA_TEXTS; ++slot) {
        const ExtraTextInfo* info = extra_text_info(slot);
        const char* text = texts->extra_texts[slot];
        EXPECT_STRNE(text, "") << info->name;
        if (info->conversions) {
            EXPECT_TRUE(format_matches(text, info->conversions)) << info->name << ": " << text;
        } else {
            EXPECT_EQ(std::strchr(text, '%'), nullptr) << info->name << ": " << text;
        }
    }
}

// The shipped file without the extra texts is a file of the older format:
// it loads with the same objects and texts, and the built-in wording.
TEST_F(ShippedData, WithoutTheExtraTextsItLoadsUnchanged) {
    FILE* file = std::fopen((ASSETS + "drav.dat").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string bytes;
    for (int ch; (ch = std::fgetc(file)) != EOF;) bytes += static_cast<char>(ch);
    std::rewind(file);
    auto scratch = std::make_unique<Scene>();
    auto scratch_texts = std::make_unique<GameTexts>();
    ASSERT_TRUE(load_game_objects(*scratch, file));
    ASSERT_TRUE(load_game_texts(*scratch_texts, file));
    const long older_end = std::ftell(file);
    std::fclose(file);

    const std::string path = testing::TempDir() + "drav_older_format.dat";
    FILE* older = std::fopen(path.c_str(), "wb");
    ASSERT_NE(older, nullptr);
    std::fwrite(bytes.data(), 1, static_cast<size_t>(older_end), older);
    std::fclose(older);
    auto s = std::make_unique<Scene>();
    std::memset(s.get(), 0, sizeof *s);
    auto g = std::make_unique<GameState>();
    std::memset(g.get(), 0, sizeof *g);
    auto t = std::make_unique<GameTexts>();
    testing::internal::CaptureStdout();
    const int loaded = load_game_data_file(path.c_str(), *s, *g, *t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::remove(path.c_str());
    ASSERT_EQ(loaded, 0);
    EXPECT_EQ(std::memcmp(s.get(), scene.get(), sizeof *s), 0) << "objects as read from the whole file";
    EXPECT_EQ(std::memcmp(g.get(), game.get(), sizeof *g), 0) << "values as read from the whole file";
    EXPECT_EQ(std::memcmp(t.get(), texts.get(), offsetof(GameTexts, extra_texts)), 0)
        << "texts as read from the whole file";
    for (int slot = 0; slot < EXTRA_TEXTS; ++slot)
        EXPECT_STREQ(t->extra_texts[slot], extra_text_info(slot)->wording) << slot;
}

TEST_F(ShippedData, LogTextsFitALogLine) {
    // Help, undo, concede and status texts go into the message log, whose
    // lines keep LOG_LINE_SIZE - 1 characters; the score line too, filled
    // with the widest numbers a long evening can produce.
    std::vector<std::string> logged;
    for (int slot = 1; slot <= 10; ++slot) logged.push_back(named_text(*texts, slot));
    for (const char* t : texts->status_texts) logged.push_back(t);
    for (const std::string& t : logged) EXPECT_LT(t.size(), size_t(LOG_LINE_SIZE)) << t;

    const int values[SCORE_VALUES] = {999, 999, 1998, 999, 999, 1998, 999, 999, 1998};
    char score[SCORE_TEXT_SIZE];
    format_score(score, sizeof score, texts->score_format, values);
    EXPECT_LT(std::strlen(score), size_t(LOG_LINE_SIZE)) << score;
}

TEST_F(ShippedData, LinesAreJoinedWithBlanks) {
    // Line ends inside an item are dropped, so a line break without a blank
    // before or after it glues two words together.
    const std::regex glued("[a-z][.,:!?]?[A-Z]|[a-z][.,:!?][a-z]|  |^ | $");
    std::vector<std::string> all = all_texts();
    for (const GameObject* o : objects()) {
        all.push_back(o->name);
        all.push_back(o->description);
    }
    for (const std::string& t : all) EXPECT_FALSE(std::regex_search(t, glued)) << t;
}

// Width, height, bit depth and colour type from a PNG's header chunk.
struct PngHeader {
    uint32_t width = 0, height = 0;
    int depth = 0, colour_type = -1;
};

PngHeader png_header(const std::string& path) {
    PngHeader h;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return h;
    unsigned char b[26] = {};
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n != sizeof b || std::memcmp(b, signature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return h;
    auto be32 = [&](int at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
               uint32_t(b[at + 3]);
    };
    h.width = be32(16);
    h.height = be32(20);
    h.depth = b[24];
    h.colour_type = b[25];
    return h;
}

TEST(ShippedPictures, AreTwentyFourBitRgbOf1024Square) {
    // The game reads rows of exactly 3 x 1024 bytes: no alpha, no palette.
    for (const char* name : {"Texture1.png", "Texture2.png"}) {
        const PngHeader h = png_header(ASSETS + name);
        EXPECT_EQ(h.width, 1024u) << name;
        EXPECT_EQ(h.height, 1024u) << name;
        EXPECT_EQ(h.depth, 8) << name;
        EXPECT_EQ(h.colour_type, 2) << name;  // truecolour RGB
    }
}

}  // namespace
