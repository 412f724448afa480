// The fatal signal handler and its hand-over to the crash reporter.
#include "orvix/kernel/exception_handler.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "crash/crash_settings.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/crash_names.h"
#include "orvix/kernel/crash_request.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "platform/fatal_signals.h"
#include "platform/helper_process.h"
#include "platform/paths.h"
#include "platform/pure_call.h"

namespace orvix::kernel {
namespace {

constexpr const char* kDefaultAddressee = "SMTP:crash-reports@orvix.invalid";

std::atomic<bool> g_handlerOn{false};
std::atomic<bool> g_dumpOnly{false};
std::atomic<bool> g_fullMemory{false};
std::atomic<bool> g_crashing{false};

// The reporter's settings and path as the signal handler reads them: made
// before any crash and never freed (a handler may be reading an older one).
struct HandOver {
  std::string settings;
  std::string reporter;
};
std::atomic<const HandOver*> g_handOver{nullptr};

// Never destroyed: a thread that starts while the process runs its exit
// handlers still enables its handler with them.
std::mutex& setupMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::string& reporterPath() {
  static auto* path = new std::string;
  return *path;
}

// Text built without allocation, for the signal handler.
class SignalText {
 public:
  void add(const char* text) {
    while (*text != '\0' && length_ < sizeof buffer_) buffer_[length_++] = *text++;
  }
  void addNumber(uint64_t value, unsigned base) {
    char digits[24];
    size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value % base];
      value /= base;
    } while (value != 0);
    while (count > 0 && length_ < sizeof buffer_) buffer_[length_++] = digits[--count];
  }
  void addLine(const char* key, uint64_t value, unsigned base = 10) {
    add(key);
    add("=");
    addNumber(value, base);
    add("\n");
  }
  const char* data() const { return buffer_; }
  size_t size() const { return length_; }

 private:
  char buffer_[512];
  size_t length_ = 0;
};

void onFatalSignal(const platform::FatalSignalInfo& info) {
  if (g_crashing.exchange(true)) platform::parkThread();  // the first report ends the process
  const HandOver* handOver = g_handOver.load();
  if (handOver == nullptr) return;
  SignalText text;
  text.add("mode=crash\n");
  text.addLine("pid", static_cast<uint64_t>(info.processId));
  text.addLine("tid", static_cast<uint64_t>(info.threadId));
  text.addLine("signal", static_cast<uint64_t>(info.signal));
  text.addLine("code",
               ExceptionCodeForFault(info.signal, info.code, info.faultAddress, info.stackPointer));
  text.add(info.access == 0 ? "access=0\n" : info.access == 1 ? "access=1\n" : "access=-1\n");
  text.addLine("address", info.faultAddress, 16);
  text.addLine("pc", info.programCounter, 16);
  platform::excludeInaccessibleMappingsFromDumps();
  const char* argv[] = {handOver->reporter.c_str(), nullptr};
  const int status = platform::runTracingHelper(
      argv, handOver->settings.data(), handOver->settings.size(), text.data(), text.size());
  platform::endProcessNow(status == kReporterWindowClosed ? kCrashWindowExitCode : kCrashExitCode);
}

// A pure virtual call is logged and thrown as the program's code for it.
// Nothing catches that code: the process ends through std::terminate, whose
// abort the fatal signal handler reports.
[[noreturn]] void PureCallHandler() {
  LogError("Pure virtual call detected!\n");
  throw kPureCallCode;
}

bool switchOn(const char* name) {
  int32_t value = 0;
  return CoreConfig::instance().tryGetIntegerVar(name, &value) && value != 0;
}

std::string defaultReporterPath() {
  const std::string program = platform::programPath();
  const size_t cut = program.rfind('/');
  return (cut == std::string::npos ? std::string(".") : program.substr(0, cut)) +
         "/orvix-crash-reporter";
}

}  // namespace

// The reporter learns everything but the crash itself from these lines.
std::string CurrentCrashSettings() {
  const CoreConfig& config = CoreConfig::instance();
  CrashRequest request;
  request.kernelDir = q5Kernel_GetKernelDir();
  if (q5KernelServer* server = q5Kernel_GetKernelServer()) request.logPath = server->GetLogPath();
  request.version = "Ver0000";
  const char* addressee = config.getStringVar("DumpAddressee");
  request.addressee = addressee != nullptr ? addressee : kDefaultAddressee;
  request.programName = ProgramFileName(platform::programPath());
  const char* ftp = config.getStringVar("SEHFtp");
  request.ftp = ftp != nullptr ? ftp : "";
  request.dumpOnly = g_dumpOnly.load();
  request.fullMemory = g_fullMemory.load();
  return FormatCrashSettings(request);
}

CrashSwitches GetCrashSwitches() {
  return {g_handlerOn.load(), g_dumpOnly.load(), g_fullMemory.load()};
}

void SetCrashReporterPath(const char* path) {
  std::lock_guard<std::mutex> guard(setupMutex());
  reporterPath() = path != nullptr ? path : "";
}

const char* GetCrashReporterPath() {
  std::lock_guard<std::mutex> guard(setupMutex());
  if (reporterPath().empty()) reporterPath() = defaultReporterPath();
  return reporterPath().c_str();
}

void EnableExceptionHandler() {
  if (switchOn("SEH")) g_handlerOn = true;
  if (switchOn("SEHDumpOnly")) g_dumpOnly = true;
  if (switchOn("SEHDumpMemory")) g_fullMemory = true;
  if (!g_handlerOn) return;
  LogInfo("Enable Expception handler.\r\n");
  platform::ensureAlternateSignalStack();
  {
    // Older hand-overs stay: a handler may be reading one.
    static auto* all = new std::vector<std::unique_ptr<HandOver>>;
    auto handOver =
        std::make_unique<HandOver>(HandOver{CurrentCrashSettings(), GetCrashReporterPath()});
    std::lock_guard<std::mutex> guard(setupMutex());
    g_handOver.store(handOver.get());
    all->push_back(std::move(handOver));
  }
  static std::once_flag installed;
  std::call_once(installed, [] {
    platform::installFatalSignalHandler(&onFatalSignal);
    platform::setPureCallHandler(&PureCallHandler);
  });
}

}  // namespace orvix::kernel
