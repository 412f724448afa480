#pragma once
// The client's side of the launcher link: the shared block the launcher
// filled, read once at start-up, and the records the client sends to the
// launcher on its end of the socket pair (docs/launcher-link.md).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/link/link_layout.h"
#include "platform/record_socket.h"

namespace client::shell {

// The copy commands the client sends, and the messages it posts.
enum LinkCommand : uint32_t {
  kWindowCommand = 0,
  kReadyCommand = 1,
  kTextCommand = 2,
  kSpeedCommand = 6,
  kProgressCommand = 10,
};
enum LinkNotice : uint32_t {
  kWindowNotice = 1060,
  kReadyNotice = 4000,
  kProgressNotice = 4003,
  kCommandNotice = 4010,
};

class LauncherLink {
 public:
  LauncherLink() = default;
  LauncherLink(const LauncherLink&) = delete;
  LauncherLink& operator=(const LauncherLink&) = delete;

  // Maps the block of that name and reads it; the strings are copied, so
  // the launcher may remove the name once the first record arrives. False
  // with the reason (for standard error) when the block cannot be opened,
  // is smaller than the link's block, or does not read.
  bool Open(const std::string& name, std::string& reason);

  // Takes the record end at the descriptor that the environment variable
  // names. Without the variable (a developer's run) the launcher window
  // becomes 0 and every sender does nothing.
  void AttachFromEnvironment();
  // Takes the record end at descriptor (tests hand in their pair's end).
  void Attach(int descriptor);

  // Copy 2 with the text.
  void SendText(const std::string& text);
  // Copy of the command with the 32-bit value as its data, then post 4010.
  void SendCommand(uint32_t command, uint32_t value);
  // The message with lparam 0, posted to the launcher.
  void PostNotify(uint32_t message, uint32_t wparam);
  // Command 0 with the window's X11 id, then post 1060.
  void ReportWindow(uint32_t window);
  // Command 10, then post 4003.
  void ReportProgress(uint32_t value);
  // Command 6, then post 4003.
  void ReportSpeed(uint32_t value);
  // Command 1 with 1, then post 4000 with 1.
  void ReportReady();

  // Unmaps the block and closes the record end.
  void Close();

  // Header word 4, or 0 when no record end is attached.
  uint32_t launcherWindow() const { return records_.descriptor() >= 0 ? window_ : 0; }
  uint32_t hostWord() const { return hostWord_; }
  const launcher::link::LinkStrings& strings() const { return strings_; }
  // -1 when no record end is attached.
  int recordDescriptor() const { return records_.descriptor(); }
  // False once a send has failed (the launcher's end has gone).
  bool sendsGoThrough() const { return sendsGoThrough_; }

 private:
  bool active() const { return launcherWindow() != 0; }
  void send(const std::vector<uint8_t>& record);

  uint32_t window_ = 0;
  uint32_t hostWord_ = 0;
  launcher::link::LinkStrings strings_;
  platform::RecordSocket records_;
  std::atomic<bool> sendsGoThrough_{true};  // the watchdog sends too
};

// How long one send may wait for the launcher to take a record.
inline constexpr uint32_t kLinkSendTimeoutMs = 2000;

}  // namespace client::shell
