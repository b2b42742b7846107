// Typed failures that end a request. Each carries a category; the one place
// that turns a category into an HTTP status is status_of() below, so a
// handler never picks a status code by hand.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace tovik {

enum class error_category {
    invalid_input,   // 400: the request itself is malformed or names unknown things
    unauthenticated, // 401: no or bad credentials
    permission,      // 403: a known actor asked for something the row rules refuse
    not_found,       // 404: the addressed resource does not exist
    not_acceptable,  // 406: single-object answer requested but not exactly one row
    conflict,        // 409: a constraint (unique key, foreign key) refused the write
    too_large,       // 413: body or quota exceeds a limit
    unprocessable,   // 422: well-formed request the account rules refuse
    rate_limited,    // 429
    internal,        // 500: a fault of ours; details never reach the client
};

int status_of(error_category category);

// The error body mirrors what the client library parses for the table API
// ({code, message, details, hint}); the auth and storage routes reshape it.
class api_error : public std::runtime_error {
public:
    api_error(error_category category, std::string code, std::string message,
              nlohmann::json details = nullptr, nlohmann::json hint = nullptr)
        : std::runtime_error(message), category_(category), code_(std::move(code)),
          details_(std::move(details)), hint_(std::move(hint)) {}

    error_category category() const { return category_; }
    int status() const { return status_of(category_); }
    const std::string& code() const { return code_; }
    const nlohmann::json& details() const { return details_; }
    const nlohmann::json& hint() const { return hint_; }

    nlohmann::json to_json() const {
        return {{"code", code_}, {"message", what()}, {"details", details_}, {"hint", hint_}};
    }

private:
    error_category category_;
    std::string code_;
    nlohmann::json details_;
    nlohmann::json hint_;
};

inline int status_of(error_category category) {
    switch (category) {
    case error_category::invalid_input: return 400;
    case error_category::unauthenticated: return 401;
    case error_category::permission: return 403;
    case error_category::not_found: return 404;
    case error_category::not_acceptable: return 406;
    case error_category::conflict: return 409;
    case error_category::too_large: return 413;
    case error_category::unprocessable: return 422;
    case error_category::rate_limited: return 429;
    case error_category::internal: return 500;
    }
    return 500;
}

} // namespace tovik
