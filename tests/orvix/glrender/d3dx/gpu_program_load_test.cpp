// The compile step of Direct3D 9 GPU programs on the recording fake: its
// log lines, constants resolved through the constant table (unused ones
// dropped), creation only on the Direct3D 9 device, includes only from the
// registry (copied out under its lock), and nothing left behind by a
// failed compile.
#include <gtest/gtest.h>

#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "d3dx/gpu_program_include.h"
#include "d3dx/gpu_program_load.h"
#include "orvix/glrender/d3d9_device/d3d9_device_fixture.h"
#include "support/recording_device.h"
#include "support/shader_fixtures.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;
namespace fx = orvix::test::shader_fixtures;

// Type 0 gives a vertex shader and type 1 a pixel shader. The file name and directory matter only
// for the messages: some log lines show "lerp.lua" alone, others the joined "shaders/lerp.lua".
GPUProgramText ProgramText(int type, const char* syntax, const char* profile,
                           const std::string& source) {
  GPUProgramText text;
  text.type = type;
  text.syntaxCode = syntax;
  text.profile = profile;
  text.entry = "main";
  text.source = source;
  text.fileName = "lerp.lua";
  text.directory = "shaders/";
  return text;
}

// The defaults stand for a script that names no registers: index 0 and a count of -1. The register
// set is left as the type initialises it.
GPUProgramConstant Declared(const char* name, int tag, int reg = 0, int count = -1) {
  GPUProgramConstant constant;
  constant.tag = tag;
  constant.name = name;
  constant.registerIndex = reg;
  constant.registerCount = count;
  return constant;
}

// The format must hold exactly one unsigned conversion. Text beyond 159 characters is cut. %8X
// pads with blanks, not zeros, but the codes used here have eight digits and need no padding.
std::string Hex(const char* format, unsigned value) {
  char line[160];
  std::snprintf(line, sizeof line, format, value);
  return line;
}

// Registries of the test's own, so that tests do not meet in the process's.
struct Registries {
  // A load takes both registries as arguments, so a test can fill them without changing what other
  // tests see.
  ShaderTextRegistry macros;
  ShaderTextRegistry includes;
};

TEST(GPUProgramLoad, HighLevelConstantsTakeTheTablesRegistersAndUnusedOnesGo) {
  D3D9DeviceOnFake setup;
  Registries registries;
  const std::string source = std::string(fx::kHlslPsLerp) + "float4 Unused : register(c7);\n";
  // Blend claims register 9 although the compiler puts it at 0, which shows whose answer wins. The
  // unused constant stands first, so dropping it moves the other two forward.
  std::vector<GPUProgramConstant> constants = {Declared("Unused", 1), Declared("Blend", 2, 9, -1),
                                               Declared("Second", 3)};
  GPUProgramShaders shaders;
  // The constant list is changed in place: entries found in the table get its registers, the rest
  // are removed.
  ASSERT_TRUE(LoadGPUProgramToDevice(setup.device.get(), ProgramText(1, "hlsl", "ps_2_0", source),
                                     registries.macros, registries.includes, constants, shaders));
  ASSERT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants[0].name, "Blend");
  // Set 2 is D3DXRS_FLOAT4 and set 3, checked below for Second, is D3DXRS_SAMPLER. The declared 9
  // and -1 have become 0 and 1.
  EXPECT_EQ((std::vector<int>{constants[0].registerSet, constants[0].registerIndex,
                              constants[0].registerCount}),
            (std::vector<int>{2, 0, 1}));
  // The tag travels with its constant, so it is still 2 although the entry is now at index 0.
  EXPECT_EQ(constants[0].tag, 2);
  EXPECT_EQ((std::vector<int>{constants[1].registerSet, constants[1].registerIndex}),
            (std::vector<int>{3, 1}));
  EXPECT_TRUE(setup.log.contains(
      "[D3D9_GPUProgram2::loadToDevice]Unused not used by shader shaders/lerp.lua."));
  EXPECT_NE(shaders.pixelShader, nullptr);
  EXPECT_EQ(shaders.vertexShader, nullptr);
  EXPECT_NE(shaders.constantTable, nullptr);
  EXPECT_EQ(setup.callsOf("CreatePixelShader").size(), 1u);
}

