#pragma once
// "filelist.bin", the remote store's list of every file on the patch server:
// magic "$FL$", a version (1 to 4), a u16 count of top-level items, then the
// items. An item is a u16 child count (0 for a file), a u8 name length and
// the name; a folder's children follow its name, a file's fields follow its
// name: size and modification time, from version 2 a 16-bit checksum, from
// version 3 the patch version, from version 4 a CRC-32.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::kernel {

constexpr uint32_t kRemoteFileListMinVersion = 1;
constexpr uint32_t kRemoteFileListMaxVersion = 4;

// One listed file.
struct RemoteFileListItem {
  std::string path;  // "/" + names joined by "/", as stored
  uint32_t size = 0;
  uint32_t modifiedTime = 0;  // seconds since 1970-01-01 UTC
  uint16_t checksum = 0;      // version 2 and later, 0 none
  uint32_t patchVersion = 0;  // version 3 and later: four bytes, first highest
  uint32_t crc = 0;           // version 4 and later, 0 none
};

struct RemoteFileList {
  uint32_t version = 0;
  std::vector<std::string> folders;       // every folder's path, parents first
  std::vector<RemoteFileListItem> files;  // in list order
};

enum class RemoteFileListResult {
  Ok,
  BadMagic,    // too short for the magic, or the magic is wrong
  BadVersion,  // version outside 1 to 4
  Damaged,     // counts or lengths run past the data
};

// Parses the bytes of a list. Items whose name could reach outside the
// store's folder ("..", separators, drive letters, control bytes) are
// dropped with their children and an Error line; a list cut short gives
// Damaged with an Error line, as does a path longer than 1024 bytes (bytes
// after the last item are ignored). source names the list in
// messages. list is filled only when the result is Ok. version receives the
// list's version once the magic was read (for the caller's messages).
RemoteFileListResult ParseRemoteFileList(const uint8_t* data, size_t size, RemoteFileList& list,
                                         const char* source, uint32_t* version = nullptr);

// Builds the bytes of a list of the given version from file paths (folders
// are made from the paths, in first-seen order). False with an Error line for
// a version outside 1 to 4, a path that isn't "/" + safe segments, a name
// longer than 255 bytes, more than 65535 items in one folder, or a path that
// is a file and a folder at once.
bool WriteRemoteFileList(uint32_t version, const std::vector<RemoteFileListItem>& files,
                         std::vector<uint8_t>& out);

}  // namespace orvix::kernel
