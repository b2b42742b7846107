// The pages' way into the host: POST requests to the IPC scheme (first
// choice) and the web view's native message channel (fallback). Both end in
// GtkApp::handle_page_call after the invoke key was verified.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace tovik::fw::gtk {

class gtk_app;

class ipc_transport {
public:
    ipc_transport(gtk_app& app, std::string invoke_key);
    ~ipc_transport();
    ipc_transport(const ipc_transport&) = delete;
    ipc_transport& operator=(const ipc_transport&) = delete;

    // Registers the scheme on the web context and the message channel on the
    // content manager.
    void install(WebKitWebContext* web_context, WebKitUserContentManager* content);

    // Calls whose key did not match stay unanswered (their promises never
    // settle); the requests are held until their page goes away.
    void drop_held_requests();

    const std::string& invoke_key() const { return invoke_key_; }

    struct impl;

private:
    std::unique_ptr<impl> impl_;
    std::string invoke_key_;
};

// A new random invoke key (hex of 16 random bytes).
std::string make_invoke_key();

}  // namespace tovik::fw::gtk