TEST(GPUProgramLoad, AssemblyKeepsTheScriptsRegisters) {
  D3D9DeviceOnFake setup;
  Registries registries;
  // Register 4 and count 1 must come through unchanged, as an assembly load has no constant table
  // to take other values from.
  std::vector<GPUProgramConstant> constants = {Declared("Light", 1, 4, 1)};
  GPUProgramShaders shaders;
  ASSERT_TRUE(LoadGPUProgramToDevice(setup.device.get(), ProgramText(0, "asm", "", fx::kVsLighting),
                                     registries.macros, registries.includes, constants, shaders));
  ASSERT_EQ(constants.size(), 1u);
  EXPECT_EQ((std::vector<int>{constants[0].registerIndex, constants[0].registerCount}),
            (std::vector<int>{4, 1}));
  EXPECT_NE(shaders.vertexShader, nullptr);
  // No table is kept for assembly, even after a successful load.
  EXPECT_EQ(shaders.constantTable, nullptr);
  EXPECT_EQ(setup.callsOf("CreateVertexShader").size(), 1u);
}

TEST(GPUProgramLoad, AnUnknownSyntaxLogsTwoLines) {
  D3D9DeviceOnFake setup;
  Registries registries;
  std::vector<GPUProgramConstant> constants;
  GPUProgramShaders shaders;
  // The syntax name is compared with its case: "hlsl" compiles elsewhere in these tests, "HLSL"
  // does not.
  EXPECT_FALSE(LoadGPUProgramToDevice(setup.device.get(),
                                      ProgramText(1, "HLSL", "ps_2_0", fx::kHlslPsLerp),
                                      registries.macros, registries.includes, constants, shaders));
  EXPECT_TRUE(
      setup.log.contains("[D3D9_GPUProgram2::loadToDevice](lerp.lua), unsupported type = HLSL."));
  // The unknown syntax never reaches a compiler, so there is no error text and the line says so.
  // The code 0x80004005 is E_FAIL.
  EXPECT_TRUE(setup.log.contains(
      Hex("[D3D9_GPUProgram2::loadToDevice](lerp.lua)failed(no error msg), result = 0x%8X.",
          0x80004005u)));
  EXPECT_TRUE(setup.callsOf("CreatePixelShader").empty());
}

// A compile that fails logs the compiler's text and leaves no shader and no
// table, releasing the table of an earlier compile.
TEST(GPUProgramLoad, AFailedCompileLeavesNothingBehind) {
  D3D9DeviceOnFake setup;
  Registries registries;
  std::vector<GPUProgramConstant> constants = {Declared("Blend", 1)};
  GPUProgramShaders shaders;
  // This first load must succeed, because the failing one below reuses the same shaders object and
  // has to clear the table it finds there.
  ASSERT_TRUE(LoadGPUProgramToDevice(setup.device.get(),
                                     ProgramText(1, "hlsl", "ps_2_0", fx::kHlslPsLerp),
                                     registries.macros, registries.includes, constants, shaders));
  ASSERT_NE(shaders.constantTable, nullptr);
  // Forgets the first load's CreatePixelShader call; otherwise the check for no calls at the end
  // would fail.
  setup.session.fake.ClearCalls();
  EXPECT_FALSE(LoadGPUProgramToDevice(
      setup.device.get(),
      ProgramText(1, "hlsl", "ps_2_0", "float4 main() : COLOR0 { return missing; }"),
      registries.macros, registries.includes, constants, shaders));
  EXPECT_EQ(shaders.constantTable, nullptr);
  EXPECT_TRUE(
      setup.log.contains("[D3D9_GPUProgram2::loadToDevice](lerp.lua)failed(lerp.lua(1): error: "));
  EXPECT_TRUE(setup.log.contains(Hex("result = 0x%8X.", 0x80004005u)));
  EXPECT_TRUE(setup.callsOf("CreatePixelShader").empty());
}

