// A program that crashes on purpose (or writes a dump and goes on) for the
// crash-report tests.
//   crash_child MODE FOLDER REPORTER
// MODE: "main" (invalid write in the main thread), "worker" (invalid read in
// a worker thread), "abort", "overflow" (endless recursion), "purecall" (a
// pure virtual call from a constructor), "dump" (SaveADump("pool") while a
// worker counts, then exit 0 when the worker went on), "wait" (lets any process
// trace it, says "ready" and waits for the end of its input: a process to be
// dumped from outside). FOLDER becomes the working folder, the kernel
// directory and the log folder.
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/kernel_start.h"
#include "platform/helper_process.h"

// While its base part is being made a Square is still a Shape: the
// constructor's call reaches the abstract slot. Outside the unnamed
// namespace, so that the compiler cannot know every class derived from
// Shape and turn the call into one of Square's.
namespace shapes {

struct Shape {
  Shape();
  virtual ~Shape() = default;
  virtual int corners() const = 0;
};
struct Square : Shape {
  int corners() const override { return 4; }
};

// Stays a frame of its own: no inlining, and no tail call (the result is
// used after the call returns).
__attribute__((noinline)) int cornersOf(const Shape* shape) {
  asm volatile("" : "+r"(shape));  // the compiler must not know which class it is
  int corners = shape->corners();
  asm volatile("" : "+r"(corners));
  return corners;
}

Shape::Shape() { cornersOf(this); }

}  // namespace shapes

namespace {

__attribute__((noinline)) void crashInMainThread() {
  volatile int* target = reinterpret_cast<volatile int*>(0x10);
  *target = 1;
}

__attribute__((noinline)) int crashInWorkerThread() {
  volatile int* source = reinterpret_cast<volatile int*>(0x18);
  return *source;
}

// Each call takes 4 KiB of stack until the guard page is hit.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
__attribute__((noinline)) int overflowTheStack(int depth) {
  volatile char block[4096];
  block[depth % sizeof block] = static_cast<char>(depth);
  return overflowTheStack(depth + 1) + block[0];
}
#pragma clang diagnostic pop

int dumpAndGoOn() {
  std::atomic<bool> stop{false};
  std::atomic<long> count{0};
  std::thread worker([&] {
    while (!stop) ++count;
  });
  while (count == 0) std::this_thread::yield();
  const bool written = SaveADump("pool");
  const long after = count.load();
  while (count == after) std::this_thread::yield();  // the worker runs on after the dump
  stop = true;
  worker.join();
  std::printf("dump %s\n", written ? "written" : "failed");
  return written ? 0 : 3;
}

int waitForTheEndOfInput() {
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  platform::excludeInaccessibleMappingsFromDumps();  // as the kernel does before a dump
  std::printf("ready\n");
  std::fflush(stdout);
  char c;
  while (read(STDIN_FILENO, &c, 1) > 0) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || chdir(argv[2]) != 0) return 64;
  auto& config = orvix::kernel::CoreConfig::instance();
  config.setStringVar("logdir", argv[2]);
  config.setIntegerVar("SEH", 1);
  int32_t configured = 0;  // a coreconfig.xml in FOLDER may ask for the report window
  if (!config.tryGetIntegerVar("SEHDumpOnly", &configured)) config.setIntegerVar("SEHDumpOnly", 1);
  _InitKernelSystem();
  orvix::kernel::SetCrashReporterPath(argv[3]);
  orvix::kernel::EnableExceptionHandler();
  const char* mode = argv[1];
  if (std::strcmp(mode, "main") == 0) crashInMainThread();
  if (std::strcmp(mode, "worker") == 0) {
    std::thread worker([] {
      orvix::kernel::EnableExceptionHandler();
      std::exit(crashInWorkerThread());
    });
    worker.join();
  }
  if (std::strcmp(mode, "abort") == 0) std::abort();
  if (std::strcmp(mode, "overflow") == 0) return overflowTheStack(0);
  if (std::strcmp(mode, "purecall") == 0) return shapes::Square().corners();
  if (std::strcmp(mode, "dump") == 0) return dumpAndGoOn();
  if (std::strcmp(mode, "wait") == 0) return waitForTheEndOfInput();
  return 65;
}
