#include "runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace tovik::fw {

async_runtime::async_runtime(std::size_t threads) {
    if (threads == 0) {
        // A few workers are plenty: tasks are short reads and calls out to
        // the desktop; a slow one must not hold up the others.
        threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
    }
    workers_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

async_runtime::~async_runtime() { shutdown(); }

void async_runtime::spawn(task job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void async_runtime::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    workers_.clear();
}

void async_runtime::work() {
    for (;;) {
        task job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // A task that throws must not take the process down: the failure
        // stays with that one call.
        try {
            job();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "command task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "command task failed\n");
        }
    }
}

}  // namespace tovik::fw
