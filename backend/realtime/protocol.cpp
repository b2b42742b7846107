/*
 * Translates between the bytes of one socket message and the structures the session works with.
 * Text and binary decoding both end in the same `inbound`, with a broadcast's user payload held
 * apart, so later code need not know which form arrived. Malformed input comes back as a
 * `decode_result` that has an error and no message. On the way out, `encode` prints a JSON tree,
 * while the two broadcast builders join strings around a ready payload, and
 * `broadcast_message::frame` keeps their result for later recipients.
 */
#include "realtime/protocol.hpp"

namespace tovik::realtime {

namespace {

using nlohmann::json;

// Kinds of binary frames: a broadcast pushed by a client, one delivered to it.
constexpr std::uint8_t k_kind_user_broadcast_push = 3;
constexpr std::uint8_t k_kind_user_broadcast = 4;

decode_result failure(std::string why) { return {std::nullopt, std::move(why)}; }

bool is_ref(const json& v) { return v.is_null() || v.is_string(); }

// A broadcast push carries {type:"broadcast", event, payload}; its user
// payload is kept as JSON text so that it reaches the others as sent.
void lift_broadcast(inbound& m) {
    if (m.event != "broadcast" || !m.payload.is_object()) return;
    auto ev = m.payload.find("event");
    // Without a text event the message stays unmarked, and the session then answers it as an
    // unknown event instead of passing it on.
    if (ev == m.payload.end() || !ev->is_string()) return;
    m.is_broadcast = true;
    m.user_event = ev->get<std::string>();
    m.encoding = payload_encoding::json;
    auto p = m.payload.find("payload");
    // A missing payload becomes the text null, so that what is later spliced into a frame is still
    // JSON. The text is taken before the erase below, which invalidates `p`.
    m.user_payload = p == m.payload.end() ? "null" : p->dump();
    if (p != m.payload.end()) m.payload.erase(p);
}

} // namespace

// An empty `vsn` selects v1, which is what a client that sends no such parameter gets. Any other
// unlisted text gives nullopt, and `session::start` answers that with a refusal.
std::optional<version> parse_version(std::string_view vsn) {
    if (vsn.empty() || vsn == "1.0.0") return version::v1;
    if (vsn == "2.0.0") return version::v2;
    return std::nullopt;
}

// Counts open brackets in one pass, without recursion, and skips those inside strings:
// [{"a":"[["}] reaches depth 2, not 4. With a limit of 64 the 65th open bracket fails. Whether
// brackets match is left to the parser.
bool nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            // An escape covers exactly one character. After a backslash a quote does not end the
            // string, while a second backslash uses up the escape, so the quote following it does.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

decode_result decode_text(std::string_view text, version v) {
    if (!nesting_within(text)) return failure("message nested too deeply");
    // Exceptions are switched off here, so bad text yields a discarded value to test for.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return failure("malformed JSON");
    inbound m;
    if (v == version::v1) {
        if (!doc.is_object()) return failure("expected a message object");
        // `value` throws on anything but an object, hence the check above. An absent ref becomes
        // null, the same as one sent as null.
        m.join_ref = doc.value("join_ref", json(nullptr));
        m.ref = doc.value("ref", json(nullptr));
        auto t = doc.find("topic"), e = doc.find("event");
        if (t == doc.end() || !t->is_string() || e == doc.end() || !e->is_string())
            return failure("topic and event must be text");
        m.topic = t->get<std::string>();
        m.event = e->get<std::string>();
        auto p = doc.find("payload");
        m.payload = p == doc.end() ? json::object() : std::move(*p);
    } else {
        // The size is settled before any element is read, so the fixed positions below exist.
        if (!doc.is_array() || doc.size() != 5) return failure("expected a message array of five");
        if (!doc[2].is_string() || !doc[3].is_string()) return failure("topic and event must be text");
        m.join_ref = std::move(doc[0]);
        m.ref = std::move(doc[1]);
        m.topic = doc[2].get<std::string>();
        m.event = doc[3].get<std::string>();
        m.payload = std::move(doc[4]);
    }
    // Replies echo the refs and the session compares `join_ref` with the channel's, so only one
    // form is let in: "1" passes, the number 1 does not.
    if (!is_ref(m.join_ref) || !is_ref(m.ref)) return failure("refs must be text or null");
    lift_broadcast(m);
    return {std::move(m), {}};
}

// With sizes 1, 1, 5, 3 and 0 in the header, `join_ref` is at byte 7, `ref` at 8, the topic at 9
// to 13, the event at 14 to 16, and the payload starts at 17.
decode_result decode_binary(std::string_view bytes) {
    // kind, join_ref size, ref size, topic size, event size, metadata size,
    // payload encoding, then the five texts and the payload.
    constexpr std::size_t k_header = 7;
    if (bytes.size() < k_header) return failure("binary frame too short");
    // Read as unsigned bytes, since a plain char may be signed and would turn a size of 200 into a
    // negative number.
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (b[0] != k_kind_user_broadcast_push) return failure("unsupported binary frame kind");
    const std::size_t sizes[5] = {b[1], b[2], b[3], b[4], b[5]};
    if (b[6] > 1) return failure("unknown payload encoding");
    std::size_t offset = k_header;
    std::string_view parts[5];
    for (int i = 0; i < 5; ++i) {
        // `offset` never passes the end of the frame, so this unsigned subtraction cannot wrap
        // round.
        if (bytes.size() - offset < sizes[i]) return failure("binary frame shorter than its header says");
        parts[i] = bytes.substr(offset, sizes[i]);
        offset += sizes[i];
    }
    inbound m;
    m.join_ref = parts[0].empty() ? json(nullptr) : json(std::string(parts[0]));
    m.ref = parts[1].empty() ? json(nullptr) : json(std::string(parts[1]));
    m.topic = std::string(parts[2]);
    m.event = "broadcast";
    m.is_broadcast = true;
    m.user_event = std::string(parts[3]);
    m.encoding = static_cast<payload_encoding>(b[6]);
    // The payload has no size field: it is whatever remains, possibly nothing. An empty payload
    // marked as JSON fails the check below.
    m.user_payload = std::string(bytes.substr(offset));
    // Recipients parse a JSON payload as JSON; text that is not JSON would
    // break their socket, so it stops here.
    if (m.encoding == payload_encoding::json && !json::accept(m.user_payload))
        return failure("broadcast payload is not JSON");
    json meta = json::object();
    if (!parts[4].empty()) {
        // A failed parse gives a discarded value, which is not an object either, so one test
        // covers both cases. The one-byte size keeps this text to 255 bytes, which also bounds its
        // nesting.
        meta = json::parse(parts[4], nullptr, false);
        if (!meta.is_object()) return failure("broadcast metadata is not a JSON object");
    }
    m.payload = meta;
    // Written after the metadata is copied in, so a client's own "type" or "event" keys there are
    // overridden.
    m.payload["type"] = "broadcast";
    m.payload["event"] = m.user_event;
    return {std::move(m), {}};
}

// Invalid UTF-8 is replaced rather than thrown on. It can get here because `decode_binary` does
// not check the topic's text, and a reply repeats that topic.
std::string encode(version v, const json& join_ref, const json& ref, std::string_view topic, std::string_view event,
                   const json& payload) {
    if (v == version::v1)
        return json{{"join_ref", join_ref}, {"ref", ref}, {"topic", topic}, {"event", event}, {"payload", payload}}
            .dump(-1, ' ', false, json::error_handler_t::replace);
    return json::array({join_ref, ref, topic, event, payload}).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string encode_reply(version v, const json& join_ref, const json& ref, std::string_view topic, bool ok,
                         const json& response) {
    return encode(v, join_ref, ref, topic, "phx_reply", json{{"status", ok ? "ok" : "error"}, {"response", response}});
}

// Both names must fit in 255 bytes, as a size of 256 would be written as 0 and the reader would
// split the frame in the wrong places.
std::string encode_binary_broadcast(std::string_view topic, std::string_view event, payload_encoding encoding,
                                    std::string_view payload) {
    // kind, topic size, event size, metadata size, encoding; no metadata.
    std::string out;
    out.reserve(5 + topic.size() + event.size() + payload.size());
    out.push_back(static_cast<char>(k_kind_user_broadcast));
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(topic.size())));
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(event.size())));
    out.push_back(0);
    out.push_back(static_cast<char>(encoding));
    out.append(topic);
    out.append(event);
    out.append(payload);
    return out;
}

