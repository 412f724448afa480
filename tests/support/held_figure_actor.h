#pragma once
// The characters' actor table of the screen tests that show the small
// figure: a character's model is the simple character of its look's file,
// hung in a transform of its own under the character's model node, which
// answers as its bone 0 and as the actor's transform. The methods sit in the
// global table `methods` (the test's own methods may be added to it after
// this text); "Actor = nil <methods> = nil" clears both again.
#include <string>

namespace orvix::test {

inline std::string HeldFigureActorScript(const std::string& methods) {
  std::string text = R"lua(
Actor = {}
METHODS = {}
local meta = { __index = METHODS }
function Actor.initialize(actor)
  if actor ~= nil then setmetatable(actor, meta) end
end
function Actor.modelInitialize(actor, config, scale)
  local object = LoadObject('Ncharsimple', config:GetAttribute('file'))
  local model = AutorefObject2Character(object)
  local holderObject = LoadObject('Ntransform', nil)
  local holder = AutorefObject2Ntransform(holderObject)
  if model == nil or holder == nil or not actor._pUnit:Append(holder) then return false end
  holder:Append(model)
  actor._modelObject, actor._model = object, model
  actor._holderObject, actor._holder = holderObject, holder
  return true
end
function METHODS.getBone(actor, bone)
  if bone == 0 then return { actor._model, '' } end
  return nil
end
function METHODS.getTransform(actor) return actor._holder end
function METHODS.modelDestroy(actor)
  if actor._holder ~= nil then actor._pUnit:Remove(actor._holder) end
  actor._holder, actor._holderObject, actor._model, actor._modelObject = nil, nil, nil, nil
end
)lua";
  for (size_t at = text.find("METHODS"); at != std::string::npos;
       at = text.find("METHODS", at + methods.size()))
    text.replace(at, 7, methods);
  return text;
}

}  // namespace orvix::test
