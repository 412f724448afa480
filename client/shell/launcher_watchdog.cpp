// The launcher watchdog thread.
#include "client/shell/launcher_watchdog.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "client/shell/launcher_link.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/remote_fs_util.h"

namespace client::shell {

// Watches for the launcher's end on a thread of its own and, until the client is ready, sends it
// the download speed. The thread starts only if the link has both a descriptor and a launcher
// window. run then polls once per period, setReady ends the speed reports and the early-exit
// callback, and stop wakes and joins the thread. The link is held by reference, so stop must come
// before the link is destroyed.
void LauncherWatchdog::start(LauncherLink& link, GoneBeforeReady goneBeforeReady,
                             SpeedQuery speed) {
  if (link.recordDescriptor() < 0 || link.launcherWindow() == 0) return;
  goneBeforeReady_ = std::move(goneBeforeReady);
  speed_ = std::move(speed);
  thread_ = std::thread([this, &link] { run(link); });
}

void LauncherWatchdog::setReady() { ready_.store(true); }

void LauncherWatchdog::stop() {
  {
    // The flag changes under the mutex that run waits with; otherwise the change could fall
    // between its test and its sleep, and the wake-up would be lost until the next period.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void LauncherWatchdog::run(LauncherLink& link) {
  platform::RecordSocket peek(link.recordDescriptor());
  std::vector<uint8_t> record;
  for (;;) {
    // The launcher sends nothing on the pair: a receive that does not wait
    // sees either nothing or the launcher's end.
    const auto received = peek.receive(record, 16, false);
    // A failed receive counts as the launcher's end too, so a broken socket does not keep the loop
    // going.
    const bool closed = received == platform::RecordSocket::Received::kClosed ||
                        received == platform::RecordSocket::Received::kFailed;
    if (closed) {
      gone_.store(true);
      // The callback runs on this thread, so it must not call stop, which would make the thread
      // join itself.
      if (!ready_.load() && goneBeforeReady_) goneBeforeReady_();
      break;
    }
    uint32_t bytesPerSecond = 0;
    if (!ready_.load() && speed_ && speed_(bytesPerSecond) && bytesPerSecond != 0)
      link.ReportSpeed(bytesPerSecond);
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait is also the polling period: a time-out goes round again, and only stopping_ leaves
    // the loop.
    if (wake_.wait_for(lock, std::chrono::milliseconds(kPeriodMs), [this] { return stopping_; }))
      break;
  }
  peek.release();  // the link owns the descriptor
}

void LauncherClosedBeforeReady() {
  orvix::kernel::LogInfo("Launcher closed. exit now!\r\n");
  std::fputs("Launcher closed. exit now!\n", stderr);
  TerminateSelf();
}

void TerminateSelf() {
  // Nothing runs after this: the log's appenders hand over what they hold.
  orvix::kernel::LOGGER::instance().flush();
  // _exit runs no exit handlers and flushes no stdio buffers, so all output streams are flushed
  // here.
  std::fflush(nullptr);
  ::_exit(3);
}

void EndClientProcess(LauncherWatchdog& watchdog) {
  // With the thread joined first, the early-exit callback cannot start while the process is being
  // ended.
  watchdog.stop();
  TerminateSelf();
}

bool DownloaderSpeed(uint32_t& bytesPerSecond) {
  // The pointer is loaded once, so the null test and the call use the same value even if another
  // thread changes it in between.
  const orvix::kernel::RemoteFSUtil::GetSpeedFunction query =
      orvix::kernel::RemoteFSUtil::g_pGetSpeed.load();
  if (query == nullptr) return false;
  query(&bytesPerSecond, nullptr, nullptr);
  return true;
}

}  // namespace client::shell
