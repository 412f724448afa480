#pragma once
// The program's event queue as window messages (messages.h): every event of
// the window system is turned into the messages a render window handles.
// Text arrives as characters and leaves as the bytes of the input code page,
// one character message per byte; a character that code page cannot hold
// leaves as one kMsgImeChar per UTF-16 unit.
#include <cstdint>
#include <deque>

#include "platform/window/messages.h"

namespace platform::window {

class EventPump {
 public:
  // codePage: the input code page of character messages (see codepage.h).
  explicit EventPump(int codePage) : codePage_(codePage) {}

  void setCodePage(int codePage) { codePage_ = codePage; }
  int codePage() const { return codePage_; }

  // Takes the next message off the queue; false when the queue is empty.
  bool poll(Message* message);
  // Puts a message of the program's own at the end of the queue (host
  // notices come in this way once decoded).
  void post(const Message& message) { pending_.push_back(message); }

 private:
  // Turns one event of the window system into zero or more messages.
  void translate(const void* event);
  void translateText(uint32_t window, const char* utf8);

  int codePage_;
  std::deque<Message> pending_;
};

// Asks the running loop to end: a kMsgQuit reaches the queue.
void postQuit();

}  // namespace platform::window
