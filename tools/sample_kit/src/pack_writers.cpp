/*
 * Builds packs, containers and file lists in memory by appending fields to a byte vector, so the
 * order of the calls is the layout itself. Integers are split by shifting, which gives
 * little-endian bytes on any host. A pack goes from packEntry, which fills the stored bytes,
 * through layPack, which fixes the offsets before packFileList writes them, to makePack, which
 * joins the parts. An overridden size or offset changes only the number written, not the data it
 * describes.
 */
#include "sample_kit/pack_writers.h"

#include <stdexcept>

namespace orvix::sample {

void putU8(Bytes& out, uint8_t value) { out.push_back(value); }
void putU16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// Lowest byte first: 0x12345678 is appended as 78 56 34 12.
void putU32(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
void putU64(Bytes& out, uint64_t value) {
  putU32(out, static_cast<uint32_t>(value));
  putU32(out, static_cast<uint32_t>(value >> 32));
}
void putText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
void putBytes(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

Bytes zlibCompress(const Bytes& data, int level) {
  // compressBound gives the largest size the stream can take, so there is room even for data that
  // grows. compress2 then sets length to the bytes really written, and the resize drops the rest.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  Bytes out(length);
  if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(length);
  return out;
}

LzmaBody lzmaRawEncode(const Bytes& input, uint32_t preset, LzmaEnd end) {
  Bytes encoded;
  if (!orvix::kernel::EncodeRawLzma(input.data(), input.size(), preset, encoded, end))
    throw std::runtime_error("lzma encode");
  // The properties lead the encoded bytes, so the cut at kLzmaPropertiesSize leaves the bare LZMA
  // stream in data.
  const auto split = encoded.begin() + orvix::kernel::kLzmaPropertiesSize;
  return LzmaBody{Bytes(encoded.begin(), split), Bytes(split, encoded.end())};
}

Bytes makeCfh(uint32_t method, const Bytes& data, std::optional<uint32_t> unpackedSize,
              LzmaEnd end) {
  Bytes out;
  putText(out, "$CFH");
  putU32(out, method);
  putU32(out, unpackedSize.value_or(static_cast<uint32_t>(data.size())));
  // With these two bytes the body starts at byte 14 instead of 12.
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

PackFixtureEntry packEntry(std::string name, const Bytes& data, bool compress,
                           uint32_t modifiedTime) {
  PackFixtureEntry entry;
  entry.name = std::move(name);
  entry.stored = compress ? zlibCompress(data) : data;
  entry.compressed = compress ? 1 : 0;
  // This is the length before compression; the stored length is taken from stored when the list is
  // written.
  entry.size = static_cast<uint32_t>(data.size());
  entry.modifiedTime = modifiedTime;
  return entry;
}

Bytes packFileList(int version, const std::vector<PackFixtureEntry>& entries,
                   const std::vector<uint64_t>& offsets) {
  Bytes list;
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackFixtureEntry& entry = entries[i];
    putU32(list, static_cast<uint32_t>(entry.name.size()));
    putText(list, entry.name);
    putU8(list, entry.compressed);
    // offsets is read only for entries without their own (it may be empty).
    const uint64_t offset = entry.offset ? *entry.offset : offsets.at(i);
    // Version 0 keeps only the low 32 bits: an offset of 0x100000010 is written as 0x10.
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

PackLayout layPack(int version, const std::vector<PackFixtureEntry>& entries, PackForm form,
                   std::optional<uint64_t> bodyOffset) {
  // These sizes must equal the sum of the fields put below, because the offsets are counted from
  // them before the head exists. Version 2 of BXP, for example, has 3 + 4 + 8 + 4 + 4 + 2 = 25
  // bytes.
  const size_t headSize = form == PackForm::Gen ? 24 : version == 0 ? 15 : version == 1 ? 19 : 25;
  PackLayout pack;
  pack.bodyOffset = bodyOffset.value_or(headSize);
  std::vector<uint64_t> offsets;
  for (const auto& entry : entries) {
    // Taken before the append, so it points at the entry's first byte. Behind a 19-byte head,
    // stored sizes of 10 and 5 give the offsets 19 and 29, and the list starts at 34.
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
      // The size before compression; version 2 adds the stored size after it.
      putU32(head, static_cast<uint32_t>(list.size()));
      if (version == 2) {
        putU32(head, static_cast<uint32_t>(pack.storedList.size()));
        putU16(head, 0);
      }
    }
  }
  return pack;
}

Bytes makePack(int version, const std::vector<PackFixtureEntry>& entries, PackForm form) {
  // No bodyOffset is passed, so the body starts right where the head ends and plain joining keeps
  // the offsets true.
  const PackLayout layout = layPack(version, entries, form);
  Bytes pack = layout.head;
  putBytes(pack, layout.body);
  putBytes(pack, layout.storedList);
  return pack;
}

FileListBytes::FileListBytes(uint32_t version, uint16_t topLevelCount) : version_(version) {
  putText(bytes_, "$FL$");
  putU32(bytes_, version);
  putU16(bytes_, topLevelCount);
}

// childCount is not checked here: the caller must add that many children afterwards. The name's
// length goes into one byte, so a name may have at most 255 bytes.
FileListBytes& FileListBytes::folder(std::string_view name, uint16_t childCount) {
  putU16(bytes_, childCount);
  putU8(bytes_, static_cast<uint8_t>(name.size()));
  putText(bytes_, name);
  return *this;
}

FileListBytes& FileListBytes::file(std::string_view name, uint32_t size, uint32_t modifiedTime,
                                   uint16_t checksum, uint32_t patchVersion, uint32_t crc) {
  // A file carries the child count field too, with 0 in it, so both kinds of item begin alike.
  putU16(bytes_, 0);
  putU8(bytes_, static_cast<uint8_t>(name.size()));
  putText(bytes_, name);
  putU32(bytes_, size);
  putU32(bytes_, modifiedTime);
  // The tail grows with the version: 8 bytes follow the name in version 1, 10 in version 2, 14 in
  // version 3 and 18 from version 4 on.
  if (version_ >= 2) putU16(bytes_, checksum);
  if (version_ >= 3) putU32(bytes_, patchVersion);
  if (version_ >= 4) putU32(bytes_, crc);
  return *this;
}

}  // namespace orvix::sample
