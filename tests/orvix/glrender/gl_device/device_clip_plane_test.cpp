// A user clip plane cuts what the OpenGL device draws in world space, the
// fixed function and translated vertex programs alike, whatever matrices
// the draws before it left and whichever view is set after it.
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "platform/shader/shader_program.h"
#include "separable_program.h"

namespace orvix::test {
namespace {

// Rows of the engine's matrices (M · v): c0 to c3 hold world-view-projection.
constexpr char kTransformVertex[] =
    "vs_2_0\ndcl_position v0\ndp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\n"
    "dp4 oPos.w, v0, c3\n";
constexpr char kConstantPixel[] = "ps_2_0\nmov oC0, c0\n";

// The plane y = 0.5 of world space, keeping what lies above it.
constexpr float kPlane[4] = {0.0f, 1.0f, 0.0f, -0.5f};

orvix::math::Matrix44f Translation(float x, float y, float z) {
  orvix::math::Matrix44f matrix;
  matrix.data()[3] = x;
  matrix.data()[7] = y;
  matrix.data()[11] = z;
  return matrix;
}

orvix::math::Matrix44f Scale(float s) {
  orvix::math::Matrix44f matrix;
  matrix.data()[0] = matrix.data()[5] = matrix.data()[10] = s;
  return matrix;
}

enum class Before { kNothing, kOtherDraw, kOtherView };

struct ClipCase {
  const char* label;
  bool program;
  // What happens between setting the plane and setting the quad's own
  // matrices: nothing, a draw with another world matrix and camera, or
  // only another camera set after the plane.
  Before before;
};

// clang-format off
const ClipCase kClipCases[] = {
    {"fixed_function", false, Before::kNothing},
    {"fixed_function_after_other_draw", false, Before::kOtherDraw},
    {"fixed_function_after_other_view", false, Before::kOtherView},
    {"program", true, Before::kNothing},
    {"program_after_other_draw", true, Before::kOtherDraw},
    {"program_after_other_view", true, Before::kOtherView},
};
// clang-format on

// Programs that place the quad by the device's world-view-projection and
// fill it with one colour.
class ClipPlaneTest : public GLDeviceTest {
 protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    vertexProgram_ = std::make_unique<SeparableProgram>(translate(kTransformVertex));
    pixelProgram_ = std::make_unique<SeparableProgram>(translate(kConstantPixel));
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  }
  void TearDown() override {
    vertexProgram_.reset();
    pixelProgram_.reset();
    GLDeviceTest::TearDown();
  }

  // Empty when both programs were translated and linked.
  std::string programErrors() const {
    return errors_ + vertexProgram_->errors() + pixelProgram_->errors();
  }

  // Binds the programs with the current matrices and the colour.
  void bindPrograms(const float (&colour)[4]) {
    device->BindGPUProgram(vertexProgram_.get());
    device->BindGPUProgram(pixelProgram_.get());
    float worldViewProjection[16];
    device->GetTransform(TRANSFORM_MODELVIEW_PROJECTION, worldViewProjection);
    device->SetShaderConstantF(0, 0, worldViewProjection, 4);
    device->SetShaderConstantF(1, 0, colour, 1);
    device->CommitShaderConstants(0);
    device->CommitShaderConstants(1);
  }
  void unbindPrograms() {
    device->UnbindGPUProgram(1);
    device->UnbindGPUProgram(0);
  }

  // A green quad over the whole target with a world matrix that shrinks
  // it and a camera off the origin, so that world, view and clip space
  // all differ.
  void drawOtherQuad() {
    device->SetTransform(TRANSFORM_WORLD, Scale(0.5f).data());
    device->SetTransform(TRANSFORM_CAMERA, Translation(0.3f, -0.4f, 0.0f).data());
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF00FF00u), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
  }

