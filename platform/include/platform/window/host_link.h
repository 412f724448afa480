#pragma once
// The host messages of host_protocol.h over a real X connection: interning
// the atoms, sending a message or the cursor image, reading the cursor
// image back and taking a message out of an X event. A game window uses the
// Window forms, which send on the window system's own connection; a host
// program uses the display forms on its connection.
#include <string>

#include "platform/host_protocol.h"

struct _XDisplay;
union _XEvent;

namespace platform::window {

class Window;

// One round trip the first time per display, then from memory.
HostAtoms internHostAtoms(_XDisplay* display);

// Sends the message to the X window `destination` and flushes it; false
// when the connection refuses. A destination that does not exist costs an
// X error, which the layer's handler logs.
bool sendHostMessage(_XDisplay* display, unsigned long destination, const HostMessage& message);
// Writes the cursor block to the property of `from` and sends command 14
// from it to `destination`. False when the hot spot lies outside the image.
bool sendHostCursorImage(_XDisplay* display, unsigned long from, unsigned long destination,
                         const HostCursorImage& image);
// Reads the block a command 14 names; false with the reason when the
// property is missing or not one well-formed block.
bool readHostCursorImage(_XDisplay* display, const HostMessage& command, HostCursorImage* image,
                         std::string* refusal);
// The message an X event carries. NotOurs for every event that is not a
// ClientMessage of this protocol; Refused also for a ClientMessage whose
// type is an unknown atom of the protocol's name space.
HostDecode decodeHostEvent(_XDisplay* display, HostReceiver receiver, const _XEvent& event,
                           HostMessage* message, std::string* refusal);

// From a game window: the sender is the window, and the server has taken
// the message when these return.
bool sendFromWindow(Window& from, unsigned long destination, HostMessage message);
bool sendCursorFromWindow(Window& from, unsigned long destination, const HostCursorImage& image);

}  // namespace platform::window
