// The asynchronous runtime on which command tasks run. The main thread only
// starts tasks and never waits for them; each task sends its own reply.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tovik::fw {

class async_runtime {
public:
    using task = std::function<void()>;

    explicit async_runtime(std::size_t threads = 0);
    ~async_runtime();
    async_runtime(const async_runtime&) = delete;
    async_runtime& operator=(const async_runtime&) = delete;

    // Queues a task; nobody holds a handle to it. Tasks spawned after
    // shutdown() are dropped.
    void spawn(task job);

    // Lets running tasks finish, drops queued ones and joins the workers.
    void shutdown();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<task> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace tovik::fw
