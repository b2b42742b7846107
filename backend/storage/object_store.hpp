// Object bytes live in files named by random blob ids under
// <data dir>/objects, never by the object's path, so no client-chosen name
// ever becomes a file-system path. The index (bucket, name, owner, size,
// blob id) is the storage_objects table; quota counters in profiles are
// kept in the same transaction as the index.
//
// With a PostgreSQL engine the bytes live in the database instead
// (storage_blobs, and storage_blob_chunks of k_chunk_bytes each), so every
// instance serves every object and the operator's backups and replicas
// hold the whole state. They are copied in from the upload's file chunk by
// chunk, and read back chunk by chunk; the objects folder then only holds
// uploads being received.
//
// Either way a blob is read a chunk at a time (blob_reader), so serving a
// large file holds one chunk in memory, never the whole file.
#pragma once

#include "db/database.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::db {
class postgres_database;
}

namespace tovik::storage {

// One blob, opened: its size, and its bytes (or a range of them) handed
// out a chunk at a time. Blobs never change once written, so the pieces of
// one reading belong together; a blob removed while it is being read ends
// the reading with an exception rather than with other bytes.
class blob_reader {
public:
    virtual ~blob_reader() = default;
    std::uint64_t size() const { return size_; }
    // Reads [offset, offset + length) instead of the whole blob; call before
    // the first next(). The range must lie within the blob.
    void restrict_to(std::uint64_t offset, std::uint64_t length);
    // The next piece, at most object_store::k_chunk_bytes; empty at the end.
    std::string next();

protected:
    explicit blob_reader(std::uint64_t size) : size_(size), end_(size) {}
    // Up to `max` bytes from `at` (at < size); throws when none can be read.
    virtual std::string read_at(std::uint64_t at, std::size_t max) = 0;

private:
    std::uint64_t size_;
    std::uint64_t at_ = 0;
    std::uint64_t end_;
};

class object_store {
public:
    static constexpr std::size_t k_chunk_bytes = 1024 * 1024;

    // `blobs_in`: keep the bytes in this database instead of files.
    explicit object_store(std::filesystem::path dir, db::postgres_database* blobs_in = nullptr);

    // Writes `bytes` to a fresh blob, flushed to disk before returning.
    std::string write_blob(std::string_view bytes);
    // A new file name for an upload that is being received; it holds no
    // blob until adopt_blob() makes one of it (unadopted ones are swept).
    std::filesystem::path new_spool_path() const;
    // Makes a fresh blob of `length` bytes of `file` from `offset`, flushed
    // to disk before returning. A whole file is moved, not copied.
    std::string adopt_blob(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t length);
    // Nothing when no such blob exists.
    std::unique_ptr<blob_reader> open_blob(const std::string& blob_id) const;
    // Called after the transaction that dropped the index rows committed.
    void remove_blobs(const std::vector<std::string>& blob_ids);
    // Removes blobs no index row names (left by a crash between writing
    // the bytes and committing the index). In a database shared by several
    // instances another one may be between those two steps, so there only
    // blobs older than an hour go.
    void sweep_orphans(db::database& db);

private:
    std::filesystem::path blob_path(const std::string& blob_id) const;
    std::string copy_into_database(int fd, std::uint64_t offset, std::uint64_t length);
    std::filesystem::path dir_;
    db::postgres_database* pg_ = nullptr;
};

// Deletes the index rows matching `where` (over storage_objects columns),
// lowers each owner's storage_used by the freed bytes and appends the blob
// ids to `blobs` for removal after commit.
void remove_objects_where(db::connection& conn, const db::dialect& d, const std::string& where,
                          const std::vector<db::value>& params, std::vector<std::string>* blobs);

// Adds `delta` bytes to the owner's storage_used (never below zero).
void adjust_usage(db::connection& conn, const db::dialect& d, const std::string& owner, std::int64_t delta);

} // namespace tovik::storage
