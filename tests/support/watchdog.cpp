/*
 * Starts a thread that sleeps until the destructor sets over_ or the limit passes, whichever comes
 * first.
 */
#include "tests/support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport
{

Watchdog::Watchdog(std::chrono::milliseconds limit, std::string what)
{
    thread_ = std::thread([this, limit, what = std::move(what)] {
        std::unique_lock<std::mutex> lock(mutex_);
        // Testing over_ covers spurious wakeups and a destructor that finished notifying before
        // the wait began.
        if (!done_.wait_for(lock, limit, [this] { return over_; })) {
            std::fprintf(stderr, "\nHUNG: %s did not end within %lld ms\n", what.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            // Runs no destructors or exit handlers, which could hang too.
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        over_ = true;
    }
    done_.notify_all();
    thread_.join();
}

} // namespace testsupport
