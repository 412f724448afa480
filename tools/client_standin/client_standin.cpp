// A stand-in for the game client at the launcher's side of the link. It
// maps the block named by its argument, reads it through the shared bounded
// reader, plays the script of ORVIX_STANDIN_SCRIPT on the socket end at the
// descriptor that ORVIX_LAUNCHER_LINK_FD names, and writes what it saw and
// sent to the file of ORVIX_STANDIN_RECORD.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "launcher/link/link_block.h"
#include "launcher/link/link_layout.h"
#include "launcher/link/link_record.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"
#include "platform/window/host_link.h"
#include "platform/window/x11_embed.h"
#include "standin_script.h"

namespace {

using namespace launcher::link;

std::FILE* journal = nullptr;

// The stand-in's window and its parent, kept at the parent's size as the
// client keeps its window while it is embedded.
struct Embedded {
  Display* display = nullptr;
  Window window = 0;
  Window parent = 0;
  bool fullScreen = false;
} embedded;

void note(const std::string& line) {
  if (journal == nullptr) return;
  std::fprintf(journal, "%s\n", line.c_str());
  std::fflush(journal);
}

// A window message from the stand-in's window to its parent.
void sendToParent(uint32_t number, uint32_t wparam) {
  platform::window::HostMessage message;
  message.number = number;
  message.wParam = wparam;
  message.sender = static_cast<uint32_t>(embedded.window);
  platform::window::sendHostMessage(embedded.display, embedded.parent, message);
  XSync(embedded.display, False);
}

// A mode notice to the parent from another window of the stand-in's, one
// that is not the game window.
void sendFromStranger(uint32_t wparam) {
  Display* display = embedded.display;
  const Window stranger =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  platform::window::HostMessage message;
  message.number = platform::window::kMsgHostNotice;
  message.wParam = wparam;
  message.sender = static_cast<uint32_t>(stranger);
  platform::window::sendHostMessage(display, embedded.parent, message);
  XDestroyWindow(display, stranger);
  XSync(display, False);
}

// A mode change as the client's window makes it, on the host's request or
// its own: full screen leaves the parent for the root at the size asked
// (0 x 0: the screen's), windowed goes back under the parent at its size;
// then the mode notice.
void changeMode(const platform::window::HostMessage& request, const std::string& origin) {
  Display* display = embedded.display;
  embedded.fullScreen = request.wParam != 0;
  int width = static_cast<int>(static_cast<uint32_t>(request.lParam) & 0xFFFF);
  int height = static_cast<int>(static_cast<uint32_t>(request.lParam) >> 16);
  if (embedded.fullScreen) {
    if (width == 0 || height == 0) {
      width = DisplayWidth(display, DefaultScreen(display));
      height = DisplayHeight(display, DefaultScreen(display));
    }
    XReparentWindow(display, embedded.window, DefaultRootWindow(display), 0, 0);
  } else {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, embedded.parent, &attributes))
      width = attributes.width, height = attributes.height;
    XReparentWindow(display, embedded.window, embedded.parent, 0, 0);
  }
  XResizeWindow(display, embedded.window, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XMapRaised(display, embedded.window);
  XSync(display, False);
  note("mode " + origin + " " + std::to_string(request.wParam) + " " + std::to_string(width) + "x" +
       std::to_string(height));
  sendToParent(platform::window::kMsgHostNotice, embedded.fullScreen ? 1 : 0);
}

void onHostEvent(const XEvent& event) {
  platform::window::HostMessage message;
  std::string refusal;
  switch (platform::window::decodeHostEvent(embedded.display, platform::window::HostReceiver::Game,
                                            event, &message, &refusal)) {
    case platform::window::HostDecode::Accepted: changeMode(message, "request"); break;
    case platform::window::HostDecode::Refused: note("refused " + refusal); break;
    case platform::window::HostDecode::NotOurs: break;
  }
}

