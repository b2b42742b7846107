// tovik-embed: turns the exported web site into the host's embedded file table.
//
//   tovik-embed --site DIR --out DIR --symbol NAME [--quality Q] [--cache DIR]
//
// Every regular file under the site folder becomes one record: its path from
// the site root ("/dashboard.html") and its bytes as one raw Brotli stream.
// The outputs are <symbol>.bin (all paths and streams, back to back),
// <symbol>.S (pulls the blob into read-only data with .incbin), <symbol>.cpp
// (the records, the displacements and the key, all constant-initialized) and
// <symbol>.layout (the key and displacements again, so that the next run can
// keep them). A file is rewritten only when its content changes, so a build
// of an unchanged site compiles and links nothing.

#include "perfect_hash.hpp"
#include "siphash.hpp"

#include "tovik/context/embedded_files.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tovik::context::displacement;

namespace {

constexpr std::string_view k_usage =
    "usage: tovik-embed --site DIR --out DIR --symbol NAME [--quality Q] [--cache DIR]\n"
    "\n"
    "Compresses every regular file under DIR with Brotli and writes the embedded\n"
    "file table NAME as NAME.S, NAME.bin, NAME.cpp and NAME.layout into --out.\n"
    "\n"
    "  --site DIR     the exported web site (its root becomes \"/\")\n"
    "  --out DIR      where the table's files are written (created if missing)\n"
    "  --symbol NAME  C++ name of the table, in namespace tovik::context\n"
    "  --quality Q    Brotli quality 0..11 (default 11)\n"
    "  --cache DIR    keep compressed streams by content, so that an unchanged\n"
    "                 file is never compressed twice\n";

// Failures that end the run; main() prints them as one line.
struct failure {
    std::string message;
};

struct options {
    fs::path site;
    fs::path out;
    std::string symbol;
    int quality = 11;
    fs::path cache;
};

bool is_identifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

options parse_options(int argc, char** argv) {
    options opts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << k_usage;
            std::exit(0);
        }
        if (i + 1 >= argc) throw failure{"missing value after " + std::string(arg)};
        const std::string value = argv[++i];
        if (arg == "--site") {
            opts.site = value;
        } else if (arg == "--out") {
            opts.out = value;
        } else if (arg == "--symbol") {
            opts.symbol = value;
        } else if (arg == "--cache") {
            opts.cache = value;
        } else if (arg == "--quality") {
            int q = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), q);
            if (ec != std::errc{} || end != value.data() + value.size() || q < BROTLI_MIN_QUALITY ||
                q > BROTLI_MAX_QUALITY) {
                throw failure{"--quality must be a number from 0 to 11, not \"" + value + "\""};
            }
            opts.quality = q;
        } else {
            throw failure{"unknown option " + std::string(arg) + "\n" + std::string(k_usage)};
        }
    }
    if (opts.site.empty() || opts.out.empty() || opts.symbol.empty()) {
        throw failure{"--site, --out and --symbol are required\n" + std::string(k_usage)};
    }
    if (!is_identifier(opts.symbol)) throw failure{"--symbol must be a C++ identifier: " + opts.symbol};
    return opts;
}

// ---------------------------------------------------------------------------
// Walking the site

struct site_file {
    std::string path;    // "/a/b.html"
    fs::path location;   // where to read it
    std::uintmax_t size = 0;
};

bool is_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                         : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            unsigned char lo = 0x80, hi = 0xBF;
            if (k == 1 && c == 0xE0) lo = 0xA0;
            if (k == 1 && c == 0xED) hi = 0x9F;
            if (k == 1 && c == 0xF0) lo = 0x90;
            if (k == 1 && c == 0xF4) hi = 0x8F;
            if (d < lo || d > hi) return false;
        }
        i += len;
    }
    return true;
}

bool is_inside(const fs::path& root, const fs::path& target) {
    const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return r == root.end();
}

class site_walker {
public:
    explicit site_walker(const fs::path& root) : root_(fs::canonical(root)) {}

