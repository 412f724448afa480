#include "orvix/kernel/vfs/remote_file_list.h"

#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "orvix/kernel/logger.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {
namespace {

constexpr uint8_t kMagic[4] = {'$', 'F', 'L', '$'};
// Longest path an item may get; it also bounds how deep folders may nest.
constexpr size_t kMaxPathLength = 1024;
constexpr uint32_t kMaxItemsPerFolder = 0xFFFF;
constexpr size_t kMaxNameLength = 0xFF;

// Bounds-checked little-endian reads over the list's bytes.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t at() const { return at_; }
  bool has(size_t count) const { return size_ - at_ >= count; }
  uint8_t u8() { return data_[at_++]; }
  uint16_t u16() {
    const uint16_t value = static_cast<uint16_t>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  uint32_t u32() {
    const uint32_t value =
        static_cast<uint32_t>(data_[at_]) | static_cast<uint32_t>(data_[at_ + 1]) << 8 |
        static_cast<uint32_t>(data_[at_ + 2]) << 16 | static_cast<uint32_t>(data_[at_ + 3]) << 24;
    at_ += 4;
    return value;
  }
  std::string text(size_t count) {
    std::string value(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

size_t fileFieldsSize(uint32_t version) {
  return 8 + (version >= 2 ? 2 : 0) + (version >= 3 ? 4 : 0) + (version >= 4 ? 4 : 0);
}

void readFileFields(Cursor& cursor, uint32_t version, RemoteFileListItem& item) {
  item.size = cursor.u32();
  item.modifiedTime = cursor.u32();
  if (version >= 2) item.checksum = cursor.u16();
  if (version >= 3) item.patchVersion = cursor.u32();
  if (version >= 4) item.crc = cursor.u32();
}

// A folder whose items are still to be read.
struct OpenFolder {
  uint32_t remaining;
  std::string path;
  bool dropped;  // an unsafe name above: read its items but keep none
};

void putU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void putU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A folder or file of the list being written.
struct WriteNode {
  std::string name;
  const RemoteFileListItem* file = nullptr;
  std::vector<std::unique_ptr<WriteNode>> children;
  std::map<std::string, WriteNode*, std::less<>> byName;
};

bool addPath(WriteNode& root, const RemoteFileListItem& item) {
  std::string_view rest(item.path);
  if (rest.empty() || rest.front() != '/' || rest.size() > kMaxPathLength) return false;
  WriteNode* folder = &root;
  while (!rest.empty()) {
    rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (!IsSafePathSegment(name) || name.size() > kMaxNameLength || folder->file != nullptr)
      return false;
    auto found = folder->byName.find(name);
    if (found == folder->byName.end()) {
      if (folder->children.size() >= kMaxItemsPerFolder) return false;
      folder->children.push_back(std::make_unique<WriteNode>());
      folder->children.back()->name = name;
      found = folder->byName.emplace(std::string(name), folder->children.back().get()).first;
    } else if (last) {
      return false;  // listed twice, or a file where a folder is
    }
    folder = found->second;
    if (last) {
      folder->file = &item;
      return true;
    }
    rest = rest.substr(slash);
  }
  return false;
}

void writeNode(const WriteNode& node, uint32_t version, std::vector<uint8_t>& out) {
  putU16(out, static_cast<uint16_t>(node.file != nullptr ? 0 : node.children.size()));
  out.push_back(static_cast<uint8_t>(node.name.size()));
  out.insert(out.end(), node.name.begin(), node.name.end());
  if (node.file != nullptr) {
    const RemoteFileListItem& item = *node.file;
    putU32(out, item.size);
    putU32(out, item.modifiedTime);
    if (version >= 2) putU16(out, item.checksum);
    if (version >= 3) putU32(out, item.patchVersion);
    if (version >= 4) putU32(out, item.crc);
    return;
  }
  for (const auto& child : node.children) writeNode(*child, version, out);
}

}  // namespace

RemoteFileListResult ParseRemoteFileList(const uint8_t* data, size_t size, RemoteFileList& list,
                                         const char* source, uint32_t* version) {
  const char* name = source != nullptr ? source : "";
  if (data == nullptr || size < 8 || std::memcmp(data, kMagic, 4) != 0)
    return RemoteFileListResult::BadMagic;
  Cursor cursor(data, size);
  cursor.text(4);
  const uint32_t listVersion = cursor.u32();
  if (version != nullptr) *version = listVersion;
  if (listVersion < kRemoteFileListMinVersion || listVersion > kRemoteFileListMaxVersion)
    return RemoteFileListResult::BadVersion;
  if (!cursor.has(2)) {
    LogError("[RemoteFileList]%s has no item count\r\n", name);
    return RemoteFileListResult::Damaged;
  }
  RemoteFileList parsed;
  parsed.version = listVersion;
  std::vector<OpenFolder> open;
  open.push_back({cursor.u16(), std::string(), false});
  while (!open.empty()) {
    if (open.back().remaining == 0) {
      open.pop_back();
      continue;
    }
    --open.back().remaining;
    const size_t itemStart = cursor.at();
    if (!cursor.has(3)) break;
    const uint16_t childCount = cursor.u16();
    const uint8_t nameLength = cursor.u8();
    if (!cursor.has(nameLength)) break;
    const std::string itemName = cursor.text(nameLength);
    const bool safe = IsSafePathSegment(itemName);
    if (!safe && !open.back().dropped)
      LogError("[RemoteFileList]%s: unsafe name at %zu refused with its items\r\n", name,
               itemStart);
    const bool dropped = open.back().dropped || !safe;
    std::string path = open.back().path + "/" + itemName;
    if (path.size() > kMaxPathLength) {
      LogError("[RemoteFileList]%s: path at %zu longer than %zu bytes\r\n", name, itemStart,
               kMaxPathLength);
      return RemoteFileListResult::Damaged;
    }
    if (childCount == 0) {
      if (!cursor.has(fileFieldsSize(listVersion))) break;
      RemoteFileListItem item;
      readFileFields(cursor, listVersion, item);
      if (dropped) continue;
      item.path = std::move(path);
      parsed.files.push_back(std::move(item));
    } else {
      if (!dropped) parsed.folders.push_back(path);
      open.push_back({childCount, std::move(path), dropped});
    }
  }
  if (!open.empty()) {
    LogError("[RemoteFileList]%s cut short at byte %zu of %zu\r\n", name, cursor.at(), size);
    return RemoteFileListResult::Damaged;
  }
  list = std::move(parsed);
  return RemoteFileListResult::Ok;
}

bool WriteRemoteFileList(uint32_t version, const std::vector<RemoteFileListItem>& files,
                         std::vector<uint8_t>& out) {
  out.clear();
  if (version < kRemoteFileListMinVersion || version > kRemoteFileListMaxVersion) {
    LogError("[RemoteFileList]can't write version %u\r\n", version);
    return false;
  }
  WriteNode root;
  for (const RemoteFileListItem& item : files) {
    if (!addPath(root, item)) {
      LogError("[RemoteFileList]can't write the path <%s>\r\n", item.path.c_str());
      return false;
    }
  }
  out.assign(kMagic, kMagic + 4);
  putU32(out, version);
  putU16(out, static_cast<uint16_t>(root.children.size()));
  for (const auto& child : root.children) writeNode(*child, version, out);
  return true;
}

}  // namespace orvix::kernel
