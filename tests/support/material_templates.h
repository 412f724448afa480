#pragma once
// A minimal set of material template factories, what the entry template
// script defines for the material tests, the fuzz target and the
// benchmark: a two-technique material with stages and definitions of every
// mode, one factory that adds nothing, the fallback and the skin converter.
namespace orvix::test {

inline const char* const kMaterialTemplates = R"lua(
fallbackRuns = 0
function createSkin2_NoTex()
  fallbackRuns = fallbackRuns + 1
  local t = orvix_load.skin2:addNewTech("default")
  local p = t:addPass()
  p._bEnableLight = false
end
function createSkin2_Nothing() end
function createSkin2_TwoTech()
  local skin = orvix_load.skin2
  seenNode = orvix_load.node ~= nil
  local t = skin:addNewTech("default")
  local first = t:addPass()
  first._nStageCount = 2
  local s = first:getStage(0)
  s._OpColor._nOperate = TEXTUREOP_MODULATE
  s._OpColor._nArg1 = TEXTUREARG_TEXTURE
  s._OpColor._nArg2 = TEXTUREARG_DIFFUSE
  s._OpAlpha._nOperate = TEXTUREOP_REPLACE
  first:getTextureDef(0):addFile("$base")
  first:getTextureDef(1):addAnimFiles(100, "$f1;$f2")
  first._bEnableConstColor = true
  first._ConstColor:GetDynamicValue(0):InsertKey(0, 0):InsertKey(1000, 1)
  first._Material._Diffuse = Vector4f(0.5, 0.25, 1, 1)
  local second = t:addPass()
  first._nCullMode = CULLMODE_NONE
  second._nStageCount = 2
  local scroll = second:getTextureDef(0)
  scroll:addFile("$base")
  scroll:setTransform(1, 0, 0.5, 0, 1, 0)
  local cube = second:getTextureDef(1)
  cube._nType = TEXTURE_CUBEMAP
  for i = 0, 5 do cube:addFile("sky" .. i .. ".dds") end
  local spin = DynamicRotation()
  spin:GetDynamicValue(2):InsertKey(0, 1)
  spin:GetDynamicValue(3):InsertKey(0, 0):InsertKey(1000, 3.14159)
  scroll._AutoTransform:AppendRotation(spin)
  skin:addNewTech("shadow_tech"):addPass()
end
function createSkin2FromSkin(shader, first, second)
  fromSkinArgs = {shader, first, second}
  orvix_load.skin2:addNewTech("default"):addPass()
  return true
end
)lua";

}  // namespace orvix::test
