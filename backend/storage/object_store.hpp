// Object bytes live in files named by random blob ids under
// <data dir>/objects, never by the object's path, so no client-chosen name
// ever becomes a file-system path. The index (bucket, name, owner, size,
// blob id) is the storage_objects table; quota counters in profiles are
// kept in the same transaction as the index.
#pragma once

#include "db/database.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::storage {

class object_store {
public:
    explicit object_store(std::filesystem::path dir);

    // Writes `bytes` to a fresh blob, flushed to disk before returning.
    std::string write_blob(std::string_view bytes);
    // A new file name for an upload that is being received; it holds no
    // blob until adopt_blob() makes one of it (unadopted ones are swept).
    std::filesystem::path new_spool_path() const;
    // Makes a fresh blob of `length` bytes of `file` from `offset`, flushed
    // to disk before returning. A whole file is moved, not copied.
    std::string adopt_blob(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t length);
    std::optional<std::string> read_blob(const std::string& blob_id) const;
    // Called after the transaction that dropped the index rows committed.
    void remove_blobs(const std::vector<std::string>& blob_ids);
    // Removes blob files no index row names (left by a crash between writing
    // the bytes and committing the index).
    void sweep_orphans(db::database& db);

private:
    std::filesystem::path blob_path(const std::string& blob_id) const;
    std::filesystem::path dir_;
};

// Deletes the index rows matching `where` (over storage_objects columns),
// lowers each owner's storage_used by the freed bytes and appends the blob
// ids to `blobs` for removal after commit.
void remove_objects_where(db::connection& conn, const db::dialect& d, const std::string& where,
                          const std::vector<db::value>& params, std::vector<std::string>* blobs);

// Adds `delta` bytes to the owner's storage_used (never below zero).
void adjust_usage(db::connection& conn, const db::dialect& d, const std::string& owner, std::int64_t delta);

} // namespace tovik::storage
