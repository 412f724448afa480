// The launcher's side of the link: block, socket pair, client process.
#include "launcher/core/client_session.h"

#include <vector>

#include "launcher/link/link_block.h"
#include "orvix/kernel/logger.h"

namespace launcher::core {

using launcher::link::kBlockSize;

bool ClientSession::createBlock() {
  if (block_.isOpen()) return true;
  int error = 0;
  if (block_.create(kBlockSize, error)) return true;
  orvix::kernel::LogError("CreateFileMapping failed, Error=%d", error);
  return false;
}

bool ClientSession::start(const std::string& program, const std::string& workingFolder,
                          uint32_t window, bool notEmbedded,
                          const launcher::link::LinkStrings& strings, int& error) {
  error = 0;
  if (!block_.isOpen() || child_) return false;
  if (!launcher::link::FillLinkBlock(block_.data(), block_.size(), window, notEmbedded ? 1 : 0,
                                     strings))
    return false;
  queue_ = std::make_unique<launcher::link::LinkQueueWriter>(
      block_.data(), block_.size(),
      launcher::link::LoadWord(block_.data() + launcher::link::kQueueOffsetWord));
  platform::RecordSocket clientEnd;
  if (!platform::RecordSocket::makePair(socket_, clientEnd, error)) return false;
  platform::SpawnRequest request;
  request.program = program;
  request.arguments = {block_.name()};
  request.workingFolder = workingFolder;
  request.environment = {
      {launcher::link::kLinkDescriptorVariable, std::to_string(launcher::link::kLinkDescriptor)}};
  request.handOverFrom = clientEnd.descriptor();
  request.handOverAt = launcher::link::kLinkDescriptor;
  auto child = std::make_unique<platform::ChildProcess>();
  if (!child->spawn(request, error)) {
    socket_.close();
    return false;
  }
  child_ = std::move(child);
  return true;
}

bool ClientSession::pump(const std::function<void(const launcher::link::LinkRecord&)>& sink) {
  std::vector<uint8_t> bytes;
  for (;;) {
    const auto received = socket_.receive(
        bytes, launcher::link::kRecordHeaderSize + launcher::link::kMaxRecordPayload, false);
    if (received == platform::RecordSocket::Received::kNothing) return true;
    if (received == platform::RecordSocket::Received::kClosed ||
        received == platform::RecordSocket::Received::kFailed)
      return false;
    if (!nameRemoved_) nameRemoved_ = block_.unlinkName();
    launcher::link::LinkRecord record;
    if (received == platform::RecordSocket::Received::kTruncated) {
      orvix::kernel::LogInfo("[LauncherLink] dropped a record above the size limit.\r\n");
      continue;
    }
    if (launcher::link::DecodeRecord(bytes.data(), bytes.size(), record)) sink(record);
  }
}

void ClientSession::releaseClient() {
  if (!child_) return;
  if (child_->hasEnded()) child_->reap(exitCode_);
  child_.reset();
}

launcher::link::QueuePost ClientSession::postToGame(uint32_t wparam, uint32_t lparam) {
  if (!queue_) return launcher::link::QueuePost::kOverflow;
  return queue_->post(wparam, lparam);
}

}  // namespace launcher::core
