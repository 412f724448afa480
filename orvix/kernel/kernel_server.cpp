#include "orvix/kernel/kernel_server.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "kernel_services.h"
#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/object_factory.h"
#include "orvix/kernel/plugin.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "platform/clock.h"

namespace orvix::kernel {
namespace {

constexpr uint32_t kMaxFrameSamples = 50;

constinit std::atomic<q5KernelServer*> g_server{nullptr};
constinit std::atomic<bool> g_serverGone{false};

// Destroys the server at process exit, after everything that was built
// later; flat calls made after that answer as if uninitialised.
struct ServerDestroyer {
  ~ServerDestroyer() {
    g_serverGone.store(true, std::memory_order_release);
    delete g_server.exchange(nullptr, std::memory_order_acq_rel);
  }
};

q5KernelServer* buildServer() {
  LOGGER::instance();  // built first, so that it outlives the server
  static ServerDestroyer destroyer;
  auto* server = new q5KernelServer;
  g_server.store(server, std::memory_order_release);
  return server;
}

std::mutex& initMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string KernelLogPath(const std::string& folder, int64_t calendarSeconds) {
  std::tm local{};
  platform::localTime(calendarSeconds, local);
  char name[64];
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d.log", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  std::string path = folder;
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path.push_back('/');
  path.append("log\\").append(name);
  return path;
}

q5VFS* q5KernelServer::GetFileSystem() const { return GetRootFileSystem(); }

q5FileSystem* q5KernelServer::GetRootFileSystem() const {
  return IsInitialized() ? fileSystem_.get() : nullptr;
}

// The file appender is built before the server, so that it is destroyed
// after it at process exit.
q5KernelServer::q5KernelServer() { Appender_File::instance(); }

q5KernelServer::~q5KernelServer() {
  Shutdown();
  // The file closes with the server; another server may open it again.
  if (logFileOwned_) LOGGER::instance().removeAppender(&Appender_File::instance());
}

void q5KernelServer::setClock(const KernelClock& clock) { clock_ = clock; }

bool q5KernelServer::Initialize() {
  std::lock_guard<std::mutex> guard(initMutex());
  if (IsInitialized()) return false;
  factory_ = std::make_unique<q5ObjectFactory>();
  fileSystem_ = std::make_unique<q5FileSystem>();
  CapturedKernelDir();  // taken now at the latest
  CreateKernelFolders();
  OpenLogFile();
  UpdateFrame();  // the clock starts at initialisation
  initialized_.store(true, std::memory_order_release);
  KernelServices::setFactory(factory_.get());
  KernelServices::setRootFileSystem(fileSystem_.get());
  return true;
}

void q5KernelServer::CreateKernelFolders() {
  for (const char* folder : {"/var", "/var/pool", "/var/pool/objects", "/var/log", "/tmp"})
    fileSystem_->CreateDirectory(folder);
}

// The folder of the log file is made on disk first: a fresh installation has
// none, and a run without its log file is hard to diagnose. A file that
// cannot be opened leaves the program without the file appender.
void q5KernelServer::OpenLogFile() {
  const char* logDir = CoreConfig::instance().getStringVar("logdir");
  const std::string folder = logDir != nullptr && logDir[0] != '\0' ? logDir : GetKernelDir();
  const int64_t now = clock_.calendar ? clock_.calendar() : platform::calendarSeconds();
  const std::string path = KernelLogPath(folder, now);
  MakeOsDirs(path.c_str());
  // The process's one file appender: the client finds it registered and
  // opens no second file.
  Appender_File& appender = Appender_File::instance();
  if (!LOGGER::instance().addAppender(&appender, LOG_ALL, const_cast<char*>(path.c_str()))) return;
  logPath_ = appender.path();
  logFileOwned_ = true;
}

void q5KernelServer::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(initMutex());
    if (!IsInitialized()) return;
    initialized_.store(false, std::memory_order_release);
    KernelServices::setFactory(nullptr);
    KernelServices::setRootFileSystem(nullptr);
  }
  if (auto shutdownScripts = GetKernelScriptHooks().shutdownScriptManager) shutdownScripts();
  UnloadAllPlugins();  // while the factory that holds their classes exists
  fileSystem_.reset();
  factory_.reset();
  directoryStack_.clear();
  // The log file stays open: lines written after shutdown (the client's last
  // words, static destructors) still reach it. The destructor closes it.
}

const char* q5KernelServer::GetKernelDir() const { return CapturedKernelDir(); }

void q5KernelServer::UpdateFrame() {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  frameCount_.fetch_add(1, kRelaxed);
  const uint32_t interval = frameInterval_.load(kRelaxed);
  if (sampleCount_ < kMaxFrameSamples) {
    ++sampleCount_;
    intervalSum_ += interval;
  } else {
    intervalSum_ += interval - averageInterval_.load(kRelaxed);  // unsigned: wraps back
  }
  const uint32_t average = intervalSum_ / sampleCount_;
  averageInterval_.store(average, kRelaxed);
  const uint32_t tick = clock_.tick ? clock_.tick() : GetTickMs();
  const uint32_t last = lastTick_.load(kRelaxed);
  const uint32_t newInterval = last != 0 ? tick - last : interval;
  frameInterval_.store(newInterval, kRelaxed);
  lastTick_.store(tick, kRelaxed);
  runTime_.store(clock_.secondsSinceStart ? clock_.secondsSinceStart() : GetSecondsSinceStart(),
                 kRelaxed);
  KernelServices::setFrameTimes({newInterval, average});
  loadToDeviceTicks.store(0, std::memory_order_relaxed);
}

void q5KernelServer::PushCurrentDirectory() {
  q5VFS* files = GetFileSystem();
  if (files == nullptr) return;
  // A buffer per call, as long as the directory needs.
  const uint32_t needed = files->GetCurrentDirectory(nullptr, 0);
  std::string directory(needed > 0 ? needed : 1, '\0');
  files->GetCurrentDirectory(directory.data(), static_cast<uint32_t>(directory.size()));
  directory.resize(std::char_traits<char>::length(directory.c_str()));
  directoryStack_.push_back(std::move(directory));
}

void q5KernelServer::PopCurrentDirectory() {
  q5VFS* files = GetFileSystem();
  if (files == nullptr || directoryStack_.empty()) return;
  files->SetCurrentDirectory(directoryStack_.back().c_str());
  directoryStack_.pop_back();
}

// The server builds the loader: the server comes first, so that it outlives
// the loader, whose destruction releases resources through the factory.
ResLoader& ResLoader::instance() {
  q5Kernel_GetKernelServer();
  static ResLoader loader;
  return loader;
}

}  // namespace orvix::kernel

orvix::kernel::q5KernelServer* q5Kernel_GetKernelServer() {
  using namespace orvix::kernel;
  q5KernelServer* server = g_server.load(std::memory_order_acquire);
  if (server != nullptr || g_serverGone.load(std::memory_order_acquire)) return server;
  static q5KernelServer* built = buildServer();  // thread-safe, once
  return g_serverGone.load(std::memory_order_acquire) ? nullptr : built;
}
