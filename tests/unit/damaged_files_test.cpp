// Damaged data files. The shipped drav.dat cut at every byte, and mutated
// at random (whole, and without the extra texts as a file of the older
// format is), loads with 0, -5 or -6 exactly as far as its items reach,
// with the end-of-file message whenever an item is cut, and never leaves a
// text unterminated. myaddresses.txt with very long lines, no line ends or
// binary bytes gives exactly the usable addresses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "net/address_history.h"
#include "rules/game_state.h"
#include "scene/scene_state.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/drav-damaged-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        shipped_ = read_file(std::string(DRAV_SOURCE_DIR) + "/assets/drav.dat");
        ASSERT_GT(shipped_.size(), 1000u);
    }
    void TearDown() override {
        for (const char* name : {"drav.dat", "myaddresses.txt"}) std::remove(path(name).c_str());
        rmdir(dir_.c_str());
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    // Every text the load may fill ends inside its field.
    static void expect_terminated(const Scene& s, const GameTexts& t) {
        auto check = [](const char* text, size_t size, int index) {
            EXPECT_LT(strnlen(text, size), size) << "text " << index;
        };
        int i = 0;
        for (const GameObject& p : s.pieces) check(p.name, sizeof p.name, i++);
        for (const CardLook& c : s.cards) check(c.description, sizeof c.description, i++);
        for (int slot = 1; slot <= NAMED_TEXTS; ++slot) check(named_text(const_cast<GameTexts&>(t), slot), GAME_TEXT_SIZE, i++);
        for (const char* text : t.status_texts) check(text, GAME_TEXT_SIZE, i++);
        for (const char* text : t.extra_texts) check(text, EXTRA_TEXT_SIZE, i++);
    }

    std::string dir_;
    std::string shipped_;
    Scene scene_{};
    GameState game_{};
    GameTexts texts_{};
};

// Where the object records and the texts of the shipped file end, as the
// reader itself finds them.
void item_ends(const std::string& bytes, long& objects_end, long& texts_end) {
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    ASSERT_NE(file, nullptr);
    static Scene s;
    static GameTexts t;
    ASSERT_TRUE(load_game_objects(s, file));
    objects_end = std::ftell(file);
    ASSERT_TRUE(load_game_texts(t, file));
    texts_end = std::ftell(file);
    std::fclose(file);
}

TEST_F(DamagedFiles, ShippedDataCutAtEveryByte) {
    long objects_end = 0, texts_end = 0;
    item_ends(shipped_, objects_end, texts_end);
    ASSERT_LT(objects_end, texts_end);
    const std::string file = path("drav.dat");
    write_file(file, shipped_);
    int counts[3] = {};  // -5, -6, 0
    for (long n = static_cast<long>(shipped_.size()); n >= 0; --n) {
        ASSERT_EQ(truncate(file.c_str(), n), 0);
        testing::internal::CaptureStdout();
        const int status = load_game_data_file(file.c_str(), scene_, game_, texts_);
        const std::string out = testing::internal::GetCapturedStdout();
        const int expected = n < objects_end ? -5 : (n < texts_end ? -6 : 0);
        ASSERT_EQ(status, expected) << "cut at byte " << n;
        const bool reported = out.find(std::string(UNEXPECTED_END_MESSAGE) + "\n") != std::string::npos;
        ASSERT_EQ(reported, expected != 0) << "cut at byte " << n << ": " << out.substr(0, 200);
        counts[expected == -5 ? 0 : (expected == -6 ? 1 : 2)] += 1;
    }
    expect_terminated(scene_, texts_);
    // Every cut of the objects, every cut of the texts, and the whole file.
    EXPECT_EQ(counts[0], objects_end);
    EXPECT_EQ(counts[1], texts_end - objects_end);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], static_cast<int>(shipped_.size()) + 1);
}

