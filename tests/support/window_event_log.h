#pragma once
// Records the named events of a render window with the bytes of their
// records, for tests of the window's events.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/glrender/window_events.h"
#include "orvix/kernel/named_handler_table.h"

namespace orvix::test {

struct WindowEventKind {
  const char* name;
  size_t recordSize;
};

// The sixteen events of a render window and the sizes of their records.
inline constexpr WindowEventKind kWindowEventKinds[] = {
    {"pre_trans_msg", sizeof(orvix::glrender::PreTransMsgRecord)},
    {"idle", 0},
    {"resize", sizeof(orvix::glrender::SizeRecord)},
    {"expose", 0},
    {"active", sizeof(orvix::glrender::FlagRecord)},
    {"focus", sizeof(orvix::glrender::FlagRecord)},
    {"close", 0},
    {"destroy", 0},
    {"keydown", sizeof(orvix::glrender::KeyRecord)},
    {"keyup", sizeof(orvix::glrender::KeyRecord)},
    {"char", sizeof(orvix::glrender::CharRecord)},
    {"mousemove", sizeof(orvix::glrender::MouseMoveRecord)},
    {"mousewheel", sizeof(orvix::glrender::MouseWheelRecord)},
    {"buttondown", sizeof(orvix::glrender::ButtonRecord)},
    {"buttonup", sizeof(orvix::glrender::ButtonRecord)},
    {"buttondblclk", sizeof(orvix::glrender::ButtonRecord)}};

struct FiredEvent {
  std::string name;
  std::vector<uint8_t> record;
};

inline uint32_t recordWindowEvent(orvix::kernel::NamedHandlerTable*, void* argument, void* context,
                                  void* extra) {
  const auto* kind = static_cast<const WindowEventKind*>(extra);
  const auto* bytes = static_cast<const uint8_t*>(argument);
  std::vector<uint8_t> copy;
  if (bytes != nullptr) copy.assign(bytes, bytes + kind->recordSize);
  static_cast<std::vector<FiredEvent>*>(context)->push_back({kind->name, copy});
  return 1;
}

// Records the named event (or, with a null name, every event) into *log,
// which must outlive the table's use.
inline void recordWindowEvents(orvix::kernel::Signaler& events, std::vector<FiredEvent>* log,
                               const char* only = nullptr) {
  for (const WindowEventKind& kind : kWindowEventKinds) {
    if (only != nullptr && std::string(only) != kind.name) continue;
    events.Connect(kind.name, recordWindowEvent, log, const_cast<WindowEventKind*>(&kind));
  }
}

template <typename Record>
std::vector<uint8_t> recordBytes(const Record& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return {bytes, bytes + sizeof record};
}

}  // namespace orvix::test
