-- Character materials of the character tests, read as the game reads its
-- material scripts: each factory fills the material that orvix_load.skin2
-- holds for the character orvix_load.node. Every technique is free of
-- programs, so characters draw through processor skinning on any device.

local POSITION = 1 -- stream bits of a pass
local NORMAL = 2
local TEX0 = 2 * 2 ^ 30 -- stage 0 reads two texture coordinates
local TEX1 = 2 * 2 ^ 28 -- stage 1 the same
local FIRST_SET = 6 -- a stage's coordinates: the vertex's first set

-- Unlit, unfogged, depth tested and written, both faces.
local function skinPass(technique, stages)
  local pass = technique:addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = stages
  pass._nStreamMask = POSITION + NORMAL + TEX0
  return pass
end

-- Stage n's colour and alpha from one operation on two arguments.
local function stageOps(pass, n, op, arg1, arg2)
  local stage = pass:getStage(n)
  stage._OpColor._nOperate = op
  stage._OpColor._nArg1 = arg1
  stage._OpColor._nArg2 = arg2
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = op
  stage._OpAlpha._nArg1 = arg1
  stage._OpAlpha._nArg2 = arg2
  stage._OpAlpha._nScaler = 1
end

-- One texture as it is.
local function oneTexture(texture)
  local pass = skinPass(orvix_load.skin2:addNewTech("default"), 1)
  stageOps(pass, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE)
  pass:getTextureDef(0):addFile(texture)
  return pass
end

-- The merged skin texture.
function createSkin2_CharacterNormal(texture)
  oneTexture(texture)
end

-- A skin given as a texture map: its first layer.
function createSkin2_CharacterTexmap(texMap)
  local pass = skinPass(orvix_load.skin2:addNewTech("default"), 1)
  stageOps(pass, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE)
  pass:getTextureDef(0):copyFromTexmap(texMap)
end

-- The main texture times the strip of second layers on the second set of
-- coordinates.
function createSkin2_CharacterEffectFlow(texture0, texture1)
  local pass = skinPass(orvix_load.skin2:addNewTech("default"), 2)
  pass._nStreamMask = POSITION + NORMAL + TEX0 + TEX1
  stageOps(pass, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE)
  stageOps(pass, 1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS)
  pass:getTextureDef(0):addFile(texture0)
  pass:getTextureDef(1):addFile(texture1)
end

-- Without programs the normal map has nothing to light: the main texture.
function createSkin2_CharacterEffectNormalMap(texture0, texture1)
  oneTexture(texture0)
end

-- Three merged layers: the first, times the second and the third when the
-- flag asks for the layers, all three on the batch's one set of
-- coordinates.
function createSkin2_CharacterCvEx(texture0, texture1, texture2, layered)
  if not layered then
    oneTexture(texture0)
    return
  end
  local pass = skinPass(orvix_load.skin2:addNewTech("default"), 3)
  stageOps(pass, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE)
  stageOps(pass, 1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS)
  stageOps(pass, 2, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS)
  pass:getTextureDef(0):addFile(texture0)
  pass:getTextureDef(1):addFile(texture1)
  pass:getTextureDef(2):addFile(texture2)
  pass:getTextureDef(1)._nTextureCoordIndex = FIRST_SET
  pass:getTextureDef(2)._nTextureCoordIndex = FIRST_SET
end
