/*
 * Sorts requests by path: the WebSocket path becomes a session, the broadcast path is answered
 * here, and what is left goes to the wrapped handler. Admission sees the header alone, so a
 * broadcast's key is checked there and again when it is handled. A broadcast is read into a list
 * of pending messages, each is checked against the sender's rights, and then the whole list goes
 * to the topics of the service object that the socket sessions are given too.
 */
#include "realtime/gateway.hpp"

#include "core/util.hpp"

namespace tovik::realtime {

namespace {

using nlohmann::json;
namespace bhttp = boost::beast::http;

constexpr std::string_view k_socket_path = "/realtime/v1/websocket";
constexpr std::string_view k_broadcast_path = "/realtime/v1/api/broadcast";

// Without a query, find gives npos and substr keeps the whole target.
std::string path_of(beast::string_view target) {
    const auto q = target.find('?');
    return std::string(target.substr(0, q));
}

http::response answer(bhttp::status status, const json& body, unsigned version) {
    http::response res(status, version);
    res.set(bhttp::field::content_type, "application/json; charset=utf-8");
    res.set(bhttp::field::access_control_allow_origin, "*");
    res.body() = body.dump();
    return res;
}

// A message that has been read but not yet allowed. Its topic already carries the "realtime:"
// prefix, because parse_topic refuses one without it.
struct pending {
    std::string topic;
    std::string event;
    payload_encoding encoding;
    std::string payload;
};

// Largest HTTP broadcast: a batch of messages, each as large as a socket
// may send.
constexpr std::size_t k_broadcast_body_limit = 32 * 1024 * 1024;

// The header wins over the query. Of several apikey pairs the last one counts, so
// "?apikey=a&apikey=b" gives "b"; a query that can't be parsed leaves the key empty.
std::string api_key_of(const http::request_header& h) {
    std::string apikey(h["apikey"]);
    if (!apikey.empty()) return apikey;
    const std::string target(h.target());
    if (auto q = target.find('?'); q != std::string::npos)
        if (auto pairs = parse_query_string(std::string_view(target).substr(q + 1)))
            for (const auto& [k, val] : *pairs)
                if (k == "apikey") apikey = val;
    return apikey;
}

} // namespace

http::admission gateway::admit(const http::request_header& header, const std::string& remote_address) {
    const std::string path = path_of(header.target());
    // The socket checks its key and version itself, before the handshake;
    // an upgrade request has no body.
    if (path == k_socket_path) return http::admission{std::nullopt, 0, std::nullopt, nullptr};
    // OPTIONS goes to the inner handler, here as in handle. The added "/" keeps a longer name such
    // as ".../broadcasting" from matching. Both functions must use the same test, or a broadcast
    // would be admitted under the inner handler's body limit.
    if (header.method() != bhttp::verb::options &&
        (path == k_broadcast_path || path.starts_with(std::string(k_broadcast_path) + "/"))) {
        // Checked on the header, so a wrong key is refused before the large body limit is granted.
        if (!service_->rules.publishable_key_matches(api_key_of(header)))
            return http::admission{answer(bhttp::status::unauthorized, {{"message", "Invalid API key"}}, header.version()),
                                   0, std::nullopt, nullptr};
        return http::admission{std::nullopt, k_broadcast_body_limit, std::nullopt, nullptr};
    }
    return inner_->admit(header, remote_address);
}

bool gateway::upgrade(beast::tcp_stream& stream, http::request& req, std::shared_ptr<void> slot) {
    if (path_of(req.target()) != k_socket_path) return inner_->upgrade(stream, req, std::move(slot));
    // Nothing here keeps the session after this statement, so it lives only as long as something
    // set up by start holds it. The slot travels with it.
    std::make_shared<session>(std::move(stream), service_, std::move(slot))->start(std::move(req));
    return true;
}

http::response gateway::handle(http::request& req, const std::string& remote_address, const http::spooled_body* spooled,
                              std::unique_ptr<http::body_source>* streamed) {
    const std::string path = path_of(req.target());
    if (req.method() != bhttp::verb::options && (path == k_broadcast_path || path.starts_with(std::string(k_broadcast_path) + "/")))
        return broadcast_over_http(req, path);
    return inner_->handle(req, remote_address, spooled, streamed);
}

// Checks run in a fixed order: method, key, token, shape of the body, rights for each message.
// Nothing is published until all have passed, so an error answer means nothing was sent.
http::response gateway::broadcast_over_http(http::request& req, const std::string& path) {
    const unsigned v = req.version();
    if (req.method() != bhttp::verb::post) return answer(bhttp::status::method_not_allowed, {{"message", "Method not allowed"}}, v);
    if (!service_->rules.publishable_key_matches(api_key_of(req)))
        return answer(bhttp::status::unauthorized, {{"message", "Invalid API key"}}, v);
    std::string token(req[bhttp::field::authorization]);
    // "Bearer " is 7 characters, so a header of just that length holds no token. Another scheme or
    // no header leaves the token empty, which resolve takes as an anonymous visitor; the rights
    // check below still applies.
    if (token.size() > 7 && (token.rfind("Bearer ", 0) == 0 || token.rfind("bearer ", 0) == 0)) token = token.substr(7);
    else token.clear();
    auto who = service_->rules.resolve(token);
    if (!who.value) return answer(bhttp::status::unauthorized, {{"message", who.error}}, v);

    std::vector<pending> messages;
    const std::string tail = path.substr(k_broadcast_path.size());
    if (tail.empty()) {
        // {messages: [{topic, event, payload, private}]}
        json body = nesting_within(req.body()) ? json::parse(req.body(), nullptr, false) : json(json::value_t::discarded);
        // A body nested too deeply and one that fails to parse both end up as a discarded value,
        // which is not an object, so this one test answers both.
        if (!body.is_object() || !body.contains("messages") || !body["messages"].is_array())
            return answer(bhttp::status::bad_request, {{"message", "Expected {\"messages\": [...]}"}}, v);
        for (const auto& m : body["messages"]) {
            if (!m.is_object() || !m.contains("topic") || !m["topic"].is_string() || !m.contains("event") ||
                !m["event"].is_string())
                return answer(bhttp::status::bad_request, {{"message", "Each message needs a topic and an event"}}, v);
            // The payload is kept as text from here on; a message without one sends the JSON value
            // null.
            messages.push_back({std::string(k_topic_prefix) + m["topic"].get<std::string>(), m["event"].get<std::string>(),
                                payload_encoding::json, m.contains("payload") ? m["payload"].dump() : "null"});
        }
    } else {
        // /<topic>/events/<event>, each part percent-encoded; the body is the
        // payload itself, JSON or raw bytes.
        const auto events = tail.find("/events/");
        // With "/presence-p1/events/sync", events is 12: the topic is the 11 characters from 1,
        // the event starts at 12 + 8 = 20. The split comes before decoding, so an encoded slash
        // inside a topic is not taken for a separator.
        if (tail.front() != '/' || events == std::string::npos)
            return answer(bhttp::status::not_found, {{"message", "Not found"}}, v);
        auto topic = percent_decode(std::string_view(tail).substr(1, events - 1), false);
        auto event = percent_decode(std::string_view(tail).substr(events + 8), false);
        if (!topic || !event || topic->empty() || event->empty())
            return answer(bhttp::status::bad_request, {{"message", "Malformed topic or event"}}, v);
        const bool raw = req[bhttp::field::content_type].starts_with("application/octet-stream");
        // The body is only checked for being JSON; it is forwarded as it came, not written anew.
        if (!raw && !json::accept(req.body()))
            return answer(bhttp::status::bad_request, {{"message", "The payload is not JSON"}}, v);
        messages.push_back({std::string(k_topic_prefix) + *topic, *event,
                            raw ? payload_encoding::binary : payload_encoding::json, req.body()});
    }

    // All or nothing: a batch with one refused message sends none.
    for (const auto& m : messages) {
        auto info = parse_topic(m.topic);
        if (!info) return answer(bhttp::status::forbidden, {{"message", "Unknown topic"}}, v);
        if (m.event.size() > 255) return answer(bhttp::status::bad_request, {{"message", "Event name too long"}}, v);
        // Asks the database again for each message, so a session that ended since the token was
        // issued has no rights here.
        const rights may = service_->rules.rights_on(*who.value, *info);
        // Events other than "message" need read access only. Presence topics never get the write
        // right, so a "message" on them is refused.
        if (!may.read || (m.event == "message" && !may.write))
            return answer(bhttp::status::forbidden, {{"message", "You may not broadcast on this topic"}}, v);
    }
    // Sender 0 matches no subscriber, so the sender's own sockets are treated like everyone
    // else's.
    for (auto& m : messages)
        service_->topics.publish(
            std::make_shared<const broadcast_message>(std::move(m.topic), std::move(m.event), m.encoding, std::move(m.payload)),
            0);
    return answer(bhttp::status::accepted, json::object(), v);
}

std::shared_ptr<realtime_service> make_service(const http::services& svc) {
    return std::make_shared<realtime_service>(*svc.database, svc.jwt_secret, svc.settings.publishable_key);
}

std::shared_ptr<http::handler> with_realtime(std::shared_ptr<http::handler> inner,
                                             std::shared_ptr<realtime_service> service) {
    return std::make_shared<gateway>(std::move(inner), std::move(service));
}

} // namespace tovik::realtime
