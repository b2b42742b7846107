#include "storage/object_store.hpp"

#include "core/util.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tovik::storage {

namespace {

void write_all_durably(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create blob file");
    std::size_t done = 0;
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

void sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

object_store::object_store(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

std::filesystem::path object_store::blob_path(const std::string& blob_id) const {
    // Blob ids are our own UUIDs; anything else is a programming error.
    if (!is_uuid(blob_id)) throw std::logic_error("bad blob id");
    return dir_ / blob_id;
}

std::string object_store::write_blob(std::string_view bytes) {
    const std::string id = new_uuid();
    const auto tmp = dir_ / (id + ".tmp");
    write_all_durably(tmp, bytes);
    std::filesystem::rename(tmp, blob_path(id));
    sync_directory(dir_);
    return id;
}

std::filesystem::path object_store::new_spool_path() const { return dir_ / (new_uuid() + ".part"); }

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
        closer out_guard{out};
        auto in_offset = static_cast<off_t>(offset);
        std::uint64_t left = length;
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

std::optional<std::string> object_store::read_blob(const std::string& blob_id) const {
    std::ifstream in(blob_path(blob_id), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void object_store::remove_blobs(const std::vector<std::string>& blob_ids) {
    for (const auto& id : blob_ids) {
        std::error_code ec;
        std::filesystem::remove(blob_path(id), ec);
    }
}

void object_store::sweep_orphans(db::database& db) {
    std::set<std::string> known;
    db.transact(false, [&](db::connection& c) {
        for (const auto& r : c.query("SELECT blob_id FROM storage_objects").rows) known.insert(std::get<std::string>(r[0]));
    });
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (!known.count(name)) {
            std::error_code ec;
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

void adjust_usage(db::connection& conn, const db::dialect& d, const std::string& owner, std::int64_t delta) {
    conn.execute("UPDATE profiles SET storage_used = " + d.greatest("0", "storage_used + " + d.placeholder(1)) +
                     " WHERE id = " + d.placeholder(2),
                 {delta, owner});
}

void remove_objects_where(db::connection& conn, const db::dialect& d, const std::string& where,
                          const std::vector<db::value>& params, std::vector<std::string>* blobs) {
    auto rows = conn.query("SELECT bucket, name, owner_id, blob_id, size FROM storage_objects WHERE " + where, params);
    for (const auto& r : rows.rows) {
        conn.execute("DELETE FROM storage_objects WHERE bucket = " + d.placeholder(1) + " AND name = " + d.placeholder(2),
                     {r[0], r[1]});
        adjust_usage(conn, d, std::get<std::string>(r[2]), -std::get<std::int64_t>(r[4]));
        if (blobs) blobs->push_back(std::get<std::string>(r[3]));
    }
}

} // namespace tovik::storage
