/*
 * Builds the entries for remotely stored files and decides whether a local copy is still good.
 * MakeRemoteEntry turns a list item into an address, a local path and an unchecked state;
 * NeedsDownload later settles that state by comparing the copy's size and time with the list. The
 * path helpers are shared by both the address and the local path, so the two keep the same layout
 * apart from the patch folder.
 */
#include "orvix/kernel/vfs/remote_entry.h"

#include <cstdio>

#include "orvix/kernel/logger.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

bool CheckLocalFile(const char* localPath, uint64_t modifiedTime, uint32_t size,
                    uint32_t* localSize) {
  platform::PathStatus status;
  // A folder at the path counts as no file at all.
  const bool present = platform::statPath(localPath, status) && !status.isDirectory;
  return LocalStatusDiffers(present ? &status : nullptr, modifiedTime, size, localSize);
}

// True means a download is needed: no copy, another size, or a time too far off. localSize is
// filled in whichever way it ends, with 0 for a missing copy.
bool LocalStatusDiffers(const platform::PathStatus* copy, uint64_t modifiedTime, uint32_t size,
                        uint32_t* localSize) {
  if (localSize != nullptr) *localSize = copy != nullptr ? static_cast<uint32_t>(copy->size) : 0;
  if (copy == nullptr || copy->size != size) return true;
  // The times are unsigned, so the smaller is taken from the larger to keep the difference from
  // wrapping. With a listed time of 1000, a copy at 1002 still matches and one at 1003 does not.
  const uint64_t apart = copy->modifiedTime > modifiedTime ? copy->modifiedTime - modifiedTime
                                                           : modifiedTime - copy->modifiedTime;
  return apart > 2;
}

// Only an unchecked entry is compared with the disk; after that the state gives the answer.
// Entries being fetched, valid or failed all return false, so they aren't queued again.
bool NeedsDownload(RemoteFileEntry& entry, const RemoteCheckLocal& checkLocal,
                   bool skipRemoteCheck) {
  if (skipRemoteCheck) {
    entry.state.store(kRemoteValid);
    return false;
  }
  uint32_t state = entry.state.load();
  if (state != kRemoteUnchecked) return state == kRemoteStale;
  // checkLocal returns true when the copy differs. Without that hook, an unchecked entry is taken
  // as stale.
  if (checkLocal &&
      !checkLocal(entry.localPath.c_str(), entry.modifiedTime, entry.size, &entry.localSize)) {
    entry.state.store(kRemoteValid);
    return false;
  }
  // Another thread may have marked it first; stale either way.
  entry.state.compare_exchange_strong(state, kRemoteStale);
  return true;
}

uint32_t ParsePatchVersion(const char* text) {
  if (text == nullptr) return 0;
  unsigned parts[4] = {};
  char tail = 0;
  if (std::sscanf(text, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4)
    return 0;
  return (parts[0] & 0xFF) << 24 | (parts[1] & 0xFF) << 16 | (parts[2] & 0xFF) << 8 |
         (parts[3] & 0xFF);
}

std::string PatchFolder(uint32_t patchVersion) {
  if (patchVersion == 0) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, "/%s%u.%u.%u.%u", "pv_", patchVersion >> 24,
                (patchVersion >> 16) & 0xFF, (patchVersion >> 8) & 0xFF, patchVersion & 0xFF);
  return text;
}

// Puts exactly one slash at the seam when "a/" meets "/b". An empty side returns the other
// unchanged, with no slash added.
std::string JoinWithSlash(const std::string& head, const std::string& tail) {
  if (head.empty()) return tail;
  if (tail.empty()) return head;
  const bool headSlash = head.back() == '/';
  const bool tailSlash = tail.front() == '/';
  if (headSlash && tailSlash) return head + tail.substr(1);
  if (headSlash || tailSlash) return head + tail;
  return head + "/" + tail;
}

bool MakeRemoteEntry(const RemoteFileListItem& item, uint32_t rootIndex,
                     const std::string& rootName, const std::string& baseUrl,
                     const std::string& localRoot, RemoteFileEntry& entry) {
  // Tested before anything is assigned, so a refused item leaves entry as it was. Backslashes are
  // refused as well, since Windows treats them as separators.
  if (!IsSafeRelativePath(item.path) || item.path.find('\\') != std::string::npos ||
      (!rootName.empty() && !IsSafePathSegment(rootName))) {
    LogError("[RemoteFS]file <%s> of root <%s> refused: it would leave the store's folder\r\n",
             item.path.c_str(), rootName.c_str());
    return false;
  }
  entry.path = item.path;
  entry.rootIndex = rootIndex;
  entry.modifiedTime = item.modifiedTime;
  entry.size = item.size;
  entry.checksum = item.checksum;
  entry.crc = item.crc;
  entry.patchVersion = item.patchVersion;
  entry.url = JoinWithSlash(
      JoinWithSlash(JoinWithSlash(baseUrl, rootName), PatchFolder(item.patchVersion)), item.path);
  entry.localPath = JoinWithSlash(JoinWithSlash(localRoot, rootName), item.path);
  entry.state.store(kRemoteUnchecked);
  return true;
}

// Recognises a copy whose first bytes are all zero, up to 16 of them, when the listed checksum is
// 0 too. Files of 14 bytes or fewer are never judged; one of 15 bytes has all 15 looked at.
bool IsDamagedLocalCopy(const uint8_t* data, size_t size, uint16_t checksum) {
  if (checksum != 0 || size <= 14 || data == nullptr) return false;
  const size_t head = size < 16 ? size : 16;
  for (size_t i = 0; i < head; ++i)
    if (data[i] != 0) return false;
  return true;
}

}  // namespace orvix::kernel
