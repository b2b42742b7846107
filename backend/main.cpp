// tovik-backend: accounts, tables with row rules, procedures, file storage
// and the account-deletion function behind one HTTP port.
#include "admin/copy_to_postgres.hpp"
#include "core/config.hpp"
#include "core/util.hpp"
#include "db/postgres/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "http/application.hpp"
#include "http/attempt_limit.hpp"
#include "pubsub/postgres_relay.hpp"
#include "rest/read_cache.hpp"
#include "realtime/gateway.hpp"
#include "storage/object_store.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>
#include <sodium.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#ifndef TOVIK_DEFAULT_PUBLISHABLE_KEY
#error "TOVIK_DEFAULT_PUBLISHABLE_KEY must come from the build configuration"
#endif

namespace {

// Both places that make a secret pass this to random_token(). The token that comes back must be at
// least 32 characters long, or load_or_create_secret() would refuse its own file at the next
// start.
constexpr std::size_t k_secret_bytes = 64;

// An empty variable counts as unset. With XDG_DATA_HOME=/srv/data the result is
// /srv/data/tovik-backend. The last fallback is relative, so it depends on the directory the
// service is started from.
std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tovik-backend";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tovik-backend";
    return "tovik-backend-data";
}

// The stream is a parameter because --help prints to standard output and exits with 0, while an
// unknown option prints the same text to standard error and exits with 2. The key macro is joined
// to its neighbours as a string literal, so the build must define it with its quotes. The other
// defaults are plain text here and have to be kept in step with the configuration by hand.
void usage(std::ostream& out) {
    out << "Usage: tovik-backend [options]\n"
           "  --listen HOST:PORT             address to serve (default 127.0.0.1:54321)\n"
           "  --data-dir DIR                 data folder (default $XDG_DATA_HOME/tovik-backend,\n"
           "                                 else ~/.local/share/tovik-backend)\n"
           "  --database URL                 keep the data in PostgreSQL (postgresql://...)\n"
           "                                 instead of SQLite in the data folder; several\n"
           "                                 instances may share one database\n"
           "  --jwt-secret-file FILE         signing secret to use (at least 32 characters)\n"
           "                                 instead of the one kept in the data folder or,\n"
           "                                 with --database, in the database\n"
           "  --publishable-key KEY          client key the web application sends\n"
           "                                 (default " TOVIK_DEFAULT_PUBLISHABLE_KEY ")\n"
           "  --require-email-confirmation   new accounts must open a confirmation link,\n"
           "                                 which is written to the log instead of mailed\n"
           "  --site-url URL                 page origin confirmation links may return to\n"
           "                                 (default http://localhost:3000)\n"
           "  --threads N                    worker threads (default: one per core)\n"
           "  --auth-attempts-per-minute N   sign-in and sign-up attempts per address (default 60)\n"
           "  --trusted-proxy ADDRESS        a load balancer in front of the service (repeatable):\n"
           "                                 its requests count for the client address it\n"
           "                                 appends to X-Forwarded-For\n"
           "  --default-storage-limit BYTES  allowance of accounts without their own limit\n"
           "                                 (default 34359738368, 32 GiB)\n"
           "  --read-cache-bytes BYTES       memory for answers of table reads, kept until\n"
           "                                 the next write (default 67108864; 0: none)\n"
           "  --copy-from-sqlite             with --data-dir and --database: copy the folder's\n"
           "                                 SQLite data and stored files into the (empty)\n"
           "                                 PostgreSQL database, check the counts, and exit\n"
           "  --help                         show this text\n";
}

