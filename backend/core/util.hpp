// Small helpers shared by every subsystem: identifiers, time stamps,
// encodings and random tokens.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovik {

// Random version-4 UUID in lower-case text form.
std::string new_uuid();
bool is_uuid(std::string_view text);

// URL-safe random token with `bytes` bytes of entropy (no padding).
std::string random_token(std::size_t bytes);

// Time stamps are kept and answered in one fixed-width UTC form
// ("2026-01-02T03:04:05.123456+00:00") so that text order equals time order.
std::string format_timestamp(std::chrono::system_clock::time_point tp);
std::string now_timestamp();
std::optional<std::chrono::system_clock::time_point> parse_timestamp(std::string_view text);
std::int64_t unix_now();

std::string base64url_encode(std::string_view data);
std::optional<std::string> base64url_decode(std::string_view text);
std::string hex_encode(std::string_view data);
std::string sha256_hex(std::string_view data);

// Percent-decoding for paths (plus stays plus) and for query strings
// (plus means space, as URLSearchParams writes it).
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space);
std::string percent_encode(std::string_view text);

// Query string as ordered (name, value) pairs; repeated names stay repeated.
std::optional<std::vector<std::pair<std::string, std::string>>> parse_query_string(std::string_view query);

std::string to_lower(std::string_view text);
// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates
// or code points above U+10FFFF.
bool valid_utf8(std::string_view text);
bool constant_time_equal(std::string_view a, std::string_view b);

} // namespace tovik
