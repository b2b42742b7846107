// Restarting and ending the program on the page's request.
#include "plugins/process/plugin.hpp"

#include "plugins/plugins.hpp"
#include "plugins/updater/install.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace tovik::plugins {

namespace {

std::atomic<bool> restart_flag{false};
std::atomic<bool> exit_code_set{false};
std::atomic<int> exit_code{0};

// The arguments the program was started with, as the kernel recorded them.
std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < all.size()) {
        auto end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

class process_plugin final : public fw::plugin {
public:
    std::string_view name() const override { return "process"; }

    bool handle_command(fw::app& host, fw::invoke&& call) override {
        if (call.command == "restart") {
            restart_flag = true;
            // The page's promise settles before the loop ends; the program
            // then starts again once run() has returned.
            call.reply.resolve(nullptr);
            host.exit();
            return true;
        }
        if (call.command == "exit") {
            int code = 0;
            if (call.args.is_object() && call.args.contains("code")) {
                const auto& c = call.args["code"];
                if (!c.is_number_integer() || c.get<std::int64_t>() < 0 || c.get<std::int64_t>() > 255) {
                    call.reply.reject("exit code must be a whole number from 0 to 255");
                    return true;
                }
                code = static_cast<int>(c.get<std::int64_t>());
            }
            exit_code = code;
            exit_code_set = true;
            call.reply.resolve(nullptr);
            host.exit();
            return true;
        }
        return false;
    }
};

}  // namespace

bool restart_requested() { return restart_flag; }

std::optional<int> requested_exit_code() {
    if (!exit_code_set) return std::nullopt;
    return exit_code.load();
}

void restart_now() {
    std::vector<std::string> args = own_arguments();
    // An update installed in this run starts in its place; otherwise the
    // very program that is running now.
    std::string program = updater::installed_program().value_or("/proc/self/exe");
    if (args.empty()) args.push_back(program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "restart failed: cannot execute %s: %s\n", program.c_str(), std::strerror(errno));
    std::_Exit(1);
}

std::unique_ptr<fw::plugin> make_process_plugin() { return std::make_unique<process_plugin>(); }

}  // namespace tovik::plugins
