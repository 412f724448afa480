-- The sample's client script: the configuration values the program copies
-- after this file runs, and the functions the program calls by name. Every
-- binding is in place when it runs.

Global_Config = {
  SightLengthMin = 1.5,
  SightLengthMax = 10.0,
  SightAlphaLen = 1.0,
  g_fMoveToNPCDisPercent = 0.8,
  CharShiftOn = false,
  CharShiftTimeTotal = 0.3,
  CharShiftVelocity = 6.0,
  CharShiftPara = 1.0,
  g_fMouseOnCorpseOfsY = 0.5,
  SoulLevelUpHint = 0,
  g_nPlayerCorpseDisMax = 30,
  bShowCurrentRegionTask = false,
  -- The chat log grows by at most six steps of 40 pixels, and keeps this
  -- much of the screen's height for the rest of the main screen.
  tChatLogConfig = {_nMaxStep = 6, _nHeightSpace = 342},
}

-- The web pages the program opens by key: the item mall's recharge page,
-- on the sample's own address, with the index of the server the role
-- logged in through. No other key has a page.
Global_Config_GameUrl = {}
function Global_Config_GameUrl.getGameUrl(key, index)
  if key == 'MALL_RECHARGE_URL' then
    return 'https://127.0.0.1/recharge?sm=' .. tostring(index)
  end
end

-- The display settings' quality level comes here; the sample draws at
-- one quality.
function RenderQuality(quality)
end

-- What the program calls by name.
CallBack = {}

-- The login screen is about to show: nothing of the sample is open yet.
-- The pet dialog joins the sample's tab group (below), the log names the
-- client's objects the scripts find bound, and the view reports the
-- interface's dialogs.
function CallBack.onStartLoginHideDlg()
  local grouped = DLG_PET ~= nil and DLG_PET.setDialogGroup ~= nil
  if grouped then
    DLG_PET:setDialogGroup(SamplePetGroup)
  end
  LogInfo('[sample] bound: g_View ' .. SampleClassOf(g_View) .. ', DLG_POPUPMENU ' ..
          SampleClassOf(DLG_POPUPMENU) .. ', GUI_dot ' .. type(GUI_dot) .. ', DLG_PET ' ..
          SampleClassOf(DLG_PET) .. (grouped and ' in a group' or ' in no group') ..
          ', EnableDebug ' .. type(EnableDebug) .. '\r\n')
  -- The view's report of the interface: the dialog manager's count.
  g_View:reportGUI()
  -- The text-message settings' classes, and a blacklist kept by one.
  local classes = {}
  for _, name in ipairs({'COnePeriod', 'CSmsPeriod', 'SMSPersonalInfo', 'CSmsTemplate',
                         'CSmsInfoToFriend', 'CSmsSetup'}) do
    if _G[name] ~= nil then
      classes[#classes + 1] = name
    end
  end
  local kept = false
  if CSmsSetup ~= nil then
    local setup = CSmsSetup()
    kept = setup:addToBlacklist(12) and setup:inBlacklist(12)
  end
  LogInfo('[sample] text-message settings: ' .. table.concat(classes, ' ') ..
          (kept and ', a blacklist kept' or ', no blacklist') .. '\r\n')
end

-- The actor table: what the program calls for every character it makes.
-- The sample's characters keep one thing of their own: the model their
-- look builds, which answers as their bone 0.
Actor = {}

-- The methods every character's table reaches through its metatable.
SampleActor = {}
local SampleActorMeta = { __index = SampleActor }

-- The values of the characters' class extension: every sample character
-- is of race 1; the other keys (tokens, experience stores) have none.
local classExtValues = { RACE = 1 }
function SampleActor.funcGetClassExtValue(actor, key)
  return classExtValues[key]
end

-- A trade's end forgets the pets the trade's partner showed; the sample
-- keeps none.
function SampleActor.funcCleanClassExtPetData_Trade(actor, index)
end

-- A character is made: its script table is the argument.
function Actor.initialize(actor)
  if actor ~= nil then
    setmetatable(actor, SampleActorMeta)
  end
end

-- Its model from the look's element of charlook.xml: the simple character
-- of the look's "file".
function Actor.modelInitialize(actor, config, scale)
  if actor == nil or config == nil then
    return false
  end
  local file = config:GetAttribute('file')
  if file == nil or file == '' then
    return false
  end
  -- The counted object holds the model; the character is its view.
  local object = LoadObject('Ncharsimple', file)
  local model = AutorefObject2Character(object)
  if model == nil then
    return false
  end
  actor._modelObject = object
  actor._model = model
  SampleActor.hangModel(actor, model)
  return true
end

-- The character's body shows the model in a transform of its own (what
-- the mouse picks), under the character's model node; a figure that shows
-- the model itself has no model node, and nothing is hung.
function SampleActor.hangModel(actor, model)
  local holderObject = LoadObject('Ntransform', nil)
  local holder = AutorefObject2Ntransform(holderObject)
  local unit = actor._pUnit
  if holder ~= nil and unit ~= nil and unit.Append ~= nil and unit:Append(holder) then
    holder:Append(model)
    actor._holderObject = holderObject
    actor._holder = holder
  end
end

-- The transform the mouse picks the character by.
function SampleActor.getTransform(actor)
  return actor._holder
end

-- Bone 0 is the whole model; the sample's figure names no bone.
function SampleActor.getBone(actor, bone)
  if bone == 0 then
    return { actor._model, '' }
  end
  return nil
end

function SampleActor.modelDestroy(actor)
  if actor._holder ~= nil then
    actor._pUnit:Remove(actor._holder)
  end
  actor._holder = nil
  actor._holderObject = nil
  actor._model = nil
  actor._modelObject = nil
  actor._cap = nil
  actor._capObject = nil
end

