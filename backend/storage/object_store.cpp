/*
 * Stores the bytes of files under generated ids, either as files in one directory or, when a
 * Postgres database was handed over, as chunk rows there. The pointer pg_ selects the way in each
 * operation. Bytes enter through write_blob or adopt_blob, and open_blob returns a reader that
 * yields pieces until next gives an empty string. Index rows in storage_objects refer to blobs by
 * id. They are removed before their bytes, and sweep_orphans collects bytes that no index row
 * names.
 */
#include "storage/object_store.hpp"

#include "core/util.hpp"
#include "db/postgres/postgres_database.hpp"

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>

namespace tovik::storage {

namespace {

// Creates the file, refusing a name that exists already, and returns only once the bytes are
// flushed. Callers rename or adopt the file afterwards, so a final name never stands for unflushed
// content. A failure can leave a partial file behind under the temporary name.
void write_all_durably(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create blob file");
    std::size_t done = 0;
    // A write may take fewer bytes than offered, so each round goes on from what has been done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot write blob file");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot flush blob file");
    }
    ::close(fd);
}

// A rename survives a power loss only once its directory is flushed too. This is best effort: a
// failure here is not reported, since the file is already in place.
void sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace {

struct result_deleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using result_ptr = std::unique_ptr<PGresult, result_deleter>;

// Runs one statement; throws with the server's message when it fails.
result_ptr checked(PGconn* c, PGresult* r) {
    // Ownership is taken before the status is looked at, so the result is freed on the throwing
    // path too. A null result, which libpq gives when it runs out of memory, counts as a fatal
    // error.
    result_ptr res(r);
    const auto st = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_SINGLE_TUPLE)
        throw std::runtime_error(std::string("stored file bytes: ") + PQerrorMessage(c));
    return res;
}

// Passes the parameters as text, by pointers into params, which therefore must not change until
// the call returns. Each value ends at its first zero byte, so raw bytes cannot go this way;
// copy_into_database binds its chunks in binary form instead.
result_ptr exec_text(PGconn* c, const char* sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    return checked(c, PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

// A transaction on a native connection that rolls back unless committed.
struct native_transaction {
    PGconn* c;
    bool done = false;
    explicit native_transaction(PGconn* conn) : c(conn) { checked(c, PQexec(c, "BEGIN")); }
    void commit() {
        checked(c, PQexec(c, "COMMIT"));
        // Set only after COMMIT has succeeded. If it fails, checked throws and the destructor
        // still sends a ROLLBACK.
        done = true;
    }
    ~native_transaction() {
        // The outcome is not checked, because a destructor running during an exception must not
        // throw another one.
        if (!done) PQclear(PQexec(c, "ROLLBACK"));
    }
};

} // namespace

object_store::object_store(std::filesystem::path dir, db::postgres_database* blobs_in)
    : dir_(std::move(dir)), pg_(blobs_in) {
    std::filesystem::create_directories(dir_);
    // Replaces the permissions of a directory that existed before as well, leaving access to the
    // owner only.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

std::filesystem::path object_store::blob_path(const std::string& blob_id) const {
    // Blob ids are our own UUIDs; anything else is a programming error.
    if (!is_uuid(blob_id)) throw std::logic_error("bad blob id");
    return dir_ / blob_id;
}

// Copies a range of an open file into numbered chunk rows. The blob row and its chunks are written
// in one transaction, so a read error half way leaves nothing behind and no reader meets an
// incomplete blob.
std::string object_store::copy_into_database(int fd, std::uint64_t offset, std::uint64_t length) {
    const std::string id = new_uuid();
    pg_->with_native([&](PGconn* c) {
        native_transaction tx(c);
        exec_text(c, "INSERT INTO storage_blobs (id, size, created_at) VALUES ($1, $2, now())",
                  {id, std::to_string(length)});
        std::string chunk;
        std::uint64_t done = 0;
        std::int64_t seq = 0;
        // The body runs at least once, so an empty blob still gets chunk 0 with no bytes. A length
        // of two and a half chunks gives chunks 0, 1 and 2, the last one half full.
        // database_blob_reader relies on every chunk but the last being full.
        do {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(k_chunk_bytes, length - done));
            chunk.resize(want);
            std::size_t got = 0;
            while (got < want) {
                const ssize_t n = ::pread(fd, chunk.data() + got, want - got, static_cast<off_t>(offset + done + got));
                // Zero means the file ended before the promised length, which is as much a failure
                // as a read error.
                if (n <= 0) throw std::runtime_error("cannot read an upload file");
                got += static_cast<std::size_t>(n);
            }
            const std::string seq_text = std::to_string(seq++);
            const char* values[3] = {id.c_str(), seq_text.c_str(), chunk.data()};
            const int lengths[3] = {0, 0, static_cast<int>(chunk.size())};
            // Only the third parameter is binary. Its length is taken from lengths, so zero bytes
            // inside the data survive; the lengths of the two text parameters are ignored.
            const int formats[3] = {0, 0, 1};
            checked(c, PQexecParams(c, "INSERT INTO storage_blob_chunks (blob_id, seq, data) VALUES ($1, $2, $3)", 3,
                                    nullptr, values, lengths, formats, 0));
            done += want;
        } while (done < length);
        tx.commit();
    });
    return id;
}

std::string object_store::write_blob(std::string_view bytes) {
    if (pg_) {
        // Small bytes made by the service itself: through a spool file, so
        // there is one way in.
        const auto tmp = new_spool_path();
        write_all_durably(tmp, bytes);
        // Removes the spool file on return and on a throw alike. That is right only in this
        // branch, where adopt_blob copies the bytes into the database and leaves the file in
        // place.
        struct remover {
            std::filesystem::path p;
            ~remover() { std::error_code ec; std::filesystem::remove(p, ec); }
        } cleanup{tmp};
        return adopt_blob(tmp, 0, bytes.size());
    }
    const std::string id = new_uuid();
    // Written under a temporary name and then renamed within the same directory, which is atomic,
    // so a file named by a blob id is always complete.
    const auto tmp = dir_ / (id + ".tmp");
    write_all_durably(tmp, bytes);
    std::filesystem::rename(tmp, blob_path(id));
    sync_directory(dir_);
    return id;
}

std::filesystem::path object_store::new_spool_path() const { return dir_ / (new_uuid() + ".part"); }

// Turns a range of a file into a blob in one of three ways: copied into the database, renamed into
// place, or copied to a new file. Only the rename consumes the source; in the other cases the
// caller still has to remove it.
std::string object_store::adopt_blob(const std::filesystem::path& file, std::uint64_t offset, std::uint64_t length) {
    const std::string id = new_uuid();
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw std::runtime_error("cannot open an upload file");
    struct closer {
        int fd;
        ~closer() { ::close(fd); }
    } in_guard{in};
    struct stat st {};
    if (::fstat(in, &st) != 0 || offset + length > static_cast<std::uint64_t>(st.st_size))
        throw std::runtime_error("upload file shorter than its part");
    if (pg_) return copy_into_database(in, offset, length);
    // Only a whole file that already lies in the blob directory can be renamed. A part that starts
    // at offset 200 of a larger upload has to be copied. The flush comes first, as whoever wrote
    // the file may not have done it.
    if (offset == 0 && length == static_cast<std::uint64_t>(st.st_size) && file.parent_path() == dir_) {
        if (::fsync(in) != 0) throw std::runtime_error("cannot flush blob file");
        std::filesystem::rename(file, blob_path(id));
        sync_directory(dir_);
        return id;
    }
    const auto tmp = dir_ / (id + ".tmp");
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) throw std::runtime_error("cannot create blob file");
    bool ok = true;
    {
        // The inner scope closes the output before the file is renamed or removed below.
        closer out_guard{out};
        auto in_offset = static_cast<off_t>(offset);
        std::uint64_t left = length;
        // Each call may copy less than asked. It advances in_offset and the output's own position,
        // and left is reduced to match, so after a refusal part way the fallback continues at the
        // right byte. With 10 bytes asked and 4 copied, the fallback handles the remaining 6.
        while (ok && left > 0) {
            const ssize_t n = ::copy_file_range(in, &in_offset, out, nullptr, left, 0);
            if (n > 0) left -= static_cast<std::uint64_t>(n);
            else ok = false;
        }
        // copy_file_range is refused across some file systems: fall back
        // to reading and writing.
        if (!ok) {
            ok = true;
            std::vector<char> chunk(1 << 16);
            while (ok && left > 0) {
                const ssize_t n = ::pread(in, chunk.data(), std::min<std::uint64_t>(chunk.size(), left), in_offset);
                // An end of file here means fewer bytes than length, so the copy is given up, not
                // shortened.
                if (n <= 0) { ok = false; break; }
                ssize_t done = 0;
                while (done < n) {
                    const ssize_t w = ::write(out, chunk.data() + done, static_cast<std::size_t>(n - done));
                    if (w < 0) { ok = false; break; }
                    done += w;
                }
                in_offset += n;
                left -= static_cast<std::uint64_t>(n);
            }
        }
        ok = ok && ::fsync(out) == 0;
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw std::runtime_error("cannot write blob file");
    }
    std::filesystem::rename(tmp, blob_path(id));
    sync_directory(dir_);
    return id;
}

// Limits the reader to a range and must be called before the first piece is read. The length is
// compared with size_ - offset so that the sum cannot wrap round: for a size of 100 and an offset
// of 90, a length of 20 is refused because only 10 remain.
void blob_reader::restrict_to(std::uint64_t offset, std::uint64_t length) {
    if (at_ != 0 || offset > size_ || length > size_ - offset) throw std::logic_error("blob range outside the blob");
    at_ = offset;
    end_ = offset + length;
}

// Returns the next piece, at most one chunk long, or an empty string at the end of the range.
// Pieces can be shorter than a chunk, so callers must go on until the empty one.
std::string blob_reader::next() {
    if (at_ >= end_) return {};
    std::string piece = read_at(at_, static_cast<std::size_t>(std::min<std::uint64_t>(object_store::k_chunk_bytes, end_ - at_)));
    // An empty piece would look like a normal end to the caller, so a blob that is shorter than
    // expected has to fail loudly.
    if (piece.empty()) throw std::runtime_error("stored file ended early");
    if (piece.size() > end_ - at_) piece.resize(static_cast<std::size_t>(end_ - at_));
    at_ += piece.size();
    return piece;
}

namespace {

// A blob file, held open: removing the file meanwhile (an overwrite, a
// deletion) does not change what this reading returns.
class file_blob_reader final : public blob_reader {
public:
    // Takes over the descriptor and closes it in the destructor.
    file_blob_reader(int fd, std::uint64_t size) : blob_reader(size), fd_(fd) {}
    ~file_blob_reader() override { ::close(fd_); }

private:
    // Reads until max bytes are there or the file ends, so only the end of the file gives a short
    // piece. An interrupted call is repeated.
    std::string read_at(std::uint64_t at, std::size_t max) override {
        std::string piece(max, '\0');
        std::size_t got = 0;
        while (got < max) {
            const ssize_t n = ::pread(fd_, piece.data() + got, max - got, static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error("cannot read a blob file");
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        piece.resize(got);
        return piece;
    }

    int fd_;
};

// A blob in the database: each piece is one chunk row fetched on its own,
// so no database connection is held between pieces (a slow client must not
// keep one from the pool).
class database_blob_reader final : public blob_reader {
public:
    database_blob_reader(db::postgres_database& pg, std::string id, std::uint64_t size)
        : blob_reader(size), pg_(pg), id_(std::move(id)) {}

private:
    std::string read_at(std::uint64_t at, std::size_t max) override {
        // With a chunk size of C, position 2C + 5 lies in chunk 2 after skipping 5 bytes. That
        // piece ends with the chunk, and the next read starts evenly at chunk 3. Changing
        // k_chunk_bytes would therefore misplace reads in blobs that are stored already.
        const std::uint64_t seq = at / object_store::k_chunk_bytes;
        const std::size_t skip = static_cast<std::size_t>(at % object_store::k_chunk_bytes);
        std::string piece;
        pg_.with_native([&](PGconn* c) {
            const std::string seq_text = std::to_string(seq);
            const char* values[2] = {id_.c_str(), seq_text.c_str()};
            // The final 1 asks for the result in binary, so the value is the raw bytes and needs
            // no unescaping.
            result_ptr r = checked(c, PQexecParams(c, "SELECT data FROM storage_blob_chunks WHERE blob_id = $1 AND seq = $2",
                                                   2, nullptr, values, nullptr, nullptr, 1));
            if (PQntuples(r.get()) != 1) throw std::runtime_error("stored file bytes: a chunk is missing");
            const auto length = static_cast<std::size_t>(PQgetlength(r.get(), 0, 0));
            if (skip >= length) throw std::runtime_error("stored file bytes: a chunk is shorter than its place");
            piece.assign(PQgetvalue(r.get(), 0, 0) + skip, std::min(max, length - skip));
        });
        return piece;
    }

    // Held by reference, so the database object must outlive the reader.
    db::postgres_database& pg_;
    std::string id_;
};

} // namespace

// Returns null for an id that is not stored, which callers must test. In the directory case any
// failure to open the file gives null as well.
std::unique_ptr<blob_reader> object_store::open_blob(const std::string& blob_id) const {
    if (pg_) {
        std::optional<std::uint64_t> size;
        pg_->with_native([&](PGconn* c) {
            result_ptr r = exec_text(c, "SELECT size FROM storage_blobs WHERE id = $1", {blob_id});
            if (PQntuples(r.get()) == 1) size = std::stoull(PQgetvalue(r.get(), 0, 0));
        });
        if (!size) return nullptr;
        // Only the size is fetched now. Unlike an open file, nothing holds the chunks in place, so
        // if they are deleted between two pieces the next read throws.
        return std::make_unique<database_blob_reader>(*pg_, blob_id, *size);
    }
    const int fd = ::open(blob_path(blob_id).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot read a blob file");
    }
    return std::make_unique<file_blob_reader>(fd, static_cast<std::uint64_t>(st.st_size));
}

void object_store::remove_blobs(const std::vector<std::string>& blob_ids) {
    if (pg_) {
        if (blob_ids.empty()) return;
        // Called after the index rows went; a failure leaves orphans for
        // the sweep, never a dangling index row.
        try {
            pg_->with_native([&](PGconn* c) {
                for (const auto& id : blob_ids) exec_text(c, "DELETE FROM storage_blobs WHERE id = $1", {id});
            });
        } catch (const std::exception&) {
        }
        return;
    }
    for (const auto& id : blob_ids) {
        // The error is dropped: a file that is already gone is no problem, and one that could not
        // be removed is left for the sweep.
        std::error_code ec;
        std::filesystem::remove(blob_path(id), ec);
    }
}

// Deletes bytes that no index row names, along with unfinished uploads. It must not run while
// uploads are being received, because it removes spool files whatever their age.
void object_store::sweep_orphans(db::database& db) {
    if (pg_) {
        pg_->with_native([&](PGconn* c) {
            // The hour of grace spares a blob whose bytes are stored but whose index row is not
            // committed yet.
            exec_text(c,
                      "DELETE FROM storage_blobs b WHERE b.created_at < now() - interval '1 hour' AND NOT EXISTS "
                      "(SELECT 1 FROM storage_objects o WHERE o.blob_id = b.id)",
                      {});
        });
        // Uploads that were being received when the service stopped.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::error_code ec;
            if (entry.path().extension() == ".part") std::filesystem::remove(entry.path(), ec);
        }
        return;
    }
    std::set<std::string> known;
    db.transact(false, [&](db::connection& c) {
        for (const auto& r : c.query("SELECT blob_id FROM storage_objects").rows) known.insert(std::get<std::string>(r[0]));
    });
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // Everything without an index row goes, which includes leftover .tmp and .part files, as
        // their names never equal a blob id.
        if (!known.count(name)) {
            std::error_code ec;
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

// Adds a signed number of bytes to the owner's total and stops at zero: with 100 used, a delta of
// -150 gives 0, not -50.
void adjust_usage(db::connection& conn, const db::dialect& d, const std::string& owner, std::int64_t delta) {
    conn.execute("UPDATE profiles SET storage_used = " + d.greatest("0", "storage_used + " + d.placeholder(1)) +
                     " WHERE id = " + d.placeholder(2),
                 {delta, owner});
}

// Deletes the matching index rows and gives their sizes back to the owners. The placeholders in
// where must be numbered to fit params. The bytes are not touched: the blob ids are appended to
// blobs, when given, so that the caller can pass them to remove_blobs once the rows are gone.
void remove_objects_where(db::connection& conn, const db::dialect& d, const std::string& where,
                          const std::vector<db::value>& params, std::vector<std::string>* blobs) {
    // Read before deleting, since owner, size and blob id are still needed after each row has
    // gone.
    auto rows = conn.query("SELECT bucket, name, owner_id, blob_id, size FROM storage_objects WHERE " + where, params);
    for (const auto& r : rows.rows) {
        conn.execute("DELETE FROM storage_objects WHERE bucket = " + d.placeholder(1) + " AND name = " + d.placeholder(2),
                     {r[0], r[1]});
        adjust_usage(conn, d, std::get<std::string>(r[2]), -std::get<std::int64_t>(r[4]));
        if (blobs) blobs->push_back(std::get<std::string>(r[3]));
    }
}

} // namespace tovik::storage
