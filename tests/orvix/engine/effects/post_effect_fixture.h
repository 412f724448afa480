#pragma once
// The post-effect tests' world: the recording device published as
// "$RenderDevice" (textures of the sizes asked for, render targets,
// viewports, transforms, stage bindings, pixel-program constants and pass
// applications recorded in order), the twelve effect classes registered,
// and material scripts that give every technique of the effects one pass
// whose pixel program is named after the technique; a technique listed in
// the script table "missingTechniques" is left out.
#include <gtest/gtest.h>
#include <lua.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/effects/post_effect_classes.h"
#include "orvix/engine/effects/post_effect_queue.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/material_script_bindings.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace orvix::test {

inline const char* const kPostEffectMaterials = R"lua(
postEffectCreations = {}
missingTechniques = {}
local function fill(kind, techniques)
  postEffectCreations[kind] = (postEffectCreations[kind] or 0) + 1
  local skin = orvix_load.skin2
  for _, name in ipairs(techniques) do
    if not missingTechniques[name] then
      local pass = skin:addNewTech(name):addPass()
      pass._sGPUProgram2PS = name
      -- Three stages whose textures the queue binds (mode 4: none of the
      -- material's own).
      pass._nStageCount = 3
      for stage = 0, 2 do pass:getTextureDef(stage)._nGetTextureMode = 4 end
    end
  end
end
function createSkin2_PostEffectCommon()
  fill("Common", {"emboss", "mosaic", "gauss_smooth", "sharpen", "water_color", "invert_color",
                  "gray", "dof_blur", "dof", "ssao"})
end
function createSkin2_PostEffectBloom()
  fill("Bloom", {"bloom_exposure", "bloom_blur_x", "bloom_blur_y", "gray", "hdr_luminance",
                 "hdr_exposure", "hdr_blur_x", "hdr_blur_y"})
end
function createSkin2_PostEffectVolumnLight()
  fill("VolumnLight", {"darkmap", "sun_streaks", "occlusion", "blend"})
end
function createSkin2_ReadDepth() fill("ReadDepth", {"read_depth"}) end
)lua";

// A texture of a size, named as the queue named it; reloading it gives it
// the new size.
class SizedTexture : public StubTexture {
 public:
  bool LoadTexImage(const void*, uint32_t width, uint32_t height, uint32_t, int32_t) override {
    SetSize(width, height, 1);
    return true;
  }
};

// A pixel program named after its technique, already on the device, with
// the constants the test gave its name.
class NamedProgram : public orvix::glrender::GPUProgram2 {
 public:
  explicit NamedProgram(std::string name) : label(std::move(name)) {
    type = 1;
    setState(orvix::kernel::RES_STATE_ON_DEVICE);
  }
  std::string label;
};

class PostEffectDevice : public RecordingDevice {
 public:
  // The constants (name, register) each program of a technique gets.
  std::map<std::string, std::vector<std::pair<std::string, int>>> programConstants;
  std::deque<std::unique_ptr<SizedTexture>> textures;
  std::deque<std::unique_ptr<NamedProgram>> programs;

  static std::string label(ITexture* texture) {
    return texture == nullptr ? "none" : texture->GetName();
  }
  AutoRef<ITexture> CreateTexture(const char* name, const void*, uint32_t width, uint32_t height,
                                  uint32_t, int format, uint32_t flags) override {
    // Named by creation order ("t1", "t2", ...), so records read alike in
    // every run; the scene depth, which is found by its name, keeps it.
    const bool named = name != nullptr && std::string(name) == "$SceneDepth";
    auto texture = std::make_unique<SizedTexture>();
    texture->SetName(named ? name : ("t" + std::to_string(++numbered_)).c_str());
    texture->SetSize(width, height, 1);
    texture->SetFormat(format);
    texture->SetTypeFlags(flags);
    record("CreateTexture " + std::string(texture->GetName()) + " " + std::to_string(width) + "x" +
           std::to_string(height) + " " + std::to_string(format) + " " + hex(flags));
    textures.push_back(std::move(texture));
    return textures.back().get();
  }
  bool SetRenderTarget(ITexture* target) override {
    record("target " + label(target));
    target_ = target;
    return true;
  }
  AutoRef<ITexture> GetRenderTarget() override {
    record("GetRenderTarget");
    return target_;
  }
  void SetViewport(int x, int y, int width, int height) override {
    record("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
           " " + std::to_string(height));
    RecordingDevice::SetViewport(x, y, width, height);
  }
  void SetTransform(TransformType type, const float* matrix16) override {
    if (matrix16 == nullptr || type < 0 || type > 2)
      return record("transform " + std::to_string(type));
    record("transform " + std::to_string(type) + (isIdentity(matrix16) ? " identity" : " other"));
    std::copy(matrix16, matrix16 + 16, transforms_[type]);
  }
  void GetTransform(TransformType type, float* matrix16) override {
    if (type >= 0 && type <= 2) std::copy(transforms_[type], transforms_[type] + 16, matrix16);
  }
  void ActivateTextureLayer(int layer) override { stage_ = layer; }
  void BindTexture(ITexture* texture) override {
    record("stage " + std::to_string(stage_) + " " + label(texture));
  }
  // "constant fExposureParam 0 1 1.2 0 0 0" (name as the program knows the
  // register, register, count, values).
  void SetShaderConstantF(int kind, int reg, const float* data, int count) override {
    std::string call = "constant " + std::to_string(kind) + " " + std::to_string(reg) + " " +
                       std::to_string(count);
    for (int i = 0; i < count * 4; ++i) {
      char value[24];
      std::snprintf(value, sizeof value, " %g", data[i]);
      call += value;
    }
    record(call);
    constants.push_back(std::vector<float>(data, data + count * 4));
  }
  AutoRef<GPUProgram2> CreateGPUProgram(const char* name) override {
    programs.push_back(std::make_unique<NamedProgram>(name));
    NamedProgram* program = programs.back().get();
    for (const auto& [constant, reg] : programConstants[name])
      program->addConstantAsm(constant.c_str(), -1, reg);
    return program;
  }
  void BindGPUProgram(GPUProgram2* program) override {
    auto* named = dynamic_cast<NamedProgram*>(program);
    record("apply " + (named != nullptr ? named->label : std::string("other")));
  }
  void Clear(bool color, bool depth, bool stencil) override {
    record(std::string("Clear") + (color ? " colour" : "") + (depth ? " depth" : "") +
           (stencil ? " stencil" : ""));
  }
  void SetClearColor(uint32_t abgr) override { record("SetClearColor " + hex(abgr)); }
  // The last constant values sent, in order.
  std::vector<std::vector<float>> constants;

