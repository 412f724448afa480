// Automatic constants of a pass's GPU programs on the recording device:
// every code with and without the batch and the collector, lights by slot
// and in arrays with their defaults and counts, screen-space batches, the
// shadow matrix with and without the extra matrix, clip plane 0, texture
// sizes, the first pass's texture matrix and constant colour, node
// attributes, material variables and both hooks, a singular world matrix,
// and every attribute value type with its caps.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "material_fixture.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/attrib_value.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::DrawContext;
using orvix::engine::Pass2;
using orvix::glrender::GPUProgramConstant;
using orvix::glrender::LightDesc;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;

// One constant operation: "F" vectors, "M" matrices, "I" integer vectors.
struct SentConstants {
  std::string call;
  int kind = 0;
  int reg = 0;
  std::vector<float> values;
  friend bool operator==(const SentConstants& a, const SentConstants& b) {
    if (a.call != b.call || a.kind != b.kind || a.reg != b.reg ||
        a.values.size() != b.values.size())
      return false;
    for (size_t i = 0; i < a.values.size(); ++i)
      if (std::fabs(a.values[i] - b.values[i]) > 1e-5f) return false;
    return true;
  }
  friend std::ostream& operator<<(std::ostream& out, const SentConstants& s) {
    out << s.call << " " << s.kind << " r" << s.reg << " (";
    for (float v : s.values) out << " " << v;
    return out << " )";
  }
};
using SentList = std::vector<SentConstants>;

// A texture of a given size.
class ConstantsTexture : public StubTexture {
 public:
  void setSize(uint32_t w, uint32_t h, uint32_t d) {
    width_ = w;
    height_ = h;
    depth_ = d;
  }
};

// The recording device, answering the states the constants read; its
// constant operations fill the base's register buffers.
class StateDevice : public RecordingDevice {
 public:
  FrontFace frontFace = FRONTFACE_CCW;
  bool clipEnabled = false;
  float clipPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float fog[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.02f, 10.0f, 60.0f};  // colour, density, start, end
  std::map<int, AutoRef<ITexture>> bound;

  FrontFace GetFrontFace() override { return frontFace; }
  bool IsClipPlaneEnabled(int index) override { return index == 0 && clipEnabled; }
  void GetClipPlane(int, float* a, float* b, float* c, float* d) override {
    *a = clipPlane[0];
    *b = clipPlane[1];
    *c = clipPlane[2];
    *d = clipPlane[3];
  }
  void GetFogColor(float* r, float* g, float* b, float* a) override {
    *r = fog[0];
    *g = fog[1];
    *b = fog[2];
    *a = fog[3];
  }
  float GetFogDensity() override { return fog[4]; }
  float GetFogStart() override { return fog[5]; }
  float GetFogEnd() override { return fog[6]; }
  // One fog value (colour, density, start, end), as a setter changes it.
  void setFog(int index, float value) {
    fog[index] = value;
    FogChanged();
  }
  AutoRef<ITexture> GetBoundTexture(int layer) override {
    auto found = bound.find(layer);
    return found == bound.end() ? nullptr : found->second;
  }
};

// Records each constant operation with its values.
class ConstantsDevice : public StateDevice {
 public:
  SentList sent;
  std::vector<int> commits;

  void SetShaderConstantF(int kind, int reg, const float* data, int count) override {
    sent.push_back({"F", kind, reg, std::vector<float>(data, data + 4 * count)});
  }
  void SetShaderConstantMatrices(int kind, int reg, const float* data, int count) override {
    sent.push_back({"M", kind, reg, std::vector<float>(data, data + 16 * count)});
  }
  void SetShaderConstantI(int kind, int reg, const int* data, int count) override {
    sent.push_back({"I", kind, reg, std::vector<float>(data, data + 4 * count)});
  }
  void CommitShaderConstants(int kind) override { commits.push_back(kind); }
};

// Hands out its register buffer, as the OpenGL device does, so that the
// pass writes the values into it directly.
class ImageDevice : public StateDevice {
 public:
  GPUConstantBuffer* ConstantImage(int kind) override { return ConstantBuffer(kind); }
};

// And keeps a fog stamp, as the OpenGL device does.
class StampedImageDevice : public ImageDevice {
 public:
  StampedImageDevice() { KeepFogStamp(); }
};

Matrix44f rows(std::initializer_list<float> values) {
  float m[16];
  std::copy(values.begin(), values.end(), m);
  return Matrix44f(m);
}

Matrix44f times(const Matrix44f& a, const Matrix44f& b) {
  Matrix44f out;
  Matrix44f::Multiply(out, a, b);
  return out;
}

// A draw whose parts a test switches off: the batch (entry) and the
// collector. The drawn world W differs from the entry's own E, so a code
// that takes the wrong one shows it.
class TestDraw : public DrawContext {
 public:
  bool entry = true;
  bool collector = true;
  bool screen = false;
  bool extraOn = false;
  Matrix44f drawn = rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1});
  Matrix44f own;  // E: set in the constructor
  Matrix44f projection = rows({1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, -0.2f, 0, 0, -1, 0});
  Matrix44f toCamera = rows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -10, 0, 0, 0, 1});  // V
  Matrix44f fromCamera;                                                            // C
  Matrix44f extra = rows({1, 0, 0, 0, 0, 1, 0, 7, 0, 0, 1, 0, 0, 0, 0, 1});
  LightDesc lights[4];
  bool lit[4] = {true, true, true, false};
  float ambient[3] = {0.2f, 0.3f, 0.4f};
  float environment[3] = {1.0f, 2.0f, 3.0f};
  std::map<std::string, AttribValue> attributes;
  mutable std::vector<std::string> hooks;

  TestDraw() {
    own.MakeTranslation(5.0f, 0.0f, 0.0f);
    orvix::math::InvertMatrix44(fromCamera, toCamera);
    LightDesc& point = lights[0];
    point.type = orvix::glrender::LIGHT_POINT;
    set3(point.position, 3, 4, 5);
    set4(point.diffuse, 0.1f, 0.2f, 0.3f, 0.4f);
    set4(point.specular, 0.5f, 0.6f, 0.7f, 0.8f);
    set3(point.attenuation, 0.9f, 0.05f, 0.01f);
    point.spotCutoff = 30.0f;
    point.spotExponent = 2.0f;
    point.range = 50.0f;
    LightDesc& sun = lights[1];
    sun.type = orvix::glrender::LIGHT_DIRECTIONAL;
    set3(sun.position, 7, 8, 9);
    set3(sun.direction, 0, 0, -1);
    set4(sun.diffuse, 0.9f, 0.8f, 0.7f, 0.6f);
    LightDesc& spot = lights[2];
    spot.type = orvix::glrender::LIGHT_SPOT;
    set3(spot.position, 4, 5, 6);
    set3(spot.attenuation, 1.0f, 0.5f, 0.25f);
  }
  const Matrix44f* worldMatrix() const override { return entry ? &own : nullptr; }
  const Matrix44f* projectionMatrix() const override { return entry ? &projection : nullptr; }
  const Matrix44f* viewMatrix() const override { return collector ? &fromCamera : nullptr; }
  const Matrix44f* inverseViewMatrix() const override { return collector ? &toCamera : nullptr; }
  const LightDesc* light(int slot) const override {
    return collector && slot >= 0 && slot < 4 && lit[slot] ? &lights[slot] : nullptr;
  }
  float environmentValue(int index) const override { return index == 0 ? 0.5f : 0.25f; }
  const float* environmentVector() const override { return environment; }
  bool drawWorld(Matrix44f* world) const override {
    if (!entry || !collector) return false;
    *world = drawn;
    return true;
  }
  bool screenSpace() const override { return screen; }
  const Matrix44f* extraMatrix() const override { return extraOn ? &extra : nullptr; }
  const float* ambientColor() const override { return ambient; }
  bool nodeAttribute(const char* name, AttribValue& value) const override {
    auto found = attributes.find(name);
    if (found == attributes.end()) return false;
    value = found->second;
    return true;
  }
  void nodeConstants(IRenderDevice*, orvix::glrender::GPUProgram2*,
                     GPUProgramConstant* constant) const override {
    hooks.push_back("node " + constant->name);
  }
  void renderDataConstants(IRenderDevice*, orvix::glrender::GPUProgram2*,
                           GPUProgramConstant* constant) const override {
    hooks.push_back("render data " + constant->name);
  }

 private:
  static void set3(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
  }
  static void set4(float* v, float x, float y, float z, float w) {
    set3(v, x, y, z);
    v[3] = w;
  }
};

