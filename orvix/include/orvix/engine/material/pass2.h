#pragma once
// One drawing of the geometry in a Skin2 technique: render states, the
// lighting material, eight texture stages with their definitions, the
// animated constant colour and optional GPU programs. loadToDevice brings
// the pass onto the device (main thread, at every collection); apply puts
// it on the device before a draw (the drawing thread). What the two share
// (the stage textures, the current constant colour, each definition's
// texture matrix) is exchanged whole under a short lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/engine/material/color_operate.h"
#include "orvix/engine/material/pass_draw_states.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/glrender/dynamic_vector.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/glrender/material.h"
#include "orvix/glrender/render_device.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector4f.h"

namespace orvix::kernel {
class AttribValue;
}

namespace orvix::engine {

class DrawContext;
class MaterialSource;
class Skin2;
class Technique2;

class Pass2 {
 public:
  static constexpr uint32_t kStages = 8;
  using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;

  Pass2();
  // Every field; device objects gain a reference, texts and tracks copy.
  Pass2(const Pass2& other);
  Pass2& operator=(const Pass2& other);
  // Hands the stage textures back to the device first.
  ~Pass2();

  // Stage or texture definition 0 to 7; null above.
  TextureStage* getStage(uint32_t index);
  TextureDef2* getTextureDef(uint32_t index);
  // Load state of the whole pass: 3 ready, else the last part not ready.
  uint32_t loadToDevice(MaterialSource* source, const char* folder);
  // Sets every state of the pass on its device; false without a device.
  // The context may be null (a draw that is no queued batch). With states,
  // those take the place of the pass's own (see PassDrawStates), for the
  // device and for the programs' automatic constants alike.
  bool apply(const DrawContext* context, const PassDrawStates* states = nullptr);
  // The pass's own values of the states a draw may override.
  PassDrawStates drawStates() const;
  // Whether apply sets the same states for every batch: no programs (their
  // constants follow the batch), no light direction in the texture factor,
  // no constant colour and no texture matrix (both may move between two
  // batches). Its states then stay valid for the next batch drawn with it
  // while nothing else sets states and its stage textures stay the same.
  bool appliesAlikeForEveryBatch() const;
  // The stage textures' serial numbers, 0 for none.
  void stageTextureSerials(uint32_t (&serials)[kStages]) const;
  void setTexturePriority(int32_t value);
  // The owner technique's material; null without an owner.
  Skin2* getSkin() const;

  // Automatic constants, right after the program was bound: every constant
  // whose tag is an automatic code gets the value of the current draw
  // (transforms, lights, fog, the material, time, clip plane 0, shadow
  // maps, texture sizes, node attributes, material variables), then the
  // program kind's constants are committed, also when none was set. A code
  // that needs the batch or the collector is skipped when the context has
  // none; the context may be null. Nothing is allocated per constant. The
  // material and alpha codes read the states given, else the pass's own.
  void bindAutomaticConstants(orvix::glrender::GPUProgram2* program, const DrawContext* context,
                              const PassDrawStates* states = nullptr);
  // Sends a value to a constant by the value's type: integers as integer
  // vectors, floats, vectors and matrices as float registers, arrays capped
  // by the constant's register count and by 128 registers (42 3×3
  // matrices). Other types send nothing.
  static void bindConstantFromValue(orvix::glrender::IRenderDevice* device,
                                    const orvix::kernel::AttribValue& value,
                                    const orvix::glrender::GPUProgram2* program,
                                    const orvix::glrender::GPUProgramConstant& constant);
  // The batch's node's attribute named by the constant's argument text.
  void bindNodeAttributeConstant(const orvix::glrender::GPUProgram2* program,
                                 const orvix::glrender::GPUProgramConstant& constant,
                                 const DrawContext* context);
  // The material's variable named by the constant's name.
  void bindMaterialVariableConstant(const orvix::glrender::GPUProgram2* program,
                                    const orvix::glrender::GPUProgramConstant& constant);

  // Read whole while another thread may load the pass.
  TextureRef stageTexture(uint32_t index) const;
  // Replaces a stage's texture until the next load (variant materials draw
  // with a batch's own texture this way).
  void setStageTexture(uint32_t index, orvix::glrender::ITexture* texture);
  orvix::math::Vector4f currentConstColor() const;

  // The automatic constants that depend on the camera alone (projection ×
  // view, light positions and directions in camera space), kept from one
  // bind to the next with the input values they were made from: a bind
  // whose inputs hold other values makes them again, so a changed camera,
  // projection or light is never answered from the cache. Only the drawing
  // thread touches it; a copied pass starts without.
  struct CameraConstants {
    struct InView {
      bool known = false;
      float input[3] = {0.0f, 0.0f, 0.0f};
      float output[3] = {0.0f, 0.0f, 0.0f};
    };
    static constexpr int kSlots = 8;
    bool viewKnown = false;
    orvix::math::Matrix44f view;  // V of every value below
    bool projectionViewKnown = false;
    orvix::math::Matrix44f projection;
    orvix::math::Matrix44f projectionView;
    InView positions[kSlots];
    InView directions[kSlots];
  };

