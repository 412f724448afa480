// The launcher's end of the embedding protocol.
#include "game_window_link.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <strings.h>

#include <string>

#include "orvix/kernel/logger.h"

namespace launcher::ui {

using platform::window::HostDecode;
using platform::window::HostMessage;
using platform::window::HostReceiver;
using platform::window::HostWire;

namespace {

// The match is against the class half of WM_CLASS, ignoring case; the instance name plays no part.
// A window without the property makes XGetClassHint fail and counts as no match.
bool hasGameClass(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool found = hint.res_class != nullptr && strcasecmp(hint.res_class, "ORVIX_WCLASS") == 0;
  // Xlib allocates both strings for the caller, so they are released here, after the comparison
  // that still reads one of them.
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return found;
}

GameWindowLink::Received refuse(const std::string& reason) {
  orvix::kernel::LogInfo("[GameWindow] Refused host message: %s.\r\n", reason.c_str());
  return GameWindowLink::Received::Refused;
}

}  // namespace

// False for only_if_exists creates an atom that does not exist yet, so the ids are usable
// whichever process interns the names first.
GameWindowLink::GameWindowLink(Display* display) : display_(display) {
  atoms_.windowMessage = XInternAtom(display, platform::window::kWindowMessageAtomName, False);
  atoms_.hostCommand = XInternAtom(display, platform::window::kHostCommandAtomName, False);
  atoms_.cursor = XInternAtom(display, platform::window::kHostCursorAtomName, False);
  atoms_.cardinal = XA_CARDINAL;
}

// The return value and gameWindow_ can differ: a search that finds nothing returns 0 but leaves
// the earlier window in place. XQueryTree lists children from the bottom of the stack up, so the
// lowest match wins when there are several.
unsigned long GameWindowLink::findUnder(unsigned long parent) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (parent == 0 || !XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned index = 0; index < count && found == 0; ++index)
    if (hasGameClass(display_, children[index])) found = children[index];
  if (children != nullptr) XFree(children);
  if (found != 0) gameWindow_ = found;
  return found;
}

bool GameWindowLink::sendMode(unsigned long parent, uint32_t wparam, uint32_t lparam) {
  // The result is ignored on purpose: gameWindow_ now holds either the window just found or an
  // earlier one that has left this parent.
  findUnder(parent);
  if (gameWindow_ == 0) return false;
  HostMessage message;
  message.number = platform::window::kMsgHostMode;
  message.wParam = wparam;
  // The cast keeps the bits, so 0xFFFFFFFF travels as -1.
  message.lParam = static_cast<int32_t>(lparam);
  message.sender = static_cast<uint32_t>(parent);
  const HostWire wire = platform::window::encodeHostMessage(atoms_, message);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gameWindow_;
  event.xclient.message_type = wire.type;
  event.xclient.format = wire.format;
  for (int word = 0; word < 5; ++word)
    event.xclient.data.l[word] = static_cast<long>(wire.words[word]);
  // The game window may be gone by now: an error from the server is no
  // fault of the launcher's.
  XSendEvent(display_, gameWindow_, False, NoEventMask, &event);
  // XSendEvent only queues the request. The flush pushes it out now, and true means that it was
  // sent, not that the game window acted on it.
  XFlush(display_);
  return true;
}

GameWindowLink::Received GameWindowLink::receive(const XClientMessageEvent& event,
                                                 bool* fullScreen) {
  HostWire wire;
  wire.type = event.message_type;
  wire.format = event.format;
  // Xlib hands over format 32 data as longs, which may be 64 bits wide with the sign extended. The
  // cast keeps the low 32 bits, so -1 comes back as 0xFFFFFFFF.
  for (int word = 0; word < 5; ++word) wire.words[word] = static_cast<uint32_t>(event.data.l[word]);
  HostMessage message;
  std::string refusal;
  switch (
      platform::window::decodeHostMessage(atoms_, HostReceiver::Host, wire, &message, &refusal)) {
    case HostDecode::NotOurs: return Received::NotOurs;
    case HostDecode::Refused: return refuse(refusal);
    case HostDecode::Accepted: break;
  }
  // A valid message of another kind or number ends here, with *fullScreen left as the caller set
  // it.
  if (message.kind != HostMessage::Kind::Window ||
      message.number != platform::window::kMsgHostNotice)
    return Received::Other;
  // Only the game window speaks for its mode.
  if (message.sender != gameWindow_ && findUnder(event.window) != message.sender) {
    return refuse("mode notice from another window");
  }
  *fullScreen = message.wParam != 0;
  return Received::ModeNotice;
}

}  // namespace launcher::ui
