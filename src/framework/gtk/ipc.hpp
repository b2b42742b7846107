// The pages' way into the host: POST requests to the IPC scheme (first
// choice) and the web view's native message channel (fallback). Both end in
// GtkApp::handle_page_call after the invoke key was verified.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace tovik::fw::gtk {

class GtkApp;

class IpcTransport {
public:
    IpcTransport(GtkApp& app, std::string invoke_key);
    ~IpcTransport();
    IpcTransport(const IpcTransport&) = delete;
    IpcTransport& operator=(const IpcTransport&) = delete;

    // Registers the scheme on the web context and the message channel on the
    // content manager.
    void install(WebKitWebContext* web_context, WebKitUserContentManager* content);

    // Calls whose key did not match stay unanswered (their promises never
    // settle); the requests are held until their page goes away.
    void drop_held_requests();

    const std::string& invoke_key() const { return invoke_key_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string invoke_key_;
};

// A new random invoke key (hex of 16 random bytes).
std::string make_invoke_key();

}  // namespace tovik::fw::gtk
