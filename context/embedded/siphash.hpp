// SipHash with a configurable number of rounds, for the table lookup and the
// generator's content cache.
//
// The lookup needs only SipHash-1-3 with a 128-bit result, but the published
// known answers cover SipHash-2-4 (64 and 128 bits) and SipHash-1-3 (64 bits)
// far better than the 1-3/128 combination, so the rounds and the output width
// are parameters: the tests check every published variant against this one
// body, and the lookup instantiates the variant it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tovik::context::detail {

struct sip_state {
    std::uint64_t v0, v1, v2, v3;

    void round() noexcept {
        v0 += v1;
        v1 = (v1 << 13) | (v1 >> 51);
        v1 ^= v0;
        v0 = (v0 << 32) | (v0 >> 32);
        v2 += v3;
        v3 = (v3 << 16) | (v3 >> 48);
        v3 ^= v2;
        v0 += v3;
        v3 = (v3 << 21) | (v3 >> 43);
        v3 ^= v0;
        v2 += v1;
        v1 = (v1 << 17) | (v1 >> 47);
        v1 ^= v2;
        v2 = (v2 << 32) | (v2 >> 32);
    }

    std::uint64_t fold() const noexcept { return v0 ^ v1 ^ v2 ^ v3; }
};

inline std::uint64_t load_le64(const std::uint8_t* p) noexcept {
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | p[i];
    return m;
}

// SipHash-C-D of `bytes` under the key (k0, k1). With `wide` the result is the
// 128-bit variant: out[0] is the first 64-bit word the reference algorithm
// emits, out[1] the second; otherwise only out[0] is written.
template <int C, int D>
void siphash(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes, bool wide,
             std::uint64_t out[2]) noexcept {
    sip_state s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    // The 128-bit variant separates its domain from the 64-bit one at the start
    // (v1) and again before finalization (v2 gets 0xee instead of 0xff).
    if (wide) s.v1 ^= 0xee;

    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    const std::uint8_t* end = p + (n & ~std::size_t{7});
    for (; p != end; p += 8) {
        const std::uint64_t m = load_le64(p);
        s.v3 ^= m;
        for (int i = 0; i < C; ++i) s.round();
        s.v0 ^= m;
    }

    // The last block carries the remaining bytes and the length modulo 256.
    std::uint64_t b = static_cast<std::uint64_t>(n) << 56;
    for (std::size_t i = 0; i < (n & 7); ++i) b |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    s.v3 ^= b;
    for (int i = 0; i < C; ++i) s.round();
    s.v0 ^= b;

    s.v2 ^= wide ? 0xee : 0xff;
    for (int i = 0; i < D; ++i) s.round();
    out[0] = s.fold();
    if (!wide) return;

    s.v1 ^= 0xdd;
    for (int i = 0; i < D; ++i) s.round();
    out[1] = s.fold();
}

}  // namespace tovik::context::detail
