// Accounts and sessions: sign-up, password and refresh-token grants,
// current user, user update, sign-out and e-mail confirmation.
//
// Sessions are rows of auth_sessions; an access token names its session, so
// signing out ends the token at once. Refresh tokens are stored only as
// SHA-256 hashes and rotate on every use; a token used again within a short
// grace period (two tabs refreshing together) gets a fresh token for the
// same session, later reuse ends the session.
#include "access/rights_changes.hpp"
#include "auth/jwt.hpp"
#include "auth/password.hpp"
#include "core/errors.hpp"
#include "core/json_body.hpp"
#include "core/util.hpp"
#include "http/pipeline.hpp"

#include <iostream>
#include <regex>

namespace tovik::http {

namespace {

using nlohmann::json;

constexpr std::size_t k_min_password_length = 6;
constexpr std::size_t k_max_password_length = 1024;
constexpr std::int64_t k_refresh_reuse_grace_seconds = 10;
constexpr std::size_t k_refresh_token_bytes = 32;
// An account nobody confirmed, and an address change nobody confirmed, lapse
// after a day: the address is then free again for its real owner.
constexpr std::chrono::hours k_confirmation_lifetime{24};

[[noreturn]] void fail(error_category cat, const char* code, const std::string& message, json extra = nullptr) {
    throw api_error(cat, code, message, std::move(extra));
}

json body_of(call& c) {
    if (c.req.body().empty()) return json::object();
    auto parsed = parse_json_body(c.req.body());
    const json body = parsed ? std::move(*parsed) : json();
    if (!parsed || !body.is_object()) fail(error_category::invalid_input, "bad_json", "Could not parse request body as JSON");
    return body;
}

std::string normalize_email(const json& v) {
    if (!v.is_string()) fail(error_category::invalid_input, "validation_failed", "Unable to validate email address: invalid format");
    std::string e = to_lower(v.get<std::string>());
    while (!e.empty() && e.back() == ' ') e.pop_back();
    while (!e.empty() && e.front() == ' ') e.erase(e.begin());
    static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    if (e.size() > 254 || !std::regex_match(e, pattern))
        fail(error_category::invalid_input, "validation_failed", "Unable to validate email address: invalid format");
    return e;
}

std::string checked_password(const json& v) {
    if (!v.is_string() || v.get<std::string>().size() < k_min_password_length)
        fail(error_category::unprocessable, "weak_password", "Password should be at least 6 characters.",
             json{{"weak_password", {{"reasons", {"length"}}}}});
    if (v.get<std::string>().size() > k_max_password_length)
        fail(error_category::unprocessable, "weak_password", "Password is too long.",
             json{{"weak_password", {{"reasons", {"length"}}}}});
    return v.get<std::string>();
}

struct user_row {
    std::string id, email, password_hash;
    json metadata = json::object();
    json email_confirmed_at, last_sign_in_at;
    std::string created_at, updated_at;
};

std::optional<user_row> load_user(db::connection& conn, const db::dialect& d, const std::string& column,
                                  const std::string& value) {
    // `column` is one of our own two names ("id", "email").
    auto res = conn.query("SELECT id, email, password_hash, user_metadata, email_confirmed_at, last_sign_in_at, "
                          "created_at, updated_at FROM auth_users WHERE " + column + " = " + d.placeholder(1),
                          {value});
    if (res.rows.empty()) return std::nullopt;
    const auto& r = res.rows[0];
    auto text = [](const db::value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string(); };
    user_row u;
    u.id = text(r[0]);
    u.email = text(r[1]);
    u.password_hash = text(r[2]);
    u.metadata = json::parse(text(r[3]), nullptr, false);
    if (!u.metadata.is_object()) u.metadata = json::object();
    u.email_confirmed_at = std::holds_alternative<std::string>(r[4]) ? json(text(r[4])) : json(nullptr);
    u.last_sign_in_at = std::holds_alternative<std::string>(r[5]) ? json(text(r[5])) : json(nullptr);
    u.created_at = text(r[6]);
    u.updated_at = text(r[7]);
    return u;
}

std::string issuer(call& c) {
    const std::string host(c.req[bhttp::field::host]);
    return "http://" + (host.empty() ? std::string("localhost") : host) + "/auth/v1";
}

bool confirmation_lapsed(const std::string& since) {
    const auto at = parse_timestamp(since);
    return !at || std::chrono::system_clock::now() - *at > k_confirmation_lifetime;
}

// An account that was never confirmed and whose link has lapsed holds no
// address: it is removed so the address can be registered again.
void release_lapsed_account(db::connection& conn, const db::dialect& d, const std::string& email) {
    auto u = load_user(conn, d, "email", email);
    if (u && u->email_confirmed_at.is_null() && confirmation_lapsed(u->created_at))
        conn.execute("DELETE FROM auth_users WHERE id = " + d.placeholder(1), {u->id});
}

// Sends (to the log, in place of a mail) a link that proves the reader
// holds `email`.
void send_link(call& c, const char* type, const std::string& email, const std::string& token) {
    std::string link = issuer(c) + "/verify?type=" + type + "&token=" + token;
    const std::string redirect = c.query_value("redirect_to");
    if (!redirect.empty()) link += "&redirect_to=" + percent_encode(redirect);
    std::cerr << "auth: confirm " << email << ": " << link << "\n";
}

json app_metadata() { return {{"provider", "email"}, {"providers", {"email"}}}; }

json present_user(const user_row& u) {
    return {{"id", u.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", u.email},
            {"email_confirmed_at", u.email_confirmed_at},
            {"confirmed_at", u.email_confirmed_at},
            {"phone", ""},
            {"last_sign_in_at", u.last_sign_in_at},
            {"app_metadata", app_metadata()},
            {"user_metadata", u.metadata},
            {"identities", json::array()},
            {"created_at", u.created_at},
            {"updated_at", u.updated_at},
            {"is_anonymous", false}};
}

// Opens a session (or continues `session_id`) and answers the token set.
json issue_session(call& c, db::connection& conn, const user_row& u, std::string session_id) {
    const auto& d = c.svc.database->sql_dialect();
    const std::string now = now_timestamp();
    if (session_id.empty()) {
        session_id = new_uuid();
        conn.execute("INSERT INTO auth_sessions (id, user_id, created_at, refreshed_at) VALUES (" + d.placeholder(1) +
                         ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " + d.placeholder(3) + ")",
                     {session_id, u.id, now});
    } else {
        conn.execute("UPDATE auth_sessions SET refreshed_at = " + d.placeholder(1) + " WHERE id = " + d.placeholder(2),
                     {now, session_id});
    }
    const std::string refresh = random_token(k_refresh_token_bytes);
    conn.execute("INSERT INTO auth_refresh_tokens (token_hash, session_id, revoked_at, created_at) VALUES (" +
                     d.placeholder(1) + ", " + d.placeholder(2) + ", NULL, " + d.placeholder(3) + ")",
                 {sha256_hex(refresh), session_id, now});
    const std::int64_t iat = unix_now();
    const std::int64_t exp = iat + c.svc.settings.access_token_seconds;
    const json claims = {{"aud", "authenticated"},
                         {"exp", exp},
                         {"iat", iat},
                         {"iss", issuer(c)},
                         {"sub", u.id},
                         {"email", u.email},
                         {"phone", ""},
                         {"app_metadata", app_metadata()},
                         {"user_metadata", u.metadata},
                         {"role", "authenticated"},
                         {"aal", "aal1"},
                         {"amr", json::array({{{"method", "password"}, {"timestamp", iat}}})},
                         {"session_id", session_id},
                         {"is_anonymous", false}};
    return {{"access_token", auth::sign_jwt(claims, c.svc.jwt_secret)},
            {"token_type", "bearer"},
            {"expires_in", c.svc.settings.access_token_seconds},
            {"expires_at", exp},
            {"refresh_token", refresh},
            {"user", present_user(u)}};
}

response sign_up(call& c) {
    const json body = body_of(c);
    const std::string email = normalize_email(body.value("email", json()));
    const std::string password = checked_password(body.value("password", json()));
    json metadata = body.value("data", json::object());
    if (!metadata.is_object()) metadata = json::object();
    // Hashing is slow on purpose; do it before taking the write lock.
    const std::string hash = auth::hash_password(password);
    const bool confirm = c.svc.settings.require_email_confirmation;
    const std::string confirmation = confirm ? random_token(32) : std::string();
    json answer;
    bool already_registered = false, link_sent_again = false;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        if (confirm) release_lapsed_account(conn, d, email);
        if (auto existing = load_user(conn, d, "email", email)) {
            already_registered = true;
            // Someone who signs up again for an address nobody confirmed yet
            // gets a fresh link with the password just chosen; earlier links
            // stop working. Whoever opens the link holds the mailbox, which is
            // what makes the account theirs.
            if (confirm && existing->email_confirmed_at.is_null()) {
                conn.execute("UPDATE auth_users SET password_hash = " + d.placeholder(1) + ", user_metadata = " +
                                 d.placeholder(2) + ", confirmation_token_hash = " + d.placeholder(3) +
                                 ", updated_at = " + d.placeholder(4) + " WHERE id = " + d.placeholder(5),
                             {hash, metadata.dump(), sha256_hex(confirmation), now_timestamp(), existing->id});
                link_sent_again = true;
            }
            return;
        }
        const std::string now = now_timestamp();
        user_row u;
        u.id = new_uuid();
        u.email = email;
        u.metadata = metadata;
        u.created_at = u.updated_at = now;
        if (!confirm) u.email_confirmed_at = now, u.last_sign_in_at = now;
        conn.execute("INSERT INTO auth_users (id, email, password_hash, user_metadata, email_confirmed_at, "
                     "confirmation_token_hash, last_sign_in_at, created_at, updated_at) VALUES (" +
                         d.placeholder(1) + ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " + d.placeholder(4) +
                         ", " + d.placeholder(5) + ", " + d.placeholder(6) + ", " + d.placeholder(5) + ", " +
                         d.placeholder(7) + ", " + d.placeholder(7) + ")",
                     {u.id, email, hash, metadata.dump(), confirm ? db::value(nullptr) : db::value(now),
                      confirm ? db::value(sha256_hex(confirmation)) : db::value(nullptr), now});
        answer = confirm ? present_user(u) : issue_session(c, conn, u, "");
    });
    // No mail is sent: the confirmation link goes to the service log, which
    // only the operator reads.
    if (confirm && (!already_registered || link_sent_again)) send_link(c, "signup", email, confirmation);
    if (already_registered) fail(error_category::unprocessable, "user_already_exists", "User already registered");
    auto res = json_response(bhttp::status::ok, answer, c.req.version());
    res.set("X-Supabase-Api-Version", "2024-01-01");
    return res;
}

