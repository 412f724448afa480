// The OpenGL device's resource operations: arrays through its managers,
// index arrays in client memory beside buffer objects, deferred deletion on
// a clock the test sets, reports, shaders and passes, display lists with
// the lights, and the neutral answers of what it does not have yet.
#include "arrays/array_managers.h"
#include "arrays/vertex_buffer.h"
#include "device_fixture.h"
#include "orvix/glrender/display_list.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/shader.h"
#include "support/stub_texture.h"

namespace orvix::test {
namespace {

using Resources = GLDeviceTest;

// The tick source is a plain function, so the time it returns is kept at namespace scope, where
// the test can move it by hand.
uint32_t clockNow = 0;
uint32_t ResourcesTestClock() { return clockNow; }

bool IsBuffer(GLuint name) {
  // The entry point is fetched through the capability table. OpenGL answers false for a deleted
  // name, which is how the sweep test sees that a buffer is gone.
  auto isBuffer = GetGLCapabilities()->entry<GLboolean (*)(GLuint)>("glIsBufferARB");
  return isBuffer(name) == GL_TRUE;
}

TEST_F(Resources, ClientMemoryIndicesDrawWithNoElementBufferBound) {
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, false, false);
  device->SetGlobalColorub(0, 0, 255, 255);
  // Two triangles sharing the diagonal from corner 0 to corner 2 fill a quad. Both index arrays
  // get the same data, so only where the indices are stored differs between the draws.
  const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
  IIndexArray* inBuffer = device->AllocIndexArray(BUFFER_STATIC, 6);
  IIndexArray* inMemory = device->AllocIndexArray(BUFFER_SYSTEM_MEMORY, 6);
  ASSERT_TRUE(inBuffer->UpdateData(triangles, sizeof triangles));
  ASSERT_TRUE(inMemory->UpdateData(triangles, sizeof triangles));
  // The buffered indices draw the left half and the client-memory ones the right, so the pixels at
  // x = 16 and x = 48 tell which draw failed.
  device->SetStreamSource(quad(-1, -1, 0, 1, 0, 0xFFFF0000u), 0);
  device->RenderStreamsIndexed(inBuffer, PRIMITIVE_TRIANGLES, 2, 0, 0);
  device->SetStreamSource(quad(0, -1, 1, 1, 0, 0xFFFF0000u), 0);
  // The element buffer of the first draw is still bound; the client-memory
  // indices must not be read as offsets into it.
  device->RenderStreamsIndexed(inMemory, PRIMITIVE_TRIANGLES, 2, 0, 0);
  EXPECT_TRUE(near(pixel(16, 32), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(48, 32), {0, 0, 255, 255}));
  device->FreeIndexArray(inBuffer);
  device->FreeIndexArray(inMemory);
}

TEST_F(Resources, BufferNamesGoAtTheSweepAfterTheirDelay) {
  // The clock is replaced before the array is freed, so that the time of the deletion is taken
  // from the test's clock.
  device->VertexArrays()->target().setTickSource(&ResourcesTestClock);
  clockNow = 1000;
  IVertexArray* array = device->AllocVertexArray(STREAM_POSITION, BUFFER_DYNAMIC, 3);
  // The name is noted while the array still exists, since the array must not be used after it is
  // freed.
  const GLuint name = array->GetVertexBuffer()->store().name();
  device->FreeVertexArray(array);
  // Freeing only queues the name, so the buffer is still there until a sweep finds it old enough.
  EXPECT_TRUE(IsBuffer(name));
  clockNow += 100;
  device->UpdateResources();
  // The delay must be exceeded, not just reached: a sweep at 1100, exactly 100 ticks after the
  // free at 1000, keeps the buffer, and one at 1101 deletes it.
  EXPECT_TRUE(IsBuffer(name));
  clockNow += 1;
  device->UpdateResources();
  EXPECT_FALSE(IsBuffer(name));
}

TEST_F(Resources, ReportsAndFreeAllBuffers) {
  device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 2);
  device->AllocIndexArray(BUFFER_SYSTEM_MEMORY, 3);
  device->DumpResources(true);
  // Two positions of 12 bytes make 24, and three 16-bit indices make 6, counted although they are
  // in client memory. The spacing around "=" differs between the lines and is compared literally.
  const std::vector<std::string> expected = {"ITextureManager::TotalTexture count=0.\r\n",
                                             "ITextureManager::DirtyTexture count=0.\r\n",
                                             "IVBManager::Vertexarray count = 1.\r\n",
                                             "IVBManager::Vertexarray memory used = 24 bytes.\r\n",
                                             "IIBManager::IndexArray count=1.\r\n",
                                             "IIBManager::IndexArray memory used = 6 bytes.\r\n"};
  EXPECT_EQ(log.messages(), expected);
  // The test kept no pointers to its two arrays, so this call is what releases them. Both managers
  // must then be empty.
  device->FreeAllBuffers();
  EXPECT_EQ(device->VertexArrays()->arrayCount(), 0u);
  EXPECT_EQ(device->IndexArrays()->arrayCount(), 0u);
}

