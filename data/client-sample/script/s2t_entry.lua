-- The sample's material templates: each factory fills the material that
-- orvix_load.skin2 holds. The ground and the boxes are a texture times the
-- vertex colour, opaque with depth; the terrain's patches their detail's
-- texture; the blended material lays a texture
-- over what is drawn by its alpha; the characters show their skin's
-- texture; NoTex is the vertex colour alone; the text materials draw the
-- glyph pages in the caption's colour.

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

-- The level's large-format terrain, its patches of one detail: the
-- detail's texture as it is, unlit, opaque with depth, both faces. The
-- patches carry positions and normals only; the sample's ground texture is
-- one colour, so it reads the same wherever it is sampled.
function createSkin2_TerrainD1(names, detail, light, tiled)
  local pass = opaquePass(orvix_load.skin2:addNewTech("default"))
  pass._nStreamMask = POSITION
  pass._nCullMode = CULLMODE_NONE
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_REPLACE
  stage._OpColor._nArg1 = TEXTUREARG_TEXTURE
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = TEXTUREARG_TEXTURE
  pass:getTextureDef(0):addFile(names:get(0))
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

-- The characters' skin: their texture times the diffuse colour, unlit
-- (white, so the texture as it is), both faces. A tinted node lights the
-- pass with a white ambient and its colour as the material's: without a
-- diffuse part of its own the material then takes that colour alone, which
-- tints the texture whatever lights the scene has (the characters are
-- skinned on the processor, so no program is needed).
local TEX0 = 2 * 2 ^ 30 -- stage 0 reads two texture coordinates

function createSkin2_CharacterNormal(texture)
  local pass = opaquePass(orvix_load.skin2:addNewTech("default"))
  pass._bEnableFog = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStreamMask = POSITION + NORMAL + TEX0
  pass._Material._Diffuse = Vector4f(0, 0, 0, 1)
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

-- The highlight's glow, drawn again over a highlighted opaque batch (the
-- characters' and the others'): a quarter of white added where its
-- geometry lies (equal depth passes), lit by its emission alone.
local function glow()
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = false
  pass._nZFunc = COMPAREFUNC_LESSEQUAL
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = 1
  pass._nStreamMask = POSITION
  pass._bEnableLight = true
  pass._Material._Diffuse = Vector4f(0, 0, 0, 1)
  pass._Material._Ambient = Vector4f(0, 0, 0, 1)
  pass._Material._Emission = Vector4f(0.25, 0.25, 0.25, 1)
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = BLENDFUNC_ONE
  pass._nDestBlend = BLENDFUNC_ONE
  local stage = pass:getStage(0)
  stage._OpColor._nOperate = TEXTUREOP_REPLACE
  stage._OpColor._nArg1 = TEXTUREARG_DIFFUSE
  stage._OpColor._nScaler = 1
  stage._OpAlpha._nOperate = TEXTUREOP_REPLACE
  stage._OpAlpha._nArg1 = TEXTUREARG_DIFFUSE
  stage._OpAlpha._nScaler = 1
end
function createSkin2_GlowBalloonOpacity() glow() end
function createSkin2_GlowBalloonCharacterGPU() glow() end

-- The text materials of the glyph pages (texMap is the page's texture
-- map): blended over what is drawn, depth tested only when asked, never
-- written, both faces. The page is sampled texel for texel, so without
-- anisotropic filtering, which would blur it.
local function textPass(texMap, depthTest, stages)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = depthTest
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._bEnableAlphaBlend = true
  pass._nStageCount = stages
  for i = 0, stages - 1 do
    local page = pass:getTextureDef(i)
    page:copyFromTexmap(texMap)
    page._bAnisotropic = false
  end
  return pass
end

local function operate(op, operation, arg1, arg2)
  op._nOperate = operation
  op._nArg1 = arg1
  op._nArg2 = arg2 or TEXTUREARG_NONE
  op._nScaler = 1
end

