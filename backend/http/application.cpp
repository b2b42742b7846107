#include "http/application.hpp"

#include "auth/jwt.hpp"
#include "core/errors.hpp"
#include "core/util.hpp"
#include "rest/read_cache.hpp"
#include "storage/object_store.hpp"

#include <algorithm>
#include <iostream>

namespace tovik::http {

namespace {

// Headers the page may read from our answers (counts, API version).
constexpr const char* k_exposed_headers =
    "Content-Range, Content-Length, Content-Type, Content-Profile, Range-Unit, X-Supabase-Api-Version, Location";
constexpr const char* k_allowed_methods = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";
constexpr const char* k_default_allowed_headers =
    "authorization, x-client-info, apikey, content-type, x-retry-count, x-supabase-api-version, accept-profile, "
    "content-profile, prefer, range, x-upsert, cache-control, x-metadata";

// Bearer tokens are not ambient credentials (no cookies are used), so any
// page origin may call us: the web site, the desktop host's own page origin
// and a canvas that loads an image with crossOrigin="anonymous".
void add_cors(response& res) {
    res.set(bhttp::field::access_control_allow_origin, "*");
    res.set(bhttp::field::access_control_expose_headers, k_exposed_headers);
    res.set("Cross-Origin-Resource-Policy", "cross-origin");
}

bool header_list_is_safe(beast::string_view v) {
    for (char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == ',' || c == ' '))
            return false;
    return v.size() < 2048;
}

response preflight(const request& req) {
    response res(bhttp::status::no_content, req.version());
    add_cors(res);
    res.set(bhttp::field::access_control_allow_methods, k_allowed_methods);
    const auto asked = req[bhttp::field::access_control_request_headers];
    res.set(bhttp::field::access_control_allow_headers,
            !asked.empty() && header_list_is_safe(asked) ? std::string(asked) : std::string(k_default_allowed_headers));
    res.set(bhttp::field::access_control_max_age, "86400");
    if (req["Access-Control-Request-Private-Network"] == "true") res.set("Access-Control-Allow-Private-Network", "true");
    return res;
}

response render_error(const api_error& e, error_shape shape, unsigned version) {
    nlohmann::json body;
    switch (shape) {
    case error_shape::rest:
        body = e.to_json();
        break;
    case error_shape::auth:
        body = {{"code", e.code()}, {"error_code", e.code()}, {"msg", e.what()}, {"message", e.what()}};
        if (e.details().is_object())
            for (auto& [k, v] : e.details().items()) body[k] = v;
        break;
    case error_shape::storage:
        body = {{"statusCode", std::to_string(e.status())}, {"error", e.code()}, {"message", e.what()}};
        break;
    case error_shape::function:
        body = {{"success", false}, {"error", e.what()}};
        break;
    }
    auto res = json_response(static_cast<bhttp::status>(e.status()), body, version);
    if (shape == error_shape::auth) res.set("X-Supabase-Api-Version", "2024-01-01");
    return res;
}

bool route_matches(const route& r, bhttp::verb method, const std::string& path) {
    if (r.method != method && !(method == bhttp::verb::head && r.method == bhttp::verb::get)) return false;
    if (!r.prefix.empty() && r.prefix.back() == '/') return path.size() > r.prefix.size() && path.rfind(r.prefix, 0) == 0;
    return path == r.prefix;
}

} // namespace

response json_response(bhttp::status status, const nlohmann::json& body, unsigned version) {
    response res(status, version);
    res.set(bhttp::field::content_type, "application/json; charset=utf-8");
    // Messages may quote client text; bytes that are not UTF-8 become
    // U+FFFD rather than fail the answer.
    res.body() = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return res;
}

application::application(services svc)
    : svc_(std::move(svc)),
      attempts_(svc_.attempts ? svc_.attempts : std::make_shared<memory_attempt_limiter>()) {
    for (auto* list : {&auth_routes, &rest_routes, &storage_routes, &function_routes})
        for (auto& r : (*list)()) routes_.push_back(std::move(r));
}