std::vector<float> of(const Matrix44f& m) { return std::vector<float>(m.data(), m.data() + 16); }

class PassConstantsTest : public MaterialTest {
 protected:
  void SetUp() override {
    MaterialTest::SetUp();
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    q5Kernel_RegisterObjectType("ConstantsDevice", &createMaterialObject<ConstantsDevice>,
                                &destroyMaterialObject<ConstantsDevice>, typeId);
    q5Kernel_RegisterObjectType("ConstantsProgram", &createMaterialObject<StateProgram>,
                                &destroyMaterialObject<StateProgram>, typeId);
    q5Kernel_RegisterObjectType("ConstantsTexture", &createMaterialObject<ConstantsTexture>,
                                &destroyMaterialObject<ConstantsTexture>, typeId);
    q5Kernel_RegisterObjectType("ConstantsBufferDevice", &createMaterialObject<StateDevice>,
                                &destroyMaterialObject<StateDevice>, typeId);
    q5Kernel_RegisterObjectType("ConstantsImageDevice", &createMaterialObject<ImageDevice>,
                                &destroyMaterialObject<ImageDevice>, typeId);
    q5Kernel_RegisterObjectType("ConstantsStampedDevice", &createMaterialObject<StampedImageDevice>,
                                &destroyMaterialObject<StampedImageDevice>, typeId);
    device = AutoRef<ConstantsDevice>(q5Kernel_CreateObject("ConstantsDevice"));
    ASSERT_TRUE(device);
    program = AutoRef<StateProgram>(q5Kernel_CreateObject("ConstantsProgram"));
    ASSERT_TRUE(program);
    pass._device = device.get();
    savedShadows_ = orvix::engine::GetShadowDrawCopies();
  }
  void TearDown() override {
    orvix::engine::GetShadowDrawCopies() = savedShadows_;
    pass._device = nullptr;
    program = nullptr;
    device = nullptr;
    MaterialTest::TearDown();
  }
  // The constant operations of one bind of a program holding one constant
  // (register 4).
  SentList bindOne(int32_t tag, const std::string& defText = "",
                   const DrawContext* context = nullptr, int32_t registerCount = 4,
                   const std::string& name = "c") {
    program->mutableConstants().clear();
    GPUProgramConstant c;
    c.tag = tag;
    c.name = name;
    c.defText = defText;
    c.registerIndex = 4;
    c.registerCount = registerCount;
    program->mutableConstants().push_back(c);
    device->sent.clear();
    device->commits.clear();
    pass.bindAutomaticConstants(program.get(), context);
    EXPECT_EQ(device->commits, std::vector<int>{0}) << "one commit a bind, tag " << tag;
    return device->sent;
  }
  // A constant of the program's list: code, argument text, first register
  // and register count.
  struct Listed {
    int32_t tag;
    const char* defText;
    int32_t reg;
    int32_t registerCount;
  };
  // The program's list becomes these constants, in this order.
  void listConstants(const std::vector<Listed>& list) {
    program->mutableConstants().clear();
    for (const Listed& code : list) {
      GPUProgramConstant c;
      c.tag = code.tag;
      c.name = "c" + std::to_string(code.reg);
      c.defText = code.defText;
      c.registerIndex = code.reg;
      c.registerCount = code.registerCount;
      program->mutableConstants().push_back(c);
    }
  }
  static AutoRef<ITexture> sizedTexture(uint32_t w, uint32_t h, uint32_t d) {
    AutoRef<ConstantsTexture> texture(q5Kernel_CreateObject("ConstantsTexture"));
    texture->Detach();
    texture->setSize(w, h, d);
    return AutoRef<ITexture>(texture.get());
  }
  static SentList vec(std::vector<float> values) { return {{"F", 0, 4, std::move(values)}}; }
  static SentList mat(const Matrix44f& m) { return {{"M", 0, 4, of(m)}}; }
  // What a value sends to a constant with that register count.
  SentList sentFor(const AttribValue& value, int32_t registerCount) {
    GPUProgramConstant c;
    c.registerIndex = 4;
    c.registerCount = registerCount;
    device->sent.clear();
    Pass2::bindConstantFromValue(device.get(), value, program.get(), c);
    return device->sent;
  }

  AutoRef<ConstantsDevice> device;
  AutoRef<StateProgram> program;
  Pass2 pass;
  TestDraw draw;

 private:
  orvix::engine::ShadowDrawCopies savedShadows_;
};

TEST_F(PassConstantsTest, ArgumentIndexIsTheFirstDigit) {
  const struct {
    const char* text;
    int32_t index;
  } cases[] = {{"", 0}, {"3", 3}, {"12", 1}, {"a3", 0}, {"x3", 0}, {"9z", 9}};
  for (const auto& c : cases) {
    GPUProgramConstant constant;
    constant.defText = c.text;
    EXPECT_EQ(constant.argumentIndex(), c.index) << c.text;
  }
}

TEST_F(PassConstantsTest, TransformCodes) {
  const Matrix44f& W = draw.drawn;
  const Matrix44f& V = draw.toCamera;
  const Matrix44f& P = draw.projection;
  const Matrix44f& E = draw.own;
  orvix::engine::GetShadowDrawCopies().matrices[0] =
      rows({0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1});
  const Matrix44f& S = orvix::engine::GetShadowDrawCopies().matrices[0];
  Matrix44f N = W;  // rows scaled to unit length
  for (int i : {0, 5, 10}) N.data()[i] = 1.0f;
  const struct {
    int32_t tag;
    SentList expected;
  } cases[] = {
      {0, mat(W)},
      {6, mat(V)},
      {7, mat(draw.fromCamera)},
      {10, mat(P)},
      {120, mat(P)},
      {14, mat(times(P, V))},
      {18, mat(times(V, W))},
      {22, mat(times(P, times(V, W)))},
      {118, mat(times(P, times(V, W)))},
      {117, mat(times(V, N))},
      {110, mat(times(S, E))},
      {119, mat(times(S, E))},
      {94, vec({0, 0, -1, 1})},
  };
  for (const auto& c : cases) EXPECT_EQ(bindOne(c.tag, "", &draw), c.expected) << c.tag;

  draw.extraOn = true;
  EXPECT_EQ(bindOne(110, "", &draw), mat(times(S, times(draw.extra, E))));

  draw.screen = true;
  for (int32_t tag : {18, 117}) EXPECT_EQ(bindOne(tag, "", &draw), mat(Matrix44f())) << tag;
  for (int32_t tag : {22, 118}) EXPECT_EQ(bindOne(tag, "", &draw), mat(P)) << tag;
  EXPECT_EQ(bindOne(0, "", &draw), mat(W)) << "screen space changes only the view codes";
}

