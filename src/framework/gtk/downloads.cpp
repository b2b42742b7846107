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

constexpr const char* state_key = "tovik-download-state";

// Lives on the WebKitDownload object, so it goes when the download does.
struct DownloadState {
    std::function<void(Result<void>)> finished;
    std::string error;
};

DownloadState* state_of(WebKitDownload* download) {
    return static_cast<DownloadState*>(g_object_get_data(G_OBJECT(download), state_key));
}

// The handle a plugin holds. Used on the main thread only. A handle dropped
// without a decision cancels the download rather than leave it waiting for
// an answer that will never come.
class GtkDownload final : public Download {
public:
    GtkDownload(WebKitDownload* download, std::string name)
        : download_(WEBKIT_DOWNLOAD(g_object_ref(download))), name_(std::move(name)) {}
    ~GtkDownload() override { cancel(); }

    const std::string& suggested_name() const override { return name_; }

    void save_to(const std::string& path, std::function<void(Result<void>)> finished) override {
        if (std::exchange(decided_, true)) return;
        if (DownloadState* state = state_of(download_.get())) state->finished = std::move(finished);
        compat::set_download_destination(download_.get(), path);
    }

    void cancel() override {
        if (std::exchange(decided_, true)) return;
        webkit_download_cancel(download_.get());
    }

private:
    GObjectPtr<WebKitDownload> download_;
    std::string name_;
    bool decided_ = false;
};

using Offer = std::function<bool(std::shared_ptr<Download>)>;

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer offer) {
    auto handle = std::make_shared<GtkDownload>(download, suggested ? suggested : "");
    if (!(*static_cast<Offer*>(offer))(handle)) {
        std::fprintf(stderr, "tovik: a download nobody handles was cancelled: %s\n", suggested ? suggested : "");
        handle->cancel();
    }
    // Answered (or to be answered) by the handle, never by the engine's default.
    return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
    if (DownloadState* state = state_of(download))
        state->error = error && error->message ? error->message : "the download failed";
}

void on_finished(WebKitDownload* download, gpointer) {
    DownloadState* state = state_of(download);
    if (!state) return;
    auto finished = std::exchange(state->finished, nullptr);
    if (!finished) return;
    if (state->error.empty())
        finished(Result<void>());
    else
        finished(make_error("download", state->error));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer offer) {
    g_object_set_data_full(G_OBJECT(download), state_key, new DownloadState{},
                           +[](gpointer p) { delete static_cast<DownloadState*>(p); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), offer);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void watch_downloads(WebKitWebContext* context, Offer offer) {
    g_signal_connect_data(context, "download-started", G_CALLBACK(on_download_started), new Offer(std::move(offer)),
                          +[](gpointer p, GClosure*) { delete static_cast<Offer*>(p); }, static_cast<GConnectFlags>(0));
}

}  // namespace tovik::fw::gtk
