-- A variant of the character normal-skin factory for devices with GPU
-- programs, loaded after character_materials.lua. Each material keeps the
-- program-free technique "default" of that file and gains "skinning", a
-- copy of it whose pass runs character_skinning.vs.lua: the texturing is
-- the same, so both draw the same picture, and the render configuration's
-- technique for the character kinds picks which one draws.

local programFree = createSkin2_CharacterNormal

function createSkin2_CharacterNormal(texture)
  programFree(texture)
  local skin2 = orvix_load.skin2
  local skinning = skin2:addNewTech("skinning")
  skinning:assign(skin2:getTech("default"))
  skinning:getPass(0)._sGPUProgram2VS = "/skin2/character/character_skinning.vs.lua"
end
