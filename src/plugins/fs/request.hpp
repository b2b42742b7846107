// Reading one file-system call: its arguments, whether they came as JSON or
// as raw bytes with the path and options in headers, and the errors a bad
// argument gets.
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tovik::plugins::fs {

using json = nlohmann::json;

// Text that may come from the file system (link targets, names) made valid
// UTF-8 before it enters JSON, which only carries Unicode text.
std::string utf8(std::string_view text);

// "cannot read <path>: <system error>".
fw::error os_error(std::string_view what, std::string_view path, int err);
fw::error bad_argument(std::string_view text);

// A whole number that is not negative, however the JSON parser stored it.
std::optional<std::uint64_t> whole(const json& value);

// The arguments of one call, whether it came as JSON or as raw bytes.
struct request {
    json args = json::object();
    std::string data;
    bool has_data = false;
};

// A command's answer: a JSON value or raw bytes.
struct output {
    json value;
    std::string bytes;
    bool is_bytes = false;
};
output value(json v);
output bytes(std::string b);

// A header by name, letters compared without regard to case.
const std::string* header(const std::map<std::string, std::string>& headers, std::string_view name);

// The call's arguments. Raw calls carry theirs in headers: "path" (or
// "rid") and "options", percent-encoded.
fw::result<request> request_of(const fw::invoke& call);

// `options` of the arguments, or an empty object.
const json& options_of(const json& args);
bool flag(const json& options, const char* key, bool fallback);
fw::result<std::string> text_arg(const json& args, const char* key);
fw::result<std::uint32_t> rid_arg(const json& args);
fw::result<std::uint64_t> length_arg(const json& args, const char* key, std::uint64_t fallback);
// The permission bits of option `mode`, or `fallback`.
fw::result<mode_t> mode_option(const json& options, mode_t fallback);

// The bytes of a write: the raw body, or `data` as byte values (or as text
// for the text commands).
fw::result<std::string> data_of(const request& req, bool text);

}  // namespace tovik::plugins::fs
