/*
 * Gives each queue test a fresh device, camera and collector, and puts back the process-wide state
 * that tests share. SetUp registers the classes, creates the device through the kernel under its
 * object name and then builds the collector; TearDown lets go of the collector and the shared
 * render data before the device. A test makes materials, shaders and boxes with the helpers,
 * queues them, and then either reads the buckets as they stand or draws and compares the device's
 * recorded calls. The device's getters answer from what its setters stored, so code that saves a
 * state, changes it and restores it can be followed in the record.
 */
#pragma once
// The render queue tests' world: the recording device as "$RenderDevice"
// with old-style shaders the test makes, scene test nodes, Skin2 materials
// built in code, textures with their serial numbers, a camera looking down
// -z from the origin, and a collector that uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "render_datas_fixture.h"
#include "support/scene_test_nodes.h"
#include "support/stub_texture.h"

namespace orvix::test {

using orvix::engine::MaterialVariants;
using orvix::engine::PassCamera;
using orvix::engine::RenderCollector;
using orvix::engine::RenderQueue;
using orvix::engine::RenderQueueEntry;
using orvix::engine::RenderSkin;
using orvix::engine::Skin2;
using orvix::engine::TexMapGroupList;
using orvix::math::Matrix44f;

// A device that hands out generic shader passes and finds the shaders the
// test registered by name. The states that the queue's drawing moves and
// restores are recorded with their values ("SetDepthBias -0.00025",
// "Scissor 1 2 3 4", "PushMatrix 0"), and the transforms, the clip plane
// and its switch answer what was set; the blend, alpha-test, lighting and
// material states are kept as set.
class QueueDevice : public PublishedRecordingDevice {
 public:
  // Owns the shaders. LookupShader and makeShader give out plain pointers, which stay good until
  // the name is registered again or the device goes.
  std::map<std::string, std::unique_ptr<orvix::glrender::IShader>> shaders;
  orvix::glrender::IShader* LookupShader(const char* name) override {
    // A null name is looked up as "", because a std::string must not be built from null.
    auto found = shaders.find(name != nullptr ? name : "");
    return found == shaders.end() ? nullptr : found->second.get();
  }
  // %g keeps six significant digits and drops trailing zeros: 1.0f gives "1" and 0.5f gives "0.5".
  // Values that differ only beyond the sixth digit give the same text, so a comparison of records
  // can't tell them apart.
  static std::string num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  void SetScissorRect(const int* rect) override {
    IRenderDevice::SetScissorRect(rect);
    record("Scissor " + std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " +
           std::to_string(rect[2]) + " " + std::to_string(rect[3]));
  }
  // One plane and one switch serve every index; the index is ignored here and in the three methods
  // below.
  bool IsClipPlaneEnabled(int) override { return clipPlaneOn; }
  void EnableClipPlane(int index, bool enable) override {
    clipPlaneOn = enable;
    record(std::string("EnableClipPlane ") + (enable ? "1" : "0"));
  }
  void GetClipPlane(int, float* a, float* b, float* c, float* d) override {
    *a = clipPlane[0], *b = clipPlane[1], *c = clipPlane[2], *d = clipPlane[3];
  }
  void SetClipPlane(int, float a, float b, float c, float d) override {
    clipPlane[0] = a, clipPlane[1] = b, clipPlane[2] = c, clipPlane[3] = d;
    record("SetClipPlane " + num(a) + " " + num(b) + " " + num(c) + " " + num(d));
  }
  void SetTransform(orvix::glrender::TransformType type, const float* matrix16) override {
    // A type outside 0 to 3 is still recorded but has no slot to be stored in; GetTransform then
    // leaves the caller's matrix untouched.
    if (type >= 0 && type < 4) {  // null stands for the identity
      if (matrix16 != nullptr)
        std::copy_n(matrix16, 16, transforms[type].data());
      else
        transforms[type].identity();
    }
    record("SetTransform " + std::to_string(type));
  }
  void GetTransform(orvix::glrender::TransformType type, float* matrix16) override {
    if (type >= 0 && type < 4) std::copy_n(transforms[type].data(), 16, matrix16);
  }
  void PushMatrix(orvix::glrender::TransformType type) override {
    // Saves a copy and leaves the current transform as it is, so drawing goes on with the same
    // matrix until the next SetTransform.
    if (type >= 0 && type < 4) stacks[type].push_back(transforms[type]);
    record("PushMatrix " + std::to_string(type));
  }
  void PopMatrix(orvix::glrender::TransformType type) override {
    // A pop without a matching push changes no transform but is still recorded, so a test can see
    // the imbalance in the calls.
    if (type >= 0 && type < 4 && !stacks[type].empty()) {
      transforms[type] = stacks[type].back();
      stacks[type].pop_back();
    }
    record("PopMatrix " + std::to_string(type));
  }
  void SetAmbientLight(uint32_t color, bool) override {
    ambientLight_ = color;
    // The record has only the name; the colour is kept in ambientLight_.
    record("SetAmbientLight");
  }
  void SetDepthBias(float bias, bool) override { record("SetDepthBias " + num(bias)); }
  void EnablePolygonOffset(bool enable) override {
    record(std::string("EnablePolygonOffset ") + (enable ? "1" : "0"));
  }
  void SetPolygonOffset(float factor) override { record("SetPolygonOffset " + num(factor)); }
  void SetColorMask(bool r, bool g, bool b, bool a, bool) override {
    // One digit for each channel in the order r, g, b, a: colour on with alpha off reads
    // "SetColorMask 1110".
    record(std::string("SetColorMask ") + (r ? "1" : "0") + (g ? "1" : "0") + (b ? "1" : "0") +
           (a ? "1" : "0"));
  }
  void EnableFog(bool enable, bool) override {
    record(std::string("EnableFog ") + (enable ? "1" : "0"));
  }
  void SetShader(orvix::glrender::IShader* shader) override {
    record(std::string("SetShader ") + (shader != nullptr ? shader->GetName() : "null"));
  }
  // The blend, alpha-test, lighting and material states last set, as a
  // draw finds them.
  struct HeldStates {
    bool alphaBlend = false;
    int src = 0, dest = 0;
    bool alphaTest = false;
    bool lighting = false;
    orvix::glrender::Material material;
  };
  void EnableAlphaBlend(bool enable, bool) override {
    // This and the next four setters record the bare name and keep the value in held, so a test
    // that cares about the value must read held at the moment of the draw.
    held.alphaBlend = enable;
    record("EnableAlphaBlend");
  }
  void SetBlendFunc(orvix::glrender::BlendFactor src, orvix::glrender::BlendFactor dest,
                    bool) override {
    held.src = src;
    held.dest = dest;
    record("SetBlendFunc");
  }
  void EnableAlphaTest(bool enable, bool) override {
    held.alphaTest = enable;
    record("EnableAlphaTest");
  }
  void EnableLighting(bool enable, bool) override {
    held.lighting = enable;
    record("EnableLighting");
  }
  void SetMaterial(const orvix::glrender::Material* material, bool) override {
    // Null keeps the material set before.
    if (material != nullptr) held.material = *material;
    record("SetMaterial");
  }
  HeldStates held;
  void SetShaderConstantF(int kind, int reg, const float* data, int count) override {
    // Only the first four floats are written out, whatever count says, so data must hold at least
    // four. A call for four registers starting at 8 shows register 8's values alone; a change in
    // registers 9 to 11 doesn't show in the text.
    record("SetShaderConstantF " + std::to_string(kind) + " " + std::to_string(reg) + " " +
           num(data[0]) + " " + num(data[1]) + " " + num(data[2]) + " " + num(data[3]));
  }

