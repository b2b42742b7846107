// The private bucket "user-uploads": upload (multipart or raw body, with or
// without overwrite), removal of a list of paths, authenticated download and
// signed addresses that work without credentials until they expire.
//
// Object rules:
// | actor                                   | write/remove | read and sign |
// |-----------------------------------------|--------------|---------------|
// | first path segment is the caller's id   | yes          | yes           |
// | object of a project the caller can read | no           | yes           |
// | anyone else, anonymous                  | no           | no            |
// An object belongs to a project through a files row naming its path, or
// through a portrait path "<user>/characters/<project>/...".
#include "access/project_access.hpp"
#include "auth/jwt.hpp"
#include "core/errors.hpp"
#include "core/json_body.hpp"
#include "core/util.hpp"
#include "http/pipeline.hpp"
#include "storage/object_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace tovik::http {

namespace {

using nlohmann::json;

constexpr const char* k_bucket = "user-uploads";
// One year, 31,536,000 seconds. sign() accepts this value itself and refuses anything above it.
constexpr std::int64_t k_max_signed_seconds = 60LL * 60 * 24 * 365;
constexpr std::size_t k_max_object_name = 1024;
// Every listed path costs its own lookup and delete inside one transaction, so this bounds how
// long a single remove() call can hold it.
constexpr std::size_t k_max_remove_paths = 1000;
const char* const k_quota_message = "This upload would exceed your available Supabase storage quota.";

// Answers a missing object and one the caller may not read in the same way, so the reply does not
// reveal which paths exist.
[[noreturn]] void not_found() {
    throw api_error(error_category::not_found, "not_found", "Object not found");
}

// Object names are checked before they are used anywhere: no empty, "." or
// ".." segments, no backslashes, control characters or URL delimiters.
std::string checked_name(const std::string& name) {
    // The limit counts bytes, not characters, so a name in a multi-byte encoding reaches it
    // sooner.
    if (name.empty() || name.size() > k_max_object_name)
        throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
    std::size_t start = 0;
    // The comparison is <=, not <, so that a trailing slash is caught: for "a/" the second round
    // starts at 2, the size, finds an empty segment and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..")
            throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
        start = end + 1;
    }
    // The unsigned type matters: bytes of 0x80 and above, as in UTF-8 names, would be negative in
    // a signed char and fail the < 0x20 test.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '\\' || ch == '?' || ch == '#')
            throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key: " + name);
    // The name comes back exactly as given. Nothing is normalised or decoded, so the same text
    // serves as the key in storage_objects and in signed tokens.
    return name;
}

// Splits "<bucket>/<name>" and checks both.
std::string object_name(const std::string& tail) {
    const auto slash = tail.find('/');
    // Without a slash, substr takes the whole tail. A bare "user-uploads" therefore passes the
    // bucket test and is refused on the next line for having no object name, while any other
    // bucket is reported as not found.
    const std::string bucket = tail.substr(0, slash);
    if (bucket != k_bucket) throw api_error(error_category::not_found, "Bucket not found", "Bucket not found");
    if (slash == std::string::npos) throw api_error(error_category::invalid_input, "InvalidKey", "Invalid key");
    return checked_name(tail.substr(slash + 1));
}

// "u1/photos/a.png" gives "u1". A name without a slash is returned whole, since find() then yields
// npos.
std::string owner_segment(const std::string& name) { return name.substr(0, name.find('/')); }

// The sole test for writing and removing. A caller without a user id owns nothing, so code that
// runs after a true result may dereference user_id.
bool owns(const access::actor& who, const std::string& name) { return who.user_id && *who.user_id == owner_segment(name); }

