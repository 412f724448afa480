// Skipping a shader stored in binary form, for readers that keep no shader.
#include "binary_io.h"
#include "orvix/glrender/shader.h"

namespace orvix::glrender {

namespace {

constexpr const char* kOrigin = "IShader::SkipBinary";

// The tail after the passes: a flag byte, when set a u32 length and that
// many bytes, then 8 bytes.
bool SkipTail(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  uint8_t present = 0;
  if (!extent.readByte(present)) return false;
  if (present != 0) {
    int32_t length = 0;
    if (!extent.readInt(length) || !extent.skip(static_cast<uint32_t>(length))) return false;
  }
  if (!extent.skip(8)) return false;
  buffer->seek(static_cast<int32_t>(extent.used()), 1);
  return true;
}

}  // namespace

bool IShader::SkipBinary(StreamBuffer* buffer) {
  const uint32_t start = buffer->position();
  int32_t passes = 0;
  bool ok = buffer->dataSize() - start >= 4;
  if (ok) buffer->read(&passes, 4);
  ok = ok && passes >= 0;
  for (int32_t i = 0; ok && i < passes; ++i) ok = ShaderPassDesc::seek(buffer);
  ok = ok && SkipTail(buffer);
  if (ok) return true;
  buffer->seek(static_cast<int32_t>(start), 0);
  return binary::Refuse(kOrigin, *buffer);
}

}  // namespace orvix::glrender
