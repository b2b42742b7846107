#include "auth/jwt.hpp"

#include "core/json_body.hpp"
#include "core/util.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace tovik::auth {

namespace {

std::string hmac_sha256(const std::string& key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), out, &len);
    return std::string(reinterpret_cast<char*>(out), len);
}

} // namespace

std::string sign_jwt(const nlohmann::json& claims, const std::string& secret) {
    const std::string header = base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
    const std::string payload = base64url_encode(claims.dump());
    const std::string input = header + "." + payload;
    return input + "." + base64url_encode(hmac_sha256(secret, input));
}

jwt_result verify_jwt(const std::string& token, const std::string& secret, std::int64_t now) {
    jwt_result r;
    const auto d1 = token.find('.');
    const auto d2 = d1 == std::string::npos ? std::string::npos : token.find('.', d1 + 1);
    if (d1 == std::string::npos || d2 == std::string::npos || token.find('.', d2 + 1) != std::string::npos ||
        token.size() > 16384)
        return r;
    auto header_raw = base64url_decode(std::string_view(token).substr(0, d1));
    auto payload_raw = base64url_decode(std::string_view(token).substr(d1 + 1, d2 - d1 - 1));
    auto signature = base64url_decode(std::string_view(token).substr(d2 + 1));
    if (!header_raw || !payload_raw || !signature) return r;
    // The header is read before the signature is known to be ours: parse it
    // with the nesting limit.
    const auto parsed_header = parse_json_body(*header_raw);
    if (!parsed_header || !parsed_header->is_object()) return r;
    const auto& header = *parsed_header;
    if (!header.contains("alg") || header["alg"] != "HS256") {
        r.error = jwt_error::wrong_algorithm;
        return r;
    }
    const std::string expected = hmac_sha256(secret, std::string_view(token).substr(0, d2));
    if (!constant_time_equal(expected, *signature)) {
        r.error = jwt_error::bad_signature;
        return r;
    }
    auto claims = nlohmann::json::parse(*payload_raw, nullptr, false);
    if (claims.is_discarded() || !claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number()) return r;
    if (claims["exp"].get<double>() <= static_cast<double>(now)) {
        r.error = jwt_error::expired;
        return r;
    }
    r.claims = std::move(claims);
    return r;
}

const char* describe(jwt_error e) {
    switch (e) {
    case jwt_error::malformed: return "invalid JWT: unable to parse or verify signature, token is malformed";
    case jwt_error::wrong_algorithm: return "invalid JWT: unable to parse or verify signature, signing method is invalid";
    case jwt_error::bad_signature: return "invalid JWT: unable to parse or verify signature, signature is invalid";
    case jwt_error::expired: return "JWT expired";
    }
    return "invalid JWT";
}

} // namespace tovik::auth