// Tries the cheapest rule first: ownership needs no query, then the projects whose files rows name
// this path, then the project id inside a portrait path. One readable project is enough. Call it
// inside a transaction, as it queries through conn.
bool may_read(db::connection& conn, const db::dialect& d, const access::actor& who, const std::string& name) {
    if (owns(who, name)) return true;
    access::access_context ctx(conn, d, who);
    auto rows = conn.query("SELECT project_id FROM files WHERE file_path = " + d.placeholder(1) +
                               " AND project_id IS NOT NULL",
                           {name});
    // Several projects may refer to the same path, so every row is tried until one grants a role
    // that can read content. The query leaves out NULL project ids, which std::get<std::string>
    // would reject with an exception.
    for (const auto& r : rows.rows)
        if (access::can_read_content(ctx.role_in(std::get<std::string>(r[0])))) return true;
    // "<user>/characters/<project>/<character>/<file>"
    const auto p1 = name.find('/');
    // When the name has no slash, p1 is npos and p1 + 1 wraps to 0. The comparison then looks at
    // the start of the name and cannot match, because the searched text itself contains a slash.
    if (name.compare(p1 + 1, 11, "characters/") == 0) {
        // Skips the slash and the 11 characters of "characters/". For "u1/characters/p9/c3/f.png",
        // p1 is 2, start is 14 and end is 16, which leaves "p9" as the project id.
        const auto start = p1 + 12;
        const auto end = name.find('/', start);
        // The project id must be followed by another slash. A file lying directly under
        // "characters/" names no project and stays readable to its owner only, unless a files row
        // says otherwise.
        if (end != std::string::npos && access::can_read_content(ctx.role_in(name.substr(start, end - start))))
            return true;
    }
    return false;
}

// An index row as read by find_object(). A NULL text column arrives here as an empty string, so an
// object stored without a media type has an empty mime.
struct stored_object {
    std::string blob_id, mime, cache_control;
    std::int64_t size = 0;
};

// Looks up the exact name and checks no rights at all. Each caller has to settle access by itself,
// through owns(), may_read() or a verified token.
std::optional<stored_object> find_object(db::connection& conn, const db::dialect& d, const std::string& name) {
    auto res = conn.query("SELECT blob_id, mime_type, cache_control, size FROM storage_objects WHERE bucket = " +
                              d.placeholder(1) + " AND name = " + d.placeholder(2),
                          {std::string(k_bucket), name});
    if (res.rows.empty()) return std::nullopt;
    const auto& r = res.rows[0];
    auto text = [](const db::value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string(); };
    return stored_object{text(r[0]), text(r[1]), text(r[2]), std::get<std::int64_t>(r[3])};
}

// Values that end up in answer headers. A client's text never goes into a
// header as it came: a line break in it would add headers (or a body) of
// the client's choosing to every download of the object, signed links
// included.
constexpr std::size_t k_max_header_value = 256;

// The characters HTTP allows in a token. Spelling out the ASCII ranges keeps the result
// independent of the locale, and leaves out spaces, quotes, separators, control characters and all
// bytes above 0x7e.
bool token_char(char ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
}

// The emptiness test is needed because all_of is true for an empty range; without it "/" would
// pass as a media type.
bool is_token(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), token_char); }

// Strips only spaces and tabs. A line break at either end stays in the text and makes the later
// character checks refuse it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A parameter value: a token, or a quoted string of printable characters
// without quotes or backslashes.
bool is_parameter_value(std::string_view v) {
    // Requiring two characters keeps a lone quote from counting as both the opening and the
    // closing one, which would make the size - 2 below wrap around.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        v = v.substr(1, v.size() - 2);
        return std::all_of(v.begin(), v.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\'; });
    }
    return is_token(v);
}

// Splits `text` at `separator` and checks each trimmed piece.
template <class Check>
bool each_piece(std::string_view text, char separator, Check check) {
    // Empty pieces are handed to the check as well, so "a,,b" and a trailing separator are refused
    // by checks built on is_token(). Quotes are not considered: a separator inside a quoted value
    // cuts it in two, and both halves then fail the check.
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (!check(trimmed(text.substr(start, end - start)))) return false;
        start = end + 1;
    }
    return true;
}

bool is_parameter(std::string_view p) {
    // Splits at the first "=". Neither side is trimmed here, so "charset = utf-8" is refused
    // because a token cannot hold a space.
    const auto eq = p.find('=');
    return eq != std::string_view::npos && is_token(p.substr(0, eq)) && is_parameter_value(p.substr(eq + 1));
}

// "type/subtype", optionally with "; name=value" parameters. Empty: none.
std::optional<std::string> checked_media_type(std::string_view text) {
    text = trimmed(text);
    // An empty string means that no type was given, which is allowed; nullopt means that the text
    // is malformed. Callers have to tell the two apart.
    if (text.empty()) return std::string();
    if (text.size() > k_max_header_value) return std::nullopt;
    const auto semi = text.find(';');
    // With no semicolon, semi is npos and the whole text is the essence. "text/html;
    // charset=utf-8" gives the essence "text/html", and the part after the semicolon is checked as
    // one parameter, "charset=utf-8".
    const std::string_view essence = trimmed(text.substr(0, semi));
    const auto slash = essence.find('/');
    if (slash == std::string_view::npos || !is_token(essence.substr(0, slash)) || !is_token(essence.substr(slash + 1)))
        return std::nullopt;
    if (semi != std::string_view::npos && !each_piece(text.substr(semi + 1), ';', is_parameter)) return std::nullopt;
    return std::string(text);
}