TEST_F(PassConstantsTest, CodesNeedingABatchOrACollectorAreSkippedWithoutThem) {
  // Code → (needs the batch, needs the collector).
  const struct {
    int32_t tag;
    bool entry;
    bool collector;
  } cases[] = {{0, true, true},    {6, false, true},    {7, false, true},   {10, true, false},
               {14, true, true},   {18, true, true},    {22, true, true},   {117, true, true},
               {110, true, true},  {94, false, true},   {34, false, true},  {109, false, true},
               {108, false, true}, {35, false, true},   {39, false, true},  {40, true, true},
               {41, false, true},  {42, false, true},   {43, true, true},   {44, false, true},
               {47, false, true},  {49, false, true},   {51, true, true},   {52, false, true},
               {27, false, false}, {28, false, false},  {30, false, false}, {70, false, false},
               {86, false, false}, {111, false, false}, {113, false, false}};
  for (const auto& c : cases) {
    for (int mode = 0; mode < 4; ++mode) {
      draw.entry = (mode & 1) != 0;
      draw.collector = (mode & 2) != 0;
      const bool expected = (!c.entry || draw.entry) && (!c.collector || draw.collector);
      EXPECT_EQ(bindOne(c.tag, "", &draw).size(), expected ? 1u : 0u)
          << "tag " << c.tag << " entry " << draw.entry << " collector " << draw.collector;
    }
  }
  // Without any context the same codes as without both.
  EXPECT_TRUE(bindOne(0).empty());
  EXPECT_EQ(bindOne(30).size(), 1u);
}