    std::vector<site_file> walk() {
        walk_directory(root_, "");
        std::sort(files_.begin(), files_.end(), [](const site_file& a, const site_file& b) { return a.path < b.path; });
        return std::move(files_);
    }

private:
    void walk_directory(const fs::path& directory, const std::string& prefix) {
        // A folder may be reached twice through links (each copy is served
        // under its own path), but a link back up the tree would walk forever.
        const fs::path real = fs::canonical(directory);
        if (std::find(ancestors_.begin(), ancestors_.end(), real) != ancestors_.end()) {
            throw failure{"symbolic link loop in the site at " + (prefix.empty() ? "/" : prefix)};
        }
        ancestors_.push_back(real);
        walk_entries(directory, prefix);
        ancestors_.pop_back();
    }

    void walk_entries(const fs::path& directory, const std::string& prefix) {
        std::error_code ec;
        fs::directory_iterator it(directory, ec);
        if (ec) throw failure{"cannot read folder " + directory.string() + ": " + ec.message()};
        for (const fs::directory_entry& entry : it) {
            const std::string name = entry.path().filename().string();
            if (!is_utf8(name)) {
                throw failure{"file name is not UTF-8, so no address could name it: " + entry.path().string()};
            }
            const std::string path = prefix + "/" + name;
            fs::path location = entry.path();
            fs::file_status status = entry.symlink_status();

            if (fs::is_symlink(status)) {
                // A link may organise the export, but it must not pull files
                // from elsewhere on the build machine into the program.
                const fs::path target = fs::weakly_canonical(entry.path(), ec);
                if (ec || !fs::exists(target)) throw failure{"dangling symbolic link in the site: " + path};
                if (!is_inside(root_, target)) {
                    throw failure{"refusing symbolic link that leaves the site folder: " + path + " -> " +
                                  target.string()};
                }
                location = target;
                status = fs::status(target);
            }

            if (fs::is_directory(status)) {
                walk_directory(location, path);
            } else if (fs::is_regular_file(status)) {
                if (name.find('\\') != std::string::npos) {
                    std::cerr << "tovik-embed: warning: " << path
                              << " contains \"\\\", which requests treat as a separator; it cannot be served\n";
                }
                files_.push_back({path, location, fs::file_size(location)});
            } else {
                std::cerr << "tovik-embed: warning: skipping " << path << ", which is not a regular file\n";
            }
        }
    }

    fs::path root_;
    std::vector<fs::path> ancestors_;
    std::vector<site_file> files_;
};

// ---------------------------------------------------------------------------
// Compression with a content-addressed cache

std::vector<std::uint8_t> read_file(const fs::path& location) {
    std::ifstream in(location, std::ios::binary);
    if (!in) throw failure{"cannot open " + location.string() + ": " + std::strerror(errno)};
    std::vector<std::uint8_t> bytes(fs::file_size(location));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        throw failure{"cannot read " + location.string() + " (did it change while reading?)"};
    }
    return bytes;
}

// Replaces `target` in one step, so that a reader (or a concurrent build that
// shares the cache) never sees half a file.
void write_atomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw failure{"cannot write " + temporary.string()};
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw failure{"cannot write " + target.string()};
    }
}

// The smallest window that holds the whole file: a larger one would not
// compress better and only makes the decoder reserve more.
int window_bits_for(std::size_t size) noexcept { return size <= (std::size_t{1} << 22) - 16 ? 22 : 24; }

std::string cache_name(std::span<const std::uint8_t> content, int quality, int window_bits) {
    // A fixed key: this is a cache index, not a defence against chosen inputs.
    std::uint64_t h[2];
    tovik::context::detail::siphash<2, 4>(0x746f76696b2d6361ULL, 0x6368652d6b657931ULL, content, true, h);
    char name[96];
    std::snprintf(name, sizeof name, "%016llx%016llx-%zu-q%d-w%d.br", static_cast<unsigned long long>(h[0]),
                  static_cast<unsigned long long>(h[1]), content.size(), quality, window_bits);
    return name;
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> content, int quality, int window_bits) {
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
    if (size == 0) size = content.size() + 1024;  // only for sizes the bound cannot express
    std::vector<std::uint8_t> out(size);
    if (!BrotliEncoderCompress(quality, window_bits, BROTLI_MODE_GENERIC, content.size(), content.data(), &size,
                               out.data())) {
        throw failure{"Brotli failed to compress a file"};
    }
    out.resize(size);
    return out;
}

