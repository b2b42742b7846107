// HTTP glue of the table API: turns a request into a table_request (query
// string, Prefer, Accept, JSON body) and the engine's answer into a
// response with the headers the client library reads.
#include "core/errors.hpp"
#include "core/json_body.hpp"
#include "http/pipeline.hpp"
#include "rest/engine.hpp"
#include "rest/read_cache.hpp"

namespace tovik::http {

namespace {

// An empty header value passes, so a client that names no schema is served; any other value except
// public is refused before the table name, query string or body is looked at.
void check_schema(call& c) {
    for (const char* h : {"Accept-Profile", "Content-Profile"}) {
        const auto v = c.header(h);
        if (!v.empty() && v != "public")
            throw api_error(error_category::not_acceptable, "PGRST106", "The schema must be one of the following: public");
    }
}

// Parses the request first, then answers a read from the cache or runs the engine, and last copies
// status, range and body into the HTTP response.
response table(call& c) {
    check_schema(c);
    rest::table_request tr;
    tr.method = std::string(c.req.method_string());
    tr.table = c.tail;
    tr.q = rest::parse_query(c.query);
    tr.prefer = rest::parse_prefer(c.header("Prefer"));
    const std::string accept = c.header(bhttp::field::accept);
    tr.single_object = accept.find("application/vnd.pgrst.object+json") != std::string::npos;
    // Only these two methods carry a body here. For the others tr.body keeps its initial value and
    // whatever was sent is not parsed.
    if (tr.method == "POST" || tr.method == "PATCH") {
        auto body = parse_json_body(c.req.body());
        if (c.req.body().empty() || !body)
            throw api_error(error_category::invalid_input, "PGRST102", "Empty or invalid json");
        tr.body = std::move(*body);
    }
    auto out = [&] {
        rest::read_cache* cache = c.svc.read_cache.get();
        const bool read = tr.method == "GET" || tr.method == "HEAD";
        // Observed before the read begins: see read_cache.hpp.
        const auto generation = cache && read ? c.svc.database->generation() : std::nullopt;
        // No generation means there is no cache, the request is a write, or the database gave
        // none. In each case the engine is run directly and nothing is stored.
        if (!generation) return rest::execute(*c.svc.database, c.svc.objects, c.actor, tr);
        const std::string key = rest::read_cache_key(c.actor, tr, c.query);
        if (auto kept = cache->find(key, *generation)) return *kept;
        auto fresh = rest::execute(*c.svc.database, c.svc.objects, c.actor, tr);
        // The answer is filed under the generation taken before the read, so one that raced with a
        // write is not labelled as newer than the data it saw. Statuses other than 200 are not
        // kept, and an exception from the engine skips this step.
        if (fresh.status == 200) cache->store(key, *generation, fresh);
        return fresh;
    }();
    response res(static_cast<bhttp::status>(out.status), c.req.version());
    if (out.content_range) res.set(bhttp::field::content_range, *out.content_range);
    // A 200 gets its content type even with an empty body, as a HEAD read has; other statuses get
    // one only when there is something to send.
    if (!out.body.empty() || out.status == 200) {
        res.set(bhttp::field::content_type, tr.single_object ? "application/vnd.pgrst.object+json; charset=utf-8"
                                                             : "application/json; charset=utf-8");
        res.body() = std::move(out.body);
    }
    res.set("Content-Profile", "public");
    return res;
}

} // namespace

response call_procedure(call& c); // rpc/procedures.cpp

std::vector<route> rest_routes() {
    using v = bhttp::verb;
    std::vector<route> routes;
    routes.push_back({v::post, "/rest/v1/rpc/", error_shape::rest, credential::api_key, rate_class::normal, call_procedure});
    for (v m : {v::get, v::post, v::patch, v::delete_})
        routes.push_back({m, "/rest/v1/", error_shape::rest, credential::api_key, rate_class::normal, table});
    return routes;
}

} // namespace tovik::http