-- What the figure wears: at the head (position 0) the look of the sample's
-- hat (item.xml's "show") puts its cap, a small cube of its own colour, on
-- the bone at the top of the head; any other look there takes the cap off
-- (a hair style shows nothing). The other positions show nothing.
SampleActor.headLooks = {[100] = '/data/char/figure/cap.kfm'}

function SampleActor.equip(actor, position, look)
  if position ~= 0 then
    return true
  end
  local model = actor._model
  if model == nil then
    return false
  end
  if actor._cap ~= nil then
    model:detach('top', actor._cap)
    actor._cap = nil
    actor._capObject = nil
  end
  local file = SampleActor.headLooks[look]
  if file == nil then
    return true
  end
  -- The counted object holds the cap; the node is its view.
  local object = LoadObject('Nkeyframe', file)
  local cap = AutorefObject2Node(object)
  if cap == nil then
    return false
  end
  model:attach('top', cap)
  actor._capObject = object
  actor._cap = cap
  return true
end

-- The sample's figure is one body of skin: the skin colour tints it, and
-- it has no hair or eyes to colour.
function SampleActor.setSkinColor(actor, colour)
  if actor._model ~= nil then
    actor._model._vColor = colour
  end
end

function SampleActor.setHairColor(actor, colour)
end

function SampleActor.setEyeColor(actor, colour)
end

-- A property of the character changed ("HP", "MaxHP", "Level"): the
-- sample shows none of them.
function SampleActor.updateObj(actor, property)
end

-- The moves: a run ability runs at its angle from the character's facing
-- (forward 0, left a quarter turn, ...), a run to a position runs to its
-- destination (the path's next point), and a stop ends the run; every
-- other ability changes nothing. The answer is the program's code: 0
-- used, 1 failed (a character without a mover).
function SampleActor.useAbility(actor, id)
  local move = actor._pActorMove
  if move == nil then
    return 1
  end
  local kind = Ability.kindOf[id]
  if kind == 'Run' then
    move:setRunInfo(ACTOR_RUNSTATE.RUN_STATE_ANGLE, Ability.angleOf[id] or 0, false)
  elseif kind == 'RunToPos' then
    move:setRunInfo(ACTOR_RUNSTATE.RUN_STATE_DEST, Vector3f(0, 0, 0))
  elseif kind == 'StopMove' then
    move:removeMoveState(ACTOR_MOVESTATE.MOVE_STATE_RUN)
  end
  return 0
end

-- Every ability's own condition holds.
function SampleActor.testAbilityCondition(actor, id)
  return 0
end

-- The jump the keyboard's Space asks for.
function Actor.getJumpAbility(actor)
  return 'Jump'
end

-- The combo hook sees every key press and takes none.
Combo_skill = {}
function Combo_skill.pushKey(key)
  return false
end

-- A character moves while it runs; without this, one the user does not
-- steer stops after its first step.
function SampleActor.isMoving(actor)
  local move = actor._pActorMove
  return move ~= nil and move:isHaveState(ACTOR_MOVESTATE.MOVE_STATE_RUN)
end

-- The PK table: the honour a duel needs (the client reads it at start-up
-- as it reads the other script constants) and the PK mode's head icon, the
-- sample's second icon, 20 pixels square, centred on the head point; PK
-- mode 0 shows none.
PK = {DUEL_NEED_HONOR = 10}

function PK.getPKModeIcon(mode)
  if mode ~= 0 then
    return 2
  end
  return 0
end

function PK.getPKModePosition()
  return Vector4f(-10, -10, 20, 20)
end

function PK.onPlayerPKValueChange(player, value)
end

-- Another player appears: the sample shows every other player in PK mode
-- 1, with a cyan head text right of its icon, the sample's effect "mark"
-- at the centre of its model (position code 0) and the guild "Owls" as
-- its second head line (the appearance carries only the guild's id).
Peerage = {}

function Peerage.onOtherPlayerAppear(player)
  player._nPKMode = 1
  player:SetDesc('Owls')
  player:setHeadText('PK', Vector4i(14, -10, 40, 20), Vector4i(40, 220, 220, 255))
  player:addEffect('mark', 0)
end

-- The guard card: the server asks for the code of one field of the
-- player's card (its name is the argument); the dialog shows which, with
-- the caret in its edit.
mibaoX = {}

function mibaoX.begin(field)
  local dialog = LoadGUI('/gui/guard.xml')
  if dialog == nil then
    return
  end
  dialog:GetCtrl('guard.label').Caption = "The code of your card's field " .. field
  dialog:Show(true, false)
  dialog:GetCtrl('guard.edit').Edit_Focus = true
end

-- Role creation: the classes each race may take, as newchar.xml lists
-- them. The dialog asks with the bit of a race (race r of newchar.xml is
-- the bit r, as its flights name them) and the bit of a class box (box c
-- is 2^c, class k of a race is box k - 1): race 1 takes classes 1 and 2,
-- race 2 class 1.
PlayerRace = {classBits = {[1] = 3, [2] = 1}}

function PlayerRace.checkRaceClasses(raceBit, classBit)
  local allowed = PlayerRace.classBits[raceBit] or 0
  return classBit >= 1 and math.floor(allowed / classBit) % 2 == 1
end

-- The creation dialog's hooks: its start, which puts the portrait of the
-- avatar's look (3) beside the look choices, in a view of its own kept for
-- as long as the dialog lives; and the random names: the sample offers
-- none, so the name is the one the player types.
Random_Name = {}

function Random_Name.initWidget()
  if GetWidget == nil or CPortrait3d == nil then
    return
  end
  local widget = GetWidget('select_newchar.window.portrait')
  if widget ~= nil then
    SampleCreationPortrait = CPortrait3d()
    SampleCreationPortrait:SetParentNode(widget)
    SampleCreationPortrait:Reset(3, false)
  end
end

function Random_Name.randomName(male, again)
end

function Random_Name.cleanCache()
end

-- The abilities the program asks for by name (the moves of the local
-- player that the keyboard drives and their stops, the end of a jump
-- that the server reports, and the wall run that the right button starts
-- and stops), with the angle of each run,
-- with their ids and kinds. The program takes the
-- kinds' codes and each ability's code once, below, so that its kind
-- questions never call back here; "Ability" answers an id by its name and
-- the same kind questions for scripts. An ability without a kind has
-- code 0.
Ability = {
  kinds = {Run = 1, RunToPos = 2, Turn = 3, TurnToCamera = 4, Attack = 5, Skill = 6, Jump = 7,
           StopMove = 8},
  list = {
    {name = 'RunForward', id = 1, kind = 'Run'},
    {name = 'RunToPos', id = 2, kind = 'RunToPos'},
    {name = 'TurnToDir', id = 3, kind = 'Turn'},
    {name = 'StopMove', id = 4, kind = 'StopMove'},
    {name = 'StopTurn', id = 5},
    {name = 'Attack', id = 6, kind = 'Attack'},
    {name = 'stopJump', id = 7},
    {name = 'RunForwardLeft', id = 8, kind = 'Run', angle = math.pi / 4},
    {name = 'RunForwardRight', id = 9, kind = 'Run', angle = -math.pi / 4},
    {name = 'RunBackward', id = 10, kind = 'Run', angle = math.pi},
    {name = 'RunBackwardLeft', id = 11, kind = 'Run', angle = math.pi * 3 / 4},
    {name = 'RunBackwardRight', id = 12, kind = 'Run', angle = -math.pi * 3 / 4},
    {name = 'RunLeft', id = 13, kind = 'Run', angle = math.pi / 2},
    {name = 'RunRight', id = 14, kind = 'Run', angle = -math.pi / 2},
    {name = 'TurnLeft', id = 15, kind = 'Turn'},
    {name = 'TurnRight', id = 16, kind = 'Turn'},
    {name = 'RunUp', id = 17, kind = 'Jump'},
    {name = 'StopRunUp', id = 18, kind = 'StopMove'},
    {name = 'TurnToCamera', id = 19, kind = 'TurnToCamera'},
    {name = 'Jump', id = 20, kind = 'Jump'},
    {name = 'JumpAtk', id = 21, kind = 'Attack'},
    {name = 'RunWall', id = 22},
    {name = 'StopRunWall', id = 23},
  },
  ids = {},
  kindOf = {},
  angleOf = {},
}
for _, ability in ipairs(Ability.list) do
  Ability.ids[ability.name] = ability.id
  Ability.kindOf[ability.id] = ability.kind
  Ability.angleOf[ability.id] = ability.angle
end

-- The id of a name; nil for a name the sample has not.
function Ability.abilityName2ID(name)
  return Ability.ids[name]
end

for kind, _ in pairs(Ability.kinds) do
  Ability['isAbility' .. kind] = function(id)
    return Ability.kindOf[id] == kind
  end
end

for kind, code in pairs(Ability.kinds) do
  setAbilityLuaType(kind, code)
end
for _, ability in ipairs(Ability.list) do
  setAbilityCache(ability.id, ability.kind ~= nil and Ability.kinds[ability.kind] or 0)
end
renewActionObj()

-- The name of a value's script class ('nil' for nil).
function SampleClassOf(value)
  if value == nil then
    return 'nil'
  end
  return class_info(value).name
end

-- The quest rules the program asks ("Task"). The sample's guide (1001)
-- has a quest to accept (tag 5); no other NPC shows a quest tag (-1).
-- Each NPC whose tag is asked, as it comes
-- into view, is greeted at the server: a script message of type 42 with
-- the text 'hello' and the NPC's id, and an item-information request
-- (1138) for the NPC's first goods (the NPC's id, entry 1, count 2). The
-- log names the player the rules were given.
Task = {}

function Task.onNPCShowTag(user, npcId)
  local who = 'no user'
  if user ~= nil then
    who = SampleClassOf(user) .. ' ' .. user.DBID
  end
  LogInfo('[Task] onNPCShowTag: ' .. who .. ', NPC ' .. npcId .. '\r\n')
  SendMsg = {wMsgType = 42, 'hello', npcId}
  Msg_Send1()
  requestItemInfo(npcId, 1, 2)
  if npcId == 1001 then
    return 5
  end
  return -1
end

-- The loot list of the corpse the user opened: a script box with the
-- number of items its bag holds ("2 items"). The sample's server files a
-- corpse's bag under the corpse's key with index 9.
LOOT = {}

function LOOT.getLootsList(fromTarget)
  local actor = GetUser()
  if actor == nil then
    return
  end
  local user = actor._pUnit
  local bag = MPID(user.TargetID._Key, 9)
  local count = 0
  for entry = 0, 255 do
    if g_pClientGame:getItemBySN(bag, entry) ~= nil then
      count = count + 1
    end
  end
  LOOT.lastBox = luaGetNewMsgBox(count .. ' items', 'LOOT', 1, false, 0)
end

-- A bag's loot is released: its box goes.
function LOOT.onResReleased(bag)
  if LOOT.lastBox ~= nil then
    luaCloseMsgBox(LOOT.lastBox)
    LOOT.lastBox = nil
  end
end

-- The gathering animation of a player: the sample's figures have none, so
-- each start and stop is logged.
gather = {}

function gather.startAction(actor, kind)
  LogInfo('[gather] startAction ' .. tostring(kind) .. '\r\n')
end

function gather.stopAction(actor)
  LogInfo('[gather] stopAction\r\n')
end

-- The pet dialog belongs to the sample's tab group, which has no tabs to
-- show yet.
SamplePetGroup = {}

function SamplePetGroup.show(group, tab)
end

-- Once the user stands in the world, the sample notes once in the log who
-- plays there and what the program's functions answer about it: the
-- role's name and record, the account, the online and fatigue times, a
-- pet pair, a loot entry and the creation dialog's sex. The NPC names
-- show; the picture's bloom is the user's setting. Once the user's model has
-- loaded (its box has a size) it notes the model's height and half widths.
SampleWorldNoted = false
SampleModelNoted = false

local function noteTheWorld(user)
  g_pClientGame:ShowCharNameNPC(true)
  LogInfo(string.format('[sample] %s of account %s, record %d on map %d: online %d s, ' ..
                        'fatigue %d s (type %d), pets 1 and 2 %s, loot %s, new roles male %s',
                        GetRoleName(), GetAccount(), user._Data.nDBID, user._Data.MapID,
                        user:getOnlineTime(), user:GetFatigueTime(), user:GetFatigueType(),
                        tostring(HavePetFuseEntry(1, 2)),
                        tostring(g_pClientGame:getItemBySN(MPID(0, 0), 0)),
                        tostring(selectNewCharIsMale())))
end

-- The characters' attribute groups, which the program reads and writes
-- by name through "Attribute" with the types of gCEnumAttributeType: the
-- sample keeps one, "EXTRA" (type 4), a table per character; a value
-- never set reads as the program's default. The program knows the type
-- from the start: the user's run speed, which the server gives once the
-- map is loaded, is kept there ("_nRunSpeed"). The role's entry data end
-- with its skill list (220): after it the sample fills the user's "EXTRA"
-- with the maxima and EP the user holds and reports them once
-- (luaExtDataOK), as a game's scripts do once they have loaded them; the
-- skill book then lists the skills of the list.
SampleExtra = {type = 4, groups = setmetatable({}, {__mode = 'k'}), listCame = false,
               reported = false}

local function extraGroup(unit, kind)
  if unit == nil or kind ~= SampleExtra.type then
    return nil
  end
  local group = SampleExtra.groups[unit]
  if group == nil then
    group = {}
    SampleExtra.groups[unit] = group
  end
  return group
end

-- (Tests that read these scripts without the game logic have no types.)
if gCEnumAttributeType ~= nil then
  gCEnumAttributeType:push('EXTRA', SampleExtra.type)
end

Attribute = Attribute or {}
function Attribute.luaGetEntityAttribute(unit, kind, key, default)
  local group = extraGroup(unit, kind)
  if group == nil or group[key] == nil then
    return default
  end
  return group[key]
end
function Attribute.luaSetEntityAttribute(unit, kind, key, value)
  local group = extraGroup(unit, kind)
  if group ~= nil then
    group[key] = value
  end
end
function Attribute.luaAddEntityAttribute(unit, kind, key, delta)
  local group = extraGroup(unit, kind)
  if group ~= nil then
    group[key] = (group[key] or 0) + delta
  end
end

-- The character panel asks the scripts to redraw their part of it after
-- each attribute refresh, and to give back or check the points allotted:
-- the sample allots none, and draws nothing of its own.
function Attribute.RefreshGUI()
end
ClientPlayer_PlayerExtDataInLua = ClientPlayer_PlayerExtDataInLua or {}
ClientPlayer_PlayerExtDataInLua.UIOperation = ClientPlayer_PlayerExtDataInLua.UIOperation or {}
function ClientPlayer_PlayerExtDataInLua.UIOperation.CancelAddPoint()
end
function ClientPlayer_PlayerExtDataInLua.checkEnableAddPointBtn()
end

-- The skill list goes on to the skill book.
if RegNMsgHandler ~= nil then
  RegNMsgHandler(220, 'SampleExtra', function(message)
    SampleExtra.listCame = true
    return false
  end)
end

-- The local player's script object; nil before the world entry.
local function localUser()
  local actor = GetUser()
  return actor ~= nil and actor._pUnit or nil
end

function SampleExtra.reportOnce()
  local user = localUser()
  if SampleExtra.reported or not SampleExtra.listCame or user == nil then
    return
  end
  SampleExtra.reported = true
  local extra = {_nHPMax = user.MaxHP, _nMPMax = user.MaxMP, _nEPMax = user.MaxEP,
                 _nRageMax = user.MaxRage, _nEP = user.EP}
  for key, value in pairs(extra) do
    Attribute.luaSetEntityAttribute(user, SampleExtra.type, key, value)
  end
  user:luaExtDataOK()
end

function OnIdle()
  SampleExtra.reportOnce()
  SampleProfessions.noteOnce()
  SamplePets.noteShown()
  local user = localUser()
  if SampleModelNoted or user == nil then
    return
  end
  if not SampleWorldNoted then
    SampleWorldNoted = true
    noteTheWorld(user)
    -- The guide's first topic, taken while the user's option is on.
    if SampleHints ~= nil then
      SampleHints.offerFirstTopic()
    end
  end
  if user:isModelLoaded() then
    SampleModelNoted = true
    LogInfo(string.format("[sample] the user's model: height %.2f, half widths %.2f and %.2f",
                          user.Height, user:getCharHalfWidthX(), user:getCharHalfWidthZ()))
  end
end

-- The user's pets. Each pet record's script side is an actor whose
-- attribute table keeps, by attribute type and key, the values the record
-- does not; its class extension answers the star level the pets'
-- extension list gave it, quality 1 and no title or time limit.
SamplePets = {starLevels = {}}
local SamplePetAttributes = {}
SamplePetAttributes.__index = SamplePetAttributes
function SamplePetAttributes:get(kind, key)
  local group = rawget(self, kind)
  return group ~= nil and group[key] or nil
end
function SamplePetAttributes:set(kind, key, value)
  local group = rawget(self, kind)
  if group == nil then
    group = {}
    rawset(self, kind, group)
  end
  group[key] = value
end

local SamplePetActor = {}
local SamplePetActorMeta = { __index = SamplePetActor }
function SamplePetActor.funcGetClassExtValue(actor, key)
  if key == 'STARLEVEL' then
    return SamplePets.starLevels[actor._index] or 0
  elseif key == 'QUA' then
    return 1
  end
  return 0
end
function SamplePetActor.funcChangeAccept2Data(actor, data)
  actor._ext = data
end

ClassExt = ClassExt or {}
ClassExt.ClassExt_C_Pet = ClassExt.ClassExt_C_Pet or {}
function ClassExt.ClassExt_C_Pet.initActor(pet, source)
  local before = pet._Actor
  local actor = setmetatable({_tAttribute = setmetatable({}, SamplePetAttributes),
                              _index = pet.petData._cPos,
                              _pUnit = before ~= nil and before._pUnit or nil},
                             SamplePetActorMeta)
  pet._Actor = actor
end

-- The pets' extension list of the user's pet list: entries {pet index,
-- star level}. The sample reports the user's data again so that the pet
-- dialog sets itself up with the list (a world without a skill list has
-- no other report).
function SampleActor.funcChangeAcceptPetList2Data(actor, list)
  local user = localUser()
  -- Each listed pet's script side is set up before the dialog reads it.
  if user ~= nil then
    for index = 0, 40 do
      local pet = user:getPet(index)
      if pet ~= nil then
        ClassExt.ClassExt_C_Pet.initActor(pet, nil)
      end
    end
  end
  local noted = {}
  for _, entry in ipairs(list) do
    SamplePets.starLevels[entry[1]] = entry[2]
    table.insert(noted, string.format('pet %d star level %d', entry[1], entry[2]))
  end
  LogInfo('[sample] pet extensions: ' .. table.concat(noted, ', ') .. '\r\n')
  if user ~= nil then
    user:luaExtDataOK()
  end
end

-- The pet dialog's set-up names the user's pets and its battle pet.
PetManage = PetManage or {}
function PetManage.PetDataInitialize(user)
  local pets = {}
  for index = 0, 40 do
    local pet = user:getPet(index)
    if pet ~= nil then
      local record = pet.petData
      local name = record:getName()
      table.insert(pets, string.format('%d "%s" level %d faith %d', index, name, record._cLevel,
                                       record._wFaith))
    end
  end
  LogInfo(string.format('[sample] pets: %s; battle %d\r\n', table.concat(pets, ', '),
                        user:getPetJoinBattle()))
end
-- The pet the pet page has shown beside the user, noted each time another
-- one (by name) shows.
function SamplePets.noteShown()
  if DLG_PET == nil or DLG_PET.getPetShow == nil then
    return
  end
  local shown = DLG_PET:getPetShow()
  local name = shown ~= nil and shown.petData:getName() or nil
  if name == SamplePets.shownName then
    return
  end
  SamplePets.shownName = name
  if name ~= nil then
    LogInfo(string.format('[sample] pet shown beside the user: "%s"\r\n', name))
  end
end
-- Any pet the player's level carries may fight.
function CanPutPetToBattle(petLevel, playerLevel, classNumber)
  return true
end
-- The release question is taken as answered: the pet page lets the
-- selected pet go.
Ensure = Ensure or {}
function Ensure.showDropPetEnsure(show, index, name)
  LogInfo(string.format('[sample] releasing pet %d "%s"\r\n', index, name))
  doDiscardPet()
end
-- The pet page's attribute points: the sample keeps no script side of the
-- working copy, so each step only notes itself.
ClientPet_ExtDataInLua = ClientPet_ExtDataInLua or {}
ClientPet_ExtDataInLua.UIOperation = ClientPet_ExtDataInLua.UIOperation or {}
function ClientPet_ExtDataInLua.UIOperation.CancelAddPoint()
end
function ClientPet_ExtDataInLua.afterCChangePoint(working)
end
function ClientPet_ExtDataInLua.UIOperation.send2SA(working)
  LogInfo('[sample] pet points confirmed\r\n')
end
function PetManage.getQualityStringByID(quality)
  return 'Quality ' .. tostring(quality)
end

-- A pet's experience to its next level: 100 a level.
Pet_Exp_Config = Pet_Exp_Config or {}
function Pet_Exp_Config.getExpValue(level, mobId)
  return 100 * level
end

-- A profession's level: one for each 100 of its experience, from level 1;
-- its experience limit's level: one for each 100.
PROFESSION = PROFESSION or {}
function PROFESSION.exp2Level(id, exp)
  return math.floor(exp / 100) + 1
end
function PROFESSION.expUpper2Level(id, limit)
  return math.floor(limit / 100)
end
-- A recipe's level in the manufacture window, from the user's experience
-- in the profession and the recipe's: one for each 100 the user has above
-- the recipe's, from level 1 (0 or less drops the recipe); and the
-- recipe row's colour by that level (red, orange, yellow, green, grey as
-- the recipe falls behind), as a table of red, green, blue and alpha.
function PROFESSION.formula_calcExp_manufacture_level(exp, recipeExp)
  return math.floor((exp - recipeExp) / 100) + 1
end
function PROFESSION.formulaForCalcProfessionColor(exp, recipeExp)
  local level = PROFESSION.formula_calcExp_manufacture_level(exp, recipeExp)
  if level <= 0 then return {200, 0, 0, 255} end
  if level == 1 then return {255, 128, 0, 255} end
  if level == 2 then return {248, 241, 63, 255} end
  if level <= 4 then return {89, 152, 0, 255} end
  return {128, 128, 128, 255}
end

-- The user's professions: once their list has come and the profession
-- dialog has taken it, the sample notes which of the stand-in's it has,
-- once for each list that comes.
SampleProfessions = {listCame = false, noted = false}
if RegNMsgHandler ~= nil then
  RegNMsgHandler(392, 'SampleProfessions', function(message)
    SampleProfessions.listCame = true
    SampleProfessions.noted = false
    return false
  end)
end
function SampleProfessions.noteOnce()
  local user = localUser()
  if SampleProfessions.noted or not SampleProfessions.listCame or user == nil then
    return
  end
  SampleProfessions.noted = true
  local learnt = {}
  for _, id in ipairs({101, 104, 201}) do
    if not user:checkProfessionNoLearn(id) then
      table.insert(learnt, tostring(id))
    end
  end
  LogInfo(string.format('[sample] professions: %s; mining at 30 of 100: %s\r\n',
                        table.concat(learnt, ', '), tostring(user:checkProfession(101, 30, 100))))
end

-- The item manager's part that using and wearing the stand-in's items
-- asks: no item cools down, none is bound or unidentified, and the moves
-- and deletions of item extras keep nothing (the sample's items have no
-- extras).
ItemManager = ItemManager or {}
function ItemManager.useItemCheckCD(user, item)
  return true
end
function ItemManager.getItemExtraBind(slot)
  return 0
end
function ItemManager.getItemExtraIdentify(slot)
  return true
end
local function keepNothing()
end
for _, name in ipairs({'moveItemToEquip', 'moveEquipToItem', 'delEquipItem', 'delItemExtra',
                       'moveItemExtra'}) do
  ItemManager[name] = keepNothing
end
-- The trade window's items have no extras either: closing it and a
-- partner's item taken back keep nothing, and any item may be traded.
for _, name in ipairs({'clearTradeItemDlg', 'delTradeTargetItem',
                       'setTradTargetItemEnchantPrompt'}) do
  ItemManager[name] = keepNothing
end
-- Nor have the stalls' goods: the own stall looked at, its goods noted
-- by slot and place, and a stall's goods' tooltip keep nothing. Every
-- stall may open.
for _, name in ipairs({'clearStallItemDlg', 'setStallItem', 'setStallItemEnchantPrompt'}) do
  ItemManager[name] = keepNothing
end
function CallBack.canStall()
  return true
end
function CallBack.canItemTrade(actor, slot)
  return true
end
-- An item's extras as a chat link carries them: the table of an
-- inventory or equipment slot for a link the player adds (the sample's
-- items are common: rarity 0), and the extras' values read and written
-- by name (a value the table lacks reads 0).
ItemManager.ItemExtra = ItemManager.ItemExtra or {}
function ItemManager.ItemExtra.getValue(extra, key)
  return extra[key] or 0
end
function ItemManager.ItemExtra.setValue(extra, key, value)
  extra[key] = value
end
function ItemManager.getItemExt(slot)
  return {_nRareLevel = 0}
end
function ItemManager.getEquipExt(slot)
  return {_nRareLevel = 0}
end
-- A mailed item's extras arrive as a decoded list: a new extra holds the
-- values of a common item that is neither bound nor unidentified, and
-- keeps the list's values in their order (the sample's items read none of
-- them).
function ItemManager.ItemExtra:new()
  return {_nRareLevel = 0, _nBind = 0, _bIdentify = true}
