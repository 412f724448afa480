// Skipping a shader stored in binary form: the pass count, the passes, the
// trailing block; damaged records leave the buffer where it was.
#include <gtest/gtest.h>

#include <string>

#include "orvix/glrender/shader.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/capture_appender.h"
#include "support/written_bytes.h"

namespace orvix::glrender {
namespace {

using orvix::kernel::MemoryStreamBuffer;
using orvix::test::WrittenBytes;

std::string Int(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Two passes, then the tail: a set flag, a 3-byte block and 8 bytes.
std::string ShaderRecord(bool withBlock) {
  ShaderPassDesc first;
  first.SetName("first");
  first.AddStage();
  ShaderPassDesc second;
  second.SetName("second");
  std::string bytes = Int(2) + WrittenBytes([&](auto* f) { first.write(f); }) +
                      WrittenBytes([&](auto* f) { second.write(f); });
  bytes += withBlock ? std::string("\x01", 1) + Int(3) + "abc" : std::string("\0", 1);
  return bytes + "12345678";
}

TEST(ShaderBinary, SkipsTheWholeRecord) {
  for (bool withBlock : {true, false}) {
    const std::string bytes = ShaderRecord(withBlock) + "next";
    MemoryStreamBuffer buffer(reinterpret_cast<const uint8_t*>(bytes.data()),
                              uint32_t(bytes.size()));
    ASSERT_TRUE(IShader::SkipBinary(&buffer));
    EXPECT_EQ(buffer.position(), bytes.size() - 4);
  }
}

TEST(ShaderBinary, DamagedRecordsAreRefusedWithoutAMove) {
  const std::string whole = ShaderRecord(true);
  const std::string cases[] = {
      whole.substr(0, whole.size() - 1),  // tail cut short
      whole.substr(0, 20),                // a pass cut short
      Int(-1) + "12345678",               // negative pass count
      Int(0) + std::string("\x01", 1) + Int(1000) + "x",
      std::string("\x01\x00", 2),
  };
  for (const std::string& bytes : cases) {
    orvix::test::CaptureAppender log;
    MemoryStreamBuffer buffer(reinterpret_cast<const uint8_t*>(bytes.data()),
                              uint32_t(bytes.size()));
    EXPECT_FALSE(IShader::SkipBinary(&buffer));
    EXPECT_EQ(buffer.position(), 0u);
    EXPECT_TRUE(log.contains("[IShader::SkipBinary] Stored record is damaged"));
  }
}

}  // namespace
}  // namespace orvix::glrender
