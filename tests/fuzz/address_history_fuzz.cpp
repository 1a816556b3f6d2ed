// The address history reader (myaddresses.txt) fed arbitrary bytes as the
// file, checked against a plain model of its rules: an address is a line
// ended by a line feed (a carriage return before it dropped); empty lines,
// lines over 511 characters and lines holding a NUL byte are passed over;
// a last line without its line feed is not taken; at most 48 are kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/address_history.h"

namespace {

std::vector<std::string> model_entries(const uint8_t* data, size_t size) {
    std::vector<std::string> entries;
    std::string line;
    for (size_t i = 0; i < size && entries.size() < static_cast<size_t>(MAX_HISTORY); ++i) {
        const char c = static_cast<char>(data[i]);
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.size() < static_cast<size_t>(HISTORY_ENTRY_SIZE) &&
            line.find('\0') == std::string::npos)
            entries.push_back(line);
        line.clear();
    }
    return entries;
}

[[noreturn]] void broken(const char* what, int index) {
    std::fprintf(stderr, "\n*** entry %d: %s\n", index, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AddressHistory history;
    std::memset(&history, 'q', sizeof history);
    FILE* file = size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!file) return 0;
    read_address_history(history, file);
    std::fclose(file);

    const std::vector<std::string> expected = model_entries(data, size);
    if (history.count != static_cast<int>(expected.size())) broken("count differs from the file", history.count);
    for (int i = 0; i < history.count; ++i) {
        const std::string& want = expected[static_cast<size_t>(i)];
        if (history.lengths[i] != static_cast<int>(want.size())) broken("length differs", i);
        if (strnlen(history.entries[i], HISTORY_ENTRY_SIZE) != want.size()) broken("not terminated at its length", i);
        if (std::memcmp(history.entries[i], want.data(), want.size()) != 0) broken("text differs", i);
    }
    return 0;
}
