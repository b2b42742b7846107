// Who may use which channel. The channels carry whole documents (the
// co-editing updates of a record) and who is looking at a project, so they
// follow the same rules as the rows themselves:
//
// | topic                          | join needs            | "message" broadcast needs |
// |--------------------------------|-----------------------|---------------------------|
// | collab-<table>-<record id>     | read access to the row| write access to the row   |
// | presence-<project id>          | owner or member       | (no "message" event)      |
// | anything else                  | refused               | refused                   |
//
// Tables are an allow-list (chapters, world_elements); the row rules are
// those of the table API, asked through the same `authorize` function.
#pragma once

#include "access/actor.hpp"
#include "db/database.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovik::realtime {

inline constexpr std::string_view k_topic_prefix = "realtime:";
// Binary frames carry the topic's length in one byte.
inline constexpr std::size_t k_max_topic_length = 255;

struct topic_info {
    enum class kind { collab, presence } what = kind::collab;
    std::string table;  // collab only
    std::string id;     // record id (collab) or project id (presence)
};

// Parses the topic as sent (with the "realtime:" prefix the library adds).
std::optional<topic_info> parse_topic(std::string_view topic);

struct rights {
    bool read = false;
    bool write = false;
};

// The holder of a token: who, and until when (seconds since the epoch;
// 0 for anonymous, whose rights do not expire).
struct credential {
    access::actor who;
    std::int64_t expires_at = 0;
};

struct credential_result {
    std::optional<credential> value;
    std::string error; // the reason shown to the client when refused
};

class access_rules {
public:
    access_rules(db::database& database, std::string jwt_secret, std::string publishable_key)
        : database_(database), secret_(std::move(jwt_secret)), key_(std::move(publishable_key)) {}

    // Resolves the token a client sent: empty or the publishable key means an
    // anonymous visitor; otherwise a valid, unexpired token of a live session.
    credential_result resolve(const std::string& token) const;

    // Rights of a resolved credential on a topic. Checks again that the
    // session is still live (signing out ends the rights at once).
    rights rights_on(const credential& who, const topic_info& topic) const;

    bool publishable_key_matches(std::string_view key) const;

private:
    db::database& database_;
    std::string secret_;
    std::string key_;
};

} // namespace tovik::realtime