TEST_F(PassConstantsTest, OneSlotLightCodes) {
  const struct {
    int32_t tag;
    const char* slot;
    FrontFace face;
    std::vector<float> expected;
  } cases[] = {
      {35, "", FRONTFACE_CCW, {0.1f, 0.2f, 0.3f, 0.4f}},
      {35, "a3", FRONTFACE_CCW, {0.1f, 0.2f, 0.3f, 0.4f}},  // not a digit: slot 0
      {35, "12", FRONTFACE_CCW, {0.9f, 0.8f, 0.7f, 0.6f}},  // slot 1
      {35, "3", FRONTFACE_CCW, {0, 0, 0, 1}},               // no light in slot 3
      {36, "", FRONTFACE_CCW, {0.5f, 0.6f, 0.7f, 1}},
      {36, "3", FRONTFACE_CCW, {0, 0, 0, 1}},
      {37, "", FRONTFACE_CCW, {0.9f, 0.05f, 0.01f, 0}},
      {37, "3", FRONTFACE_CCW, {0, 1, 0, 0}},
      {38, "", FRONTFACE_CCW, {30, 2, 50, 0}},
      {38, "3", FRONTFACE_CCW, {0, 0, 0, 0}},
      {39, "", FRONTFACE_CCW, {3, 4, 5, 0}},
      {39, "1", FRONTFACE_CCW, {0, 0, 0, 0}},  // directional
      {40, "", FRONTFACE_CCW, {1, 1, 1, 0}},   // (p - t) / 2
      {40, "3", FRONTFACE_CCW, {-0.5f, -1, -1.5f, 0}},
      {41, "", FRONTFACE_CCW, {-5, 4, -7, 0}},
      {41, "1", FRONTFACE_CCW, {0, 0, -10, 0}},
      {42, "1", FRONTFACE_CCW, {0, 0, 1, 0}},
      {42, "0", FRONTFACE_CCW, {0, -1, 0, 0}},
      {42, "3", FRONTFACE_CW, {0, 1, 0, 0}},
      {43, "1", FRONTFACE_CCW, {0, 0, 1, 0}},  // halved by W⁻¹, then normalised
      {43, "0", FRONTFACE_CCW, {0, -1, 0, 0}},
      {44, "1", FRONTFACE_CCW, {-1, 0, 0, 0}},
      {44, "0", FRONTFACE_CW, {0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    device->frontFace = c.face;
    EXPECT_EQ(bindOne(c.tag, c.slot, &draw), vec(c.expected)) << c.tag << " '" << c.slot << "'";
  }
}

TEST_F(PassConstantsTest, LightArraysWalkTheirSlotsWithinTheRegisterCount) {
  const struct {
    int32_t tag;
    int32_t registerCount;
    std::vector<float> expected;
  } cases[] = {
      {47, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.8f, 0.7f, 0.6f}},
      {47, 8, {0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.8f, 0.7f, 0.6f, 1, 1, 1, 1, 0, 0, 0, 1}},
      {48, 1, {0.5f, 0.6f, 0.7f, 0.8f}},
      {49, 8, {0, 1, 0, 0, 1, 0.5f, 0.25f, 0, 1, 1, 0, 0}},
      {49, 1, {0, 1, 0, 0}},
      {50, 3, {7, 8, 9, 0, 4, 5, 6, 0, 0, 0, 0, 0}},  // whatever the light's type
      {51, 3, {3, 3, 3, 0, 1.5f, 1.5f, 1.5f, 0, 0, 0, 0, 0}},
      {52, 2, {-9, 8, -3, 0, -6, 5, -6, 0}},
      {52, -1, {-9, 8, -3, 0, -6, 5, -6, 0, 0, 0, 0, 0}},  // unknown count: all slots
  };
  for (const auto& c : cases)
    EXPECT_EQ(bindOne(c.tag, "", &draw, c.registerCount), vec(c.expected))
        << c.tag << " count " << c.registerCount;
}

TEST_F(PassConstantsTest, ASingularWorldGivesFiniteLightValues) {
  draw.drawn.Zero();
  for (int32_t tag : {40, 43, 51}) {
    const SentList sent = bindOne(tag, "", &draw);
    ASSERT_EQ(sent.size(), 1u) << tag;
    for (float v : sent[0].values) EXPECT_TRUE(std::isfinite(v)) << tag;
  }
  // The identity stands in for the missing inverse.
  EXPECT_EQ(bindOne(40, "", &draw), vec({3, 4, 5, 0}));
  EXPECT_EQ(bindOne(43, "1", &draw), vec({0, 0, 1, 0}));
}

TEST_F(PassConstantsTest, FogMaterialAndPassValues) {
  pass._Material = {};
  float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  std::copy(ambient, ambient + 4, pass._Material.ambient);
  pass._Material.diffuse[0] = 0.25f;
  pass._Material.specular[1] = 0.75f;
  pass._Material.emission[2] = 0.5f;
  pass._Material.shininess = 12.0f;
  orvix::glrender::g_FrameTick = 2500;
  g_materialTestInterval = 40;
  orvix::engine::GetShadowDrawCopies().cascadeMapping[0] = 0.5f;
  orvix::engine::GetShadowDrawCopies().cascadeMapping[7] = 0.125f;
  const struct {
    int32_t tag;
    std::vector<float> expected;
  } cases[] = {
      {27, {0.1f, 0.2f, 0.3f, 0.4f}},  // the device's fog
      {28, {0.02f, 10, 60, 1 / 50.0f}},
      {29, {0.1f, 0.2f, 0.3f, 0.4f}},
      {30, {0.25f, 1, 1, 1}},
      {31, {0, 0.75f, 0, 0}},
      {32, {0, 0, 0.5f, 0}},
      {33, {12, 0, 0, 0}},
      {116, {0, 0.75f, 0, 12}},
      {34, {0.2f, 0.3f, 0.4f, 1}},
      {109, {1, 0.25f, 3, 0.5f}},
      {111, {0.5f, 0, 0, 0, 0, 0, 0, 0.125f}},
      {70, {2.5f, 0, 0, 0}},
      {86, {0.04f, 0, 0, 0}},
      {113, {1, 1, 1, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(bindOne(c.tag, "", &draw), vec(c.expected)) << c.tag;

  pass._bOverrideFog = true;
  pass._fFogDensity = 0.5f;
  pass._fFogStart = 5.0f;
  pass._fFogEnd = 5.0f;  // equal: no infinite reciprocal
  EXPECT_EQ(bindOne(27, "", &draw), vec({1, 1, 1, 1}));
  EXPECT_EQ(bindOne(28, "", &draw), vec({0.5f, 5, 5, 0}));

  const struct {
    bool blend;
    bool test;
    std::vector<float> expected;
  } alpha[] = {{false, false, {1, 1, 1, 0}},
               {true, false, {0, 1, 1, 1}},
               {false, true, {1, 0, 0.5f, 2}},
               {true, true, {0, 0, 0.5f, 1}}};
  pass._fAlphaRef = 0.5f;
  for (const auto& a : alpha) {
    pass._bEnableAlphaBlend = a.blend;
    pass._bEnableAlphaTest = a.test;
    EXPECT_EQ(bindOne(113), vec(a.expected)) << a.blend << a.test;
  }
}

TEST_F(PassConstantsTest, ClipPlaneZeroInCameraSpace) {
  EXPECT_EQ(bindOne(108, "", &draw), vec({0, 0, 0, 0})) << "switched off";
  device->clipEnabled = true;
  // The plane y = 2 in world space; in camera space its normal stays up
  // and it keeps its distance.
  const float plane[4] = {0, 1, 0, -2};
  std::copy(plane, plane + 4, device->clipPlane);
  EXPECT_EQ(bindOne(108, "", &draw), vec({0, 1, 0, -2}));
  // x = 3: V turns x into z, so the normal becomes (0, 0, 1) and the point
  // (3, 0, 0) lands on (0, 0, -7).
  const float side[4] = {1, 0, 0, -3};
  std::copy(side, side + 4, device->clipPlane);
  EXPECT_EQ(bindOne(108, "", &draw), vec({0, 0, 1, 7}));
}

TEST_F(PassConstantsTest, TextureSizesOfTheBoundUnit) {
  device->bound[1] = sizedTexture(4, 2, 1);
  device->bound[2] = sizedTexture(0, 8, 1);
  EXPECT_EQ(bindOne(105, "1"), vec({4, 2, 1, 1}));
  EXPECT_EQ(bindOne(106, "1"), vec({0.25f, 0.5f, 1, 1}));
  EXPECT_EQ(bindOne(107, "1"), vec({4, 2, 0.25f, 0.5f}));
  for (int32_t tag : {105, 106, 107}) EXPECT_EQ(bindOne(tag, "0"), vec({1, 1, 1, 1})) << tag;
  EXPECT_EQ(bindOne(107, "2"), vec({0, 8, 0, 0.125f})) << "a zero size has no reciprocal";
  EXPECT_TRUE(device->bound[1]) << "the texture stays bound";
}

TEST_F(PassConstantsTest, TheFirstPassOfTheTechniqueGivesTextureMatrixAndColour) {
  for (int32_t tag : {121, 122, 123}) EXPECT_TRUE(bindOne(tag, "1").empty()) << "no technique";
  orvix::engine::Technique2 technique;
  Pass2* first = technique.addPass();
  Pass2* second = technique.addPass();
  second->_device = device.get();
  const Matrix44f t = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1});
  first->getTextureDef(1)->setCurrentMatrix(t);
  first->_vCurrConstColor = {0.1f, 0.2f, 0.3f, 0.4f};
  second->_vCurrConstColor = {1, 1, 1, 1};
  program->mutableConstants().clear();
  const int32_t tags[] = {121, 122, 123};
  for (int32_t tag : tags) {
    GPUProgramConstant c;
    c.tag = tag;
    c.defText = "1";
    c.registerIndex = tag;
    program->mutableConstants().push_back(c);
  }
  GPUProgramConstant beyond;
  beyond.tag = 121;
  beyond.defText = "8";  // no definition 8
  program->mutableConstants().push_back(beyond);
  device->sent.clear();
  second->bindAutomaticConstants(program.get(), nullptr);
  const SentList expected = {{"F", 0, 121, {1, 2, 3, 0, 5, 6, 7, 0}},
                             {"M", 0, 122, of(t)},
                             {"F", 0, 123, {0.1f, 0.2f, 0.3f, 0.4f}}};
  EXPECT_EQ(device->sent, expected);
  second->_device = nullptr;
}

TEST_F(PassConstantsTest, NodeAttributesMaterialVariablesAndHooks) {
  draw.attributes["Glow"] = AttribValue(0.75f);
  EXPECT_EQ(bindOne(69, "Glow", &draw), vec({0.75f, 0, 0, 0}));
  EXPECT_TRUE(bindOne(69, "", &draw, 4, "Glow").empty()) << "the attribute is named by defText";
  EXPECT_TRUE(bindOne(69, "Missing", &draw).empty());
  draw.entry = false;
  EXPECT_TRUE(bindOne(69, "Glow", &draw).empty()) << "no batch, no node";
  draw.entry = true;

  EXPECT_TRUE(bindOne(112, "", &draw, 4, "Tint").empty()) << "a pass without a material";
  orvix::engine::Skin2::registerClass();
  orvix::engine::Skin2::Ref skin(
      dynamic_cast<orvix::engine::Skin2*>(q5Kernel_CreateObject("Skin2").get()));
  ASSERT_TRUE(skin);
  orvix::kernel::AttribVec3 tint;
  tint.v[0] = 0.5f;
  tint.v[1] = 0.25f;
  tint.v[2] = 0.125f;
  skin->setVar("Tint", AttribValue(tint));
  pass._owner = skin->addNewTech("default");
  EXPECT_EQ(bindOne(112, "", &draw, 4, "Tint"), vec({0.5f, 0.25f, 0.125f, 0}));
  EXPECT_TRUE(bindOne(112, "Tint", &draw, 4, "Other").empty()) << "named by the constant's name";
  pass._owner = nullptr;

  draw.hooks.clear();
  bindOne(114, "", &draw, 4, "bones");
  bindOne(115, "", &draw, 4, "palette");
  draw.entry = false;
  bindOne(114, "", &draw, 4, "skipped");
  bindOne(115, "", &draw, 4, "skipped");
  EXPECT_EQ(draw.hooks, (std::vector<std::string>{"node bones", "render data palette"}));
}

TEST_F(PassConstantsTest, UnlistedCodesSendNothingAndTheCommitStillComes) {
  for (int32_t tag : {-1, 1,  5,  8,  9,  11, 13, 15, 17, 19,  21,  23,  26,
                      45, 46, 53, 68, 71, 85, 87, 93, 95, 104, 124, 1000})
    EXPECT_TRUE(bindOne(tag, "", &draw).empty()) << tag;
  program->mutableConstants().clear();
  program->type = 3;  // any kind but 0 is the pixel program
  device->commits.clear();
  pass.bindAutomaticConstants(program.get(), &draw);
  EXPECT_EQ(device->commits, std::vector<int>{1});
}

TEST_F(PassConstantsTest, ProgramsBoundByApplyGetTheirConstants) {
  device_->addProgram("vs");
  Pass2 applied;
  applied._device = device.get();
  applied._sGPUProgram2VS = "vs";
  device->sent.clear();
  device->commits.clear();
  // The program comes from the fixture's device; this device only records.
  applied._vertexProgram = device_->programs["vs"];
  GPUProgramConstant c;
  c.tag = 30;
  c.registerIndex = 2;
  applied._vertexProgram->mutableConstants().push_back(c);
  applied._Material.diffuse[1] = 0.5f;
  ASSERT_TRUE(applied.apply(&draw));
  EXPECT_EQ(device->sent, (SentList{{"F", 0, 2, {1, 0.5f, 1, 1}}}));
  EXPECT_EQ(device->commits, std::vector<int>{0});
  // A draw's states (a tinted node's) take the pass's place for that draw
  // alone, the kept value too; the pass keeps its own.
  orvix::engine::PassDrawStates tinted = applied.drawStates();
  tinted.material.diffuse[1] = 0.25f;
  const orvix::engine::PassDrawStates* const inTurn[] = {&tinted, nullptr};
  for (const orvix::engine::PassDrawStates* states : inTurn) {
    device->sent.clear();
    ASSERT_TRUE(applied.apply(&draw, states));
    const float green = states != nullptr ? 0.25f : 0.5f;
    EXPECT_EQ(device->sent, (SentList{{"F", 0, 2, {1, green, 1, 1}}}));
  }
  EXPECT_FLOAT_EQ(applied._Material.diffuse[1], 0.5f);
  applied._device = nullptr;
}

TEST_F(PassConstantsTest, EveryValueTypeWithItsCaps) {
  namespace k = orvix::kernel;
  k::AttribMat33 m33;
  for (int i = 0; i < 9; ++i) m33.m[i] = static_cast<float>(i + 1);
  k::AttribMat44 m44;
  for (int i = 0; i < 16; ++i) m44.m[i] = static_cast<float>(i);
  k::AttribVec2 v2;
  v2.v[1] = 2.0f;
  k::AttribVec4 v4;
  v4.v[3] = 4.0f;
  k::AttribMat22 m22;
  const std::vector<float> m44values(m44.m, m44.m + 16);

  EXPECT_EQ(sentFor(AttribValue(int32_t{7}), 4), (SentList{{"I", 0, 4, {7, 0, 0, 0}}}));
  EXPECT_EQ(sentFor(AttribValue(2.5f), 4), vec({2.5f, 0, 0, 0}));
  EXPECT_EQ(sentFor(AttribValue(v2), 4), vec({1, 2, 0, 0}));
  EXPECT_EQ(sentFor(AttribValue(k::AttribVec3()), 4), vec({1, 0, 0, 0}));
  EXPECT_EQ(sentFor(AttribValue(v4), 4), vec({1, 0, 0, 4}));
  EXPECT_EQ(sentFor(AttribValue(m22), 4), vec({1, 0, 0, 1}));
  EXPECT_EQ(sentFor(AttribValue(m33), 4), vec({1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0}));
  EXPECT_EQ(sentFor(AttribValue(m44), 4), (SentList{{"M", 0, 4, m44values}}));
  EXPECT_TRUE(sentFor(AttribValue("text"), 4).empty());
  EXPECT_TRUE(sentFor(AttribValue(std::vector<std::string>{"a"}), 4).empty());

  EXPECT_EQ(sentFor(AttribValue(std::vector<int32_t>{1, 2, 3}), 2),
            (SentList{{"I", 0, 4, {1, 0, 0, 0, 2, 0, 0, 0}}}));
  EXPECT_EQ(sentFor(AttribValue(std::vector<k::AttribVec2>(3, v2)), 8),
            vec({1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0}));
  EXPECT_EQ(sentFor(AttribValue(std::vector<k::AttribVec3>(1)), 8), vec({1, 0, 0, 0}));
  EXPECT_EQ(sentFor(AttribValue(std::vector<k::AttribVec4>(2, v4)), 1), vec({1, 0, 0, 4}));

  // The caps: 128 registers, 42 3×3 matrices.
  const SentList floats = sentFor(AttribValue(std::vector<float>(300, 1.0f)), 200);
  ASSERT_EQ(floats.size(), 1u);
  EXPECT_EQ(floats[0].values.size(), 128u * 4);
  const SentList many33 = sentFor(AttribValue(std::vector<k::AttribMat33>(50, m33)), 200);
  ASSERT_EQ(many33.size(), 1u);
  EXPECT_EQ(many33[0].values.size(), 126u * 4);
  const SentList many44 = sentFor(AttribValue(std::vector<k::AttribMat44>(3, m44)), -1);
  ASSERT_EQ(many44.size(), 1u);
  EXPECT_EQ(many44[0].call, "M");
  EXPECT_EQ(many44[0].values.size(), 3u * 16);
}

TEST_F(PassConstantsTest, MatricesFillOnlyTheConstantsOwnRegisters) {
  // A matrix value larger than its constant would write over the constants
  // that follow it: only the whole matrices (or rows) that fit are sent.
  namespace k = orvix::kernel;
  k::AttribMat33 m33;
  k::AttribMat44 m44;
  const SentList four33 = sentFor(AttribValue(std::vector<k::AttribMat33>(4, m33)), 6);
  ASSERT_EQ(four33.size(), 1u);
  EXPECT_EQ(four33[0].values.size(), 6u * 4) << "two matrices of three registers";
  const SentList five44 = sentFor(AttribValue(std::vector<k::AttribMat44>(5, m44)), 8);
  ASSERT_EQ(five44.size(), 1u);
  EXPECT_EQ(five44[0].values.size(), 2u * 16) << "two matrices of four registers";
  EXPECT_TRUE(sentFor(AttribValue(std::vector<k::AttribMat44>(5, m44)), 3).empty());
  EXPECT_EQ(sentFor(AttribValue(m44), 2), vec({1, 0, 0, 0, 0, 1, 0, 0})) << "two rows";
  EXPECT_EQ(sentFor(AttribValue(m33), 1), vec({1, 0, 0, 0})) << "the first column";
}

// The camera-space values a pass keeps between binds (projection × view,
// light positions and directions in camera space) are made again whenever
// one of their inputs changes between two draws: after each change, a pass
// that has bound before sends what a new pass sends for the changed draw.
// A draw whose collector may keep change stamps for its light slots, as
// the render collector does: a change to the lights then comes with new
// stamps.
class StampedDraw : public TestDraw {
 public:
  StampedDraw() {
    for (uint64_t& stamp : stamps) stamp = orvix::engine::NextDrawStamp();
  }
  const uint64_t* lightStamps() const override { return stamped ? stamps : nullptr; }
  // New stamps for the slots whose light differs from the one it had.
  void renewChanged(const StampedDraw& was) {
    for (int slot = 0; slot < 4; ++slot)
      if (lit[slot] != was.lit[slot] ||
          std::memcmp(&lights[slot], &was.lights[slot], sizeof(LightDesc)) != 0)
        stamps[slot] = orvix::engine::NextDrawStamp();
  }
  bool stamped = false;
  uint64_t stamps[8] = {};
};

TEST_F(PassConstantsTest, CachedCameraValuesFollowEveryChangeBetweenDraws) {
  struct Code {
    int32_t tag;
    const char* defText;
    int32_t registerCount;
  };
  const Code codes[] = {{14, "", 4},  {41, "0", 1}, {41, "1", 1}, {41, "2", 1},
                        {44, "0", 1}, {44, "1", 1}, {52, "", 3},  {40, "0", 1},
                        {43, "1", 1}, {22, "", 4},  {94, "", 1},  {108, "", 1}};
  program->mutableConstants().clear();
  int reg = 0;
  for (const Code& code : codes) {
    GPUProgramConstant c;
    c.tag = code.tag;
    c.name = "c" + std::to_string(reg);
    c.defText = code.defText;
    c.registerIndex = reg;
    c.registerCount = code.registerCount;
    reg += code.registerCount;
    program->mutableConstants().push_back(c);
  }
  auto sentBy = [&](Pass2& by, const TestDraw& d) {
    device->sent.clear();
    by.bindAutomaticConstants(program.get(), &d);
    return device->sent;
  };
  const struct {
    const char* change;
    void (*apply)(TestDraw&, ConstantsDevice&);
  } cases[] = {
      {"nothing", [](TestDraw&, ConstantsDevice&) {}},
      {"the camera moves",
       [](TestDraw& d, ConstantsDevice&) {
         d.toCamera.data()[3] += 2.0f;
         orvix::math::InvertMatrix44(d.fromCamera, d.toCamera);
       }},
      {"the camera turns",
       [](TestDraw& d, ConstantsDevice&) {
         d.toCamera = rows({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, -10, 0, 0, 0, 1});
         orvix::math::InvertMatrix44(d.fromCamera, d.toCamera);
       }},
      {"the projection", [](TestDraw& d, ConstantsDevice&) { d.projection.data()[0] = 0.75f; }},
      {"a point light moves", [](TestDraw& d, ConstantsDevice&) { d.lights[0].position[1] = -6; }},
      {"an array light moves", [](TestDraw& d, ConstantsDevice&) { d.lights[2].position[2] = 9; }},
      {"the sun turns", [](TestDraw& d, ConstantsDevice&) { d.lights[1].direction[0] = 1; }},
      {"the sun becomes a point light",
       [](TestDraw& d, ConstantsDevice&) { d.lights[1].type = orvix::glrender::LIGHT_POINT; }},
      {"a light goes out", [](TestDraw& d, ConstantsDevice&) { d.lit[0] = false; }},
      {"a light comes on in slot 3",
       [](TestDraw& d, ConstantsDevice&) {
         d.lit[3] = true;
         d.lights[3].type = orvix::glrender::LIGHT_POINT;
         d.lights[3].position[1] = -2.0f;
       }},
      {"front faces turn clockwise",
       [](TestDraw&, ConstantsDevice& dev) { dev.frontFace = orvix::glrender::FRONTFACE_CW; }},
      {"clip plane 0 comes on",
       [](TestDraw&, ConstantsDevice& dev) {
         dev.clipEnabled = true;
         dev.clipPlane[1] = 1.0f;
         dev.clipPlane[3] = -2.0f;
       }},
      {"the batch moves", [](TestDraw& d, ConstantsDevice&) { d.drawn.data()[7] = 12; }},
  };
  // Lights compared by value, and by the collector's stamps: then also the
  // per-draw codes' light inputs are kept while the stamps and the front
  // face stay.
  for (const bool stamped : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.change) + (stamped ? ", light stamps" : ""));
      device->frontFace = orvix::glrender::FRONTFACE_CCW;
      device->clipEnabled = false;
      StampedDraw d;
      d.stamped = stamped;
      Pass2 cached;
      cached._device = device.get();
      sentBy(cached, d);
      const SentList before = sentBy(cached, d);  // answered from the cache
      const StampedDraw was = d;
      c.apply(d, *device);
      d.renewChanged(was);
      const bool nothing = std::string(c.change) == "nothing";
      const SentList after = sentBy(cached, d);
      Pass2 fresh;
      fresh._device = device.get();
      EXPECT_EQ(after, sentBy(fresh, d));
      if (!nothing) EXPECT_NE(after, before);
      EXPECT_EQ(sentBy(cached, d), after) << "the next bind, from what it kept again";
      fresh._device = nullptr;
      cached._device = nullptr;
    }
}

