// Presenting rows as JSON answers (see engine_parts.hpp).
#include "rest/engine_parts.hpp"

#include "core/errors.hpp"

#include <algorithm>

namespace tovik::rest::detail {

json request_runner::embed_keys(const resource_def& res, const json& row, const std::vector<select_item>& items) {
    json keys = json::object();
    for (const auto& it : items) {
        if (!it.embed) continue;
        if (const relation_def* rel = res.find_relation(it.name, it.hint))
            if (row.contains(rel->fk_column)) keys[rel->fk_column] = row[rel->fk_column];
    }
    return keys;
}

// Presents `row` with the select list; returns false when an inner embed
// found nothing and the row must be dropped.
bool request_runner::present(const resource_def& res, json row, const std::vector<select_item>& items, bool card_only,
             json& out) {
    const bool has_embeds = std::any_of(items.begin(), items.end(), [](const select_item& it) { return it.embed; });
    // Foreign keys are read from the full row before redaction.
    const json keys = has_embeds ? embed_keys(res, row, items) : json();
    json visible;
    if (card_only) {
        visible = json::object();
        for (const auto& name : res.embed_card)
            if (row.contains(name)) visible[name] = std::move(row[name]);
    } else {
        visible = std::move(row);
        if (res.redact) res.redact(access_, visible);
    }
    if (items.empty() || (items.size() == 1 && items[0].star)) {
        out = std::move(visible);
        return true;
    }
    out = json::object();
    // How often each column is shown: once by its own name, and once
    // by every star.
    std::map<std::string, int> uses;
    int stars = 0;
    for (const auto& it : items) {
        if (it.star) ++stars;
        else if (!it.embed) ++uses[it.name];
    }
    for (const auto& it : items) {
        if (it.star) {
            for (auto& [k, v] : visible.items()) {
                if (stars == 1 && !uses.count(k)) out[k] = std::move(v);
                else out[k] = v;
            }
        } else if (!it.embed) {
            if (!res.find(it.name)) unknown_column(res, it.name);
            if (visible.contains(it.name)) {
                // Large text moves instead of being copied, unless the
                // column is shown more than once ("label:title,*" shows
                // title twice).
                if (uses[it.name] == 1 && stars == 0) out[it.alias] = std::move(visible[it.name]);
                else out[it.alias] = visible[it.name];
            }
        } else {
            const resource_def* target = find_resource(it.name);
            const relation_def* rel = target ? res.find_relation(it.name, it.hint) : nullptr;
            if (!rel)
                throw api_error(error_category::invalid_input, "PGRST200",
                                "Could not find a relationship between '" + res.name + "' and '" + it.name +
                                    "' in the schema cache");
            json embedded = nullptr;
            const json fk = keys.contains(rel->fk_column) ? keys[rel->fk_column] : json(nullptr);
            if (fk.is_string()) {
                const auto* found = related(*target, fk.get<std::string>());
                if (found) {
                    const bool direct = can_read(*target, *found);
                    if (direct || !target->embed_card.empty()) {
                        json child;
                        if (!present(*target, json(*found), it.children, !direct, child)) return false;
                        embedded = std::move(child);
                    }
                }
            }
            if (embedded.is_null() && it.inner) return false;
            out[it.alias] = std::move(embedded);
        }
    }
    return true;
}

[[noreturn]] void not_single(std::size_t rows) {
    throw api_error(error_category::not_acceptable, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                    "The result contains " + std::to_string(rows) + " rows");
}

json single_or_throw(std::vector<json>& rows) {
    if (rows.size() != 1) not_single(rows.size());
    return std::move(rows[0]);
}

std::string content_range(std::size_t offset, std::size_t shown, std::optional<std::size_t> total) {
    const std::string tail = total ? std::to_string(*total) : "*";
    if (shown == 0) return "*/" + tail;
    return std::to_string(offset) + "-" + std::to_string(offset + shown - 1) + "/" + tail;
}

std::size_t approximate_size(const json& v) {
    switch (v.type()) {
    case json::value_t::object: {
        std::size_t n = 2;
        for (auto it = v.begin(); it != v.end(); ++it) n += it.key().size() + 4 + approximate_size(it.value());
        return n;
    }
    case json::value_t::array: {
        std::size_t n = 2;
        for (const auto& e : v) n += approximate_size(e) + 1;
        return n;
    }
    case json::value_t::string: return v.get_ref<const std::string&>().size() + 8;
    case json::value_t::binary: return v.get_binary().size();
    default: return 24;
    }
}

table_response respond_rows(request_runner& run, const resource_def& res, std::vector<json> rows,
                            const table_request& req, int status, bool is_read) {
    // Present first: an inner embed may drop rows, which counts and limits
    // must see.
    std::vector<json> shown;
    shown.reserve(rows.size());
    for (auto& r : rows) {
        json out;
        if (run.present(res, std::move(r), req.q.select, false, out)) shown.push_back(std::move(out));
    }
    const std::size_t total = shown.size();
    std::size_t offset = 0;
    if (is_read) {
        offset = static_cast<std::size_t>(std::min<std::int64_t>(req.q.offset.value_or(0), static_cast<std::int64_t>(total)));
        std::size_t end = total;
        if (req.q.limit) end = std::min<std::size_t>(total, offset + static_cast<std::size_t>(*req.q.limit));
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(end), shown.end());
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    table_response resp;
    resp.status = status;
    resp.content_range = content_range(offset, shown.size(),
                                       req.prefer.count_exact ? std::optional<std::size_t>(total) : std::nullopt);
    const bool body_wanted = is_read || req.prefer.return_representation;
    if (req.single_object && (is_read || body_wanted)) {
        json one = single_or_throw(shown);
        if (req.method != "HEAD") write_json(resp.body, one);
        return resp;
    }
    if (req.method == "HEAD") return resp;
    if (body_wanted) {
        // Size the answer once: growing a string of tens of kilobytes by
        // doubling copies it over and over.
        std::size_t estimate = 2;
        for (const auto& row : shown) estimate += approximate_size(row);
        resp.body.reserve(estimate);
        resp.body += '[';
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i) resp.body += ',';
            write_json(resp.body, shown[i]);
        }
        resp.body += ']';
    } else {
        resp.status = req.method == "POST" ? 201 : 204;
    }
    return resp;
}

} // namespace tovik::rest::detail
