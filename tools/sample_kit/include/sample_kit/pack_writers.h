#pragma once
// Writers of packed data: BXP packs of every version and the "GEN" head,
// "$CFH" containers of every method (LZMA bodies from liblzma's raw LZMA1
// encoder, with or without the end marker) and "filelist.bin" lists of
// every version. Each writer lays the bytes out field by field, so a reader
// sees what a file holds, and the tests can set fields to damaged values on
// purpose. Failures of the compressors throw std::runtime_error.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/vfs/raw_lzma.h"

namespace orvix::sample {

using Bytes = std::vector<uint8_t>;

inline Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
// All bytes of a string literal, zero bytes inside included (not the
// terminating one).
template <size_t N>
Bytes literalBytes(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}
inline std::string toText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Little-endian fields appended to out.
void putU8(Bytes& out, uint8_t value);
void putU16(Bytes& out, uint16_t value);
void putU32(Bytes& out, uint32_t value);
void putU64(Bytes& out, uint64_t value);
void putText(Bytes& out, std::string_view text);
void putBytes(Bytes& out, const Bytes& bytes);

Bytes zlibCompress(const Bytes& data, int level = Z_DEFAULT_COMPRESSION);

// Raw LZMA1 data (with its end marker, or without one when only the
// declared size ends it) and the five property bytes that describe it.
struct LzmaBody {
  Bytes properties;
  Bytes data;
};

using orvix::kernel::LzmaEnd;

LzmaBody lzmaRawEncode(const Bytes& input, uint32_t preset = 6, LzmaEnd end = LzmaEnd::Marker);

// A "$CFH" container: method 0 holds a zlib stream, method 1 and up raw
// LZMA data behind the five property bytes (method 2 and up with two
// reserved bytes before them). unpackedSize defaults to the data's size;
// end says whether LZMA data carry their end marker.
Bytes makeCfh(uint32_t method, const Bytes& data,
              std::optional<uint32_t> unpackedSize = std::nullopt, LzmaEnd end = LzmaEnd::Marker);

// One file of a pack. stored is what lies in the pack; the list's fields
// default to what stored holds and can be overridden.
struct PackFixtureEntry {
  std::string name;
  Bytes stored;
  uint8_t compressed = 0;
  uint32_t size = 0;  // unpacked size
  uint32_t modifiedTime = 0;
  std::optional<uint64_t> offset;      // default: where the writer put stored
  std::optional<uint32_t> storedSize;  // default: stored.size()
};

// An entry holding data plain, or zlib-compressed when compress is set.
PackFixtureEntry packEntry(std::string name, const Bytes& data, bool compress = false,
                           uint32_t modifiedTime = 0);

// The unpacked file list of a pack of the given version (0, 1 or 2).
Bytes packFileList(int version, const std::vector<PackFixtureEntry>& entries,
                   const std::vector<uint64_t>& offsets);

enum class PackForm { Bxp, Gen };

// The three parts of a pack as they lie in its file: the head at offset 0,
// the entries' data one after another from bodyOffset, then the file list.
struct PackLayout {
  Bytes head;
  uint64_t bodyOffset = 0;
  Bytes body;
  Bytes storedList;
};

// Lays a pack out (the list zlib-compressed for version 2). The body follows
// the head unless bodyOffset puts it further on, with a hole between.
PackLayout layPack(int version, const std::vector<PackFixtureEntry>& entries,
                   PackForm form = PackForm::Bxp,
                   std::optional<uint64_t> bodyOffset = std::nullopt);

// A whole pack in memory: head, the entries' data, then the file list.
Bytes makePack(int version, const std::vector<PackFixtureEntry>& entries,
               PackForm form = PackForm::Bxp);

// "filelist.bin" bytes laid out item by item, in the order they are added.
class FileListBytes {
 public:
  FileListBytes(uint32_t version, uint16_t topLevelCount);
  FileListBytes& folder(std::string_view name, uint16_t childCount);
  FileListBytes& file(std::string_view name, uint32_t size, uint32_t modifiedTime,
                      uint16_t checksum = 0, uint32_t patchVersion = 0, uint32_t crc = 0);
  const Bytes& bytes() const { return bytes_; }

 private:
  uint32_t version_;
  Bytes bytes_;
};

}  // namespace orvix::sample