  // The calls with the prefixes given, in order.
  std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
      for (const char* prefix : prefixes)
        if (call.rfind(prefix, 0) == 0) {
          kept.push_back(call);
          break;
        }
    return kept;
  }

 private:
  static bool isIdentity(const float* m) {
    for (int i = 0; i < 16; ++i)
      if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
  }
  ITexture* target_ = nullptr;
  int stage_ = 0;
  size_t numbered_ = 0;
  float transforms_[3][16] = {};
};

class PostEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::Skin2::registerClass();
    RegisterMaterialScriptBindings();
    static const bool registered = [] {
      orvix::engine::registerPostEffectClasses();
      orvix::engine::registerEngineObjectTypes();
      return true;
    }();
    (void)registered;
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kPostEffectMaterials));
    device = std::make_unique<PostEffectDevice>();
    // The constants of the effects' programs, where the effects set them.
    device->programConstants = {
        {"bloom_exposure", {{"fExposureParam", 0}}},
        {"bloom_blur_x", {{"vWeight_Offset", 0}}},
        {"bloom_blur_y", {{"vWeight_Offset", 0}, {"vBlendRatio", 15}}},
        {"hdr_exposure", {{"fExposureParam", 0}}},
        {"hdr_blur_x", {{"vWeight_Offset", 0}}},
        {"hdr_blur_y", {{"vWeight_Offset", 0}, {"vBlendParam", 15}}},
        {"sun_streaks", {{"vScreenLightPos", 0}}},
        {"occlusion", {{"vScreenLightPos", 1}}},
        {"dof", {{"vDoFParam", 2}}},
    };
    device->addRef();
    device->SetObjectName("$RenderDevice");
    pixelOrigin_ = orvix::glrender::GetRenderConfig()->topLeftPixelOrigin;
    orvix::glrender::GetRenderConfig()->topLeftPixelOrigin = 0;
    queue = std::make_unique<orvix::engine::PostEffectQueue>();
    camera.setViewport(0, 0, 800, 600);
    collector._mainCamera = &camera;
    queue->beginFrame(&collector);
  }
  void TearDown() override {
    queue.reset();
    collector._mainCamera = nullptr;
    orvix::glrender::GetRenderConfig()->topLeftPixelOrigin = pixelOrigin_;
    device->SetObjectName(nullptr);
  }

  // Leaves the techniques out of the materials made from now on.
  static void leaveOut(std::initializer_list<const char*> techniques) {
    std::string text = "missingTechniques = {";
    for (const char* name : techniques) text += std::string("[\"") + name + "\"] = true, ";
    ASSERT_TRUE(LuaManager::getInstance()->DoString((text + "}").c_str()));
  }
  void add(std::initializer_list<const char*> names) {
    for (const char* name : names) queue->addPostEffect(name);
  }
  // One frame: prepared (twice, so depth materials made on the first are
  // ready with their texture on the second), then rendered; the calls of
  // the render alone are kept.
  void frame(int width = 800, int height = 600) {
    device->viewport[2] = width;
    device->viewport[3] = height;
    queue->prepare(device.get());
    queue->prepare(device.get());
    device->calls.clear();
    device->constants.clear();
    queue->render(device.get());
  }
  std::vector<std::string> applied() const { return device->only({"apply"}); }
  // A number the script state computes (-9999 when it fails).
  static double luaNumber(const char* expression) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    const std::string text = std::string("probe_value = ") + expression;
    if (!LuaManager::getInstance()->DoString(text.c_str())) return -9999;
    lua_getglobal(L, "probe_value");
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
  }
  // The directional sun of the collector's first light, shining along the
  // direction (the sun lies opposite it).
  void setSun(float x, float y, float z) {
    collector._lights.clear();
    collector._lightCount = 0;
    orvix::engine::LightRecord* light = collector.addLight(true, 0.0f);
    light->direction[0] = x;
    light->direction[1] = y;
    light->direction[2] = z;
  }

  std::unique_ptr<PostEffectDevice> device;
  std::unique_ptr<orvix::engine::PostEffectQueue> queue;
  orvix::engine::PassCamera camera;
  orvix::engine::RenderCollector collector;
  CaptureAppender log;

 private:
  uint8_t pixelOrigin_ = 0;
};

}  // namespace orvix::test
