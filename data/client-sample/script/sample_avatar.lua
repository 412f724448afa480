-- The sample's player avatar (look 3 of charlook.xml): a look of class
-- "CharacterPlayer" whose file is a player core builds the avatar, wearing
-- part 0 of its head, body and legs; its moves play the core's cycles
-- (0 idle, 1 walk, 2 run) and count its footsteps. A look whose file is a
-- simple character (".charsimple", the older looks) keeps the simple
-- figure of entry.lua.
SampleAvatar = {
  -- The cycle each move of the character plays.
  cycles = {stand = 0, relax = 0, walk = 1, run = 2},
  -- A footstep every half of the loop, in milliseconds of the animation
  -- (the walk's loop is a second, the run's 0.6 s); standing counts none.
  steps = {walk = 500, run = 300},
  -- The fade between two cycles, in seconds.
  blend = 0.2,
}

local simpleFigure = Actor.modelInitialize

-- True for a look whose model is a player core.
function SampleAvatar.isAvatarLook(config)
  local file = config:GetAttribute('file')
  return config:GetAttribute('class') == 'CharacterPlayer' and file ~= nil and file ~= '' and
             string.match(string.lower(file), '%.charsimple$') == nil
end

-- The model of the look: the avatar of a player core, wearing part 0 of
-- its head, body and legs and standing; else the simple figure.
function Actor.modelInitialize(actor, config, scale)
  if actor == nil or config == nil then
    return false
  end
  actor._avatar = nil
  if not SampleAvatar.isAvatarLook(config) then
    return simpleFigure(actor, config, scale)
  end
  -- The counted object holds the avatar; the character is its view.
  local object = LoadObject('CharacterPlayer', config:GetAttribute('file'))
  local model = AutorefObject2CharacterPlayer(object)
  if model == nil then
    return false
  end
  actor._modelObject = object
  actor._model = model
  actor._avatar = true
  SampleActor.hangModel(actor, model)
  model:setTou(0)
  model:setBody(0)
  model:setWaist(0)
  SampleAvatar.play(actor, 'stand')
  return true
end

-- The cycle of the move, the others faded out; the footstep count of the
-- character's mover follows the move.
function SampleAvatar.play(actor, move)
  local model = actor._model
  if not actor._avatar or model == nil then
    return
  end
  local wanted = SampleAvatar.cycles[move]
  for _, id in ipairs({0, 1, 2}) do
    if id ~= wanted then
      model:clearCycle(id, SampleAvatar.blend)
    end
  end
  model:doCycle(wanted, 1.0, SampleAvatar.blend)
  local mover = actor._pActorMove
  if mover ~= nil then
    local step = SampleAvatar.steps[move]
    mover:setMovingDuration(step or 0)
    mover:setMovingCycleBegin(step ~= nil)
  end
end

-- The actor methods the character calls as its action changes, and the
-- move each plays.
SampleAvatar.actions = {act_stand = 'stand', relax = 'relax', act_walk = 'walk', act_run = 'run'}

for action, move in pairs(SampleAvatar.actions) do
  SampleActor[action] = function(actor, value)
    SampleAvatar.play(actor, move)
  end
end

-- A run the character starts by its abilities (a run along its facing or
-- to a position) plays the run; its stop comes back as act_stand.
local sampleUseAbility = SampleActor.useAbility
function SampleActor.useAbility(actor, id)
  local answer = sampleUseAbility(actor, id)
  local kind = Ability.kindOf[id]
  if answer == 0 and (kind == 'Run' or kind == 'RunToPos') then
    SampleAvatar.play(actor, 'run')
  end
  return answer
end

-- The avatar takes its colours itself; the simple figure is tinted as
-- entry.lua tints it.
for _, name in ipairs({'setSkinColor', 'setHairColor', 'setEyeColor'}) do
  local simple = SampleActor[name]
  SampleActor[name] = function(actor, colour)
    if actor._avatar then
      if actor._model ~= nil then
        actor._model[name](actor._model, colour)
      end
      return
    end
    simple(actor, colour)
  end
end
