// The WAV reader: formats, chunk walks over odd, extra, truncated and
// oversized chunks, the sample block with its zero tail, and missing
// arguments.
#include "orvix/basic/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/capture_appender.h"
#include "support/wav_writer.h"

namespace orvix::test {
namespace {

using orvix::basic::FreeWAVData;
using orvix::basic::LoadWAV;
using Bytes = WavWriter::Bytes;
using W = WavWriter;

// Tail of the message for a chunk whose declared size exceeds the bytes left; the cases search for
// it, so the chunk's name and size may vary.
constexpr const char* kPastTheEnd = "runs past the end of the file.\r\n";
constexpr const char* kShortFormat =
    "[wav_reader-LoadWAV]: chunk \"fmt \" of 14 bytes is shorter than its fields.\r\n";

// What LoadWAV gave for a file, read from a block of exactly the file's
// size so that a read past it is caught.
struct WavRead {
  bool answer = false;
  // These starting values differ from what the reader reports when it finds no usable format,
  // which is 1 and 22050 with size 0. A case expecting those therefore proves that LoadWAV wrote
  // them.
  int32_t format = -1;
  uint32_t size = 0xDEAD;
  uint32_t frequency = 0;
  bool hasBlock = false;
  Bytes samples;          // the block's first size bytes
  bool tailZero = false;  // the 31 bytes behind them are zero
  uint32_t position = 0;  // where the stream stands afterwards
};

WavRead readWav(const Bytes& file) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() + 1]);
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!file.empty()) std::memcpy(exact.get(), file.data(), file.size());
  orvix::kernel::MemoryStreamBuffer stream(exact.get(), static_cast<uint32_t>(file.size()));
  WavRead read;
  // Starts as a non-null pointer, so hasBlock can only turn false if LoadWAV itself stores null.
  uint8_t* block = reinterpret_cast<uint8_t*>(1);
  read.answer = LoadWAV(&stream, &read.format, &block, &read.size, &read.frequency);
  read.hasBlock = block != nullptr;
  read.position = stream.position();
  if (block != nullptr) {
    // Copied out here because the block is released before the function returns.
    read.samples.assign(block, block + read.size);
    read.tailZero = true;
    for (uint32_t i = 0; i < 31; ++i) read.tailZero = read.tailZero && block[read.size + i] == 0;
  }
  FreeWAVData(block);
  return read;
}

struct WavCase {
  const char* label;
  Bytes file;
  // The cases show the coding: 0 is 8-bit mono, 1 is 16-bit mono, 2 is 8-bit stereo and 3 is
  // 16-bit stereo. With no PCM format chunk read, the expected pair is 1 and 22050.
  int32_t format;
  uint32_t frequency;
  Bytes samples;      // the samples expected; empty: no block and size 0
  const char* error;  // a text of the one Error line, or null for none
};

// The odd length makes a data chunk need a pad byte, which the even-sized kSixteen does not.
const Bytes kFive = W::pattern(5, 3);
const Bytes kSixteen = W::pattern(16, 9);
const Bytes kForty = W::pattern(40, 40);

