-- The valley's material templates (s2t_entry.lua runs this file): the
-- tiled terrain's splatting materials of two to four layers, the lake's
-- water with and without its reflection, and the camp fire's particles.

local POSITION = 1 -- stream bits of a pass
local COLOR = 4
local PROGRAMS = "/skin2/valley/"

-- The terrain's patches of 2 to 4 detail layers: the layers' textures,
-- the packed coverage map and the light map on stages 0 to n + 1, drawn
-- by the valley's programs (the names list holds the n layers, n - 1
-- place holders, the coverage map and the light map).
local function splatting(names, layers)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_NONE
  pass._nStreamMask = POSITION
  pass._nStageCount = layers + 2
  local stage = 0
  for layer = 0, layers - 1 do
    pass:getTextureDef(stage):addFile(names:get(layer))
    stage = stage + 1
  end
  pass:getTextureDef(stage):addFile(names:get(2 * layers - 1))
  pass:getTextureDef(stage + 1):addFile(names:get(2 * layers))
  -- The coverage map and the light map are not repeated.
  pass:getTextureDef(stage)._nAddressMode = 2
  pass:getTextureDef(stage + 1)._nAddressMode = 2
  pass._sGPUProgram2VS = PROGRAMS .. "terrain.vs.lua"
  pass._sGPUProgram2PS = PROGRAMS .. "terrain" .. layers .. ".ps.lua"
end

function createSkin2_TerrainD2(names, detail0, detail1, patch, light, tiled)
  splatting(names, 2)
end

function createSkin2_TerrainD3(names, detail0, detail1, detail2, patch, light, tiled)
  splatting(names, 3)
end

function createSkin2_TerrainD4(names, detail0, detail1, detail2, detail3, patch, light, tiled)
  splatting(names, 4)
end

-- Water over what is drawn, blended by its alpha. Each water material has
-- its pass under both techniques that draw the mirrored scene ("refl_refr"
-- with reflections on, "default" at the lowest quality); without
-- reflections above the lowest quality the display setting picks
-- "normalmap", which draws the plain water.
local WATER_TECHNIQUES = {"default", "refl_refr"}
local PLAIN_WATER_TECHNIQUE = "normalmap"

-- A pass of the technique blended over what is drawn: unlit, no fog, depth
-- tested but not written, both faces.
local function blendedPass(technique, streams, source, destination)
  local pass = orvix_load.skin2:addNewTech(technique):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStreamMask = streams
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = source
  pass._nDestBlend = destination
  return pass
end

-- The pass's one stage: colour and alpha taken from the argument.
local function replaceStage(pass, argument)
  pass._nStageCount = 1
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_REPLACE
  stage._OpColor._nArg1 = argument
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = argument
  stage._OpAlpha._nScaler = 1
end

local function waterPass(technique)
  return blendedPass(technique, POSITION, BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA)
end

-- The lake without reflections: the sky's environment texture tinted by
-- the lake's deep blue, at the water's alpha. (The stage needs a texture:
-- a device's stage without one does not run its operation.)
local SKY_TEXTURE = "/skin2/reflection/env.dds"

local function plainWater(pass)
  pass._bEnableConstColor = true
  local colour = {0.12, 0.36, 0.62, 0.8}
  for i = 0, 3 do
    pass._ConstColor:GetDynamicValue(i):InsertKey(0, colour[i + 1])
  end
  pass._nStageCount = 1
  pass:getTextureDef(0):addFile(SKY_TEXTURE)
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_MODULATE
  stage._OpColor._nArg1 = TEXTUREARG_TEXTURE
  stage._OpColor._nArg2 = TEXTUREARG_CONSTANT
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = TEXTUREARG_CONSTANT
  stage._OpAlpha._nScaler = 1
end

-- The lake with its reflection: the water manager draws the mirrored
-- scene into the texture it names and sets the node's colour as the
-- pass's constant colour.
local function reflectingWater(pass, texture)
  pass._bEnableConstColor = true
  pass._nStageCount = 1
  local mirrored = pass:getTextureDef(0)
  mirrored:addFile(texture)
  mirrored._nAddressMode = 2
  pass._sGPUProgram2VS = PROGRAMS .. "water.vs.lua"
  pass._sGPUProgram2PS = PROGRAMS .. "water.ps.lua"
end

function createSkin2_Water(texture)
  for _, technique in ipairs(WATER_TECHNIQUES) do
    reflectingWater(waterPass(technique), texture)
  end
  plainWater(waterPass(PLAIN_WATER_TECHNIQUE))
end

function createSkin2_Water_NoRefl()
  for _, technique in ipairs(WATER_TECHNIQUES) do
    plainWater(waterPass(technique))
  end
  plainWater(waterPass(PLAIN_WATER_TECHNIQUE))
end

-- The camp fire's particles: their vertex colour added onto what is
-- drawn, depth tested but not written, both faces, no fog.
function createSkin2_ValleyFire()
  replaceStage(blendedPass("default", POSITION + COLOR, BLENDFUNC_ONE, BLENDFUNC_ONE),
               TEXTUREARG_DIFFUSE)
end