TEST_F(DamagedFiles, ShippedDataMutatedAtRandom) {
    // Bytes that mean something to the reader are drawn more often.
    static const char SPECIAL[] = ";|\\\n\r ,-0123456789tTbexack:";
    uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // The extra texts add items that a cut or lost ';' only shifts: the
    // older format, without them, is mutated too, so a damaged file still
    // runs out of texts.
    long objects_end = 0, texts_end = 0;
    item_ends(shipped_, objects_end, texts_end);
    const std::string bases[2] = {shipped_, shipped_.substr(0, static_cast<size_t>(texts_end))};
    const std::string file = path("drav.dat");
    int statuses[3] = {};
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = bases[round % 2];
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = next() % bytes.size();
            switch (next() % 5) {
            case 0: bytes[at] = static_cast<char>(next() % 256); break;
            case 1: bytes[at] = SPECIAL[next() % (sizeof SPECIAL - 1)]; break;
            case 2: bytes.erase(at, 1 + next() % 64); break;
            case 3: bytes.insert(at, std::string(1 + next() % 600, SPECIAL[next() % (sizeof SPECIAL - 1)])); break;
            default: bytes.insert(at, bytes.substr(next() % bytes.size(), 1 + next() % 300)); break;
            }
        }
        write_file(file, bytes);
        testing::internal::CaptureStdout();
        const int status = load_game_data_file(file.c_str(), scene_, game_, texts_);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(status == 0 || status == -5 || status == -6) << "round " << round << ": " << status;
        statuses[status == 0 ? 0 : (status == -5 ? 1 : 2)] += 1;
        expect_terminated(scene_, texts_);
        if (HasFailure()) return;
    }
    // The mutations reach all three outcomes.
    EXPECT_GT(statuses[0], 0);
    EXPECT_GT(statuses[1], 0);
    EXPECT_GT(statuses[2], 0);
}

struct HistoryFile {
    const char* what;
    std::string bytes;
    std::vector<std::string> addresses;
};

TEST_F(DamagedFiles, AddressHistoryKeepsOnlyUsableAddresses) {
    const std::string full(511, 'h');
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "host" + std::to_string(i) + "\n";
    std::vector<std::string> first48;
    for (int i = 0; i < 48; ++i) first48.push_back("host" + std::to_string(i));
    const HistoryFile cases[] = {
        {"a line of 100000 characters", std::string(100000, 'x') + "\ngood\n", {"good"}},
        {"a full-length address", full + "\n" + full + "\r\n", {full, full}},
        {"one character too long", full + "h\nnext\n", {"next"}},
        {"no line end at all", std::string(70000, 'y'), {}},
        {"a last line without its end", "a\nb", {"a"}},
        {"empty lines", "\n\r\n\n", {}},
        {"binary bytes", std::string("\x01\x7f\xff" "host\t\n", 9), {std::string("\x01\x7f\xff" "host\t", 8)}},
        {"a NUL byte", std::string("ho\0st\nnext\n", 11), {"next"}},
        {"more than 48 lines", sixty, first48},
    };
    const std::string file = path("myaddresses.txt");
    for (const HistoryFile& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, c.bytes);
        static AddressHistory history;
        load_address_history(history, file.c_str());
        ASSERT_EQ(history.count, static_cast<int>(c.addresses.size()));
        for (int i = 0; i < history.count; ++i) {
            EXPECT_EQ(std::string(history.entries[i]), c.addresses[static_cast<size_t>(i)]);
            EXPECT_EQ(history.lengths[i], static_cast<int>(c.addresses[static_cast<size_t>(i)].size()));
        }
        // What is kept is written back whole and reads back the same.
        ASSERT_TRUE(save_address_history(history, "new.example", file.c_str()));
        static AddressHistory again;
        load_address_history(again, file.c_str());
        ASSERT_EQ(again.count, history.count < MAX_HISTORY ? history.count + 1 : MAX_HISTORY);
        EXPECT_STREQ(again.entries[0], "new.example");
        for (int i = 1; i < again.count; ++i) EXPECT_STREQ(again.entries[i], history.entries[i - 1]);
    }
}

}  // namespace
