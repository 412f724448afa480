#pragma once
// Checks of the Direct3D 9 render device that read only its own answers,
// never a call log: they hold on whatever Direct3D 9 device it runs on, the
// recording fake's or the layer's over OpenGL. Each takes the device and
// the log captured for the check. The kernel, the render and image classes
// and loading at once are the caller's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_gpu_program.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "support/capture_appender.h"
#include "support/shader_fixtures.h"
#include "texture/d3d9_texture.h"

namespace orvix::test::d3d9 {

using DeviceCheck = std::function<void(orvix::glrender::ID3D9Device& device, CaptureAppender& log)>;

namespace answers {

inline void WriteFile(const char* path, const Bytes& bytes) {
  q5Kernel_CreateDirectory("/d3danswers");
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 2);
  ASSERT_NE(file, nullptr) << path;
  q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  q5Kernel_CloseFile(file);
}

inline Bytes Rgb(uint32_t width, uint32_t height) {
  Bytes rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  return rgb;
}

// The texture a file makes through the device, kept by the caller.
inline orvix::glrender::ID3D9Texture* LoadFile(
    orvix::glrender::ID3D9Device& device, const char* path,
    orvix::glrender::AutoRef<orvix::glrender::ITexture>& keep) {
  keep = device.LoadTextureFile(nullptr, path, orvix::glrender::TEXTURE_2D, -1, 0);
  return dynamic_cast<orvix::glrender::ID3D9Texture*>(keep.get());
}

inline orvix::glrender::IShaderPass* ForeignPassCreator(orvix::glrender::IRenderDevice*) {
  return nullptr;
}

}  // namespace answers

inline void CheckUnnamedShaderGetsATemporaryName(orvix::glrender::ID3D9Device& device,
                                                 CaptureAppender&) {
  orvix::glrender::IShader* shader = device.AllocShader(nullptr);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(std::string(shader->GetName()).rfind("$TMP", 0), 0u);
  EXPECT_EQ(std::string(shader->GetName()).size(), 12u);
  device.FreeShader(shader);
}

// The device makes its own pass, whatever pass maker the process has.
inline void CheckTheDeviceMakesItsOwnPass(orvix::glrender::ID3D9Device& device, CaptureAppender&) {
  orvix::glrender::SetShaderPassCreator(&answers::ForeignPassCreator);
  orvix::glrender::IShaderPass* pass = device.AllocShaderPass();
  orvix::glrender::SetShaderPassCreator(nullptr);
  EXPECT_NE(dynamic_cast<orvix::glrender::ID3D9ShaderPass*>(pass), nullptr);
  device.SetShaderPass(pass);
  device.FreeShaderPass(pass);
  EXPECT_EQ(device.GetShaderPass(), nullptr);
}

inline void CheckABmpFileLoadsThroughD3DX(orvix::glrender::ID3D9Device& device, CaptureAppender&) {
  answers::WriteFile("/d3danswers/plain.bmp", WriteBmp(answers::Rgb(8, 4), 8, 4));
  orvix::glrender::AutoRef<orvix::glrender::ITexture> keep;
  orvix::glrender::ID3D9Texture* texture = answers::LoadFile(device, "/d3danswers/plain.bmp", keep);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->GetWidth(), 8u);
  EXPECT_EQ(texture->GetHeight(), 4u);
}

inline void CheckADdsFileOfTheSameNameIsPreferred(orvix::glrender::ID3D9Device& device,
                                                  CaptureAppender&) {
  answers::WriteFile("/d3danswers/twin.bmp", WriteBmp(answers::Rgb(8, 8), 8, 8));
  answers::WriteFile("/d3danswers/twin.dds", WriteDds(8, 8, kDdsDXT1, Bytes(4 * 8, 0x55)));
  orvix::glrender::AutoRef<orvix::glrender::ITexture> keep;
  orvix::glrender::ID3D9Texture* texture = answers::LoadFile(device, "/d3danswers/twin.bmp", keep);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->GetD3DFormat(), D3DFMT_DXT1);
}

inline void CheckAMissingFileLeavesTheTextureEmptyAndBindingWhite(
    orvix::glrender::ID3D9Device& device, CaptureAppender&) {
  orvix::glrender::AutoRef<orvix::glrender::ITexture> keep;
  orvix::glrender::ID3D9Texture* texture = answers::LoadFile(device, "/d3danswers/none.png", keep);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->getState(), 4u);
  EXPECT_TRUE(texture->Bind());
}

// High-level constants take the compile's registers; one the shader does
// not read is logged and dropped, and the others share a block when they
// touch. The device is "$RenderDevice" for the check's length.
inline void CheckHighLevelConstantsResolveThroughTheConstantTable(
    orvix::glrender::ID3D9Device& device, CaptureAppender& log) {
  using orvix::glrender::GPUProgramConstant;
  device.SetObjectName("$RenderDevice");
  const std::string source = std::string(shader_fixtures::kHlslPsLerp) +
                             "float4 Unused : register(c7);\n"
                             "float4 Second4 : register(c1);\n";
  auto program = std::make_unique<orvix::glrender::D3D9_GPUProgram2>();
  program->setFileName("test.ps.lua");
  program->type = 1;
  program->syntaxCode = "hlsl";
  program->profile = "ps_2_0";
  program->entry = "main";
  program->source = source.c_str();
  program->addConstant("Unused", 1);
  program->addConstant("Blend", 2);
  program->addConstant("Second", 3);
  EXPECT_TRUE(program->Compile());
  EXPECT_EQ(program->getConstant("Unused"), nullptr);
  EXPECT_TRUE(log.contains("[D3D9_GPUProgram2::loadToDevice]Unused not used by shader"));
  const GPUProgramConstant* blend = program->getConstant("Blend");
  const GPUProgramConstant* sampler = program->getConstant("Second");
  EXPECT_NE(blend, nullptr);
  EXPECT_NE(sampler, nullptr);
  if (blend != nullptr && sampler != nullptr) {
    EXPECT_EQ((std::vector<int>{blend->registerSet, blend->registerIndex, blend->registerCount}),
              (std::vector<int>{2, 0, 1}));
    EXPECT_EQ((std::vector<int>{sampler->registerSet, sampler->registerIndex, sampler->block}),
              (std::vector<int>{3, 1, -1}));
  }
  EXPECT_NE(program->ConstantTable(), nullptr);
  EXPECT_EQ(program->GetConstantCount(), 1);
  program.reset();
  device.SetObjectName(nullptr);
}

// Every check above by name, for a table over devices.
inline const std::vector<std::pair<const char*, DeviceCheck>>& DeviceAnswerChecks() {
  static const std::vector<std::pair<const char*, DeviceCheck>> checks = {
      {"an unnamed shader gets a temporary name", CheckUnnamedShaderGetsATemporaryName},
      {"the device makes its own pass", CheckTheDeviceMakesItsOwnPass},
      {"a BMP file loads through D3DX", CheckABmpFileLoadsThroughD3DX},
      {"a DDS file of the same name is preferred", CheckADdsFileOfTheSameNameIsPreferred},
      {"a missing file leaves the texture empty and binding white",
       CheckAMissingFileLeavesTheTextureEmptyAndBindingWhite},
      {"high-level constants resolve through the constant table",
       CheckHighLevelConstantsResolveThroughTheConstantTable},
  };
  return checks;
}

}  // namespace orvix::test::d3d9
