#pragma once
// Writers of packed-data fixtures, made at test time: BXP packs of every
// version and the "GEN" head (also as sparse files whose data lie beyond
// 4 GiB), "$CFH" containers of every method (LZMA bodies from liblzma's raw
// LZMA1 encoder, with or without the end marker) and "filelist.bin" lists of
// every version. Each writer lays the bytes out field by field, so a reader
// of a test sees what a fixture holds, and fields can be set to damaged
// values on purpose.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/vfs/raw_lzma.h"
#include "support/temp_dir.h"

namespace orvix::test {

using Bytes = std::vector<uint8_t>;

inline Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
// All bytes of a string literal, zero bytes inside included (not the
// terminating one).
template <size_t N>
Bytes literalBytes(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}
inline std::string toText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline void putU8(Bytes& out, uint8_t value) { out.push_back(value); }
inline void putU16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void putU32(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
inline void putU64(Bytes& out, uint64_t value) {
  putU32(out, static_cast<uint32_t>(value));
  putU32(out, static_cast<uint32_t>(value >> 32));
}
inline void putText(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
inline void putBytes(Bytes& out, const Bytes& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Text that compresses well but is not trivial: numbered lines with CR LF.
inline Bytes sampleText(size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i)
    text += "line " + std::to_string(i * 7919 % 1000) + " of the sample\r\n";
  return toBytes(text);
}

// Pseudo-random bytes that don't compress (a fixed linear congruential run).
inline Bytes noiseBytes(size_t count, uint32_t seed) {
  Bytes out(count);
  for (auto& byte : out) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

inline Bytes zlibCompress(const Bytes& data, int level = Z_DEFAULT_COMPRESSION) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  Bytes out(length);
  if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(length);
  return out;
}

// Raw LZMA1 data (with its end marker, or without one when only the
// declared size ends it) and the five property bytes that describe it.
struct LzmaBody {
  Bytes properties;
  Bytes data;
};

using orvix::kernel::LzmaEnd;

inline LzmaBody lzmaRawEncode(const Bytes& input, uint32_t preset = 6,
                              LzmaEnd end = LzmaEnd::Marker) {
  Bytes encoded;
  if (!orvix::kernel::EncodeRawLzma(input.data(), input.size(), preset, encoded, end))
    throw std::runtime_error("lzma encode");
  const auto split = encoded.begin() + orvix::kernel::kLzmaPropertiesSize;
  return LzmaBody{Bytes(encoded.begin(), split), Bytes(split, encoded.end())};
}

// A "$CFH" container: method 0 holds a zlib stream, method 1 and up raw
// LZMA data behind the five property bytes (method 2 and up with two
// reserved bytes before them). unpackedSize defaults to the data's size;
// end says whether LZMA data carry their end marker.
inline Bytes makeCfh(uint32_t method, const Bytes& data,
                     std::optional<uint32_t> unpackedSize = std::nullopt,
                     LzmaEnd end = LzmaEnd::Marker) {
  Bytes out;
  putText(out, "$CFH");
  putU32(out, method);
  putU32(out, unpackedSize.value_or(static_cast<uint32_t>(data.size())));
  if (method >= 2) putU16(out, 0xBEEF);  // reserved, skipped by readers
  if (method == 0) {
    putBytes(out, zlibCompress(data));
  } else {
    const LzmaBody body = lzmaRawEncode(data, 6, end);
    putBytes(out, body.properties);
    putBytes(out, body.data);
  }
  return out;
}

// One file of a fixture pack. stored is what lies in the pack; the list's
// fields default to what stored holds and can be overridden.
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
inline PackFixtureEntry packEntry(std::string name, const Bytes& data, bool compress = false,
                                  uint32_t modifiedTime = 0) {
  PackFixtureEntry entry;
  entry.name = std::move(name);
  entry.stored = compress ? zlibCompress(data) : data;
  entry.compressed = compress ? 1 : 0;
  entry.size = static_cast<uint32_t>(data.size());
  entry.modifiedTime = modifiedTime;
  return entry;
}

// The unpacked file list of a pack of the given version (0, 1 or 2).
inline Bytes packFileList(int version, const std::vector<PackFixtureEntry>& entries,
                          const std::vector<uint64_t>& offsets) {
  Bytes list;
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackFixtureEntry& entry = entries[i];
    putU32(list, static_cast<uint32_t>(entry.name.size()));
    putText(list, entry.name);
    putU8(list, entry.compressed);
    // offsets is read only for entries without their own (it may be empty).
    const uint64_t offset = entry.offset ? *entry.offset : offsets.at(i);
    if (version == 0)
      putU32(list, static_cast<uint32_t>(offset));
    else
      putU64(list, offset);
    putU32(list, entry.storedSize.value_or(static_cast<uint32_t>(entry.stored.size())));
    putU32(list, entry.size);
    if (version >= 2) putU32(list, entry.modifiedTime);
  }
  return list;
}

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
inline PackLayout layPack(int version, const std::vector<PackFixtureEntry>& entries,
                          PackForm form = PackForm::Bxp,
                          std::optional<uint64_t> bodyOffset = std::nullopt) {
  const size_t headSize = form == PackForm::Gen ? 24 : version == 0 ? 15 : version == 1 ? 19 : 25;
  PackLayout pack;
  pack.bodyOffset = bodyOffset.value_or(headSize);
  std::vector<uint64_t> offsets;
  for (const auto& entry : entries) {
    offsets.push_back(pack.bodyOffset + pack.body.size());
    putBytes(pack.body, entry.stored);
  }
  const Bytes list = packFileList(version, entries, offsets);
  pack.storedList = version == 2 ? zlibCompress(list) : list;
  const uint64_t listOffset = pack.bodyOffset + pack.body.size();
  Bytes& head = pack.head;
  if (form == PackForm::Gen) {
    putText(head, "GEN");
    putU8(head, 0);
    putU32(head, static_cast<uint32_t>(version));
    putU64(head, listOffset);
    putU32(head, static_cast<uint32_t>(list.size()));
    putU32(head, 0);
  } else {
    putText(head, "BXP");
    putU32(head, static_cast<uint32_t>(version));
    if (version == 0) {
      putU32(head, static_cast<uint32_t>(listOffset));
      putU32(head, static_cast<uint32_t>(list.size()));
    } else {
      putU64(head, listOffset);
      putU32(head, static_cast<uint32_t>(list.size()));
      if (version == 2) {
        putU32(head, static_cast<uint32_t>(pack.storedList.size()));
        putU16(head, 0);
      }
    }
  }
  return pack;
}

// A whole pack in memory: head, the entries' data, then the file list.
inline Bytes makePack(int version, const std::vector<PackFixtureEntry>& entries,
                      PackForm form = PackForm::Bxp) {
  const PackLayout layout = layPack(version, entries, form);
  Bytes pack = layout.head;
  putBytes(pack, layout.body);
  putBytes(pack, layout.storedList);
  return pack;
}

// "filelist.bin" bytes laid out item by item, in the order they are added.
class FileListBytes {
 public:
  FileListBytes(uint32_t version, uint16_t topLevelCount) : version_(version) {
    putText(bytes_, "$FL$");
    putU32(bytes_, version);
    putU16(bytes_, topLevelCount);
  }
  FileListBytes& folder(std::string_view name, uint16_t childCount) {
    putU16(bytes_, childCount);
    putU8(bytes_, static_cast<uint8_t>(name.size()));
    putText(bytes_, name);
    return *this;
  }
  FileListBytes& file(std::string_view name, uint32_t size, uint32_t modifiedTime,
                      uint16_t checksum = 0, uint32_t patchVersion = 0, uint32_t crc = 0) {
    putU16(bytes_, 0);
    putU8(bytes_, static_cast<uint8_t>(name.size()));
    putText(bytes_, name);
    putU32(bytes_, size);
    putU32(bytes_, modifiedTime);
    if (version_ >= 2) putU16(bytes_, checksum);
    if (version_ >= 3) putU32(bytes_, patchVersion);
    if (version_ >= 4) putU32(bytes_, crc);
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  uint32_t version_;
  Bytes bytes_;
};

// Writes a pack laid out by layPack into the folder, leaving the gap between
// head and body as a hole (a sparse file: a body at 4 GiB costs no disk
// space), and returns its path.
inline std::string writeSparsePack(const TempDir& folder, std::string_view name,
                                   const PackLayout& pack) {
  const std::string target = folder.write(name, pack.head);
  std::ofstream out(target, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(pack.bodyOffset));
  out.write(reinterpret_cast<const char*>(pack.body.data()),
            static_cast<std::streamsize>(pack.body.size()));
  out.write(reinterpret_cast<const char*>(pack.storedList.data()),
            static_cast<std::streamsize>(pack.storedList.size()));
  if (!out) throw std::runtime_error("write failed: " + target);
  return target;
}

}  // namespace orvix::test
