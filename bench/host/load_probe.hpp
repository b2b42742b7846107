// What both cold-start programs report, measured the same way in each: the
// moment the start page's load finished, then the resident memory of the
// program and of the WebKit processes it started.
//
// How the start-up time is taken: each program prints the CLOCK_REALTIME
// moment its page finished loading ("loaded_at_ns"), and run.sh subtracts the
// moment it stamped in the very process that then exec()s the program (bash's
// $EPOCHREALTIME, microseconds, read without forking). The other way, reading
// the process start time from /proc/self/stat (field 22), was not chosen: it
// counts in clock ticks of 10 ms, coarse next to the differences this
// benchmark has to resolve (single mechanisms of the start-up cost 10-40 ms),
// while the two realtime stamps are microsecond exact. Both ways start the
// clock before exec, so dynamic linking is counted either way.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tovik::bench {

inline long long realtime_ns() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// Named moments of the start-up ("main", "context_done", …), kept until the
// end of the run so that printing them cannot slow the start-up down. May be
// called from any thread (the host builds its context on a worker).
struct Marks {
    std::mutex mutex;
    std::vector<std::pair<std::string, long long>> moments;
};

inline Marks& marks() {
    static Marks all;
    return all;
}

inline void mark(const char* name) {
    const long long now = realtime_ns();
    std::lock_guard lock(marks().mutex);
    marks().moments.emplace_back(name, now);
}

// Prints every mark as one "mark_<name>_ns=<CLOCK_REALTIME ns>" line.
inline void print_marks() {
    std::lock_guard lock(marks().mutex);
    for (const auto& [name, at] : marks().moments) std::printf("mark_%s_ns=%lld\n", name.c_str(), at);
    std::fflush(stdout);
}

// One "Name:   123 kB" line of /proc/<pid>/status or smaps_rollup; 0 when
// the process is gone or has no such line.
inline long proc_kb(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return 0;
}

struct ProcessMemory {
    long rss_kb = 0;
    long pss_kb = 0;
};

inline ProcessMemory memory_of(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    return {proc_kb(base + "/status", "VmRSS"), proc_kb(base + "/smaps_rollup", "Pss")};
}

// Every live process below `root` (WebKit may start its helpers through a
// launcher, so children of children count too), as pid → command name.
inline std::map<pid_t, std::string> descendants_of(pid_t root) {
    std::map<pid_t, pid_t> parent;
    std::map<pid_t, std::string> name;
    if (DIR* dir = opendir("/proc")) {
        while (dirent* entry = readdir(dir)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
            std::string stat;
            if (!std::getline(in, stat)) continue;
            // The command name is in parentheses and may itself hold spaces
            // or parentheses, so the fields after it start at the last ')'.
            const auto open = stat.find('(');
            const auto close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos || close < open) continue;
            std::istringstream rest(stat.substr(close + 1));
            std::string state;
            pid_t ppid = 0;
            rest >> state >> ppid;
            parent[pid] = ppid;
            name[pid] = stat.substr(open + 1, close - open - 1);
        }
        closedir(dir);
    }
    std::map<pid_t, std::string> found;
    std::set<pid_t> frontier{root};
    while (!frontier.empty()) {
        std::set<pid_t> next;
        for (const auto& [pid, ppid] : parent) {
            if (frontier.count(ppid) && !found.count(pid)) {
                found[pid] = name[pid];
                next.insert(pid);
            }
        }
        frontier = std::move(next);
    }
    return found;
}

// Prints "rss_self_kb=… pss_self_kb=… rss_children_kb=… pss_children_kb=…
// children=name/pid:rss,…" (run.sh waits for those pids to end before the
// next run starts). VmRSS counts shared library pages in every process
// that maps them, so the children's sum overstates what they cost together;
// the proportional figure (Pss) is printed beside it for that reason.
inline void print_memory() {
    const pid_t self = getpid();
    const ProcessMemory own = memory_of(self);
    ProcessMemory children;
    std::string list;
    for (const auto& [pid, name] : descendants_of(self)) {
        const ProcessMemory m = memory_of(pid);
        children.rss_kb += m.rss_kb;
        children.pss_kb += m.pss_kb;
        list += (list.empty() ? "" : ",") + name + "/" + std::to_string(pid) + ":" + std::to_string(m.rss_kb);
    }
    std::printf("rss_self_kb=%ld pss_self_kb=%ld rss_children_kb=%ld pss_children_kb=%ld children=%s\n", own.rss_kb,
                own.pss_kb, children.rss_kb, children.pss_kb, list.empty() ? "-" : list.c_str());
    std::fflush(stdout);
}

// Watches one web view: marks its first committed load, prints
// "loaded_at_ns=" on its first finished load, lets the page settle for
// `settle_ms` (its scripts run on after the load event), prints the marks and
// the memory and calls `done(true)`. A failed load, or none
// within `timeout_ms`, prints "failed=<why>" and calls `done(false)`.
class LoadProbe {
public:
    LoadProbe(std::function<void(bool)> done, int settle_ms = 1000, int timeout_ms = 30000)
        : done_(std::move(done)), settle_ms_(settle_ms) {
        timeout_ = g_timeout_add(static_cast<guint>(timeout_ms), on_timeout, this);
    }

    void watch(WebKitWebView* view) {
        g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), this);
    }

private:
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto* probe = static_cast<LoadProbe*>(self);
        if (event == WEBKIT_LOAD_COMMITTED && !probe->committed_) {
            probe->committed_ = true;
            mark("committed");
        }
        if (event != WEBKIT_LOAD_FINISHED || probe->loaded_ || probe->ended_) return;
        probe->loaded_ = true;
        std::printf("loaded_at_ns=%lld\n", realtime_ns());
        std::fflush(stdout);
        g_timeout_add(static_cast<guint>(probe->settle_ms_), on_settled, probe);
    }

    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
        // A load the page itself replaced is cancelled, not failed; the load
        // that replaced it reports its own end.
        if (error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
        static_cast<LoadProbe*>(self)->end(false, std::string("load of ") + (uri ? uri : "?") + ": " +
                                                      (error ? error->message : "unknown"));
        return FALSE;
    }

    static gboolean on_settled(gpointer self) {
        print_marks();
        print_memory();
        static_cast<LoadProbe*>(self)->end(true, "");
        return G_SOURCE_REMOVE;
    }

    static gboolean on_timeout(gpointer self) {
        auto* probe = static_cast<LoadProbe*>(self);
        probe->timeout_ = 0;
        probe->end(false, "the start page did not finish loading in time");
        return G_SOURCE_REMOVE;
    }

    void end(bool ok, const std::string& why) {
        if (ended_) return;
        ended_ = true;
        if (timeout_) g_source_remove(timeout_);
        timeout_ = 0;
        if (!ok) {
            std::printf("failed=%s\n", why.c_str());
            std::fflush(stdout);
        }
        done_(ok);
    }

    std::function<void(bool)> done_;
    int settle_ms_;
    guint timeout_ = 0;
    bool committed_ = false;
    bool loaded_ = false;
    bool ended_ = false;
};

}  // namespace tovik::bench
