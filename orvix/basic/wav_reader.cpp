// The WAV reader: the RIFF chunk walk over a stream's memory, bounded by the
// bytes the stream holds.
#include "orvix/basic/wav_reader.h"

#include <cstring>
#include <limits>
#include <new>

#include "orvix/basic/audio_device.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::basic {

namespace {

using orvix::kernel::LogError;
using orvix::kernel::StreamBuffer;

// The name the reader's log lines carry.
constexpr const char* kReaderName = "wav_reader";
constexpr uint32_t kFormatFields = 16;  // tag, channels, rate, byte rate, alignment, bits
constexpr uint32_t kBlockTail = 31;     // zero bytes after the samples
constexpr uint16_t kTagPcm = 1;

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The chunk identifier printable in a log line.
void printableId(const uint8_t* id, char (&out)[5]) {
  for (int i = 0; i < 4; ++i)
    out[i] = id[i] >= 0x20 && id[i] < 0x7F ? static_cast<char>(id[i]) : '?';
  out[4] = '\0';
}

// Moves the stream on by count bytes (which may exceed a signed seek).
void skip(StreamBuffer& stream, uint32_t count) {
  constexpr uint32_t kStep = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
  while (count > 0) {
    const uint32_t step = count < kStep ? count : kStep;
    stream.seek(static_cast<int32_t>(step), 1);
    count -= step;
  }
}

struct WavResult {
  int32_t* format;
  uint8_t** data;
  uint32_t* size;
  uint32_t* frequency;
  bool pcmFormat = false;  // the last "fmt " chunk read was PCM
};

// The format chunk's first 16 bytes; the rest of the body is skipped by the
// walk. Another tag than PCM keeps the format and frequency.
void readFormat(const uint8_t* fields, WavResult& result) {
  result.pcmFormat = readU16(fields) == kTagPcm;
  if (!result.pcmFormat) return;
  const uint16_t channels = readU16(fields + 2);
  const uint16_t bits = readU16(fields + 14);
  *result.format = (bits == 8 ? AUDIO_MONO8 : AUDIO_MONO16) + (channels != 1 ? 2 : 0);
  *result.frequency = readU32(fields + 4);
}

// A new block with the samples and the zero tail, replacing an earlier one;
// no block when it cannot be had.
void takeSamples(const uint8_t* samples, uint32_t count, WavResult& result) {
  FreeWAVData(*result.data);
  *result.data = new (std::nothrow) uint8_t[static_cast<size_t>(count) + kBlockTail];
  *result.size = count;
  if (*result.data == nullptr) return;
  std::memcpy(*result.data, samples, count);
  std::memset(*result.data + count, 0, kBlockTail);
}

// One chunk at the stream's position, its 8-byte head read: false when the
// walk must end here.
bool readChunk(StreamBuffer& stream, const uint8_t* head, WavResult& result) {
  const uint32_t length = readU32(head + 4);
  const uint32_t left = stream.dataSize() - stream.position();
  char name[5];
  printableId(head, name);
  if (length > left) {
    LogError("[%s-LoadWAV]: chunk \"%s\" of %u bytes runs past the end of the file.\r\n",
             kReaderName, name, length);
    return false;
  }
  if (std::memcmp(head, "fmt ", 4) == 0) {
    if (length < kFormatFields) {
      LogError("[%s-LoadWAV]: chunk \"fmt \" of %u bytes is shorter than its fields.\r\n",
               kReaderName, length);
      return false;
    }
    readFormat(stream.current(), result);
  } else if (std::memcmp(head, "data", 4) == 0 && result.pcmFormat) {
    takeSamples(stream.current(), length, result);
  }
  skip(stream, length);
  if (length % 2 != 0) stream.seek(1, 1);  // the pad byte; clamped at the end
  return true;
}

}  // namespace

bool LoadWAV(StreamBuffer* stream, int32_t* format, uint8_t** data, uint32_t* size,
             uint32_t* frequency) {
  if (stream == nullptr || format == nullptr || data == nullptr || size == nullptr ||
      frequency == nullptr) {
    LogError("[%s-LoadWAV]: Invalid params.\r\n", kReaderName);
    return false;
  }
  *format = AUDIO_MONO16;
  *data = nullptr;
  *size = 0;
  *frequency = 22050;
  uint8_t head[12];
  if (stream->read(head, sizeof head) == 0) return true;
  // The bytes the chunks may take: the RIFF size made even, less the form
  // type. Sizes too small for that leave a negative budget, which never
  // ends the walk: the end of the stream does.
  int64_t budget = ((static_cast<int64_t>(readU32(head + 4)) + 1) & ~int64_t{1}) - 4;
  WavResult result{format, data, size, frequency};
  while (budget != 0) {
    uint8_t chunk[8];
    if (stream->read(chunk, sizeof chunk) == 0) break;
    if (!readChunk(*stream, chunk, result)) break;
    const uint32_t length = readU32(chunk + 4);
    budget -= 8 + static_cast<int64_t>(length) + (length % 2);
  }
  return true;
}

void FreeWAVData(uint8_t* data) { delete[] data; }

}  // namespace orvix::basic