// Creation happens on the Direct3D 9 device only: on another device, or
// with none, it fails as an invalid call instead of reaching a null device.
TEST(GPUProgramLoad, CreationWithoutTheDirect3D9DeviceFailsAsAnInvalidCall) {
  orvix::test::RecordingDevice other;
  orvix::test::CaptureAppender log;
  Registries registries;
  // One device of another kind and no device at all must take the same path. The source compiles
  // in other tests, so the failure comes from creation and not from the compiler.
  IRenderDevice* const devices[] = {&other, nullptr};
  for (IRenderDevice* device : devices) {
    // Without this the second device could pass on the first one's log lines.
    log.clear();
    std::vector<GPUProgramConstant> constants = {Declared("Blend", 1)};
    GPUProgramShaders shaders;
    EXPECT_FALSE(LoadGPUProgramToDevice(device, ProgramText(1, "hlsl", "ps_2_0", fx::kHlslPsLerp),
                                        registries.macros, registries.includes, constants,
                                        shaders));
    EXPECT_TRUE(log.contains(
        Hex("[D3D9_GPUProgram2::loadToDevice](lerp.lua) CreateShader failed, result=0x%8X.",
            static_cast<unsigned>(D3DERR_INVALIDCALL))));
    EXPECT_TRUE(log.contains("D3DERR_INVALIDCALL"));
    EXPECT_EQ(shaders.pixelShader, nullptr);
    // The compile had already produced a table by then; a failed creation drops it as well.
    EXPECT_EQ(shaders.constantTable, nullptr);
  }
}

TEST(GPUProgramLoad, MacrosAndIncludesComeFromTheRegistries) {
  D3D9DeviceOnFake setup;
  Registries registries;
  // The shader sizes its bone array by this macro. With two bones of three registers each, the
  // count checked below is 6.
  registries.macros.set("BONES", "2");
  std::vector<GPUProgramConstant> constants = {Declared("Bones", 1)};
  GPUProgramShaders shaders;
  ASSERT_TRUE(LoadGPUProgramToDevice(setup.device.get(),
                                     ProgramText(0, "hlsl", "vs_2_0", fx::kHlslSkinned),
                                     registries.macros, registries.includes, constants, shaders));
  ASSERT_EQ(constants.size(), 1u);
  EXPECT_EQ(constants[0].registerCount, 6);

  // These are added after the first load, so the second one must look into the registry when it
  // runs. The nested include of scale.fxh is answered from there too.
  registries.includes.set("common.fxh", "#include \"scale.fxh\"\n#define FACTOR 0.5\n");
  registries.includes.set("scale.fxh", "float4 Scale(float4 c) { return c * 2; }\n");
  EXPECT_TRUE(LoadGPUProgramToDevice(setup.device.get(),
                                     ProgramText(1, "hlsl", "ps_2_0", fx::kHlslIncludes),
                                     registries.macros, registries.includes, constants, shaders));
}

// The strings are borrowed pointers, so what they point to must outlive the loop; the depth text
// is a local string declared before the table for this reason.
struct IncludeFailure {
  const char* label;
  const char* syntax;
  const char* source;
  const char* expected;  // in the logged error text
};

TEST(GPUProgramLoad, IncludesFailWithTheirNameOrAtAFixedDepth) {
  D3D9DeviceOnFake setup;
  Registries registries;
  // The two texts include each other, so the chain has no end of its own and only the depth limit
  // stops it.
  registries.includes.set("self.fxh", "#include \"other.fxh\"\n");
  registries.includes.set("other.fxh", "#include \"self.fxh\"\n");
  // Built from the limit's constant, so the expected message follows when the limit changes.
  const std::string depth =
      "nested deeper than " + std::to_string(platform::shader::kMaxIncludeDepth) + " levels";
  const IncludeFailure failures[] = {
      {"hlsl, not registered", "hlsl",
       "#include \"absent.fxh\"\nfloat4 main() : COLOR0 { return 1; }\n", "absent.fxh"},
      {"asm, not registered", "asm", "ps_2_0\n#include \"absent.fxh\"\nmov oC0, c0\n",
       "absent.fxh"},
      {"hlsl, a file's path", "hlsl",
       "#include \"/etc/hostname\"\nfloat4 main() : COLOR0 { return 1; }\n", "/etc/hostname"},
      {"hlsl, including itself", "hlsl",
       "#include \"self.fxh\"\nfloat4 main() : COLOR0 { return 1; }\n", depth.c_str()},
      {"asm, including itself", "asm", "ps_2_0\n#include \"self.fxh\"\nmov oC0, c0\n",
       depth.c_str()},
  };
  for (const IncludeFailure& failure : failures) {
    // Several cases expect the same text, so an earlier case's lines must not count for this one.
    setup.log.clear();
    std::vector<GPUProgramConstant> constants;
    GPUProgramShaders shaders;
    EXPECT_FALSE(LoadGPUProgramToDevice(setup.device.get(),
                                        ProgramText(1, failure.syntax, "ps_2_0", failure.source),
                                        registries.macros, registries.includes, constants, shaders))
        << failure.label;
    EXPECT_TRUE(setup.log.contains(failure.expected)) << failure.label;
    EXPECT_TRUE(setup.log.contains("[D3D9_GPUProgram2::loadToDevice](lerp.lua)failed("))
        << failure.label;
  }
}

