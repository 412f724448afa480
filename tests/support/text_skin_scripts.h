#pragma once
// Stand-ins for the game data's text material functions: each builds a
// Skin2 with one pass on the glyph page's texture map into orvix_load.skin2
// and records its arguments in "textSkinCalls" (one table per call: the
// function's name, the texture-map name, the depth-test flag and the
// colours' components).
//
// The plain material draws the vertex colour with the page's alpha, its
// anisotropic filtering switched off: llvmpipe's anisotropic sampling blurs
// even a quad that maps its texels one to one. The outlined one is added
// onto the target: (plain glyph x vertex colour + outline colour) x outline
// coverage (the luminance of texture stage 0), so over black the outline
// colour shows around the fill and fill plus outline inside it.
namespace orvix::test {

inline const char* const kTextSkinScripts = R"lua(
textSkinCalls = {}
local function textPass(texMap, depthTest)
  local p = orvix_load.skin2:addNewTech("default"):addPass()
  p._bEnableLight = false
  p._bEnableFog = false
  p._bEnableZTest = depthTest
  p._bEnableZWrite = false
  p._nCullMode = CULLMODE_NONE
  p._bEnableAlphaBlend = true
  return p
end
-- Each stage operation with the scale 1.
local function operate(op, operation, arg1, arg2)
  op._nOperate = operation
  op._nArg1 = arg1
  op._nArg2 = arg2 or TEXTUREARG_NONE
  op._nScaler = 1
end
local function colourArgs(c)
  return c.x, c.y, c.z, c.w
end
function createSkin2_Text_Normal(texMap, depthTest, colour)
  table.insert(textSkinCalls, {"normal", texMap, depthTest, colourArgs(colour)})
  local p = textPass(texMap, depthTest)
  p._nSrcBlend = BLENDFUNC_SRCALPHA
  p._nDestBlend = BLENDFUNC_INV_SRCALPHA
  p._nStageCount = 1
  local s = p:getStage(0)
  operate(s._OpColor, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE)
  operate(s._OpAlpha, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE)
  local page = p:getTextureDef(0)
  page:copyFromTexmap(texMap)
  page._bAnisotropic = false
end
function createSkin2_Text_Outline(texMap, depthTest, colour, outline)
  local call = {"outline", texMap, depthTest, colourArgs(colour)}
  for _, v in ipairs({colourArgs(outline)}) do table.insert(call, v) end
  table.insert(textSkinCalls, call)
  local p = textPass(texMap, depthTest)
  p._nSrcBlend = BLENDFUNC_ONE
  p._nDestBlend = BLENDFUNC_ONE
  p._nStageCount = 3
  p._bEnableConstColor = true
  for i = 0, 3 do
    p._ConstColor:GetDynamicValue(i):InsertKey(0, ({colourArgs(outline)})[i + 1])
  end
  local fill = p:getStage(0)
  operate(fill._OpColor, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE + TEXTUREARGMOD_ALPHAONLY,
          TEXTUREARG_DIFFUSE)
  operate(fill._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE)
  local plus = p:getStage(1)
  operate(plus._OpColor, TEXTUREOP_ADD, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT)
  operate(plus._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS)
  local cover = p:getStage(2)
  operate(cover._OpColor, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE0)
  operate(cover._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS)
  for i = 0, 2 do
    p:getTextureDef(i):copyFromTexmap(texMap)
    p:getTextureDef(i)._bAnisotropic = false
  end
end
)lua";

}  // namespace orvix::test
