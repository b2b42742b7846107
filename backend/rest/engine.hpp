// Executes one table request against the engine: reads filtered through the
// row rules, embedded resources, counts and single-object answers, and
// inserts/upserts/updates/deletes that pass each row through authorize().
#pragma once

#include "access/actor.hpp"
#include "db/database.hpp"
#include "rest/query.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tovik::storage {
class object_store;
}

namespace tovik::rest {

struct preferences {
    bool return_representation = false;
    bool count_exact = false;
    enum class resolution { none, merge, ignore } on_duplicate = resolution::none;
    bool missing_default = false;
};

preferences parse_prefer(std::string_view header);

struct table_request {
    std::string method; // GET, HEAD, POST, PATCH, DELETE
    std::string table;
    query q;
    nlohmann::json body;
    preferences prefer;
    bool single_object = false;
};

struct table_response {
    int status = 200;
    std::string body;
    std::optional<std::string> content_range;
};

table_response execute(db::database& database, storage::object_store* objects, const access::actor& who,
                       const table_request& request);

} // namespace tovik::rest