struct application::admitted_call final : admitted {
    routed r;
    error_shape shape;
    access::actor who;
};

admission application::admit(const request_header& h, const std::string& remote) {
    admission a;
    a.body_limit = k_json_body_limit;
    if (h.method() == bhttp::verb::options) return a;
    error_shape shape = error_shape::rest;
    try {
        routed r = find_route(h, shape);
        // Credentials are checked before a byte of the body is read: a peer
        // without them cannot make the service hold or store anything.
        access::actor who = authenticate(h, r.query, r.found->needs);
        if (r.found->body_to_file) {
            a.body_limit = k_upload_body_limit;
            if (svc_.objects) a.spool = svc_.objects->new_spool_path();
        }
        auto ticket = std::make_unique<admitted_call>();
        ticket->r = std::move(r);
        ticket->shape = shape;
        ticket->who = std::move(who);
        a.ticket = std::move(ticket);
    } catch (const api_error& e) {
        a.refusal = render_error(e, shape, h.version());
        add_cors(*a.refusal);
    }
    return a;
}

bool application::allow(const request& req, const std::string& remote, rate_class rate) {
    if (rate == rate_class::normal) return true;
    return attempts_->allow(client_address(req, remote), svc_.settings.auth_attempts_per_minute);
}

std::string application::client_address(const request& req, const std::string& peer) const {
    const auto& proxies = svc_.settings.trusted_proxies;
    if (std::find(proxies.begin(), proxies.end(), peer) == proxies.end()) return peer;
    // The proxy appends the address it saw to whatever the client sent, so
    // only the last entry (of the last such header) is its word; a request
    // without one came from the proxy itself.
    std::string last;
    for (const auto& field : req.base())
        if (beast::iequals(field.name_string(), "X-Forwarded-For")) last = std::string(field.value());
    const auto comma = last.rfind(',');
    std::string address = comma == std::string::npos ? last : last.substr(comma + 1);
    const auto start = address.find_first_not_of(" \t");
    const auto end = address.find_last_not_of(" \t");
    if (start == std::string::npos || end - start + 1 > 64) return peer;
    return address.substr(start, end - start + 1);
}