response password_grant(call& c, const json& body) {
    const std::string email = body.contains("email") && body["email"].is_string() ? to_lower(body["email"].get<std::string>()) : "";
    const std::string password = body.contains("password") && body["password"].is_string() ? body["password"].get<std::string>() : "";
    std::optional<user_row> user;
    c.svc.database->transact(false, [&](db::connection& conn) {
        user = load_user(conn, c.svc.database->sql_dialect(), "email", email);
    });
    // Verify against a stand-in hash when the account is unknown, so the
    // answer takes as long as for a wrong password.
    static const std::string stand_in = auth::hash_password(random_token(16));
    const bool ok = auth::verify_password(user ? user->password_hash : stand_in, password) && user;
    if (!ok) fail(error_category::invalid_input, "invalid_credentials", "Invalid login credentials");
    if (user->email_confirmed_at.is_null()) fail(error_category::invalid_input, "email_not_confirmed", "Email not confirmed");
    json answer;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        const std::string now = now_timestamp();
        conn.execute("UPDATE auth_users SET last_sign_in_at = " + d.placeholder(1) + " WHERE id = " + d.placeholder(2),
                     {now, user->id});
        user->last_sign_in_at = now;
        answer = issue_session(c, conn, *user, "");
    });
    return json_response(bhttp::status::ok, answer, c.req.version());
}