  // A program's automatic constants as the binds walk them, made once for
  // the program's constant list and made again when the program or its
  // list changes (unlisted codes are left out). The values that depend only
  // on the frame (the camera, the projection, the lights, fog, the
  // material, the alpha mode and time) are kept with the inputs they were
  // made from and made again in a bind whose inputs differ; while the
  // device's register image still holds them as the last bind left them,
  // they are not written again. Only the drawing thread touches it; a
  // copied pass starts without.
  struct ConstantPlan {
    struct Step {
      uint32_t constant = 0;    // index in the program's list
      int32_t frameValue = -1;  // first float of its kept value; -1: made every draw
      uint8_t written = 0;      // what its kept value was sent as: 0 nothing, 1 vectors, 2 a matrix
      int32_t registers = 0;    // registers of its kept value
      int8_t argument = 0;      // the constant's argument index
      int32_t tag = 0;          // the constant's code
      int32_t reg = 0;          // and first register
    };
    // The frame's inputs the kept values were made from; only the parts the
    // plan reads are compared (each in place, as the bind reads it). The
    // lights and the device's fog are compared by their change stamps where
    // the draw context and the device keep them, else by value.
    struct FrameInputs {
      // The batch, the collector, a clockwise front face, fog overridden,
      // lights by stamp, the device's fog by stamp.
      uint32_t parts = 0;
      float view[16] = {};
      float camera[16] = {};
      float projection[16] = {};
      float fog[7] = {};
      uint64_t fogStamp = 0;
      float material[17] = {};
      float alpha[3] = {};
      uint32_t tick = 0;
      uint32_t interval = 0;
      float ambient[4] = {};
      uint32_t lightsPresent = 0;
      uint64_t lightStamps[8] = {};
      orvix::glrender::LightDesc lights[8] = {};
    };
    uint64_t program = 0;  // serial; 0 none
    uint64_t revision = 0;
    std::vector<Step> steps;
    // The steps made every draw: in list order, or by code when no two of
    // them share a register (their order then changes nothing).
    std::vector<Step> drawSteps;
    std::vector<float> frameValues;
    uint32_t reads = 0;       // which frame inputs the kept values read
    uint32_t lightSlots = 0;  // and which light slots
    // The light inputs of the steps made every draw (a slot's point, or
    // its direction, as the object-space codes carry them into the draw's
    // world), kept under the frame's inputs as the kept values are (their
    // slots and the front face join what the frame check compares): made
    // again only in a bind whose inputs differ. Bit k: slot k's point,
    // bit 8 + k: its direction.
    uint32_t drawLightSlots = 0;
    uint32_t drawLightsKnown = 0;
    float drawLightInputs[16][3] = {};
    bool disjoint = false;  // no step with a kept value shares a register with another
    bool frameKnown = false;
    FrameInputs made;
    // The register image as the last bind left it, and whether every kept
    // value went into it.
    const orvix::glrender::GPUConstantBuffer* image = nullptr;
    uint64_t imageStamp = 0;
    bool imageHolds = false;
  };

  Technique2* _owner = nullptr;
  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> _device;
  TextureStage _stages[kStages];
  TextureDef2 _textureDefs[kStages];
  int32_t _nStageCount = 0;
  uint32_t _nStreamMask = 0;
  orvix::glrender::Material _Material;
  bool _bEnableLight = true;
  bool _bEnableAlphaBlend = false;
  int32_t _nBlendOp = 0;
  int32_t _nSrcBlend = 4;
  int32_t _nDestBlend = 10;
  bool _bEnableZWrite = true;
  bool _bEnableZTest = true;
  int32_t _nZFunc = 0;
  float _fZBias = 0.0f;
  bool _bEnableAlphaTest = false;
  int32_t _nAlphaFunc = 2;
  float _fAlphaRef = 0.503f;
  bool _bEnableFog = true;
  bool _bOverrideFog = false;
  float _fogColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float _fFogStart = 0.0f;
  float _fFogEnd = 1.0f;
  float _fFogDensity = 1.0f;
  int32_t _nCullMode = 1;
  bool _bOverrideFillMode = false;
  int32_t _nFillMode = 0;
  bool _bEnableSpecular = false;
  bool _bSetLightDirToTFactor = false;
  bool _bEnableConstColor = false;
  // The pass draws with user clip plane 0 switched off (the render queue
  // turns an enabled plane off around the draw). No script reaches it.
  bool _bDisableClipPlane = false;
  orvix::glrender::DynamicVector _ConstColor;
  // Scripts reach it live; the drawing thread reads it through
  // currentConstColor.
  orvix::math::Vector4f _vCurrConstColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::string _sGPUProgram2VS;
  std::string _sGPUProgram2PS;
  orvix::utils::AutoRef<orvix::glrender::GPUProgram2> _vertexProgram;
  orvix::utils::AutoRef<orvix::glrender::GPUProgram2> _pixelProgram;

 private:
  void releaseStageTextures();
  uint32_t loadProgram(const std::string& name,
                       orvix::utils::AutoRef<orvix::glrender::GPUProgram2>& program);
  void applyStage(uint32_t index);
  void resetUnusedUnits();
  void applyFixedFunctionTail(const DrawContext* context, const PassDrawStates& states);

  mutable std::mutex drawLock_;
  TextureRef _stageTextures[kStages];

  CameraConstants cameraConstants_;
  ConstantPlan constantPlans_[2];  // by program kind
};

// The light direction (1, 1, 1) in the space of a world matrix, packed as
// the texture factor 0xAARRGGBB (alpha 255).
uint32_t LightDirectionFactor(const orvix::math::Matrix44f& world);

}  // namespace orvix::engine
