// x11-host: a host window speaking the embedding protocol of
// docs/window-embedding.md. Standard output: "window 0x<id>" first, then one
// line per message received; standard input: resize, mode, sync, quit.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/window/host_link.h"
#include "platform/window/messages.h"
#include "platform/window/x11_embed.h"

namespace pw = platform::window;

namespace {

struct Host {
  Display* display = nullptr;
  ::Window window = 0;
  // Stays 0 until the first attach message; the mode command needs it as its target. A detach
  // leaves it as it is.
  uint32_t game = 0;  // the last game window that attached
};

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Each line is flushed at once: output to a pipe is block buffered, and a program waiting for "ok"
// would otherwise not see it.
void say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// FNV-1a over the pixels' bytes as the block carries them.
uint32_t pixelHash(const pw::HostCursorImage& image) {
  uint32_t hash = 2166136261u;
  for (uint32_t pixel : image.pixels) {
    for (int i = 0; i < 4; ++i) {
      // Takes the low byte first by shifting, so the hash does not depend on the machine's byte
      // order: 0x11223344 goes in as 44, 33, 22, 11.
      hash ^= (pixel >> (8 * i)) & 0xFF;
      hash *= 16777619u;
    }
  }
  return hash;
}

// Prints one line for an accepted message. Window messages are dealt with first and return; of the
// rest, only the cursor image carries more than its numbers and needs a second read that can be
// refused.
void onMessage(Host& host, const pw::HostMessage& m) {
  if (m.kind == pw::HostMessage::Kind::Window) {
    switch (m.number) {
      case pw::kMsgAttach:
        host.game = m.wParam;
        say("attach 0x%x", m.wParam);
        return;
      case pw::kMsgDetach: say("detach 0x%x", m.wParam); return;
      default: say("mode-notice %u", m.wParam); return;
    }
  }
  if (m.number != pw::kHostCursorImage) {
    say("command %u %u 0x%x", m.number, m.wParam, m.sender);
    return;
  }
  pw::HostCursorImage image;
  std::string refusal;
  if (!pw::readHostCursorImage(host.display, m, &image, &refusal)) {
    say("refused %s", refusal.c_str());
    return;
  }
  say("cursor %d %d %08x 0x%x", image.hotX, image.hotY, pixelHash(image), m.sender);
}

// Runs until Xlib's own queue is empty. XPending does not block, and XNextEvent then has an event
// waiting, so neither holds up standard input.
void drainEvents(Host& host) {
  while (XPending(host.display) > 0) {
    XEvent event;
    XNextEvent(host.display, &event);
    pw::HostMessage message;
    std::string refusal;
    switch (pw::decodeHostEvent(host.display, pw::HostReceiver::Host, event, &message, &refusal)) {
      case pw::HostDecode::Accepted: onMessage(host, message); break;
      case pw::HostDecode::Refused: say("refused %s", refusal.c_str()); break;
      case pw::HostDecode::NotOurs: break;
    }
  }
}

// One line of standard input; false to end.
bool onCommand(Host& host, const std::string& line) {
  // The sscanf forms match from the start of the line and ignore what follows the last number. A
  // resize with a zero or negative side falls through to the unknown command line, as X windows
  // need a size of at least 1.
  int a = 0;
  int b = 0;
  unsigned wParam = 0;
  if (line == "quit") return false;
  if (line == "sync") {
    // The round trip brings in everything the server queued before it.
    XSync(host.display, False);
    // Drained before "ok", so the lines for messages that arrived before the sync stand ahead of
    // the answer.
    drainEvents(host);
    say("ok");
  } else if (std::sscanf(line.c_str(), "resize %d %d", &a, &b) == 2 && a > 0 && b > 0) {
    XResizeWindow(host.display, host.window, static_cast<unsigned>(a), static_cast<unsigned>(b));
    XSync(host.display, False);
    say("ok");
  } else if (std::sscanf(line.c_str(), "mode %u %d %d", &wParam, &a, &b) == 3) {
    if (host.game == 0) {
      say("error no game window attached");
      return true;
    }
    pw::HostMessage mode;
    mode.number = pw::kMsgHostMode;
    mode.wParam = wParam;
    mode.lParam = pw::packPoint(a, b);
    mode.sender = static_cast<uint32_t>(host.window);
    pw::sendHostMessage(host.display, host.game, mode);
    // Pushes the message out to the server before "ok" is printed. Events that come back with the
    // round trip wait in Xlib's queue for the drainEvents at the top of the main loop.
    XSync(host.display, False);
    say("ok");
  } else {
    say("error unknown command %s", line.c_str());
  }
  return true;
}

}  // namespace

int main() {
  Host host;
  host.display = XOpenDisplay(nullptr);
  if (host.display == nullptr) {
    std::fprintf(stderr, "x11-host: no X display\n");
    return 1;
  }
  // Takes the place of Xlib's default handler, which ends the process on a protocol error, such as
  // a request naming a window that is already gone.
  pw::installXErrorHandler();
  host.window =
      XCreateSimpleWindow(host.display, DefaultRootWindow(host.display), 0, 0, 64, 64, 0, 0, 0);
  XMapWindow(host.display, host.window);
  // The server must have made the window before its id is printed, since the reader may use the id
  // from another connection at once.
  XSync(host.display, False);
  say("window 0x%lx", host.window);

  std::string input;
  for (bool running = true; running;) {
    // Must come before poll: events that Xlib has already read from the socket no longer make it
    // readable, so poll could sleep while they wait.
    drainEvents(host);
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {ConnectionNumber(host.display), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // When only the X connection woke the loop, go round again to drain it. A hang-up counts as
    // input, so that read can report the end.
    if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    // End of input stops the host as quit does; an unfinished last line is dropped.
    if (n <= 0) break;
    input.append(buffer, static_cast<size_t>(n));
    // A read may end inside a line or hold several: "sync\nres" runs sync and keeps "res" until
    // the rest arrives. After quit, the lines still in the buffer are not run.
    for (size_t end; running && (end = input.find('\n')) != std::string::npos;) {
      const std::string line = input.substr(0, end);
      input.erase(0, end + 1);
      running = onCommand(host, line);
    }
  }
  XDestroyWindow(host.display, host.window);
  XCloseDisplay(host.display);
  return 0;
}
