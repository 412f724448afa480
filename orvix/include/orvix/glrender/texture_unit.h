#pragma once
// One texture stage of a render pass: its constant colour and its colour and
// alpha combiners.
#include "orvix/glrender/shader_op_info.h"

namespace orvix::glrender {

class TextureUnit {
 public:
  TextureUnit() = default;
  TextureUnit(const TextureUnit& other) { CopyFrom(other); }
  TextureUnit& operator=(const TextureUnit& other) {
    CopyFrom(other);
    return *this;
  }
  // Copies every field.
  void CopyFrom(const TextureUnit& other);

  void SetConst(float r, float g, float b, float a);
  void SetConstR(float r) { constColor_[0] = r; }
  void SetConstG(float g) { constColor_[1] = g; }
  void SetConstB(float b) { constColor_[2] = b; }
  void SetConstA(float a) { constColor_[3] = a; }
  const float* GetConst() const { return constColor_; }
  float* GetConst() { return constColor_; }
  // Stores each channel whose pointer is not null.
  void GetConst(float* r, float* g, float* b, float* a) const;
  float GetConstR() const { return constColor_[0]; }
  float GetConstG() const { return constColor_[1]; }
  float GetConstB() const { return constColor_[2]; }
  float GetConstA() const { return constColor_[3]; }

  void SetColorOp(const ShaderOpInfo& info) { colorOp_ = info; }
  void SetColorOp(int op, int arg1, int arg2, int arg3, int scale);
  void SetAlphaOp(const ShaderOpInfo& info) { alphaOp_ = info; }
  void SetAlphaOp(int op, int arg1, int arg2, int arg3, int scale);
  const ShaderOpInfo& GetColorOp() const { return colorOp_; }
  ShaderOpInfo& GetColorOp() { return colorOp_; }
  const ShaderOpInfo& GetAlphaOp() const { return alphaOp_; }
  ShaderOpInfo& GetAlphaOp() { return alphaOp_; }
  // Store each field whose pointer is not null; the result is the
  // operation's argument count (ShaderOpInfo::ArgumentCount).
  int GetColorOp(int* op, int* arg1, int* arg2, int* arg3, int* scale) const;
  int GetAlphaOp(int* op, int* arg1, int* arg2, int* arg3, int* scale) const;

  // Binary form (56 bytes); read and seek as Material's.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);

 private:
  float constColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  ShaderOpInfo colorOp_;
  ShaderOpInfo alphaOp_;
};

}  // namespace orvix::glrender
