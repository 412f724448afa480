// The pure virtual call hook of the C++ runtime.
#include "platform/pure_call.h"

#include <unistd.h>

#include <atomic>
#include <exception>

namespace platform {
namespace {

std::atomic<PureCallHandler> g_handler{nullptr};

}  // namespace

void setPureCallHandler(PureCallHandler handler) { g_handler.store(handler); }

}  // namespace platform

namespace {

// A call whose handler returned, or with none installed.
[[noreturn]] void pureCallWithoutHandler() {
  static constexpr char kText[] = "pure virtual method called\n";
  (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
  std::terminate();
}

}  // namespace

// The runtime's entry for the abstract slots of every class's virtual
// table. A program that links this unit (any program that installs a
// handler does) defines the entry itself: a definition in the program
// comes before the C++ runtime library's. It may throw: every caller is an
// ordinary virtual call, which unwinds like any other.
extern "C" [[noreturn]] void __cxa_pure_virtual() {
  if (platform::PureCallHandler handler = platform::g_handler.load()) handler();
  pureCallWithoutHandler();
}
