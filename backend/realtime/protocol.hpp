// Frames of the channel protocol the client library speaks over the socket.
//
// Two serialisations exist, chosen by the client with the `vsn` query
// parameter: "1.0.0" sends JSON objects {topic, event, payload, ref,
// join_ref}; "2.0.0" sends JSON arrays [join_ref, ref, topic, event,
// payload] and, for broadcasts, binary frames whose user payload travels as
// raw bytes (kind 3 from the client, kind 4 to the client). Decoding never
// trusts lengths from the frame beyond the frame itself.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tovik::realtime {

enum class version { v1, v2 };

std::optional<version> parse_version(std::string_view vsn);

// Encoding byte of a binary broadcast's user payload.
enum class payload_encoding : std::uint8_t { binary = 0, json = 1 };

// One message from a client. `join_ref` and `ref` are null when absent.
struct inbound {
    nlohmann::json join_ref;
    nlohmann::json ref;
    std::string topic;
    std::string event;
    nlohmann::json payload; // the payload object (for a binary broadcast: {type, event} only)
    // A broadcast's user payload kept as the bytes that arrived, so it is
    // passed on unchanged: JSON text, or raw bytes from a binary frame.
    bool is_broadcast = false;
    std::string user_event;
    payload_encoding encoding = payload_encoding::json;
    std::string user_payload;
};

struct decode_result {
    std::optional<inbound> message;
    std::string error; // set when `message` is empty
};

decode_result decode_text(std::string_view text, version v);

// Printing JSON recurses once per level of nesting, so text nested deeper
// than any message of the library is refused before it is parsed (a few
// megabytes of "[" would otherwise exhaust an I/O thread's stack).
inline constexpr int k_max_json_depth = 64;
bool nesting_within(std::string_view json_text, int max_depth = k_max_json_depth);
decode_result decode_binary(std::string_view bytes);

// A message to a client, as text in the socket's serialisation.
std::string encode(version v, const nlohmann::json& join_ref, const nlohmann::json& ref, std::string_view topic,
                   std::string_view event, const nlohmann::json& payload);

std::string encode_reply(version v, const nlohmann::json& join_ref, const nlohmann::json& ref,
                         std::string_view topic, bool ok, const nlohmann::json& response);

// A broadcast on its way to subscribers. Frames are built at most once per
// serialisation and shared by every recipient.
struct outbound_frame {
    std::string bytes;
    bool binary = false;
};

class broadcast_message {
public:
    broadcast_message(std::string topic, std::string event, payload_encoding encoding, std::string payload)
        : topic_(std::move(topic)), event_(std::move(event)), encoding_(encoding), payload_(std::move(payload)) {}

    const std::string& topic() const { return topic_; }
    const std::string& event() const { return event_; }
    payload_encoding encoding() const { return encoding_; }
    const std::string& payload() const { return payload_; }

    // The frame for a socket of this serialisation; null when that
    // serialisation cannot carry the payload (raw bytes in 1.0.0).
    std::shared_ptr<const outbound_frame> frame(version v) const;

private:
    std::string topic_;
    std::string event_;
    payload_encoding encoding_;
    std::string payload_;
    // Built on first use by whichever recipient's thread asks first.
    mutable std::once_flag once_[2];
    mutable std::shared_ptr<const outbound_frame> frames_[2];
};

// Builders shared with the tests.
std::string encode_binary_broadcast(std::string_view topic, std::string_view event, payload_encoding encoding,
                                    std::string_view payload);
std::string encode_json_broadcast(version v, std::string_view topic, std::string_view event,
                                  std::string_view payload_json);

} // namespace tovik::realtime