TEST(GPUProgramInclude, OpenAnswersFromTheRegistryOnly) {
  ShaderTextRegistry includes;
  includes.set("a.fxh", "float4 A;");
  D3D9_GPUProgram2_Include handler(includes);
  LPCVOID data = nullptr;
  UINT bytes = 0;
  ASSERT_EQ(handler.Open(D3DXINC_LOCAL, "a.fxh", nullptr, &data, &bytes), S_OK);
  // The length comes from bytes, so the check does not depend on a NUL after the text.
  EXPECT_EQ(std::string(static_cast<const char*>(data), bytes), "float4 A;");
  EXPECT_EQ(handler.Close(data), S_OK);
  // The system form of an include is answered from the registry as well, and an unknown name gives
  // E_FAIL.
  EXPECT_EQ(handler.Open(D3DXINC_SYSTEM, "b.fxh", nullptr, &data, &bytes),
            static_cast<HRESULT>(0x80004005u));
}

// A script replaces an include's text while a compile holds it open: the
// compile keeps reading the text it was given, which Close frees.
TEST(GPUProgramInclude, AnOpenTextOutlivesItsReplacement) {
  ShaderTextRegistry includes;
  // At 64 characters the text is too long for the in-object storage of common std::string
  // implementations, so replacing it really touches heap memory that a borrowed pointer would
  // still refer to.
  const std::string before(64, 'a');
  includes.set("shared.fxh", before);
  D3D9_GPUProgram2_Include handler(includes);
  // The two latches fix the order across the threads: open, then replace, then read. Without them
  // the read could happen before the replacement and the test would prove nothing.
  std::latch opened(1), replaced(1);
  std::string seen;
  std::thread compile([&] {
    LPCVOID data = nullptr;
    UINT bytes = 0;
    if (handler.Open(D3DXINC_LOCAL, "shared.fxh", nullptr, &data, &bytes) != S_OK) return;
    opened.count_down();
    replaced.wait();
    // Reads the opened text only after the registry holds the new one. It has to come before
    // Close, which ends the life of the copy.
    seen.assign(static_cast<const char*>(data), bytes);
    handler.Close(data);
  });
  std::thread script([&] {
    opened.wait();
    // The set must go through while the include is still open. If an open text kept the registry
    // locked, this thread would wait for a Close that itself waits for the second latch.
    includes.set("shared.fxh", std::string(4096, 'b'));
    replaced.count_down();
  });
  script.join();
  // Joining the thread makes its write to seen visible here, so the string needs no lock.
  compile.join();
  EXPECT_EQ(seen, before);
  std::string now;
  // The registry itself has moved on, so the next Open would get the new text.
  ASSERT_TRUE(includes.copyOf("shared.fxh", now));
  EXPECT_EQ(now.size(), 4096u);
}

TEST(GPUProgramRegistries, AddingAgainReplacesAndEntriesComeInNameOrder) {
  // These calls write to registries shared by the whole process. The REGISTRY_TEST_ prefix lets
  // the loop below pick out this test's entries from those of others.
  AddShaderMacro("REGISTRY_TEST_B", "1");
  AddShaderMacro("REGISTRY_TEST_A", "2");
  AddShaderMacro("REGISTRY_TEST_A", "3");
  std::vector<std::pair<std::string, std::string>> ours;
  for (const auto& entry : ShaderMacroRegistry().entries())
    if (entry.first.rfind("REGISTRY_TEST_", 0) == 0) ours.push_back(entry);
  // A comes before B although B was added first, and A holds "3" because the second add replaced
  // "2" and made no second entry.
  EXPECT_EQ(ours, (std::vector<std::pair<std::string, std::string>>{{"REGISTRY_TEST_A", "3"},
                                                                    {"REGISTRY_TEST_B", "1"}}));
  std::string text;
  // A null text is stored as an empty one. The lookup below must still succeed, which separates an
  // empty include from an unregistered one.
  AddShaderInclude("registry_test.fxh", nullptr);
  ASSERT_TRUE(ShaderIncludeRegistry().copyOf("registry_test.fxh", text));
  EXPECT_EQ(text, "");
}

}  // namespace
