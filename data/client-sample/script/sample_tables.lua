-- The script tables the program reads once the scripts have run: the
-- configuration values it copies and the functions it keeps to call later.
-- The sample's own scripts (entry.lua and the files it runs) set what the
-- sample uses; this file, run after them, fills in only what they left
-- unset, so the program reads every name it asks for and no value of the
-- sample changes. The values are the program's own defaults; the
-- functions do nothing and answer nothing, which every caller takes as it
-- takes a missing function, unless their rule says what they answer.

-- The table at a dotted name of the globals, made (with the tables on its
-- way) where it is missing.
local function tableAt(dotted)
  local at = _G
  for name in string.gmatch(dotted, '[^.]+') do
    if at[name] == nil then
      at[name] = {}
    end
    at = at[name]
  end
  return at
end

-- The entries of values that the table at the dotted name lacks.
local function fill(dotted, values)
  local at = tableAt(dotted)
  for key, value in pairs(values) do
    if at[key] == nil then
      at[key] = value
    end
  end
end

-- The configuration values.
fill('PK', {DUEL_NEED_HONOR = 10})
fill('mylib', {GRAVITY = 20.0, waitBattleEndTime = 5.0, g_WorldSpeakCost = 10000,
               g_WorldSpeakLevel = 30})
-- The configuration values entry.lua leaves out (it sets the sight lengths,
-- the character shift and the corpse values itself).
fill('Global_Config', {
  -- The camera presets: four rows of four numbers.
  DefaultSight = {{-4.2, -4.2, -4.2, 5.94}, {-4.2, -4.2, -4.2, 5.94},
                  {-5.4, -2.7, -5.4, 7.64}, {-5.4, -2.7, -5.4, 7.64}},
  -- The battle music: no files of its own.
  sBattleBGMFile = {},
})
fill('Global_Config.tBattleConfig', {nLeaveBattleDelay = 5.0, nBattleBGMDelay = 10.0,
                                     nBattleBGMSpace = 20})
fill('Global_Config.SimulateSynchronize', {g_fMinSynchronizeDisSQ = 0.25,
                                           g_fMaxSynchronizeDisSQ = 25.0,
                                           g_fAngleForWaitSynchronize = 0.7,
                                           g_fModifyHeartThrob = 2.0})
fill('Actor', {SWIM_STEP_SOUND = ''})
-- The beginner's guide button's speed in pixels a second.
fill('BeginnersGuide', {g_fBeginnerBtnSpeed = 20})
fill('Battlefield', {RED_FACTION_ID = -1, BLUE_FACTION_ID = -1})
fill('Battlefield.BattlefieldFactionEffect', {Red = '', Blue = '', EffectPos = 0})
fill('Hit_effect', {CrtatkCureMagicEffect = 0})
-- The characters' changes of state by action (STATE.EntityFSM[action]
-- [state] is the state that follows; none refuses the action): the
-- sample's characters change no state by an action, so every action's row
-- is an empty one, but for the equipment's changes (action 0), a friend
-- summoned (1), a move (2), a make (7), the travel to a friend (11), a
-- contact with a character (15), gathering and an NPC's service (23) and
-- the use of an item (28), which every state allows and which leave it as
-- it is.
local sameState = setmetatable({}, {__index = function(_, state) return state end})
fill('STATE', {EntityFSM = setmetatable({[0] = sameState, [1] = sameState, [2] = sameState,
                                         [7] = sameState, [11] = sameState, [15] = sameState,
                                         [23] = sameState, [28] = sameState},
                                        {__index = function() return {} end})})

-- The functions with an answer of their own: the equipment's look stays
-- the look it is asked for, and a new item extra is an empty table.
fill('Global_Config', {formulaForEquipLook = function(look, quality, flag) return look end})
fill('ItemManager', {getItemExtraNewObj = function() return {} end})
-- The inventory's script dialogs are never open, the scripts' container
-- takes no drag, and no item function has a text of the scripts'.
local function hidden()
  return false
end
fill('ItemStrengthen.ComposeDlg', {isVisible = hidden})
fill('ItemStrengthen.UpgradeQualityDlg', {isVisible = hidden})
fill('Container', {isLuaContainerVisiable = hidden, checkContainerDrag = function() return 0 end})
fill('Func', {doExe = function() return nil end})

