/*
 * Fetches a group of remote files through one BXP pack when enough of them are stale.
 * FetchFilePack settles each entry's state, claims the stale entries, downloads the pack, extracts
 * it into the root's local folder and compares the sums taken while writing with the listed ones.
 * Claimed files that the pack did not deliver intact go through DownloadFiles singly. The entries'
 * atomic states are shared with other fetching threads, and claiming depends on the check having
 * marked an entry stale first. ParseFilePackList reads the pack descriptions from XML.
 */
#include "orvix/kernel/vfs/file_pack.h"

#include <tinyxml.h>

#include <algorithm>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_verify.h"
#include "orvix/kernel/xml_text.h"
#include "vfs/packs/pack_extract.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {
namespace {

// A pack whose unpacking keeps failing is fetched this often in all before
// its files are fetched singly.
constexpr int kPackFetchAttempts = 2;

// Keeps document order and duplicates; a child without a name attribute is skipped.
std::vector<std::string> childNames(const TiXmlElement& pack, const char* tag) {
  std::vector<std::string> names;
  for (const TiXmlElement* child = pack.FirstChildElement(tag); child != nullptr;
       child = child->NextSiblingElement(tag)) {
    const char* name = child->Attribute("name");
    if (name != nullptr) names.emplace_back(name);
  }
  return names;
}

// Without a callback the answer is true, meaning carry on. The download and unpack steps ignore
// the answer; the single-file download at the end passes it on and can be stopped by it.
bool report(const FilePackProgress& progress, uint32_t stage, uint32_t index, uint32_t total) {
  return !progress || progress(stage, index, total);
}

// Downloads and unpacks the pack; true when its list came back in packList.
// written receives the files written whole, with the sums of their bytes.
bool fetchAndUnpack(const FilePack& pack, const FilePackTarget& target,
                    const std::vector<RemoteFileEntry*>& claimed, const RemoteStoreHooks& hooks,
                    const FilePackProgress& progress, BxpFileList& packList,
                    VFS::ExtractedFiles& written) {
  const std::string localPack =
      JoinWithSlash(JoinWithSlash(target.localRoot, target.rootName), pack.bxp);
  const std::string address =
      JoinWithSlash(JoinWithSlash("/" + target.rootName, PatchFolder(pack.version)), pack.bxp);
  const std::string destination = JoinWithSlash(target.localRoot, target.rootName);
  std::vector<std::string> names;
  for (const RemoteFileEntry* entry : claimed) names.push_back(ToLowerAscii(entry->path));
  // These pointers refer into names, which must therefore be complete before this loop and stay
  // unchanged until the extraction ends.
  std::vector<const char*> nameTexts;
  for (const std::string& name : names) nameTexts.push_back(name.c_str());

  for (int attempt = 0; attempt < kPackFetchAttempts; ++attempt) {
    report(progress, 3, 0, 0);
    // A failed download gives up at once. Only an exception from the extraction leads to another
    // round, which fetches the pack again.
    if (!hooks.download || !hooks.download(address.c_str(), localPack.c_str(), nullptr))
      return false;
    report(progress, 4, 0, 0);
    try {
      // The names act as prefixes, so "a/b" also takes "a/bc". Such extra files are written, but
      // no entry state changes for them.
      return VFS::extract(
          destination.c_str(), localPack.c_str(), nameTexts.data(),
          static_cast<uint32_t>(nameTexts.size()),
          [&](uint32_t, uint32_t index, uint32_t total, uint32_t) {
            report(progress, 4, index, total);
          },
          0, &packList, &written);
    } catch (...) {
      LogInfo("[BXP_Extract2]exception catched. (%s).\r\n", localPack.c_str());
    }
  }
  return false;
}

}  // namespace

// Adds to packs without clearing it; a later element with the same name replaces the earlier one.
// Null text is parsed as empty text.
bool ParseFilePackList(const char* xmlText, std::map<std::string, FilePack>& packs) {
  TiXmlDocument document;
  ParseXmlText(document, xmlText != nullptr ? xmlText : "", "the pack list");
  const TiXmlElement* root = document.RootElement();
  if (document.Error() || root == nullptr) {
    if (XmlTextRefused(document)) return false;
    LogError("[FilePack]pack list can't be read: %s\r\n", document.ErrorDesc());
    return false;
  }
  for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
       element = element->NextSiblingElement()) {
    const char* name = element->Attribute("name");
    if (name == nullptr) continue;
    FilePack pack;
    const char* bxp = element->Attribute("bxp");
    pack.bxp = bxp != nullptr ? bxp : "";
    // A missing or malformed version becomes 0, which stands for no patch folder in the address.
    pack.version = ParsePatchVersion(element->Attribute("version"));
    pack.files = childNames(*element, "file");
    pack.dirs = childNames(*element, "dir");
    packs[name] = std::move(pack);
  }
  return true;
}