// Light slots read by per-draw codes alone (a point's and a direction's
// object-space values), from a collector with light stamps, with no value
// kept for the frame: one pass's binds, a change before each, send what a
// fresh pass sends, and each change shows.
TEST_F(PassConstantsTest, PerDrawLightValuesFollowStampedLightsNoFrameValueReads) {
  program->mutableConstants().clear();
  for (const auto& [tag, slot] : {std::pair<int32_t, const char*>{40, "2"}, {43, "3"}}) {
    GPUProgramConstant c;
    c.tag = tag;
    c.defText = slot;
    c.registerIndex = static_cast<int32_t>(program->constants().size());
    c.name = "c" + std::to_string(c.registerIndex);
    c.registerCount = 1;
    program->mutableConstants().push_back(c);
  }
  StampedDraw d;
  d.stamped = true;
  d.lit[3] = true;
  d.lights[3].type = orvix::glrender::LIGHT_DIRECTIONAL;
  d.lights[3].direction[0] = 1.0f;
  device->frontFace = orvix::glrender::FRONTFACE_CCW;
  using Change = void (*)(StampedDraw&, ConstantsDevice&);
  const std::pair<const char*, Change> changes[] = {
      {"the first bind", [](StampedDraw&, ConstantsDevice&) {}},
      {"the point light in slot 2 moves",
       [](StampedDraw& w, ConstantsDevice&) { w.lights[2].position[0] = -8.0f; }},
      {"the sun in slot 3 turns",
       [](StampedDraw& w, ConstantsDevice&) { w.lights[3].direction[1] = 1.0f; }},
      {"front faces turn clockwise",
       [](StampedDraw&, ConstantsDevice& dev) { dev.frontFace = orvix::glrender::FRONTFACE_CW; }},
      {"the batch turns",
       [](StampedDraw& w, ConstantsDevice&) {
         w.drawn = rows({0, -2, 0, 4, 2, 0, 0, 1, 0, 0, 2, -3, 0, 0, 0, 1});
       }},
      {"slot 2 empties", [](StampedDraw& w, ConstantsDevice&) { w.lit[2] = false; }},
  };
  Pass2 kept;
  kept._device = device.get();
  SentList last;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const StampedDraw was = d;
    change(d, *device);
    d.renewChanged(was);
    device->sent.clear();
    kept.bindAutomaticConstants(program.get(), &d);
    const SentList sent = device->sent;
    Pass2 fresh;
    fresh._device = device.get();
    device->sent.clear();
    fresh.bindAutomaticConstants(program.get(), &d);
    EXPECT_EQ(sent, device->sent);
    EXPECT_NE(sent, last);
    last = sent;
    fresh._device = nullptr;
  }
  device->frontFace = orvix::glrender::FRONTFACE_CCW;
  kept._device = nullptr;
}

