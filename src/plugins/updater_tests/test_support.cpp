/*
 * Gives plugin tests temporary folders, a windowless application object and a way to send one
 * command and block until its JSON answer arrives. A test builds the application on a folder,
 * passes it with a plugin to call, then checks the result or the page events, which are recorded
 * and copied out under one mutex. The other helpers run shell commands, move whole files to and
 * from strings and encode base64.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace tovik::test {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tovik-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so templ holds the real folder name only after
    // this call.
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::canonical(templ).string();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

FakeApp::FakeApp(std::string config_dir, context::AppContext ctx) : ctx_(std::move(ctx)), dir_(std::move(config_dir)) {
    if (ctx_.package.version.empty()) ctx_.package.version = "0.1.3";
}

// Runs before any member is destroyed. events_ and mutex_ are declared after runtime_ and would go
// first, while a task on the runtime might still call run_page_callback.
FakeApp::~FakeApp() { runtime_.shutdown(); }

void FakeApp::run_page_callback(std::string_view window_label, std::uint32_t id, const nlohmann::json& payload) {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(window_label), id, payload});
}

std::vector<PageEvent> FakeApp::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

CallResult call(fw::App& app, fw::Plugin& plugin, const std::string& command, nlohmann::json args) {
    // Shared with the reply callback, so a reply arriving after the timeout below still finds a
    // live promise.
    auto promise = std::make_shared<std::promise<fw::Reply>>();
    auto future = promise->get_future();
    fw::Invoke invoke;
    invoke.command = command;
    invoke.args = args.is_null() ? nlohmann::json::object() : std::move(args);
    invoke.window_label = "main";
    invoke.origin = "tovik://localhost";
    invoke.reply = fw::ReplyChannel([promise](fw::Reply r) { promise->set_value(std::move(r)); });
    CallResult result;
    result.handled = plugin.handle_command(app, std::move(invoke));
    // An unknown command returns at once, because no reply can be expected for it.
    if (!result.handled) return result;
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << command << " never replied";
        return result;
    }
    fw::Reply reply = future.get();
    result.ok = reply.ok;
    result.value = nlohmann::json::parse(reply.body);
    return result;
}

void run_or_fail(const std::string& command) {
    int rc = std::system(command.c_str());
    // ASSERT_EQ leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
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
    // The computed length counts the NUL: 3 bytes give 5, cut to 4 characters below.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

}  // namespace tovik::test