access::actor application::authenticate(const request_header& h,
                                        const std::vector<std::pair<std::string, std::string>>& query,
                                        credential needs) {
    access::actor who;
    if (needs == credential::none) return who;
    const std::string& key = svc_.settings.publishable_key;
    if (needs != credential::user_token_only) {
        std::string apikey(h["apikey"]);
        if (apikey.empty())
            for (const auto& [k, v] : query)
                if (k == "apikey") {
                    apikey = v;
                    break;
                }
        if (apikey.empty())
            throw api_error(error_category::unauthenticated, "no_api_key", "No API key found in request",
                            nullptr, "No `apikey` request header or url param was found.");
        if (!constant_time_equal(apikey, key))
            throw api_error(error_category::unauthenticated, "invalid_api_key", "Invalid API key", nullptr,
                            "Double check your Supabase `anon` or `service_role` API key.");
    }
    const std::string auth(h[bhttp::field::authorization]);
    std::string token;
    if (auth.size() > 7 && (auth.rfind("Bearer ", 0) == 0 || auth.rfind("bearer ", 0) == 0)) token = auth.substr(7);
    if (token.empty() || constant_time_equal(token, key)) {
        if (needs == credential::user || needs == credential::user_token_only)
            throw api_error(error_category::unauthenticated, "no_authorization",
                            "This endpoint requires a valid Bearer token");
        return who;
    }
    std::optional<verified_token> claims;
    {
        std::lock_guard lock(token_mutex_);
        auto it = verified_tokens_.find(token);
        if (it != verified_tokens_.end()) claims = it->second;
    }
    if (claims && claims->exp <= static_cast<double>(unix_now()))
        throw api_error(error_category::unauthenticated, "PGRST303", auth::describe(auth::jwt_error::expired));
    if (!claims) {
        auto verified = auth::verify_jwt(token, svc_.jwt_secret, unix_now());
        if (!verified.claims)
            throw api_error(error_category::unauthenticated,
                            verified.error == auth::jwt_error::expired ? "PGRST303" : "PGRST301",
                            auth::describe(verified.error));
        const nlohmann::json& all = *verified.claims;
        auto text_claim = [&](const char* name) -> std::optional<std::string> {
            if (!all.contains(name) || !all[name].is_string()) return std::nullopt;
            return all[name].get<std::string>();
        };
        claims = verified_token{all["exp"].get<double>(), text_claim("sub"), text_claim("session_id")};
        std::lock_guard lock(token_mutex_);
        if (verified_tokens_.size() >= k_verified_token_cache) verified_tokens_.clear();
        verified_tokens_.emplace(token, *claims);
    }
    if (!claims->sub || !claims->session_id)
        throw api_error(error_category::unauthenticated, "PGRST301", "invalid JWT: missing claims");
    const std::string& sub = *claims->sub;
    const std::string& session = *claims->session_id;
    // A signed-out or deleted session ends every token issued for it, not
    // only when the token expires.
    std::string email;
    bool live = false;
    // Observed before the query, so an entry never outlives a write that
    // its read could have missed.
    const auto generation = svc_.database->generation();
    const std::string session_key = session + '\n' + sub;
    if (generation) {
        std::lock_guard lock(session_mutex_);
        auto it = live_sessions_.find(session_key);
        if (it != live_sessions_.end() && it->second.generation == *generation) {
            live = true;
            email = it->second.email;
        }
    }
    if (!live) {
        svc_.database->transact(false, [&](db::connection& conn) {
            const auto& d = svc_.database->sql_dialect();
            auto res = conn.query("SELECT u.email, u.email_confirmed_at FROM auth_sessions s JOIN auth_users u ON "
                                  "u.id = s.user_id WHERE s.id = " +
                                      d.placeholder(1) + " AND s.user_id = " + d.placeholder(2),
                                  {session, sub});
            if (!res.rows.empty()) {
                live = true;
                // Only a confirmed address speaks for the caller (invitations
                // are matched by it).
                if (std::holds_alternative<std::string>(res.rows[0][1])) email = std::get<std::string>(res.rows[0][0]);
            }
        });
        // Only live sessions are kept: a token of an ended session always
        // asks the database again.
        if (live && generation) {
            std::lock_guard lock(session_mutex_);
            if (*generation > session_generation_) {
                live_sessions_.clear();
                session_generation_ = *generation;
            }
            if (*generation == session_generation_) {
                if (live_sessions_.size() >= k_live_session_cache) live_sessions_.clear();
                live_sessions_.insert_or_assign(session_key, live_session{*generation, email});
            }
        }
    }
    if (!live)
        throw api_error(error_category::permission, "session_not_found",
                        "Session from session_id claim in JWT does not exist");
    who.user_id = sub;
    who.email = to_lower(email);
    who.session_id = session;
    return who;
}

response application::handle(request& req, const std::string& remote, const spooled_body* spooled,
                             std::unique_ptr<body_source>* streamed) {
    std::unique_ptr<body_source> source;
    response res = [&] {
        if (req.method() == bhttp::verb::options) return preflight(req);
        return dispatch(req, remote, spooled, &source, nullptr);
    }();
    return finish(req, std::move(res), source, streamed);
}

response application::handle_admitted(request& req, const std::string& remote, std::unique_ptr<body_source>* streamed,
                                      admitted& ticket) {
    auto* mine = dynamic_cast<admitted_call*>(&ticket);
    std::unique_ptr<body_source> source;
    response res = dispatch(req, remote, nullptr, &source, mine);
    return finish(req, std::move(res), source, streamed);
}

