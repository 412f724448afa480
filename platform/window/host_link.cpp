// The host messages over X: ClientMessage events and the cursor property.
#include "platform/window/host_link.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "window_impl.h"

namespace platform::window {
namespace {

// Atoms are the server's, the same on every connection to it: the last
// display asked keeps its answer.
std::mutex atomsLock;
Display* atomsDisplay = nullptr;
HostAtoms atomsKept;

void logRefusal(const std::string& reason) {
  const std::string line = "[HostLink] Refused host message: " + reason + ".\n";
  reportInfo(line.c_str());
}

bool isProtocolAtomName(Display* display, Atom atom) {
  char* name = XGetAtomName(display, atom);
  if (name == nullptr) return false;
  const bool ours = std::strncmp(name, kHostAtomPrefix, sizeof kHostAtomPrefix - 1) == 0;
  XFree(name);
  return ours;
}

}  // namespace

HostAtoms internHostAtoms(Display* display) {
  std::lock_guard<std::mutex> hold(atomsLock);
  if (display != atomsDisplay) {
    char* names[] = {const_cast<char*>(kWindowMessageAtomName),
                     const_cast<char*>(kHostCommandAtomName),
                     const_cast<char*>(kHostCursorAtomName)};
    Atom atoms[3] = {};
    XInternAtoms(display, names, 3, False, atoms);
    atomsKept.windowMessage = atoms[0];
    atomsKept.hostCommand = atoms[1];
    atomsKept.cursor = atoms[2];
    atomsKept.cardinal = XA_CARDINAL;
    atomsDisplay = display;
  }
  return atomsKept;
}

bool sendHostMessage(Display* display, unsigned long destination, const HostMessage& message) {
  const HostWire wire = encodeHostMessage(internHostAtoms(display), message);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = destination;
  event.xclient.message_type = wire.type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = static_cast<long>(wire.words[i]);
  const Status sent = XSendEvent(display, destination, False, NoEventMask, &event);
  XFlush(display);
  return sent != 0;
}

bool sendHostCursorImage(Display* display, unsigned long from, unsigned long destination,
                         const HostCursorImage& image) {
  if (image.hotX < 0 || image.hotX >= kCursorSide || image.hotY < 0 || image.hotY >= kCursorSide)
    return false;
  const HostAtoms atoms = internHostAtoms(display);
  uint8_t block[kCursorBlockSize];
  encodeCursorBlock(image, block);
  XChangeProperty(display, from, atoms.cursor, XA_CARDINAL, 8, PropModeReplace, block,
                  static_cast<int>(kCursorBlockSize));
  HostMessage command;
  command.kind = HostMessage::Kind::Command;
  command.number = kHostCursorImage;
  command.wParam = kCursorBlockSize;
  command.sender = static_cast<uint32_t>(from);
  command.property = static_cast<uint32_t>(atoms.cursor);
  return sendHostMessage(display, destination, command);
}

bool readHostCursorImage(Display* display, const HostMessage& command, HostCursorImage* image,
                         std::string* refusal) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* bytes = nullptr;
  // One long more than a block: a longer property shows as bytes left.
  const int status =
      XGetWindowProperty(display, command.sender, command.property, 0, kCursorBlockSize / 4 + 1,
                         False, AnyPropertyType, &type, &format, &count, &left, &bytes);
  if (status != Success) {
    if (refusal != nullptr) *refusal = "cursor property unreadable";
    return false;
  }
  // Format 8 counts bytes, and the bytes left tell a longer property.
  const size_t size = format == 8 ? count + left : count;
  const bool ok =
      decodeCursorBlock(internHostAtoms(display), type, format, bytes, size, image, refusal);
  if (bytes != nullptr) XFree(bytes);
  return ok;
}

HostDecode decodeHostEvent(Display* display, HostReceiver receiver, const XEvent& event,
                           HostMessage* message, std::string* refusal) {
  if (event.type != ClientMessage) return HostDecode::NotOurs;
  const XClientMessageEvent& client = event.xclient;
  HostWire wire;
  wire.type = client.message_type;
  wire.format = client.format;
  for (int i = 0; i < 5; ++i) wire.words[i] = static_cast<uint32_t>(client.data.l[i]);
  const HostDecode result =
      decodeHostMessage(internHostAtoms(display), receiver, wire, message, refusal);
  if (result == HostDecode::NotOurs && isProtocolAtomName(display, client.message_type)) {
    if (refusal != nullptr) *refusal = "unknown message type";
    return HostDecode::Refused;
  }
  return result;
}

bool sendFromWindow(Window& from, unsigned long destination, HostMessage message) {
  Display* display = nullptr;
  unsigned long xWindow = 0;
  if (!x11Of(Window::Impl::sdl(from), &display, &xWindow)) return false;
  message.sender = static_cast<uint32_t>(xWindow);
  const bool sent = sendHostMessage(display, destination, message);
  XSync(display, False);
  return sent;
}

bool sendCursorFromWindow(Window& from, unsigned long destination, const HostCursorImage& image) {
  Display* display = nullptr;
  unsigned long xWindow = 0;
  if (!x11Of(Window::Impl::sdl(from), &display, &xWindow)) return false;
  const bool sent = sendHostCursorImage(display, xWindow, destination, image);
  XSync(display, False);
  return sent;
}

bool hostMessageFromEvent(const SDL_SysWMmsg& event, Message* message) {
  if (event.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.msg.x11.event;
  if (x.type != ClientMessage) return false;
  Display* display = x.xclient.display;
  HostMessage decoded;
  std::string refusal;
  switch (decodeHostEvent(display, HostReceiver::Game, x, &decoded, &refusal)) {
    case HostDecode::NotOurs: return false;
    case HostDecode::Refused: logRefusal(refusal); return false;
    case HostDecode::Accepted: break;
  }
  const Window* target = Window::fromNativeId(x.xclient.window);
  if (target == nullptr) {
    char text[64];
    std::snprintf(text, sizeof text, "no open window 0x%lx", x.xclient.window);
    logRefusal(text);
    return false;
  }
  *message = Message{decoded.number, decoded.wParam, decoded.lParam, target->id()};
  return true;
}

}  // namespace platform::window