 private:
  platform::shader::Program translate(const char* text) {
    const platform::shader::Result result =
        platform::shader::TranslateAssembly("clip", text, {}, nullptr);
    for (const std::string& error : result.errors) errors_ += error + "\n";
    return result.program;
  }

  std::string errors_;
  std::unique_ptr<SeparableProgram> vertexProgram_, pixelProgram_;
};

class ClipPlaneDraw : public ClipPlaneTest, public ::testing::WithParamInterface<ClipCase> {};

// The quad spans world y -1 to 1 and the camera sits at y = 0.25, so the
// plane at world y = 0.5 falls on clip y = 0.25: row 40 of the 64 rows
// (the quad ends at row 56).
TEST_P(ClipPlaneDraw, CutsAtTheWorldPlane) {
  const ClipCase& c = GetParam();
  ASSERT_EQ(programErrors(), "");
  device->Clear(true, false, false);
  if (c.before == Before::kOtherDraw) drawOtherQuad();
  device->SetClipPlane(0, kPlane[0], kPlane[1], kPlane[2], kPlane[3]);
  device->EnableClipPlane(0, true);
  if (c.before == Before::kOtherView)
    device->SetTransform(TRANSFORM_CAMERA, Translation(0.0f, -2.0f, 0.0f).data());
  device->Clear(true, false, false);
  device->SetTransform(TRANSFORM_WORLD, Translation(0.0f, -0.5f, 0.0f).data());
  device->SetTransform(TRANSFORM_CAMERA, Translation(0.0f, 0.25f, 0.0f).data());
  // Object y -0.5 to 1.5 is world y -1 to 1.
  device->SetStreamSource(quad(-1, -0.5f, 1, 1.5f, 0, 0xFF0000FFu), 0);
  const float red[4] = {1, 0, 0, 1};
  if (c.program) bindPrograms(red);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  const struct {
    int row;
    Rgba expected;
  } probes[] = {
      {52, {255, 0, 0, 255}}, {44, {255, 0, 0, 255}}, {36, {0, 0, 0, 255}}, {8, {0, 0, 0, 255}}};
  for (const auto& probe : probes)
    EXPECT_TRUE(near(pixel(32, probe.row), probe.expected))
        << "row " << probe.row << ": " << pixel(32, probe.row)[0] << " " << pixel(32, probe.row)[1]
        << " " << pixel(32, probe.row)[2];
  // The engine reads back the plane it gave.
  float plane[4] = {};
  device->GetClipPlane(0, &plane[0], &plane[1], &plane[2], &plane[3]);
  EXPECT_EQ(std::vector<float>(plane, plane + 4), std::vector<float>(kPlane, kPlane + 4));
  if (c.program) unbindPrograms();
  device->EnableClipPlane(0, false);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Draws, ClipPlaneDraw, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A disabled plane cuts nothing of a translated program: not before any
// plane was set, and not after the program was cut by it (its distances
// cut on some drivers whether or not their planes are enabled).
TEST_F(ClipPlaneTest, DisabledPlaneCutsNothingOfAProgram) {
  ASSERT_EQ(programErrors(), "");
  device->SetClipPlane(0, kPlane[0], kPlane[1], kPlane[2], kPlane[3]);
  const struct {
    bool enabled;
    Rgba bottom;  // row 8, below the plane
  } draws[] = {{false, {0, 0, 255, 255}}, {true, {0, 0, 0, 255}}, {false, {0, 0, 255, 255}}};
  const float blue[4] = {0, 0, 1, 1};
  for (const auto& draw : draws) {
    device->EnableClipPlane(0, draw.enabled);
    device->Clear(true, false, false);
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFF0000FFu), 0);
    bindPrograms(blue);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    EXPECT_TRUE(near(pixel(32, 60), {0, 0, 255, 255})) << "enabled " << draw.enabled;
    EXPECT_TRUE(near(pixel(32, 8), draw.bottom)) << "enabled " << draw.enabled;
    unbindPrograms();
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvix::test
