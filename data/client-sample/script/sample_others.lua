-- Others in view: the sample's rules for the characters the game-server
-- stand-in's showcase shows. A monster (an NPC of NPC type 211) is
-- hostile to the user, nobody else is. A click on a hostile character
-- makes it the user's target (as an NPC, entity type 2) and the log notes
-- it; a click on anyone else is noted only.

function Actor.isHostile(user, other)
  return other ~= nil and other:GetCharType() == CHARTYPE_NPC and other:GetType() == 211
end

TARGETINFO_LUA_C = TARGETINFO_LUA_C or {}

function TARGETINFO_LUA_C.onMouseLBClickChar(character)
  local actor = GetUser()
  if actor == nil or character == nil then
    return
  end
  local user = actor._pUnit
  if not Actor.isHostile(user, character) then
    LogInfo('[sample] a click on ' .. character.Name .. ', who is no target\r\n')
    return
  end
  user:setTargetInfo(true, 2, character.MPID, 127)
  LogInfo(string.format('[sample] the user targets %s: target type %d, the same %s\r\n',
                        character.Name, user.TargetType,
                        tostring(user.TargetID == character.MPID)))
end
