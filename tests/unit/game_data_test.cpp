// The game data reader: object records, directives, texture cells, texts,
// and the failures at the end of the file.
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "text/checked_format.h"

namespace {

// An open file holding exactly content, rewound; closed by the destructor.
class TextFile {
public:
    explicit TextFile(const std::string& content) : file_(std::tmpfile()) {
        std::fwrite(content.data(), 1, content.size(), file_);
        std::rewind(file_);
    }
    ~TextFile() { std::fclose(file_); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

// A file on disk for the whole-file loader; removed by the destructor.
class DataFile {
public:
    explicit DataFile(const std::string& content)
        : path_(testing::TempDir() + "drav_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(++made_) + ".dat") {
        FILE* f = std::fopen(path_.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    ~DataFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    static inline int made_ = 0;
    std::string path_;
};

int count_of(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

const std::string END_MESSAGE = "Unexpected end of file! Use \";\"\n";

// Texture coordinate of a pixel's centre.
double px(double pixel) { return (pixel + 0.5) / 1024; }

// A game object with recognisable contents, as if set before loading.
GameObject preset_object() {
    GameObject obj{};
    std::strcpy(obj.name, "Earlier name");
    std::strcpy(obj.description, "Earlier description");
    obj.value = 5;
    obj.front_tex[0] = 0.25;
    return obj;
}

// n object records "Name<i>|About <i>|<i%10>|0,0;" with one grid directive.
std::string records(int n) {
    std::string s = "\\text:0,0,32,32,30,30;\n";
    for (int i = 0; i < n; ++i) {
        s += "Name" + std::to_string(i) + "|About " + std::to_string(i) + "|" +
             std::to_string(i % 10) + "|" + std::to_string(i % 8) + "," + std::to_string(i / 8) + ";\n";
    }
    return s;
}

std::string texts(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Text " + std::to_string(i) + ";\n";
    return s;
}

constexpr int OBJECT_RECORDS = PIECE_COUNT + CARD_COUNT + REGION_COUNT + BUTTON_COUNT;

TEST(ObjectRecord, WorkedExampleWithGrid) {
    TextFile f("\\text:0,0,64,64,60,60;\nBrasswick Warden|Keeps the narrow stair.|3|2,1;");
    TextureGrid grid{};
    GameObject obj{};
    ASSERT_TRUE(read_object_record(obj, f.get(), grid));
    EXPECT_STREQ(obj.name, "Brasswick Warden");
    EXPECT_STREQ(obj.description, "Keeps the narrow stair.");
    EXPECT_EQ(obj.value, 3);
    // pixel columns 128..187, rows 64..123
    EXPECT_DOUBLE_EQ(obj.front_tex[0], 187.5 / 1024);
    EXPECT_DOUBLE_EQ(obj.front_tex[1], 128.5 / 1024);
    EXPECT_DOUBLE_EQ(obj.front_tex[2], 123.5 / 1024);
    EXPECT_DOUBLE_EQ(obj.front_tex[3], 64.5 / 1024);
    EXPECT_TRUE(obj.front_textured);
    EXPECT_FALSE(obj.back_textured);
}

// The grid and the back cell hold from record to record until changed.
TEST(ObjectRecord, GridAndBackCellPersistAcrossRecords) {
    TextFile f(
        "\\text:-64,-128,100,50,20,10;\n\\back:1,2;\n"
        "First|a|1|0,0;\n"
        "Second|b|2|3,1;\n"
        "\\back:-1,0;Third|c|3|0,0;\n");
    TextureGrid grid{};
    GameObject objs[3]{};
    for (GameObject& obj : objs) ASSERT_TRUE(read_object_record(obj, f.get(), grid));

    // origin 960, 896; back cell (1, 2) at 1060, 996
    const double back[4] = {px(1079), px(1060), px(1005), px(996)};
    const double first[4] = {px(979), px(960), px(905), px(896)};
    const double second[4] = {px(1279), px(1260), px(955), px(946)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(objs[0].front_tex[i], first[i]) << i;
        EXPECT_DOUBLE_EQ(objs[1].front_tex[i], second[i]) << i;
        EXPECT_DOUBLE_EQ(objs[0].back_tex[i], back[i]) << i;
        EXPECT_DOUBLE_EQ(objs[1].back_tex[i], back[i]) << i;
    }
    EXPECT_TRUE(objs[0].back_textured);
    EXPECT_TRUE(objs[1].back_textured);
    EXPECT_FALSE(objs[2].back_textured);
    EXPECT_TRUE(objs[2].front_textured);
    EXPECT_EQ(grid.x0, 960);
    EXPECT_EQ(grid.y0, 896);
}

struct RecordCase {
    const char* what;
    const char* record;
    const char* name;
    const char* description;
    int value;
    bool textured;
};

// Every record starts from preset_object(); fields the record does not
// reach keep their preset contents.
TEST(ObjectRecord, FieldRules) {
    const RecordCase cases[] = {
        {"leading blanks are skipped, inner and trailing kept", "   Two  words |  x y |  7 |0,0;",
         "Two  words ", "x y ", 7, true},
        {"blanks only leave a field untouched", "  |  | |0,0;", "Earlier name",
         "Earlier description", 5, true},
        {"the last value digit counts", "A|b|12;", "A", "b", 2, false},
        {"a value is the character code minus '0'", "A|b|x;", "A", "b", 72, false},
        {"without '|' only the name is set", "Only a name;", "Only a name", "Earlier description", 5,
         false},
        {"line ends are skipped and join without a blank", "Split\nname|two\r\nlines|\n4;",
         "Splitname", "twolines", 4, false},
        {"after the cell everything up to ';' is ignored", "A|b|1|0,0 trailing words 9;", "A", "b", 1,
         true},
        {"an unknown selector byte is dropped", "\\qA|b|1;", "A", "b", 1, false},
        {"a text marker is read and has no effect", "\\TEXT:12;\nA|b|1;", "A", "b", 1, false},
        {"a directive that does not match is read on as text", "\\textile|b|1;", "ile", "b", 1, false},
        {"a directive may sit inside a field", "Na\\TEXT:3;me|b|1;", "Name", "b", 1, false},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile f(c.record);
        TextureGrid grid{};
        GameObject obj = preset_object();
        ASSERT_TRUE(read_object_record(obj, f.get(), grid));
        EXPECT_STREQ(obj.name, c.name);
        EXPECT_STREQ(obj.description, c.description);
        EXPECT_EQ(obj.value, c.value);
        EXPECT_EQ(obj.front_textured != 0, c.textured);
        if (!c.textured) {
            EXPECT_EQ(obj.front_tex[0], 0.25);
        }
    }
}

// A texture text that does not match leaves the grid as it was.
TEST(ObjectRecord, MismatchedGridKeepsTheEarlierGrid) {
    TextFile f("\\text:10,20,30,40,5,6;A|b|1|0,0;\\text:7,xB|c|2|1,1;");
    TextureGrid grid{};
    GameObject a{}, b{};
    ASSERT_TRUE(read_object_record(a, f.get(), grid));
    ASSERT_TRUE(read_object_record(b, f.get(), grid));
    EXPECT_EQ(grid.x0, 7);  // converted before the mismatch
    EXPECT_EQ(grid.y0, 20);
    EXPECT_EQ(grid.dx, 30);
    EXPECT_STREQ(b.name, "xB");  // the rest of the directive is record text
    EXPECT_DOUBLE_EQ(b.front_tex[1], px(7 + 30));
    EXPECT_DOUBLE_EQ(b.front_tex[3], px(20 + 40));
}

TEST(ObjectRecord, FourthBarFailsSilentlyAndTheRestStartsTheNextRecord) {
    TextFile f("A|b|1|0,0|left over;Next|d|2;");
    TextureGrid grid{};
    GameObject first{}, second{}, third{};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(read_object_record(first, f.get(), grid));
    EXPECT_TRUE(read_object_record(second, f.get(), grid));
    EXPECT_TRUE(read_object_record(third, f.get(), grid));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(second.name, "left over");
    EXPECT_STREQ(third.name, "Next");
}

// Over-long fields are cut; the neighbouring field keeps its contents.
TEST(ObjectRecord, LongNameAndDescriptionAreCut) {
    const std::string long_name(300, 'n');
    const std::string long_description(1200, 'd');
    struct Case {
        std::string record;
        size_t name_length;
        size_t description_length;
    };
    const Case cases[] = {
        {long_name + ";", 199, std::strlen("Earlier description")},
        {"N|" + long_description + ";", 1, 999},
    };
    for (const Case& c : cases) {
        TextFile f(c.record);
        TextureGrid grid{};
        GameObject obj = preset_object();
        ASSERT_TRUE(read_object_record(obj, f.get(), grid));
        EXPECT_EQ(std::strlen(obj.name), c.name_length);
        EXPECT_EQ(std::strlen(obj.description), c.description_length);
        EXPECT_EQ(obj.value, 5);
    }
}

TEST(GameTexts, TextRules) {
    const std::string long_text(300, 't');
    TextFile f("  Leading blanks stay;\nline\r\nends;;" + long_text + ";" + texts(41) +
               "ignored after the last text");
    GameTexts t{};
    ASSERT_TRUE(load_game_texts(t, f.get()));
    EXPECT_STREQ(named_text(t, 1), "  Leading blanks stay");
    EXPECT_STREQ(named_text(t, 2), "lineends");
    EXPECT_STREQ(named_text(t, 3), "");
    EXPECT_EQ(std::string(named_text(t, 4)), long_text.substr(0, 255));
    EXPECT_STREQ(named_text(t, 21), "Text 16");
    EXPECT_STREQ(t.status_texts[0], "Text 17");
    EXPECT_STREQ(t.status_texts[23], "Text 40");
}

TEST(GameTexts, NamedSlotsFollowFileOrder) {
    GameTexts t{};
    EXPECT_EQ(named_text(t, 1), t.help_line_1);
    EXPECT_EQ(named_text(t, 3), t.undo_requested);
    EXPECT_EQ(named_text(t, 11), t.score_format);
    EXPECT_EQ(named_text(t, 15), t.connect_waiting_format);
    EXPECT_EQ(named_text(t, 21), t.connect_error_3);
    EXPECT_EQ(named_text(t, 0), nullptr);
    EXPECT_EQ(named_text(t, 22), nullptr);
}

TEST(GameDataFile, CompleteFileLoads) {
    DataFile file(records(OBJECT_RECORDS) + texts(NAMED_TEXTS + STATUS_TEXTS) + "trailing;junk");
    Scene s{};
    GameState g{};
    GameTexts t{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_game_data_file(file.path(), s, g, t), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(s.pieces[0].name, "Name0");
    EXPECT_STREQ(s.cards[0].name, "Name18");
    EXPECT_STREQ(s.regions[0].name, "Name40");
    EXPECT_STREQ(s.buttons[5].name, "Name61");
    EXPECT_EQ(s.buttons[5].value, 1);
    EXPECT_DOUBLE_EQ(s.buttons[5].front_tex[1], px(5 * 32));  // cell (5, 7)
    EXPECT_DOUBLE_EQ(s.buttons[5].front_tex[3], px(7 * 32));
    // The record decides with the strengths and bonuses read.
    EXPECT_EQ(g.pieces[3].value, 3);
    EXPECT_EQ(g.cards[0].value, 8);
    EXPECT_EQ(g.cards[21].value, 9);
    EXPECT_STREQ(t.help_line_1, "Text 0");
    EXPECT_STREQ(t.connect_error_3, "Text 20");
    EXPECT_STREQ(t.status_texts[23], "Text 44");
}

// A file ending inside an item prints the message once per item that
// meets the end: every object record from the cut one on, but only the
// first failing text.
TEST(GameDataFile, EndOfFileInsideAnItem) {
    struct Case {
        const char* what;
        std::string content;
        int status;
        int messages;
    };
    const Case cases[] = {
        {"inside the 5th object record", records(4) + "Half a rec|ord", -5, OBJECT_RECORDS - 4},
        {"inside the 10th text", records(OBJECT_RECORDS) + texts(9) + "Unfinished", -6, 1},
        {"right after the objects", records(OBJECT_RECORDS), -6, 1},
        {"inside the last status text", records(OBJECT_RECORDS) + texts(44) + "Almost", -6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile file(c.content);
        Scene s{};
        GameState g{};
        GameTexts t{};
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_game_data_file(file.path(), s, g, t), c.status);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count_of(out, END_MESSAGE), c.messages);
        EXPECT_EQ(out.size(), END_MESSAGE.size() * c.messages);
    }
}

// One bad record does not stop the others from being read.
TEST(GameDataFile, EveryRecordIsAttemptedAfterAFailure) {
    std::string content = "A|b|1|0,0|x;";  // record 1 fails, "x;" fills record 2
    content += records(OBJECT_RECORDS - 2) + texts(NAMED_TEXTS + STATUS_TEXTS);
    DataFile file(content);
    Scene s{};
    GameState g{};
    GameTexts t{};
    EXPECT_EQ(load_game_data_file(file.path(), s, g, t), -5);
    EXPECT_STREQ(s.pieces[1].name, "x");
    EXPECT_STREQ(s.buttons[5].name, "Name59");
}

// The grid is reader state of one load: the next load starts from zero.
TEST(GameDataFile, EachLoadStartsWithAnEmptyGrid) {
    DataFile with_grid("\\text:64,64,64,64,60,60;\\back:1,1;" + records(OBJECT_RECORDS));
    std::string plain;
    for (int i = 0; i < OBJECT_RECORDS; ++i) plain += "P|d|1|2,2;";
    DataFile without_grid(plain);
    Scene s{};
    GameState g{};
    GameTexts t{};
    testing::internal::CaptureStdout();
    load_game_data_file(with_grid.path(), s, g, t);
    Scene s2{};
    GameState h{};
    load_game_data_file(without_grid.path(), s2, h, t);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.pieces[0].back_textured);
    EXPECT_FALSE(s2.pieces[0].back_textured);
    EXPECT_DOUBLE_EQ(s2.pieces[0].front_tex[1], px(0));
}

TEST(GameDataFile, MissingFileIsMinus5) {
    Scene s{};
    GameState g{};
    GameTexts t{};
    EXPECT_EQ(load_game_data_file((testing::TempDir() + "no_such_drav.dat").c_str(), s, g, t), -5);
}

}  // namespace

namespace {

// The texts after the status texts: a file of the older format, without
// them, loads as before with every one in its built-in wording; a file
// with some or all of them has those, in order; an item the end of the
// file cuts short, or anything after the last one, counts for nothing.
TEST(ExtraTexts, TakenWhenPresentBuiltInWhenAbsent) {
    const std::string older = records(OBJECT_RECORDS) + texts(NAMED_TEXTS + STATUS_TEXTS);
    std::string all_extras;
    for (int i = 0; i < EXTRA_TEXTS + 2; ++i) all_extras += "Extra " + std::to_string(i) + ";\n";
    struct Case {
        const char* what;
        std::string content;
        int from_file;  // leading extra texts the file gives
    } cases[] = {
        {"the older format", older, 0},
        {"older format ending in a line break", older + "\n", 0},
        {"a note after the status texts without ';'", older + "notes for the next edition", 0},
        {"the first three", older + "Extra 0;\nExtra 1;Extra 2;", 3},
        {"cut inside the fifth", older + "Extra 0;Extra 1;Extra 2;Extra 3;Extra 4 is cut", 4},
        {"every one, and more", older + all_extras, EXTRA_TEXTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile file(c.content);
        Scene s{};
        GameState g{};
        GameTexts t;
        std::memset(&t, 'q', sizeof t);  // whatever an earlier load left
        testing::internal::CaptureStdout();
        EXPECT_EQ(load_game_data_file(file.path(), s, g, t), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing to report";
        EXPECT_STREQ(t.status_texts[23], "Text 44");
        for (int slot = 0; slot < EXTRA_TEXTS; ++slot) {
            const std::string expected = slot < c.from_file ? "Extra " + std::to_string(slot)
                                                            : extra_text_info(slot)->wording;
            EXPECT_EQ(std::string(t.extra_texts[slot]), expected) << "slot " << slot;
        }
    }
    // Two of the built-in wordings, as the fight line uses them.
    DataFile file(older);
    Scene s{};
    GameState g{};
    GameTexts t{};
    ASSERT_EQ(load_game_data_file(file.path(), s, g, t), 0);
    EXPECT_STREQ(t.extra_texts[TEXT_FIGHT_ATTACK], "%s (%d) attacks %s (%d).");
    EXPECT_STREQ(t.extra_texts[TEXT_RULE_FIRST + FIGHT_RULE_FIRST_STRIKE], "First strike");
}

// The extra texts follow the text rule: line ends dropped, 255 characters
// kept, an empty item is an empty text; the reader says how many it took.
TEST(ExtraTexts, TextRulesAndCount) {
    const std::string long_text(300, 'w');
    TextFile f("Two\nlines;;" + long_text + ";");
    GameTexts t{};
    EXPECT_EQ(load_extra_texts(t, f.get()), 3);
    EXPECT_STREQ(t.extra_texts[0], "Twolines");
    EXPECT_STREQ(t.extra_texts[1], "");
    EXPECT_EQ(std::string(t.extra_texts[2]), long_text.substr(0, 255));
    EXPECT_STREQ(t.extra_texts[3], extra_text_info(3)->wording);
    TextFile empty("");
    EXPECT_EQ(load_extra_texts(t, empty.get()), 0);
    EXPECT_STREQ(t.extra_texts[0], extra_text_info(0)->wording);
}

// Every slot has a name, a built-in wording, and, for a format, exactly
// the conversions it names; a plain text holds none.
TEST(ExtraTexts, BuiltInWordingFitsEverySlot) {
    for (int slot = 0; slot < EXTRA_TEXTS; ++slot) {
        const ExtraTextInfo* info = extra_text_info(slot);
        ASSERT_NE(info, nullptr) << slot;
        EXPECT_GT(std::strlen(info->name), 0u) << slot;
        EXPECT_GT(std::strlen(info->wording), 0u) << info->name;
        EXPECT_LT(std::strlen(info->wording), static_cast<size_t>(EXTRA_TEXT_SIZE)) << info->name;
        if (info->conversions) EXPECT_TRUE(format_matches(info->wording, info->conversions)) << info->name;
        else EXPECT_EQ(std::strchr(info->wording, '%'), nullptr) << info->name;
    }
    EXPECT_EQ(extra_text_info(-1), nullptr);
    EXPECT_EQ(extra_text_info(EXTRA_TEXTS), nullptr);
    EXPECT_EQ(rule_name_slot(FIGHT_RULE_NONE), -1);
    EXPECT_EQ(rule_name_slot(FIGHT_RULE_COUNT), -1);
    EXPECT_EQ(rule_name_slot(FIGHT_RULE_LONG_LEAP), TEXT_RULE_LAST);
}

}  // namespace