// Passes that share a program and draws of several cameras in turn: each
// bind sends the values of its own draw.
TEST_F(PassConstantsTest, CachedCameraValuesAcrossCamerasInTurn) {
  GPUProgramConstant c;
  c.tag = 14;
  c.name = "pv";
  c.registerIndex = 0;
  c.registerCount = 4;
  program->mutableConstants().assign(1, c);
  TestDraw near;
  TestDraw far;
  far.toCamera.data()[11] = -40.0f;
  far.projection.data()[5] = 4.0f;
  for (int round = 0; round < 3; ++round)
    for (const TestDraw* d : {&near, &far}) {
      device->sent.clear();
      pass.bindAutomaticConstants(program.get(), d);
      EXPECT_EQ(device->sent, (SentList{{"M", 0, 0, of(times(d->projection, d->toCamera))}}))
          << "round " << round;
    }
}

// On a device that hands out its register buffer the pass writes the
// values into it: the registers, the ranges each commit uploads and the
// refusal of a range outside the buffer are those that the device's
// constant operations give, draw after draw, with overlapping constants,
// values the pass sends through the operations (a node attribute) in
// between, and nothing changed from one draw to the next.
TEST_F(PassConstantsTest, TheRegisterImageGetsWhatTheConstantOperationsWouldMake) {
  const std::vector<Listed> codes = {
      {22, "", 0, 4},    {0, "", 4, 4},     {30, "", 6, 1},      {14, "", 8, 4},   {117, "", 12, 4},
      {35, "1", 16, 1},  {40, "0", 17, 1},  {43, "1", 18, 1},    {41, "2", 19, 1}, {47, "", 20, 4},
      {51, "", 24, 3},   {28, "", 27, 1},   {69, "tint", 28, 1}, {113, "", 29, 1}, {94, "", 40, 1},
      {27, "", 4000, 1}, {10, "", 4002, 4},
  };
  listConstants(codes);
  // Buffers of 64 registers: the last two constants lie beyond them.
  orvix::glrender::RenderConfig* config = orvix::glrender::GetRenderConfig();
  const orvix::glrender::RenderConfig saved = *config;
  config->maxVertexConstants = 64;
  config->maxPixelConstants = 64;
  AutoRef<StateDevice> operations(q5Kernel_CreateObject("ConstantsBufferDevice"));
  AutoRef<ImageDevice> image(q5Kernel_CreateObject("ConstantsImageDevice"));
  ASSERT_TRUE(operations && image);
  ASSERT_EQ(operations->ConstantImage(0), nullptr);
  ASSERT_NE(image->ConstantImage(0), nullptr);
  draw.attributes["tint"] = AttribValue(0.25f);
  // Each device's registers, commits and refusals over a run of draws.
  auto run = [&](StateDevice* device) {
    Pass2 by;
    by._device = device;
    // Bound as the device's program binding binds it: all of it goes up
    // with the first commit.
    device->ConstantBuffer(0)->bindProgram(program->programSerial(), 48);
    TestDraw d = draw;
    CaptureAppender log;
    std::vector<std::vector<float>> registers;
    for (int step = 0; step < 4; ++step) {
      if (step == 2) d.drawn.data()[3] = 7.0f;  // the batch moves; step 3 repeats it
      by.bindAutomaticConstants(program.get(), &d);
      const float* r = device->ConstantBuffer(0)->registers();
      registers.emplace_back(r, r + 4 * 48);
    }
    by._device = nullptr;
    int refusals = 0;
    for (const std::string& line : log.lines())
      refusals += line.find("Invalid arguments") != std::string::npos ? 1 : 0;
    return std::make_tuple(registers, device->callsStartingWith("Commit"), refusals);
  };
  const auto byOperations = run(operations.get());
  const auto byImage = run(image.get());
  EXPECT_EQ(std::get<0>(byImage), std::get<0>(byOperations));
  EXPECT_EQ(std::get<1>(byImage), std::get<1>(byOperations));
  EXPECT_EQ(std::get<2>(byImage), std::get<2>(byOperations));
  // What the operations give: the program's registers first; for the same
  // draw only the world matrix, whose register 6 the material colour takes
  // each time; the moved batch's values up to the light array carried by
  // its inverse (one block of three registers); two refusals a draw.
  EXPECT_EQ(std::get<1>(byOperations), (std::vector<std::string>{"Commit 0 0 48", "Commit 0 4 4",
                                                                 "Commit 0 0 27", "Commit 0 4 4"}));
  EXPECT_EQ(std::get<2>(byOperations), 8);
  // The overlapping material colour (register 6, inside the world matrix)
  // comes after it and holds.
  const std::vector<float>& last = std::get<0>(byImage).back();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(last[6 * 4 + k], pass._Material.diffuse[k]) << k;
  EXPECT_EQ(last[28 * 4], 0.25f);
  *config = saved;
}

