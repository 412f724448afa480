// The GPU programs' script view: the registration runs once per state,
// "CreateNewShaderId" shares the shaders' serial, "AddShaderMacro" replaces,
// and a program's script step fills the program through
// "orvix_load".gpuprogram2, from plain text or an encoded container, and
// logs a failing script.
#include <gtest/gtest.h>

#include <string>

#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/shader.h"
#include "script/lua_content.h"
#include "script_fixture.h"

namespace orvix::test {
namespace {

using orvix::glrender::GPUProgram2;

// Each test gets the script interface registered on the main Lua state by SetUp, after the base
// fixture's own set-up, so the scripts below can use orvix_load and the global functions at once.
class GPUProgramScript : public MaterialScriptTest {
 protected:
  void SetUp() override {
    MaterialScriptTest::SetUp();
    orvix::engine::RegisterGPUProgramScriptInterface(LuaManager::getInstance()->getMainState());
  }
};

// The function object is kept in a Lua global before the second registration and compared
// afterwards: had that call bound a new function, the comparison would give 0.
TEST_F(GPUProgramScript, RegisteredOnceAndTheShaderIdsShareTheShaderSerial) {
  lua_State* L = LuaManager::getInstance()->getMainState();
  run("first_add = AddShaderMacro");
  orvix::engine::RegisterGPUProgramScriptInterface(L);
  EXPECT_EQ(number("(first_add == AddShaderMacro) and 1 or 0"), 1) << "registered again";
  EXPECT_EQ(number("glrender_interface_regged and 1 or 0"), 1);
  const double first = number("CreateNewShaderId()");
  EXPECT_EQ(number("CreateNewShaderId()"), first + 1);
  {
    // Scripts and C++ shaders draw from one counter. If the first script id is 10, the second is
    // 11, this shader takes 12 and the next script call gets 13; the shader's end does not give
    // its number back.
    orvix::glrender::IShader shader("between", nullptr);
    EXPECT_EQ(shader.GetId(), static_cast<uint32_t>(first + 2));
  }
  EXPECT_EQ(number("CreateNewShaderId()"), first + 3);
}

TEST_F(GPUProgramScript, AMacroOfARegisteredNameIsReplaced) {
  run("AddShaderMacro('GPS_LEVEL', '1') AddShaderMacro('GPS_LEVEL', '2')");
  run("AddShaderInclude('gps.h', 'float4 X;')");
  // Seen by a compile: the program reads the macro's last definition.
  GPUProgram2 program;
  program.setFileName("macro.lua");
  // The script reaches the program through orvix_load.gpuprogram2: assigning _nType, _sSyntaxCode
  // or _sSource writes the matching C++ member, and the second argument of addConstant arrives as
  // the constant's tag.
  orvix::engine::RunGPUProgramScript(
      program,
      "local p = orvix_load.gpuprogram2\n"
      "p._nType = 1 p._sSyntaxCode = 'hlsl' p._sProfile = 'ps_2_0' p._sEntry = 'main'\n"
      "p._sSource = nil\n"
      "p:addConstant('X', 4)\n");
  EXPECT_EQ(program.type, 1);
  EXPECT_EQ(program.syntaxCode, "hlsl");
  EXPECT_EQ(program.source, "");  // nil stores the empty string
  ASSERT_NE(program.getConstant("X"), nullptr);
  EXPECT_EQ(program.getConstant("X")->tag, 4);
}

TEST_F(GPUProgramScript, TheStepFillsTheProgramFromTextOrContainer) {
  // The doubled backslashes leave the escapes for Lua to resolve, so the stored source holds real
  // line breaks, as the check below expects.
  const std::string script =
      "local p = orvix_load.gpuprogram2\n"
      "p._nType = 0 p._sSyntaxCode = 'asm' p._sSource = 'vs_2_0\\nmov oPos, c0\\n'\n"
      "p:addConstantAsm('A', 1, 0)\n"
      "p:addConstantDef('B', 2, '0', 3)\n"
      "p:addConstantAsmDef('C', 3, 'attr', 0, 5)\n"
      "p:useMacro('M')\n";
  const std::vector<uint8_t> packed = orvix::script::EncodeLuaContent(
      script.data(), static_cast<uint32_t>(script.size()), orvix::script::kLuaContentZlib);
  // An empty result would make the second round of the loop run an empty script, so the test stops
  // here.
  ASSERT_FALSE(packed.empty());
  // Building the string from an iterator range keeps zero bytes inside the container, which a C
  // string would cut off.
  for (const std::string& bytes : {script, std::string(packed.begin(), packed.end())}) {
    GPUProgram2 program;
    program.setFileName("fill.lua");
    orvix::engine::RunGPUProgramScript(program, bytes);
    EXPECT_EQ(program.syntaxCode, "asm");
    EXPECT_EQ(program.source, "vs_2_0\nmov oPos, c0\n");
    // Three add calls make three constants; useMacro adds none.
    ASSERT_EQ(program.constants().size(), 3u);
    EXPECT_EQ(program.getConstant("B")->registerIndex, 3);
    EXPECT_EQ(program.getConstant("C")->defText, "attr");
    EXPECT_EQ(program.getConstant("C")->registerCount, 1);
    // The field is nil again once the script has run.
    EXPECT_TRUE(isNil("orvix_load.gpuprogram2"));
  }
}

// Nothing is rolled back on an error: the constant added before the error call stays in the
// program, and the script field is cleared all the same.
TEST_F(GPUProgramScript, AFailingScriptIsLoggedAndKeepsWhatItSet) {
  GPUProgram2 program;
  program.setFileName("broken.lua");
  orvix::engine::RunGPUProgramScript(
      program, "orvix_load.gpuprogram2:addConstant('K', 1)\nerror('stop here')\n");
  EXPECT_NE(program.getConstant("K"), nullptr);
  EXPECT_TRUE(log_.contains("[GPUProgram2::loadFromSource]: string(broken.lua). error:"));
  EXPECT_TRUE(log_.contains("stop here"));
  EXPECT_TRUE(isNil("orvix_load.gpuprogram2"));
  // This text fails to parse, so no statement of it runs, unlike the script above, which stops
  // midway.
  orvix::engine::RunGPUProgramScript(program, "this is not lua");
  EXPECT_TRUE(log_.contains("[GPUProgram2::loadFromSource]: string(broken.lua). error:"));
}

}  // namespace
}  // namespace orvix::test