// The percentage is rounded down: 2 of 5 gives 40 and passes, 399 of 1000 gives 39 and does not.
// The test for a zero total must come before the division.
bool PackWorthFetching(size_t staleCount, size_t total) {
  return total != 0 && staleCount != 0 && staleCount * 100 / total >= 40;
}

// Returns the valid count last reported by the single-file download, so files taken from the pack
// are not in it. It is 0 when the pack isn't worth fetching, is refused, or delivered everything
// claimed.
uint32_t FetchFilePack(const FilePack& pack, const FilePackTarget& target,
                       const std::vector<RemoteFileEntry*>& entries, const RemoteStoreHooks& hooks,
                       const std::function<void(RemoteFileEntry*)>& queue,
                       const FilePackProgress& progress, const FetchLockTiming& timing) {
  if (entries.empty()) return 0;
  const auto total = static_cast<uint32_t>(entries.size());
  size_t stale = 0;
  for (uint32_t i = 0; i < total; ++i) {
    report(progress, 2, i, total);
    // This check also turns unchecked entries into stale or valid ones. The claim below matches
    // stale entries alone, so it would pass over any still unchecked.
    stale += NeedsDownload(*entries[i], hooks.checkLocal, hooks.skipRemoteCheck);
  }
  if (!PackWorthFetching(stale, total)) return 0;
  // Both names become part of local paths and of the address, so they are checked before any path
  // is built from them.
  if (!IsSafeRelativePath(pack.bxp) ||
      (!target.rootName.empty() && !IsSafePathSegment(target.rootName))) {
    LogError("[BXP_Extract2]pack <%s> of root <%s> refused\r\n", pack.bxp.c_str(),
             target.rootName.c_str());
    return 0;
  }

  std::vector<RemoteFileEntry*> claimed;
  for (RemoteFileEntry* entry : entries) {
    uint32_t expected = kRemoteStale;
    // The exchange lets one thread win each entry. Those that another thread is already fetching
    // stay out of claimed, and their states are left to that thread.
    if (entry->state.compare_exchange_strong(expected, kRemoteFetching)) claimed.push_back(entry);
  }
  std::sort(claimed.begin(), claimed.end(),
            [](const RemoteFileEntry* a, const RemoteFileEntry* b) { return a->path < b->path; });

  BxpFileList packList;
  VFS::ExtractedFiles written;
  if (fetchAndUnpack(pack, target, claimed, hooks, progress, packList, written)) {
    for (uint32_t i = 0; i < claimed.size(); ++i) {
      RemoteFileEntry& entry = *claimed[i];
      report(progress, 2, i, static_cast<uint32_t>(claimed.size()));
      // Checked on the bytes as they were written, at the list's size.
      const auto file = written.find(ToLowerAscii(entry.path));
      // A file counts only if the pack lists it, it was written whole, and its size and sums match
      // the entry. Otherwise it goes back to stale, which is what selects it for the single
      // download below.
      const bool good = packList.count(ToLowerAscii(entry.path)) != 0 && file != written.end() &&
                        file->second.size == entry.size &&
                        VerifyFileSums(file->second.rawSum, file->second.crc, entry.checksum,
                                       entry.crc, entry.size);
      entry.state.store(good ? kRemoteValid : kRemoteStale);
    }
  } else {
    for (RemoteFileEntry* entry : claimed) entry->state.store(kRemoteStale);
  }

  std::vector<RemoteFileEntry*> leftovers;
  for (RemoteFileEntry* entry : claimed)
    if (entry->state.load() == kRemoteStale) leftovers.push_back(entry);
  if (leftovers.empty()) return 0;
  uint32_t fetched = 0;
  DownloadFiles(
      leftovers, hooks, queue,
      [&](uint32_t valid, uint32_t count) {
        // Called again whenever the valid count changes, so the last value stays in fetched.
        // Returning false ends the wait.
        fetched = valid;
        return report(progress, 0, valid, count);
      },
      timing);
  return fetched;
}

}  // namespace orvix::kernel
