#pragma once
// A shader on the render device: a named, ordered list of device passes.
// Each pass carries one render-pass description and the texture-map group
// that feeds its stages. Shaders make and drop their passes through the
// device, so each device supplies its own pass class.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/glrender/shader_pass_desc.h"

namespace orvix::glrender {

class IRenderDevice;
class ITexture;
class TexMap;
class TexMapGroup;

class IShaderPass {
 public:
  explicit IShaderPass(IRenderDevice* device) : device_(device) {}
  virtual ~IShaderPass();
  IShaderPass(const IShaderPass&) = delete;
  IShaderPass& operator=(const IShaderPass&) = delete;

  virtual void SetDevice(IRenderDevice* device) { device_ = device; }
  virtual void SetName(const char* name) { desc_.SetName(name); }
  virtual const char* GetName() { return desc_.GetName(); }
  // Prepares the pass for drawing; true when it can draw.
  virtual bool Compile() = 0;
  // Puts back what Apply changed that others expect unchanged.
  virtual void Restore() = 0;
  virtual int GetSubPassCount() = 0;
  // Makes the pass's states and textures current for the sub-pass, with
  // texture maps updated for startTime (0: each map's own start).
  virtual void Apply(int subPass, uint32_t startTime) = 0;

  ShaderPassDesc& Desc() { return desc_; }
  IRenderDevice* GetDevice() const { return device_; }
  // The group is the caller's to keep alive; the pass holds no reference.
  TexMapGroup* GetTexMapGroup() const { return texMapGroup_; }
  void SetTexMapGroup(TexMapGroup* group) { texMapGroup_ = group; }
  uint8_t GetFlag() const { return flag_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }
  // Looks the group's pending layers up on the device and steps every
  // layer's map with the device clock and startTime; true when something
  // changed.
  bool UpdateTexMaps(uint32_t startTime);

 protected:
  IRenderDevice* device_;
  ShaderPassDesc desc_;
  TexMapGroup* texMapGroup_ = nullptr;
  uint8_t flag_ = 1;
};

// The pass the devices use where no pass class of their own is installed:
// Apply turns the description into the device's own state operations, all
// with markChanged false, setting again only what the description's dirty
// flags or the device's state-changed flag ask for.
class ID3D9ShaderPass : public IShaderPass {
 public:
  explicit ID3D9ShaderPass(IRenderDevice* device) : IShaderPass(device) {}
  // Stops being the device's current pass.
  ~ID3D9ShaderPass() override;

  bool Compile() override { return true; }
  void Restore() override;
  int GetSubPassCount() override { return 1; }
  void Apply(int subPass, uint32_t startTime) override;

  const float* SavedFogColor() const { return savedFogColor_; }

 private:
  void ApplyRenderStates();
  void ApplyStageCombiners();
  void ApplyConstantColors();
  void BindStageTextures();
  // The active layer's texture matrix, coordinate generation and sampling
  // state for a map; cube says the bound texture is a cube map.
  void SetStageCoordinates(TexMap* map, bool cube);
  void SetSamplingState(TexMap* map);

  float savedFogColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The OpenGL device's pass. Apply (the pass's Begin) binds the stage
// textures and sets their coordinates and sampling on every draw; the
// render states and stage operations go out only when the description
// changed or the device's state-changed flag says another pass or other
// code disturbed them. Restore (its End) puts back lighting, fog and the
// fog colour, and, after a blend stage, polygon offset and depth writes.
class IGLShaderPass : public IShaderPass {
 public:
  explicit IGLShaderPass(IRenderDevice* device) : IShaderPass(device) {}
  // Stops being the device's current pass.
  ~IGLShaderPass() override;

  bool Compile() override;
  void Restore() override;
  int GetSubPassCount() override { return subPassCount_; }
  void Apply(int passIndex, uint32_t startTime) override;

  const float* SavedFogColor() const { return savedFogColor_; }

