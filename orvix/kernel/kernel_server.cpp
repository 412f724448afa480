#include "orvix/kernel/kernel_server.h"

#include <mutex>

#include "orvix/kernel/object_factory.h"

namespace orvix::kernel {
namespace {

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

q5KernelServer::~q5KernelServer() = default;

bool q5KernelServer::Initialize() {
  std::lock_guard<std::mutex> guard(initMutex());
  if (IsInitialized()) return false;
  factory_ = std::make_unique<q5ObjectFactory>();
  initialized_.store(true, std::memory_order_release);
  return true;
}

LockNull& ObjectLock() {
  static LockCS* standIn = new LockCS;  // never destroyed: used until the very end
  q5KernelServer* server = q5Kernel_GetKernelServer();
  q5ObjectFactory* factory = server ? server->GetFactory() : nullptr;
  if (factory != nullptr) return *factory;
  return *standIn;
}

}  // namespace orvix::kernel

orvix::kernel::q5KernelServer* q5Kernel_GetKernelServer() {
  using namespace orvix::kernel;
  q5KernelServer* server = g_server.load(std::memory_order_acquire);
  if (server != nullptr || g_serverGone.load(std::memory_order_acquire)) return server;
  static q5KernelServer* built = buildServer();  // thread-safe, once
  return g_serverGone.load(std::memory_order_acquire) ? nullptr : built;
}
