#include "vfs/packs/bxp_pack.h"

#include <algorithm>

#include "orvix/kernel/logger.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

namespace {

// The data buffer of the last file this thread let go of, kept for the next
// file it reads: a new buffer would be zero-filled and faulted in again for
// every file. Only buffers of ordinary size are kept.
constexpr size_t kSpareLimit = 4u * 1024u * 1024u;
thread_local std::unique_ptr<std::vector<uint8_t>> spareData;

std::unique_ptr<std::vector<uint8_t>> takeSpare() {
  if (spareData) return std::move(spareData);
  return std::make_unique<std::vector<uint8_t>>();
}

void keepSpare(std::unique_ptr<std::vector<uint8_t>> data) {
  if (data && data->capacity() <= kSpareLimit &&
      (!spareData || spareData->capacity() < data->capacity()))
    spareData = std::move(data);
}

}  // namespace

bool BxpPack::open(const char* path) {
  files_.clear();
  caches_.clear();
  // Packs are only ever read, so the file is opened for reading alone.
  if (path == nullptr || !file_.open(path, "rb")) {
    LogInfo("can't open file %s", path != nullptr ? path : "");
    return false;
  }
  path_ = path;
  const int64_t size = file_.size();
  fileSize_ = size < 0 ? 0 : static_cast<uint64_t>(size);
  {
    ScopedLock guard(packReadLock);
    ReadBxpFileList(file_, files_, path_.c_str());
  }
  for (const auto& [key, entry] : files_) caches_.emplace(key, std::make_unique<Cache>());
  return true;
}

const BxpFileEntry* BxpPack::find(std::string_view path) const {
  const auto found = files_.find(ToLowerAscii(path));
  return found == files_.end() ? nullptr : &found->second;
}

BxpPack::Cache* BxpPack::cacheOf(std::string_view path) const {
  const auto found = caches_.find(ToLowerAscii(path));
  return found == caches_.end() ? nullptr : found->second.get();
}

bool BxpPack::readEntry(const BxpFileEntry& entry, std::vector<uint8_t>& out) {
  if (!CheckBxpEntry(entry, fileSize_, path_.c_str())) {
    out.clear();
    return false;
  }
  // Compressed bytes of ordinary files go through a buffer of this thread
  // that only grows, so reading many files doesn't allocate and clear one
  // buffer per file; a rare large file gets a buffer of its own.
  constexpr uint32_t kScratchLimit = 4u * 1024u * 1024u;
  thread_local std::vector<uint8_t> scratch;
  std::vector<uint8_t> large;
  std::vector<uint8_t>& stored = entry.compressed == 0               ? out
                                 : entry.storedSize <= kScratchLimit ? scratch
                                                                     : large;
  // A plain file is as long as the list says, and never longer than what is
  // stored: the size every handle reports before its first read stays true.
  const uint32_t wanted =
      entry.compressed == 0 ? std::min(entry.storedSize, entry.size) : entry.storedSize;
  if (stored.size() < wanted || entry.compressed == 0) stored.resize(wanted);
  size_t got = 0;
  {
    ScopedLock guard(packReadLock);
    got = wanted == 0 ? 0 : file_.readAt(entry.offset, stored.data(), wanted);
  }
  if (got != wanted) {
    LogError("[BxpPack]<%s> data of %s can't be read\r\n", path_.c_str(), entry.name.c_str());
    out.clear();
    return false;
  }
  if (entry.compressed == 0) return true;
  if (!InflateBxpData(stored.data(), entry.storedSize, entry.size, out)) {
    LogInfo("[CBxpFs::Open]open <%s> failed, uncompress error.\r\n", entry.name.c_str());
    return false;
  }
  return true;
}

const std::vector<uint8_t>* BxpPack::acquireData(std::string_view path) {
  const BxpFileEntry* entry = find(path);
  Cache* cache = cacheOf(path);
  if (entry == nullptr || cache == nullptr) return nullptr;
  ScopedLock guard(cache->lock);
  if (!cache->data) {
    auto data = takeSpare();
    if (!readEntry(*entry, *data)) {
      keepSpare(std::move(data));
      return nullptr;
    }
    cache->data = std::move(data);
  }
  ++cache->refCount;
  return cache->data.get();
}

void BxpPack::releaseData(std::string_view path) {
  Cache* cache = cacheOf(path);
  if (cache == nullptr) return;
  ScopedLock guard(cache->lock);
  if (cache->refCount == 0) return;
  if (--cache->refCount == 0) {
    keepSpare(std::move(cache->data));
    return;
  }
  const std::string text(path);
  LogInfo("%s still ref by %d\r\n", text.c_str(), static_cast<int>(cache->refCount));
}

uint32_t BxpPack::refCount(std::string_view path) const {
  Cache* cache = cacheOf(path);
  if (cache == nullptr) return 0;
  ScopedLock guard(cache->lock);
  return cache->refCount;
}

}  // namespace orvix::kernel
