// The host messages over real X connections: what one program sends the
// other decodes, the cursor image travels through the property, foreign and
// malformed messages are told apart, and a host's mode request reaches the
// event pump as a window message of the window it was sent to.
#include "platform/window/host_link.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/window/event_pump.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace pw = platform::window;

namespace {

// A connection of its own with one unmapped window that receives.
class Peer {
 public:
  // If no display can be opened, display stays null and the tests' assertions catch it. The sync
  // makes sure the server knows the window before another connection sends to it.
  Peer() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XSync(display, False);
  }
  // The window goes first, as destroying it needs the open connection.
  ~Peer() {
    if (display == nullptr) return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  // The next event for this connection (the sender has synced before).
  XEvent next() {
    XEvent event{};
    XSync(display, False);
    // XNextEvent would block on an empty queue, so with nothing pending the zeroed event is
    // returned, whose type 0 is no X event.
    if (XPending(display) > 0) XNextEvent(display, &event);
    return event;
  }

  Display* display = nullptr;
  ::Window window = 0;
};

TEST(HostLink, WhatOneProgramSendsTheOtherDecodes) {
  Peer game;
  Peer host;
  ASSERT_NE(game.display, nullptr);
  pw::HostMessage notice;
  notice.number = pw::kMsgHostNotice;
  notice.wParam = 1;
  // Negative, to show that the sign survives the trip through the message's 32-bit data.
  notice.lParam = -5;
  // X ids fit in 32 bits, although Xlib declares them as unsigned long.
  notice.sender = static_cast<uint32_t>(game.window);
  ASSERT_TRUE(pw::sendHostMessage(game.display, host.window, notice));
  XSync(game.display, False);
  XEvent event = host.next();
  pw::HostMessage got;
  std::string refusal;
  ASSERT_EQ(pw::decodeHostEvent(host.display, pw::HostReceiver::Host, event, &got, &refusal),
            pw::HostDecode::Accepted)
      << refusal;
  EXPECT_EQ(event.xclient.window, host.window);
  EXPECT_EQ(got.number, pw::kMsgHostNotice);
  EXPECT_EQ(got.wParam, 1u);
  EXPECT_EQ(got.lParam, -5);
  EXPECT_EQ(got.sender, game.window);
  // The same message is not one the game takes.
  EXPECT_EQ(pw::decodeHostEvent(host.display, pw::HostReceiver::Game, event, &got, &refusal),
            pw::HostDecode::Refused);
}

// A type from elsewhere gives NotOurs, so other code can still handle it, while an unknown type
// with this program's prefix is refused with a reason.
TEST(HostLink, ForeignTypesAreLeftAloneAndUnknownOnesOfOursRefused) {
  Peer game;
  Peer host;
  ASSERT_NE(game.display, nullptr);
  for (const char* type : {"WM_PROTOCOLS", "_ORVIX_HOST_COMMAND_V2"}) {
    XEvent sent{};
    sent.xclient.type = ClientMessage;
    sent.xclient.window = host.window;
    sent.xclient.message_type = XInternAtom(game.display, type, False);
    sent.xclient.format = 32;
    // With an empty event mask the X server delivers to the client that created the window, which
    // is why Peer selects no input.
    XSendEvent(game.display, host.window, False, NoEventMask, &sent);
    XSync(game.display, False);
    XEvent event = host.next();
    ASSERT_EQ(event.type, ClientMessage);
    pw::HostMessage got;
    std::string refusal;
    // Of the two types in the loop only the second starts with an underscore.
    const bool ours = type[0] == '_';
    EXPECT_EQ(pw::decodeHostEvent(host.display, pw::HostReceiver::Host, event, &got, &refusal),
              ours ? pw::HostDecode::Refused : pw::HostDecode::NotOurs)
        << type;
    if (ours) EXPECT_EQ(refusal, "unknown message type");
  }
}

TEST(HostLink, CursorImageTravelsThroughThePropertyAndOnlyWhole) {
  Peer game;
  Peer host;
  ASSERT_NE(game.display, nullptr);
  pw::HostCursorImage image;
  image.hotX = 31;
  image.hotY = 2;
  // Gives each pixel its own value: i * 7 reaches at most 7161 and so never touches the top byte,
  // which holds i % 256.
  for (int i = 0; i < 32 * 32; ++i) image.pixels[i] = 0x01000000u * (i % 256) | (i * 7u);
  // One past the last column of a 32 pixel wide image, so sending must fail. The first message the
  // host then reads is the one from the valid send.
  image.hotX = 32;
  EXPECT_FALSE(pw::sendHostCursorImage(game.display, game.window, host.window, image));
  image.hotX = 31;
  ASSERT_TRUE(pw::sendHostCursorImage(game.display, game.window, host.window, image));
  XSync(game.display, False);
  pw::HostMessage command;
  std::string refusal;
  ASSERT_EQ(
      pw::decodeHostEvent(host.display, pw::HostReceiver::Host, host.next(), &command, &refusal),
      pw::HostDecode::Accepted)
      << refusal;
  EXPECT_EQ(command.number, pw::kHostCursorImage);
  // 4100 is 1024 pixels of four bytes, 4096, plus four more.
  EXPECT_EQ(command.wParam, 4100u);
  pw::HostCursorImage got;
  ASSERT_TRUE(pw::readHostCursorImage(host.display, command, &got, &refusal)) << refusal;
  EXPECT_EQ(got.hotX, 31);
  EXPECT_EQ(got.hotY, 2);
  EXPECT_EQ(std::vector<uint32_t>(got.pixels, got.pixels + 1024),
            std::vector<uint32_t>(image.pixels, image.pixels + 1024));

  // Longer than one block, even beyond what one read asks for; other formats.
  struct Case {
    // Bits per item, while count is in items. 2050 items of 16 bits make 4100 bytes, the right
    // length, so that case can fail only on its format. The type 6 in its text is XA_CARDINAL.
    int format;
    int count;
    const char* reason;
  };
  const std::vector<unsigned char> bytes(8000, 0);
  for (const Case& c : {Case{8, 4104, "cursor property of 4104 bytes"},
                        Case{8, 5000, "cursor property of 5000 bytes"},
                        Case{16, 2050, "cursor property of format 16 and type 6"}}) {
    // Overwrites the property that the accepted message named. No new message is sent: each read
    // with the same command looks at the property as it is then.
    XChangeProperty(game.display, game.window, command.property, XA_CARDINAL, c.format,
                    PropModeReplace, bytes.data(), c.count);
    XSync(game.display, False);
    EXPECT_FALSE(pw::readHostCursorImage(host.display, command, &got, &refusal));
    EXPECT_EQ(refusal, c.reason);
  }
  XDeleteProperty(game.display, game.window, command.property);
  XSync(game.display, False);
  EXPECT_FALSE(pw::readHostCursorImage(host.display, command, &got, &refusal));
  EXPECT_EQ(refusal, "no cursor property");
}

// The sink is a plain function without a context argument, so the lines land in a global. Each
// test clears it before installing recordInfo.
std::vector<std::string> infoLines;
void recordInfo(const char* line) { infoLines.emplace_back(line); }

// Sends one valid request and one refused one, so that the test sees both ways out of the pump: a
// window message and an information line.
TEST(HostLink, AModeRequestReachesThePumpAsTheWindowsMessage) {
  auto window = pw::Window::create("hosted", 0, 0, 16, 16, pw::kBorderless);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(pw::Window::fromNativeId(window->nativeId()), window.get());
  Peer host;
  ASSERT_NE(host.display, nullptr);
  infoLines.clear();
  pw::setInfoSink(recordInfo);
  pw::HostMessage mode;
  mode.number = pw::kMsgHostMode;
  mode.wParam = 1;
  mode.lParam = pw::packPoint(1280, 1024);
  ASSERT_TRUE(pw::sendHostMessage(host.display, window->nativeId(), mode));
  mode.wParam = 0;
  mode.lParam = 0;  // windowed of no size: refused
  ASSERT_TRUE(pw::sendHostMessage(host.display, window->nativeId(), mode));
  XSync(host.display, False);

  pw::EventPump pump(1252);
  std::vector<pw::Message> modes;
  pw::Message message;
  // Events from another connection may arrive late, so the pump is polled again until both results
  // are there, for at most 100 passes.
  for (int pass = 0; pass < 100 && (modes.empty() || infoLines.empty()); ++pass) {
    while (pump.poll(&message)) {
      if (message.message == pw::kMsgHostMode) modes.push_back(message);
    }
  }
  // Taken out before the assertions, because a failing ASSERT leaves the function at once.
  pw::setInfoSink(nullptr);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].wParam, 1u);
  EXPECT_EQ(pw::sizeWidth(modes[0].lParam), 1280);
  EXPECT_EQ(pw::sizeHeight(modes[0].lParam), 1024);
  // The request was addressed by X id, but the message carries the window layer's own id.
  EXPECT_EQ(modes[0].window, window->id());
  EXPECT_EQ(infoLines, std::vector<std::string>{
                           "[HostLink] Refused host message: windowed mode request of size 0.\n"});
}

