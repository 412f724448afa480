// The signed list's SHA-256 file: an accepted file prints back, line by
// line, to a text of the same length that reads to the same hashes, every
// hash is 64 lower-case hex digits and every name a checked path.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/core/file_list_signature.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace launcher::core;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<FileHash> hashes;
  if (!ParseFileListHashes(text, hashes)) {
    if (!hashes.empty()) std::abort();
    return 0;
  }
  std::string printed;
  for (const FileHash& hash : hashes) {
    if (hash.sha256.size() != 64 ||
        hash.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
      std::abort();
    std::string name = hash.name;
    if (!CheckGameFileName(name) || name != hash.name) std::abort();
    printed += FileListHashLine(hash);
  }
  if (printed.size() != text.size()) std::abort();
  std::vector<FileHash> again;
  if (!ParseFileListHashes(printed, again) || again.size() != hashes.size()) std::abort();
  for (size_t index = 0; index < hashes.size(); ++index)
    if (again[index].name != hashes[index].name || again[index].sha256 != hashes[index].sha256)
      std::abort();
  return 0;
}
