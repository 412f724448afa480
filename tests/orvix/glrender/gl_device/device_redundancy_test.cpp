// Counting wrappers in place of the device's OpenGL calls: states the device
// keeps reach OpenGL once, and client arrays switch only when their state
// changes.
#include <map>

#include "device_fixture.h"
#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {
namespace {

// The wrappers take no context argument, so the tally lives at namespace scope and outlasts each
// test. Enables and disables are keyed by capability number. The other wrappers share one key per
// call, so "enableClient" adds up every client array.
std::map<std::string, int> counts;

void CountEnable(GLenum what) {
  ++counts["enable " + std::to_string(what)];
  // Each wrapper still makes the real call, so the tests can ask the driver itself with
  // glIsEnabled beside reading the tally.
  glEnable(what);
}
void CountDisable(GLenum what) {
  ++counts["disable " + std::to_string(what)];
  glDisable(what);
}
void CountEnableClient(GLenum what) {
  ++counts["enableClient"];
  glEnableClientState(what);
}
void CountDisableClient(GLenum what) {
  ++counts["disableClient"];
  glDisableClientState(what);
}
void CountTexGen(GLenum coord, GLenum what, GLint value) {
  ++counts["texGen"];
  glTexGeni(coord, what, value);
}
void CountDepthRange(GLclampd n, GLclampd f) {
  ++counts["depthRange"];
  glDepthRange(n, f);
}
void CountPixelTransfer(GLenum what, GLfloat value) {
  ++counts["pixelTransfer"];
  glPixelTransferf(what, value);
}

class Redundancy : public GLDeviceTest {
 protected:
  void SetUp() override {
    // The base must run first, because the call table belongs to the device it sets up. The counts
    // are cleared last, which drops both an earlier test's entries and anything counted during the
    // set-up.
    GLDeviceTest::SetUp();
    GLDeviceCalls& gl = device->Calls();
    gl.enable = &CountEnable;
    gl.disable = &CountDisable;
    gl.enableClientState = &CountEnableClient;
    gl.disableClientState = &CountDisableClient;
    gl.texGeni = &CountTexGen;
    gl.depthRange = &CountDepthRange;
    gl.pixelTransferf = &CountPixelTransfer;
    counts.clear();
  }
  // Indexing the map creates a missing entry as 0, so a call that never happened reads as zero.
  int count(const std::string& name) { return counts[name]; }
};

TEST_F(Redundancy, KeptStatesReachOpenGLOnce) {
  // Three identical rounds: the first may reach OpenGL, and the other two must be absorbed by the
  // state the device keeps. A setter that forwarded blindly would give a count of 3.
  for (int i = 0; i < 3; ++i) {
    device->EnableLighting(true, false);
    device->EnableFog(true, false);
    device->SetDepthRange(0.25f, 0.75f);
    device->SetDepthBias(0.5f, false);
    device->SetTextureGenMode(TEXCOORD_S, TEXGEN_SPHERE_MAP, false);
    device->SetTextureTransformFlags(0, 3);
    device->EnableTexture(static_cast<TextureKind>(1), true);
  }
  EXPECT_EQ(count("enable " + std::to_string(GL_LIGHTING)), 1);
  EXPECT_EQ(count("enable " + std::to_string(GL_FOG)), 1);
  EXPECT_EQ(count("depthRange"), 1);
  EXPECT_EQ(count("pixelTransfer"), 1);
  EXPECT_EQ(count("texGen"), 1);
  EXPECT_EQ(count("enable " + std::to_string(GL_TEXTURE_GEN_R)), 1);
  EXPECT_EQ(count("enable " + std::to_string(GL_TEXTURE_2D)), 1);
  device->EnableFog(true, false);
  // Repeating the kept value does nothing, but the opposite value must still get through. The
  // driver is asked here, so a device that only changed its own record would fail.
  device->EnableFog(false, false);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(Redundancy, ClientArraysSwitchOnlyWhenTheirStateChanges) {
  IVertexArray* array = device->AllocVertexArray(
      STREAM_POSITION | STREAM_NORMAL | StreamTexCoordBits(0, 2), BUFFER_STATIC, 4);
  device->SetStreamSource(array, 0);
  // Position, normal and one texture coordinate array make three. Setting the same source again
  // must leave the total at three.
  EXPECT_EQ(count("enableClient"), 3);
  device->SetStreamSource(array, 0);
  EXPECT_EQ(count("enableClient"), 3);
  EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
  // A null array with a stream mask switches off just the streams named, here the normals. The
  // position and texture coordinates stay on.
  device->SetStreamSource(nullptr, STREAM_NORMAL);
  EXPECT_EQ(count("disableClient"), 1);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  // The mask names the coordinate layer as StreamTexCoordBits(0, 3), although the array was
  // allocated with StreamTexCoordBits(0, 2).
  EXPECT_EQ(device->GetEnabledArrays(), STREAM_POSITION | StreamTexCoordBits(0, 3));
  // Drawing with the same arrays switches nothing.
  counts.clear();
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  // This one is the texture coordinate array, switched off by the first draw. The second draw
  // finds it off already, and the normals' earlier disable went with the cleared counts.
  EXPECT_EQ(count("disableClient"), 1);  // the shaderless draw keeps the position alone
  EXPECT_EQ(count("enableClient"), 0);
  device->FreeVertexArray(array);
}

TEST_F(Redundancy, TooFewTextureUnitsEndTheStreams) {
  // A device on a driver with a single texture unit.
  const uint32_t saved = GetRenderConfig()->textureUnits;
  // The limit is lowered just while the device is constructed and put back before any check can
  // fail, since the configuration is shared with the rest of the program.
  GetRenderConfig()->textureUnits = 1;
  IGLDevice narrow;
  GetRenderConfig()->textureUnits = saved;
  log.clear();
  IVertexArray* array = narrow.AllocVertexArray(
      STREAM_POSITION | StreamTexCoordBits(1, 2) | StreamTexCoordBits(2, 1), BUFFER_STATIC, 4);
  narrow.SetStreamSource(array, 0);
  // Layers 1 and 2 both lie beyond the single unit, yet one message is expected: the streams end
  // at layer 1, which needs two units. The position, handled before that, stays enabled.
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{
                "[IGLDevice::SetStreamSource] At least 2 texture units required.\n"});
  EXPECT_EQ(narrow.GetEnabledArrays(), uint32_t{STREAM_POSITION});
  narrow.FreeVertexArray(array);
}

// A layer's texture operation given again is not sent again, unless the
// layer's texture switch came on since (the operation "disable" switches it
// off) or the capability table changed.
TEST_F(Redundancy, ARepeatedTextureOperationIsSentAgainOnlyAfterTheLayerChanged) {
  // This must be spelled just as CountDisable builds its key, or the count would read as zero.
  const std::string disable2D = "disable " + std::to_string(GL_TEXTURE_2D);
  auto disableStage = [this] {
    device->SetTextureBlendColorOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
  };
  device->ActivateTextureLayer(0);
  disableStage();
  disableStage();
  EXPECT_EQ(count(disable2D), 1);
  device->EnableTexture(static_cast<TextureKind>(1), true);  // 2D
  disableStage();
  EXPECT_EQ(count(disable2D), 2);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // The flag is written back with the value it already had. The write alone counts as a change of
  // the table, so the operation is sent once more and the count goes from 2 to 3.
  GetGLCapabilities()->setFlag("GL_ARB_texture_env_combine",
                               GetGLCapabilities()->has("GL_ARB_texture_env_combine"));
  disableStage();
  EXPECT_EQ(count(disable2D), 3);
  // Each layer keeps its own.
  device->ActivateTextureLayer(1);
  disableStage();
  EXPECT_EQ(count(disable2D), 4);
}

}  // namespace
}  // namespace orvix::test
