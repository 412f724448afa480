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
  // Looks pending layers up on the device and steps every layer's map;
  // true when something changed.
  bool UpdateTexMaps(uint32_t startTime);
  void BindStageTextures();
  // The active layer's texture matrix, coordinate generation and sampling
  // state for a map; cube says the bound texture is a cube map.
  void SetStageCoordinates(TexMap* map, bool cube);
  void SetSamplingState(TexMap* map);
  // Milliseconds since the device's first frame, for the animated colours.
  int32_t AnimationTime() const;

  float savedFogColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The maker of a device's passes; the materials layer installs the OpenGL
// pass here. Without one the devices make ID3D9ShaderPass.
using ShaderPassCreator = IShaderPass* (*)(IRenderDevice* device);
void SetShaderPassCreator(ShaderPassCreator creator);
// A new pass for the device (owned by the caller, freed with delete).
IShaderPass* CreateShaderPass(IRenderDevice* device);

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