struct compressed {
    std::vector<std::uint8_t> stream;
    std::size_t original_size = 0;
    bool from_cache = false;
};

compressed compress_one(const site_file& file, const options& opts) {
    const std::vector<std::uint8_t> content = read_file(file.location);
    const int window_bits = window_bits_for(content.size());
    compressed result;
    result.original_size = content.size();

    // Every stream, fresh or cached, is decoded with the host's own decoder
    // before it goes into the table: a damaged cache entry or an encoder
    // surprise must fail the build, not turn a page into the start page.
    const auto round_trips = [&](std::span<const std::uint8_t> stream) {
        const auto decoded = tovik::context::brotli_decompress(stream);
        return decoded && *decoded == content;
    };

    fs::path cached;
    if (!opts.cache.empty()) {
        const std::string name = cache_name(content, opts.quality, window_bits);
        cached = opts.cache / name.substr(0, 2) / name;
        std::error_code ec;
        if (fs::is_regular_file(cached, ec)) {
            std::vector<std::uint8_t> stream = read_file(cached);
            if (round_trips(stream)) {
                result.stream = std::move(stream);
                result.from_cache = true;
                return result;
            }
        }
    }

    result.stream = compress(content, opts.quality, window_bits);
    if (!round_trips(result.stream)) throw failure{"Brotli stream of " + file.path + " does not decode to the file"};
    if (!cached.empty()) {
        std::error_code ec;
        fs::create_directories(cached.parent_path(), ec);
        // The cache only saves time; a read-only or full cache folder must not
        // fail the build.
        try {
            write_atomically(cached, result.stream);
        } catch (const failure&) {
        }
    }
    return result;
}

std::vector<compressed> compress_all(const std::vector<site_file>& files, const options& opts) {
    std::vector<compressed> results(files.size());

    // Largest files first, so that the long compressions start early and the
    // threads finish together.
    std::vector<std::size_t> order(files.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return files[a].size > files[b].size; });

    std::atomic<std::size_t> next{0};
    std::mutex failure_mutex;
    std::optional<failure> fail;
    const auto work = [&] {
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= order.size()) return;
            {
                std::lock_guard lock(failure_mutex);
                if (fail) return;
            }
            try {
                results[order[k]] = compress_one(files[order[k]], opts);
            } catch (const failure& f) {
                std::lock_guard lock(failure_mutex);
                if (!fail) fail = f;
            } catch (const std::exception& e) {
                std::lock_guard lock(failure_mutex);
                if (!fail) fail = failure{files[order[k]].path + ": " + e.what()};
            }
        }
    };

    const unsigned thread_count = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < thread_count && t < files.size(); ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    if (fail) throw *fail;
    return results;
}

// ---------------------------------------------------------------------------
// Layout: keep the previous one when it still places every path

std::optional<tovik::embed::layout> read_previous_layout(const fs::path& file, const std::vector<std::string>& paths) {
    std::ifstream in(file);
    std::string magic;
    std::uint64_t key = 0;
    std::size_t count = 0;
    if (!(in >> magic >> std::hex >> key >> std::dec >> count) || magic != "tovik-embed-layout-1") return std::nullopt;
    std::vector<displacement> displacements(count);
    for (displacement& d : displacements) {
        if (!(in >> d.d1 >> d.d2)) return std::nullopt;
    }
    auto slots = tovik::embed::check_layout(paths, key, displacements);
    if (!slots) return std::nullopt;
    return tovik::embed::layout{key, std::move(displacements), std::move(*slots)};
}