// A list of directives: "name" or "name=value", separated by commas.
std::optional<std::string> checked_cache_control(std::string_view text) {
    text = trimmed(text);
    // Unlike a media type, an empty value is refused here, so callers have to supply their own
    // default.
    if (text.empty() || text.size() > k_max_header_value) return std::nullopt;
    // "private, max-age=60" is checked as the token "private" and the parameter "max-age=60". One
    // bad directive refuses the whole list; none is dropped silently.
    const bool ok = each_piece(text, ',', [](std::string_view d) { return is_token(d) || is_parameter(d); });
    if (!ok) return std::nullopt;
    return std::string(text);
}

// Used on the way in, where a bad type can still be reported to the uploader. serve() runs the
// same check on stored values but falls back to a default instead of failing.
std::string media_type_or_refuse(std::string_view text) {
    auto checked = checked_media_type(text);
    if (!checked) throw api_error(error_category::invalid_input, "InvalidMimeType", "Invalid Content-Type of the file");
    return *checked;
}

std::string cache_control_or_refuse(std::string_view text) {
    auto checked = checked_cache_control(text);
    if (!checked) throw api_error(error_category::invalid_input, "InvalidRequest", "Invalid cache control");
    return *checked;
}

// Random access to an upload that was received into a file; the parts of a
// multipart body are found without reading it into memory.
class upload_file {
public:
    explicit upload_file(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        // Both calls must succeed, because size_ is what read() and find() clamp against. The size
        // is taken once, so the file must be complete before it is opened here.
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw std::runtime_error("cannot read an upload file");
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~upload_file() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The object owns its descriptor. A copy would close it a second time, possibly after the
    // number had been given to another file.
    upload_file(const upload_file&) = delete;
    upload_file& operator=(const upload_file&) = delete;

    std::uint64_t size() const { return size_; }

    // Returns n bytes, or fewer when the file ends first, and an empty string when `at` is at or
    // past the end. Callers use a short result to notice the end of the upload.
    std::string read(std::uint64_t at, std::size_t n) const {
        std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(n, at < size_ ? size_ - at : 0)), '\0');
        std::size_t done = 0;
        while (done < out.size()) {
            // pread takes its own position and leaves the file's unchanged, so reads may come in
            // any order. It may return less than asked, hence the loop; zero means the file became
            // shorter than size_, which throws instead of looping forever.
            const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(at + done));
            if (got <= 0) throw std::runtime_error("cannot read an upload file");
            done += static_cast<std::size_t>(got);
        }
        return out;
    }

    // Stands for "not found". No real offset can reach it, since st_size is a signed value.
    static constexpr std::uint64_t npos = std::numeric_limits<std::uint64_t>::max();

    // The first place of `needle` at or after `from`, read a chunk at a time.
    std::uint64_t find(std::string_view needle, std::uint64_t from) const {
        constexpr std::size_t k_chunk = 1 << 20;
        while (from < size_) {
            // Each read goes needle.size() bytes past the step, so neighbouring reads overlap and
            // a match across a chunk border is not lost. A 10-byte needle at 1,048,570 ends at
            // 1,048,580, past the 1,048,576-byte step but still inside the first read.
            const std::string chunk = read(from, k_chunk + needle.size());
            const auto at = chunk.find(needle);
            if (at != std::string::npos) return from + at;
            // A short read means that the end of the file was part of this chunk, so there is
            // nothing further to search.
            if (chunk.size() < k_chunk + needle.size()) return npos;
            from += k_chunk;
        }
        return npos;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// What parse_upload() learned about an upload. The bytes themselves stay in the file; offset and
// length tell adopt_blob() which part of it to keep.
struct upload_body {
    std::uint64_t offset = 0, length = 0; // the file's bytes within the upload
    std::string mime, cache_control;
};

// Finds the first "key=" in the header and returns its value, or an empty string when there is
// none. A quoted value runs to the next quote and an unquoted one to the next semicolon, so
// "boundary=abc; x=1" gives "abc".
std::string header_param(const std::string& header, const std::string& key) {
    const auto pos = header.find(key + "=");
    if (pos == std::string::npos) return {};
    std::size_t start = pos + key.size() + 1;
    if (start < header.size() && header[start] == '"') {
        const auto end = header.find('"', start + 1);
        return header.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const auto end = header.find(';', start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

constexpr std::size_t k_max_part_header = 16 * 1024;
constexpr std::size_t k_max_cache_seconds_digits = 10;

// Locates the file's bytes and settles its two header values. A body that is not multipart is the
// file itself, described by the request's own headers. In a multipart body the first file part
// counts, and a cacheControl field may come before or after it.
upload_body parse_upload(call& c, const upload_file& file) {
    upload_body out;
    const std::string type = c.header(bhttp::field::content_type);
    if (to_lower(type).rfind("multipart/form-data", 0) != 0) {
        out.length = file.size();
        out.mime = media_type_or_refuse(type);
        const std::string cc = c.header(bhttp::field::cache_control);
        out.cache_control = cc.empty() ? "max-age=3600" : cache_control_or_refuse(cc);
        return out;
    }
    const std::string boundary = header_param(type, "boundary");
    if (boundary.empty() || boundary.size() > 200)
        throw api_error(error_category::invalid_input, "InvalidRequest", "Malformed multipart body");
    const std::string delim = "--" + boundary;
    // From here on, pos is at the start of a delimiter whenever the loop begins a round.
    std::uint64_t pos = file.find(delim, 0);
    bool have_file = false;
    while (pos != upload_file::npos) {
        pos += delim.size();
        const std::string after = file.read(pos, 2);
        // A truncated upload gives fewer than two bytes here and also ends the loop. Whether that
        // is an error depends on have_file, tested after the loop.
        if (after != "\r\n") break; // "--" ends the body
        pos += 2;
        const auto header_end = file.find("\r\n\r\n", pos);
        if (header_end == upload_file::npos) break;
        // Checked before the headers are read into a string, so a part without a near end to its
        // headers cannot fill memory.
        if (header_end - pos > k_max_part_header)
            throw api_error(error_category::invalid_input, "InvalidRequest", "Malformed multipart body");
        const std::string headers = file.read(pos, static_cast<std::size_t>(header_end - pos));
        const auto content_start = header_end + 4;
        // The line break before a delimiter belongs to the delimiter, not to the content.
        // Searching for both together keeps it out of the length; for an empty file, next equals
        // content_start and the length is 0.
        const auto next = file.find("\r\n" + delim, content_start);
        if (next == upload_file::npos) break;
        std::string disposition, part_type;
        std::size_t line_start = 0;
        while (line_start < headers.size()) {
            auto line_end = headers.find("\r\n", line_start);
            if (line_end == std::string::npos) line_end = headers.size();
            const std::string line = headers.substr(line_start, line_end - line_start);
            const std::string lower = to_lower(line);
            if (lower.rfind("content-disposition:", 0) == 0) disposition = line;
            else if (lower.rfind("content-type:", 0) == 0) part_type = line.substr(13);
            line_start = line_end + 2;
        }
        const std::string name = header_param(disposition, "name");
        // A part counts as the file when it carries a file name or when its field has no name.
        const bool is_file = disposition.find("filename=") != std::string::npos || name.empty();
        if (is_file && !have_file) {
            out.offset = content_start;
            out.length = next - content_start;
            out.mime = media_type_or_refuse(part_type);
            have_file = true;
        } else if (name == "cacheControl") {
            // Seconds, as the client library sends them.
            const std::string seconds = file.read(content_start, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                                     next - content_start, k_max_cache_seconds_digits + 1)));
            if (seconds.empty() || seconds.size() > k_max_cache_seconds_digits ||
                seconds.find_first_not_of("0123456789") != std::string::npos)
                throw api_error(error_category::invalid_input, "InvalidRequest", "Invalid cache control");
            out.cache_control = "max-age=" + seconds;
        }
        // Steps over the line break only, so that pos is at the "--" of the delimiter again, as
        // the top of the loop expects.
        pos = next + 2;
    }
    if (!have_file) throw api_error(error_category::invalid_input, "InvalidRequest", "Malformed multipart body: no file");
    if (out.cache_control.empty()) out.cache_control = "max-age=3600";
    return out;
}

// The upload's bytes in a file: where the connection streamed them, or (a
// request handed over in memory) written out here.
std::filesystem::path upload_path(call& c, std::optional<std::filesystem::path>& written) {
    // `written` stays empty in this case, which tells upload() that the file is not its own to
    // delete.
    if (c.spooled) return c.spooled->path;
    written = c.svc.objects->new_spool_path();
    // O_EXCL makes the call fail if the name is already taken, so another upload's file is never
    // overwritten. Mode 0600 keeps other system users from reading it.
    const int fd = ::open(written->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create an upload file");
    const std::string& body = c.req.body();
    std::size_t done = 0;
    while (done < body.size()) {
        const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done != body.size()) throw std::runtime_error("cannot write an upload file");
    return *written;
}

// Stores the bytes first and the index row second, so a committed row never names bytes that are
// still to be written. The price is that a duplicate or an upload over quota is found late, and
// its blob has to be removed again.
response upload(call& c, bool overwrite) {
    const std::string name = object_name(c.tail);
    if (!owns(c.actor, name))
        throw api_error(error_category::permission, "Unauthorized", "new row violates row-level security policy");
    std::optional<std::filesystem::path> written;
    const auto path = upload_path(c, written);
    // Runs on every way out of upload(), exceptions included, and acts only on a file that
    // upload_path() wrote. When adopt_blob() has already moved that file, there is nothing left to
    // delete, which is no error.
    struct remover {
        std::optional<std::filesystem::path>& file;
        ~remover() {
            std::error_code ignored;
            if (file) std::filesystem::remove(*file, ignored);
        }
    } cleanup{written};
    upload_body body;
    std::string blob;
    {
        // The inner block closes this descriptor before adopt_blob() takes over the file by its
        // path.
        const upload_file file(path);
        body = parse_upload(c, file);
    }
    blob = c.svc.objects->adopt_blob(path, body.offset, body.length);
    const std::int64_t size = static_cast<std::int64_t>(body.length);
    std::vector<std::string> unlink_after;
    try {
        c.svc.database->transact(true, [&](db::connection& conn) {
            const auto& d = c.svc.database->sql_dialect();
            const std::string owner = *c.actor.user_id;
            auto existing = find_object(conn, d, name);
            if (existing && !overwrite)
                throw api_error(error_category::conflict, "Duplicate", "The resource already exists");
            // The quota is checked here, inside the one writer transaction,
            // so two uploads started together cannot both slip under it.
            auto used_res = conn.query("SELECT COALESCE(SUM(size), 0) FROM storage_objects WHERE owner_id = " + d.placeholder(1), {owner});
            const std::int64_t used = std::get<std::int64_t>(used_res.rows[0][0]);
            auto limit_res = conn.query("SELECT storage_limit FROM profiles WHERE id = " + d.placeholder(1), {owner});
            // The default applies when the owner has no profile row and also when its limit is
            // NULL.
            std::int64_t limit = c.svc.settings.default_storage_limit;
            if (!limit_res.rows.empty() && std::holds_alternative<std::int64_t>(limit_res.rows[0][0]))
                limit = std::get<std::int64_t>(limit_res.rows[0][0]);
            const std::int64_t old_size = existing ? existing->size : 0;
            // The replaced object's bytes are given back before the new ones count. With a limit
            // of 100, 90 used and an old size of 30, a new size of 40 gives exactly 100 and
            // passes, while 41 is refused.
            if (used - old_size + size > limit)
                throw api_error(error_category::too_large, "EntityTooLarge", k_quota_message);
            const std::string now = now_timestamp();
            if (existing) {
                conn.execute("UPDATE storage_objects SET blob_id = " + d.placeholder(1) + ", size = " + d.placeholder(2) +
                                 ", mime_type = " + d.placeholder(3) + ", cache_control = " + d.placeholder(4) +
                                 ", updated_at = " + d.placeholder(5) + " WHERE bucket = " + d.placeholder(6) +
                                 " AND name = " + d.placeholder(7),
                             {blob, size, body.mime.empty() ? db::value(nullptr) : db::value(body.mime), body.cache_control,
                              now, std::string(k_bucket), name});
                // Only noted here. Until the commit the old row may still come back through a
                // rollback, and it would then need its bytes.
                unlink_after.push_back(existing->blob_id);
            } else {
                // Nine columns take eight values: placeholder 8 stands twice, so created_at and
                // updated_at start out equal.
                conn.execute("INSERT INTO storage_objects (bucket, name, owner_id, blob_id, size, mime_type, cache_control, "
                             "created_at, updated_at) VALUES (" +
                                 d.placeholder(1) + ", " + d.placeholder(2) + ", " + d.placeholder(3) + ", " +
                                 d.placeholder(4) + ", " + d.placeholder(5) + ", " + d.placeholder(6) + ", " +
                                 d.placeholder(7) + ", " + d.placeholder(8) + ", " + d.placeholder(8) + ")",
                             {std::string(k_bucket), name, owner, blob, size,
                              body.mime.empty() ? db::value(nullptr) : db::value(body.mime), body.cache_control, now});
            }
            // The difference is negative when a smaller file replaces a larger one, and it equals
            // the full size for a new object.
            storage::adjust_usage(conn, d, owner, size - old_size);
        });
    } catch (...) {
        // No committed row names the new blob at this point, so it is dropped before the error
        // goes on to the caller.
        c.svc.objects->remove_blobs({blob});
        throw;
    }
    c.svc.objects->remove_blobs(unlink_after);
    return json_response(bhttp::status::ok, {{"Id", blob}, {"Key", std::string(k_bucket) + "/" + name}}, c.req.version());
}

// A stored file's bytes, read a chunk at a time as the connection sends
// them.
class blob_body final : public body_source {
public:
    // Takes ownership of the reader, because the connection may ask for pieces after serve() has
    // returned.
    explicit blob_body(std::unique_ptr<storage::blob_reader> reader) : reader_(std::move(reader)) {}
    std::string next() override { return reader_->next(); }

private:
    std::unique_ptr<storage::blob_reader> reader_;
};

// The one byte range a Range header asks for, as (first, length) within a
// file of `size` bytes. Nothing when the whole file is to be sent (no
// header, several ranges, another unit or a malformed one: a server may
// ignore those); a zero length when no byte of the file lies in the range.
std::optional<std::pair<std::uint64_t, std::uint64_t>> asked_range(std::string_view header, std::uint64_t size) {
    constexpr std::string_view unit = "bytes=";
    if (!header.starts_with(unit)) return std::nullopt;
    header.remove_prefix(unit.size());
    const auto dash = header.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view text) -> std::optional<std::uint64_t> {
        // Nineteen digits are at most 9,999,999,999,999,999,999, which fits into 64 bits, so
        // stoull cannot overflow. Signs and spaces, which stoull would accept, are refused by the
        // digit test.
        if (text.empty() || text.size() > 19 ||
            !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::nullopt;
        return std::stoull(std::string(text));
    };
    // Several ranges need no test of their own: "0-1,5-9" leaves "1,5-9" after the first dash,
    // which is not a number, so the whole file is sent.
    const std::string_view first_text = header.substr(0, dash), last_text = header.substr(dash + 1);
    if (first_text.empty()) {
        // The last n bytes.
        const auto n = number(last_text);
        if (!n) return std::nullopt;
        // For 1000 bytes, "bytes=-200" gives (800, 200). Asking for more than the file holds gives
        // all of it, and without the min the subtraction below would wrap around. "bytes=-0" gives
        // a zero length.
        const std::uint64_t length = std::min(*n, size);
        return std::pair{size - length, length};
    }
    const auto first = number(first_text);
    if (!first) return std::nullopt;
    // An empty file is handled apart, since 0 - 1 would wrap around to a huge value.
    std::uint64_t last = size == 0 ? 0 : size - 1;
    if (!last_text.empty()) {
        const auto asked_last = number(last_text);
        if (!asked_last || *asked_last < *first) return std::nullopt;
        // An end past the file is cut back: "bytes=900-5000" of 1000 bytes gives last = 999 and,
        // below, a length of 100.
        last = std::min(last, *asked_last);
    }
    if (*first >= size) return std::pair{size, std::uint64_t{0}};
    return std::pair{*first, last - *first + 1};
}

// Builds the answer for an object whose access the caller has already settled. The length comes
// from the opened blob, not from the index row, so headers and bytes agree.
response serve(call& c, const stored_object& obj) {
    auto reader = c.svc.objects->open_blob(obj.blob_id);
    // The lookup transaction is over by now, so the blob may have been replaced or removed in the
    // meantime; that is answered like a missing object.
    if (!reader) not_found();
    const std::uint64_t size = reader->size();
    response res(bhttp::status::ok, c.req.version());
    // Rows written before values were checked may hold anything; such a
    // value is replaced, never sent.
    const auto mime = checked_media_type(obj.mime);
    const auto cache = checked_cache_control(obj.cache_control);
    res.set(bhttp::field::content_type, mime && !mime->empty() ? *mime : "application/octet-stream");
    res.set(bhttp::field::cache_control, cache ? *cache : "max-age=3600");
    res.set("X-Content-Type-Options", "nosniff");
    // Stored files are shown as images or downloaded, never run as pages of
    // our origin.
    res.set("Content-Security-Policy", "default-src 'none'; sandbox");
    res.set(bhttp::field::accept_ranges, "bytes");
    // "?download" (empty: keep the object's name) or "?download=name".
    for (const auto& [k, v] : c.query)
        if (k == "download") res.set(bhttp::field::content_disposition, "attachment");
    std::uint64_t length = size;
    if (const auto range = asked_range(c.req[bhttp::field::range], size)) {
        // The answer names the full size so that the client can ask again with a range that fits.
        if (range->second == 0) {
            res.result(bhttp::status::range_not_satisfiable);
            res.set(bhttp::field::content_range, "bytes */" + std::to_string(size));
            res.content_length(0);
            return res;
        }
        // Has to come before the first next(). asked_range() has already cut the range to the
        // blob's size, as restrict_to() requires.
        reader->restrict_to(range->first, range->second);
        length = range->second;
        res.result(bhttp::status::partial_content);
        res.set(bhttp::field::content_range, "bytes " + std::to_string(range->first) + "-" +
                                                 std::to_string(range->first + range->second - 1) + "/" +
                                                 std::to_string(size));
    }
    res.content_length(length);
    // A HEAD answer keeps the length a GET would have, but no bytes are read.
    if (c.req.method() == bhttp::verb::head) return res;
    auto body = std::make_unique<blob_body>(std::move(reader));
    // With a place for a stream, the connection draws the pieces itself, one at a time. Otherwise
    // the whole range is gathered in memory, until an empty piece marks the end.
    if (c.streamed) {
        *c.streamed = std::move(body);
    } else {
        for (std::string piece; !(piece = body->next()).empty();) res.body() += piece;
    }
    return res;
}

response download(call& c) {
    std::string tail = c.tail;
    // Both address forms, with and without this 14-character prefix, lead to the same object and
    // the same access check.
    if (tail.rfind("authenticated/", 0) == 0) tail = tail.substr(14);
    const std::string name = object_name(tail);
    std::optional<stored_object> obj;
    c.svc.database->transact(false, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        // obj stays empty both when reading is refused and when there is no such row, so the two
        // cases cannot be told apart below.
        if (may_read(conn, d, c.actor, name)) obj = find_object(conn, d, name);
    });
    if (!obj) not_found();
    return serve(c, *obj);
}

response sign(call& c) {
    const std::string name = object_name(c.tail);
    // Text that is not valid JSON becomes a null value, which the is_object() test below turns
    // into an ordinary invalid-input answer.
    const json body = parse_json_body(c.req.body().empty() ? "{}" : c.req.body()).value_or(json());
    if (!body.is_object() || !body.contains("expiresIn") || !body["expiresIn"].is_number() ||
        body["expiresIn"].get<double>() < 1 || body["expiresIn"].get<double>() > static_cast<double>(k_max_signed_seconds))
        throw api_error(error_category::invalid_input, "InvalidRequest", "expiresIn must be a positive number of seconds");
    // The limits were tested on the double, so this conversion cannot overflow. Fractions are cut
    // off: 90.7 becomes 90, and the least possible result is 1.
    const auto expires_in = static_cast<std::int64_t>(body["expiresIn"].get<double>());
    bool found = false;
    c.svc.database->transact(false, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        // Signing needs the right to read and an object that exists now, so no address can be
        // prepared for a file still to come.
        found = may_read(conn, d, c.actor, name) && find_object(conn, d, name).has_value();
    });
    if (!found) not_found();
    const std::int64_t now = unix_now();
    // Signed-address tokens carry no subject or session, so they can never
    // pass as access tokens; they name exactly one object.
    const std::string token = auth::sign_jwt({{"url", std::string(k_bucket) + "/" + name}, {"iat", now}, {"exp", now + expires_in}},
                                             c.svc.jwt_secret);
    return json_response(bhttp::status::ok,
                         {{"signedURL", "/object/sign/" + std::string(k_bucket) + "/" + name + "?token=" + token}},
                         c.req.version());
}

// The token stands in for the access check, so no actor is consulted. It names a path and not a
// blob: after an overwrite the same address serves the new bytes, and after a removal it gives not
// found.
response signed_download(call& c) {
    const std::string name = object_name(c.tail);
    const auto verified = auth::verify_jwt(c.query_value("token"), c.svc.jwt_secret, unix_now());
    // The claim must equal the requested path, so a token for one object does not open another. An
    // access token signed with the same secret has no such claim and is refused as well.
    if (!verified.claims || !(*verified.claims).contains("url") ||
        (*verified.claims)["url"] != std::string(k_bucket) + "/" + name)
        throw api_error(error_category::invalid_input, "InvalidJWT",
                        verified.error == auth::jwt_error::expired && !verified.claims ? "jwt expired" : "invalid signature");
    std::optional<stored_object> obj;
    c.svc.database->transact(false, [&](db::connection& conn) { obj = find_object(conn, c.svc.database->sql_dialect(), name); });
    if (!obj) not_found();
    return serve(c, *obj);
}

// Removes exact paths, although the field is called "prefixes": "u1/photos" does not touch
// "u1/photos/a.png". The answer lists only what was really removed.
response remove(call& c) {
    if (c.tail != k_bucket) throw api_error(error_category::not_found, "Bucket not found", "Bucket not found");
    const json body = parse_json_body(c.req.body()).value_or(json());
    if (!body.is_object() || !body.contains("prefixes") || !body["prefixes"].is_array() ||
        body["prefixes"].size() > k_max_remove_paths)
        throw api_error(error_category::invalid_input, "InvalidRequest", "prefixes must be a list of paths");
    std::vector<std::string> names;
    for (const auto& p : body["prefixes"]) {
        if (!p.is_string()) throw api_error(error_category::invalid_input, "InvalidRequest", "prefixes must be a list of paths");
        std::string n = p.get<std::string>();
        while (!n.empty() && n.front() == '/') n.erase(n.begin());
        // All names are checked before the transaction begins, so one bad entry refuses the whole
        // request with nothing removed. An entry made only of slashes is empty by now and fails
        // here too.
        names.push_back(checked_name(n));
    }
    json removed = json::array();
    std::vector<std::string> blobs;
    c.svc.database->transact(true, [&](db::connection& conn) {
        const auto& d = c.svc.database->sql_dialect();
        for (const auto& n : names) {
            if (!owns(c.actor, n)) continue; // others' objects are not ours to remove
            // Read before the delete because the answer reports size and type. A path listed twice
            // is found only once, since its row is already gone within the same transaction.
            auto obj = find_object(conn, d, n);
            if (!obj) continue;
            storage::remove_objects_where(conn, d, "bucket = " + d.placeholder(1) + " AND name = " + d.placeholder(2),
                                          {std::string(k_bucket), n}, &blobs);
            removed.push_back({{"name", n},
                               {"bucket_id", k_bucket},
                               {"owner", *c.actor.user_id},
                               {"metadata", {{"size", obj->size}, {"mimetype", obj->mime}}}});
        }
    });
    // Runs after the commit. Had the transaction failed, the rows would still stand and need these
    // bytes.
    c.svc.objects->remove_blobs(blobs);
    return json_response(bhttp::status::ok, removed, c.req.version());
}

} // namespace

// The table sets what credential a request must bring; which object it may touch is decided in the
// handlers. POST replaces an existing object only when x-upsert is exactly "true", while PUT
// always may.
std::vector<route> storage_routes() {
    using v = bhttp::verb;
    const auto s = error_shape::storage;
    return {
        {v::get, "/storage/v1/object/sign/", s, credential::none, rate_class::normal, signed_download},
        {v::post, "/storage/v1/object/sign/", s, credential::api_key, rate_class::normal, sign},
        {v::post, "/storage/v1/object/", s, credential::user, rate_class::normal,
         [](call& c) { return upload(c, c.header("x-upsert") == "true"); }, true},
        {v::put, "/storage/v1/object/", s, credential::user, rate_class::normal, [](call& c) { return upload(c, true); },
         true},
        {v::get, "/storage/v1/object/", s, credential::api_key, rate_class::normal, download},
        {v::delete_, "/storage/v1/object/", s, credential::user, rate_class::normal, remove},
    };
}

} // namespace tovik::http
