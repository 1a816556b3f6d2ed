// The line reader fed arbitrary bytes in arbitrary pieces, checked against
// a plain model of what it promises: lines end at CR LF, a lone LF or a lone
// CR (also split across two reads); lines longer than LINE_READER_MAX,
// holding a NUL byte, or empty are passed over; each line is handed out
// whole, cut only to the caller's buffer.
//
// Input: byte 0 sets the caller's buffer size (small sizes cut lines),
// byte 1 the piece sizes the bytes are fed in, the rest is the stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/trace.h"
#include "net/line_reader.h"

namespace {

// The lines a reader hands out for the whole stream, by the rules above.
std::vector<std::string> model_lines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    bool after_cr = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (after_cr) {
            after_cr = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            after_cr = c == '\r';
            const bool keep = !line.empty() && line.size() <= static_cast<size_t>(LINE_READER_MAX) &&
                              line.find('\0') == std::string::npos;
            if (keep) lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
    }
    return lines;
}

[[noreturn]] void broken(const char* what, size_t index) {
    std::fprintf(stderr, "\n*** line %zu: %s\n", index, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    traces_enabled = false;
    if (size < 2) return 0;
    static const int OUT_SIZES[8] = {1, 2, 8, 101, LINE_READER_MAX, LINE_READER_MAX + 1, MESSAGE_BUFFER_SIZE, 40};
    static const int PIECES[8] = {1, 2, 3, 7, 100, 1000, LINE_READER_RAW, LINE_READER_RAW + 1};
    const int out_size = OUT_SIZES[data[0] % 8];
    const int piece = PIECES[data[1] % 8];
    data += 2;
    size -= 2;

    const std::vector<std::string> expected = model_lines(data, size);
    static LineReader reader;
    reset_line_reader(reader);
    std::vector<char> out(static_cast<size_t>(out_size) + 16, 'x');
    size_t fed = 0;
    size_t taken = 0;
    for (;;) {
        // Take every whole line, then feed the next piece; the reader never
        // takes more than it has room for.
        while (next_line(reader, out.data(), out_size)) {
            if (taken >= expected.size()) broken("a line the stream does not hold", taken);
            const size_t n = std::strlen(out.data());
            const std::string& want = expected[taken];
            const size_t cut = want.size() < static_cast<size_t>(out_size - 1) ? want.size() : out_size - 1;
            if (n != cut || std::memcmp(out.data(), want.data(), n) != 0) broken("differs from the stream", taken);
            if (out[static_cast<size_t>(out_size)] != 'x') broken("written past the caller's buffer", taken);
            ++taken;
        }
        if (fed == size) break;
        const int room = line_reader_room(reader);
        if (room <= 0) broken("no room although every whole line was taken", taken);
        int n = static_cast<int>(size - fed < static_cast<size_t>(piece) ? size - fed : piece);
        const int stored = feed_line_reader(reader, reinterpret_cast<const char*>(data + fed), n);
        if (stored <= 0 || stored > n || stored > room) broken("fed a wrong number of bytes", taken);
        fed += static_cast<size_t>(stored);
    }
    if (taken != expected.size()) broken("a line of the stream was never handed out", taken);
    return 0;
}