TEST(HostLink, AModeRequestForAWindowThatClosedMeanwhileIsDropped) {
  auto window = pw::Window::create("closing", 0, 0, 16, 16, pw::kBorderless);
  ASSERT_NE(window, nullptr);
  // Kept because the window is gone when the expected line is built from it.
  const unsigned long xWindow = window->nativeId();
  Peer host;
  ASSERT_NE(host.display, nullptr);
  pw::HostMessage mode;
  mode.number = pw::kMsgHostMode;
  mode.wParam = 1;
  ASSERT_TRUE(pw::sendHostMessage(host.display, xWindow, mode));
  // Makes the server handle the request while the window still exists.
  XSync(host.display, False);
  // The request is on its way to the program when the window closes.
  window.reset();
  infoLines.clear();
  pw::setInfoSink(recordInfo);
  pw::EventPump pump(1252);
  pw::Message message;
  int modes = 0;
  // The refusal line ends the wait; it shows that the request arrived and was looked at, so zero
  // modes is not just a message still on its way.
  for (int pass = 0; pass < 100 && infoLines.empty(); ++pass) {
    while (pump.poll(&message)) modes += message.message == pw::kMsgHostMode ? 1 : 0;
  }
  pw::setInfoSink(nullptr);
  EXPECT_EQ(modes, 0);
  char line[96];
  std::snprintf(line, sizeof line, "[HostLink] Refused host message: no open window 0x%lx.\n",
                xWindow);
  EXPECT_EQ(infoLines, std::vector<std::string>{line});
}

}  // namespace