-- The functions that do nothing: the program calls them on events that
-- the sample's world has nothing to show for.
local function nothing()
end

local quiet = {
  'PROFESSION.formulaForCalcProfessionColor',
  'SoulEquipment.playSoulEquipLevelupEffect',
  'BeginnersGuide.Guide.onCEvent',
  'SKILLEFFECT.checkAndSetInBattle',
  'SKILLEFFECT.playSkillEffectByClientEffectString',
  'Common.onMsgBoxClose',
  'Task.addNPCToTaskList',
  'GuildBuilding.getBaseDoorLink',
  'GuildBuilding.processBaseDoorLink',
  'Joinguild.Joinguild_recruitbutton.closeFlash',
  'Task.getLinkTaskNPC',
  'PROFESSION.startMake',
  'PROFESSION.stopMake',
  'RankingCharts.showHideDlg',
  'Vehicle.VehicleDlg.ShowHide',
  'Vehicle.VehicleDlg.refresh',
  'SKILLEFFECT.getSkillCDID',
  'SKILLEFFECT.getSkillGCDID',
  'SKILLEFFECT.useSkillInLua',
  'ItemManager.calcItemScore',
  'ItemManager.getEquipScoreStr',
  'ItemManager.getEquipItem',
  'lua_buffer.getAcceptBuffData',
  'lua_buffer.onA2CLuaBuffGain',
  'lua_buffer.onA2CLuaBuffUpdate',
  'lua_buffer.onA2CLuaBuffLost',
  'Encourage.onEncourageDataChange',
  'Encourage.checkCondition',
  'Encourage.onSelectEncourage',
  'lua_buffer.onPlayerNameSet',
  'BeginnersGuide.showBeginnerGuide',
  'Actor.checkIsEnemy',
  'Battlefield.updateMemberDotPos',
  'Battlefield.getUserBaseNPCID',
  'Vehicle.VehicleDlg.onVehicleMaintoolbarShow',
  'SKILLEFFECT.isAutoUse',
  'SKILLEFFECT.isStopAutoUse',
  'Pray.PrayOfflineDlg.onCancelLeaveGame',
  'Global_Config_GameUrl.getGameUrl',
  'Global_Config.getHPMPBarCaption',
  'ItemManager.setItemPrompt',
  'ItemManager.getItemExt',
  'ItemManager.getEquipExt',
  'ItemManager.setUpdateEquipPlayerDBID',
  'ItemManager.getItemLuckPeople',
  'ItemManager.setEquipItemEnchantPrompt',
  'CallBack.luaSetActorLuaAttributeByAddEquip',
  'CallBack.luaSetActorLuaAttributeByRemoveEquip',
  'BeginnersGuide.onDlgItemShow',
  'ItemManager.getEquipQualityLevel',
  'LOOT.showLootItemC',
  'LOOT.onResReleased',
  'GAME_TIME.onDisplayConfigSave',
  'Actor.callbackStateEnd',
  'lua_buffer.removeLuaBufferAll',
  'MERCENARY.setMercenaryState',
  'Pray.refreshFetchDlg',
  'Peerage.checkPeerage',
  'Sociality.getGuildMemberGlory',
  'lua_buffer.checkStackByID',
  'Sociality.getPlayerTeachValue',
  'ItemManager.getItemRareForMake',
  'REPUTATION.getReputationConditionString',
  'Peerage.makeConditionString',
  'lua_buffer.getBuffIcon',
  'lua_buffer.getBuffName',
  'Pray.getMaxExpStore',
  'BlackList.IsInBlackList',
  'SKILLEFFECT.testSkillInCD',
  'Battlefield.onUpperLimitHonorChange',
  'Manor.addManorRecord',
  'ItemStrengthen.formulaCalcWeaponExtPro',
  'ItemManager.formulaWeaponRarePro',
  'ItemStrengthen.formulaCalcEquipExtPro',
  'ItemManager.formulaCalcEquipRarePro',
  'ItemManager.isAffectAtkPro',
  'ItemManager.getEquipFlowByLua',
  'ItemStrengthen.formula_calcDefenceByQuality',
  'ItemStrengthen.formula_calcDamageReduceByQuality',
  'ItemStrengthen.formulaCalcPenetrationLv',
  'ItemStrengthen.formulaCalcAbsIncreaseDmg',
  'ItemManager.calcSoulBaseAtkPrompt',
  'ItemManager.calcSoulExtAtkPrompt',
  'PROFESSION.formula_calcExp_manufacture_level',
  'SiegeWar.checkCanPK',
  'LINK.moveToNPCAndContact',
  'TARGETINFO_LUA_C.onUserGetTarget',
  'TARGET_OF_TARGET.onCharSetTarget',
  'Hit_effect.playEffectInLua',
  'Hit_effect.playComboHintEffect',
  'Hit_effect.getDamageColor',
  'ClassExt.OnPlayerExtDataColumn',
  -- Told of each skill cell the action bars fill, and whether it is
  -- refused.
  'Pray.BelieverDlg.validSkillCell',
  -- Told of a gathering node coming into view, of a corpse's loot right
  -- and of the loot's effect on the corpse: the sample draws none.
  'gather.clientDoBoxEffect',
  'BeginnersGuide.onHaveLoot',
  'CORPSE_EFFECT.changeLootEffect',
  -- Told of the quest log's shown task changing: the sample has no guide.
  'BeginnersGuide.onDlgQuestManageShowTask',
  'BeginnersGuide.onDlgQuestMangerUnshowTask',
  -- Told of the user portrait's shown effect widget, and asked whether the
  -- pop-up menu's guild, student and family entries apply: the sample has
  -- no such effect and no such social ties.
  'Effect_widget.Show',
  'Sociality.checkAddStudent',
  'Sociality.checkAddGuildMember',
  'Sociality.CheckFamilyAddMember',
}
for _, dotted in ipairs(quiet) do
  local parent, name = string.match(dotted, '^(.*)%.([^.]+)$')
  fill(parent, {[name] = nothing})
