/*
 * Reads a pack's head and file list into a map keyed by lower-case name. ReadBxpFileList gets the
 * head from GetHeadInfo, checks the list's range, reads it, inflates it for version 2 and has
 * ParseBxpFileList split it into entries. All input comes through a BxpReadAt function, which the
 * platform::File overloads wrap around a file. An entry's own data range isn't tested while the
 * list is parsed; CheckBxpEntry does that against the pack size. Inflation goes through
 * InflateBxpData, one call at a time under inflateLock.
 */
#include "vfs/packs/bxp_format.h"

#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/whole_inflate.h"
#include "platform/files.h"
#include "vfs/packs/packed_bytes.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

LockCS packReadLock;
LockCS inflateLock;

namespace {

using packed::readU32;
using packed::readU64;

uint32_t headSizeOf(int32_t version) {
  switch (version) {
    case 0: return kBxpHeadSizeV0;
    case 1: return kBxpHeadSizeV1;
    default: return kBxpHeadSizeV2;
  }
}

// Length of an entry's fields after its name, by version: flag, offset (4
// or 8 bytes), stored size, size and, from version 2, the time. With the name
// length in front an entry is the name + 17, 21 or 25 bytes.
uint32_t entryTailSize(int32_t version) {
  // Version 0 adds up to 1 + 4 + 4 + 4 = 13; the 8-byte offset makes it 17 and the time 21.
  switch (version) {
    case 0: return 13;
    case 1: return 17;
    default: return 21;
  }
}

// The function keeps a reference, so the file must outlive it.
BxpReadAt readerOf(platform::File& file) {
  return [&file](uint64_t offset, void* buffer, size_t count) {
    return file.readAt(offset, buffer, count);
  };
}

// A failed size query counts as an empty pack; cast directly, a negative number would become a
// huge size and pass every range check.
uint64_t sizeOf(platform::File& file) {
  const int64_t size = file.size();
  return size < 0 ? 0 : static_cast<uint64_t>(size);
}

// Fills the normalised head from the bytes of a "BXP" head; false when the
// bytes don't cover the head of its version.
bool normaliseBxpHead(const uint8_t* raw, size_t got, BxpPackHead& head) {
  // Three flag bytes and four of version must be there before the version can tell how long the
  // whole head is.
  if (got < 7) return false;
  head.version = static_cast<int32_t>(readU32(raw + 3));
  if (head.version < 0 || head.version > 2) {
    // Still true, since the head isn't cut short: the caller then reports a wrong version instead
    // of a damaged head.
    head.version = -1;
    return true;
  }
  if (got < headSizeOf(head.version)) return false;
  if (head.version == 0) {
    head.listOffset = readU32(raw + 7);
    head.listLength = readU32(raw + 11);
  } else {
    head.listOffset = readU64(raw + 7);
    head.listLength = readU32(raw + 15);
    if (head.version == 2) head.listStoredLength = readU32(raw + 19);
  }
  return true;
}

bool normaliseGenHead(const uint8_t* raw, size_t got, BxpPackHead& head) {
  // Unlike the other form, the version starts at byte 4, not 3, and its range is left to
  // GetHeadInfo.
  if (got < kGenHeadSize) return false;
  head.version = static_cast<int32_t>(readU32(raw + 4));
  head.listOffset = readU64(raw + 8);
  head.listLength = readU32(raw + 16);
  return true;
}

}  // namespace

