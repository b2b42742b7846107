// A page's download in three steps: the engine announces it; once the
// response names a file, "decide-destination" asks where it goes and we
// answer later (returning TRUE holds the transfer, WebKitGTK 2.40 and
// newer), after a plugin has asked the user; "failed" and "finished" end it.
// The engine's own default (the user's download folder, unasked) is never
// used: a download nobody takes is cancelled.
#include "downloads.hpp"

#include "compat.hpp"
#include "gobject.hpp"

#include <cstdio>
#include <string>
#include <utility>

namespace tovik::fw::gtk {

namespace {

constexpr const char* k_state_key = "tovik-download-state";

// Lives on the WebKitDownload object, so it goes when the download does.
struct download_state {
    std::function<void(result<void>)> finished;
    std::string error;
};

download_state* state_of(WebKitDownload* download) {
    return static_cast<download_state*>(g_object_get_data(G_OBJECT(download), k_state_key));
}

// The handle a plugin holds. Used on the main thread only. A handle dropped
// without a decision cancels the download rather than leave it waiting for
// an answer that will never come.
class gtk_download final : public download {
public:
    gtk_download(WebKitDownload* download, std::string name)
        : download_(WEBKIT_DOWNLOAD(g_object_ref(download))), name_(std::move(name)) {}
    ~gtk_download() override { cancel(); }

    const std::string& suggested_name() const override { return name_; }

    void save_to(const std::string& path, std::function<void(result<void>)> finished) override {
        if (std::exchange(decided_, true)) return;
        if (download_state* st = state_of(download_.get())) st->finished = std::move(finished);
        compat::set_download_destination(download_.get(), path);
    }

    void cancel() override {
        if (std::exchange(decided_, true)) return;
        webkit_download_cancel(download_.get());
    }

private:
    g_object_ptr<WebKitDownload> download_;
    std::string name_;
    bool decided_ = false;
};

using offer = std::function<bool(std::shared_ptr<download>)>;

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer proposal) {
    auto handle = std::make_shared<gtk_download>(download, suggested ? suggested : "");
    if (!(*static_cast<offer*>(proposal))(handle)) {
        std::fprintf(stderr, "tovik: a download nobody handles was cancelled: %s\n", suggested ? suggested : "");
        handle->cancel();
    }
    // Answered (or to be answered) by the handle, never by the engine's default.
    return TRUE;
}

void on_failed(WebKitDownload* download, GError* err, gpointer) {
    if (download_state* st = state_of(download))
        st->error = err && err->message ? err->message : "the download failed";
}

void on_finished(WebKitDownload* download, gpointer) {
    download_state* st = state_of(download);
    if (!st) return;
    auto finished = std::exchange(st->finished, nullptr);
    if (!finished) return;
    if (st->error.empty())
        finished(result<void>());
    else
        finished(make_error("download", st->error));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer proposal) {
    g_object_set_data_full(G_OBJECT(download), k_state_key, new download_state{},
                           +[](gpointer p) { delete static_cast<download_state*>(p); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), proposal);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void watch_downloads(WebKitWebContext* context, offer proposal) {
    g_signal_connect_data(context, "download-started", G_CALLBACK(on_download_started), new offer(std::move(proposal)),
                          +[](gpointer p, GClosure*) { delete static_cast<offer*>(p); }, static_cast<GConnectFlags>(0));
}

}  // namespace tovik::fw::gtk
