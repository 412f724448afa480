/*
 * Drives a shader's pass list and the shader name registry against a device double whose call list
 * shows which passes were made, run or freed. Each test builds its own device first, because
 * shaders hand their passes back to it when they are destroyed. Error paths are checked through
 * the captured log, compared as a whole list, so an extra line fails a test just as a missing one
 * does. The pass creation hook and the text writer are global settings, so the tests that install
 * one put it back to null.
 */
#include "orvix/glrender/shader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "orvix/glrender/shader_registries.h"
#include "pass_device.h"
#include "support/capture_appender.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::PassDevice;
using Lines = std::vector<std::string>;

// A pass that logs its operations on the device's call list.
class RecordingPass : public IShaderPass {
 public:
  explicit RecordingPass(IRenderDevice* device) : IShaderPass(device) {}
  bool Compile() override {
    log("Compile");
    return true;
  }
  void Restore() override { log("Restore"); }
  int GetSubPassCount() override { return 2; }
  void Apply(int subPass, uint32_t startTime) override {
    log("Apply " + std::to_string(subPass) + " " + std::to_string(startTime));
  }

 private:
  // The cast is unchecked: a RecordingPass may only be made on a PassDevice, which holds for the
  // tests that install the hook.
  void log(const std::string& call) { static_cast<PassDevice*>(device_)->record(call); }
};

IShaderPass* MakeRecordingPass(IRenderDevice* device) { return new RecordingPass(device); }

TEST(Shader, PassesComeFromTheDeviceAndGoBackLastFirst) {
  // Declared outside the inner block so that its call list can still be read after the shader's
  // destructor has run.
  PassDevice device;
  {
    IShader shader("stone", &device);
    EXPECT_STREQ(shader.GetName(), "stone");
    for (const char* name : {"a", "b", "c"}) {
      IShaderPass* pass = shader.AddPass();
      ASSERT_NE(pass, nullptr);
      pass->SetName(name);
    }
    EXPECT_EQ(shader.GetNumPasses(), 3);
    EXPECT_NE(dynamic_cast<ID3D9ShaderPass*>(shader.GetPass(0)), nullptr);
    shader.RemovePass(1);
    EXPECT_STREQ(shader.GetPass(1)->GetName(), "c");
    // Drops what creating the passes and removing "b" recorded, leaving only the destructor's own
    // calls to compare.
    device.calls.clear();
  }
  EXPECT_EQ(device.calls, (Lines{"FreeShaderPass c", "FreeShaderPass a"}));
}

TEST(Shader, BadPassIndicesAreLogged) {
  PassDevice device;
  CaptureAppender log;
  IShader shader("s", &device);
  shader.AddPass();
  shader.RemovePass(-1);
  EXPECT_EQ(shader.GetPass(1), nullptr);
  shader.SetTexMapGroup(1, nullptr);
  EXPECT_EQ(shader.GetTexMapGroup(5), nullptr);
  // Four bad calls give four lines in call order. None of them changes the pass list: the count is
  // still 1 afterwards, and index 0 still takes a group.
  EXPECT_EQ(log.messages(), (Lines{"[IShader::RemovePass] Invalid pass index: -1.\n",
                                   "[IShader::GetPass] Invalid pass index: 1.\n",
                                   "[IShader::SetTexMapGroup] Invalid pass index: 1.\n",
                                   "[IShader::GetTexMapGroup] Invalid pass index: 5.\n"}));
  EXPECT_EQ(shader.GetNumPasses(), 1);
  auto* group = reinterpret_cast<TexMapGroup*>(&device);  // only stored, never used
  shader.SetTexMapGroup(0, group);
  EXPECT_EQ(shader.GetTexMapGroup(0), group);
}

TEST(Shader, SerialsRiseAndDevicesPassOn) {
  PassDevice device;
  PassDevice other;
  IShader first("one", &device);
  IShader second("two", &device);
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  first.AddPass();
  first.SetDevice(&other);
  EXPECT_EQ(first.GetPass(0)->GetDevice(), &other);
  first.RemoveAllPasses();
  // The pass was made on the first device but is freed on the second, so freeing follows the
  // device set last.
  EXPECT_TRUE(other.called("FreeShaderPass "));
}

TEST(Shader, TheCreationHookMakesThePasses) {
  PassDevice device;
  SetShaderPassCreator(&MakeRecordingPass);
  IShader shader("hooked", &device);
  IShaderPass* pass = shader.AddPass();
  // The hook is taken out before the assertion, which would otherwise leave it installed for later
  // tests if it failed.
  SetShaderPassCreator(nullptr);
  ASSERT_NE(dynamic_cast<RecordingPass*>(pass), nullptr);
  device.calls.clear();
  pass->Compile();
  pass->Apply(1, 77);
  pass->Restore();
  EXPECT_EQ(device.calls, (Lines{"Compile", "Apply 1 77", "Restore"}));
}

uint32_t WriteNames(const ShaderTextSource& shader, char* buffer, uint32_t size) {
  std::string text = std::string("!!Q5CS ") + shader.name;
  for (int i = 0; i < shader.passCount; ++i) text += std::string(" ") + shader.passes[i].GetName();
  if (text.size() + 1 > size) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<uint32_t>(text.size() + 1);
}

TEST(Shader, WriteToTextHandsCopiesToTheWriter) {
  PassDevice device;
  IShader shader("glass", &device);
  shader.AddPass()->SetName("p0");
  shader.AddPass()->SetName("p1");
  char buffer[64];
  EXPECT_EQ(shader.WriteToText(buffer, sizeof buffer), 0u);  // no writer
  SetShaderTextWriter(&WriteNames);
  // "!!Q5CS " is 7 characters, "glass" 5 and the two passes 3 each with their blanks: 18, and 19
  // with the terminator.
  EXPECT_EQ(shader.WriteToText(buffer, sizeof buffer), 19u);
  SetShaderTextWriter(nullptr);
  EXPECT_STREQ(buffer, "!!Q5CS glass p0 p1");
}

TEST(ShaderManager, NamesAreUniqueAndExact) {
  PassDevice device;
  CaptureAppender log;
  IShaderManager shaders(&device);
  IShader* rock = shaders.AllocShader("Rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->GetDevice(), &device);
  EXPECT_EQ(shaders.AllocShader("Rock"), nullptr);
  EXPECT_NE(shaders.AllocShader("rock"), nullptr);  // case matters
  EXPECT_EQ(shaders.LookupShader("Rock"), rock);
  EXPECT_EQ(shaders.AllocShader(nullptr), nullptr);
  EXPECT_EQ(shaders.LookupShader(nullptr), nullptr);
  shaders.FreeShader(nullptr);
  EXPECT_EQ(log.messages(),
            (Lines{"[IShaderManager::AllocShader] Shader <Rock> already exists.\n",
                   "[IShaderManager::AllocShader] Invalid arguments: 0x00000000.\n",
                   "[IShaderManager::LookupShader] Invalid arguments: 0x00000000.\n",
                   "[IShaderManager::FreeShader] Invalid arguments: 0x00000000.\n"}));
  // A shader never registered is destroyed, the registry stays.
  shaders.FreeShader(new IShader("Rock", &device));
  // Both shaders are called "Rock", so freeing must go by the object and not by the name alone, or
  // the registered one would be lost here.
  EXPECT_EQ(shaders.LookupShader("Rock"), rock);
  shaders.FreeShader(rock);
  EXPECT_EQ(shaders.LookupShader("Rock"), nullptr);
  // The lower-case "rock" is the one left.
  EXPECT_EQ(shaders.size(), 1u);
}

}  // namespace
}  // namespace orvix::glrender
