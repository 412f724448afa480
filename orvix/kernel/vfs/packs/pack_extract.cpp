#include "vfs/packs/pack_extract.h"

#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/checksum16.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"
#include "vfs/safe_path.h"

namespace orvix::kernel::VFS {
namespace {

// "\" is a separator in pack names and paths handed in; this system's
// folders take "/".
std::string withSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool matchesFilter(const std::string& name, const std::vector<std::string_view>& filters) {
  if (filters.empty()) return true;
  for (std::string_view prefix : filters)
    if (std::string_view(name).substr(0, prefix.size()) == prefix) return true;
  return false;
}

// Opens the output for writing, creating its folders when the first attempt
// fails.
bool openOutput(platform::File& out, const std::string& path) {
  platform::makeWritable(path.c_str());
  if (out.open(path.c_str(), "wb")) return true;
  platform::makeParentDirs(path.c_str());
  return out.open(path.c_str(), "wb");
}

// Reads the entry's stored bytes and unpacks them when compressed. Returns
// false when nothing can be written; sizeMatches tells a short inflation.
bool loadEntry(platform::File& pack, uint64_t packSize, const BxpFileEntry& entry,
               const char* packPath, const std::string& outputPath, std::vector<uint8_t>& data,
               bool& sizeMatches) {
  sizeMatches = true;
  if (!CheckBxpEntry(entry, packSize, packPath)) return false;
  std::vector<uint8_t> stored(entry.storedSize);
  size_t got = 0;
  {
    ScopedLock guard(packReadLock);
    got = entry.storedSize == 0 ? 0 : pack.readAt(entry.offset, stored.data(), stored.size());
  }
  if (got != stored.size()) {
    LogError("[VFS::extract]read <%s> failed.\r\n", outputPath.c_str());
    return false;
  }
  if (entry.compressed == 0) {
    data = std::move(stored);
    return true;
  }
  if (!InflateBxpData(stored.data(), stored.size(), entry.size, data)) {
    LogError("[VFS::extract]unzip <%s> failed.\r\n", outputPath.c_str());
    return false;
  }
  if (data.size() != entry.size) {
    LogError("[VFS::extract]unzip <%s> size error, size = %d, should be %d.\r\n",
             outputPath.c_str(), static_cast<int>(data.size()), static_cast<int>(entry.size));
    sizeMatches = false;
  }
  return true;
}

// The sums of the bytes written, so that they need not be read back.
ExtractedFile sumsOf(const std::vector<uint8_t>& data) {
  ExtractedFile sums;
  sums.size = data.size();
  ::CheckSum16(data.data(), data.size(), &sums.rawSum);
  // Pack entries are far below the 4 GiB one call takes.
  sums.crc = static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
  return sums;
}

void extractEntry(platform::File& pack, uint64_t packSize, const std::string& name,
                  const BxpFileEntry& entry, const std::string& destination, const char* packPath,
                  ExtractedFiles* written) {
  if (!IsSafeRelativePath(name)) {
    LogError("[VFS::extract]unsafe name <%s> refused.\r\n", name.c_str());
    return;
  }
  // Exactly one separator between the folder and the name, so a name without
  // its leading "/" can't run into the folder's own name.
  const std::string outputPath =
      destination + (name.front() == '/' || name.front() == '\\' ? "" : "/") + withSlashes(name);
  if (outputPath.back() == '/') {
    // A list entry naming a folder: the folder is all there is to make.
    if (!platform::makeParentDirs(outputPath.c_str()))
      LogError("[VFS::extract]write to <%s> failed.\r\n", outputPath.c_str());
    return;
  }
  platform::File out;
  if (!openOutput(out, outputPath)) {
    LogError("[VFS::extract]write to <%s> failed.\r\n", outputPath.c_str());
    return;
  }
  std::vector<uint8_t> data;
  bool sizeMatches = true;
  bool ok = loadEntry(pack, packSize, entry, packPath, outputPath, data, sizeMatches);
  // Every byte must have reached the file: the write's count, then the
  // file's own size once the buffer is flushed.
  if (ok && ((!data.empty() && out.write(data.data(), data.size()) != data.size()) ||
             out.size() != static_cast<int64_t>(data.size()))) {
    LogError("[VFS::extract]write to <%s> failed.\r\n", outputPath.c_str());
    ok = false;
  }
  out.close();
  if (!ok || !sizeMatches) return;
  if (written != nullptr) (*written)[name] = sumsOf(data);
  if (entry.modifiedTime != 0) platform::setFileTime(outputPath.c_str(), entry.modifiedTime);
  LogInfo("[VFS:extract]extract <%s> success!\r\n", outputPath.c_str());
}

}  // namespace

bool extract(const char* destination, const char* packPath, const char* const* names,
             uint32_t nameCount, const ExtractProgress& progress, uint32_t user,
             BxpFileList* listOut, ExtractedFiles* written) {
  std::string folder = withSlashes(destination != nullptr ? destination : "");
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string pack = withSlashes(packPath != nullptr ? packPath : "");
  LogInfo("[extract]%s to %s begin\r\n", pack.c_str(), folder.c_str());

  platform::File file;
  if (!file.open(pack.c_str(), "rb")) {
    LogError("[extract] open %s failed\r\n", pack.c_str());
    return false;
  }
  const int64_t size = file.size();
  const uint64_t packSize = size < 0 ? 0 : static_cast<uint64_t>(size);
  BxpFileList list;
  {
    ScopedLock guard(packReadLock);
    if (!ReadBxpFileList(file, list, pack.c_str())) return false;
  }
  if (listOut != nullptr) *listOut = list;

  std::vector<std::string_view> filters;
  for (uint32_t i = 0; names != nullptr && i < nameCount; ++i)
    if (names[i] != nullptr && names[i][0] != '\0') filters.emplace_back(names[i]);

  const auto total = static_cast<uint32_t>(list.size());
  uint32_t index = 0;
  for (const auto& [name, entry] : list) {
    if (progress) progress(0, index, total, user);
    ++index;
    if (!matchesFilter(name, filters)) continue;
    extractEntry(file, packSize, name, entry, folder, pack.c_str(), written);
  }
  return true;
}

}  // namespace orvix::kernel::VFS