std::uint64_t random_key() {
    static std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// ---------------------------------------------------------------------------
// Output

void append_number(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

std::string assembly_string_literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

struct outputs {
    std::vector<std::uint8_t> blob;
    std::string assembly;
    std::string source;
    std::string layout;
};

outputs render(const options& opts, const fs::path& blob_file, const std::vector<site_file>& files,
               const std::vector<compressed>& streams, const tovik::embed::layout& placement) {
    const std::size_t n = files.size();
    std::vector<std::size_t> file_at_slot(n);
    for (std::size_t i = 0; i < n; ++i) file_at_slot[placement.slot_of[i]] = i;

    outputs out;
    struct span {
        std::uint64_t path_offset, path_len, data_offset, data_len;
    };
    std::vector<span> spans(n);
    for (std::size_t slot = 0; slot < n; ++slot) {
        const site_file& file = files[file_at_slot[slot]];
        const std::vector<std::uint8_t>& stream = streams[file_at_slot[slot]].stream;
        spans[slot].path_offset = out.blob.size();
        spans[slot].path_len = file.path.size();
        out.blob.insert(out.blob.end(), file.path.begin(), file.path.end());
        spans[slot].data_offset = out.blob.size();
        spans[slot].data_len = stream.size();
        out.blob.insert(out.blob.end(), stream.begin(), stream.end());
    }

    const std::string& sym = opts.symbol;
    const std::string paths_sym = sym + "_path_bytes";
    const std::string data_sym = sym + "_data_bytes";

    // Two labels on the one blob: the paths are read as char and the streams
    // as bytes, and two declarations of the right types keep the generated
    // initializers free of casts, hence constant expressions.
    std::string& s = out.assembly;
    s += "/* Generated by tovik-embed: paths and Brotli streams of the embedded web files. Do not edit. */\n";
    s += "\t.section .rodata." + sym + ",\"a\",%progbits\n";
    s += "\t.balign 16\n";
    for (const std::string* label : {&paths_sym, &data_sym}) {
        s += "\t.globl " + *label + "\n\t.hidden " + *label + "\n\t.type " + *label + ", %object\n";
    }
    s += paths_sym + ":\n" + data_sym + ":\n";
    s += "\t.incbin " + assembly_string_literal(fs::absolute(blob_file).string()) + "\n";
    s += "\t.size " + paths_sym + ", . - " + paths_sym + "\n";
    s += "\t.size " + data_sym + ", . - " + data_sym + "\n";
    // No executable stack for the program because of this object.
    s += "\t.section .note.GNU-stack,\"\",%progbits\n";

    std::string& c = out.source;
    c.reserve(n * 64 + placement.displacements.size() * 24 + 1024);
    c += "// Generated by tovik-embed from the exported site. Do not edit.\n";
    c += "#include \"tovik/context/embedded_files.hpp\"\n\n#include <cstdint>\n\n";
    for (const auto& [name, type] : {std::pair{paths_sym, "char"}, std::pair{data_sym, "std::uint8_t"}}) {
        c += "extern \"C\" __attribute__((visibility(\"hidden\"))) const ";
        c += type;
        c += " " + name + "[";
        append_number(c, out.blob.size());
        c += "];\n";
    }
    c += "\nnamespace {\n\nusing tovik::context::displacement;\nusing tovik::context::embedded_record;\n\n";
    c += "constinit const embedded_record k_records[";
    append_number(c, n);
    c += "] = {\n";
    for (const span& range : spans) {
        c += "    {" + paths_sym + " + ";
        append_number(c, range.path_offset);
        c += ", ";
        append_number(c, range.path_len);
        c += ", " + data_sym + " + ";
        append_number(c, range.data_offset);
        c += ", ";
        append_number(c, range.data_len);
        c += "},\n";
    }
    c += "};\n\nconstinit const displacement k_displacements[";
    append_number(c, placement.displacements.size());
    c += "] = {\n";
    for (const displacement& d : placement.displacements) {
        c += "    {";
        append_number(c, d.d1);
        c += ", ";
        append_number(c, d.d2);
        c += "},\n";
    }
    c += "};\n\n}  // namespace\n\nnamespace tovik::context {\n\nextern const embedded_file_table " + sym + ";\n";
    char key[40];
    std::snprintf(key, sizeof key, "0x%016llxULL", static_cast<unsigned long long>(placement.key));
    c += "constinit const embedded_file_table " + sym + "{k_records, k_displacements, " + key + "};\n\n";
    c += "}  // namespace tovik::context\n";

    std::string& l = out.layout;
    l += "tovik-embed-layout-1\n";
    char key_hex[24];
    std::snprintf(key_hex, sizeof key_hex, "%016llx", static_cast<unsigned long long>(placement.key));
    l += key_hex;
    l += "\n";
    append_number(l, placement.displacements.size());
    l += "\n";
    for (const displacement& d : placement.displacements) {
        append_number(l, d.d1);
        l += " ";
        append_number(l, d.d2);
        l += "\n";
    }
    return out;
}

// Returns whether the file was (re)written. An unchanged output keeps its
// timestamp, so the build tool sees nothing to recompile or relink.
bool write_if_changed(const fs::path& target, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == bytes.size()) {
        std::ifstream in(target, std::ios::binary);
        std::vector<std::uint8_t> existing(bytes.size());
        in.read(reinterpret_cast<char*>(existing.data()), static_cast<std::streamsize>(existing.size()));
        if (in && std::equal(existing.begin(), existing.end(), bytes.begin())) return false;
    }
    write_atomically(target, bytes);
    return true;
}

bool write_if_changed(const fs::path& target, const std::string& text) {
    return write_if_changed(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int run(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const options opts = parse_options(argc, argv);

    std::error_code ec;
    if (!fs::is_directory(opts.site, ec)) throw failure{"site folder not found: " + opts.site.string()};
    const std::vector<site_file> files = site_walker(opts.site).walk();
    if (files.empty()) throw failure{"the site folder holds no files: " + opts.site.string()};
    if (files.size() > UINT32_MAX) throw failure{"too many files for one table"};

    const std::vector<compressed> streams = compress_all(files, opts);

    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const site_file& f : files) paths.push_back(f.path);

    fs::create_directories(opts.out, ec);
    if (ec) throw failure{"cannot create " + opts.out.string() + ": " + ec.message()};
    const fs::path base = opts.out / opts.symbol;
    const fs::path layout_file = fs::path(base) += ".layout";

    // The key is random, so a fresh layout changes the generated source; the
    // previous one is kept whenever it still fits the site's paths.
    std::optional<tovik::embed::layout> placement = read_previous_layout(layout_file, paths);
    if (!placement) placement = tovik::embed::build_layout(paths, random_key);
    if (!placement) throw failure{"no perfect hash found for the site's paths (are two paths identical?)"};

    const fs::path blob_file = fs::path(base) += ".bin";
    const outputs outs = render(opts, blob_file, files, streams, *placement);
    write_if_changed(blob_file, outs.blob);
    write_if_changed(fs::path(base) += ".S", outs.assembly);
    write_if_changed(fs::path(base) += ".cpp", outs.source);
    write_if_changed(layout_file, outs.layout);

    std::uint64_t bytes_in = 0, bytes_out = 0;
    std::size_t cached = 0;
    for (const compressed& c : streams) {
        bytes_in += c.original_size;
        bytes_out += c.stream.size();
        cached += c.from_cache ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("tovik-embed: %zu files (%zu from cache), %llu bytes in, %llu bytes out, %.2f s\n", files.size(),
                cached, static_cast<unsigned long long>(bytes_in), static_cast<unsigned long long>(bytes_out), seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const failure& fail) {
        std::cerr << "tovik-embed: " << fail.message << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tovik-embed: " << e.what() << "\n";
    }
    return 1;
}