// Samples are taken only from a data chunk that follows a PCM format chunk, with the latest format
// chunk deciding. Data placed before the format chunk thus gives 2 and 8000 but no block, and a
// float format after a PCM one leaves the earlier values reported while blocking the samples.
// Among several readable data chunks the last wins, and a later broken chunk does not discard
// samples already read.
std::vector<WavCase> wavCases() {
  // The RIFF size counts from the WAVE tag: 4 for the tag plus 24 for the format chunk, 8 of head
  // and 16 of fields, ends the walk before the data. In the case without a pad byte, 4 + 24 + 8 +
  // 6 counts five samples and the absent pad, one byte past the real end, and the samples must
  // still be read. A declared size of 0xFFFFFFFF is odd, so adding its pad byte in 32 bits would
  // wrap to 0; such a chunk must be refused, not taken as empty.
  return {
      {"16-bit stereo", W().pcm(2, 44100, 16).data(kSixteen).bytes(), 3, 44100, kSixteen, nullptr},
      {"8-bit mono", W().pcm(1, 11025, 8).data(kSixteen).bytes(), 0, 11025, kSixteen, nullptr},
      {"8-bit stereo", W().pcm(2, 8000, 8).data(kSixteen).bytes(), 2, 8000, kSixteen, nullptr},
      {"16-bit mono", W().pcm(1, 48000, 16).data(kSixteen).bytes(), 1, 48000, kSixteen, nullptr},
      {"24-bit stereo counts as 16-bit", W().pcm(2, 96000, 24).data(kSixteen).bytes(), 3, 96000,
       kSixteen, nullptr},
      {"six channels count as stereo", W().pcm(6, 44100, 8).data(kSixteen).bytes(), 2, 44100,
       kSixteen, nullptr},
      {"RIFF size 4 reads no chunk",
       W().pcm(2, 44100, 16).data(kSixteen).riffSize(4).bytes(),
       1,
       22050,
       {},
       nullptr},
      {"float samples are not read",
       W().format(3, 2, 44100, 32, 2).data(kSixteen).bytes(),
       1,
       22050,
       {},
       nullptr},
      {"an 18-byte format chunk is PCM", W().format(1, 1, 22000, 8, 2).data(kFive).bytes(), 0,
       22000, kFive, nullptr},
      {"odd chunk before: pad skipped",
       W().chunk("LIST", W::pattern(5))
           .pcm(1, 8000, 16)
           .chunk("junk", W::pattern(3))
           .data(kSixteen)
           .bytes(),
       1, 8000, kSixteen, nullptr},
      {"extra chunks around",
       W().chunk("smpl", W::pattern(36))
           .pcm(2, 22050, 16)
           .chunk("fact", W::pattern(4))
           .data(kSixteen)
           .chunk("cue ", W::pattern(24))
           .bytes(),
       3, 22050, kSixteen, nullptr},
      {"odd data with its pad byte",
       W().pcm(1, 8000, 8).data(kFive).chunk("tail", W::pattern(2)).bytes(), 0, 8000, kFive,
       nullptr},
      {"odd data last, without a pad byte",
       W().pcm(1, 8000, 8).chunkDeclaring("data", 5, kFive).riffSize(4 + 24 + 8 + 6).bytes(), 0,
       8000, kFive, nullptr},
      {"data without a format chunk", W().data(kSixteen).bytes(), 1, 22050, {}, nullptr},
      {"data before the format chunk",
       W().data(kSixteen).pcm(2, 8000, 8).bytes(),
       2,
       8000,
       {},
       nullptr},
      {"data after a float format chunk",
       W().pcm(1, 8000, 8).format(3, 1, 8000, 32).data(kSixteen).bytes(),
       0,
       8000,
       {},
       nullptr},
      {"the later data chunk counts", W().pcm(1, 8000, 8).data(kSixteen).data(kFive).bytes(), 0,
       8000, kFive, nullptr},
      {"RIFF size beyond the data",
       W().pcm(2, 44100, 16).data(kSixteen).riffSize(0xFFFFFFFFu).bytes(), 3, 44100, kSixteen,
       nullptr},
      {"RIFF size 0 walks to the end", W().pcm(2, 44100, 16).data(kSixteen).riffSize(0).bytes(), 3,
       44100, kSixteen, nullptr},
      {"RIFF size ending after the format chunk",
       W().pcm(2, 44100, 16).data(kSixteen).riffSize(4 + 24).bytes(),
       3,
       44100,
       {},
       nullptr},
      {"no bytes", {}, 1, 22050, {}, nullptr},
      {"shorter than the RIFF head", W().cut(7), 1, 22050, {}, "overflow"},
      {"a chunk head cut short keeps the samples",
       W().pcm(1, 8000, 8).data(kSixteen).raw({'c', 'u', 't'}).bytes(), 0, 8000, kSixteen,
       "overflow"},
      {"truncated data",
       W().pcm(1, 8000, 16).chunkDeclaring("data", 100, kForty).bytes(),
       1,
       8000,
       {},
       kPastTheEnd},
      {"truncated data keeps earlier samples",
       W().pcm(1, 8000, 8).data(kFive).chunkDeclaring("data", 100, kForty).bytes(), 0, 8000, kFive,
       kPastTheEnd},
      {"truncated extra chunk",
       W().pcm(2, 8000, 8).data(kFive).chunkDeclaring("LIST", 41, kForty).bytes(), 2, 8000, kFive,
       kPastTheEnd},
      {"oversized data",
       W().pcm(2, 8000, 16).chunkDeclaring("data", 0xFFFFFFFFu, kForty).bytes(),
       3,
       8000,
       {},
       kPastTheEnd},
      {"oversized extra chunk before the data",
       W().pcm(2, 8000, 16).chunkDeclaring("junk", 0xFFFFFFFFu).data(kSixteen).bytes(),
       3,
       8000,
       {},
       kPastTheEnd},
      {"padding an odd size past the end",
       W().pcm(1, 8000, 8).chunkDeclaring("data", 0xFFFFFFFFu, kForty).bytes(),
       0,
       8000,
       {},
       kPastTheEnd},
      {"oversized format chunk",
       W().chunkDeclaring("fmt ", 0x7FFFFFFFu, W::pattern(16)).bytes(),
       1,
       22050,
       {},
       kPastTheEnd},
      {"format chunk shorter than its fields",
       W().chunk("fmt ", W::pattern(14)).data(kSixteen).bytes(),
       1,
       22050,
       {},
       kShortFormat},
  };
}

