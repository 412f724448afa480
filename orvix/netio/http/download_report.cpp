#include "download_report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/netio/http_download.h"
#include "platform/clock.h"
#include "platform/debug_output.h"

namespace orvix::netio {
namespace {
std::atomic<uint32_t (*)()> g_tick{nullptr};
std::atomic<DiskFullNotice> g_diskFullNotice{nullptr};
std::atomic<bool> g_diskFullShown{false};
}  // namespace

std::atomic<uint32_t> g_slowTransferLimitMs{30000};
std::atomic<uint32_t> g_headerTimeLimitMs{2000};

void ReportDownload(const char* format, ...) {
  char line[9000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  platform::debugOutput(line);
  if (std::strstr(line, "Error") != nullptr) kernel::LogError("%s", line);
}

void SetDownloadClock(uint32_t (*tick)()) { g_tick = tick; }

uint32_t DownloadNow() {
  uint32_t (*tick)() = g_tick.load();
  return tick != nullptr ? tick() : platform::monotonicMilliseconds();
}

void SetDiskFullNotice(DiskFullNotice notice) { g_diskFullNotice = notice; }

void NoticeDiskFull(const char* path) {
  if (g_diskFullShown.exchange(true)) return;
  char text[128];
  std::snprintf(text, sizeof text, "Disk[%c:] full, please make more free space and try again.",
                path != nullptr && path[0] != '\0' ? path[0] : '?');
  kernel::LogError("%s\r\n", text);
  if (DiskFullNotice notice = g_diskFullNotice.load()) notice("Fatal error", text);
}

}  // namespace orvix::netio
