// Skin-slot lists: whatever the reader takes from the bytes, written again
// and read back, gives the same slots. Single slot records: one read from
// the bytes as a stream, written to a file, read back from that file and
// written again gives the same bytes the second time; a record refused
// moves nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "orvix/engine/character/skin_slots.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/written_bytes.h"

using orvix::engine::SkinSlot;
using orvix::engine::SkinSlotReader;

namespace {

std::vector<SkinSlot> readAll(const uint8_t* data, size_t size) {
  SkinSlotReader reader(data, size);
  uint32_t count = 0;
  std::vector<SkinSlot> slots;
  if (!reader.readCount(count) || count > reader.left() / 6) return slots;
  slots.resize(count);
  for (SkinSlot& slot : slots)
    if (!reader.readSlot(slot)) break;
  return slots;
}

bool same(const std::vector<SkinSlot>& a, const std::vector<SkinSlot>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].texts != b[i].texts) return false;
  return true;
}

// The slot record read back from a file holding the bytes.
bool readFromFile(const std::string& bytes, SkinSlot& slot) {
  orvix::kernel::q5AbstractFS fs;
  orvix::kernel::q5File* out = fs.Open("/slot.bin", orvix::kernel::VFS_OPEN_WRITE);
  if (out == nullptr) std::abort();
  out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(out);
  orvix::kernel::q5File* in = fs.Open("/slot.bin", orvix::kernel::VFS_OPEN_READ);
  if (in == nullptr) std::abort();
  const bool read = slot.readFromFile(in);
  fs.Close(in);
  return read;
}

void checkRecord(const uint8_t* data, size_t size) {
  orvix::kernel::MemoryStreamBuffer stream(data, static_cast<uint32_t>(size));
  SkinSlot slot;
  if (!slot.readFromStream(&stream)) {
    if (stream.position() != 0 || !slot.name.empty() || !slot.texts.empty()) std::abort();
    return;
  }
  const std::string once =
      orvix::test::WrittenBytes([&](orvix::kernel::q5File* file) { slot.write(file); });
  SkinSlot again;
  if (!readFromFile(once, again)) std::abort();
  const std::string twice =
      orvix::test::WrittenBytes([&](orvix::kernel::q5File* file) { again.write(file); });
  if (twice != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    silenceLogForFuzzing();
    return true;
  }();
  (void)quiet;
  checkRecord(data, size);
  const std::vector<SkinSlot> first = readAll(data, size);
  const std::vector<uint8_t> written = orvix::engine::WriteSkinSlots(first);
  if (!same(readAll(written.data(), written.size()), first)) {
    std::fprintf(stderr, "slots differ after writing them again\n");
    std::abort();
  }
  return 0;
}