end
function ItemManager.itemArrayToItemExtra(extra, array)
  for i, value in ipairs(array) do
    extra[i] = value
  end
end

-- The links of interface texts other than chat links: the sample has
-- none, so a click on one does nothing.
LINK = LINK or {}
function LINK.processLinkText(para, event, ctrlDown)
  return false
end

-- The skills: the sample role's race (1) has the skills 1 and 2 in its
-- book, other races none; no skill has a fixed slot of the book (the
-- server's slots hold them), and a skill's tooltip names the skill and
-- its level.
SkillManager = SkillManager or {}
SkillManager.SampleRaceSkills = {[1] = {1, 2}}
-- The skill teacher's proficiency: the user has none yet in any skill,
-- and a level needs 100 for each level above the first.
function SkillManager.getProficiency(skill)
  return 0
end
function formula_caculate_proficiency(level, limit, minLevel)
  return (level - 1) * 100
end
function SkillManager.getRaceSkillCount(race)
  return #(SkillManager.SampleRaceSkills[race] or {})
end
function SkillManager.getRaceSkillID(race, index)
  return (SkillManager.SampleRaceSkills[race] or {})[index] or 0
end
function SkillManager.getIndexBySkillId(id, jobMask)
  return -1
end
SKILLEFFECT = SKILLEFFECT or {}
function SKILLEFFECT.makeDesc(id, level, mode)
  return string.format('Skill %d level %d', id, level)
end

-- The team manager's script table: the sample has no team dialog yet, so
-- every function the program calls on it logs its name and its arguments
-- (a member by its name) and answers nothing, so that a run shows what the
-- team messages told the scripts. A name not listed here logs the same way.
TeamManager = TeamManager or {}
local function TeamArgumentText(value)
  if type(value) == 'userdata' then
    local ok, name = pcall(function() return value._sName end)
    if ok and name then return 'member ' .. name end
  end
  return tostring(value)
end
local function LoggedTeamCall(name)
  return function(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = TeamArgumentText((select(i, ...))) end
    LogInfo('[sample] TeamManager.' .. name .. '(' .. table.concat(parts, ', ') .. ')\r\n')
  end
end
for _, name in ipairs({'showHideTeamDlg', 'refreshDlg', 'onJoinTeam', 'onLeaveTeam',
    'requestCreateTeam', 'requestJoinPlayerTeam', 'setTeamName', 'onInviteRequest',
    'onAcceptInviteRequest', 'onRefuseInviteRequest', 'onRefuseInvite', 'onInvitePlayerOk',
    'onMemberInBattle', 'onMemberInCallState', 'onMemberRefuseCall', 'setAssignMode',
    'setLootMode', 'setAssignRare', 'onAddMember', 'addMemberInfo', 'delMemberInfo',
    'popMemberFront', 'onInvite', 'onMemberCallRequest',
    'updateTeamInfoBegin', 'addTeamInfo', 'updateTeamInfoEnd'}) do
  TeamManager[name] = LoggedTeamCall(name)
end
-- A member out of sight and short of its maximum comes every frame: not logged.
function TeamManager.updateMemberInfo(member) end
setmetatable(TeamManager, {__index = function(manager, name)
  local logged = LoggedTeamCall(name)
  rawset(manager, name, logged)
  return logged
end})

-- The rules for the others of the stand-in's showcase.
DoFile("/script/client/sample_others.lua")
-- The player avatar of look 3: its model, cycles and footsteps.
DoFile("/script/client/sample_avatar.lua")
-- The ranking charts, which note their calls.
DoFile("/script/client/sample_rankings.lua")
-- The world map's table.
DoFile("/script/client/sample_maps.lua")
-- The hint tables and the beginner guide's side.
DoFile("/script/client/sample_hints.lua")
-- The title list and label, and the fatigue indicator.
DoFile("/script/client/sample_titles.lua")
-- Last: the tables and functions the program reads that the files above
-- leave unset.
DoFile("/script/client/sample_tables.lua")

-- The script buffs: one accept table that every buff message fills, and a
-- line for each buff gained. Set after the tables above, so that these
-- functions are the ones the program keeps when the scripts have run.
lua_buffer = lua_buffer or {}
local acceptBuffData = {}
function lua_buffer.getAcceptBuffData()
  return acceptBuffData
end
function lua_buffer.onA2CLuaBuffGain(entityType, entity)
  LogInfo(string.format('[sample] script buff %d gained, stack %d',
                        acceptBuffData._nID or 0, acceptBuffData._nStack or 0))
end
function lua_buffer.onA2CLuaBuffUpdate(entityType, entity, buffNumber) end
function lua_buffer.onA2CLuaBuffLost(entityType, entity, buffNumber) end

-- Script messages of the server routes: the received table's type and the
-- length of its first element when that is a text.
function NMSG_Accept()
  local first = AcceptMsg[1]
  LogInfo(string.format('AcceptMsg %d %d\r\n', AcceptMsg.wMsgType,
      type(first) == 'string' and #first or 0))
  return true
end

-- The quest log's rules ("Task"): the sample's three tasks by id, the list
-- the log shows (the current tasks, then the finished task 3), and the
-- completion and tracking answers. Each call logs its arguments under
-- '[sample] Task.<name>', the player's script value by its class and
-- record id ('nil' when none came), and the ids of the log's current
-- tasks as it stands then.
Task = Task or {}
-- A task definition as the task views read it: its id, name, the widget
-- that offers it (1, also its browse text) and the one that executes it
-- (2), the reward sections shown, and the widgets by id, each without a
-- time limit.
local function SampleWidget(fields)
  fields._nTimeType = 0
  fields._nTimeLimit = 0
  return fields
end
local function SampleTask(id, name, widgets)
  return {
    _nID = id,
    _sName = name,
    _nAcceptID = 1,
    _nAcceptTaskID = id,
    _bPrizeShow_Accept = true,
    _bPrizeShow_Browse = true,
    _bPrizeShow_Complete = true,
    findWidgetByID = function(task, widgetId) return widgets[widgetId] end,
    getCompleteConWidget = function(task) return widgets[1] end,
    getCompleteExeWidget = function(task) return widgets[2] end,
  }
end
local function PlainTask(id, name, text)
  return SampleTask(id, name, {
    [1] = SampleWidget({_sDesc = text, _sDesc_Need = '', _sDesc_Reward = ''}),
    [2] = SampleWidget({_sDesc = text, _sDesc_Need = '', _sDesc_Reward = 'Some experience.'}),
  })
end
local SampleTasks = {
  [1] = PlainTask(1, 'The Lost Sword', 'Find the sword the smith lost.'),
  [2] = PlainTask(2, 'Wolves at the Gate', 'Drive the wolves from the gate.'),
  [3] = PlainTask(3, 'First Steps', 'Walk the valley once.'),
}
local function TaskArgumentText(value)
  if type(value) == 'userdata' then
    local ok, id = pcall(function() return value.DBID end)
    return SampleClassOf(value) .. ' ' .. tostring(ok and id or '?')
  end
  return tostring(value)
end
local function LogTaskCall(name, ...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = TaskArgumentText((select(i, ...))) end
  local held = {}
  if DLG_QUESTMANAGE ~= nil then
    for index = 0, DLG_QUESTMANAGE:getTaskCount() - 1 do
      held[#held + 1] = tostring(DLG_QUESTMANAGE:getTaskIDByIndex(index))
    end
  end
  LogInfo('[sample] Task.' .. name .. '(' .. table.concat(parts, ', ') .. ') tasks [' ..
    table.concat(held, ' ') .. ']\r\n')
end

function Task.findByID(id, label)
  return SampleTasks[id]
end

function Task.sortQuestList(showTab, acceptTab)
  LogTaskCall('sortQuestList', showTab, acceptTab)
  local log = DLG_QUESTMANAGE
  log:listClear()
  if acceptTab ~= 0 then
    return
  end
  for index = 0, log:getTaskCount() - 1 do
    local id = log:getTaskIDByIndex(index)
    local task = SampleTasks[id]
    local name = task and task._sName or ('Task ' .. id)
    log:listAdd(0, index, log:getTaskState(id), name, 255, 255, 128)
  end
  log:listAdd(0, 3, 3, SampleTasks[3]._sName, 160, 160, 160)
end

function Task.checkComplete(user, taskId)
  LogTaskCall('checkComplete', user, taskId)
  return false
end

for _, name in ipairs({'trackTask', 'unTrackTask', 'updateTrackTask', 'updatAllTrackTask'}) do
  Task[name] = function(...)
    LogTaskCall(name, ...)
    return true
  end
end

function Task.checkShareBtn(taskId)
  LogTaskCall('checkShareBtn', taskId)
end

-- The NPC conversation: NPC 1001 greets the player with a link to task
-- 10's widget 1 (link value task + widget * 65536). Widget 1 offers the
-- task (taking it needs nothing; the server's record then asks for one
-- sword, item 1001); widget 2 executes it for two prize items. The link,
-- at the greeting's start, opens the quest dialog in accept mode; the key
-- K (54) contacts the NPC.
SampleTasks[10] = SampleTask(10, 'A Sword for the Smith', {
  [1] = SampleWidget({
    _sDesc = 'Bring me a sword and I will pay you well.',
    _sDesc_Need = 'One sword, once you have taken the task.',
    _sDesc_Reward = 'A helm and two potions.',
  }),
  [2] = SampleWidget({
    _sDesc = 'Hand in the sword.',
    _sDesc_Reward = 'A helm and two potions.',
    _sDesc_Need = 'One sword.',
    _tGetPrizeItem = {_tArg = {1002, 1, 1003, 2}},
  }),
})

function Task.findWidgetByID(taskId, widgetId, label)
  local task = SampleTasks[taskId]
  return task and task.findWidgetByID and task:findWidgetByID(widgetId) or nil
end

function Task.getNPCHello(npcId, value)
  if npcId == 1001 then
    return '|s' .. (10 + 1 * 65536) .. '|A Sword for the Smith| - well met, traveller.'
  end
  return 'Well met.'
end

-- NPC 1001's conversation is the scripts' own: the client opens it.
function Task.isNPCLuaContact(user, npcId)
  return npcId == 1001
end

function Task.onNPCClick(user, npcId)
  return false
end

function Task.widgetDoExe(user, taskId, widgetId, flag, again)
  LogTaskCall('widgetDoExe', taskId, widgetId)
  if taskId == 10 and widgetId == 1 then
    local actor = GetUser()
    if actor ~= nil then
      actor._pUnit:dlgQuestShow(5, 10, 1, 2, false)
    end
    return true
  end
  return false
end

function Task.checkBeforeSend(user, taskId, widgetId)
  LogTaskCall('checkBeforeSend', taskId, widgetId)
  return true
end

-- The NPC dialog tells the guide of each greeting it shows.
BeginnersGuide = BeginnersGuide or {}
function BeginnersGuide.onDlgNPCContentChange(...)
  LogInfo('[sample] BeginnersGuide.onDlgNPCContentChange\r\n')
end

-- K contacts the sample's NPC 1001 (the key table's code of K).
local kKeyK = 54
if RegKeyDownHandler ~= nil then
  RegKeyDownHandler('SampleNpcContact', function(key)
    if key == kKeyK then
      g_pClientGame:NPCContact(g_pClientGame:LookupNpcByDbID(1001), false)
    end
  end)
end

-- Y opens the manufacture window on gunsmithing (201) with its recipe 1
-- (the key table's code of Y, which the game's own keys leave free).
local kKeyY = 68
if RegKeyDownHandler ~= nil then
  RegKeyDownHandler('SampleManufacture', function(key)
    if key == kKeyY and SetManufactureShow ~= nil then
      SetManufactureShow(201 * 65536 + 1, 201)
    end
  end)
end

-- The emotes: the book's names and icons (icon.xml's 6301 to 6303) of the
-- three the stand-in gives (1, 2 and 17), the action each plays on its
-- performer, and the learn condition: a known emote can be learnt.
Emote = {
  infos = {
    [1] = {name = 'Cheer', icon = 6301, action = 5, desc = 'Raise both arms.'},
    [2] = {name = 'Bow', icon = 6302, action = 2, desc = 'Bow low.'},
    [17] = {name = 'Salute', icon = 6303, action = 6, desc = 'A sharp salute.'},
  },
}
function Emote.readEmoteInfo(id)
  local info = Emote.infos[id]
  if info == nil then
    return nil
  end
  return {_nIcon = info.icon, _sName = info.name, _sDesc = info.desc}
end
function Emote.checkLearnCondition(user, id, showHint)
  return Emote.infos[id] ~= nil
end
function Emote.doEmote(player, id)
  local info = Emote.infos[id]
  if info ~= nil and player ~= nil then
    player:setAction(info.action, 1)
  end
end
function Emote.refreshEmoteList()
  LogInfo('[sample] Emote.refreshEmoteList()\r\n')
end

-- O opens the emote book (the key table's code of O, which the game's own
-- keys leave free; E strafes).
local kKeyO = 58
if RegKeyDownHandler ~= nil then
  RegKeyDownHandler('SampleEmoteBook', function(key)
    if key == kKeyO and DLG_EMOTE ~= nil then
      DLG_EMOTE:Show(true, true)
    end
  end)
end

-- F9 tells what the home knows (the key table's code of F9, which the
-- game's own keys leave free), in one line of the client log: the home's
-- zone, the count of the live chief keys, the id of the home's first item
-- and whether map instance 5 is the player's home. Then it asks to enter
-- home 7 of zone 1 and pays two weeks of rent with the first chief key,
-- logging what the payment answered.
local kKeyF9 = 105
if RegKeyDownHandler ~= nil then
  RegKeyDownHandler('SampleHome', function(key)
    if key ~= kKeyF9 or g_ClientHome == nil then
      return
    end
    local home = g_ClientHome
    home:freshchiefkey(-1)
    local keys, slot = 0, nil
    for chief in home.chiefkeys do
      keys = keys + 1
      slot = slot or chief.nPos
    end
    local item = home:getItem(0)
    LogInfo('[sample] home: zone ' .. home._nZone .. ', chief keys ' .. keys .. ', item ' ..
      (item ~= nil and item._nID or 0) .. ', home 5 ' .. tostring(isPlayerHome(5, 0)) .. '\r\n')
    home:requestEnterHome(1, 7)
    if slot ~= nil then
      LogInfo('[sample] home rent: ' .. home:payrental(slot, 2) .. '\r\n')
    end
  end)
end

-- The action bars' layout, kept in memory per character: the first
-- "construe" of a character answers the first-use layout (true), later
-- ones the five records "save" handed over last (50 bytes, all zero when
-- none came: no layout stored).
SpeedbarDlg = SpeedbarDlg or {}
local sampleBarLayouts = {}
local sampleBarLayoutAsked = {}
function SpeedbarDlg.construe(id)
  if not sampleBarLayoutAsked[id] then
    sampleBarLayoutAsked[id] = true
    return true
  end
  local layout = luaBuffer(50)
  local kept = sampleBarLayouts[id]
  if kept ~= nil then
    for i = 1, #kept do
      layout:SetUint8(i - 1, kept[i])
    end
  end
  return layout
end
function SpeedbarDlg.save(id, ...)
  local bytes, hex = {}, {}
  for _, record in ipairs({...}) do
    for i = 0, record.Size - 1 do
      local byte = record:GetUint8(i)
      table.insert(bytes, byte)
      table.insert(hex, string.format('%02x', byte))
    end
  end
  sampleBarLayouts[id] = bytes
  LogInfo('[sample] action-bar layout saved: ' .. tostring(id) .. ' ' .. table.concat(hex) .. '\r\n')
end

-- The beginner's guide hears of the program's events (a drop onto a bar
-- among them).
BeginnersGuide.Guide = BeginnersGuide.Guide or {}
function BeginnersGuide.Guide.onCEvent(name, value)
  LogInfo('[sample] BeginnersGuide.Guide.onCEvent ' .. tostring(name) .. ' ' .. tostring(value) ..
          '\r\n')
end

-- The money limits the inventory's money line shows: what a player may
-- carry and keep in the bank, whoever asks.
Max_Money_Onbody = {}
function Max_Money_Onbody.getMaxMoney(user)
  return 10000000
end
function Max_Money_Onbody.getMaxDeposit(user)
  return 50000000
end

-- The NPC shop's side: a sale never asks for the scripts' confirmation,
-- and the item sold last (the one the buy-back offers) is noted by slot
-- and forgotten, each with a line. The repair price (formula 15) is the
-- price of the wear: the part of the maximum lost, times the item's
-- price, times the shop's repair rate in hundredths.
function ItemManager.checkNeedShowEnsure(itemId, slot)
  return false
end
function ItemManager.setLastSellItem(slot)
  LogInfo('[sample] ItemManager.setLastSellItem ' .. tostring(slot) .. '\r\n')
end
function ItemManager.clearLastSellItem()
  LogInfo('[sample] ItemManager.clearLastSellItem\r\n')
end
-- The price the shop pays for a worn item (formula 26): the item's price
-- in the part of its endurance left.
function formula_price_sold_to_npc(price, endurance, maximum)
  if maximum <= 0 then
    return price
  end
  return price * endurance / maximum
end
-- A goods entry's rarity mark: the sample's goods have none.
function ItemManager.getItemRareForMake(itemId)
  return 0
end
function formula_fix_price(endurance, maximum, rate, price)
  if maximum <= 0 then
    return 0
  end
  return (maximum - endurance) / maximum * price * rate / 100
end

-- The friends window. F and the tool bar's community button ask for the
-- social window, which in the sample is the friends window: the client's
-- showFriendWindow shows it, or hides it when it is shown. Its rows take
-- their colours (red, green, blue, alpha) from here: online friends white,
-- offline ones grey, the selected row gold. The temporary friends are the
-- scripts' own: the sample keeps none and notes each call with its
-- arguments. Every summon and every travel to a friend may go, and with
-- no Sociality.checkFriendSummon each asks first, unless the user skips
-- the question.
Sociality = Sociality or {}
function Sociality.ShowSocialityWindow()
  if showFriendWindow == nil then
    LogInfo('[sample] Sociality.ShowSocialityWindow: no showFriendWindow\r\n')
    return
  end
  showFriendWindow()
end
Sociality.SocFriendColor = {
  colorOnline = {255, 255, 255, 255},
  colorOffline = {150, 150, 150, 255},
  colorSelectOnline = {255, 208, 64, 255},
  colorSelectOffline = {176, 144, 64, 255},
}
FriendTemporary = FriendTemporary or {}
for _, name in ipairs({'AddFriend', 'DelFromTmpList', 'UpdataBtns', 'onSelectChange'}) do
  FriendTemporary[name] = function(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    LogInfo('[sample] FriendTemporary.' .. name .. '(' .. table.concat(parts, ', ') .. ')\r\n')
  end
end
function CallBack.canSummonFriend()
  return true
end
function CallBack.canTeleportFriend()
  return true
end

-- The guild. The guild's data (event 28 with the guild's id) notes
-- whether the user is in a guild now, as the client's user answers it;
-- joining a guild someone else founded is noted too.
SampleGuild = SampleGuild or {}
function SampleGuild.onGuildData(event)
  local actor = GetUser()
  local joined = actor ~= nil and actor._pUnit ~= nil and actor._pUnit:isJoinedGuild()
  LogInfo('[sample] guild data ' .. tostring(event.Data1) .. ': joined ' .. tostring(joined) ..
          '\r\n')
end
-- (A state without the event functions, as the data tools' own, reads
-- the rest all the same.)
if RegCustomEventHandler ~= nil then
  RegCustomEventHandler(28, 'SampleGuild.onGuildData', SampleGuild.onGuildData)
end
NPC = NPC or {}
function NPC.PlayerJoinGuild()
  LogInfo('[sample] NPC.PlayerJoinGuild()\r\n')
end
