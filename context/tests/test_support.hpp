// Small helpers shared by the embedded-file tests: reading the fixture site
// from disk and building throw-away tables in memory.
#pragma once

#include "perfect_hash.hpp"
#include "tovik/context/embedded_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tovik::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under `root`, keyed by its table path ("/a/b.html").
inline std::map<std::string, Bytes> site_files(const std::filesystem::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files["/" + std::filesystem::relative(entry.path(), root).generic_string()] = read_bytes(entry.path());
    }
    return files;
}

inline Bytes brotli(const Bytes& content, int quality = 5) {
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
    Bytes out(size);
    EXPECT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, content.size(), content.data(), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

// A table over streams given as they are, so that a test can store a damaged
// one. Placement is the generator's own, with the first key that works.
class OwnedTable {
public:
    struct File {
        std::string path;
        Bytes stream;
    };

    explicit OwnedTable(std::vector<File> files) : files_(std::move(files)) {
        std::vector<std::string> paths;
        for (const File& f : files_) paths.push_back(f.path);
        std::optional<embed::Layout> layout;
        for (std::uint64_t key = 1; !layout; ++key) layout = embed::place_paths(paths, key);
        records_.resize(files_.size());
        for (std::size_t i = 0; i < files_.size(); ++i) {
            records_[layout->slot_of[i]] = {files_[i].path.data(), files_[i].path.size(), files_[i].stream.data(),
                                            files_[i].stream.size()};
        }
        displacements_ = layout->displacements;
        table_ = {records_, displacements_, layout->key};
    }
    OwnedTable(const OwnedTable&) = delete;
    OwnedTable& operator=(const OwnedTable&) = delete;

    const context::EmbeddedFileTable& table() const { return table_; }

private:
    std::vector<File> files_;
    std::vector<context::EmbeddedRecord> records_;
    std::vector<context::Displacement> displacements_;
    context::EmbeddedFileTable table_{};
};

}  // namespace tovik::test
