// The table of web files compiled into the host, and its lookup.
//
// The generator (context/generator) walks the exported site, compresses every
// file as a raw Brotli stream and lays the records out in the order a
// hash-and-displace perfect hash assigns. A lookup is one SipHash-1-3-128 of
// the key, one displacement read and one path comparison: there is no probing,
// so a key whose hash lands on another record is simply not in the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tovik::context {

// One file of the table: 32 bytes, addresses into read-only data.
struct embedded_record {
    const char* path;
    std::uint64_t path_len;
    const std::uint8_t* data;
    std::uint64_t data_len;

    std::string_view path_view() const noexcept { return {path, static_cast<std::size_t>(path_len)}; }
};
static_assert(sizeof(embedded_record) == 32);

struct displacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

struct embedded_file_table {
    std::span<const embedded_record> records;
    std::span<const displacement> displacements;
    std::uint64_t key;
};

struct sip_hash128 {
    std::uint64_t lo;
    std::uint64_t hi;
};

// SipHash-1-3 with a 128-bit result, as the perfect hash uses it.
sip_hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) noexcept;

// The record the perfect hash assigns to `key`, or -1 when the table is empty.
// This does not compare paths; `find_embedded_record` does.
std::ptrdiff_t embedded_slot(const embedded_file_table& table, std::string_view key) noexcept;

// The record whose path is exactly `key`, or nullptr.
const embedded_record* find_embedded_record(const embedded_file_table& table, std::string_view key) noexcept;

// Decompresses one raw Brotli stream in full; nothing when it fails to decode.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

// The file's decompressed bytes, or nothing when the key is not in the table
// or its stream is corrupt.
std::optional<std::vector<std::uint8_t>> find_embedded_file(const embedded_file_table& table, std::string_view key);

}  // namespace tovik::context