// While the register image holds the kept values a bind makes only the
// draw's own, grouped by code when no two of them share a register. Over a
// run of draws whose batch moves each time, the registers and uploads equal
// those that the constant operations give in list order; where two draw
// values share a register the later one in the list holds it.
TEST_F(PassConstantsTest, DrawValuesMadeInAnyOrderGiveWhatTheListOrderGives) {
  const struct {
    const char* what;
    std::vector<Listed> codes;
    int shared;  // a register two draw values write; -1 none
  } programs[] = {
      {"codes mixed, no register shared",
       {{43, "1", 0, 1},
        {0, "", 4, 4},
        {40, "0", 1, 1},
        {30, "", 12, 1},
        {43, "0", 2, 1},
        {18, "", 16, 4},
        {40, "1", 3, 1},
        {22, "", 20, 4},
        {117, "", 24, 4}},
       -1},
      // Code 43 sorts after code 0: in list order it comes first, and the
      // world matrix then writes its register over.
      {"a light direction inside the world matrix, listed before it",
       {{43, "0", 6, 1}, {30, "", 12, 1}, {0, "", 4, 4}, {40, "0", 13, 1}},
       6},
  };
  orvix::glrender::RenderConfig* config = orvix::glrender::GetRenderConfig();
  const orvix::glrender::RenderConfig saved = *config;
  config->maxVertexConstants = 32;
  config->maxPixelConstants = 32;
  for (const auto& p : programs) {
    SCOPED_TRACE(p.what);
    listConstants(p.codes);
    auto run = [&](const char* type) {
      AutoRef<StateDevice> device(q5Kernel_CreateObject(type));
      EXPECT_TRUE(device);
      std::vector<std::vector<float>> registers;
      if (!device) return std::make_pair(registers, std::vector<std::string>());
      Pass2 by;
      by._device = device.get();
      device->ConstantBuffer(0)->bindProgram(program->programSerial(), 28);
      TestDraw d = draw;
      for (int step = 0; step < 5; ++step) {
        d.drawn.data()[3] = static_cast<float>(step);  // the batch moves
        d.drawn.data()[0] = 2.0f + 0.5f * static_cast<float>(step);
        by.bindAutomaticConstants(program.get(), &d);
        const float* r = device->ConstantBuffer(0)->registers();
        registers.emplace_back(r, r + 4 * 28);
      }
      by._device = nullptr;
      return std::make_pair(registers, device->callsStartingWith("Commit"));
    };
    const auto byOperations = run("ConstantsBufferDevice");
    const auto byImage = run("ConstantsImageDevice");
    EXPECT_EQ(byImage.first, byOperations.first);
    EXPECT_EQ(byImage.second, byOperations.second);
    if (p.shared >= 0 && !byImage.first.empty()) {
      // The world matrix's third row, of the last draw.
      TestDraw d = draw;
      d.drawn.data()[3] = 4.0f;
      d.drawn.data()[0] = 4.0f;
      const std::vector<float>& last = byImage.first.back();
      for (int k = 0; k < 4; ++k) EXPECT_EQ(last[size_t(p.shared) * 4 + k], d.drawn.data()[8 + k]);
    }
  }
  *config = saved;
}

