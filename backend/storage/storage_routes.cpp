// The private bucket "user-uploads": upload (multipart or raw body, with or
// without overwrite), removal of a list of paths, authenticated download and
// signed addresses that work without credentials until they expire.
//
// Object rules:
// | actor                                   | write/remove | read and sign |
// |-----------------------------------------|--------------|---------------|
// | first path segment is the caller's id   | yes          | yes           |
// | object of a project the caller can read | no           | yes           |
// | anyone else, anonymous                  | no           | no            |
// An object belongs to a project through a files row naming its path, or
// through a portrait path "<user>/characters/<project>/...".
#include "access/project_access.hpp"
#include "auth/jwt.hpp"
#include "core/errors.hpp"
#include "core/json_body.hpp"
#include "core/util.hpp"
#include "http/pipeline.hpp"
#include "storage/object_store.hpp"

namespace tovik::http {

namespace {

using nlohmann::json;

constexpr const char* k_bucket = "user-uploads";
constexpr std::int64_t k_max_signed_seconds = 60LL * 60 * 24 * 365;
constexpr std::size_t k_max_object_name = 1024;
constexpr std::size_t k_max_remove_paths = 1000;
const char* const k_quota_message = "This upload would exceed your available Supabase storage quota.";

[[noreturn]] void not_found() {
    throw api_error(error_category::not_found, "not_found", "Object not found");
}

// Object names are checked before they are used anywhere: no empty, "." or
// ".." segments, no backslashes, control characters or URL delimiters.
std::string checked_name(const std::string& name) {
    if (name.empty() || name.size() > k_max_object_name)
        throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..")
            throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
        start = end + 1;
    }
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '\\' || ch == '?' || ch == '#')
            throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
    return name;
}

// Splits "<bucket>/<name>" and checks both.
std::string object_name(const std::string& tail) {
    const auto slash = tail.find('/');
    const std::string bucket = tail.substr(0, slash);
    if (bucket != k_bucket) throw api_error(error_category::not_found, "Bucket not found", "Bucket not found");
    if (slash == std::string::npos) throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key");
    return checked_name(tail.substr(slash + 1));
}

std::string owner_segment(const std::string& name) { return name.substr(0, name.find('/')); }

bool owns(const access::actor& who, const std::string& name) { return who.user_id && *who.user_id == owner_segment(name); }

bool may_read(db::connection& conn, const db::dialect& d, const access::actor& who, const std::string& name) {
    if (owns(who, name)) return true;
    access::access_context ctx(conn, d, who);
    auto rows = conn.query("SELECT project_id FROM files WHERE file_path = " + d.placeholder(1) +
                               " AND project_id IS NOT NULL",
                           {name});
    for (const auto& r : rows.rows)
        if (access::can_read_content(ctx.role_in(std::get<std::string>(r[0])))) return true;
    // "<user>/characters/<project>/<character>/<file>"
    const auto p1 = name.find('/');
    if (name.compare(p1 + 1, 11, "characters/") == 0) {
        const auto start = p1 + 12;
        const auto end = name.find('/', start);
        if (end != std::string::npos && access::can_read_content(ctx.role_in(name.substr(start, end - start))))
            return true;
    }
    return false;
}

struct stored_object {
    std::string blob_id, mime, cache_control;
    std::int64_t size = 0;
};

std::optional<stored_object> find_object(db::connection& conn, const db::dialect& d, const std::string& name) {
    auto res = conn.query("SELECT blob_id, mime_type, cache_control, size FROM storage_objects WHERE bucket = " +
                              d.placeholder(1) + " AND name = " + d.placeholder(2),
                          {std::string(k_bucket), name});
    if (res.rows.empty()) return std::nullopt;
    const auto& r = res.rows[0];
    auto text = [](const db::value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string(); };
    return stored_object{text(r[0]), text(r[1]), text(r[2]), std::get<std::int64_t>(r[3])};
}

struct upload_body {
    std::string bytes, mime, cache_control;
};

