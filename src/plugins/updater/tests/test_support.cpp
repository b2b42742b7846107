#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace tovik::test {

call_result call(fw::app& host, fw::plugin& plug, const std::string& command, nlohmann::json args) {
    // The default argument {} is a JSON null, which is sent as an empty object.
    plugins::testing::call sent(command, args.is_null() ? nlohmann::json::object() : std::move(args));
    const plugins::testing::outcome got =
        plugins::testing::invoke(host, plug, std::move(sent), std::chrono::seconds(60));
    call_result res;
    res.handled = got.handled;
    if (!res.handled) return res;
    res.ok = got.ok;
    // With exceptions turned off, a bad reply yields a discarded value, which is reported as a
    // test failure.
    res.value = nlohmann::json::parse(got.body, nullptr, false);
    if (res.value.is_discarded()) ADD_FAILURE() << command << " replied with something that is not JSON";
    return res;
}

void run_or_fail(const std::string& command) {
    int rc = std::system(command.c_str());
    ASSERT_EQ(rc, 0) << command;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string base64(const std::string& bytes) {
    // The length includes a terminating NUL: three bytes need four characters plus one, and the
    // last is cut off below.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace tovik::test