// Serves the window's events: the parent's size while embedded, and the
// host's messages.
void serveWindow() {
  if (embedded.display == nullptr) return;
  int width = 0, height = 0;
  while (XPending(embedded.display) > 0) {
    XEvent event;
    XNextEvent(embedded.display, &event);
    if (event.type == ClientMessage && event.xclient.window == embedded.window) {
      onHostEvent(event);
    } else if (event.type == ConfigureNotify && event.xconfigure.window == embedded.parent &&
               !embedded.fullScreen) {
      width = event.xconfigure.width;
      height = event.xconfigure.height;
      XResizeWindow(embedded.display, embedded.window, width, height);
    }
  }
  if (width == 0) return;
  // Once the server has done it, the window shows its colour at that size:
  // a watcher may take its picture.
  XSync(embedded.display, False);
  note("resized " + std::to_string(width) + "x" + std::to_string(height));
}

void sendRecord(platform::RecordSocket& link, const std::vector<uint8_t>& bytes,
                const std::string& what) {
  note("sent " + what + (link.send(bytes.data(), bytes.size()) ? "" : " (failed)"));
}

void sendText(platform::RecordSocket& link, uint32_t command, const std::string& text) {
  sendRecord(link, EncodeCopy(command, text.data(), static_cast<uint32_t>(text.size())),
             "copy " + std::to_string(command) + " " + text);
}

void sendCommand(platform::RecordSocket& link, uint32_t command, uint32_t value) {
  sendRecord(link, EncodeCommand(command, value),
             "cmd " + std::to_string(command) + " " + std::to_string(value));
}

void sendPost(platform::RecordSocket& link, uint32_t message, uint32_t wparam) {
  sendRecord(link, EncodePost(message, wparam, 0),
             "post " + std::to_string(message) + " " + std::to_string(wparam));
}

// The start-up reports in their order, each text followed by its command.
void startup(platform::RecordSocket& link) {
  const struct {
    const char* text;
    uint32_t command;
    uint32_t value;
  } steps[] = {{"Mounting vfs.", 7, 0},
               {"Checking resource files...", 10, 0},
               {"Mount vfs ok.", 10, 1},
               {"Load download config.", 9, 0},
               {"Checking files for update (3/3).", 11, 3u << 16 | 3},
               {"Init before open display.", 14, 0},
               {"Load script.", 16, 0},
               {"Start login", 17, 0}};
  for (const auto& step : steps) {
    sendText(link, 2, step.text);
    sendCommand(link, step.command, step.value);
  }
}

// An X11 child of the launcher window in one colour; kept until exit.
unsigned long showWindow(uint32_t parent, const std::string& colour) {
  // An X error (the launcher's window gone meanwhile) is logged, as the
  // client logs it, instead of ending the stand-in.
  platform::window::installXErrorHandler();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || parent == 0) {
    note("window failed");
    return 0;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, parent, &attributes);
  const unsigned long pixel = std::strtoul(colour.c_str(), nullptr, 16);
  const Window window =
      XCreateSimpleWindow(display, parent, 0, 0, attributes.width > 0 ? attributes.width : 320,
                          attributes.height > 0 ? attributes.height : 200, 0, pixel, pixel);
  XSelectInput(display, parent, StructureNotifyMask);
  embedded.display = display;
  embedded.window = window;
  embedded.parent = parent;

  XClassHint hint{const_cast<char*>("cv_clients"), const_cast<char*>("ORVIX_WCLASS")};
  XSetClassHint(display, window, &hint);
  XMapWindow(display, window);
  XSync(display, False);
  note("window " + std::to_string(window));
  return window;  // the connection stays open: the window lives until exit
}

void waitClosed(platform::RecordSocket& link) {
  for (int turn = 0; turn < 600; ++turn) {
    pollfd entry{link.descriptor(), POLLIN | POLLHUP, 0};
    if (::poll(&entry, 1, 100) != 0) break;
    serveWindow();
  }
  note("launcher closed");
}

