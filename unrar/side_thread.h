// A thread beside the caller that runs one job at a time: the caller starts a job, does its own
// work meanwhile, and then waits for it. A job the thread has not taken up by then (the machine's
// other cores are busy) is taken back and run by the caller, so a busy machine costs no waiting.
// The thread is started by the first job and ends with the object.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace unrar {

class SideThread {
public:
    SideThread() = default;
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    void start(std::function<void()> job);
    // Returns once the started job is done, by the thread or here; at once when none is.
    void wait();

private:
    // States of state_, an int for the atomic wait.
    static constexpr int kIdle = 0, kPosted = 1, kTaken = 2, kStopping = 3;
    void run();

    std::function<void()> job_;
    std::atomic<int> state_{kIdle};
    std::thread thread_;
    bool noThread_ = false;
};

}  // namespace unrar
