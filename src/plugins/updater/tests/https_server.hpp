// A small HTTPS server on 127.0.0.1 for the updater tests (Boost.Beast over
// an OpenSSL stream). It answers each path with a fixed response set by the
// test; unknown paths get 404.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tovik::test {

class https_server {
public:
    struct response {
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
        std::string location;  // a Location header when not empty
    };

    // Serves with the certificate chain and key in PEM files.
    https_server(const std::string& cert_file, const std::string& key_file);
    ~https_server();
    https_server(const https_server&) = delete;
    https_server& operator=(const https_server&) = delete;

    void set(const std::string& path, response resp);
    unsigned short port() const { return port_; }
    std::string url(const std::string& path) const;
    int requests() const;

private:
    struct impl;
    void serve();
    response lookup(const std::string& path);

    std::unique_ptr<impl> impl_;
    unsigned short port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, response> routes_;
    int requests_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Writes a self-signed certificate for 127.0.0.1 (cert.pem, key.pem) into
// the folder with the openssl command.
void make_test_certificate(const std::string& dir);

// A port on 127.0.0.1 where nothing listens.
unsigned short closed_port();

}  // namespace tovik::test
