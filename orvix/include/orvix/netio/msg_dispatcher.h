#pragma once
// The message dispatcher: a table of handlers indexed by the u16 message id
// that leads every message. Filled once during start-up, read on the main
// thread; it has no lock.
#include <cstdint>

#include "orvix/kernel/array_ex.h"

namespace orvix::netio {

struct NetInfo;

// A handler of one message id.
class bxNMsgProcedurer {
 public:
  virtual ~bxNMsgProcedurer() = default;
  // The message starts with its id; *size holds its length in bytes.
  virtual bool process(NetInfo* connection, const uint8_t* message, uint32_t* size) = 0;
};

class bxNMsgDispatcher {
 public:
  // The process-wide table, built on first use.
  static bxNMsgDispatcher& instance();

  // Makes the table hold the procedurer at index id (replacing an earlier
  // one); returns the slot.
  bxNMsgProcedurer*& Register(uint16_t id, bxNMsgProcedurer* procedurer);
  // Hands the message to the procedurer of its id; false with an Error line
  // for an empty message or an id without a procedurer.
  bool process(NetInfo* connection, const uint8_t* message, uint32_t* size);

  uint32_t count() const { return table_.count(); }
  uint32_t capacity() const { return table_.capacity(); }

 private:
  orvix::kernel::ArrayEx<bxNMsgProcedurer*> table_{nullptr};
};

}  // namespace orvix::netio