response application::finish(request& req, response res, std::unique_ptr<body_source>& source,
                             std::unique_ptr<body_source>* streamed) {
    add_cors(res);
    if (req.method() == bhttp::verb::head) {
        // Keep the length the GET would have had (set already when its body
        // would have been streamed), send no bytes.
        if (!res.has_content_length()) {
            const auto size = res.body().size();
            res.body().clear();
            res.content_length(size);
        }
        return res;
    }
    if (source) {
        if (streamed) {
            *streamed = std::move(source);
        } else {
            // A caller that takes whole answers (tests in-process).
            for (std::string piece; !(piece = source->next()).empty();) res.body() += piece;
        }
    }
    return res;
}

application::routed application::find_route(const request_header& h, error_shape& shape) const {
    const std::string target(h.target());
    const auto qpos = target.find('?');
    const auto decoded = percent_decode(target.substr(0, qpos), false);
    using pairs = std::vector<std::pair<std::string, std::string>>;
    const std::optional<pairs> query =
        qpos == std::string::npos ? std::optional<pairs>(pairs{}) : parse_query_string(std::string_view(target).substr(qpos + 1));
    if (target.rfind("/auth/", 0) == 0) shape = error_shape::auth;
    else if (target.rfind("/storage/", 0) == 0) shape = error_shape::storage;
    else if (target.rfind("/functions/", 0) == 0) shape = error_shape::function;
    // Table, column and object names are text; bytes that are not UTF-8
    // would otherwise travel into messages and statements.
    const bool text = decoded && query && valid_utf8(*decoded) &&
                      std::all_of(query->begin(), query->end(), [](const auto& kv) {
                          return valid_utf8(kv.first) && valid_utf8(kv.second);
                      });
    if (!text || decoded->find('\0') != std::string::npos)
        throw api_error(error_category::invalid_input, "PGRST100", "Malformed request address");
    bool path_known = false;
    for (const auto& r : routes_) {
        if (route_matches(r, h.method(), *decoded)) {
            shape = r.shape;
            return routed{&r, *decoded, *query};
        }
        if (route_matches(r, r.method, *decoded)) path_known = true;
    }
    if (path_known) throw api_error(error_category::invalid_input, "method_not_allowed", "Method not allowed");
    throw api_error(error_category::not_found, "not_found", "Not found");
}

response application::dispatch(request& req, const std::string& remote, const spooled_body* spooled,
                               std::unique_ptr<body_source>* streamed, admitted_call* ticket) {
    error_shape shape = ticket ? ticket->shape : error_shape::rest;
    try {
        routed r = ticket ? std::move(ticket->r) : find_route(req, shape);
        if (!allow(req, remote, r.found->rate))
            throw api_error(error_category::rate_limited, "over_request_rate_limit",
                            "Request rate limit reached");
        call c{req, r.path, r.path.substr(r.found->prefix.size()), std::move(r.query), {}, remote, svc_, spooled, streamed};
        // A request with a body is checked again once the body has come: the
        // session may have ended while it was arriving.
        c.actor = ticket ? std::move(ticket->who) : authenticate(req, c.query, r.found->needs);
        return r.found->handle(c);
    } catch (const api_error& e) {
        return render_error(e, shape, req.version());
    } catch (const nlohmann::json::exception& e) {
        return render_error(api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json"), shape,
                            req.version());
    } catch (const std::exception& e) {
        // Details of our own faults stay in the log; the client learns only
        // that something failed.
        // The path only: a query may carry a signed address's token.
        const std::string target(req.target());
        std::cerr << "error: " << req.method_string() << " " << target.substr(0, target.find('?')) << ": " << e.what()
                  << "\n";
        return render_error(api_error(error_category::internal, "internal", "Internal server error"), shape,
                            req.version());
    }
}

} // namespace tovik::http