end
-- A global function of its own.
if NMSG_Accept == nil then
  NMSG_Accept = nothing
end

-- The outline materials that the program asks the material templates for
-- (the plain and the alpha-tested outline, each for the batches skinned on
-- the processor and on the graphics card): the batch's back faces in the
-- outline's colour, which the program writes into the diffuse colour of
-- the pass's material before it draws (and the outline's width into its
-- shininess), lit by the scene's lights; depth tested and written. The
-- alpha-tested ones leave out the texels of the batch's own texture, which
-- the program puts on their stage 0, below half coverage. The sample's
-- materials draw no outline; these stand ready for one that does.
local POSITION, NORMAL = 1, 2
local TEX0 = 2 * 2 ^ 30 -- stage 0 reads two texture coordinates

local function outline(alphaTested)
  local pass = orvix_load.skin2:addNewTech('default'):addPass()
  pass._bEnableLight = true
  pass._bEnableFog = false
  pass._bEnableZTest = true
  pass._bEnableZWrite = true
  pass._nCullMode = CULLMODE_FRONT
  pass._nStreamMask = alphaTested and POSITION + NORMAL + TEX0 or POSITION + NORMAL
  pass._bEnableAlphaTest = alphaTested
  pass._nAlphaFunc = COMPAREFUNC_GREATEREQUAL
  pass._fAlphaRef = 0.5
  pass._nStageCount = 1
  -- The lit colour, with the texture's alpha where it is alpha tested.
  local stage = pass:getStage(0)
  for op, argument in pairs({[stage._OpColor] = TEXTUREARG_DIFFUSE,
                             [stage._OpAlpha] = alphaTested and TEXTUREARG_TEXTURE or
                                                TEXTUREARG_DIFFUSE}) do
    op._nOperate, op._nArg1, op._nScaler = TEXTUREOP_REPLACE, argument, 1
  end
end

for name, alphaTested in pairs({OutlineOpacity = false, OutlineCharacterGPU = false,
                                OutlineAlphaTestOpacity = true,
                                OutlineAlphaTestCharacterGPU = true}) do
  if _G['createSkin2_' .. name] == nil then
    _G['createSkin2_' .. name] = function() outline(alphaTested) end
  end
end