 private:
  void SetTextures();
  // The active unit's texture matrix, sampling state and coordinate
  // generation for a map (nothing for null).
  void SetupTexMapCoords(TexMap* map, bool textureMatrixSet);
  void SetSampling(ITexture* texture, const TexMap& map);
  void SetGeneration(const TexMap& map, ITexture* plainTexture);
  void SetPlanes(const TexMap& map);
  void ApplyRenderStates();
  void ApplyStagesMultiTexture();
  void ApplyStagesSingleTexture(int passIndex);
  // On a device without multi-texturing, the passes after the first each
  // blend one further stage over what the earlier ones drew.
  void ApplyBlendStage(int stage);
  void ApplyAnimatedColors();
  // The texture environment colour of every stage.
  void ApplyStageColors();

  bool savedLighting_ = false;
  bool savedFog_ = false;
  float savedFogColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t subPassCount_ = 0;
  // A blend stage switched polygon offset on and depth writes off.
  bool blendStageApplied_ = false;
};

// The maker of a device's passes. The default answers IGLShaderPass for the
// OpenGL device and ID3D9ShaderPass for every other device; null puts the
// default back.
using ShaderPassCreator = IShaderPass* (*)(IRenderDevice* device);
void SetShaderPassCreator(ShaderPassCreator creator);
// A new pass for the device (owned by the caller, freed with delete).
IShaderPass* CreateShaderPass(IRenderDevice* device);

// The process-wide shader serial: each new shader takes the next, and so
// does the script function "CreateNewShaderId", so that the ids it hands
// out never meet a shader's.
uint32_t TakeShaderSerial();

// Writes a shader's "!!Q5CS" text: name, dynamic-streams switch, the pass
// descriptions. Text length plus one, or 0 when it does not fit.
struct ShaderTextSource {
  const char* name;
  bool dynamicStreams;
  int passCount;
  const ShaderPassDesc* passes;
};
using ShaderTextWriter = uint32_t (*)(const ShaderTextSource& shader, char* buffer, uint32_t size);
// Installed by the shader-text layer; until then WriteToText answers 0.
void SetShaderTextWriter(ShaderTextWriter writer);

class IShader {
 public:
  // The name is copied; each shader takes the next process-wide serial.
  IShader(const char* name, IRenderDevice* device);
  // Removes every pass, last first.
  virtual ~IShader();
  IShader(const IShader&) = delete;
  IShader& operator=(const IShader&) = delete;

  virtual void SetDevice(IRenderDevice* device);
  virtual const char* GetName() { return name_.get(); }
  // A new pass from the device, appended; null when the device gives none.
  virtual IShaderPass* AddPass();
  // Frees the pass through the device; a bad index is logged.
  virtual void RemovePass(int index);
  virtual void RemoveAllPasses();
  virtual int GetNumPasses() { return static_cast<int>(passes_.size()); }
  virtual IShaderPass* GetPass(int index);
  virtual uint32_t WriteToText(char* buffer, uint32_t size);
  virtual void SetTexMapGroup(int index, TexMapGroup* group);
  virtual TexMapGroup* GetTexMapGroup(int index);

  // Moves past a shader stored in binary form: a pass count, the passes'
  // records and a trailing block. False, with an Error line and the buffer
  // where it was, for a damaged or cut record.
  static bool SkipBinary(StreamBuffer* buffer);

  IRenderDevice* GetDevice() const { return device_; }
  bool GetDynamicStreams() const { return dynamicStreams_; }
  void SetDynamicStreams(bool dynamic) { dynamicStreams_ = dynamic; }
  uint32_t GetId() const { return id_; }

 private:
  bool ValidPass(int index, const char* operation) const;

  IRenderDevice* device_;
  std::vector<IShaderPass*> passes_;
  std::unique_ptr<char[]> name_;
  bool dynamicStreams_ = false;
  uint32_t id_;
};

}  // namespace orvix::glrender