// The signing secret is made on first start, readable by the owner only,
// and never printed.
std::string load_or_create_secret(const std::filesystem::path& dir) {
    const auto path = dir / "jwt-secret";
    // O_EXCL makes "create it or find it there" one step: only one process can create the file,
    // and the others go on to read it. The mode is given at creation, so there is no moment when
    // other users could open it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string secret = tovik::random_token(k_secret_bytes);
        // A short write counts as a failure. The secret is flushed before anyone uses it, because
        // tokens signed with one that a crash then lost could not be verified after the restart.
        const bool ok = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) throw std::runtime_error("cannot write the signing secret");
        return secret;
    }
    // Any failure of open() leads here, not just a file that already exists. stat() tells the
    // cases apart: with a missing folder, for instance, there is nothing to read and the start
    // ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot read the signing secret");
    // 077 covers every group and other permission bit. A file restored with mode 0644 gives 044
    // here and is set back to 0600.
    if ((st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string secret = ss.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    // Measured after the line ends are gone, so an empty or cut-off file stops the start instead
    // of becoming a short signing key.
    if (secret.size() < 32) throw std::runtime_error("the signing secret file is damaged");
    return secret;
}

// The operator's own file is only read: it is neither created nor given other permissions. A wrong
// path is therefore an error, and not a reason to start with a fresh secret that would invalidate
// the tokens already issued.
std::string read_secret_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the signing secret file " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string secret = ss.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    // The line end does not count: 31 characters and a newline are 32 bytes on disk, but are
    // refused.
    if (secret.size() < 32) throw std::runtime_error("the signing secret in " + path.string() + " is shorter than 32 characters");
    return secret;
}

// Instances sharing one database must sign and verify with one secret: the
// first to start makes it, inside the database, and every later one reads
// it from there.
std::string load_or_create_shared_secret(tovik::db::database& db) {
    std::string secret;
    db.transact(true, [&](tovik::db::connection& c) {
        const auto& d = db.sql_dialect();
        // Each start offers a new token, and DO NOTHING keeps the stored one if there is one. The
        // value is then read back instead of using the token just made, since this insert may have
        // been the one that lost.
        c.execute("INSERT INTO service_secrets (name, value) VALUES ('jwt', " + d.placeholder(1) +
                      ") ON CONFLICT (name) DO NOTHING",
                  {tovik::random_token(k_secret_bytes)});
        const auto found = c.query("SELECT value FROM service_secrets WHERE name = 'jwt'");
        secret = std::get<std::string>(found.rows.at(0).at(0));
    });
    return secret;
}

// rfind() with position 0 can match at the very start only, so this is a prefix test. Both
// spellings that libpq accepts pass; a keyword string such as "host=db" does not.
bool is_postgres_url(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

} // namespace

