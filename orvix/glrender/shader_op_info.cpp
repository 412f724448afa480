/*
 * Stores one combiner operation as five 32-bit integers, 20 bytes in the order op, three
 * arguments, scale, and tells how many arguments an operation uses. Reading and skipping both rely
 * on that fixed size, so a new field must change the constant, the writer and the reader together.
 */
#include "orvix/glrender/shader_op_info.h"

#include "binary_io.h"

namespace orvix::glrender {

namespace {
constexpr uint32_t kStoredSize = 20;
}

int ShaderOpInfo::ArgumentCount(int32_t op) {
  switch (op) {
    case TEXTUREOP_REPLACE: return 1;
    case TEXTUREOP_MODULATE:
    case TEXTUREOP_ADD:
    case TEXTUREOP_ADDSIGNED:
    case TEXTUREOP_DOT3: return 2;
    case TEXTUREOP_LERP: return 3;
    default: return 0;
  }
}

void ShaderOpInfo::write(q5File* file) const {
  const int32_t fields[5] = {op, arg1, arg2, arg3, scale};
  binary::Write(file, fields, kStoredSize);
}

bool ShaderOpInfo::read(StreamBuffer* buffer) {
  // The size is checked before any field is assigned, so a short buffer leaves the object as it
  // was.
  if (!binary::Fits(*buffer, kStoredSize, "ShaderOpInfo::read")) return false;
  int32_t fields[5];
  buffer->read(fields, kStoredSize);
  op = fields[0];
  arg1 = fields[1];
  arg2 = fields[2];
  arg3 = fields[3];
  scale = fields[4];
  return true;
}

bool ShaderOpInfo::seek(StreamBuffer* buffer) {
  return binary::SkipFixed(buffer, kStoredSize, "ShaderOpInfo::seek");
}

}  // namespace orvix::glrender
