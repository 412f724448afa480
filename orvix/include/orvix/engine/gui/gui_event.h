#pragma once
// The record that widgets post into their manager's event queue, its types,
// and the words of input that the manager routes to widgets.
#include <cstdint>

#include "orvix/kernel/autoref.h"

namespace orvix::engine {

class Widget;

// Event types (data1, data2 by type are described at each poster).
enum GUIEventType : uint32_t {
  kEventPressed = 0,       // buttons, position
  kEventMouseEnter = 1,    // hover item, position
  kEventMouseLeave = 2,    // previous hover item, position
  kEventClick = 3,         // -1 or item, position
  kEventRightClick = 4,    // -1 or item, position
  kEventDoubleClick = 5,   // -1, buttons or item, position
  kEventDrop = 6,          // serial of the drag source (data1Widget holds it), position / data
  kEventDragStart = 7,     // item, 0
  kEventDragReleased = 8,  // item, position
  kEventHyperLink = 9,     // buttons, position
  kEventRightDown = 10,    // -1, 0 or item, position
  kEventLeftDown = 11,     // -1, 0 or item, position
  kEventDragNowhere = 12,  // position, item
  kEventUnused = 13,
  kEventScroll = 14,      // new position, old position
  kEventSelection = 15,   // new, old; coalesced per widget
  kEventTreeFolder = 16,  // index, node
};

// One queued event. The queue holds the widget until the event is taken.
// An event that names a second widget (the drag source of a drop) carries
// that widget's 32-bit serial number in data1, so scripts read a number,
// and a counted reference to it in data1Widget: no integer is ever turned
// back into a pointer.
struct GUIEvent {
  uint32_t type = 0;
  orvix::utils::AutoRef<Widget> widget;
  uint32_t data1 = 0;
  uint32_t data2 = 0;
  orvix::utils::AutoRef<Widget> data1Widget;
};

// Input actions of processMouse.
enum MouseAction : int32_t {
  kActionMove = 0,
  kActionButtonDown = 1,
  kActionButtonUp = 2,
  kActionWheel = 3,
  kActionDrop = 4,
  kActionDragOver = 5,
  kActionChar = 6,
  kActionKeyDown = 7,
};

// Answers of processMouse and its steps.
enum MouseResult : int32_t {
  kHandled = 0,
  kDropTaken = 1,  // a drop that ends the routing as well
  kNotHandled = 2,
};

// Buttons of the buttons word.
constexpr uint32_t kButtonLeft = 1;
constexpr uint32_t kButtonMiddle = 2;
constexpr uint32_t kButtonRight = 4;

// The engine key code of the focus key.
constexpr uint32_t kFocusKey = 2;

// Packs a screen position: x in the low, y in the high 16 bits.
inline uint32_t PackPosition(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(y) << 16);
}
inline int32_t PositionX(uint32_t position) { return static_cast<int16_t>(position & 0xFFFFu); }
inline int32_t PositionY(uint32_t position) { return static_cast<int16_t>(position >> 16); }

// One action as the manager hands it down the tree. value is the buttons
// word, the key code, the character pair or the wheel notches; a drop or a
// drag over names the widget the item comes from in dragSource (null for
// every other action).
struct MouseInput {
  int32_t action = kActionMove;
  uint32_t value = 0;
  uint32_t position = 0;
  Widget* dragSource = nullptr;

  int32_t x() const { return PositionX(position); }
  int32_t y() const { return PositionY(position); }
};

}  // namespace orvix::engine
