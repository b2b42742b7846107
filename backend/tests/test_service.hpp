// The whole HTTP service over a fresh SQLite file and object folder in a
// temporary directory that goes away with it, or, on_postgres, over a fresh
// database of the PostgreSQL server named by TOVIK_TEST_POSTGRES
// (tools/with-postgres.sh), dropped again with it. Requests are handed to
// the application directly, without a socket.
#pragma once

#include "core/util.hpp"
#include "db/postgres/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "http/application.hpp"
#include "http/attempt_limit.hpp"
#include "rest/read_cache.hpp"
#include "storage/object_store.hpp"

#include <libpq-fe.h>
#include <sodium.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tovik::test_support {

class test_service {
public:
    static constexpr const char* publishable_key = "test-key";

    // `configure` may change the settings before the application starts.
    explicit test_service(const std::string& name, std::function<void(http::services&)> configure = {},
                          int readers = db::sqlite_database::k_default_readers, bool on_postgres = false)
        : dir_(std::filesystem::temp_directory_path() / ("tovik-" + name + "-" + new_uuid())) {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
        std::filesystem::create_directories(dir_);
        http::services svc;
        db::postgres_database* pg = nullptr;
        if (on_postgres) {
            const char* server = std::getenv("TOVIK_TEST_POSTGRES");
            if (!server || !*server) throw std::runtime_error("TOVIK_TEST_POSTGRES is not set (tools/with-postgres.sh)");
            server_url_ = server;
            // A name of our own making: lower-case letters, digits and "_".
            database_name_ = "t_" + random_token(12);
            for (auto& ch : database_name_)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            database_name_ = to_lower(database_name_);
            on_server("CREATE DATABASE " + database_name_);
            auto opened = std::make_unique<db::postgres_database>(with_database(server_url_, database_name_), 8);
            db::migrate_postgres(*opened);
            pg = opened.get();
            svc.attempts = std::make_shared<http::postgres_attempt_limiter>(*opened);
            db_ = std::move(opened);
        } else {
            auto opened = std::make_unique<db::sqlite_database>((dir_ / "t.db").string(), readers);
            db::migrate_sqlite(*opened);
            db_ = std::move(opened);
        }
        objects_ = std::make_unique<storage::object_store>(dir_ / "objects", pg);
        svc.settings.publishable_key = publishable_key;
        svc.jwt_secret = random_token(48);
        svc.database = db_.get();
        svc.objects = objects_.get();
        if (configure) configure(svc);
        if (svc.settings.read_cache_bytes > 0)
            svc.read_cache = std::make_shared<rest::read_cache>(svc.settings.read_cache_bytes);
        app_ = std::make_unique<http::application>(svc);
    }
    ~test_service() {
        app_.reset();
        objects_.reset();
        db_.reset();
        if (!database_name_.empty()) {
            try {
                on_server("DROP DATABASE IF EXISTS " + database_name_ + " WITH (FORCE)");
            } catch (const std::exception&) {
                // A left database goes with the throw-away server.
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    test_service(const test_service&) = delete;
    test_service& operator=(const test_service&) = delete;

    http::response handle(http::request& req) { return app_->handle(req, "127.0.0.1"); }

    // A request as the client library sends it: the publishable key, and a
    // bearer token when one is given.
    static http::request request(const std::string& method, const std::string& target, const std::string& bearer = "") {
        http::request req;
        req.method_string(method);
        req.target(target);
        req.version(11);
        req.set("apikey", publishable_key);
        req.set(http::bhttp::field::host, "localhost");
        if (!bearer.empty()) req.set(http::bhttp::field::authorization, "Bearer " + bearer);
        return req;
    }
    // For cases that must change stored facts no request can (an account's age).
    db::database& database() { return *db_; }

private:
    // The server's address with another database: postgresql://...?...
    // keeps its query (socket folder, port) and changes the path.
    static std::string with_database(const std::string& url, const std::string& database) {
        const auto query = url.find('?');
        const auto slash = url.rfind('/', query);
        return url.substr(0, slash + 1) + database + (query == std::string::npos ? "" : url.substr(query));
    }

    // A statement outside any transaction, on the server's own database
    // (CREATE DATABASE refuses to run inside one).
    void on_server(const std::string& sql) const {
        PGconn* c = PQconnectdb(server_url_.c_str());
        const bool connected = c && PQstatus(c) == CONNECTION_OK;
        PGresult* r = connected ? PQexec(c, sql.c_str()) : nullptr;
        const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string error = c ? PQerrorMessage(c) : "out of memory";
        PQclear(r);
        PQfinish(c);
        if (!ok) throw std::runtime_error("postgresql: " + error);
    }

    std::filesystem::path dir_;
    std::string server_url_, database_name_;
    std::unique_ptr<db::database> db_;
    std::unique_ptr<storage::object_store> objects_;
    std::unique_ptr<http::application> app_;
};

} // namespace tovik::test_support
