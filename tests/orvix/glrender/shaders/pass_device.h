/*
 * Turns the device calls of a shader pass into lines of text that a test can compare whole. An
 * override hands its name and arguments to log, which joins them and passes the line to the base
 * class's record. The current pass and the fog colour are also stored, because a pass reads them
 * back. The device changes the shared render configuration while it lives, and SetKnownStates
 * gives a descriptor the states that expected lists start from.
 */
#pragma once
// The recording device with the arguments of the calls a pass makes, and
// with real pass bookkeeping: passes come from the installed creation hook
// and are deleted on free; the current pass is kept.
#include <sstream>

#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"
#include "support/recording_device.h"

namespace orvix::test {

class PassDevice : public RecordingDevice {
 public:
  // The old unit count is saved before the body replaces it, and the destructor puts it back. Four
  // units fix how many layers a pass clears. Devices that overlap must be destroyed in reverse
  // order, or the wrong count is left behind.
  PassDevice() : savedUnits_(GetRenderConfig()->textureUnits) {
    GetRenderConfig()->textureUnits = 4;
  }
  ~PassDevice() override { GetRenderConfig()->textureUnits = savedUnits_; }

  uint32_t now = 0;  // the device clock's reading

  template <typename... Args>
  void log(const char* name, Args... args) {
    // The stream keeps its default format: bools print as 0 or 1, enums as their numbers, and
    // floats without trailing zeros. A constant of 0.25, 0.5, 0.75, 1 with mark false becomes
    // "ConstColor 0.25 0.5 0.75 1 0".
    std::ostringstream line;
    line << name;
    ((line << ' ' << args), ...);
    record(line.str());
  }

  IShaderPass* AllocShaderPass() override {
    log("AllocShaderPass");
    return CreateShaderPass(this);
  }
  void FreeShaderPass(IShaderPass* pass) override {
    // A pass without a name is logged with an empty one, so the line ends in a space. The name is
    // read before the pass is deleted.
    log("FreeShaderPass", pass->GetName() ? pass->GetName() : "");
    delete pass;
  }
  // Changing the current pass leaves no line in the log, and the device does not take ownership of
  // it.
  void SetShaderPass(IShaderPass* pass) override { current = pass; }
  IShaderPass* GetShaderPass() override { return current; }

  void ActivateTextureLayer(int layer) override { log("ActivateTextureLayer", layer); }
  // Only the presence of a texture is logged, since an address would differ from run to run.
  void BindTexture(ITexture* texture) override { log("BindTexture", texture ? "texture" : "null"); }
  void SetTransform(TransformType type, const float* m) override {
    log("SetTransform", type, m ? "matrix" : "null");
  }
  void EnableTextureGen(orvix::glrender::TexCoord coord, bool enable, bool mark) override {
    log("EnableTextureGen", coord, enable, mark);
  }
  void SetTextureBlendColorOp(TexOp op, TexArg a1, TexArg a2, TexArg a3, float scale,
                              bool mark) override {
    log("ColorOp", op, a1, a2, a3, scale, mark);
  }
  void SetTextureBlendAlphaOp(TexOp op, TexArg a1, TexArg a2, TexArg a3, float scale,
                              bool mark) override {
    log("AlphaOp", op, a1, a2, a3, scale, mark);
  }
  void SetTextureConstColor(float r, float g, float b, float a, bool mark) override {
    log("ConstColor", r, g, b, a, mark);
  }
  void EnableAlphaBlend(bool enable, bool mark) override { log("EnableAlphaBlend", enable, mark); }
  void SetBlendFunc(BlendFactor src, BlendFactor dst, bool mark) override {
    log("SetBlendFunc", src, dst, mark);
  }
  void SetBlendFactor(float r, float g, float b, float a, bool mark) override {
    log("SetBlendFactor", r, g, b, a, mark);
  }
  void EnableZWrite(bool enable, bool mark) override { log("EnableZWrite", enable, mark); }
  void EnableZTest(bool enable, bool mark) override { log("EnableZTest", enable, mark); }
  void SetZFunc(CompareFunc func, bool mark) override { log("SetZFunc", func, mark); }
  void EnableNormalize(bool enable, bool mark) override { log("EnableNormalize", enable, mark); }
  void SetCullMode(CullMode mode, bool mark) override { log("SetCullMode", mode, mark); }
  void EnableAlphaTest(bool enable, bool mark) override { log("EnableAlphaTest", enable, mark); }
  void SetAlphaFunc(CompareFunc func, float ref, bool mark) override {
    log("SetAlphaFunc", func, ref, mark);
  }
  void EnableLighting(bool enable, bool mark) override { log("EnableLighting", enable, mark); }
  // The material is ignored; the line shows just that one was set, and its mark.
  void SetMaterial(const Material*, bool mark) override { log("SetMaterial", mark); }
  void EnableFog(bool enable, bool mark) override { log("EnableFog", enable, mark); }
  void SetFogColor(float r, float g, float b, float a, bool mark) override {
    log("SetFogColor", r, g, b, a, mark);
    // The colour is kept as well as logged, so that a pass overriding it can save the old one and
    // send it again on Restore.
    fogColor_[0] = r;
    fogColor_[1] = g;
    fogColor_[2] = b;
    fogColor_[3] = a;
  }
  void UnbindGPUProgram(int kind) override { log("UnbindGPUProgram", kind); }

  IShaderPass* current = nullptr;

 private:
  uint32_t savedUnits_;
};

// Known states: blend off, depth test LESS with writes, culling back,
// normalize off, alpha test off, lighting off, fog off.
inline void SetKnownStates(ShaderPassDesc& d) {
  // The states are set one by one so that expected lists do not rest on the descriptor's defaults.
  // Change flags are left for the caller to clear.
  d.SetAlphaEnable(false);
  d.SetZWriteEnable(true);
  d.SetZTestEnable(true);
  d.SetZFunc(COMPAREFUNC_LESS);
  d.SetNormalizeNormals(false);
  d.SetCullMode(CULLMODE_BACK);
  d.SetAlphaTestEnable(false);
  d.SetLightEnable(false);
  d.SetNoFog(true);
}

}  // namespace orvix::test
