/*
 * Searches for an assignment of n paths to exactly n slots without collisions, where a path's slot
 * follows from its hash and the displacement pair of its bucket. build_layout hands one drawn key
 * after another to place_paths, which settles one bucket at a time and never moves a bucket
 * already placed. check_layout runs the same arithmetic over an existing key and pair list and
 * searches nothing. Both rest on hash_path, slot_for and bucket_count_for, so changing one of
 * these can invalidate stored displacements.
 */
#include "perfect_hash.hpp"

#include <algorithm>
#include <numeric>
#include <span>

namespace tovik::embed {

namespace {

struct hashes {
    std::uint32_t g, f1, f2;
};

// One 128-bit hash is cut into 32-bit values: g and f1 are the high and low halves of lo, f2 is
// the low half of hi, and the high half of hi is dropped.
hashes hash_path(const std::string& path, std::uint64_t key) noexcept {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(path.data()), path.size());
    const context::sip_hash128 h = context::siphash13_128(0, key, bytes);
    return {static_cast<std::uint32_t>(h.lo >> 32), static_cast<std::uint32_t>(h.lo), static_cast<std::uint32_t>(h.hi)};
}

// Must stay the lookup's arithmetic exactly: wrapping 32-bit, then mod n.
std::uint32_t slot_for(const hashes& h, std::uint32_t d1, std::uint32_t d2, std::uint32_t n) noexcept {
    // With f1 = 0x80000001, d1 = 2, d2 = 3, f2 = 5 and n = 7 the product wraps to 2 and the slot
    // is 10 % 7 = 3; 64-bit arithmetic would give 0.
    return (d2 + h.f1 * d1 + h.f2) % n;
}

}  // namespace

std::size_t bucket_count_for(std::size_t path_count) noexcept { return (path_count + 4) / 5; }

std::optional<layout> place_paths(const std::vector<std::string>& paths, std::uint64_t key) {
    const auto n = static_cast<std::uint32_t>(paths.size());
    const std::size_t bucket_count = bucket_count_for(paths.size());
    // No paths count as placed, with an empty layout; check_layout answers nothing for the same
    // input.
    if (n == 0) return layout{key, {}, {}};

    std::vector<hashes> hashes(n);
    for (std::uint32_t i = 0; i < n; ++i) hashes[i] = hash_path(paths[i], key);

    std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
    for (std::uint32_t i = 0; i < n; ++i) buckets[hashes[i].g % bucket_count].push_back(i);

    // Largest first: the crowded buckets need the freedom of an empty table,
    // the singletons at the end can always reach the last free slots (d1 = 0
    // and d2 running over 0..n-1 visits every slot).
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability keeps buckets of equal size in index order, so the same paths and key give the
    // same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    constexpr std::uint32_t k_free = UINT32_MAX;
    std::vector<std::uint32_t> slot_owner(n, k_free);
    // A slot taken by the pair under trial is marked with the trial's number,
    // which spares clearing a scratch array for every one of the many trials.
    std::vector<std::uint64_t> trial_mark(n, 0);
    std::uint64_t trial = 0;
    std::vector<std::uint32_t> trial_slots;

    layout placement{key, std::vector<context::displacement>(bucket_count, {0, 0}), std::vector<std::uint32_t>(n, 0)};
    for (std::size_t b : order) {
        const std::vector<std::uint32_t>& members = buckets[b];
        // Sizes descend, so the remaining buckets are empty too and keep their {0, 0} pair.
        if (members.empty()) break;
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                ++trial;
                trial_slots.clear();
                bool fits = true;
                for (std::uint32_t member : members) {
                    const std::uint32_t slot = slot_for(hashes[member], d1, d2, n);
                    // The second test catches two members of this bucket meeting on one slot.
                    // Equal paths meet under every pair, so a duplicate makes the whole search
                    // fail.
                    if (slot_owner[slot] != k_free || trial_mark[slot] == trial) {
                        fits = false;
                        break;
                    }
                    trial_mark[slot] = trial;
                    trial_slots.push_back(slot);
                }
                if (!fits) continue;
                for (std::size_t m = 0; m < members.size(); ++m) {
                    slot_owner[trial_slots[m]] = members[m];
                    placement.slot_of[members[m]] = trial_slots[m];
                }
                placement.displacements[b] = {d1, d2};
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    return placement;
}

std::optional<std::vector<std::uint32_t>> check_layout(const std::vector<std::string>& paths, std::uint64_t key,
                                                       const std::vector<context::displacement>& displacements) {
    const auto n = static_cast<std::uint32_t>(paths.size());
    if (n == 0 || displacements.size() != bucket_count_for(paths.size())) return std::nullopt;
    std::vector<bool> taken(n, false);
    std::vector<std::uint32_t> slots(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const hashes h = hash_path(paths[i], key);
        const context::displacement d = displacements[h.g % displacements.size()];
        const std::uint32_t slot = slot_for(h, d.d1, d.d2, n);
        // n paths on n slots without a clash fill each slot exactly once, so no check for gaps is
        // needed.
        if (taken[slot]) return std::nullopt;
        taken[slot] = true;
        slots[i] = slot;
    }
    return slots;
}

std::optional<layout> build_layout(const std::vector<std::string>& paths, const std::function<std::uint64_t()>& next_key,
                                   int max_keys) {
    for (int attempt = 0; attempt < max_keys; ++attempt) {
        if (auto placement = place_paths(paths, next_key())) return placement;
    }
    return std::nullopt;
}

}  // namespace tovik::embed
