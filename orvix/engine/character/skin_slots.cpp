/*
 * Packs skin slots into a binary form and reads them back. A slot is its name, a 32-bit count and
 * that many texts, with numbers copied in the machine's own byte order; a slot list puts a 32-bit
 * count in front. The same templates parse files, streams and memory, each behind a source that
 * offers take() and left(), and counts are checked against the bytes left before room is made for
 * them. A slot that cannot be read leaves its target unchanged.
 */
#include "orvix/engine/character/skin_slots.h"

#include <cstring>
#include <optional>
#include <utility>

#include "byte_sources.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {
namespace {

// The fewest bytes a slot takes: an empty name and no texts.
constexpr size_t kSmallestSlot = 2 + 4;
// The fewest bytes a text takes: an empty one.
constexpr size_t kSmallestText = 2;

void putBytes(std::vector<uint8_t>& out, const void* data, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + count);
}
// Longer texts are cut to 65535 bytes. The zero at the end is not counted in the length, and an
// empty text has none: "ab" takes 2 + 2 + 1 = 5 bytes, "" takes 2.
void putText(std::vector<uint8_t>& out, const std::string& text) {
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(text.size(), 0xffff));
  putBytes(out, &length, 2);
  if (length == 0) return;
  putBytes(out, text.data(), length);
  out.push_back(0);
}

void putSlot(std::vector<uint8_t>& out, const SkinSlot& slot) {
  putText(out, slot.name);
  const uint32_t count = static_cast<uint32_t>(slot.texts.size());
  putBytes(out, &count, 4);
  for (const std::string& text : slot.texts) putText(out, text);
}

// A text of u16 length (the bytes after it include a terminating zero when
// the length is not 0), checked against the bytes left.
template <class Source>
bool readTextFrom(Source& source, std::string& text) {
  uint16_t length = 0;
  if (!source.take(&length, 2)) return false;
  if (length == 0) {
    text.clear();
    return true;
  }
  if (static_cast<size_t>(length) + 1 > source.left()) return false;
  std::string bytes(static_cast<size_t>(length) + 1, '\0');
  if (!source.take(bytes.data(), bytes.size())) return false;
  // strnlen ends the text at the first zero inside it, so the result can be shorter than length
  // says.
  text.assign(bytes.c_str(), strnlen(bytes.c_str(), length));
  return true;
}

template <class Source>
bool readSlotFrom(Source& source, SkinSlot& slot) {
  SkinSlot read;
  uint32_t count = 0;
  if (!readTextFrom(source, read.name) || !source.take(&count, 4)) return false;
  // With 10 bytes left at most 10 / 2 = 5 texts can follow; without this test a broken count could
  // make resize ask for billions of strings.
  if (count > source.left() / kSmallestText) return false;
  read.texts.resize(count);
  for (std::string& text : read.texts)
    if (!readTextFrom(source, text)) return false;
  slot = std::move(read);
  return true;
}

// One record of a source (none: the Info line); a record that does not
// fit puts the source back where it began.
template <class Source>
bool readRecord(std::optional<Source> source, SkinSlot& slot) {
  if (!source) {
    kernel::LogInfo("You must appoint a VFS file to load.\r\n");
    return false;
  }
  const size_t left = source->left();
  if (readSlotFrom(*source, slot)) return true;
  kernel::LogError("[SkinSlot::read]a slot record does not fit in the %u bytes left.\r\n",
                   static_cast<unsigned>(left));
  source->rewind();
  return false;
}

}  // namespace

bool SkinSlot::write(kernel::q5File* file) const {
  if (file == nullptr) {
    kernel::LogInfo("You must appoint a VFS file to write.\r\n");
    return false;
  }
  std::vector<uint8_t> out;
  putSlot(out, *this);
  return file->Write(out.data(), static_cast<uint32_t>(out.size())) == out.size();
}

bool SkinSlot::readFromFile(kernel::q5File* file) {
  if (file == nullptr) return readRecord<FileSource>(std::nullopt, *this);
  return readRecord<FileSource>(FileSource(file), *this);
}

bool SkinSlot::readFromStream(kernel::StreamBuffer* stream) {
  if (stream == nullptr) return readRecord<StreamSource>(std::nullopt, *this);
  return readRecord<StreamSource>(StreamSource(stream), *this);
}

bool SkinSlotReader::take(void* out, size_t count) {
  if (count > left()) {
    // Moving to the end makes every later read of one or more bytes fail too, so reading cannot
    // resume in the middle of a record.
    offset_ = size_;
    return false;
  }
  std::memcpy(out, data_ + offset_, count);
  offset_ += count;
  return true;
}

bool SkinSlotReader::readCount(uint32_t& count) { return take(&count, 4); }

bool SkinSlotReader::readSlot(SkinSlot& slot) {
  if (readSlotFrom(*this, slot)) return true;
  // Needed besides the jump in take(): a count refused in readSlotFrom has not moved the offset to
  // the end.
  offset_ = size_;
  return false;
}

std::vector<uint8_t> WriteSkinSlots(const std::vector<SkinSlot>& slots) {
  std::vector<uint8_t> out;
  const uint32_t count = static_cast<uint32_t>(slots.size());
  putBytes(out, &count, 4);
  for (const SkinSlot& slot : slots) putSlot(out, slot);
  return out;
}

bool ResSkinSlotVector::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  std::vector<SkinSlot> slots;
  if (stream != nullptr && stream->getBuffer() != nullptr) {
    SkinSlotReader reader(stream->getBuffer(), stream->size());
    uint32_t count = 0;
    reader.readCount(count);
    // count is still 0 if the first four bytes are not there. With 60 bytes after the count at
    // most 60 / 6 = 10 slots are accepted; a higher count loads an empty list.
    if (count > reader.left() / kSmallestSlot) {
      kernel::LogError("[ResSkinSlotVector::loadFromSource]%u slots cannot fit in %s%s.\n", count,
                       getPath(), getFileName());
      count = 0;
    }
    slots.resize(count);
    // The first broken slot ends the loop; it and those after it stay default, while the list
    // keeps its announced length.
    for (SkinSlot& slot : slots)
      if (!reader.readSlot(slot)) break;
  }
  // The old slots are replaced only here; a source without a buffer gives an empty list and still
  // true.
  slots_ = std::move(slots);
  return true;
}

}  // namespace orvix::engine
