-- The sample's material templates: each factory fills the material that
-- orvix_load.skin2 holds. The ground and the boxes are a texture times the
-- vertex colour, opaque with depth; the blended material lays a texture
-- over what is drawn by its alpha; NoTex is the vertex colour alone.

local POSITION = 1 -- stream bits of a pass
local NORMAL = 2
local COLOR = 4

-- Unlit, depth tested and written, back faces culled, one stage.
local function opaquePass(technique)
  local pass = technique:addPass()
  pass._bEnableLight = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_BACK
  pass._nStageCount = 1
  return pass
end

-- Stage 0: colour and alpha by the operation of the texture and the
-- vertex colour.
local function textureTimesVertex(pass, alphaOp)
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_MODULATE
  stage._OpColor._nArg1 = TEXTUREARG_TEXTURE
  stage._OpColor._nArg2 = TEXTUREARG_DIFFUSE
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = alphaOp
  stage._OpAlpha._nArg1 = TEXTUREARG_TEXTURE
  stage._OpAlpha._nArg2 = TEXTUREARG_DIFFUSE
  stage._OpAlpha._nScaler = 1
end

-- The ground, the boxes and the selection floor: opaque and textured.
function createSkin2_SampleOpaque(texture)
  local pass = opaquePass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION + NORMAL + COLOR
  textureTimesVertex(pass, TEXTUREOP_REPLACE)
  pass:getTextureDef(0):addFile(texture)
end

-- The backdrop and the shadow blob: blended by alpha, depth tested, not
-- written, both faces.
function createSkin2_SampleBlend(texture)
  local pass = opaquePass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION + COLOR
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = BLENDFUNC_SRCALPHA
  pass._nDestBlend = BLENDFUNC_INV_SRCALPHA
  textureTimesVertex(pass, TEXTUREOP_MODULATE)
  pass:getTextureDef(0):addFile(texture)
end

-- The material of batches that have none: the vertex colour.
function createSkin2_NoTex()
  local pass = opaquePass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION + COLOR
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_REPLACE
  stage._OpColor._nArg1 = TEXTUREARG_DIFFUSE
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = TEXTUREARG_DIFFUSE
  stage._OpAlpha._nScaler = 1
end