response refresh_grant(call& c, const json& body) {
    if (!body.contains("refresh_token") || !body["refresh_token"].is_string())
        fail(error_category::invalid_input, "validation_failed", "refresh_token required");
    const std::string hash = sha256_hex(body["refresh_token"].get<std::string>());
    json answer;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        auto res = conn.query("SELECT t.session_id, t.revoked_at, s.user_id FROM auth_refresh_tokens t JOIN auth_sessions s "
                              "ON s.id = t.session_id WHERE t.token_hash = " + d.placeholder(1),
                              {hash});
        if (res.rows.empty())
            fail(error_category::invalid_input, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        const std::string session = std::get<std::string>(res.rows[0][0]);
        const std::string user_id = std::get<std::string>(res.rows[0][2]);
        const auto& revoked = res.rows[0][1];
        const std::int64_t now = unix_now();
        if (std::holds_alternative<std::int64_t>(revoked)) {
            if (now - std::get<std::int64_t>(revoked) > k_refresh_reuse_grace_seconds) {
                // A rotated token came back long after: assume it was stolen
                // and end the whole session.
                conn.execute("DELETE FROM auth_sessions WHERE id = " + d.placeholder(1), {session});
                access::rights_may_have_shrunk();
                answer = nullptr;
                return;
            }
        } else {
            conn.execute("UPDATE auth_refresh_tokens SET revoked_at = " + d.placeholder(1) + " WHERE token_hash = " +
                             d.placeholder(2),
                         {now, hash});
        }
        auto user = load_user(conn, d, "id", user_id);
        if (!user) fail(error_category::invalid_input, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        answer = issue_session(c, conn, *user, session);
    });
    if (answer.is_null())
        fail(error_category::invalid_input, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    return json_response(bhttp::status::ok, answer, c.req.version());
}

response token(call& c) {
    const json body = body_of(c);
    const std::string grant = c.query_value("grant_type");
    if (grant == "password") return password_grant(c, body);
    if (grant == "refresh_token") return refresh_grant(c, body);
    fail(error_category::invalid_input, "validation_failed", "unsupported_grant_type");
}

response get_user(call& c) {
    std::optional<user_row> user;
    c.svc.database->transact(false, [&](db::connection& conn) {
        user = load_user(conn, c.svc.database->sql_dialect(), "id", *c.actor.user_id);
    });
    if (!user) fail(error_category::not_found, "user_not_found", "User not found");
    return json_response(bhttp::status::ok, present_user(*user), c.req.version());
}

response update_user(call& c) {
    const json body = body_of(c);
    std::optional<std::string> new_hash, new_email;
    if (body.contains("password") && !body["password"].is_null())
        new_hash = auth::hash_password(checked_password(body["password"]));
    if (body.contains("email") && !body["email"].is_null()) new_email = normalize_email(body["email"]);
    const bool confirm = c.svc.settings.require_email_confirmation;
    const std::string change_token = confirm ? random_token(32) : std::string();
    bool change_pending = false;
    json answer;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        auto user = load_user(conn, d, "id", *c.actor.user_id);
        if (!user) fail(error_category::not_found, "user_not_found", "User not found");
        if (body.contains("data") && body["data"].is_object())
            for (auto& [k, v] : body["data"].items()) user->metadata[k] = v;
        const std::string now = now_timestamp();
        if (new_email && *new_email != user->email) {
            if (confirm) release_lapsed_account(conn, d, *new_email);
            if (load_user(conn, d, "email", *new_email))
                fail(error_category::unprocessable, "email_exists", "A user with this email address has already been registered");
            if (confirm) {
                // The address changes only once the link sent to it is
                // opened: until then it is not proven to be the caller's, and
                // invitations addressed to it must not reach this account.
                conn.execute("DELETE FROM auth_email_changes WHERE user_id = " + d.placeholder(1), {user->id});
                conn.execute("INSERT INTO auth_email_changes (user_id, new_email, token_hash, created_at) VALUES (" +
                                 d.placeholder(1) + ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " +
                                 d.placeholder(4) + ")",
                             {user->id, *new_email, sha256_hex(change_token), now});
                change_pending = true;
            } else {
                user->email = *new_email;
            }
        }
        user->updated_at = now;
        conn.execute("UPDATE auth_users SET email = " + d.placeholder(1) + ", user_metadata = " + d.placeholder(2) +
                         ", updated_at = " + d.placeholder(3) + ", password_hash = COALESCE(" + d.placeholder(4) +
                         ", password_hash) WHERE id = " + d.placeholder(5),
                     {user->email, user->metadata.dump(), user->updated_at,
                      new_hash ? db::value(*new_hash) : db::value(nullptr), user->id});
        // A new password ends every other session with its refresh tokens:
        // whoever knew the old one keeps nothing.
        if (new_hash) {
            conn.execute("DELETE FROM auth_sessions WHERE user_id = " + d.placeholder(1) + " AND id <> " +
                             d.placeholder(2),
                         {user->id, c.actor.session_id});
            access::rights_may_have_shrunk();
        }
        answer = present_user(*user);
        if (change_pending) {
            answer["new_email"] = *new_email;
            answer["email_change_sent_at"] = now;
        }
    });
    if (change_pending) send_link(c, "email_change", *new_email, change_token);
    return json_response(bhttp::status::ok, answer, c.req.version());
}