class WavReaderTest : public ::testing::Test {
 protected:
  // Collects the log output that the tests compare; they clear it before each case so that line
  // counts start from zero.
  CaptureAppender log_;
};

TEST_F(WavReaderTest, FilesGiveTheirFormatAndSamples) {
  for (const WavCase& c : wavCases()) {
    SCOPED_TRACE(c.label);
    log_.clear();
    const WavRead read = readWav(c.file);
    // Damaged files also answer true. The trouble shows in the log line and in the samples, while
    // false is kept for missing arguments.
    EXPECT_TRUE(read.answer);
    EXPECT_EQ(read.format, c.format);
    EXPECT_EQ(read.frequency, c.frequency);
    EXPECT_EQ(read.hasBlock, !c.samples.empty());
    EXPECT_EQ(read.size, c.samples.size());
    EXPECT_EQ(read.samples, c.samples);
    if (read.hasBlock) EXPECT_TRUE(read.tailZero);
    // Even a chunk declaring about four billion bytes must not move the stream beyond the file.
    EXPECT_LE(read.position, c.file.size());
    const std::vector<std::string> lines = log_.lines();
    if (c.error == nullptr) {
      // The streamed text is evaluated only when the check fails, and then there is a first line
      // to show.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      // Must be an assertion, because the next checks index lines[0].
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("<Error>"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
  }
}

// A reader that stops on a bad chunk leaves a readable name in its line,
// whatever bytes the identifier holds.
TEST_F(WavReaderTest, StopLinesNameTheChunkPrintably) {
  const Bytes file = W().pcm(1, 8000, 8).chunkDeclaring(std::string("\x01z\xff\n", 4), 999).bytes();
  const WavRead read = readWav(file);
  EXPECT_TRUE(read.answer);
  EXPECT_TRUE(log_.contains(
      "[wav_reader-LoadWAV]: chunk \"?z??\" of 999 bytes runs past the end of the file.\r\n"));
}

// Each missing argument: false with the one line, and the outputs given
// are left as they were.
TEST_F(WavReaderTest, MissingArgumentsAreRefused) {
  const Bytes file = W().pcm(2, 44100, 16).data(kSixteen).bytes();
  // The counter is the position of the argument replaced by null, so each of the five is missing
  // once while the other four are valid.
  for (int missing = 0; missing < 5; ++missing) {
    SCOPED_TRACE(missing);
    log_.clear();
    orvix::kernel::MemoryStreamBuffer stream(file.data(), static_cast<uint32_t>(file.size()));
    // The value 77 marks the outputs, so any write before the refusal would show.
    int32_t format = 77;
    uint8_t* block = nullptr;
    uint32_t size = 77, frequency = 77;
    EXPECT_FALSE(LoadWAV(missing == 0 ? nullptr : &stream, missing == 1 ? nullptr : &format,
                         missing == 2 ? nullptr : &block, missing == 3 ? nullptr : &size,
                         missing == 4 ? nullptr : &frequency));
    EXPECT_EQ(log_.messages(),
              std::vector<std::string>{"[wav_reader-LoadWAV]: Invalid params.\r\n"});
    EXPECT_EQ(format, 77);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(frequency, 77u);
    // The arguments are checked before anything is read, so the stream has not moved.
    EXPECT_EQ(stream.position(), 0u);
  }
  // Freeing null must be harmless, as readWav does it for each file that yields no block.
  FreeWAVData(nullptr);
}

}  // namespace
}  // namespace orvix::test
