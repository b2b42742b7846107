// Token verification refuses every forgery the robustness list names.
#include "auth/jwt.hpp"
#include "core/util.hpp"

#include <gtest/gtest.h>

namespace tovik::auth {
namespace {

const std::string k_secret = "test-secret-that-is-long-enough-for-hs256";
const nlohmann::json k_claims = {{"sub", "u"}, {"session_id", "s"}, {"exp", 2000}};

std::string with_header(const std::string& header_json, const nlohmann::json& claims, const std::string& sig) {
    return base64url_encode(header_json) + "." + base64url_encode(claims.dump()) + "." + sig;
}

TEST(jwt, round_trip) {
    const auto r = verify_jwt(sign_jwt(k_claims, k_secret), k_secret, 1000);
    ASSERT_TRUE(r.claims);
    EXPECT_EQ((*r.claims)["sub"], "u");
}

struct forged {
    const char* name;
    std::string token;
    jwt_error error;
};

TEST(jwt, refuses_forgeries) {
    const std::string good = sign_jwt(k_claims, k_secret);
    const std::string sig = good.substr(good.rfind('.') + 1);
    const forged cases[] = {
        {"alg none", with_header(R"({"alg":"none","typ":"JWT"})", k_claims, ""), jwt_error::wrong_algorithm},
        {"alg None", with_header(R"({"alg":"None"})", k_claims, sig), jwt_error::wrong_algorithm},
        {"alg HS512", with_header(R"({"alg":"HS512"})", k_claims, sig), jwt_error::wrong_algorithm},
        {"no alg", with_header(R"({"typ":"JWT"})", k_claims, sig), jwt_error::wrong_algorithm},
        {"other secret", sign_jwt(k_claims, "another-secret"), jwt_error::bad_signature},
        {"changed claims", with_header(R"({"alg":"HS256","typ":"JWT"})", {{"sub", "admin"}, {"exp", 2000}}, sig),
         jwt_error::bad_signature},
        {"expired", sign_jwt({{"sub", "u"}, {"exp", 999}}, k_secret), jwt_error::expired},
        {"expires now", sign_jwt({{"sub", "u"}, {"exp", 1000}}, k_secret), jwt_error::expired},
        {"no exp", sign_jwt({{"sub", "u"}}, k_secret), jwt_error::malformed},
        {"two parts", "abc.def", jwt_error::malformed},
        {"four parts", good + ".x", jwt_error::malformed},
        {"not base64", "!!!.???.***", jwt_error::malformed},
        {"header not json", base64url_encode("nope") + "." + base64url_encode("{}") + ".x", jwt_error::malformed},
        {"empty", "", jwt_error::malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = verify_jwt(c.token, k_secret, 1000);
        EXPECT_FALSE(r.claims);
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace
} // namespace tovik::auth
