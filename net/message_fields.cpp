#include "net/message_fields.h"

#include <climits>

namespace {

// Reads one field at s (which must start with '-' or a digit); returns the
// character after it, or nullptr when s holds no number.
const char* read_number(const char* s, int& value) {
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    if (*s < '0' || *s > '9') return nullptr;
    long long magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*s - '0');
    }
    if (magnitude > INT_MAX) {
        value = negative ? INT_MIN : INT_MAX;
    } else {
        value = static_cast<int>(negative ? -magnitude : magnitude);
    }
    return s;
}

}  // namespace

bool parse_message_fields(const char* line, int count, int out[]) {
    if (!line || !line[0]) return false;
    const char* s = line + 1;
    for (int i = 0; i < count; ++i) {
        if (*s != ' ') return false;
        s = read_number(s + 1, out[i]);
        if (!s) return false;
    }
    return *s == '\0';
}

void printable_copy(const char* text, char* out, int size) {
    if (size <= 0) return;
    int n = 0;
    if (text) {
        for (; text[n] && n < size - 1; ++n) {
            const unsigned char c = static_cast<unsigned char>(text[n]);
            out[n] = (c < 32 || c == 127) ? '?' : static_cast<char>(c);
        }
    }
    out[n] = '\0';
}