std::string encode_json_broadcast(version v, std::string_view topic, std::string_view event,
                                  std::string_view payload_json) {
    // The payload is spliced in as the text that arrived (already checked to
    // be JSON), so a large payload is neither parsed nor re-printed here.
    const std::string t = json(topic).dump(-1, ' ', false, json::error_handler_t::replace);
    // Names go through the JSON printer so that quotes and control characters in them are escaped;
    // the payload is not escaped and must already be complete JSON.
    const std::string e = json(event).dump(-1, ' ', false, json::error_handler_t::replace);
    std::string inner;
    // The fixed text around event and payload is 40 characters, so 48 spares a second allocation.
    inner.reserve(payload_json.size() + e.size() + 48);
    inner += R"({"type":"broadcast","event":)";
    inner += e;
    inner += R"(,"payload":)";
    inner += payload_json;
    inner += '}';
    if (v == version::v1) return R"({"join_ref":null,"ref":null,"topic":)" + t + R"(,"event":"broadcast","payload":)" + inner + "}";
    return "[null,null," + t + R"(,"broadcast",)" + inner + "]";
}

std::shared_ptr<const outbound_frame> broadcast_message::frame(version v) const {
    const int i = v == version::v1 ? 0 : 1;
    // A thread that comes while another is building waits here, and the finished pointer can then
    // be read without a lock. The null outcome is remembered too, but a build that throws leaves
    // the flag unset, so the next caller tries again.
    std::call_once(once_[i], [&] {
        auto f = std::make_shared<outbound_frame>();
        if (v == version::v2) {
            // Topic and event sizes are single bytes; longer names were
            // refused when the channel was joined or the message arrived.
            f->bytes = encode_binary_broadcast(topic_, event_, encoding_, payload_);
            f->binary = true;
        } else if (encoding_ == payload_encoding::json) {
            f->bytes = encode_json_broadcast(v, topic_, event_, payload_);
        } else {
            return; // raw bytes cannot travel in a JSON-only serialisation
        }
        frames_[i] = std::move(f);
    });
    return frames_[i];
}

} // namespace tovik::realtime