bool GetHeadInfo(const BxpReadAt& read, uint64_t fileSize, BxpPackHead& head) {
  // Large enough for each head form. A small pack may give fewer bytes: 20 are enough for version
  // 0, which needs 15.
  uint8_t raw[kBxpHeadSizeV2] = {};
  const size_t got = read(0, raw, sizeof raw);
  head = BxpPackHead{};
  std::memcpy(head.flag, raw, 3);
  bool complete;
  if (got >= 3 && std::memcmp(raw, "BXP", 3) == 0) {
    complete = normaliseBxpHead(raw, got, head);
  } else if (got >= 3 && std::memcmp(raw, "GEN", 3) == 0) {
    complete = normaliseGenHead(raw, got, head);
  } else {
    LogInfo("[GetHeadInfo]pack head flag not BXP\r\n");
    return false;
  }
  if (!complete) {
    LogError("[GetHeadInfo]pack head cut short: %u bytes\r\n", static_cast<unsigned>(got));
    return false;
  }
  if (head.version < 0 || head.version > 2) {
    LogInfo("pack version = %d error.\r\n", head.version);
    return false;
  }
  LogInfo("pack version = %d\r\n", head.version);
  return true;
}

bool GetHeadInfo(platform::File& file, BxpPackHead& head) {
  return GetHeadInfo(readerOf(file), sizeOf(file), head);
}

// Entries go into list as they are read, so a failure leaves the earlier ones in it;
// ReadBxpFileList therefore passes a map of its own.
bool ParseBxpFileList(const uint8_t* data, size_t size, int32_t version, BxpFileList& list,
                      const char* packPath) {
  const char* name = packPath != nullptr ? packPath : "";
  const uint32_t tail = entryTailSize(version);
  size_t at = 0;
  while (at < size) {
    // Breaking off leaves at below size, which the check after the loop turns into the error.
    if (size - at < 4) break;
    const uint32_t nameLength = readU32(data + at);
    if (nameLength > kBxpMaxNameLength) {
      LogError("[ReadBxpFileList]<%s> entry at %zu has a name of %u bytes\r\n", name, at,
               nameLength);
      return false;
    }
    // Compares with what is left, length field already taken off: a 10-byte name in version 1
    // needs 10 + 17 = 27 more bytes.
    if (size - at - 4 < static_cast<size_t>(nameLength) + tail) break;
    const uint8_t* field = data + at + 4;
    BxpFileEntry entry;
    // Names are looked up as C strings, so a name ends at its first NUL byte;
    // the bytes after it could never be asked for, and two names that differ
    // only there are one file (the later entry wins, as for any other name).
    const char* nameBytes = reinterpret_cast<const char*>(field);
    entry.name.assign(nameBytes, strnlen(nameBytes, nameLength));
    field += nameLength;
    entry.compressed = field[0];
    // For example, a version 0 offset of 0xFFFFFFF0 widens to 2^64 - 16, which CheckBxpEntry then
    // refuses as beyond the pack.
    if (version == 0) {
      // Widened with its sign, as the packer wrote a signed number.
      entry.offset =
          static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(readU32(field + 1))));
      // Skips flag and offset, 1 + 4 bytes here and 1 + 8 below, so that the sizes are read the
      // same way for all versions.
      field += 5;
    } else {
      entry.offset = readU64(field + 1);
      field += 9;
    }
    entry.storedSize = readU32(field);
    entry.size = readU32(field + 4);
    if (version >= 2) entry.modifiedTime = readU32(field + 8);
    // Made before the entry is moved away, as the move would leave its name unspecified.
    std::string key = ToLowerAscii(entry.name);
    list[std::move(key)] = std::move(entry);
    at += 4 + nameLength + tail;
  }
  if (at < size) {
    LogError("[ReadBxpFileList]<%s> entry at %zu runs past the end of the list (%zu bytes)\r\n",
             name, at, size);
    return false;
  }
  return true;
}