  bool clipPlaneOn = false;
  float clipPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  Matrix44f transforms[4];
  std::vector<Matrix44f> stacks[4];
  orvix::glrender::IShaderPass* AllocShaderPass() override {
    return orvix::glrender::CreateShaderPass(this);
  }
  // Counterpart of AllocShaderPass: the pass came from CreateShaderPass and ends here.
  void FreeShaderPass(orvix::glrender::IShaderPass* pass) override { delete pass; }
};

// An old-style skin made in code.
class TestSkin : public RenderSkin {
 public:
  uint32_t state = 3;
  std::string shader;
  TexMapGroupList groups;
  uint32_t updateLoadState() override { return state; }
  // The pointer is into the shader string, so it goes stale when a test assigns a new name.
  const char* shaderName() const override { return shader.c_str(); }
  const TexMapGroupList& texMapGroups() const override { return groups; }
};

// Adds nothing to StubTexture, but as a type of its own it gets its own registration in
// registerOnce.
class QueueTexture : public StubTexture {};

// The pass and technique switches of a test material.
struct QueuePassSetup {
  // The defaults describe an opaque pass that writes depth and takes fog; a test sets only the
  // switches it is about.
  bool blend = false;
  bool alphaTest = false;
  bool zWrite = true;
  bool fog = true;
  bool refraction = false;
  bool cartoon = false;
};

// GoogleTest makes a new fixture object for each test, but the kernel's types, the material
// variants, the frame tick and the pending-update list outlive it. SetUp and TearDown therefore
// set the shared values explicitly, so that no test depends on which one ran before.
class RenderQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    registerSceneTestClasses();
    orvix::glrender::RegisterRenderClasses();
    Skin2::registerClass();
    registerOnce<QueueDevice>("QueueDevice");
    registerOnce<TestSkin>("TestSkin");
    registerOnce<QueueTexture>("QueueTexture");
    // Creation goes by class name, so the registrations above must come first.
    device_ = AutoRef<QueueDevice>(q5Kernel_CreateObject("QueueDevice", "$RenderDevice"));
    ASSERT_TRUE(device_);
    device = device_.get();
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::SetMaterialVariants(MaterialVariants());
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    // The angle is a quarter turn in radians and the aspect is 1, so the view reaches as far to
    // each side as it is deep: at z = -5 it spans x and y from -5 to 5. Depths from 0.5 to 1000
    // are in view.
    camera.setPerspective(1.5707964f, 1.0f, 0.5f, 1000.0f);
    collector = std::make_unique<RenderCollector>();
    // A plain pointer to the fixture's own camera, which outlives the collector.
    collector->_mainCamera = &camera;
    // The list is static and holds plain pointers to render data, so entries left from an earlier
    // test could point at freed objects.
    RenderQueue::pendingUpdates().clear();
  }
  void TearDown() override {
    collector.reset();
    RenderQueue::pendingUpdates().clear();
    orvix::engine::SetMaterialVariants(MaterialVariants());
    orvix::engine::releaseSharedRenderDatas();  // their arrays belong to this device
    // Takes the name off explicitly, so that the next test's "$RenderDevice" doesn't depend on the
    // last reference to this one being gone.
    device_->SetObjectName(nullptr);
    device_ = nullptr;
  }

  template <class T>
  static void registerOnce(const char* name) {
    // The static is one per T and its initialiser runs once per process, so SetUp can call this
    // for every test. A second call for the same T under another name registers nothing.
    static const bool registered = [name] {
      q5Kernel_RegisterObjectType(
          name, [] { return static_cast<orvix::kernel::q5Object*>(new T); },
          [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
          &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
      return true;
    }();
    (void)registered;
  }
  // The object is made by name and T only types the reference, so className must name a class that
  // is a T.
  template <class T>
  static AutoRef<T> create(const char* className) {
    return AutoRef<T>(q5Kernel_CreateObject(className));
  }

  using PassSetup = QueuePassSetup;
  // A ready material with one technique "default" of one pass.
  static Skin2::Ref makeSkin2(uint32_t shaderId, const PassSetup& setup = QueuePassSetup()) {
    Skin2::Ref skin = create<Skin2>("Skin2");
    skin->_nShaderId = shaderId;
    // The technique and the pass belong to the skin; these are borrowed pointers.
    orvix::engine::Technique2* technique = skin->addNewTech("default");
    technique->_bEnableRefraction = setup.refraction;
    technique->_bEnableCartoon = setup.cartoon;
    orvix::engine::Pass2* pass = technique->addPass();
    pass->_bEnableAlphaBlend = setup.blend;
    pass->_bEnableAlphaTest = setup.alphaTest;
    pass->_bEnableZWrite = setup.zWrite;
    pass->_bEnableFog = setup.fog;
    return skin;
  }
  // An old-style shader of one pass registered on the device.
  orvix::glrender::IShader* makeShader(const std::string& name, bool blend, bool alphaTest) {
    auto shader = std::make_unique<orvix::glrender::IShader>(name.c_str(), device);
    orvix::glrender::IShaderPass* pass = shader->AddPass();
    pass->Desc().SetAlphaEnable(blend);
    pass->Desc().SetAlphaTestEnable(alphaTest);
    // Taken before the move, which leaves shader empty. Using a name again destroys the shader
    // registered under it, and with it the pointer returned earlier.
    orvix::glrender::IShader* raw = shader.get();
    device->shaders[name] = std::move(shader);
    return raw;
  }
  AutoRef<QueueTexture> makeTexture() { return create<QueueTexture>("QueueTexture"); }
  // A group whose layer 0 shows the texture.
  AutoRef<orvix::glrender::TexMapGroup> makeGroup(orvix::glrender::ITexture* texture) {
    auto group = create<orvix::glrender::TexMapGroup>("TexMapGroup");
    auto map = create<orvix::glrender::INormalTexMap>("INormalTexMap");
    map->SetTexture(AutoRef<orvix::glrender::ITexture>(texture));
    group->SetlayerCount(1);
    // The local reference to the map ends on return, so from then on the group keeps it alive.
    group->SetlayerTexMap(0, map.get());
    return group;
  }
  // A unit box of render data centred on the point.
  static std::unique_ptr<RenderDatas> boxAt(float x, float y, float z, float half = 0.5f) {
    auto data = std::make_unique<RenderDatas>();
    // The second argument is half the side: boxAt(0, 0, -5) spans z from -5.5 to -4.5. Queue
    // entries hold plain pointers to render data, so the caller must keep the result for as long
    // as it is queued.
    data->setBoundingBox({x, y, z}, {half, half, half});
    return data;
  }
  // Every entry of every list of a bucket, with the list's name.
  static std::vector<std::pair<std::string, RenderQueueEntry*>> entries(RenderQueue& queue,
                                                                        int bucket) {
    // The pointers are borrowed from the queue and no longer valid once it is cleared. Lists
    // follow each other in the fixed order below, and nothing is sorted here: the result shows
    // each list in the order it has at the time.
    std::vector<std::pair<std::string, RenderQueueEntry*>> out;
    orvix::engine::RenderBucket& b = queue.bucket(bucket);
    for (auto& [key, entry] : b._byPriority) out.emplace_back("priority", entry);
    for (auto& [key, entry] : b._byState) out.emplace_back("state", entry);
    for (RenderQueueEntry* entry : b._blended) out.emplace_back("blended", entry);
    for (RenderQueueEntry* entry : b._unsorted) out.emplace_back("unsorted", entry);
    for (RenderQueueEntry* entry : b._hud) out.emplace_back("hud", entry);
    return out;
  }
  static size_t totalEntries(RenderQueue& queue) {
    size_t count = 0;
    for (int bucket = 0; bucket < RenderQueue::kBucketCount; ++bucket)
      count += entries(queue, bucket).size();
    return count;
  }
  // Counts lines and not occurrences: a line that holds the text twice adds one, and an empty text
  // matches every line.
  int loggedCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log.lines())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  // The same object as device_, as a plain pointer for the tests; the private reference is what
  // keeps it alive.
  QueueDevice* device = nullptr;
  PassCamera camera;
  std::unique_ptr<RenderCollector> collector;
  CaptureAppender log;
  Matrix44f identity;

 private:
  AutoRef<QueueDevice> device_;
};

}  // namespace orvix::test
