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

using bytes = std::vector<std::uint8_t>;

inline bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline bytes read_bytes(const std::filesystem::path& file_entry) {
    std::ifstream in(file_entry, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under `root`, keyed by its table path ("/a/b.html").
inline std::map<std::string, bytes> site_files(const std::filesystem::path& root) {
    std::map<std::string, bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files["/" + std::filesystem::relative(entry.path(), root).generic_string()] = read_bytes(entry.path());
    }
    return files;
}

inline bytes brotli(const bytes& content, int quality = 5) {
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
    bytes out(size);
    EXPECT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, content.size(), content.data(), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

// A table over streams given as they are, so that a test can store a damaged
// one. Placement is the generator's own, with the first key that works.
class owned_table {
public:
    struct file {
        std::string path;
        bytes stream;
    };

    explicit owned_table(std::vector<file> files) : files_(std::move(files)) {
        std::vector<std::string> paths;
        for (const file& f : files_) paths.push_back(f.path);
        std::optional<embed::layout> placement;
        for (std::uint64_t key = 1; !placement; ++key) placement = embed::place_paths(paths, key);
        records_.resize(files_.size());
        for (std::size_t i = 0; i < files_.size(); ++i) {
            records_[placement->slot_of[i]] = {files_[i].path.data(), files_[i].path.size(), files_[i].stream.data(),
                                            files_[i].stream.size()};
        }
        displacements_ = placement->displacements;
        table_ = {records_, displacements_, placement->key};
    }
    owned_table(const owned_table&) = delete;
    owned_table& operator=(const owned_table&) = delete;

    const context::embedded_file_table& table() const { return table_; }

private:
    std::vector<file> files_;
    std::vector<context::embedded_record> records_;
    std::vector<context::displacement> displacements_;
    context::embedded_file_table table_{};
};

}  // namespace tovik::test
