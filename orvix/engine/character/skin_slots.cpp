#include "orvix/engine/character/skin_slots.h"

#include <cstring>

#include "orvix/kernel/logger.h"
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
void putText(std::vector<uint8_t>& out, const std::string& text) {
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(text.size(), 0xffff));
  putBytes(out, &length, 2);
  if (length == 0) return;
  putBytes(out, text.data(), length);
  out.push_back(0);
}

}  // namespace

bool SkinSlotReader::take(void* out, size_t count) {
  if (count > left()) {
    offset_ = size_;
    return false;
  }
  std::memcpy(out, data_ + offset_, count);
  offset_ += count;
  return true;
}

bool SkinSlotReader::readCount(uint32_t& count) { return take(&count, 4); }

bool SkinSlotReader::readText(std::string& text) {
  uint16_t length = 0;
  if (!take(&length, 2)) return false;
  if (length == 0) return true;
  if (static_cast<size_t>(length) + 1 > left()) {
    offset_ = size_;
    return false;
  }
  const char* start = reinterpret_cast<const char*>(data_ + offset_);
  text.assign(start, strnlen(start, length));
  offset_ += static_cast<size_t>(length) + 1;
  return true;
}

bool SkinSlotReader::readSlot(SkinSlot& slot) {
  if (!readText(slot.name)) return false;
  uint32_t count = 0;
  if (!readCount(count)) return false;
  if (count > left() / kSmallestText) {
    offset_ = size_;
    return false;
  }
  slot.texts.assign(count, std::string());
  for (std::string& text : slot.texts)
    if (!readText(text)) return false;
  return true;
}

std::vector<uint8_t> WriteSkinSlots(const std::vector<SkinSlot>& slots) {
  std::vector<uint8_t> out;
  const uint32_t count = static_cast<uint32_t>(slots.size());
  putBytes(out, &count, 4);
  for (const SkinSlot& slot : slots) {
    putText(out, slot.name);
    const uint32_t texts = static_cast<uint32_t>(slot.texts.size());
    putBytes(out, &texts, 4);
    for (const std::string& text : slot.texts) putText(out, text);
  }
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
    if (count > reader.left() / kSmallestSlot) {
      kernel::LogError("[ResSkinSlotVector::loadFromSource]%u slots cannot fit in %s%s.\n", count,
                       getPath(), getFileName());
      count = 0;
    }
    slots.resize(count);
    for (SkinSlot& slot : slots)
      if (!reader.readSlot(slot)) break;
  }
  slots_ = std::move(slots);
  return true;
}

}  // namespace orvix::engine
