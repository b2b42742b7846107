// The table engine's entry: one table request from its resource to its
// answer. Reads are streamed where the resource allows it, else read and
// presented; writes run inside one write transaction. The parts live in
// read.cpp, present.cpp, write.cpp and stream.cpp (engine_parts.hpp).
#include "rest/engine.hpp"

#include "rest/engine_parts.hpp"
#include "storage/object_store.hpp"

namespace tovik::rest {

using namespace detail;

preferences parse_prefer(std::string_view header) {
    preferences p;
    std::size_t start = 0;
    while (start <= header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view part = header.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (part == "return=representation") p.return_representation = true;
        else if (part == "return=minimal") p.return_representation = false;
        else if (part == "count=exact" || part == "count=planned" || part == "count=estimated") p.count_exact = true;
        else if (part == "resolution=merge-duplicates") p.on_duplicate = preferences::resolution::merge;
        else if (part == "resolution=ignore-duplicates") p.on_duplicate = preferences::resolution::ignore;
        else if (part == "missing=default") p.missing_default = true;
        start = end + 1;
    }
    return p;
}

table_response execute(db::database& database, storage::object_store* objects, const access::actor& who,
                       const table_request& req) {
    const resource_def& res = resource_or_throw(req.table);
    const auto& d = database.sql_dialect();
    validate_select(res, req.q.select);
    table_response response;
    std::vector<std::string> blobs;

    if ((req.method == "GET" || req.method == "HEAD") && streams(res, req.q)) {
        database.transact(false, [&](db::connection& conn) {
            response = stream_read(conn, d, who, res, req);
        });
        return response;
    }
    if (req.method == "GET" || req.method == "HEAD") {
        database.transact(false, [&](db::connection& conn) {
            request_runner run(conn, d, who, objects, &blobs, true);
            response = respond_rows(run, res, run.select_rows(res, req.q), req, 200, true);
        });
        return response;
    }

    try {
        database.transact(true, [&](db::connection& conn) {
            request_runner run(conn, d, who, objects, &blobs);
            write_rows(run, conn, d, res, req, response);
        });
    } catch (const db::constraint_error& e) {
        // A row update may reach the database only with the commit.
        map_constraint(res, e);
    }
    if (objects) objects->remove_blobs(blobs);
    return response;
}


} // namespace tovik::rest