// A pass keeps the values that depend on the frame alone (camera, lights,
// fog, the material, the alpha mode, time) and its plan of the program's
// constants from one bind to the next. After each change below, a pass
// that has bound twice before gives the registers that a new pass gives
// for the changed draw, and as many uploads of the same ranges on a device
// that hands out its register image (and on one that also keeps a fog
// stamp, which its fog setters renew) as on one that takes the constant
// operations; a change also changes the registers.
TEST_F(PassConstantsTest, KeptFrameValuesAreMadeAgainWhenTheirInputsChange) {
  struct Code {
    int32_t tag;
    const char* defText;
    int32_t registerCount;
  };
  const Code codes[] = {{14, "", 4},  {6, "", 4},   {10, "", 4},  {30, "", 1},  {35, "0", 1},
                        {41, "0", 1}, {44, "1", 1}, {42, "0", 1}, {47, "", 4},  {52, "", 3},
                        {70, "", 1},  {27, "", 1},  {28, "", 1},  {113, "", 1}, {34, "", 1},
                        {22, "", 4},  {40, "0", 1}};
  auto fill = [&] {
    program->mutableConstants().clear();
    int reg = 0;
    for (const Code& code : codes) {
      GPUProgramConstant c;
      c.tag = code.tag;
      c.name = "c" + std::to_string(reg);
      c.defText = code.defText;
      c.registerIndex = reg;
      c.registerCount = code.registerCount;
      reg += code.registerCount;
      program->mutableConstants().push_back(c);
    }
  };
  struct World {
    TestDraw& draw;
    StateDevice& device;
    Pass2& pass;
  };
  const uint32_t savedTick = orvix::glrender::g_FrameTick;
  orvix::glrender::RenderConfig* config = orvix::glrender::GetRenderConfig();
  const orvix::glrender::RenderConfig savedConfig = *config;
  config->maxVertexConstants = 64;
  config->maxPixelConstants = 64;
  const struct {
    const char* change;
    void (*apply)(World&, StateProgram&);
  } cases[] = {
      {"nothing", [](World&, StateProgram&) {}},
      {"the camera moves",
       [](World& w, StateProgram&) {
         w.draw.toCamera.data()[3] += 2.0f;
         orvix::math::InvertMatrix44(w.draw.fromCamera, w.draw.toCamera);
       }},
      {"the projection", [](World& w, StateProgram&) { w.draw.projection.data()[5] = 3.0f; }},
      {"a light changes colour", [](World& w, StateProgram&) { w.draw.lights[0].diffuse[0] = 1; }},
      {"an array light moves", [](World& w, StateProgram&) { w.draw.lights[2].position[2] = 9; }},
      {"a light goes out", [](World& w, StateProgram&) { w.draw.lit[1] = false; }},
      {"the ambient colour", [](World& w, StateProgram&) { w.draw.ambient[2] = 0.9f; }},
      {"time advances", [](World&, StateProgram&) { orvix::glrender::g_FrameTick += 16; }},
      {"the device's fog", [](World& w, StateProgram&) { w.device.setFog(5, 20.0f); }},
      {"the device's fog colour", [](World& w, StateProgram&) { w.device.setFog(1, 0.5f); }},
      {"the device's fog density", [](World& w, StateProgram&) { w.device.setFog(4, 0.5f); }},
      {"the device's fog end", [](World& w, StateProgram&) { w.device.setFog(6, 90.0f); }},
      {"the pass's own fog", [](World& w, StateProgram&) { w.pass._bOverrideFog = true; }},
      {"the material", [](World& w, StateProgram&) { w.pass._Material.diffuse[2] = 0.5f; }},
      {"alpha blending", [](World& w, StateProgram&) { w.pass._bEnableAlphaBlend = true; }},
      {"front faces turn clockwise",
       [](World& w, StateProgram&) { w.device.frontFace = orvix::glrender::FRONTFACE_CW; }},
      {"the constant list: a code changes",
       [](World&, StateProgram& p) { p.mutableConstants()[3].tag = 31; }},
      {"the constant list: a light constant reads another slot",
       [](World&, StateProgram& p) { p.mutableConstants()[4].defText = "2"; }},
      {"the registers are written over in between",
       [](World& w, StateProgram&) {
         const float other[8] = {9, 9, 9, 9, 8, 8, 8, 8};
         w.device.SetShaderConstantF(0, 12, other, 2);
         w.device.CommitShaderConstants(0);
       }},
  };
  static constexpr int kRegisters = 48;
  auto registersOf = [](StateDevice& d) {
    orvix::glrender::GPUConstantBuffer* buffer = d.ConstantBuffer(0);
    EXPECT_GE(buffer->registerCount(), kRegisters);
    if (buffer->registerCount() < kRegisters) return std::vector<float>();
    const float* r = buffer->registers();
    return std::vector<float>(r, r + 4 * kRegisters);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    std::vector<std::vector<float>> registers;
    std::vector<std::vector<std::string>> commits;
    for (const char* type :
         {"ConstantsBufferDevice", "ConstantsImageDevice", "ConstantsStampedDevice"}) {
      orvix::glrender::g_FrameTick = savedTick;
      fill();
      AutoRef<StateDevice> on(q5Kernel_CreateObject(type));
      ASSERT_TRUE(on);
      on->ConstantBuffer(0)->bindProgram(program->programSerial(), kRegisters);
      TestDraw d;
      Pass2 kept;
      kept._device = on.get();
      kept.bindAutomaticConstants(program.get(), &d);
      kept.bindAutomaticConstants(program.get(), &d);  // from what it kept
      const std::vector<float> before = registersOf(*on);
      World w{d, *on, kept};
      c.apply(w, *program);
      kept.bindAutomaticConstants(program.get(), &d);
      registers.push_back(registersOf(*on));
      commits.push_back(on->callsStartingWith("Commit"));
      if (std::string(c.change) == "nothing" ||
          std::string(c.change).find("written over") != std::string::npos)
        EXPECT_EQ(registers.back(), before) << type;
      else
        EXPECT_NE(registers.back(), before) << type;
      // A new pass with the same settings on a new device of that kind.
      AutoRef<StateDevice> fresh(q5Kernel_CreateObject(type));
      ASSERT_TRUE(fresh);
      fresh->ConstantBuffer(0)->bindProgram(program->programSerial(), kRegisters);
      std::copy(std::begin(on->fog), std::end(on->fog), fresh->fog);
      fresh->frontFace = on->frontFace;
      Pass2 made = kept;
      made._device = fresh.get();
      made.bindAutomaticConstants(program.get(), &d);
      EXPECT_EQ(registers.back(), registersOf(*fresh)) << type;
      made._device = nullptr;
      kept._device = nullptr;
    }
    EXPECT_EQ(registers[0], registers[1]);
    EXPECT_EQ(commits[0], commits[1]);
    EXPECT_EQ(registers[0], registers[2]);
    EXPECT_EQ(commits[0], commits[2]);
  }
  orvix::glrender::g_FrameTick = savedTick;
  *config = savedConfig;
}

}  // namespace
}  // namespace orvix::test