TEST_F(Resources, ShadersPassesAndTheStateChangedFlag) {
  IShader* shader = device->AllocShader(nullptr);
  ASSERT_NE(shader, nullptr);
  // A shader allocated without a name gets a generated one. rfind with position 0 looks at the
  // start alone, so this checks the prefix, and the generated name must work for lookups too.
  EXPECT_EQ(std::string(shader->GetName()).rfind("$TMP", 0), 0u);
  EXPECT_EQ(device->LookupShader(shader->GetName()), shader);
  shader->AddPass();
  device->SetShader(shader);
  // The flag is cleared right before each BeginPass, so whatever it reads afterwards is the work
  // of that call.
  device->SetStateChanged(false);
  device->BeginPass(0);
  EXPECT_EQ(device->GetShaderPass(), shader->GetPass(0));
  EXPECT_TRUE(device->HasStateChanged());
  device->SetStateChanged(false);
  device->BeginPass(0);  // already current: nothing changes
  EXPECT_FALSE(device->HasStateChanged());
  device->EndPass();
  EXPECT_EQ(device->GetPassCount(), 1);
  // The shader is still current when it is freed. The device must drop both the shader and its
  // pass, or it would keep pointers to a deleted object.
  device->FreeShader(shader);
  EXPECT_EQ(device->GetShader(), nullptr);
  EXPECT_EQ(device->GetShaderPass(), nullptr);
  EXPECT_EQ(device->LoadShader(nullptr, nullptr), nullptr);
  // A program file that is not there gives no program on the device: none
  // while the program class is not registered, else one that failed.
  if (AutoRef<GPUProgram2> missing = device->CreateGPUProgram("none"))
    EXPECT_NE(missing->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  // The constant slots fill the base's buffers; a commit empties the range.
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  device->SetShaderConstantF(0, 2, values, 2);
  // The range counts constants of four floats, so the eight values make 2.
  EXPECT_EQ(device->ConstantRange(0).count, 2);
  device->CommitShaderConstants(0);
  EXPECT_EQ(device->ConstantRange(0).count, 0);
  // The cast gets an out-of-range primitive past the compiler. Begin must refuse it at run time
  // and log the number it was given.
  EXPECT_FALSE(device->Begin(static_cast<PrimitiveType>(9)));
  EXPECT_EQ(log.messages().back(), "[IGLDevice::Begin] Invalid arguments: 9\n");
}

TEST_F(Resources, DisplayListsProgramTheLightsAgainAfterTheViewMoved) {
  LightDesc light;
  light.type = LIGHT_POINT;
  light.position[0] = 5;
  const int handle = device->AddLight(&light);
  ASSERT_EQ(device->EnableLight(handle), 1);
  orvix::math::Matrix44f camera;
  camera.MakeTranslation(5, 0, 0);  // the light is now at the eye
  // The camera moves after the light was enabled, so a position programmed earlier would be out of
  // date: 5 - 5 = 0 is expected along x, where the old view gave 5.
  device->SetTransform(TRANSFORM_CAMERA, camera.data());
  IShader* shader = device->AllocShader("lights");
  shader->AddPass()->Desc().SetLightEnable(false);
  device->SetShader(shader);
  IGLDisplayList* list = device->AllocDisplayList();
  // Nothing is recorded between Begin and End, so the new light position has to come from the
  // device's work around the list and not from its contents.
  ASSERT_TRUE(list->Begin());
  list->End();
  device->ExecuteDisplayList(list);
  float position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);  // in eye space
  EXPECT_NEAR(position[0], 0.0f, 1e-5f);
  device->FreeDisplayList(list);
  // The shader is taken off the device before it is freed.
  device->SetShader(nullptr);
  device->FreeShader(shader);
}