response sign_out(call& c) {
    std::string scope = c.query_value("scope");
    if (scope.empty()) scope = "global";
    if (scope != "global" && scope != "local" && scope != "others")
        fail(error_category::invalid_input, "validation_failed", "Parameter scope must be one of global, local, others");
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        if (scope == "local")
            conn.execute("DELETE FROM auth_sessions WHERE id = " + d.placeholder(1), {c.actor.session_id});
        else if (scope == "global")
            conn.execute("DELETE FROM auth_sessions WHERE user_id = " + d.placeholder(1), {*c.actor.user_id});
        else
            conn.execute("DELETE FROM auth_sessions WHERE user_id = " + d.placeholder(1) + " AND id <> " + d.placeholder(2),
                         {*c.actor.user_id, c.actor.session_id});
        access::rights_may_have_shrunk();
    });
    response res(bhttp::status::no_content, c.req.version());
    return res;
}

// Confirmation links may lead back only to our own pages: the configured
// site, the desktop host's page origin and loopback development servers.
// Anything else would hand the fresh tokens in the address to a stranger.
bool redirect_allowed(const std::string& target, const config& cfg) {
    auto origin_of = [](const std::string& url) {
        const auto scheme = url.find("://");
        if (scheme == std::string::npos) return std::string();
        const auto end = url.find_first_of("/?#", scheme + 3);
        return to_lower(url.substr(0, end));
    };
    const std::string origin = origin_of(target);
    // "http://localhost:3000@evil.example" names evil.example: user info,
    // backslashes and anything but digits after the colon are refused.
    if (origin.empty() || origin.find_first_of("@\\") != std::string::npos) return false;
    if (origin == origin_of(cfg.site_url) || origin == "tovik://localhost") return true;
    for (const std::string loop : {"http://localhost", "http://127.0.0.1"}) {
        if (origin == loop) return true;
        if (origin.rfind(loop + ":", 0) == 0) {
            const std::string port = origin.substr(loop.size() + 1);
            if (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos)
                return true;
        }
    }
    return false;
}

