#pragma once
// Skin-slot lists: a slot name and the slot's texts, read from their
// little-endian binary form (u32 slot count; per slot a u16-length name,
// the text and a zero when the length is not 0, then a u32 count of texts
// in the same form). ResSkinSlotVector ("ResSkinSlotVector") is the
// resource that reads a list file; model files read and write single slot
// records through a file or a stream.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/resource.h"

namespace orvix::kernel {
class q5File;
class StreamBuffer;
}  // namespace orvix::kernel

namespace orvix::engine {

struct SkinSlot {
  std::string name;
  std::vector<std::string> texts;

  // One record at the file's or stream's position. Without a file or
  // stream: an Info line ("You must appoint a VFS file to write." or "...
  // to load.") and false. A reader checks every length and count against
  // the bytes left: a record that does not fit is an Error line, false,
  // the slot unchanged and the position where the record began; a text
  // longer than 65535 bytes is written cut to that length.
  bool write(kernel::q5File* file) const;
  bool readFromFile(kernel::q5File* file);
  bool readFromStream(kernel::StreamBuffer* stream);
};

// Reads skin slots from a block of bytes. Every count is checked against
// the bytes left before anything is made from it; a text is taken up to its
// first zero byte.
class SkinSlotReader {
 public:
  SkinSlotReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // False, the slot unchanged and the reader at the end, when the bytes end
  // early or a count cannot fit in the bytes left.
  bool readSlot(SkinSlot& slot);
  bool readCount(uint32_t& count);
  size_t left() const { return size_ - offset_; }
  // Copies count bytes and moves past them; false (and the reader at the
  // end) when fewer are left.
  bool take(void* out, size_t count);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// The writer of the same form, for tools and tests.
std::vector<uint8_t> WriteSkinSlots(const std::vector<SkinSlot>& slots);

class ResSkinSlotVector : public kernel::q5Resource {
 public:
  bool canLoadAsync() override { return true; }
  // Reads the slot count and that many slots in place of the previous list;
  // a count the file cannot hold is an Error line and an empty list, and
  // slots after a short read stay empty.
  bool loadFromSource() override;
  const std::vector<SkinSlot>& slots() const { return slots_; }

 private:
  std::vector<SkinSlot> slots_;
};

}  // namespace orvix::engine