std::string header_param(const std::string& header, const std::string& key) {
    const auto pos = header.find(key + "=");
    if (pos == std::string::npos) return {};
    std::size_t start = pos + key.size() + 1;
    if (start < header.size() && header[start] == '"') {
        const auto end = header.find('"', start + 1);
        return header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const auto end = header.find(';', start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

upload_body parse_upload(call& c) {
    upload_body out;
    const std::string type = c.header(bhttp::field::content_type);
    if (to_lower(type).rfind("multipart/form-data", 0) != 0) {
        out.bytes = std::move(c.req.body());
        out.mime = type;
        const std::string cc = c.header(bhttp::field::cache_control);
        out.cache_control = cc.empty() ? "max-age=3600" : cc;
        return out;
    }
    const std::string boundary = header_param(type, "boundary");
    if (boundary.empty() || boundary.size() > 200)
        throw api_error(error_category::invalid_input, "InvalidRequest", "Malformed multipart body");
    const std::string& body = c.req.body();
    const std::string delim = "--" + boundary;
    std::size_t pos = body.find(delim);
    bool have_file = false;
    while (pos != std::string::npos) {
        pos += delim.size();
        if (body.compare(pos, 2, "--") == 0) break;
        if (body.compare(pos, 2, "\r\n") != 0) break;
        pos += 2;
        const auto header_end = body.find("\r\n\r\n", pos);
        if (header_end == std::string::npos) break;
        const std::string headers = body.substr(pos, header_end - pos);
        const auto content_start = header_end + 4;
        const auto next = body.find("\r\n" + delim, content_start);
        if (next == std::string::npos) break;
        std::string disposition, part_type;
        std::size_t line_start = 0;
        while (line_start < headers.size()) {
            auto line_end = headers.find("\r\n", line_start);
            if (line_end == std::string::npos) line_end = headers.size();
            const std::string line = headers.substr(line_start, line_end - line_start);
            const std::string lower = to_lower(line);
            if (lower.rfind("content-disposition:", 0) == 0) disposition = line;
            else if (lower.rfind("content-type:", 0) == 0) part_type = line.substr(13);
            line_start = line_end + 2;
        }
        while (!part_type.empty() && part_type.front() == ' ') part_type.erase(part_type.begin());
        const std::string name = header_param(disposition, "name");
        const bool is_file = disposition.find("filename=") != std::string::npos || name.empty();
        if (is_file && !have_file) {
            out.bytes = body.substr(content_start, next - content_start);
            out.mime = part_type;
            have_file = true;
        } else if (name == "cacheControl") {
            out.cache_control = "max-age=" + body.substr(content_start, next - content_start);
        }
        pos = next + 2;
    }
    if (!have_file) throw api_error(error_category::invalid_input, "InvalidRequest", "Malformed multipart body: no file");
    if (out.cache_control.empty()) out.cache_control = "max-age=3600";
    return out;
}

response upload(call& c, bool overwrite) {
    const std::string name = object_name(c.tail);
    if (!owns(c.actor, name))
        throw api_error(error_category::permission, "Unauthorized", "new row violates row-level security policy");
    upload_body body = parse_upload(c);
    const std::string blob = c.svc.objects->write_blob(body.bytes);
    const std::int64_t size = static_cast<std::int64_t>(body.bytes.size());
    std::vector<std::string> unlink_after;
    try {
        c.svc.database->transact(true, [&](db::connection& conn) {
            const auto& d = c.svc.database->sql_dialect();
            const std::string owner = *c.actor.user_id;
            auto existing = find_object(conn, d, name);
            if (existing && !overwrite)
                throw api_error(error_category::conflict, "Duplicate", "The resource already exists");
            // The quota is checked here, inside the one writer transaction,
            // so two uploads started together cannot both slip under it.
            auto used_res = conn.query("SELECT COALESCE(SUM(size), 0) FROM storage_objects WHERE owner_id = " + d.placeholder(1), {owner});
            const std::int64_t used = std::get<std::int64_t>(used_res.rows[0][0]);
            auto limit_res = conn.query("SELECT storage_limit FROM profiles WHERE id = " + d.placeholder(1), {owner});
            std::int64_t limit = c.svc.settings.default_storage_limit;
            if (!limit_res.rows.empty() && std::holds_alternative<std::int64_t>(limit_res.rows[0][0]))
                limit = std::get<std::int64_t>(limit_res.rows[0][0]);
            const std::int64_t old_size = existing ? existing->size : 0;
            if (used - old_size + size > limit)
                throw api_error(error_category::too_large, "EntityTooLarge", k_quota_message);
            const std::string now = now_timestamp();
            if (existing) {
                conn.execute("UPDATE storage_objects SET blob_id = " + d.placeholder(1) + ", size = " + d.placeholder(2) +
                                 ", mime_type = " + d.placeholder(3) + ", cache_control = " + d.placeholder(4) +
                                 ", updated_at = " + d.placeholder(5) + " WHERE bucket = " + d.placeholder(6) +
                                 " AND name = " + d.placeholder(7),
                             {blob, size, body.mime.empty() ? db::value(nullptr) : db::value(body.mime), body.cache_control,
                              now, std::string(k_bucket), name});
                unlink_after.push_back(existing->blob_id);
            } else {
                conn.execute("INSERT INTO storage_objects (bucket, name, owner_id, blob_id, size, mime_type, cache_control, "
                             "created_at, updated_at) VALUES (" +
                                 d.placeholder(1) + ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " +
                                 d.placeholder(4) + ", " + d.placeholder(5) + ", " + d.placeholder(6) + ", " +
                                 d.placeholder(7) + ", " + d.placeholder(8) + ", " + d.placeholder(8) + ")",
                             {std::string(k_bucket), name, owner, blob, size,
                              body.mime.empty() ? db::value(nullptr) : db::value(body.mime), body.cache_control, now});
            }
            storage::adjust_usage(conn, d, owner, size - old_size);
        });
    } catch (...) {
        c.svc.objects->remove_blobs({blob});
        throw;
    }
    c.svc.objects->remove_blobs(unlink_after);
    return json_response(bhttp::status::ok, {{"Id", blob}, {"Key", std::string(k_bucket) + "/" + name}}, c.req.version());
}

response serve(call& c, const stored_object& obj) {
    auto bytes = c.svc.objects->read_blob(obj.blob_id);
    if (!bytes) not_found();
    response res(bhttp::status::ok, c.req.version());
    res.set(bhttp::field::content_type, obj.mime.empty() ? "application/octet-stream" : obj.mime);
    res.set(bhttp::field::cache_control, obj.cache_control.empty() ? "max-age=3600" : obj.cache_control);
    res.set("X-Content-Type-Options", "nosniff");
    // Stored files are shown as images or downloaded, never run as pages of
    // our origin.
    res.set("Content-Security-Policy", "default-src 'none'; sandbox");
    // "?download" (empty: keep the object's name) or "?download=name".
    for (const auto& [k, v] : c.query)
        if (k == "download") res.set(bhttp::field::content_disposition, "attachment");
    res.body() = std::move(*bytes);
    return res;
}

response download(call& c) {
    std::string tail = c.tail;
    if (tail.rfind("authenticated/", 0) == 0) tail = tail.substr(14);
    const std::string name = object_name(tail);
    std::optional<stored_object> obj;
    c.svc.database->transact(false, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        if (may_read(conn, d, c.actor, name)) obj = find_object(conn, d, name);
    });
    if (!obj) not_found();
    return serve(c, *obj);
}

response sign(call& c) {
    const std::string name = object_name(c.tail);
    const json body = parse_json_body(c.req.body().empty() ? "{}" : c.req.body()).value_or(json());
    if (!body.is_object() || !body.contains("expiresIn") || !body["expiresIn"].is_number() ||
        body["expiresIn"].get<double>() < 1 || body["expiresIn"].get<double>() > static_cast<double>(k_max_signed_seconds))
        throw api_error(error_category::invalid_input, "InvalidRequest", "expiresIn must be a positive number of seconds");
    const auto expires_in = static_cast<std::int64_t>(body["expiresIn"].get<double>());
    bool found = false;
    c.svc.database->transact(false, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        found = may_read(conn, d, c.actor, name) && find_object(conn, d, name).has_value();
    });
    if (!found) not_found();
    const std::int64_t now = unix_now();
    // Signed-address tokens carry no subject or session, so they can never
    // pass as access tokens; they name exactly one object.
    const std::string token = auth::sign_jwt({{"url", std::string(k_bucket) + "/" + name}, {"iat", now}, {"exp", now + expires_in}},
                                             c.svc.jwt_secret);
    return json_response(bhttp::status::ok,
                         {{"signedURL", "/object/sign/" + std::string(k_bucket) + "/" + name + "?token=" + token}},
                         c.req.version());
}

response signed_download(call& c) {
    const std::string name = object_name(c.tail);
    const auto verified = auth::verify_jwt(c.query_value("token"), c.svc.jwt_secret, unix_now());
    if (!verified.claims || !(*verified.claims).contains("url") ||
        (*verified.claims)["url"] != std::string(k_bucket) + "/" + name)
        throw api_error(error_category::invalid_input, "InvalidJWT",
                        verified.error == auth::jwt_error::expired && !verified.claims ? "jwt expired" : "invalid signature");
    std::optional<stored_object> obj;
    c.svc.database->transact(false, [&](db::connection& conn) { obj = find_object(conn, c.svc.database->sql_dialect(), name); });
    if (!obj) not_found();
    return serve(c, *obj);
}

response remove(call& c) {
    if (c.tail != k_bucket) throw api_error(error_category::not_found, "Bucket not found", "Bucket not found");
    const json body = parse_json_body(c.req.body()).value_or(json());
    if (!body.is_object() || !body.contains("prefixes") || !body["prefixes"].is_array() ||
        body["prefixes"].size() > k_max_remove_paths)
        throw api_error(error_category::invalid_input, "InvalidRequest", "prefixes must be a list of paths");
    std::vector<std::string> names;
    for (const auto& p : body["prefixes"]) {
        if (!p.is_string()) throw api_error(error_category::invalid_input, "InvalidRequest", "prefixes must be a list of paths");
        std::string n = p.get<std::string>();
        while (!n.empty() && n.front() == '/') n.erase(n.begin());
        names.push_back(checked_name(n));
    }
    json removed = json::array();
    std::vector<std::string> blobs;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        for (const auto& n : names) {
            if (!owns(c.actor, n)) continue; // others' objects are not ours to remove
            auto obj = find_object(conn, d, n);
            if (!obj) continue;
            storage::remove_objects_where(conn, d, "bucket = " + d.placeholder(1) + " AND name = " + d.placeholder(2),
                                          {std::string(k_bucket), n}, &blobs);
            removed.push_back({{"name", n},
                               {"bucket_id", k_bucket},
                               {"owner", *c.actor.user_id},
                               {"metadata", {{"size", obj->size}, {"mimetype", obj->mime}}}});
        }
    });
    c.svc.objects->remove_blobs(blobs);
    return json_response(bhttp::status::ok, removed, c.req.version());
}

} // namespace

std::vector<route> storage_routes() {
    using v = bhttp::verb;
    const auto s = error_shape::storage;
    return {
        {v::get, "/storage/v1/object/sign/", s, credential::none, rate_class::normal, signed_download},
        {v::post, "/storage/v1/object/sign/", s, credential::api_key, rate_class::normal, sign},
        {v::post, "/storage/v1/object/", s, credential::user, rate_class::normal, [](call& c) {
             return upload(c, c.header("x-upsert") == "true");
         }},
        {v::put, "/storage/v1/object/", s, credential::user, rate_class::normal, [](call& c) { return upload(c, true); }},
        {v::get, "/storage/v1/object/", s, credential::api_key, rate_class::normal, download},
        {v::delete_, "/storage/v1/object/", s, credential::user, rate_class::normal, remove},
    };
}

} // namespace tovik::http
