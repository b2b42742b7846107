#include "tovik/context/embedded_files.hpp"

#include "siphash.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tovik::context {

namespace {

// The decoder is consumed and produced through buffers of this size: the
// input is fed in slices so that a stream's trailing bytes are noticed per
// slice, and the output is copied out of a small stack buffer so that the
// result grows only by what was actually decoded.
constexpr std::size_t k_stream_buffer = 4096;

struct decoder_deleter {
    void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

sip_hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes) noexcept {
    std::uint64_t out[2];
    detail::siphash<1, 3>(k0, k1, bytes, /*wide=*/true, out);
    return {out[0], out[1]};
}

std::ptrdiff_t embedded_slot(const embedded_file_table& table, std::string_view key) noexcept {
    if (table.records.empty() || table.displacements.empty()) return -1;

    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    const sip_hash128 h = siphash13_128(0, table.key, bytes);
    const auto g = static_cast<std::uint32_t>(h.lo >> 32);
    const auto f1 = static_cast<std::uint32_t>(h.lo);
    const auto f2 = static_cast<std::uint32_t>(h.hi);

    const displacement d = table.displacements[g % table.displacements.size()];
    // The generator places records with the same wrapping 32-bit arithmetic;
    // unsigned overflow here is the definition, not an accident.
    const std::uint32_t mixed = d.d2 + f1 * d.d1 + f2;
    return static_cast<std::ptrdiff_t>(mixed % table.records.size());
}

const embedded_record* find_embedded_record(const embedded_file_table& table, std::string_view key) noexcept {
    const std::ptrdiff_t slot = embedded_slot(table, key);
    if (slot < 0) return nullptr;
    const embedded_record& record = table.records[static_cast<std::size_t>(slot)];
    // The hash only says where the key would be; a key that is not in the table
    // lands on some other record, so the path comparison is the membership test.
    if (record.path_len != key.size()) return nullptr;
    if (key.size() != 0 && std::memcmp(record.path, key.data(), key.size()) != 0) return nullptr;
    return &record;
}

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed) {
    std::unique_ptr<BrotliDecoderState, decoder_deleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(compressed.size());
    std::uint8_t buffer[k_stream_buffer];

    std::size_t consumed = 0;
    for (;;) {
        const std::size_t slice = std::min(k_stream_buffer, compressed.size() - consumed);
        std::size_t available_in = slice;
        const std::uint8_t* next_in = compressed.data() + consumed;

        BrotliDecoderResult result;
        do {
            std::size_t available_out = sizeof buffer;
            std::uint8_t* next_out = buffer;
            result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out,
                                                   nullptr);
            out.insert(out.end(), buffer, next_out);
        } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
        consumed += slice - available_in;

        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // A complete stream followed by anything else is not the file
                // the generator wrote; refuse it rather than serve a prefix.
                if (consumed != compressed.size()) return std::nullopt;
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                // The stream ended early: a truncated record.
                if (consumed == compressed.size()) return std::nullopt;
                break;
            default:
                return std::nullopt;
        }
    }
}

std::optional<std::vector<std::uint8_t>> find_embedded_file(const embedded_file_table& table, std::string_view key) {
    const embedded_record* record = find_embedded_record(table, key);
    if (record == nullptr) return std::nullopt;
    return brotli_decompress({record->data, static_cast<std::size_t>(record->data_len)});
}

}  // namespace tovik::context
