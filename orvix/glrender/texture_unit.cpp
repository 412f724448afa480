#include "orvix/glrender/texture_unit.h"

#include <algorithm>

#include "binary_io.h"

namespace orvix::glrender {

namespace {
constexpr uint32_t kStoredSize = 16 + 20 + 20;

void Store(float* out, float value) {
  if (out != nullptr) *out = value;
}

int Report(const ShaderOpInfo& info, int* op, int* arg1, int* arg2, int* arg3, int* scale) {
  const int32_t fields[5] = {info.op, info.arg1, info.arg2, info.arg3, info.scale};
  int* outs[5] = {op, arg1, arg2, arg3, scale};
  for (int i = 0; i < 5; ++i)
    if (outs[i] != nullptr) *outs[i] = fields[i];
  return ShaderOpInfo::ArgumentCount(info.op);
}

}  // namespace

void TextureUnit::CopyFrom(const TextureUnit& other) {
  std::copy_n(other.constColor_, 4, constColor_);
  colorOp_ = other.colorOp_;
  alphaOp_ = other.alphaOp_;
}

void TextureUnit::SetConst(float r, float g, float b, float a) {
  constColor_[0] = r;
  constColor_[1] = g;
  constColor_[2] = b;
  constColor_[3] = a;
}

void TextureUnit::GetConst(float* r, float* g, float* b, float* a) const {
  Store(r, constColor_[0]);
  Store(g, constColor_[1]);
  Store(b, constColor_[2]);
  Store(a, constColor_[3]);
}

void TextureUnit::SetColorOp(int op, int arg1, int arg2, int arg3, int scale) {
  colorOp_ = ShaderOpInfo{op, arg1, arg2, arg3, scale};
}

void TextureUnit::SetAlphaOp(int op, int arg1, int arg2, int arg3, int scale) {
  alphaOp_ = ShaderOpInfo{op, arg1, arg2, arg3, scale};
}

int TextureUnit::GetColorOp(int* op, int* arg1, int* arg2, int* arg3, int* scale) const {
  return Report(colorOp_, op, arg1, arg2, arg3, scale);
}

int TextureUnit::GetAlphaOp(int* op, int* arg1, int* arg2, int* arg3, int* scale) const {
  return Report(alphaOp_, op, arg1, arg2, arg3, scale);
}

void TextureUnit::write(q5File* file) const {
  binary::Write(file, constColor_, sizeof(constColor_));
  colorOp_.write(file);
  alphaOp_.write(file);
}

bool TextureUnit::read(StreamBuffer* buffer) {
  if (!binary::Fits(*buffer, kStoredSize, "TextureUnit::read")) return false;
  buffer->read(constColor_, sizeof(constColor_));
  return colorOp_.read(buffer) && alphaOp_.read(buffer);
}

bool TextureUnit::seek(StreamBuffer* buffer) {
  return binary::SkipFixed(buffer, kStoredSize, "TextureUnit::seek");
}

}  // namespace orvix::glrender
