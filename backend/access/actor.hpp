// Who is asking. Handlers receive an actor from the authentication step of
// the pipeline; they never look at tokens themselves.
#pragma once

#include <optional>
#include <string>

namespace tovik::access {

struct actor {
    std::optional<std::string> user_id; // empty for anonymous visitors
    std::string email;                  // lower-cased; empty for anonymous
    std::string session_id;

    bool anonymous() const { return !user_id.has_value(); }
    bool is(const std::string& id) const { return user_id && *user_id == id; }
};

enum class action { read, insert, update, remove };

const char* action_name(action a);

} // namespace tovik::access
