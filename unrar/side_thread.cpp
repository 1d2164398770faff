/*
 * Passes one job at a time from the caller to a worker through state_. start posts a job, and run,
 * on the worker, takes it. wait either takes back a job that no one has started yet or waits for
 * the worker to mark it idle. Each job is run by whichever side wins the compare-exchange from
 * kPosted, so it runs once.
 */
#include "side_thread.h"

#include <system_error>

namespace unrar {

SideThread::~SideThread() {
    if (!thread_.joinable()) return;
    wait();
    // The job finishes first; the store then wakes the worker so that it returns.
    state_.store(kStopping, std::memory_order_release);
    state_.notify_all();
    thread_.join();
}

void SideThread::start(std::function<void()> job) {
    job_ = std::move(job);
    state_.store(kPosted, std::memory_order_release);
    if (!thread_.joinable() && !noThread_) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            noThread_ = true;  // every job then runs in wait()
        }
    }
    state_.notify_all();
}

void SideThread::wait() {
    int expected = kPosted;
    if (state_.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel)) {
        job_();
        return;
    }
    for (int s; (s = state_.load(std::memory_order_acquire)) == kTaken;)
        state_.wait(s, std::memory_order_acquire);
}

void SideThread::run() {
    for (;;) {
        int s = state_.load(std::memory_order_acquire);
        if (s == kStopping) return;
        if (s != kPosted) {
            state_.wait(s, std::memory_order_acquire);
            continue;
        }
        if (!state_.compare_exchange_strong(s, kTaken, std::memory_order_acq_rel)) continue;
        job_();
        state_.store(kIdle, std::memory_order_release);
        state_.notify_all();
    }
}

}  // namespace unrar
