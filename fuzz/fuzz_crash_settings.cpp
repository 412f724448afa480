// The crash reporter's settings: the request lines read back after being
// written again give the same settings (a round trip), and the upload
// setting splits into parts that fit the text and hold no separators.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/crash/ftp_upload.h"
#include "orvix/kernel/crash_request.h"
#include "quiet_log.h"

namespace {

void checkRequest(const std::string& text) {
  using orvix::kernel::CrashRequest;
  const CrashRequest first = orvix::kernel::ParseCrashRequest(text);
  const CrashRequest again =
      orvix::kernel::ParseCrashRequest(orvix::kernel::FormatCrashSettings(first));
  if (again.kernelDir != first.kernelDir || again.logPath != first.logPath ||
      again.version != first.version || again.addressee != first.addressee ||
      again.programName != first.programName || again.ftp != first.ftp ||
      again.dumpOnly != first.dumpOnly || again.fullMemory != first.fullMemory)
    std::abort();
}

void checkFtpSetting(const std::string& text) {
  const auto target = orvix::crash::ParseFtpSetting(text);
  if (!target) return;
  if (target->user.find(':') != std::string::npos) std::abort();
  if (target->host.find_first_of("/:") != std::string::npos) std::abort();
  if (target->directory.find(':') != std::string::npos) std::abort();
  if (target->user.size() + target->password.size() + target->host.size() +
          target->directory.size() + 2 >
      text.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkRequest(text);
  checkFtpSetting(text);
  return 0;
}
