// GPU program resources on the Direct3D 9 device over the recording fake:
// made by class name through the device, their script step, the compile
// step on the device that the kernel names "$RenderDevice", constants
// resolved and dropped, and the shaders made again when the Direct3D device
// is re-created.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "d3d9_device/d3d9_gpu_program.h"
#include "d3d9_device_answers.h"
#include "d3d9_device_fixture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/shader_fixtures.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;
namespace fx = orvix::test::shader_fixtures;

// Scales the vertex colour by c0.
constexpr const char* kScalePixel = "ps_2_0\ndcl v0\nmul r0, v0, c0\nmov oC0, r0\n";

// The kernel with the render classes, loading at once, and the fake's
// device published as "$RenderDevice" for the test's length.
class D3D9Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    ASSERT_TRUE(RegisterRenderClasses());
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    setup.device->SetObjectName("$RenderDevice");
    ASSERT_EQ(q5Kernel_FindObject("$RenderDevice").get(), setup.device.get());
  }
  void TearDown() override {
    setup.device->SetObjectName(nullptr);
    orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  }

  // A program of the type with its fields set as its script would, not
  // loaded yet.
  static std::unique_ptr<D3D9_GPUProgram2> Program(int type, const char* syntax,
                                                   const char* profile, const char* source) {
    auto made = std::make_unique<D3D9_GPUProgram2>();
    made->setFileName(type == 0 ? "test.vs.lua" : "test.ps.lua");
    made->type = type;
    made->syntaxCode = syntax;
    made->profile = profile;
    made->entry = "main";
    made->source = source;
    return made;
  }

  D3D9DeviceOnFake setup;
};

// What the script step saw.
std::string g_scriptBytes;

void FillScalePixelProgram(GPUProgram2& program, const std::string& bytes) {
  g_scriptBytes = bytes;
  program.type = 1;
  program.syntaxCode = "asm";
  program.source = kScalePixel;
  program.addConstantAsmDef("Scale", 2, "0", 0, 0);
  program.useMacro("FOGGED");
}

