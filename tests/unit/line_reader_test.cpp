// The line reader: line ends of every kind, lines split across reads, and
// lines too long for the message buffer read to their end and dropped.
#include "net/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/trace.h"

namespace {

// Feeds the reads in order (each as far as the reader has room, taking
// lines out whenever it is full) and collects every line handed out.
std::vector<std::string> read_lines(const std::vector<std::string>& reads) {
    // A fresh reader per call, reset before the first feed, so no partial line or dropped-line
    // state carries over from one case to the next.
    LineReader reader;
    reset_line_reader(reader);
    std::vector<std::string> lines;
    // Sized to the message buffer, so every line the reader keeps fits here whole;
    // CutsALineToTheCallersBuffer covers a smaller buffer.
    char out[MESSAGE_BUFFER_SIZE];
    for (const std::string& data : reads) {
        size_t fed = 0;
        do {
            // feed_line_reader returns how many bytes it took, and fed moves on by that. The inner
            // while drains every complete line so the reader has room again, and the do loop feeds
            // the rest of the read. A 3000-byte read can therefore take several passes.
            fed += static_cast<size_t>(feed_line_reader(reader, data.data() + fed, static_cast<int>(data.size() - fed)));
            while (next_line(reader, out, sizeof out)) lines.emplace_back(out);
        } while (fed < data.size());
    }
    return lines;
}

std::string chars(size_t n, char c = 'x') { return std::string(n, c); }

struct ReaderCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
};

TEST(LineReader, AssemblesLinesAsTheyArrive) {
    // Lengths 99, 100 and 101: two characters followed by 97, 98 and 99 x's.
    const std::string x99 = "! " + chars(97), x100 = "! " + chars(98), x101 = "! " + chars(99);
    // A line of exactly LINE_READER_MAX characters is kept. The case after it adds one character
    // and expects that line gone while the next line survives.
    const std::string longest = chars(LINE_READER_MAX);
    const ReaderCase cases[] = {
        {"CR LF", {"M 1 2 3\r\nc\r\n"}, {"M 1 2 3", "c"}},
        {"LF", {"A 1 10\nk\n"}, {"A 1 10", "k"}},
        {"CR", {"X 4\rH\r"}, {"X 4", "H"}},
        {"CR ends one read, LF starts the next", {"X 4\r", "\nH\r", "\n"}, {"X 4", "H"}},
        {"line split inside", {"M 1", "2 1", "3 0\r\n"}, {"M 12 13 0"}},
        {"no line end yet", {"M 1 2 3"}, {}},
        {"two messages in one read", {"P 1\r\nR 4\r\n"}, {"P 1", "R 4"}},
        {"empty lines passed over", {"\r\n\n\r", "\r\nu\n\n"}, {"u"}},
        {"LF then CR is two line ends", {"a\n\rb\n"}, {"a", "b"}},
        {"99 characters", {x99 + "\r\n"}, {x99}},
        {"100 characters", {x100 + "\r\n"}, {x100}},
        {"101 characters", {x101 + "\r\n"}, {x101}},
        {"the longest line kept", {longest + "\n", "c\n"}, {longest, "c"}},
        {"one more is dropped", {chars(LINE_READER_MAX + 1) + "\nc\n"}, {"c"}},
        {"3000 characters dropped whole", {chars(3000) + "\r\nc\r\n"}, {"c"}},
        {"3000 characters over many reads", {chars(1000), chars(1000), chars(1000) + "\r", "\nc\n"}, {"c"}},
        {"a line with a NUL byte dropped", {std::string("M 1\0 2\r\nc\r\n", 11)}, {"c"}},
    };
    // Traces are off while the table runs, so its dropped lines print no warnings. They are turned
    // back on for the tests that follow.
    traces_enabled = false;
    for (const ReaderCase& c : cases) {
        EXPECT_EQ(read_lines(c.reads), c.lines) << c.name;
    }
    traces_enabled = true;
}

TEST(LineReader, SplitsEveryByteApartAlike) {
    // A lone CR ends the 3000-character line. The CR, CR, LF after "! hi" yield only empty lines,
    // which are passed over.
    const std::string stream = "P 2\r\n" + chars(3000) + "\rW 3 7 -100\n! hi\r\r\n";
    std::vector<std::string> bytes;
    for (char c : stream) bytes.emplace_back(1, c);
    traces_enabled = false;
    const std::vector<std::string> expected = {"P 2", "W 3 7 -100", "! hi"};
    EXPECT_EQ(read_lines({stream}), expected);
    // Fed one byte per read, the reader must hand out the same three lines as from the single
    // read.
    EXPECT_EQ(read_lines(bytes), expected);
    traces_enabled = true;
}

// A single read of 3002 bytes fills the reader more than once, yet exactly one warning line comes
// out, and it names the full length 3000.
TEST(LineReader, DroppedLineIsReportedOnce) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_lines({chars(3000) + "\r\n"}), std::vector<std::string>{});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "WARNING!!! Line of 3000 characters dropped (longer than 2559)\n");
}

TEST(LineReader, CutsALineToTheCallersBuffer) {
    LineReader reader;
    reset_line_reader(reader);
    feed_line_reader(reader, "abcdef\n", 7);
    char out[4];
    // A 4-byte buffer gets the first 3 characters and the terminator; the rest of the line is not
    // returned.
    ASSERT_TRUE(next_line(reader, out, sizeof out));
    EXPECT_STREQ(out, "abc");
}

}  // namespace
