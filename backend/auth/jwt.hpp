// HS256 JSON Web Tokens. Verification accepts exactly one algorithm: the
// header must say "HS256" (so "none" and every other value fail) and the
// signature is compared in constant time.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tovik::auth {

enum class jwt_error { malformed, wrong_algorithm, bad_signature, expired };

std::string sign_jwt(const nlohmann::json& claims, const std::string& secret);

struct jwt_result {
    std::optional<nlohmann::json> claims;
    jwt_error error = jwt_error::malformed;
};

// `now` is seconds since the epoch; a token whose "exp" is not after it is
// expired. A token without "exp" is refused as malformed.
jwt_result verify_jwt(const std::string& token, const std::string& secret, std::int64_t now);

const char* describe(jwt_error e);

} // namespace tovik::auth