// The device makes "D3D9_GPUProgram2" by class name; its file's script
// fills it in the device step, and the program binds with its constant
// count.
TEST_F(D3D9Programs, TheDeviceMakesAProgramThatRunsItsScriptAndBinds) {
  q5Kernel_CreateDirectory("/prog");
  const std::string script = "-- scale";
  orvix::kernel::q5File* file = q5Kernel_OpenFile("/prog/scale.lua", 2);
  ASSERT_NE(file, nullptr);
  q5Kernel_WriteFile(file, script.data(), static_cast<uint32_t>(script.size()));
  q5Kernel_CloseFile(file);
  SetGPUProgramScriptStep(&FillScalePixelProgram);
  AutoRef<GPUProgram2> made = setup.device->CreateGPUProgram("/prog/scale.lua");
  SetGPUProgramScriptStep(nullptr);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->waitLoaded());
  EXPECT_EQ(made->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(g_scriptBytes, script);
  auto* program = dynamic_cast<D3D9_GPUProgram2*>(made.get());
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(std::string(made->GetClassName()), "D3D9_GPUProgram2");
  EXPECT_EQ(program->usedMacros().count("FOGGED"), 1u);
  ASSERT_NE(program->GetPixelShader(), nullptr);
  EXPECT_EQ(program->GetVertexShader(), nullptr);
  EXPECT_EQ(program->ConstantTable(), nullptr);  // assembly
  const GPUProgramConstant* scale = made->getConstant("Scale");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ((std::vector<int>{scale->registerIndex, scale->registerCount, scale->block}),
            (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(program->GetConstantCount(), 1);
  EXPECT_EQ(setup.callsOf("CreatePixelShader").size(), 1u);

  setup.device->BindGPUProgram(made.get());
  ASSERT_EQ(setup.callsOf("SetPixelShader").size(), 1u);
  EXPECT_NE(setup.callsOf("SetPixelShader")[0], "SetPixelShader(null)");
  EXPECT_EQ(setup.device->ConstantRange(1).count, 1);
  setup.device->UnbindGPUProgram(1);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// High-level constants take the compile's registers; one the shader does
// not read is logged and dropped, and the others share a block when they
// touch.
TEST_F(D3D9Programs, HighLevelConstantsResolveThroughTheConstantTable) {
  orvix::test::d3d9::CheckHighLevelConstantsResolveThroughTheConstantTable(*setup.device,
                                                                           setup.log);
}

// A load that fails leaves the program without a shader: an unknown syntax
// (capitals too), a compile error, and no Direct3D 9 device to create on.
TEST_F(D3D9Programs, AFailedLoadLeavesNoShader) {
  const struct {
    const char* name;
    const char* syntax;
    const char* source;
    bool withDevice;
    const char* line;
  } cases[] = {
      {"capitalised syntax", "HLSL", fx::kHlslPsLerp, true, "unsupported type = HLSL"},
      {"compile error", "hlsl", "float4 main() : COLOR0 { return missing; }", true,
       "failed(test.ps.lua(1): error: "},
      {"no Direct3D 9 device", "hlsl", fx::kHlslPsLerp, false, "CreateShader failed"},
  };
  for (const auto& c : cases) {
    setup.log.clear();
    if (!c.withDevice) setup.device->SetObjectName(nullptr);
    std::unique_ptr<D3D9_GPUProgram2> program = Program(1, c.syntax, "ps_2_0", c.source);
    EXPECT_FALSE(program->Compile()) << c.name;
    EXPECT_EQ(program->GetPixelShader(), nullptr) << c.name;
    EXPECT_EQ(program->ConstantTable(), nullptr) << c.name;
    EXPECT_TRUE(setup.log.contains(c.line)) << c.name;
    if (!c.withDevice) setup.device->SetObjectName("$RenderDevice");
  }
  EXPECT_TRUE(setup.callsOf("CreatePixelShader").empty());
}

// A re-created Direct3D device: the programs' shaders go before the old
// device (which sees none of them alive at its release) and come back on
// the new one, where they bind without touching an object of the old.
TEST_F(D3D9Programs, ShadersAreMadeAgainOnARecreatedDevice) {
  std::unique_ptr<D3D9_GPUProgram2> vertex = Program(0, "asm", "", fx::kVsLighting);
  std::unique_ptr<D3D9_GPUProgram2> pixel = Program(1, "hlsl", "ps_2_0", fx::kHlslPsLerp);
  pixel->addConstant("Blend", 2);
  ASSERT_TRUE(vertex->Compile());
  ASSERT_TRUE(pixel->Compile());
  setup.device->BindGPUProgram(vertex.get());
  setup.device->BindGPUProgram(pixel.get());
  IDirect3DVertexShader9* oldVertex = vertex->GetVertexShader();
  ASSERT_NE(oldVertex, nullptr);

  ASSERT_EQ(setup.recreateDevice(), D3D_OK);
  setup.session.fake.ClearCalls();
  ASSERT_NE(vertex->GetVertexShader(), nullptr);
  ASSERT_NE(pixel->GetPixelShader(), nullptr);
  setup.device->BindGPUProgram(vertex.get());
  setup.device->BindGPUProgram(pixel.get());
  EXPECT_EQ(setup.callsOf("SetVertexShader").size(), 1u);
  EXPECT_EQ(setup.callsOf("SetPixelShader").size(), 1u);
  // The constants and the table survive.
  EXPECT_NE(pixel->getConstant("Blend"), nullptr);
  EXPECT_NE(pixel->ConstantTable(), nullptr);
  EXPECT_TRUE(setup.session.fake.Violations().empty()) << setup.session.fake.Violations().front();

  // A program freed before the device leaves it: the next re-creation
  // does not reach it.
  pixel.reset();
  setup.device->UnbindGPUProgram(0);
  setup.device->UnbindGPUProgram(1);
  ASSERT_EQ(setup.recreateDevice(), D3D_OK);
  EXPECT_NE(vertex->GetVertexShader(), nullptr);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

}  // namespace
