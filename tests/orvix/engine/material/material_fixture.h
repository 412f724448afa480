#pragma once
// The material tests' world: the kernel running, a recording device
// published as "$RenderDevice" whose textures and GPU programs the test
// makes and sets ready or not, the frame tick and frame interval set by the
// test, log lines captured, and the script interfaces registered.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "orvix/engine/material/material_source.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace orvix::test {

// A texture whose load state the test sets.
class StateTexture : public StubTexture {
 public:
  ~StateTexture() override {
    if (destroyed) *destroyed = true;
  }
  bool checkLoaded() override { return getState() == 3; }
  // Raised when the texture goes, for tests that watch its lifetime.
  std::shared_ptr<std::atomic<bool>> destroyed;
};

// A GPU program whose load state the test sets.
class StateProgram : public orvix::glrender::GPUProgram2 {
 public:
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
  bool checkLoaded() override { return getState() == 3; }
};

// The recording device with named textures and programs, recording the
// arguments of the calls the material tests look at.
class MaterialDevice : public RecordingDevice {
 public:
  std::map<std::string, AutoRef<StateTexture>> named;
  std::map<std::string, AutoRef<StateProgram>> programs;
  // The state of textures that LoadTextureFile and LoadTexture make.
  uint32_t newTextureState = 3;

  AutoRef<StateTexture> add(const std::string& name, uint32_t state = 3) {
    AutoRef<StateTexture> texture(
        dynamic_cast<StateTexture*>(q5Kernel_CreateObject("StateTexture").get()));
    texture->Detach();
    texture->SetName(name.c_str());
    texture->setState(state);
    named[name] = texture;
    return texture;
  }
  AutoRef<StateProgram> addProgram(const std::string& name, uint32_t state = 3) {
    AutoRef<StateProgram> program(
        dynamic_cast<StateProgram*>(q5Kernel_CreateObject("StateProgram").get()));
    program->setState(state);
    programs[name] = program;
    return program;
  }
  AutoRef<ITexture> FindTexture(const char* name) override {
    auto found = named.find(name);
    return found == named.end() ? nullptr : AutoRef<ITexture>(found->second.get());
  }
  AutoRef<ITexture> LoadTextureFile(const char* name, const char* file, uint32_t flags, int format,
                                    uint32_t priority) override {
    record("LoadTextureFile " + std::string(name) + " " + std::to_string(flags) + " " +
           std::to_string(format) + " " + std::to_string(static_cast<int32_t>(priority)));
    return AutoRef<ITexture>(add(name, newTextureState).get());
  }
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override {
    record("LoadTexture " + std::string(name));
    return AutoRef<ITexture>(add(name, newTextureState).get());
  }
  AutoRef<GPUProgram2> CreateGPUProgram(const char* name) override {
    record("CreateGPUProgram " + std::string(name));
    auto found = programs.find(name);
    return found == programs.end() ? nullptr : AutoRef<GPUProgram2>(found->second.get());
  }
  // Runs at the start of every BindTexture: a test holds a draw there, at
  // the moment it has its texture in hand.
  std::function<void(ITexture*)> onBind;
  void BindTexture(ITexture* texture) override {
    if (onBind) onBind(texture);
    record("BindTexture");
  }
  void BindBlankTexture() override { record("BindBlankTexture"); }
  void SetTextureFactor(uint32_t argb) override {
    char text[32];
    std::snprintf(text, sizeof(text), "SetTextureFactor %08X", argb);
    record(text);
  }
  void SetTextureConstColor(float r, float g, float b, float a, bool) override {
    char text[96];
    std::snprintf(text, sizeof(text), "SetTextureConstColor %g %g %g %g", r, g, b, a);
    record(text);
  }
};

// A node as the materials see it.
class TestMaterialSource : public orvix::engine::MaterialSource {
 public:
  int32_t priority = 0;
  orvix::math::Matrix44f world;
  std::map<std::string, orvix::glrender::ITexture*> textures;
  int32_t materialPriority() const override { return priority; }
  void* materialQuery(const char* name) override {
    auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second;
  }
  const orvix::math::Matrix44f& materialWorldMatrix() const override { return world; }
};

inline uint32_t g_materialTestInterval = 0;
inline uint32_t materialTestInterval() { return g_materialTestInterval; }

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    q5Kernel_RegisterObjectType("MaterialDevice", &createMaterialObject<MaterialDevice>,
                                &destroyMaterialObject<MaterialDevice>, typeId);
    q5Kernel_RegisterObjectType("StateTexture", &createMaterialObject<StateTexture>,
                                &destroyMaterialObject<StateTexture>, typeId);
    q5Kernel_RegisterObjectType("StateProgram", &createMaterialObject<StateProgram>,
                                &destroyMaterialObject<StateProgram>, typeId);
    device_ = AutoRef<MaterialDevice>(q5Kernel_CreateObject("MaterialDevice", "$RenderDevice"));
    ASSERT_TRUE(device_);
    orvix::engine::SetFrameIntervalSource(&materialTestInterval);
    g_materialTestInterval = 0;
    orvix::glrender::g_FrameTick = 1;
    log_.clear();
  }
  void TearDown() override {
    orvix::engine::SetFrameIntervalSource(nullptr);
    device_->SetObjectName(nullptr);
    device_ = nullptr;
  }
  // One frame of ms milliseconds.
  static void frame(uint32_t ms) {
    g_materialTestInterval = ms;
    orvix::glrender::g_FrameTick += ms;
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  int loggedCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  AutoRef<MaterialDevice> device_;
  CaptureAppender log_;

  template <class T>
  static orvix::kernel::q5Object* createMaterialObject() {
    return new T;
  }
  template <class T>
  static void destroyMaterialObject(orvix::kernel::q5Object* object) {
    delete dynamic_cast<T*>(object);
  }
};

}  // namespace orvix::test
