// Lookup and decompression over the table the host embeds.
//
//   tovik-embedded-bench [google-benchmark flags]
//   tovik-embedded-bench --dump DIR   writes every record's Brotli stream to
//                                     DIR/<slot>.br and prints the totals,
//                                     for comparing with the brotli CLI
//
// Goals: a lookup well under 200 ns (one SipHash of the path, one
// displacement read, one comparison), and decompression at least 0.9 times
// the throughput of the brotli command-line decoder on the same streams.

#include "tovik/context/asset_server.hpp"
#include "tovik/context/embedded_files.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tovik::context {
extern const embedded_file_table k_tovik_embedded_site;
}

namespace {

using tovik::context::k_tovik_embedded_site;

// Keys live in their own memory, as a request's decoded path does, so that a
// lookup really compares bytes instead of finding its own pointer.
std::vector<std::string> all_paths() {
    std::vector<std::string> paths;
    for (const auto& record : k_tovik_embedded_site.records) paths.emplace_back(record.path_view());
    return paths;
}

void BM_FindEmbeddedRecord(benchmark::State& state) {
    const std::vector<std::string> paths = all_paths();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tovik::context::find_embedded_record(k_tovik_embedded_site, paths[i]));
        if (++i == paths.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEmbeddedRecord);

// Every miss still hashes and compares once; the fallbacks of a route pay this.
void BM_FindEmbeddedRecordMiss(benchmark::State& state) {
    std::vector<std::string> keys = all_paths();
    for (std::string& key : keys) key += ".html";
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tovik::context::find_embedded_record(k_tovik_embedded_site, keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEmbeddedRecordMiss);

// All files, each decompressed into a fresh buffer as a request does.
void BM_DecompressAll(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const auto& record : k_tovik_embedded_site.records) {
            auto out = tovik::context::brotli_decompress({record.data, static_cast<std::size_t>(record.data_len)});
            bytes += static_cast<std::int64_t>(out ? out->size() : 0);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecompressAll)->Unit(benchmark::kMillisecond);

// A whole route request: key, two misses, the hit, decompression and typing.
void BM_ServeRoute(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tovik::context::serve_page_request(k_tovik_embedded_site, "tovik://localhost/dashboard?x=1", "tovik://localhost"));
    }
}
BENCHMARK(BM_ServeRoute)->Unit(benchmark::kMicrosecond);

int dump_streams(const char* dir) {
    std::filesystem::create_directories(dir);
    std::uint64_t compressed = 0, decompressed = 0;
    std::size_t slot = 0;
    for (const auto& record : k_tovik_embedded_site.records) {
        std::ofstream out(std::filesystem::path(dir) / (std::to_string(slot++) + ".br"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(record.data), static_cast<std::streamsize>(record.data_len));
        if (!out) {
            std::fprintf(stderr, "cannot write into %s\n", dir);
            return 1;
        }
        compressed += record.data_len;
        const auto bytes = tovik::context::brotli_decompress({record.data, static_cast<std::size_t>(record.data_len)});
        decompressed += bytes ? bytes->size() : 0;
    }
    std::printf("files %zu compressed_bytes %llu decompressed_bytes %llu\n", slot,
                static_cast<unsigned long long>(compressed), static_cast<unsigned long long>(decompressed));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) return dump_streams(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