// A texture that logs its render bracket; BeginRender answers as told.
class BracketTexture : public orvix::test::StubTexture {
 public:
  BracketTexture(uint32_t flags, bool begins) : flags_(flags), begins_(begins) {}
  std::vector<std::string> calls;

  bool BeginRender() override {
    calls.push_back("BeginRender");
    return begins_;
  }
  void EndRender() override { calls.push_back("EndRender"); }
  uint32_t GetTypeFlags() override { return flags_; }
  // The remaining overrides return fixed neutral values and only make the class concrete. The
  // behaviour under test lies in the flags and the two bracket calls above.
  void WriteDescription(q5File*) override {}
  const char* GetName() override { return "bracket"; }
  uint32_t GetWidth() override { return 0; }
  uint32_t GetHeight() override { return 0; }
  uint32_t GetDepth() override { return 0; }
  int32_t GetFormat() override { return 0; }
  uint32_t GetCurrentFace() override { return 0; }
  void ActivateFace(uint32_t) override {}
  bool GenNormalizationCubeMap(uint32_t) override { return false; }
  bool GenCubeMap(const void* [6], uint32_t, uint32_t, int32_t) override { return false; }
  void SetFaceName(uint32_t, const char*) override {}
  const char* GetFaceName(uint32_t) override { return nullptr; }
  bool openSource() override { return false; }
  bool loadFromSource() override { return false; }
  bool loadToDevice() override { return false; }

 private:
  uint32_t flags_;
  bool begins_;
};

TEST_F(Resources, RenderTargetsGoThroughTheTexturesBracket) {
  // The first texture lacks the 0x1 bit that SetRenderTarget asks for, the second works, and the
  // third has the bit but fails to begin.
  BracketTexture plain(0x0, true);
  BracketTexture first(0x1, true);
  BracketTexture refusing(0x1, false);
  EXPECT_FALSE(device->SetRenderTarget(&plain));
  // The flag is checked before the bracket opens, so the refused texture never sees BeginRender.
  EXPECT_TRUE(plain.calls.empty());
  device->SetStateChanged(false);
  ASSERT_TRUE(device->SetRenderTarget(&first));
  EXPECT_TRUE(device->HasStateChanged());
  EXPECT_EQ(device->GetRenderTarget().get(), &first);
  EXPECT_FALSE(device->SetRenderTarget(&refusing));  // the first ends all the same
  // The old target is ended before the new one begins. When that fails, the device is left with no
  // target and does not go back to the first.
  EXPECT_EQ(device->GetRenderTarget().get(), nullptr);
  EXPECT_TRUE(device->SetRenderTarget(nullptr));
  // A single EndRender shows that setting null with no target current succeeds without ending the
  // first one twice.
  EXPECT_EQ(first.calls, (std::vector<std::string>{"BeginRender", "EndRender"}));
  // A bracket that failed to begin is not ended.
  EXPECT_EQ(refusing.calls, std::vector<std::string>{"BeginRender"});
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[IGLDevice::SetRenderTarget] Texture was not created with RENDERTARGET flag.\n",
                "[IGLDevice::SetRenderTarget] BeginRender() failed.\n"}));
}

}  // namespace
}  // namespace orvix::test
