// The client's side of the launcher link.
#include "client/shell/launcher_link.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/link/link_block.h"
#include "launcher/link/link_record.h"
#include "orvix/kernel/logger.h"
#include "platform/shared_memory.h"

namespace client::shell {

// Takes what the launcher left in a shared memory block and reports back to it in records over a
// socket. Open copies the window, the host word and the strings out of the block, and
// AttachFromEnvironment or Attach sets up the socket. The Report methods go through SendCommand
// and PostNotify, which both end in send. While the link is not active send returns at once, and a
// failed send is not passed back to the caller.
bool LauncherLink::Open(const std::string& name, std::string& reason) {
  platform::SharedMemoryBlock block;
  int error = 0;
  if (!block.open(name, launcher::link::kBlockSize, error)) {
    reason = "cannot open the launch block " + name + ": " + std::strerror(error);
    return false;
  }
  launcher::link::LinkBlockView view;
  if (!launcher::link::ReadLinkBlock(block.data(), block.size(), view)) {
    reason = "the launch block " + name + " does not read";
    return false;
  }
  // Everything is copied before the first record goes out: the launcher
  // removes the name when that record arrives, and nothing is read later.
  window_ = view.window;
  hostWord_ = view.hostWord;
  strings_ = view.strings;
  return true;
}

void LauncherLink::AttachFromEnvironment() {
  const char* named = std::getenv(launcher::link::kLinkDescriptorVariable);
  if (named == nullptr || *named == 0) {
    return;  // a developer's run: nobody listens
  }
  char* end = nullptr;
  const long descriptor = std::strtol(named, &end, 10);
  // The end test refuses trailing text such as "5x". The upper bound also catches the LONG_MAX
  // that strtol returns on overflow, and keeps the cast to int exact.
  if (*end != 0 || descriptor < 0 || descriptor > 1024) {
    orvix::kernel::LogError("[LauncherLink] %s names no descriptor, the launcher is not told.\r\n",
                            launcher::link::kLinkDescriptorVariable);
    return;
  }
  Attach(static_cast<int>(descriptor));
}

void LauncherLink::Attach(int descriptor) {
  records_ = platform::RecordSocket(descriptor);
  // A refused time-out is only logged; the link stays attached.
  if (!records_.setSendTimeout(kLinkSendTimeoutMs))
    orvix::kernel::LogInfo("[LauncherLink] descriptor %d takes no send time-out.\r\n", descriptor);
}

void LauncherLink::send(const std::vector<uint8_t>& record) {
  if (!active()) return;
  if (records_.send(record.data(), record.size())) return;
  // The exchange returns the former value, so only the first failure is logged, even when the
  // watchdog's thread and another one fail together. Later records are still tried.
  if (sendsGoThrough_.exchange(false))
    orvix::kernel::LogInfo("[LauncherLink] a record to the launcher did not go out.\r\n");
}

void LauncherLink::SendText(const std::string& text) {
  // Text longer than the payload limit is cut there; the rest does not follow in a second record.
  const size_t size = std::min(text.size(), launcher::link::kMaxRecordPayload);
  send(launcher::link::EncodeCopy(kTextCommand, text.data(), static_cast<uint32_t>(size)));
}

// Every command goes out twice, first as itself and then as a posted kCommandNotice that carries
// the command and its value.
void LauncherLink::SendCommand(uint32_t command, uint32_t value) {
  send(launcher::link::EncodeCommand(command, value));
  send(launcher::link::EncodePost(kCommandNotice, command, value));
}

void LauncherLink::PostNotify(uint32_t message, uint32_t wparam) {
  // Header word 36 is the not-embedded flag: nothing goes to a thread.
  send(launcher::link::EncodePost(message, wparam, 0));
}

// One report makes three records: the command, its kCommandNotice and the kWindowNotice post. The
// other reports follow the same pattern.
void LauncherLink::ReportWindow(uint32_t window) {
  SendCommand(kWindowCommand, window);
  PostNotify(kWindowNotice, window);
}

void LauncherLink::ReportProgress(uint32_t value) {
  SendCommand(kProgressCommand, value);
  PostNotify(kProgressNotice, value);
}

void LauncherLink::ReportSpeed(uint32_t value) {
  SendCommand(kSpeedCommand, value);
  PostNotify(kProgressNotice, value);
}

void LauncherLink::ReportReady() {
  SendCommand(kReadyCommand, 1);
  PostNotify(kReadyNotice, 1);
}

// The watchdog's thread receives on this same descriptor number, so it has to be stopped before
// the socket is closed here.
void LauncherLink::Close() {
  records_.close();
  window_ = 0;
}

}  // namespace client::shell