// Runs in four phases: read the options, tune the heap, then either copy the data and exit, or
// serve until a signal. The exit status is 2 for a bad command line, 1 when copying or serving
// fails, and 0 otherwise.
int main(int argc, char** argv) {
    tovik::config cfg;
    cfg.data_dir = default_data_dir();
    cfg.publishable_key = TOVIK_DEFAULT_PUBLISHABLE_KEY;
    bool copy_from_sqlite = false;
    // The try block is the loop's whole body, so its handler can still see i and name the option
    // that failed.
    for (int i = 1; i < argc; ++i) try {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. Whatever comes next is taken, even if it begins with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--listen") {
            const std::string v = value();
            // The last colon separates the port, because an IPv6 address has colons of its own.
            // "[::1]:8080" splits into "[::1]" and "8080", and the brackets are then removed,
            // since make_address() expects the bare "::1".
            const auto colon = v.rfind(':');
            if (colon == std::string::npos) { std::cerr << "--listen expects HOST:PORT\n"; return 2; }
            cfg.host = v.substr(0, colon);
            if (cfg.host.size() > 2 && cfg.host.front() == '[' && cfg.host.back() == ']')
                cfg.host = cfg.host.substr(1, cfg.host.size() - 2);
            cfg.port = static_cast<unsigned short>(std::stoi(v.substr(colon + 1)));
        } else if (arg == "--data-dir") {
            cfg.data_dir = value();
        } else if (arg == "--database") {
            cfg.database_url = value();
            if (!is_postgres_url(cfg.database_url)) {
                std::cerr << "--database expects a postgresql:// address\n";
                return 2;
            }
        } else if (arg == "--copy-from-sqlite") {
            copy_from_sqlite = true;
        } else if (arg == "--jwt-secret-file") {
            cfg.jwt_secret_file = value();
        } else if (arg == "--publishable-key") {
            cfg.publishable_key = value();
        } else if (arg == "--require-email-confirmation") {
            cfg.require_email_confirmation = true;
        } else if (arg == "--site-url") {
            cfg.site_url = value();
        } else if (arg == "--threads") {
            cfg.threads = std::stoi(value());
        } else if (arg == "--default-storage-limit") {
            cfg.default_storage_limit = std::stoll(value());
        } else if (arg == "--read-cache-bytes") {
            const std::string v = value();
            // std::stoull would take "-1" as the largest number.
            if (v.empty() || v.front() == '-') throw std::invalid_argument(v);
            cfg.read_cache_bytes = static_cast<std::size_t>(std::stoull(v));
        } else if (arg == "--auth-attempts-per-minute") {
            cfg.auth_attempts_per_minute = std::stoi(value());
        } else if (arg == "--trusted-proxy") {
            cfg.trusted_proxies.push_back(value());
        } else {
            std::cerr << "unknown option " << arg << "\n";
            usage(std::cerr);
            return 2;
        }
    } catch (const std::logic_error&) {
        // std::stoi and its relatives throw invalid_argument or out_of_range, both logic errors.
        // By then value() has moved i on to the value, so the option is one back: for "--threads
        // abc", i is 2 and argv[1] is "--threads".
        std::cerr << "bad value for " << argv[i - 1] << "\n";
        return 2;
    }
    // Answers of tens of kilobytes are built and freed all the time; keep
    // freed memory in the heap instead of returning it to the kernel after
    // each request. Blocks of a megabyte and more (a co-edited chapter's
    // stored state arrives as several megabytes of JSON, parsed into a
    // vector of as many values) are mapped and unmapped on their own: kept
    // in the per-thread heaps they were never handed back, and a long
    // co-editing session grew the service by gigabytes.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // Setting this also turns off glibc's own adjustment, which would raise the threshold after a
    // large mapped block is freed and so bring later blocks of that size back into the heaps.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Checked after the whole command line is read, so --database and --data-dir may stand before
    // or after this option. This branch always returns; no listener is opened.
    if (copy_from_sqlite) {
        if (cfg.database_url.empty()) {
            std::cerr << "--copy-from-sqlite needs --database\n";
            return 2;
        }
        try {
            // sodium_init() returns 1 when the library is already set up, so only a negative
            // result is a failure. It comes before any other work because the library must be
            // ready before its functions are used.
            if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
            tovik::db::postgres_database target(cfg.database_url);
            const auto report = tovik::admin::copy_sqlite_folder(cfg.data_dir, target);
            for (const auto& t : report.tables)
                std::cout << t.name << ": " << t.source_rows << " rows copied, " << t.target_rows << " in the database"
                          << (t.source_rows == t.target_rows ? "" : "  MISMATCH") << "\n";
            std::cout << "stored files: " << report.file_bytes << " bytes\n";
            // The table lines are printed first, so the operator sees which one differs. The
            // status of 1 lets a script stop before it switches over.
            if (!report.counts_match()) {
                std::cerr << "tovik-backend: the counts differ; do not switch to the database\n";
                return 1;
            }
            std::cout << "copy complete\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "tovik-backend: copy failed: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
        std::filesystem::create_directories(cfg.data_dir);
        // "replace" sets exactly owner read, write and search (0700), which also closes a folder
        // that already existed with wider rights. The folder must exist by now, or this call would
        // throw. It is needed with PostgreSQL too, since the objects folder lies inside.
        std::filesystem::permissions(cfg.data_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        tovik::http::services svc;
        svc.settings = cfg;
        std::unique_ptr<tovik::db::database> engine;
        // Does not own the engine; it stays null with SQLite and so also tells the later steps
        // which engine runs. Moving pg into engine passes on the ownership but leaves the object
        // where it is, so the pointer remains valid.
        tovik::db::postgres_database* postgres = nullptr;
        if (!cfg.database_url.empty()) {
            auto pg = std::make_unique<tovik::db::postgres_database>(cfg.database_url);
            // The schema comes first: the shared secret and the orphan sweep below both work on
            // the database.
            tovik::db::migrate_postgres(*pg);
            postgres = pg.get();
            engine = std::move(pg);
        } else {
            engine = std::make_unique<tovik::db::sqlite_database>((cfg.data_dir / "tovik.db").string());
            tovik::db::migrate_sqlite(*engine);
        }
        tovik::db::database& database = *engine;
        // A file named by the operator wins over both stored secrets. Without one, the secret
        // lives beside the data it belongs to: in the shared database, or in the data folder.
        if (!cfg.jwt_secret_file.empty()) svc.jwt_secret = read_secret_file(cfg.jwt_secret_file);
        else if (!cfg.database_url.empty()) svc.jwt_secret = load_or_create_shared_secret(database);
        else svc.jwt_secret = load_or_create_secret(cfg.data_dir);
        tovik::storage::object_store objects(cfg.data_dir / "objects", postgres);
        // Done before the server exists, so no upload of this process can be under way during the
        // sweep.
        objects.sweep_orphans(database);
        // These are plain pointers to locals of this block. The application and the server are
        // declared further down and so destroyed earlier, which keeps both targets alive for them.
        svc.database = &database;
        svc.objects = &objects;
        // Behind one balancer every instance must see the same allowance.
        if (postgres) svc.attempts = std::make_shared<tovik::http::postgres_attempt_limiter>(*postgres);
        if (cfg.read_cache_bytes > 0) svc.read_cache = std::make_shared<tovik::rest::read_cache>(cfg.read_cache_bytes);

        // hardware_concurrency() may return 0 when the count is unknown, so the default is never
        // below 2. An explicit --threads 1 is honoured.
        const int threads = cfg.threads > 0 ? cfg.threads : std::max(2u, std::thread::hardware_concurrency());
        std::vector<std::unique_ptr<boost::asio::io_context>> contexts;
        std::vector<boost::asio::io_context*> raw;
        std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards;
        for (int i = 0; i < threads; ++i) {
            // The hint of 1 promises that a single thread runs each context. They are held by
            // pointer because an io_context cannot be moved, and the addresses in raw must survive
            // the vector's growth.
            contexts.push_back(std::make_unique<boost::asio::io_context>(1));
            raw.push_back(contexts.back().get());
            // Without a guard, run() returns as soon as its context has nothing pending, and that
            // thread would be gone before its first connection. With it, the loops end through
            // stop().
            guards.push_back(boost::asio::make_work_guard(*contexts.back()));
        }
        // HTTP connections and realtime sockets share one budget of open
        // files, with room kept for the database and stored files.
        tovik::http::connection_limits limits;
        limits.max_connections = tovik::http::connections_within_open_file_limit(tovik::http::k_max_connections);
        // Must come before svc is moved into the application below; after that move svc is no
        // longer usable.
        auto realtime = tovik::realtime::make_service(svc);
        realtime->max_sockets = limits.max_connections;
        tovik::realtime::watch_rights(realtime, *raw.front());
        // Instances sharing a PostgreSQL database share their realtime
        // traffic through it; alone, nothing is relayed.
        std::shared_ptr<tovik::pubsub::postgres_relay> relay;
        // Made after the realtime service because it keeps a reference to its hub. The relay's
        // threads start in its constructor, so messages from other instances can reach the hub
        // from here on.
        if (!cfg.database_url.empty()) {
            relay = std::make_shared<tovik::pubsub::postgres_relay>(cfg.database_url, realtime->topics);
            realtime->topics.set_relay(relay);
        }
        auto app = std::make_shared<tovik::http::application>(std::move(svc));
        tovik::http::server server(raw, {boost::asio::ip::make_address(cfg.host), cfg.port},
                                   tovik::realtime::with_realtime(app, realtime), limits);
        server.start();
        // The signal handler runs on the first context, that is on the main thread, and stops
        // every context, its own included. Handlers already running finish; waiting ones are not
        // called.
        boost::asio::signal_set signals(*raw.front(), SIGINT, SIGTERM);
        signals.async_wait([&](auto, int) {
            for (auto* c : raw) c->stop();
        });
        // Asked from the socket rather than taken from the options: with port 0 the system picks
        // one, and this prints the real number.
        const auto ep = server.local_endpoint();
        std::cerr << "tovik-backend listening on http://" << ep.address().to_string() << ":" << ep.port() << "\n";
        std::vector<std::thread> pool;
        // Starts at 1 because the main thread runs context 0 itself. The pointer is captured by
        // value, since i changes while the threads start.
        for (int i = 1; i < threads; ++i) pool.emplace_back([c = raw[i]] { c->run(); });
        raw.front()->run();
        for (auto& t : pool) t.join();
        // The relay says goodbye, so the others drop this instance's
        // presences at once rather than after k_dead_after.
        realtime->topics.set_relay(nullptr);
        // This comes after the joins, when no I/O thread can still publish through the relay. The
        // destructor then sends what is queued and joins the relay's own two threads. With SQLite
        // the pointer is null and nothing happens.
        relay.reset();
    } catch (const std::exception& e) {
        // Start-up errors such as an unreachable database, an invalid host address or a port in
        // use end here as one log line.
        std::cerr << "tovik-backend: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
