// Hash-and-displace placement for the embedded file table.
//
// Each path is hashed once (SipHash-1-3-128 keyed with 0 and the table key)
// into g, f1 and f2. Paths are grouped into buckets by g; every bucket gets one
// displacement pair (d1, d2), and a member lands on slot
// ((d2 + f1 * d1 + f2) mod 2^32) mod n. Buckets are placed largest first,
// trying pairs until every member of the bucket finds a free slot. With about
// five paths per bucket this finishes in one pass for practically every key;
// when a bucket cannot be placed the caller draws a new key.
#pragma once

#include "tovik/context/embedded_files.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovik::embed {

struct layout {
    std::uint64_t key = 0;
    std::vector<context::displacement> displacements;
    // slot_of[i] is the record index of paths[i].
    std::vector<std::uint32_t> slot_of;
};

// The number of displacement pairs for `path_count` paths: one per five.
std::size_t bucket_count_for(std::size_t path_count) noexcept;

// Places every path with the given key, or nothing when some bucket finds no
// pair. The paths must be distinct.
std::optional<layout> place_paths(const std::vector<std::string>& paths, std::uint64_t key);

// Slots of the paths under an existing key and displacements, or nothing when
// two paths share a slot or the displacement count is not the one
// bucket_count_for asks for. Lets a rebuild keep the previous layout.
std::optional<std::vector<std::uint32_t>> check_layout(const std::vector<std::string>& paths, std::uint64_t key,
                                                       const std::vector<context::displacement>& displacements);

// Draws keys from `next_key` until the paths place; gives up (nothing) after
// `max_keys` keys, which only a pathological input reaches.
std::optional<layout> build_layout(const std::vector<std::string>& paths, const std::function<std::uint64_t()>& next_key,
                                   int max_keys = 64);

}  // namespace tovik::embed
