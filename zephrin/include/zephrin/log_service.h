#pragma once
// Records of loggable game events for the game's log service. Each of the
// fifteen message methods builds one fixed message (the u16 message id,
// then its fields byte-packed and little-endian) and queues it. The queue
// belongs to whoever owns an instance and sends its messages: the sender
// waits on the semaphore, which counts the queued messages, and takes them
// in order with takeFront. The client itself creates no instance; scripts
// see the class "NetIOToLog" without a constructor.
#include <cstdint>
#include <deque>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"
#include "platform/handles.h"

struct lua_State;

namespace zephrin {

class NetIOToLog {
 public:
  static constexpr uint32_t kMaxMessageSize = 4000;

  // One queued message.
  struct Send_List {
    uint8_t data[kMaxMessageSize];
    uint32_t size;
  };

  NetIOToLog();
  ~NetIOToLog();
  NetIOToLog(const NetIOToLog&) = delete;
  NetIOToLog& operator=(const NetIOToLog&) = delete;

  // Queues a copy of the message and counts it on the semaphore. A message
  // longer than 4000 bytes is cut to 4000 with an Error line. Always true.
  bool send(const void* bytes, uint32_t size);

  bool SendGuildWarResultLog(uint8_t a, int32_t b, int32_t c);
  bool SendGuildWarTurnOnLog(uint8_t a, uint32_t b);
  bool SendGuildWarTurnOffLog(uint8_t a, uint32_t b);
  bool SendRoleContributeChangeLog(int32_t a, uint32_t b, uint32_t c);
  bool SendRoleRpChangeLog(int32_t a, uint32_t b, uint32_t c);
  bool SendGuildRpChangeLog(int32_t a, uint32_t b, uint32_t c);
  bool SendHomePayByItem(int32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  // The text must be present and at most 32 characters; otherwise nothing
  // is queued, an Error line is written and the result is false.
  bool SendEnchantItemProcessLog(int32_t a, uint32_t b, uint32_t c, const char* text, int16_t d,
                                 uint16_t e);
  bool SendEnchantItemOverMaxLog(int32_t a, uint32_t b, uint32_t c, const char* text, int16_t d,
                                 uint16_t e);
  bool SendEnchantMapTeleportLog(int32_t a, uint32_t b);
  bool SendRoleUseRpChangeLog(int32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  bool SendRoleContributeChangeRPLog(int32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  bool SendRoleTradeByContributeLog(int32_t a, uint32_t b, uint32_t c);
  bool SendSiegeWarLog(uint8_t a, int32_t b, int32_t c, uint8_t d);
  bool SendSiegeWarGuardLog(uint8_t a, uint8_t b, uint8_t c, int32_t d, int32_t e);

  // For the sender: the semaphore released once per queued message.
  platform::Handle semaphore() const { return semaphore_; }
  // Takes the message at the head of the queue under the lock and gives
  // its block back to the pool; false when the queue is empty. A sender
  // calls it once for every successful wait on the semaphore.
  bool takeFront(std::vector<uint8_t>& message);
  // Blocks of the pool in use.
  uint32_t usedBlocks();

 private:
  orvix::kernel::LockCS lock_;
  // Guarded by lock_.
  orvix::kernel::CMemoryPool<Send_List, 1, 64, orvix::kernel::LockNull> pool_;
  std::deque<orvix::kernel::bxMPID> queue_;
  platform::Handle semaphore_ = 0;
};

// The script class "NetIOToLog" with its fifteen methods, no constructor.
void registerLogServiceScript(lua_State* L);

}  // namespace zephrin
