// The change log of chapters and world elements. Every insert, update and
// delete through the API leaves a document_versions row with the row as it
// is afterwards (the old row for deletes), except updates that change only
// the co-editing state, which arrive many times a minute while people type
// and would drown the history. The snapshot leaves that state out: a
// restore clears it anyway, and it runs to megabytes for a long text, which
// every autosave would copy. Versions older than 30 days are dropped
// whenever a project's log grows.
#include "core/util.hpp"
#include "rest/resources/common.hpp"

#include <chrono>
#include <utility>

namespace tovik::rest::resources {

namespace {
constexpr auto k_version_retention = std::chrono::hours(24 * 30);
}

void record_version(write_context& ctx, const std::string& table, const char* name_column, access::action act,
                    const json* old, const json* next) {
    if (act == access::action::update) {
        bool other_change = false;
        for (auto& [k, v] : next->items()) {
            if (k == "updated_at" || k == "document_state") continue;
            if (!old->contains(k) || (*old)[k] != v) other_change = true;
        }
        if (!other_change) return;
    }
    const json& row = next ? *next : *old;
    json snapshot = row;
    snapshot.erase("document_state");
    const char* verb = act == access::action::insert ? "created" : act == access::action::update ? "updated" : "deleted";
    json version = {
        {"id", new_uuid()},
        {"project_id", row["project_id"]},
        {"entity_type", table},
        {"entity_id", row["id"]},
        {"entity_name", row.contains(name_column) ? row[name_column] : json(nullptr)},
        {"user_id", ctx.access.who().user_id ? json(*ctx.access.who().user_id) : json(nullptr)},
        {"action", verb},
        {"snapshot", std::move(snapshot)},
        {"created_at", now_timestamp()},
    };
    const auto& d = ctx.access.dialect();
    // Nothing below looks at either outcome: both may go to the database
    // with the transaction's next statement.
    const auto insert = insert_statement(d, document_versions(), version);
    ctx.conn.execute_later(insert.sql, insert.params);
    ctx.conn.execute_later("DELETE FROM document_versions WHERE project_id = " + d.placeholder(1) +
                               " AND created_at < " + d.placeholder(2),
                           {text_of(row, "project_id"),
                            format_timestamp(std::chrono::system_clock::now() - k_version_retention)});
}

} // namespace tovik::rest::resources
