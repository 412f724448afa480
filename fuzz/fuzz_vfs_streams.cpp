// Seek and read arithmetic of memory buffers, read/write streams and file
// handles over an in-memory file: positions stay inside the data and no read
// copies more than was asked or than is left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "vfs/streams/rwops.h"

using namespace orvix::kernel;

// Drives three kinds of stream over the same starting bytes with random seeks, reads and writes,
// and aborts when a position or count breaks its bounds. One block backs both memory streams
// directly, while the file stream works on a copy written into the virtual file system first. The
// streams keep their positions from step to step, so each operation starts where earlier ones left
// off.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<uint8_t> block =
      input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 300));
  const uint32_t blockSize = static_cast<uint32_t>(block.size());

  q5AbstractFS fs;
  if (q5File* writer = fs.Open("/f", VFS_OPEN_WRITE)) {
    writer->Write(block.data(), blockSize);
    fs.Close(writer);
  }
  // The handle is opened after the writer is closed, in plain or text mode; later checks only hold
  // its size to at most blockSize.
  q5File* file = fs.Open("/f", input.ConsumeBool() ? VFS_OPEN_READ : VFS_OPEN_READ | VFS_OPEN_TEXT);
  MemoryStreamBuffer buffer(block.data(), blockSize);
  IRWops* memory = CreateIRWopsMem(block.data(), blockSize);
  IRWops* overFile = CreateIRWopsVFS(file);

  // Room for the largest request below, 8 * 150 = 1200 bytes.
  std::vector<uint8_t> out(1200);
  while (input.remaining_bytes() > 0) {
    const int32_t offset = input.ConsumeIntegral<int32_t>();
    // Reaches one step either side of 0 to 2, so unknown origins are tried too.
    const int32_t origin = input.ConsumeIntegralInRange(-1, 3);
    const uint32_t itemSize = input.ConsumeIntegralInRange<uint32_t>(0, 8);
    const uint32_t count = input.ConsumeIntegralInRange<uint32_t>(0, 150);
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        const uint32_t before = buffer.position();
        const int32_t moved = buffer.seek(offset, origin);
        // seek returns the distance moved: from 10 to 4 it must give -6. The 64-bit sum keeps a
        // negative move from wrapping.
        if (buffer.position() > blockSize ||
            static_cast<int64_t>(before) + moved != buffer.position())
          std::abort();
        break;
      }
      case 1: {
        const uint32_t left = blockSize - buffer.position();
        const uint32_t got = buffer.read(out.data(), count);
        // This read is all or nothing: with 10 bytes left, a request for 20 may only return 0.
        if (got != 0 && (got != count || count > left)) std::abort();
        break;
      }
      case 2: {
        const int32_t result = memory->Seek(offset, origin);
        // The position must stay in bounds even when the seek answers -1.
        if (memory->Tell() < 0 || static_cast<uint32_t>(memory->Tell()) > blockSize) std::abort();
        if (result != -1 && result != memory->Tell()) std::abort();
        break;
      }
      case 3: {
        const uint32_t before = static_cast<uint32_t>(memory->Tell());
        const uint32_t got = input.ConsumeBool() ? memory->Read(out.data(), itemSize, count)
                                                 : memory->Write(out.data(), itemSize, count);
        // The result counts whole items: 4 items of 4 bytes must move the position by exactly 16.
        if (got > count || before + got * itemSize != static_cast<uint32_t>(memory->Tell()))
          std::abort();
        memory->ReadByte();
        break;
      }
      case 4: {
        overFile->Seek(offset, origin);
        const int32_t position = overFile->Tell();
        if (position < 0 || static_cast<uint32_t>(position) > overFile->Size() ||
            overFile->Size() > blockSize)
          std::abort();
        break;
      }
      default: {
        const uint32_t got = overFile->Read(out.data(), itemSize, count);
        if (got > count) std::abort();
        break;
      }
    }
  }
  // The wrappers go first, since overFile was built on the file closed after them.
  DestroyIRWops(memory);
  DestroyIRWops(overFile);
  fs.Close(file);
  return 0;
}
