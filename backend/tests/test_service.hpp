// The whole HTTP service over a fresh SQLite file and object folder in a
// temporary directory that goes away with it. Requests are handed to the
// application directly, without a socket.
#pragma once

#include "core/util.hpp"
#include "db/schema.hpp"
#include "db/sqlite/sqlite_database.hpp"
#include "http/application.hpp"
#include "rest/read_cache.hpp"
#include "storage/object_store.hpp"

#include <sodium.h>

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
                          int readers = db::sqlite_database::k_default_readers)
        : dir_(std::filesystem::temp_directory_path() / ("tovik-" + name + "-" + new_uuid())) {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
        std::filesystem::create_directories(dir_);
        db_ = std::make_unique<db::sqlite_database>((dir_ / "t.db").string(), readers);
        db::migrate_sqlite(*db_);
        objects_ = std::make_unique<storage::object_store>(dir_ / "objects");
        http::services svc;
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
    std::filesystem::path dir_;
    std::unique_ptr<db::sqlite_database> db_;
    std::unique_ptr<storage::object_store> objects_;
    std::unique_ptr<http::application> app_;
};

} // namespace tovik::test_support
