// A bound on a step that must not hang (an open of a pipe, a wait for a
// stuck child): if the watchdog is still alive after its time, it says what
// hung and ends the test program at once, so a hang fails the test in
// seconds instead of when the test runner gives up on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport
{

class Watchdog
{
  public:
    Watchdog(std::chrono::milliseconds limit, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

} // namespace testsupport
