#pragma once
// The one process-wide kernel object. It owns the object factory, the root
// file system, the stack of saved current directories, the run's log file
// and the frame clock, and is reached through the flat functions
// (flat_objects.h, flat_files.h, kernel_start.h), each of which builds it on
// first use. Objects, classes and attributes are served only once the server
// is initialised. The server has no lock of its own: start-up, the clock, the
// directory stack and the file functions belong to the main thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "orvix/kernel/lock.h"

namespace orvix::kernel {

class q5Object;
class q5ObjectFactory;
class q5VFS;
class q5FileSystem;
class Appender_File;
class q5Plugin;

// Time sources of the server: the millisecond tick (frame clock), the
// calendar seconds (the log file's name) and the seconds since the program
// started (run time). Null members mean the program's own clocks.
struct KernelClock {
  uint32_t (*tick)() = nullptr;
  int64_t (*calendar)() = nullptr;
  uint32_t (*secondsSinceStart)() = nullptr;
};

class q5KernelServer {
 public:
  // Sets every field to empty or zero and does nothing else.
  q5KernelServer();
  // Runs Shutdown, then closes the log file.
  virtual ~q5KernelServer();
  q5KernelServer(const q5KernelServer&) = delete;
  q5KernelServer& operator=(const q5KernelServer&) = delete;

  // Creates the factory and the root file system, takes the kernel
  // directory, creates "/var", "/var/pool", "/var/pool/objects", "/var/log"
  // and "/tmp" in the root file system, opens the run's log file, runs one
  // frame update and sets the initialised flag. A second run returns false
  // and changes nothing.
  bool Initialize();
  // The counterpart of Initialize (also run by the destructor): shuts the
  // script manager down through its registered hook, destroys the root file
  // system and the factory. Objects still alive are not released. The log
  // file stays open until the server is destroyed. Does nothing when not
  // initialised.
  // Unloads every plug-in first (their classes leave the factory).
  void Shutdown();
  bool IsInitialized() const { return initialized_.load(std::memory_order_acquire); }

  // The factory, or null before initialisation.
  q5ObjectFactory* GetFactory() const { return IsInitialized() ? factory_.get() : nullptr; }
  // The root file system, or null before initialisation.
  q5VFS* GetFileSystem() const;
  // The same root with its pack, remote-store and file-pack operations.
  q5FileSystem* GetRootFileSystem() const;
  // The kernel directory: the process's working directory when the kernel
  // directory was first asked for (see kernel_dir.h).
  const char* GetKernelDir() const;
  // The full path of the run's log file in this system's form; empty when
  // none was opened.
  const std::string& GetLogPath() const { return logPath_; }

  // Must be set before Initialize to name the log file by the given time.
  void setClock(const KernelClock& clock);

  // One frame update of the clock: count, running average over at most 50
  // intervals (trailing the newest interval by one frame), the interval
  // since the last update, the run time; resets the resource loader's
  // per-frame upload time. Main thread; the getters below answer on any
  // thread (the render thread and the loaders read them while it runs).
  void UpdateFrame();
  uint32_t GetLastTick() const { return lastTick_.load(std::memory_order_relaxed); }
  uint32_t GetFrameInterval() const { return frameInterval_.load(std::memory_order_relaxed); }
  uint32_t GetAverageInterval() const { return averageInterval_.load(std::memory_order_relaxed); }
  uint32_t GetFrameCount() const { return frameCount_.load(std::memory_order_relaxed); }
  uint32_t GetRunTime() const { return runTime_.load(std::memory_order_relaxed); }

  // Saves the root file system's current directory on the stack.
  void PushCurrentDirectory();
  // Makes the last saved directory current again and drops it; nothing on
  // an empty stack.
  void PopCurrentDirectory();
  size_t GetDirectoryStackDepth() const { return directoryStack_.size(); }

  // Loads the plug-in library name + ".so" and registers its classes, once
  // per plug-in description: a second library with a loaded description is
  // dropped and the answer is still true. False (with an Info line) for a
  // null name or a library that is not a plug-in.
  bool LoadPlugin(const char* name);
  // Unregisters, closes and destroys every plug-in in description order.
  // Objects of their classes must be gone by then.
  void UnloadAllPlugins();
  size_t GetPluginCount() const { return plugins_.size(); }

 private:
  void CreateKernelFolders();
  void OpenLogFile();

  std::atomic<bool> initialized_{false};
  std::unique_ptr<q5ObjectFactory> factory_;
  std::unique_ptr<q5FileSystem> fileSystem_;
  // The process's file appender was registered by this server.
  bool logFileOwned_ = false;
  std::map<std::string, std::unique_ptr<q5Plugin>> plugins_;  // by description
  std::deque<std::string> directoryStack_;
  std::string logPath_;
  KernelClock clock_;

  // The clock's published values, each read alone by other threads; the
  // sums behind the average are the main thread's own.
  std::atomic<uint32_t> lastTick_{0};
  std::atomic<uint32_t> frameInterval_{0};
  std::atomic<uint32_t> runTime_{0};
  std::atomic<uint32_t> frameCount_{0};
  std::atomic<uint32_t> averageInterval_{0};
  uint32_t intervalSum_ = 0;
  uint32_t sampleCount_ = 0;
};

// The log file's path: the folder ("logdir", or the kernel directory when
// that is empty), a "/" unless the folder ends in "/" or "\", then
// "system\log\" and the name "%04d%02d%02d-%02d%02d.log" of the local time
// (year, month 1 to 12, day, hour, minute). "\" stands for "/".
std::string KernelLogPath(const std::string& folder, int64_t calendarSeconds);

}  // namespace orvix::kernel

// The server, built on first use from any thread; null only after it was
// destroyed at process exit.
orvix::kernel::q5KernelServer* q5Kernel_GetKernelServer();
