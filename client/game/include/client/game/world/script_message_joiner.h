#pragma once
// One server route's joining of script message fragments into payloads:
// the route's own growable buffer (capacity and step one fragment's most
// payload bytes) and the checks and log lines of each fragment, labelled
// with the route's handler. A refused fragment also drops what the buffer
// held, so that a payload never joins bytes from before a refusal; an
// append past the buffer's limit drops the payload in the same way.
#include <cstdint>
#include <memory>

#include "zephrin/lua_msg_buffer.h"

namespace cvgame::world {

class ScriptMessageJoiner {
 public:
  enum class Step {
    // The fragment is refused (-1 for its handler).
    Refused,
    // The fragment is joined; more of the payload follows.
    Joined,
    // The payload is complete in buffer().
    Complete,
    // The payload passed the buffer's limit and is dropped.
    Dropped,
  };

  // label: the handler's name in brackets, "[CGame::onA2CLuaMessage]".
  explicit ScriptMessageJoiner(const char* label, uint32_t limit = LuaMsgBuffer::kDefaultLimit);

  // Takes one fragment message of that length (its id counted).
  Step take(const uint8_t* message, uint32_t length);

  const char* label() const { return label_; }
  const LuaMsgBuffer& buffer() const { return *buffer_; }
  void clear() { buffer_->clear(); }
  // A fresh empty buffer with another limit (for the fuzz target, which
  // cannot send megabytes).
  void setLimit(uint32_t limit);

 private:
  // Drops the joined bytes of a refused fragment with one Info line.
  void dropJoined();

  const char* label_;
  std::unique_ptr<LuaMsgBuffer> buffer_;
};

}  // namespace cvgame::world
