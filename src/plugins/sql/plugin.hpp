// The SQL service for the pages' offline copy: SQLite databases in the
// application's configuration folder, opened by name ("sqlite:tovik.db")
// and used through three commands:
//
//   load    {db}                  -> db (the name to pass to the others)
//   execute {db, query, values[]} -> [rowsAffected, lastInsertId]
//   select  {db, query, values[]} -> [{column: value, ...}, ...]
//   close   {db?}                 -> true (one database, or all of them)
//
// Placeholders $1, ?1, :1, @1 take the value at that position whatever order
// they appear in; a bare ? takes the next one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovik::plugins::sql {

// The file name inside the configuration folder for a database name, or
// nullopt when the name is not "sqlite:" followed by a plain file name.
// Paths are never accepted: the page must not reach files outside the
// application's own folder.
std::optional<std::string> database_file_name(std::string_view db);

}  // namespace tovik::plugins::sql
