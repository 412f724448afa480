-- Material templates of the view's screen checks, read as the engine reads
-- its template entry script: each factory fills the material that
-- orvix_load.skin2 holds. Panels of one vertex colour, the textured ground,
-- a cartoon panel, and the default, outline and glow materials.

local POSITION = 1 -- stream bits of a pass
local COLOR = 4

-- Unlit, unfogged, no depth test or write, both faces.
local function flatPass(technique)
  local pass = technique:addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = false
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = 1
  return pass
end

-- Stage 0's colour operation on two arguments; its alpha is the first
-- argument of the alpha operation.
local function stageOps(pass, colourOp, colour1, colour2, alpha1)
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = colourOp
  stage._OpColor._nArg1 = colour1
  stage._OpColor._nArg2 = colour2
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = alpha1
  stage._OpAlpha._nScaler = 1
end

-- Stage 0 takes colour and alpha from one argument.
local function replaceWith(pass, argument)
  stageOps(pass, TEXTUREOP_REPLACE, argument, TEXTUREARG_NONE, argument)
end

-- A pass that adds a colour to what is on the screen where the geometry
-- lies: lit without lights and without vertex colours, the colour is the
-- material's emission alone.
local function addedColour(technique, r, g, b)
  local pass = flatPass(technique)
  pass._nStreamMask = POSITION
  pass._bEnableLight = true
  pass._Material._Diffuse = Vector4f(0, 0, 0, 1)
  pass._Material._Ambient = Vector4f(0, 0, 0, 1)
  pass._Material._Emission = Vector4f(r, g, b, 1)
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = BLENDFUNC_ONE
  pass._nDestBlend = BLENDFUNC_ONE
  replaceWith(pass, TEXTUREARG_DIFFUSE)
  return pass
end

-- The vertex colour; blended or not, without the colour stream (white
-- vertices), or with depth test and writes.
function createSkin2_ScenePanel(blend, plain, depth)
  local pass = flatPass(orvix_load.skin2:addNewTech("default"))
  pass._bEnableAlphaBlend = blend
  pass._nStreamMask = plain and POSITION or POSITION + COLOR
  if depth then
    pass._bEnableZTest = true
    pass._bEnableZWrite = true
  end
  replaceWith(pass, TEXTUREARG_DIFFUSE)
end

-- The ground: a texture's colour times the vertex colour.
function createSkin2_SceneGround(texture)
  local pass = flatPass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION + COLOR
  stageOps(pass, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, TEXTUREARG_TEXTURE)
  pass:getTextureDef(0):addFile(texture)
end

-- A cartoon technique: the vertex colour, then the outline pass over it.
function createSkin2_ScenePanelCartoon()
  local technique = orvix_load.skin2:addNewTech("default")
  technique._bEnableCartoon = true
  local pass = flatPass(technique)
  pass._nStreamMask = POSITION + COLOR
  replaceWith(pass, TEXTUREARG_DIFFUSE)
end

-- The default material of batches that have none: the vertex colour.
function createSkin2_NoTex()
  createSkin2_ScenePanel(false, false, false)
end

-- The outline: half yellow added.
function createSkin2_Outline()
  addedColour(orvix_load.skin2:addNewTech("default"), 0.5, 0.5, 0)
end

-- The highlight glow of opaque passes that write depth: half blue added
-- where the highlighted geometry lies (equal depth passes).
local function glow()
  local pass = addedColour(orvix_load.skin2:addNewTech("default"), 0, 0, 0.5)
  pass._bEnableZTest = true
  pass._nZFunc = COMPAREFUNC_LESSEQUAL
end
function createSkin2_GlowBalloonOpacity() glow() end
function createSkin2_GlowBalloonCharacterGPU() glow() end

-- The shadow checks. The projected-shadow variants draw a caster into the
-- shadow maps as 1 in every channel (the emission alone, lit without
-- lights), with depth test and writes; the ground receives the shadow of
-- cascade 2 through its programs.
local function shadowCaster()
  local pass = addedColour(orvix_load.skin2:addNewTech("default"), 1, 1, 1)
  pass._bEnableAlphaBlend = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
end
for _, suffix in ipairs({"Opacity", "CharacterGPU", "AlphaTest", "BBWindGrass", "WindGrass"}) do
  _G["createSkin2_ProjectShadow" .. suffix] = shadowCaster
end

-- The shadow receiver: its programs read the three cascades' maps.
function createSkin2_ShadowGround()
  local pass = flatPass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nStageCount = 3
  for cascade = 0, 2 do
    pass:getTextureDef(cascade):addFile("$DynamicShadowMapTexture" .. cascade)
  end
  pass._sGPUProgram2VS = "/skin2/shadow/shadow_receiver.vs.lua"
  pass._sGPUProgram2PS = "/skin2/shadow/shadow_receiver.ps.lua"
end
