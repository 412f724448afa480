// Fetching and checking the signed game-file list.
#include "signed_file_list_fetch.h"

#include "back_off.h"
#include "launcher/core/file_list_signature.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"

namespace launcher::core {

namespace {

constexpr int kAttempts = 5;
constexpr uint64_t kLargestFile = 16u << 20;

bool cancelled(const SignedFileListFetch& fetch) {
  return fetch.cancel != nullptr && fetch.cancel->load();
}

bool fetchBytes(const SignedFileListFetch& fetch, const char* name, std::vector<uint8_t>& out) {
  const std::string remote = RemoteGameFileName(name, fetch.packedVersion);
  const std::string local = fetch.tempFolder + name + ".tmp";
  const Retried fetched = RetryWithBackOff(
      kAttempts, fetch.pause, [&] { return fetch.download(remote, local, 0); },
      [&] { return cancelled(fetch); });
  const bool read =
      fetched == Retried::kSucceeded && platform::readWholeFile(local.c_str(), out, kLargestFile);
  platform::removeFile(local.c_str());
  if (!read && fetched != Retried::kStopped)
    orvix::kernel::LogError(
        "[UpdateGameFiles] %s could not be fetched: the game-file list is refused.\r\n",
        remote.c_str());
  return read;
}

}  // namespace

bool LoadSignedFileList(const SignedFileListFetch& fetch, std::vector<PatchFileEntry>& files) {
  std::vector<uint8_t> hashes, signature;
  if (!fetchBytes(fetch, kFileListHashesName, hashes) ||
      !fetchBytes(fetch, kFileListSignatureName, signature))
    return false;
  const FileListCheck check = CheckSignedFileList(
      fetch.listText, std::string(hashes.begin(), hashes.end()), signature, fetch.keyHex, files);
  if (check == FileListCheck::kAccepted) return true;
  orvix::kernel::LogError("[UpdateGameFiles] the game-file list is refused: %s.\r\n",
                          FileListCheckText(check));
  return false;
}

}  // namespace launcher::core
