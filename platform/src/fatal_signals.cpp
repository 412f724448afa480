// Fatal signal handling on alternate signal stacks.
#include "platform/fatal_signals.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler and the helper start under the sanitizers, which
// make frames larger.
constexpr size_t kAlternateStackBytes = 256 * 1024;

std::atomic<FatalSignalHandler> g_handler{nullptr};

// The program counter and, for an invalid access, whether it was a write
// (the page-fault error code's bit 1 on x86-64).
void readContext(const void* context, FatalSignalInfo& info) {
  if (context == nullptr) return;
  const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  info.programCounter = static_cast<uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
  info.stackPointer = static_cast<uintptr_t>(machine->uc_mcontext.gregs[REG_RSP]);
  if (info.signal == SIGSEGV) info.access = (machine->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0;
#elif defined(__aarch64__)
  info.programCounter = static_cast<uintptr_t>(machine->uc_mcontext.pc);
  info.stackPointer = static_cast<uintptr_t>(machine->uc_mcontext.sp);
#else
  (void)machine;
#endif
}

void onFatalSignal(int signal, siginfo_t* details, void* context) {
  FatalSignalInfo info;
  info.signal = signal;
  info.code = details != nullptr ? details->si_code : 0;
  info.faultAddress = details != nullptr ? reinterpret_cast<uintptr_t>(details->si_addr) : 0;
  info.threadId = static_cast<int>(syscall(SYS_gettid));
  info.processId = static_cast<int>(getpid());
  readContext(context, info);
  if (FatalSignalHandler handler = g_handler.load()) handler(info);
  // The default action ends the process (and writes a core where allowed).
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

// Frees the thread's alternate stack when the thread ends.
struct AlternateStack {
  void* memory = nullptr;
  ~AlternateStack() {
    if (memory == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(memory, kAlternateStackBytes);
  }
};

}  // namespace

bool installFatalSignalHandler(FatalSignalHandler handler) {
  g_handler.store(handler);
  struct sigaction action {};
  action.sa_sigaction = &onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals)
    if (sigaction(signal, &action, nullptr) != 0) return false;
  return true;
}

bool ensureAlternateSignalStack() {
  thread_local AlternateStack stack;
  if (stack.memory != nullptr) return true;
  void* memory = mmap(nullptr, kAlternateStackBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  stack_t alternate{};
  alternate.ss_sp = memory;
  alternate.ss_size = kAlternateStackBytes;
  if (sigaltstack(&alternate, nullptr) != 0) {
    munmap(memory, kAlternateStackBytes);
    return false;
  }
  stack.memory = memory;
  return true;
}

void parkThread() {
  for (;;) pause();
}

void endProcessNow(int code) { _exit(code); }

}  // namespace platform