response verify(call& c) {
    const std::string token = c.query_value("token");
    const std::string type = c.query_value("type");
    if (token.empty() || (type != "signup" && type != "email_change"))
        fail(error_category::invalid_input, "validation_failed", "Verify requires a token and the type signup or email_change");
    json session;
    auto lapsed = [] { fail(error_category::permission, "otp_expired", "Email link is invalid or has expired"); };
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        const std::string now = now_timestamp();
        std::string id;
        if (type == "signup") {
            auto res = conn.query("SELECT id, created_at FROM auth_users WHERE confirmation_token_hash = " +
                                      d.placeholder(1),
                                  {sha256_hex(token)});
            if (res.rows.empty() || confirmation_lapsed(std::get<std::string>(res.rows[0][1]))) lapsed();
            id = std::get<std::string>(res.rows[0][0]);
            conn.execute("UPDATE auth_users SET email_confirmed_at = " + d.placeholder(1) +
                             ", confirmation_token_hash = NULL, last_sign_in_at = " + d.placeholder(1) + " WHERE id = " +
                             d.placeholder(2),
                         {now, id});
        } else {
            auto res = conn.query("SELECT user_id, new_email, created_at FROM auth_email_changes WHERE token_hash = " +
                                      d.placeholder(1),
                                  {sha256_hex(token)});
            if (res.rows.empty() || confirmation_lapsed(std::get<std::string>(res.rows[0][2]))) lapsed();
            id = std::get<std::string>(res.rows[0][0]);
            const std::string email = std::get<std::string>(res.rows[0][1]);
            conn.execute("DELETE FROM auth_email_changes WHERE user_id = " + d.placeholder(1), {id});
            // Someone may have taken the address while the link waited.
            release_lapsed_account(conn, d, email);
            if (load_user(conn, d, "email", email))
                fail(error_category::unprocessable, "email_exists", "A user with this email address has already been registered");
            conn.execute("UPDATE auth_users SET email = " + d.placeholder(1) + ", email_confirmed_at = " +
                             d.placeholder(2) + ", last_sign_in_at = " + d.placeholder(2) + ", updated_at = " +
                             d.placeholder(2) + " WHERE id = " + d.placeholder(3),
                         {email, now, id});
        }
        auto user = load_user(conn, d, "id", id);
        session = issue_session(c, conn, *user, "");
    });
    std::string target = c.query_value("redirect_to");
    if (target.empty() || !redirect_allowed(target, c.svc.settings)) target = c.svc.settings.site_url;
    const std::string fragment = "access_token=" + session["access_token"].get<std::string>() +
                                 "&expires_at=" + std::to_string(session["expires_at"].get<std::int64_t>()) +
                                 "&expires_in=" + std::to_string(session["expires_in"].get<std::int64_t>()) +
                                 "&refresh_token=" + session["refresh_token"].get<std::string>() +
                                 "&token_type=bearer&type=" + type;
    response res(bhttp::status::see_other, c.req.version());
    res.set(bhttp::field::location, target + "#" + fragment);
    res.set(bhttp::field::cache_control, "no-store");
    return res;
}