// Waits (at most a minute) until a test has made the file.
void waitForFile(const std::string& path) {
  for (int turn = 0; turn < 600 && ::access(path.c_str(), F_OK) != 0; ++turn) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    serveWindow();
  }
  note("file " + path);
}

int play(platform::RecordSocket& link, const LinkBlockView& view, const std::string& script) {
  for (const standin::Step& step : standin::ParseScript(script)) {
    const std::string& argument = step.argument;
    unsigned a = 0, b = 0, c = 0;
    std::sscanf(argument.c_str(), "%u,%u,%u", &a, &b, &c);
    if (step.word == "startup")
      startup(link);
    else if (step.word == "text")
      sendText(link, 2, argument);
    else if (step.word == "title")
      sendText(link, 3, argument);
    else if (step.word == "cmd")
      sendCommand(link, a, b);
    else if (step.word == "post")
      sendPost(link, a, b);
    else if (step.word == "fullscreen") {
      platform::window::HostMessage own;
      own.wParam = 1;
      own.lParam = static_cast<int32_t>(a | b << 16);
      if (embedded.display != nullptr) changeMode(own, "own");
    } else if (step.word == "stranger") {
      if (embedded.display != nullptr) sendFromStranger(a);
      note("sent stranger " + argument);
    } else if (step.word == "hostmsg") {
      if (embedded.display != nullptr) sendToParent(a, b);
      note("sent hostmsg " + argument);
    } else if (step.word == "mode") {
      const uint32_t words[3] = {a, b, c};
      sendRecord(link, EncodeCopy(5, words, sizeof words), "mode " + argument);
    } else if (step.word == "bad")
      sendRecord(link, std::vector<uint8_t>(7, 0xEE), "bad");
    else if (step.word == "window") {
      const unsigned long window = showWindow(view.window, argument);
      if (window != 0)
        sendRecord(link, EncodeCopyValue(0, static_cast<uint32_t>(window)), "copy 0 window");
    } else if (step.word == "ready") {
      sendCommand(link, 1, 1);
      sendPost(link, 4000, 1);
    } else if (step.word == "sleep")
      std::this_thread::sleep_for(std::chrono::milliseconds(a));
    else if (step.word == "waitclose")
      waitClosed(link);
    else if (step.word == "waitfile")
      waitForFile(argument);
    else if (step.word == "exit")
      return static_cast<int>(a);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* record = std::getenv("ORVIX_STANDIN_RECORD");
  if (record != nullptr) journal = std::fopen(record, "a");
  for (int index = 0; index < argc; ++index)
    note("argv " + std::to_string(index) + " " + argv[index]);
  if (argc != 2) return 0;
  platform::SharedMemoryBlock block;
  int error = 0;
  if (!block.open(argv[1], kBlockSize, error)) {
    note("open failed " + std::to_string(error));
    return 0;
  }
  LinkBlockView view;
  if (!ReadLinkBlock(block.data(), block.size(), view)) {
    note("block unreadable");
    return 0;
  }
  note("header window=" + std::to_string(view.window) + " host=" + std::to_string(view.hostWord) +
       " queue=" + std::to_string(view.queueOffset) + " count=" + std::to_string(view.queueCount));
  note("string1 " + view.strings.launchParameters);
  note("string2 " + view.strings.cacheFolder);
  note("string3 " + view.strings.downloadUrls);
  const char* descriptor = std::getenv(kLinkDescriptorVariable);
  platform::RecordSocket link(descriptor != nullptr ? std::atoi(descriptor) : -1);
  const char* script = std::getenv("ORVIX_STANDIN_SCRIPT");
  const int code = play(link, view, script != nullptr ? script : "");
  if (ReadLinkBlock(block.data(), block.size(), view))
    note("queue count=" + std::to_string(view.queueCount));
  note("exit " + std::to_string(code));
  if (journal != nullptr) std::fclose(journal);
  return code;
}
