#pragma once
// The BXP pack format: a head ("BXP" with version 0, 1 or 2, or "GEN"), a
// file list at an offset given by the head (zlib-compressed from version 2)
// and the files' data, each stored plain or as one zlib stream. All numbers
// are little-endian and packed without alignment.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/lock.h"

namespace platform {
class File;
}

namespace orvix::kernel {

// The head in its normalised form, whatever form the pack has.
struct BxpPackHead {
  char flag[3];               // "BXP" or "GEN"
  int32_t version;            // 0, 1 or 2; -1 for a "BXP" head of another version
  uint64_t listOffset;        // where the file list starts in the pack
  uint32_t listLength;        // unpacked length of the file list
  uint32_t listStoredLength;  // version 2: zlib-compressed length; 0 otherwise
  uint16_t reserved;          // not used; 0 when the form has no such field
};

// Head lengths of the forms on disk.
constexpr uint32_t kBxpHeadSizeV0 = 15;
constexpr uint32_t kBxpHeadSizeV1 = 19;
constexpr uint32_t kBxpHeadSizeV2 = 25;
constexpr uint32_t kGenHeadSize = 24;
// Longest name a list entry may carry.
constexpr uint32_t kBxpMaxNameLength = 255;
// Largest unpacked file list and file that a pack may declare; a damaged
// length must not make the process ask for gigabytes.
constexpr uint32_t kBxpMaxListLength = 256u * 1024u * 1024u;
constexpr uint32_t kBxpMaxEntrySize = 1024u * 1024u * 1024u;

// One file of a pack as its list describes it.
struct BxpFileEntry {
  std::string name;           // as stored (not lower-cased), begins with "/"
  uint8_t compressed = 0;     // 0 plain, anything else one zlib stream
  uint64_t offset = 0;        // position of the data in the pack
  uint32_t storedSize = 0;    // bytes of data in the pack
  uint32_t size = 0;          // unpacked size
  uint32_t modifiedTime = 0;  // seconds since 1970-01-01 UTC, 0 none (version 2 only)
};

// Entries by lower-cased name (ASCII A to Z only), in byte order. A later
// entry with the same lower-cased name replaces the earlier one.
using BxpFileList = std::map<std::string, BxpFileEntry>;

// Process-wide: every seek-and-read of a pack file holds packReadLock, every
// inflation of pack data holds inflateLock.
extern LockCS packReadLock;
extern LockCS inflateLock;

// Reads up to count bytes at offset; returns the bytes read.
using BxpReadAt = std::function<size_t(uint64_t offset, void* buffer, size_t count)>;

// Reads and normalises the head from the start of the source (Info lines
// name the flag or version on failure; Error for a head cut short).
bool GetHeadInfo(const BxpReadAt& read, uint64_t fileSize, BxpPackHead& head);
bool GetHeadInfo(platform::File& file, BxpPackHead& head);

// Reads the head and the file list into list (replacing its content only on
// success). packPath serves the messages. Every offset and length is checked
// against the file size; a damaged list gives an Error line and false.
bool ReadBxpFileList(const BxpReadAt& read, uint64_t fileSize, BxpFileList& list,
                     const char* packPath);
bool ReadBxpFileList(platform::File& file, BxpFileList& list, const char* packPath);

// Parses an unpacked file list of the given version (0, 1 or 2) into list.
// False with an Error line when an entry runs past the end or is damaged.
bool ParseBxpFileList(const uint8_t* data, size_t size, int32_t version, BxpFileList& list,
                      const char* packPath);

// Checks an entry's data range against the pack size and its sizes against
// the limits; logs an Error line naming the pack path when it is damaged.
bool CheckBxpEntry(const BxpFileEntry& entry, uint64_t fileSize, const char* packPath);

// Inflates one zlib stream under inflateLock into out (resized to the
// unpacked length). capacity is the most that may come out. False on any
// zlib error.
bool InflateBxpData(const uint8_t* stored, size_t storedSize, uint32_t capacity,
                    std::vector<uint8_t>& out);

}  // namespace orvix::kernel
