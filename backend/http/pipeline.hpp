// The request pipeline shared by every route: rate limit -> authenticate ->
// (handler validates its body and opens its own transaction) -> handler.
// Routes declare what they need (credential, error shape, rate class); the
// handler receives a resolved actor and never parses tokens itself.
#pragma once

#include "access/actor.hpp"
#include "core/config.hpp"
#include "db/database.hpp"
#include "http/server.hpp"

#include <nlohmann/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tovik::storage {
class object_store;
}
namespace tovik::rest {
class read_cache;
}

namespace tovik::http {

class attempt_limiter;

// How failures of a route are shaped for the client library part that calls it.
enum class error_shape { rest, auth, storage, function };

enum class credential {
    none,    // open (signed object addresses carry their own token)
    api_key, // publishable key required; a user token is optional
    user,    // publishable key and a valid user session required
    user_token_only, // a valid user session; no publishable key needed
};

enum class rate_class { normal, credential_attempt };

// Everything a handler may use besides its request.
struct services {
    config settings;
    db::database* database = nullptr;
    storage::object_store* objects = nullptr;
    std::string jwt_secret;
    // Answers of table reads kept until the next write; none when null.
    // Made by whoever starts the service, from settings.read_cache_bytes.
    std::shared_ptr<rest::read_cache> read_cache;
    // Where credential attempts are counted; in this process when null.
    std::shared_ptr<attempt_limiter> attempts;
};

struct call {
    request& req;
    std::string path;  // decoded path, without query
    std::string tail;  // the part of the path after the route's prefix
    std::vector<std::pair<std::string, std::string>> query;
    access::actor actor;
    std::string remote;
    services& svc;
    // The body, when the route streams it to a file instead of memory.
    const spooled_body* spooled = nullptr;
    // Where a handler leaves a body to be sent piece by piece (its answer
    // then carries the header and the Content-Length only).
    std::unique_ptr<body_source>* streamed = nullptr;

    std::string query_value(const std::string& name) const {
        for (const auto& [k, v] : query)
            if (k == name) return v;
        return {};
    }
    std::string header(bhttp::field f) const { return std::string(req[f]); }
    std::string header(const char* name) const { return std::string(req[name]); }
};

struct route {
    bhttp::verb method;
    std::string prefix; // matched as a prefix when it ends with '/', exactly otherwise
    error_shape shape;
    credential needs;
    rate_class rate = rate_class::normal;
    std::function<response(call&)> handle;
    // The body goes to a file (uploads), never into memory.
    bool body_to_file = false;
};

response json_response(bhttp::status status, const nlohmann::json& body, unsigned version = 11);

// Route tables of the subsystems.
std::vector<route> auth_routes();
std::vector<route> rest_routes();
std::vector<route> storage_routes();
std::vector<route> function_routes();

} // namespace tovik::http
