/*
 * Each applied line is hashed into the chain of the direction that sent it, seeded with that
 * chain's previous value. The value folds both line counts, both chains and lockstep_digest into
 * one FNV-1a hash.
 */
#include "rules/running_digest.h"

#include "rules/lockstep.h"

namespace {

constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

uint64_t mix_byte(uint64_t h, unsigned char b) { return (h ^ b) * FNV_PRIME; }

uint64_t mix_word(uint64_t h, uint64_t v) {
    // The eight bytes go in lowest first, so the result does not depend on the host's byte order.
    for (int k = 0; k < 8; ++k) h = mix_byte(h, static_cast<unsigned char>(v >> (8 * k)));
    return h;
}

}  // namespace

void add_line_to_digest(RunningDigest& d, bool sent_by_server, const char* line) {
    const int from = sent_by_server ? 0 : 1;
    uint64_t h = mix_word(FNV_OFFSET, d.chain[from]);
    for (const char* c = line; *c; ++c) h = mix_byte(h, static_cast<unsigned char>(*c));
    d.chain[from] = h;
    d.lines[from] += 1;
}

uint64_t running_digest_value(const RunningDigest& d, const Instance& inst) {
    uint64_t h = FNV_OFFSET;
    for (int from = 0; from < 2; ++from) {
        h = mix_word(h, static_cast<uint64_t>(d.lines[from]));
        h = mix_word(h, d.chain[from]);
    }
    return mix_word(h, lockstep_digest(inst));
}
