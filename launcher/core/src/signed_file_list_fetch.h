#pragma once
// Fetching the signed game-file list's two files from the patch server and
// checking the page's list against them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/game_file_list.h"

namespace launcher::core {

struct SignedFileListFetch {
  std::string listText;  // the page's "patchfilelist", as given
  std::string keyHex;    // "file_list_key"
  uint32_t packedVersion = 0;
  std::string tempFolder;  // ends in "/"; the fetched files are removed again
  // (remote name, local path, modification time) -> true when fetched.
  std::function<bool(const std::string&, const std::string&, int64_t)> download;
  std::function<void(uint32_t milliseconds)> pause;
  const std::atomic<bool>* cancel = nullptr;
};

// Fetches the hash file and the signature (5 attempts each, backing off)
// and checks them. True when the list is signed by the key; files then
// carry their SHA-256. False with an Error line when a file cannot be
// fetched or the check fails: the whole list is refused.
bool LoadSignedFileList(const SignedFileListFetch& fetch, std::vector<PatchFileEntry>& files);

}  // namespace launcher::core
