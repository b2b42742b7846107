// Test support: running scripts in the page of the host's window `main` from
// inside the host process, and waiting on the page without blocking the
// event loop. Used by the window tests' driver and the plugin tests.
#pragma once

#include "framework/gtk/gtk_app.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace tovik::testing {

using nlohmann::json;
using next = std::function<void(json)>;

inline WebKitWebView* main_view() {
    auto* host = fw::gtk::running_app();
    auto* win = host ? host->window_impl("main") : nullptr;
    return win ? win->web_view() : nullptr;
}

// Runs fn on the event loop after ms milliseconds.
inline void later(int ms, std::function<void()> fn) {
    g_timeout_add(
        static_cast<guint>(ms),
        +[](gpointer data) -> gboolean {
            std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(data));
            (*f)();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(fn)));
}

// Evaluates an expression and passes its JSON value on; a failing script
// gives {"error": message}.
inline void eval_json(const std::string& script, next following) {
    webkit_web_view_evaluate_javascript(
        main_view(), script.c_str(), -1, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* res, gpointer data) {
            std::unique_ptr<next> following(static_cast<next*>(data));
            GError* err = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &err);
            if (!value) {
                std::string message = err ? err->message : "unknown";
                if (err) g_error_free(err);
                return (*following)(json{{"error", message}});
            }
            char* text = jsc_value_to_json(value, 0);
            json parsed = text ? json::parse(text, nullptr, false) : json();
            g_free(text);
            g_object_unref(value);
            (*following)(parsed);
        },
        new next(std::move(following)));
}

// Runs an async function body in the page and passes the JSON of what it
// returns on; a failing script gives {"error": message}.
inline void eval_async(const std::string& body, next following) {
    const std::string script = "return await (async () => { " + body + " })().then(v => JSON.stringify(v));";
    webkit_web_view_call_async_javascript_function(
        main_view(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* res, gpointer data) {
            std::unique_ptr<next> following(static_cast<next*>(data));
            GError* err = nullptr;
            JSCValue* value =
                webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &err);
            if (!value) {
                std::string message = err ? err->message : "unknown";
                if (err) g_error_free(err);
                return (*following)(json{{"error", message}});
            }
            char* text = jsc_value_to_string(value);
            json parsed = text ? json::parse(text, nullptr, false) : json();
            g_free(text);
            g_object_unref(value);
            (*following)(parsed);
        },
        new next(std::move(following)));
}

// Polls a boolean expression every 100 ms until it is true or the time is up.
inline void poll_until(const std::string& condition, int remaining_ms, std::function<void(bool)> done) {
    eval_json("!!(" + condition + ")", [=](json ok) {
        if (ok.is_boolean() && ok.get<bool>()) return done(true);
        if (remaining_ms <= 0) return done(false);
        later(100, [=] { poll_until(condition, remaining_ms - 100, done); });
    });
}

}  // namespace tovik::testing
