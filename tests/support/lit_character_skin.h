#pragma once
// The characters' skin of the screen tests that draw a figure: lit by the
// ambient light alone, the skin's texture times the lit colour. The script
// keeps the skin maker it replaces in a global of the test's own, and the
// second script puts that one back.
#include <string>

namespace orvix::test {

inline std::string LitCharacterSkinScript(const std::string& saved) {
  return saved + " = createSkin2_CharacterNormal\n" +
         R"lua(function createSkin2_CharacterNormal(texture)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = true
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = 1
  pass._nStreamMask = 1 + 2 + 2 * 2 ^ 30
  pass._Material._Diffuse = Vector4f(0.45, 0.45, 0.45, 1)
  pass._Material._Ambient = Vector4f(0.45, 0.45, 0.45, 1)
  pass._Material._Emission = Vector4f(0, 0, 0, 1)
  local stage = pass:getStage(0)
  for _, op in ipairs({stage._OpColor, stage._OpAlpha}) do
    op._nOperate = TEXTUREOP_MODULATE
    op._nArg1 = TEXTUREARG_TEXTURE
    op._nArg2 = TEXTUREARG_DIFFUSE
    op._nScaler = 1
  end
  pass:getTextureDef(0):addFile(texture)
end
)lua";
}

inline std::string RestoreCharacterSkinScript(const std::string& saved) {
  return "if " + saved + " then createSkin2_CharacterNormal = " + saved + " end\n" + saved +
         " = nil\n";
}

}  // namespace orvix::test
