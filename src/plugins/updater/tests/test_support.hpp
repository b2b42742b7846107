// Helpers of the updater and SQL tests over the plugin tests' stand-in App.
#pragma once

#include "framework/app.hpp"
#include "plugins/testing/fake_app.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tovik::test {

// The plugin tests' one stand-in App and temporary folder.
using plugins::testing::fake_app;
using plugins::testing::temp_dir;

struct call_result {
    bool handled = false;  // the plugin knew the command
    bool ok = false;
    nlohmann::json value;  // the JSON answer, or the error text as a JSON string
    std::string error() const { return value.is_string() ? value.get<std::string>() : value.dump(); }
};

// Calls `command` on the plugin as the page in window "main" would and waits
// (at most 60 s) for the reply.
call_result call(fw::app& host, fw::plugin& plug, const std::string& command, nlohmann::json args = {});

// Runs a shell command; the test fails when it exits non-zero.
void run_or_fail(const std::string& command);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
std::string base64(const std::string& bytes);

}  // namespace tovik::test
