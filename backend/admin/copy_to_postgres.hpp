// The offline move of a SQLite data folder into a PostgreSQL database:
// every row of every table, the stored files' bytes and the signing secret
// (so sessions and signed addresses stay valid), then a count of each table
// on both sides. The service must not be running on the folder meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovik::db {
class postgres_database;
}

namespace tovik::admin {

struct copied_table {
    std::string name;
    std::int64_t source_rows = 0;
    std::int64_t target_rows = 0;
};

struct copy_report {
    std::vector<copied_table> tables;
    std::int64_t file_bytes = 0;
    bool counts_match() const {
        for (const auto& t : tables)
            if (t.source_rows != t.target_rows) return false;
        return true;
    }
};

// Copies `data_dir` (tovik.db, objects/, jwt-secret) into `target`, which
// must hold no accounts or projects yet; throws with the reason otherwise.
copy_report copy_sqlite_folder(const std::filesystem::path& data_dir, db::postgres_database& target);

} // namespace tovik::admin
