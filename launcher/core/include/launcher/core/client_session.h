#pragma once
// The launcher's side of the link to one client: the shared block, the
// socket pair and the client's process. Served from the window thread's
// main loop through its two descriptors.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "launcher/link/link_layout.h"
#include "launcher/link/link_queue.h"
#include "launcher/link/link_record.h"
#include "platform/child_process.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"

namespace launcher::core {

class ClientSession {
 public:
  // Makes the block under a fresh name. False with the Error line
  // "CreateFileMapping failed, Error=%d" (the system's error number).
  bool createBlock();
  const std::string& blockName() const { return block_.name(); }

  // Fills the block and starts the program with argv {program, block name}
  // in the working folder, the launcher's environment plus the link
  // variable, and the client's end of a fresh socket pair at the link
  // descriptor. False when the strings do not fit (nothing starts) or the
  // program cannot be started (error holds the system's number).
  bool start(const std::string& program, const std::string& workingFolder, uint32_t window,
             bool notEmbedded, const launcher::link::LinkStrings& strings, int& error);

  // Reads the records that wait, hands each one that reads to sink and
  // drops the others (Info line). The block's name is removed once the
  // first record has arrived: the client has mapped it, and nobody else
  // may open the launch parameters. False once the client's end is closed.
  bool pump(const std::function<void(const launcher::link::LinkRecord&)>& sink);

  // Descriptors for the main loop: the records' socket and the process.
  int recordDescriptor() const { return socket_.descriptor(); }
  int processDescriptor() const { return child_ ? child_->processDescriptor() : -1; }

  bool hasClient() const { return child_ != nullptr; }
  bool clientEnded() const { return child_ != nullptr && child_->hasEnded(); }
  // Collects an ended client and lets go of it; a client still running is
  // left alone (its watchdog sees the link close).
  void releaseClient();
  // The client's exit code once it has been collected, else -1.
  int exitCode() const { return exitCode_; }

  // Writes a display-mode entry into the block's queue.
  launcher::link::QueuePost postToGame(uint32_t wparam, uint32_t lparam);
  // Closes the launcher's end of the pair (the loading window went).
  void closeLink() { socket_.close(); }

  uint8_t* blockData() const { return block_.data(); }

 private:
  platform::SharedMemoryBlock block_;
  platform::RecordSocket socket_;
  std::unique_ptr<platform::ChildProcess> child_;
  std::unique_ptr<launcher::link::LinkQueueWriter> queue_;
  bool nameRemoved_ = false;
  int exitCode_ = -1;
};

}  // namespace launcher::core
