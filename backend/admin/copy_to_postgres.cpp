#include "admin/copy_to_postgres.hpp"

#include "core/util.hpp"
#include "db/postgres/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "storage/object_store.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovik::admin {

namespace {

// Every table of the service, parents before children so foreign keys hold
// as rows arrive. Table and column names are the service's own (this list
// and the SQLite schema), never anything read from a row.
const char* const k_tables[] = {
    "auth_users",       "auth_sessions",       "auth_email_changes", "auth_refresh_tokens",
    "profiles",         "projects",            "chapters",           "world_elements",
    "files",            "project_members",     "project_invitations", "document_versions",
    "storage_objects",
};

std::int64_t count_rows(db::connection& c, const db::dialect& d, const std::string& table) {
    const auto res = c.query("SELECT COUNT(*) FROM " + d.quote(table));
    return std::get<std::int64_t>(res.rows.at(0).at(0));
}

} // namespace

copy_report copy_sqlite_folder(const std::filesystem::path& data_dir, db::postgres_database& target) {
    const auto source_path = data_dir / "tovik.db";
    if (!std::filesystem::exists(source_path))
        throw std::runtime_error("no SQLite database at " + source_path.string());
    db::sqlite_database source(source_path.string(), 1);
    db::migrate_sqlite(source);
    db::migrate_postgres(target);
    storage::object_store files_to(data_dir / "objects", &target);

    const auto& sd = source.sql_dialect();
    const auto& td = target.sql_dialect();
    target.transact(false, [&](db::connection& c) {
        for (const char* table : {"auth_users", "projects", "storage_objects"})
            if (count_rows(c, td, table) > 0)
                throw std::runtime_error(std::string("the target database already holds ") + table +
                                         "; copy into an empty one");
    });

    copy_report report;
    // One transaction on each side: the copy is all or nothing, and it
    // reads one consistent state of the folder. Stored bytes go in beside
    // it; if the copy fails they are unreferenced and the service sweeps
    // them.
    source.transact(false, [&](db::connection& from) {
        target.transact(true, [&](db::connection& to) {
            for (const char* table : k_tables) {
                copied_table t{table};
                const bool objects = t.name == "storage_objects";
                const auto rows = from.query("SELECT * FROM " + sd.quote(table));
                std::string columns, marks;
                for (std::size_t i = 0; i < rows.columns.size(); ++i) {
                    if (i) { columns += ", "; marks += ", "; }
                    columns += td.quote(rows.columns[i]);
                    marks += td.placeholder(static_cast<int>(i + 1));
                }
                const std::string insert =
                    "INSERT INTO " + td.quote(table) + " (" + columns + ") VALUES (" + marks + ")";
                std::size_t blob_column = rows.columns.size(), size_column = rows.columns.size();
                for (std::size_t i = 0; i < rows.columns.size(); ++i) {
                    if (rows.columns[i] == "blob_id") blob_column = i;
                    if (rows.columns[i] == "size") size_column = i;
                }
                for (auto row : rows.rows) {
                    if (objects && blob_column < row.size()) {
                        const auto& blob = std::get<std::string>(row[blob_column]);
                        // Blob ids are the service's own; a row naming
                        // anything else is not followed outside the folder.
                        if (!is_uuid(blob)) throw std::runtime_error("storage_objects names a malformed blob id");
                        const auto size = std::get<std::int64_t>(row.at(size_column));
                        row[blob_column] = files_to.adopt_blob(data_dir / "objects" / blob, 0,
                                                               static_cast<std::uint64_t>(size));
                        report.file_bytes += size;
                    }
                    to.execute(insert, row);
                    ++t.source_rows;
                }
                report.tables.push_back(std::move(t));
            }
            // The signing secret comes along, so tokens and signed addresses
            // handed out before the move stay valid.
            std::ifstream in(data_dir / "jwt-secret");
            if (in) {
                std::stringstream ss;
                ss << in.rdbuf();
                std::string secret = ss.str();
                while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
                to.execute("INSERT INTO service_secrets (name, value) VALUES ('jwt', " + td.placeholder(1) +
                               ") ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value",
                           {secret});
            }
        });
    });
    target.transact(false, [&](db::connection& c) {
        for (auto& t : report.tables) t.target_rows = count_rows(c, td, t.name);
    });
    return report;
}

} // namespace tovik::admin
