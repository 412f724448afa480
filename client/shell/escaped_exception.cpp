// The client's last word on an exception that nothing caught.
#include "client/shell/escaped_exception.h"

#include <cstdio>
#include <cstdlib>

#include "client/shell/launcher_watchdog.h"
#include "orvix/kernel/logger.h"

namespace client::shell {
namespace {

// The Error line in the log (the file appender writes it through at once)
// and on standard error, which a test harness or a terminal keeps.
void reportEscaped(const char* where, std::exception_ptr failure) {
  const std::string text = EscapedExceptionText(failure);
  orvix::kernel::LogError("[%s] exception: %s\r\n", where, text.c_str());
  std::fprintf(stderr, "cv_clients: [%s] exception: %s\n", where, text.c_str());
}

std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void terminateWithLine() {
  // Called for an exception no handler took, but also for other reasons
  // (a throwing destructor during unwinding, a joinable thread destroyed):
  // only the first has a current exception.
  if (std::exception_ptr failure = std::current_exception()) reportEscaped("terminate", failure);
  // What the console appender holds would go with the aborted process.
  orvix::kernel::LOGGER::instance().flush();
  if (g_previousTerminate != nullptr) g_previousTerminate();
  std::abort();
}

}  // namespace

std::string EscapedExceptionText(std::exception_ptr failure) {
  if (!failure) return "unknown exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

int RunOrTerminate(const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    reportEscaped("AppStart", std::current_exception());
    TerminateSelf();
  }
}

void LogUncaughtExceptions() {
  std::terminate_handler previous = std::set_terminate(&terminateWithLine);
  if (previous != &terminateWithLine) g_previousTerminate = previous;
}

}  // namespace client::shell
