// Creates or upgrades the service's tables. The statements are in the
// engine's dialect; each adapter ships its own schema file.
#pragma once

#include "db/database.hpp"

namespace tovik::db {

void migrate_sqlite(database& db);

} // namespace tovik::db