response settings(call& c) {
    return json_response(bhttp::status::ok,
                         {{"external", {{"email", true}}},
                          {"disable_signup", false},
                          {"mailer_autoconfirm", !c.svc.settings.require_email_confirmation}},
                         c.req.version());
}

response health(call& c) {
    return json_response(bhttp::status::ok, {{"name", "tovik-backend"}, {"description", "accounts"}}, c.req.version());
}

} // namespace

std::vector<route> auth_routes() {
    using v = bhttp::verb;
    return {
        {v::post, "/auth/v1/signup", error_shape::auth, credential::api_key, rate_class::credential_attempt, sign_up},
        {v::post, "/auth/v1/token", error_shape::auth, credential::api_key, rate_class::credential_attempt, token},
        {v::get, "/auth/v1/user", error_shape::auth, credential::user, rate_class::normal, get_user},
        {v::put, "/auth/v1/user", error_shape::auth, credential::user, rate_class::normal, update_user},
        {v::post, "/auth/v1/logout", error_shape::auth, credential::user, rate_class::normal, sign_out},
        {v::get, "/auth/v1/verify", error_shape::auth, credential::none, rate_class::credential_attempt, verify},
        {v::get, "/auth/v1/settings", error_shape::auth, credential::api_key, rate_class::normal, settings},
        {v::get, "/auth/v1/health", error_shape::auth, credential::none, rate_class::normal, health},
    };
}

} // namespace tovik::http
