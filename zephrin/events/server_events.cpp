/*
 * Queues events from a pool and later hands each to the one callback registered for its type.
 * postEvent() appends under the lock; DispachEvent() takes the whole queue and runs the callbacks
 * on its own thread.
 */
#include "zephrin/server_events.h"

#include "orvix/kernel/logger.h"

namespace zephrin {

using orvix::kernel::LogError;
using orvix::kernel::ScopedLock;

ServerEventMgr& ServerEventMgr::getInstance() {
  static ServerEventMgr instance;
  return instance;
}

void ServerEventMgr::RegiestEvent(int32_t type, ServerEventCallback* callback) {
  if (type < 0 || type >= SERVEREVENT_COUNT) {
    LogError("[ServerEventMgr:RegiestEvent] event(%d) >= SERVEREVENT_COUNT(%d)\r\n", type,
             SERVEREVENT_COUNT);
    return;
  }
  if (callbacks_[type] != nullptr) {
    LogError("[ServerEventMgr:RegiestEvent] event(%d) regist more than once\r\n", type);
    return;
  }
  callbacks_[type] = callback;
}

void ServerEventMgr::postEvent(int32_t type, uint32_t param1, uint32_t param2) {
  ServerEvent* event = nullptr;
  const orvix::kernel::bxMPID id = pool_.allocate(&event);
  // With no event from the pool the post is dropped.
  if (event == nullptr) return;
  event->_id = id;
  event->eventType = type;
  event->param1 = param1;
  event->param2 = param2;
  ScopedLock guard(lock_);
  pending_.push_back(event);
  pendingCount_.fetch_add(1, std::memory_order_release);
}

void ServerEventMgr::DispachEvent() {
  // The atomic count spares an idle call the lock.
  if (pendingCount_.load(std::memory_order_acquire) == 0) return;
  std::list<ServerEvent*> taken;
  {
    ScopedLock guard(lock_);
    // Swapping empties the queue in one step, so callbacks run without the lock and may post; such
    // events wait for the next call.
    taken.swap(pending_);
    pendingCount_.store(0, std::memory_order_release);
  }
  for (ServerEvent* event : taken) {
    const int32_t type = event->eventType;
    if (type >= 0 && type < SERVEREVENT_COUNT && callbacks_[type] != nullptr)
      callbacks_[type]->onEvent(*event);
    else
      LogError("[ ServerEventMgr::DispachEvent]dispatch unreg eventtype %d\r\n", type);
    // The event goes back to the pool here, so a callback must not keep its reference.
    pool_.release(event->_id);
  }
}

}  // namespace zephrin