-- Plain glyphs: the vertex colour (the caption's) with the page's coverage
-- as alpha.
function createSkin2_Text_Normal(texMap, depthTest, colour)
  local pass = textPass(texMap, depthTest, 1)
  pass._nSrcBlend = BLENDFUNC_SRCALPHA
  pass._nDestBlend = BLENDFUNC_INV_SRCALPHA
  local stage = pass:getStage(0)
  operate(stage._OpColor, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE)
  operate(stage._OpAlpha, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE)
end

-- Outlined glyphs: the page holds the glyph in its alpha and the outline
-- in its luminance; (glyph x vertex colour + outline colour) x outline
-- coverage is added onto what is drawn.
function createSkin2_Text_Outline(texMap, depthTest, colour, outline)
  local pass = textPass(texMap, depthTest, 3)
  pass._nSrcBlend = BLENDFUNC_ONE
  pass._nDestBlend = BLENDFUNC_ONE
  pass._bEnableConstColor = true
  local channels = {outline.x, outline.y, outline.z, outline.w}
  for i = 0, 3 do
    pass._ConstColor:GetDynamicValue(i):InsertKey(0, channels[i + 1])
  end
  local fill = pass:getStage(0)
  operate(fill._OpColor, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE + TEXTUREARGMOD_ALPHAONLY,
          TEXTUREARG_DIFFUSE)
  operate(fill._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE)
  local plus = pass:getStage(1)
  operate(plus._OpColor, TEXTUREOP_ADD, TEXTUREARG_PREVIOUS, TEXTUREARG_CONSTANT)
  operate(plus._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS)
  local cover = pass:getStage(2)
  operate(cover._OpColor, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE0)
  operate(cover._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS)
end

-- The post effects' materials: one technique per pass of an effect, each a
-- quad over the frame through the vertex program of the quad and a pixel
-- program of the technique's name. The stages take the textures the
-- effect binds (mode 4: none of the material's own), clamped at the edges.
local POST_EFFECT_PROGRAMS = "/skin2/posteffect/"

local function postEffectPass(technique, stages, program)
  local pass = orvix_load.skin2:addNewTech(technique):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = false
  pass._bEnableZWrite = false
  pass._bEnableAlphaBlend = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = stages
  for stage = 0, stages - 1 do
    local texture = pass:getTextureDef(stage)
    texture._nGetTextureMode = 4
    texture._nAddressMode = 2
  end
  pass._sGPUProgram2VS = POST_EFFECT_PROGRAMS .. "quad.vs.lua"
  pass._sGPUProgram2PS = POST_EFFECT_PROGRAMS .. (program or technique) .. ".ps.lua"
  return pass
end

function createSkin2_PostEffectCommon()
  for _, filter in ipairs({"emboss", "mosaic", "gauss_smooth", "sharpen", "water_color",
                           "invert_color", "gray", "dof_blur"}) do
    postEffectPass(filter, 1)
  end
  postEffectPass("dof", 3)
  postEffectPass("ssao", 2)
end

function createSkin2_PostEffectBloom()
  postEffectPass("bloom_exposure", 1)
  postEffectPass("bloom_blur_x", 1)
  postEffectPass("bloom_blur_y", 2)
  postEffectPass("gray", 1)
  postEffectPass("hdr_luminance", 1)
  postEffectPass("hdr_exposure", 2)
  postEffectPass("hdr_blur_x", 1, "bloom_blur_x")  -- the same 15 taps
  postEffectPass("hdr_blur_y", 3)
end

-- The dark map is drawn behind the scene's depth (depth tested, not
-- written), so it reaches only the sky.
function createSkin2_PostEffectVolumnLight()
  local dark = postEffectPass("darkmap", 0)
  dark._bEnableZTest = true
  dark._nZFunc = COMPAREFUNC_LESSEQUAL
  postEffectPass("sun_streaks", 1)
  postEffectPass("occlusion", 1)
  postEffectPass("blend", 3)
end

-- The depth effects' image: the scene's depth buffer, which the queue
-- copies into "$SceneDepth" (a depth texture, near 0 and far 1) each time
-- it reads depth, written into the alpha of the queue's depth texture.
-- Until the queue has made the copy of that name the material is not
-- ready, the queue makes no depth texture and the depth effects draw
-- nothing.
function createSkin2_ReadDepth()
  local pass = postEffectPass("read_depth", 2)
  local depth = pass:getTextureDef(1)
  depth._nGetTextureMode = 0
  depth:addFile("$SceneDepth")
  -- Texel for texel: depths are not blended with their neighbours.
  depth._nFilterMin = 0
  depth._nFilterMag = 0
  depth._bAnisotropic = false
end

-- The main tool bar's soul orb and the surface band over its fill line:
-- one flat colour each (the pass's constant colour), blended by its alpha
-- over what is drawn, no depth, both faces. The orb node's colour tints
-- both.
local function flatColour(r, g, b, a)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = false
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = 1
  pass._nStreamMask = POSITION
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = BLENDFUNC_SRCALPHA
  pass._nDestBlend = BLENDFUNC_INV_SRCALPHA
  pass._bEnableConstColor = true
  local channels = {r, g, b, a}
  for i = 0, 3 do
    pass._ConstColor:GetDynamicValue(i):InsertKey(0, channels[i + 1])
  end
  local stage = pass:getStage(0)
  operate(stage._OpColor, TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT)
  operate(stage._OpAlpha, TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT)
end
function createSkin2_SoulOrb() flatColour(0.55, 0.1, 0.6, 1) end
function createSkin2_SoulOrbSurface() flatColour(0.95, 0.8, 1, 1) end

-- The showcase valley's materials.
DoFile("/skin2/template/s2t_valley.lua")