bool ReadBxpFileList(const BxpReadAt& read, uint64_t fileSize, BxpFileList& list,
                     const char* packPath) {
  const char* name = packPath != nullptr ? packPath : "";
  BxpPackHead head{};
  if (!GetHeadInfo(read, fileSize, head)) {
    LogError("[ReadBxpFileList]load <packfile> failed, invalid head.\r\n");
    return false;
  }
  // A "GEN" pack of version 2 has no stored length in its head: its list
  // runs from its offset to the end of the pack.
  const bool packed = head.version == 2;
  uint64_t stored = head.listLength;
  if (packed) {
    stored = head.listStoredLength;
    if (std::memcmp(head.flag, "GEN", 3) == 0 && head.listOffset <= fileSize)
      stored = fileSize - head.listOffset;
  }
  // The offset is tested first so that the subtraction can't wrap. With a pack of 1000 bytes and
  // an offset of 900, at most 100 stored bytes pass. All of this comes before the buffers are
  // allocated, since their sizes are taken from the head.
  if (head.listOffset > fileSize || stored > fileSize - head.listOffset ||
      head.listLength > kBxpMaxListLength ||
      (packed && !packed::zlibSizePossible(stored, head.listLength))) {
    LogError(
        "[ReadBxpFileList]<%s> file list (offset %llu, %llu bytes stored, %u bytes) "
        "outside the pack of %llu bytes\r\n",
        name, static_cast<unsigned long long>(head.listOffset),
        static_cast<unsigned long long>(stored), head.listLength,
        static_cast<unsigned long long>(fileSize));
    return false;
  }
  std::vector<uint8_t> storedBytes(static_cast<size_t>(stored));
  // A plain list of length 0 needs no read and gives an empty map and success.
  if (stored != 0 && read(head.listOffset, storedBytes.data(), storedBytes.size()) != stored) {
    LogError("[ReadBxpFileList]<%s> file list can't be read\r\n", name);
    return false;
  }
  std::vector<uint8_t> listBytes;
  if (packed) {
    if (!InflateBxpData(storedBytes.data(), storedBytes.size(), head.listLength, listBytes)) {
      LogError("[ReadBxpFileListt]<%s>unzip fileinfo-data failed.\r\n", name);
      return false;
    }
  } else {
    listBytes = std::move(storedBytes);
  }
  BxpFileList parsed;
  if (!ParseBxpFileList(listBytes.data(), listBytes.size(), head.version, parsed, packPath))
    return false;
  list = std::move(parsed);
  return true;
}

bool ReadBxpFileList(platform::File& file, BxpFileList& list, const char* packPath) {
  return ReadBxpFileList(readerOf(file), sizeOf(file), list, packPath);
}

bool CheckBxpEntry(const BxpFileEntry& entry, uint64_t fileSize, const char* packPath) {
  const char* pack = packPath != nullptr ? packPath : "";
  // Written as a subtraction because offset + storedSize could wrap for a huge offset. In a pack
  // of 1000 bytes, an entry at 990 with 20 stored bytes is refused, as only 10 remain.
  if (entry.offset > fileSize || entry.storedSize > fileSize - entry.offset) {
    LogError("[BxpPack]<%s> data of %s (offset %llu, %u bytes) outside the pack of %llu bytes\r\n",
             pack, entry.name.c_str(), static_cast<unsigned long long>(entry.offset),
             entry.storedSize, static_cast<unsigned long long>(fileSize));
    return false;
  }
  const bool sizeImpossible =
      entry.compressed != 0 ? !packed::zlibSizePossible(entry.storedSize, entry.size) : false;
  if (entry.size > kBxpMaxEntrySize || sizeImpossible) {
    LogError("[BxpPack]<%s> size %u of %s refused for %u stored bytes\r\n", pack, entry.size,
             entry.name.c_str(), entry.storedSize);
    return false;
  }
  return true;
}

bool InflateBxpData(const uint8_t* stored, size_t storedSize, uint32_t capacity,
                    std::vector<uint8_t>& out) {
  // The whole capacity is allocated up front because the stream is inflated straight into it;
  // afterwards out shrinks to the length that came out. On failure out ends up empty, its former
  // content lost.
  out.resize(capacity);
  size_t length = 0;
  bool inflated;
  {
    // The lock covers the inflation alone; sizing the buffer happens outside it.
    ScopedLock guard(inflateLock);
    inflated = InflateWhole(stored, storedSize, out.data(), capacity, length);
  }
  if (!inflated) {
    out.clear();
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace orvix::kernel
