#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace tovik::test {

CallResult call(fw::App& app, fw::Plugin& plugin, const std::string& command, nlohmann::json args) {
    plugins::testing::Call sent(command, args.is_null() ? nlohmann::json::object() : std::move(args));
    const plugins::testing::Outcome outcome =
        plugins::testing::invoke(app, plugin, std::move(sent), std::chrono::seconds(60));
    CallResult result;
    result.handled = outcome.handled;
    if (!result.handled) return result;
    result.ok = outcome.ok;
    result.value = nlohmann::json::parse(outcome.body, nullptr, false);
    if (result.value.is_discarded()) ADD_FAILURE() << command << " replied with something that is not JSON";
    return result;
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
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace tovik::test
