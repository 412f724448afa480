#pragma once
// Watches the launcher's end of the record pair from a thread of its own:
// the launcher closes its end when its loading window goes. Before the
// client is ready that ends the client at once; after that the frame pass
// reads launcherGone() and quits its own way.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace client::shell {

class LauncherLink;

class LauncherWatchdog {
 public:
  static constexpr uint32_t kPeriodMs = 200;

  // What the watchdog does when the launcher has gone before ready (the
  // program: a log line and exit code 3; tests record it).
  using GoneBeforeReady = std::function<void()>;
  // The downloader's speed, when it has a statistics query: true with the
  // bytes per second.
  using SpeedQuery = std::function<bool(uint32_t&)>;

  LauncherWatchdog() = default;
  ~LauncherWatchdog() { stop(); }
  LauncherWatchdog(const LauncherWatchdog&) = delete;
  LauncherWatchdog& operator=(const LauncherWatchdog&) = delete;

  // Starts the thread over the link's record end. Without an end (a
  // developer's run) nothing is watched. Until ready, each period reports
  // the speed the query answers, unless it is 0: the launcher reads a speed
  // report of 0 as the request to leave full screen.
  void start(LauncherLink& link, GoneBeforeReady goneBeforeReady, SpeedQuery speed = {});
  // The client has reported ready: the speed reports stop and a launcher
  // that leaves from now on only sets launcherGone().
  void setReady();
  bool launcherGone() const { return gone_.load(); }
  // Ends the thread (tests and orderly ends).
  void stop();

 private:
  void run(LauncherLink& link);

  GoneBeforeReady goneBeforeReady_;
  SpeedQuery speed_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> gone_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// The program's reaction: the Info line "Launcher closed. exit now!\r\n",
// then TerminateSelf.
void LauncherClosedBeforeReady();

// The watchdog's speed query in the program: the current speed of the
// downloader's statistics query, once the network layer has installed it.
bool DownloaderSpeed(uint32_t& bytesPerSecond);

// Ends the process at once with exit code 3, without any teardown.
[[noreturn]] void TerminateSelf();

// The client's own end (its view cleared, the launcher gone after ready):
// the watchdog's thread is joined first, as it may have ended already when
// the launcher left, then TerminateSelf. Not for the watchdog's own thread.
[[noreturn]] void EndClientProcess(LauncherWatchdog& watchdog);

}  // namespace client::shell
