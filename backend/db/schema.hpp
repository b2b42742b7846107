// Creates or upgrades the service's tables. The statements are in the
// engine's dialect; each adapter ships its own schema file.
#pragma once

#include "db/database.hpp"

namespace tovik::db {

class postgres_database;

void migrate_sqlite(database& db);

// Brings a PostgreSQL database to the newest schema version, recorded in
// its schema_version table; refuses one made by a newer service.
void migrate_postgres(postgres_database& db);
int postgres_schema_version();

} // namespace tovik::db
