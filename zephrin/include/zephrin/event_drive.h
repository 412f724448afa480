#pragma once
// The per-frame hand-over of the frame's time to the scripts' event system,
// "TRIGGER.Event_Drive.drive"(tickMs, intervalMs), and the scripts' own call
// trace. The drive runs only while a script has switched it on; its
// function is looked up until found once and then kept for good, even when
// a script replaces it later. Main thread only.
#include <cstdint>
#include <memory>

namespace zephrin {

class EventDrive {
 public:
  EventDrive();
  ~EventDrive();
  EventDrive(const EventDrive&) = delete;
  EventDrive& operator=(const EventDrive&) = delete;

  // One frame: nothing while switched off; otherwise the lookup (until it
  // succeeds, logging the failing step each frame) and one protected call.
  void drive(uint32_t tickMs, uint32_t intervalMs);
  void setLoad(bool on) { on_ = on; }
  bool loaded() const { return on_; }
  bool resolved() const { return resolved_; }

 private:
  // The script function, kept out of this header so that the client
  // shell needs no binding headers.
  struct Function;

  bool on_ = false;
  bool resolved_ = false;
  std::unique_ptr<Function> function_;
};

// The process-wide drive.
EventDrive& eventDrive();
// eventDrive().drive(tickMs, intervalMs): the idle pass's entry point.
void luaEventDrive(uint32_t tickMs, uint32_t intervalMs);
// The native side of the script function "SetEventDriveLoad".
void SetEventDriveLoad(bool on);
// Calls the script global "traceback" when it is a function.
void luatraceback();

}  // namespace zephrin
