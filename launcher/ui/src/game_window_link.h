#pragma once
// The launcher's end of the embedding protocol (docs/window-embedding.md):
// finding the game window under the loading window by its class, sending it
// the mode request, and checking the messages it sends to the loading
// window with the shared codec.
#include <X11/Xlib.h>

#include <cstdint>

#include "platform/host_protocol.h"

namespace launcher::ui {

class GameWindowLink {
 public:
  explicit GameWindowLink(Display* display);

  // The first child of class "ORVIX_WCLASS" under the parent, 0 when none.
  // The last one found is kept: a full-screen game window has left its
  // parent but still takes the request that brings it back.
  unsigned long findUnder(unsigned long parent);
  // Sends the mode request (0x5F8) to the game window last found, as from
  // the parent; false when no game window was found yet.
  bool sendMode(unsigned long parent, uint32_t wparam, uint32_t lparam);

  enum class Received { NotOurs, ModeNotice, Other, Refused };
  // Checks a ClientMessage that reached the parent. A mode notice's
  // wParam goes to *fullScreen; a refusal is logged with its reason. A
  // notice counts only from the game window (under the parent, or the one
  // found last).
  Received receive(const XClientMessageEvent& event, bool* fullScreen);

 private:
  Display* display_;
  platform::window::HostAtoms atoms_;
  unsigned long gameWindow_ = 0;
};

}  // namespace launcher::ui
