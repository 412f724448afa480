#pragma once
// Client events: requests for a stage change of the client, posted from any
// thread and carried out on the main thread in the next idle pass by the
// callback registered for their type.
#include <atomic>
#include <cstdint>
#include <list>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"

namespace zephrin {

inline constexpr int32_t SERVEREVENT_COUNT = 64;
inline constexpr int32_t CLIENTEVENT_STARTLOGIN = 0;
inline constexpr int32_t CLIENTEVENT_SELECT_BACKTO_LOGIN = 1;

struct ServerEvent {
  orvix::kernel::bxMPID _id;
  int32_t eventType = 0;
  uint32_t param1 = 0;
  uint32_t param2 = 0;
};

class ServerEventCallback {
 public:
  virtual ~ServerEventCallback() = default;
  // The result is not used.
  virtual bool onEvent(ServerEvent& event) = 0;
};

class ServerEventMgr {
 public:
  using Pool = orvix::kernel::CMemoryPool<ServerEvent, 1, 64, orvix::kernel::LockCS>;

  static ServerEventMgr& getInstance();
  ServerEventMgr() = default;
  ServerEventMgr(const ServerEventMgr&) = delete;
  ServerEventMgr& operator=(const ServerEventMgr&) = delete;

  // Registers the callback of a type (0 to 63); a type out of range or
  // registered before gives an Error line and changes nothing.
  void RegiestEvent(int32_t type, ServerEventCallback* callback);
  // Queues one event; any thread.
  void postEvent(int32_t type, uint32_t param1, uint32_t param2);
  // Delivers, in posting order, every event posted before the call, and
  // gives their records back to the pool. Events posted meanwhile (by the
  // callbacks too) wait for the next call. Main thread.
  void DispachEvent();

  uint32_t pendingCount() const { return pendingCount_.load(std::memory_order_acquire); }
  Pool& pool() { return pool_; }

 private:
  std::list<ServerEvent*> pending_;
  // The number of pending events, read without the lock by the idle test.
  std::atomic<uint32_t> pendingCount_{0};
  orvix::kernel::LockCS lock_;
  Pool pool_;
  ServerEventCallback* callbacks_[SERVEREVENT_COUNT] = {};
};

}  // namespace zephrin
