// The game object's message bodies: each message whose target is the game
// object runs the member its row names, after the game stage's guard.
#include "client/game/handlers/message_handlers.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

// Tries three routes in a fixed order: the body table, the resurrection dialogs' callback, then a
// log line and -1. The stage guard comes before all of them. The result is whatever the chosen
// body or callback returns, so a new body should keep to the convention of the handlers here: 0
// for a handled message, -1 for one that cannot be read.
int CGame::handleMessage(uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message,
                         uint32_t length) {
  // The row supplies the guard flag and a name for the log; it does not choose the body. It may be
  // null for an id without a row, and such an id skips the guard but is still looked up in kBodies
  // below.
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
  // The null test must stay first, since the flag is read through row. Only rows marked as guarded
  // are held back, so an unmarked message reaches its body in any stage. The check has to precede
  // the lookup, because a body may change the world as soon as it is called: OnA2CLootsInfo, for
  // example, writes straight into the bags.
  if (row != nullptr && row->gameStageGuarded &&
      client::view::GetGameStage() != client::view::GAMESTAGE_GAME) {
    // The text is passed as an argument to "%s", so it is never read as a format itself.
    orvix::kernel::LogInfo("%s", kGameStageIgnored);
    // An ignored message counts as handled. Returning 0 keeps it apart from the -1 that marks an
    // id without a body or a message that failed to decode.
    return 0;
  }
  using Body = int (CGame::*)(orvix::netio::NetInfo*, const uint8_t*, uint32_t);
  // Ties a message id to a member of CGame. All the members share the Body signature, so a handler
  // with other parameters cannot be listed directly and needs a wrapper member with this
  // signature.
  struct BodyRow {
    // Has the same 16-bit type as handleMessage's id, so the two compare without conversion.
    uint16_t id;
    // A pointer to a non-static member; it carries no object and is called on this below.
    Body body;
  };
  // Being static constexpr, the table is a constant built once and shared by all calls, not
  // rebuilt for each message. Rows are grouped by subject and not sorted by id, so the search
  // cannot be turned into a binary one without reordering them. To add a message, declare the
  // member with the Body signature and put its row in the fitting group. Give each id one row: the
  // search stops at the first match, and a second row for the same id would never run.
  static constexpr BodyRow kBodies[] = {
      // entry
      {29, &CGame::OnA2CLoginSuccess},
      {280, &CGame::OnA2CPlayerTeleport},
      // players, NPCs, corpses and mercenaries in view
      {282, &CGame::OnA2CPlayerOtherAppear},
      {287, &CGame::OnA2COtherPlayerDisappear},
      {1327, &CGame::updatePlayerAppearDetail},
      {243, &CGame::OnA2CNPCAppear},
      {244, &CGame::OnA2CNPCDisappear},
      {1119, &CGame::OnA2CNPCCreateCorpse},
      {1128, &CGame::OnA2CCorpseAppear},
      {1129, &CGame::OnA2CCorpseDisappear},
      {1147, &CGame::OnA2CMercenaryAppear},
      {1148, &CGame::OnA2CMercenaryDisappear},
      {1149, &CGame::OnA2CMercenaryMove},
      {1183, &CGame::OnA2CMercenaryDirection},
      {1262, &CGame::onA2CLuaBuffAppear},
      // loot and gathering
      {1132, &CGame::OnA2CLootRight},
      {1134, &CGame::OnA2CLootsInfo},
      {1133, &CGame::OnA2CLootsEmpty},
      {1383, &CGame::OnA2CResReleaseCloseLoot},
      {398, &CGame::OnA2CBeginGather},
      {402, &CGame::OnA2CStopGather},
      {1349, &CGame::OnA2CStopSteal},
      {397, &CGame::OnA2CApplyErrorGather},
      // the user's information, properties and errors
      {765, &CGame::OnA2CPlayerInfoMessage},
      {380, &CGame::OnA2CPlayerPropertyInteger},
      {381, &CGame::OnA2CPlayerPropertyString},
      {376, &CGame::OnA2CPlayerSetSwitch},
      {775, &CGame::OnA2CPlayerAttrChanged},
      {1386, &CGame::onA2CPlayerMaxLevel},
      {1033, &CGame::onUpdateAccountMpid},
      {1315, &CGame::onUpdateRoleMPID},
      {41, &CGame::OnA2CPlayerSelect},
      {822, &CGame::OnA2CRenameResult},
      {30, &CGame::OnA2CPlayerError},
      // movement and abilities
      {285, &CGame::OnA2CMove},
      {286, &CGame::onA2CPointFix},
      {1177, &CGame::onA2CForceMove},
      {264, &CGame::onA2CCanMove},
      {1120, &CGame::onAbilityUse},
      {1144, &CGame::onAbilityUseRun},
      {1145, &CGame::onAbilityUseRunToPos},
      {1146, &CGame::onAbilityUseTurnToDir},
      {1283, &CGame::onAbilityUseJump},
      {1179, &CGame::onA2CTurnToTarget},
      // skills and battle
      {224, &CGame::onA2CSkillCast},
      {772, &CGame::onA2CSkillCastEnd},
      {225, &CGame::OnA2CSkillEffect},
      {1121, &CGame::OnA2CUseSkill},
      {1123, &CGame::onA2CSpellDelay},
      {1124, &CGame::onA2CSpellBroken},
      {1126, &CGame::OnA2CTargetSet},
      {1150, &CGame::onA2CEntityState},
      {1151, &CGame::onA2CBattleStart},
      {1152, &CGame::onA2CBattleEnd},
      {1160, &CGame::onA2CEntityProInteger},
      {260, &CGame::onA2CBattleInfo},
      // the timed use of an item
      {316, &CGame::OnA2CItemUse},
      {774, &CGame::OnA2CItemUseEnd},
      // NPC goods, teaching lists and dialogs
      {252, &CGame::OnA2CNPCGoodsList},
      {1396, &CGame::onA2CNPCGoodsListNormal},
      {1314, &CGame::OnA2CNPCDiscount},
      {256, &CGame::OnA2CNPCTeachSkillsList},
      {258, &CGame::OnA2CNPCTeachRecipesList},
      {255, &CGame::OnA2CNPCDialogClose},
      {628, &CGame::OnA2CNPCAction},
      {1292, &CGame::OnA2CNPCComa},
      // resurrection and pets
      {1157, &CGame::onA2CResurrectByOther},
      {207, &CGame::OnA2CPlayerPetShow},
      {206, &CGame::OnA2CPetShowCancel},
      {215, &CGame::OnA2CPetMove},
      {210, &CGame::OnA2CPetRide},
      {209, &CGame::OnA2CPetRideCancel},
      {211, &CGame::OnA2CPetNameChange},
      // items, crafting and stalls, trade and gifts
      {340, &CGame::OnA2CEquipChange},
      {341, &CGame::OnA2CItemEquip},
      {342, &CGame::OnA2CItemUnequip},
      {1264, &CGame::OnA2CEquipData},
      {308, &CGame::OnA2CItemBank},
      {349, &CGame::OnA2CItemDeposit},
      {350, &CGame::OnA2CItemWithdraw},
      {355, &CGame::OnA2CItemGivePet},
      {1266, &CGame::onC2AUseItemEffect},
      {410, &CGame::OnA2CMakeStart},
      {407, &CGame::OnA2CProfessionStop},
      {1313, &CGame::OnA2CProfessionMakeCancel},
      {404, &CGame::OnA2CEnchantStart},
      {414, &CGame::OnA2CDisenchantStart},
      {415, &CGame::OnA2CProfessionExp},
      {418, &CGame::OnA2CProfessionExpLimit},
      {420, &CGame::OnA2CProfessionSubType},
      {421, &CGame::OnA2CProfessionAddRecipe},
      {500, &CGame::OnA2CStallStart},
      {502, &CGame::OnA2CStallCancel},
      {499, &CGame::OnA2CStallStartError},
      {507, &CGame::OnA2CStallSaleOut},
      {172, &CGame::OnA2CTradeRequest},
      {174, &CGame::OnA2CTradePlayerStart},
      {352, &CGame::OnA2CPlayerGive},
      // teams and marriage
      {88, &CGame::OnA2CTeamRequest},
      {86, &CGame::OnA2CTeamCreate},
      {92, &CGame::OnA2CTeamInfo},
      {91, &CGame::OnA2CTeamAddPlayer},
      {95, &CGame::OnA2CTeamLeave},
      {99, &CGame::OnA2CTeamName},
      {90, &CGame::OnA2CTeamMessage},
      {289, &CGame::OnA2COthersHP},
      {510, &CGame::onA2CMarriageConfirm},
      {512, &CGame::onA2CMarriageOtherDisagree},
      {513, &CGame::onA2CMarriageOtherAgree},
      {528, &CGame::OnA2CWeddingRequest},
      {531, &CGame::OnA2CWeddingGift},
      {532, &CGame::OnA2CWeddingEnounce},
      {534, &CGame::OnA2CChangeWeddingEnounce},
      // chat
      {232, &CGame::OnA2CChat},
      {603, &CGame::OnA2CNPCChat},
      {1136, &CGame::OnT2CTeamChat},
      {1363, &CGame::onA2CPlayerLootSysChat},
      {1300, &CGame::onA2CRoll},
      {549, &CGame::OnA2CNoSpeaking},
      // vehicles and seats
      {1197, &CGame::OnA2CVehicleAppear},
      {1198, &CGame::OnA2CVehicleDisappear},
      {1202, &CGame::OnA2CEnterVehicleFailed},
      {1295, &CGame::OnA2CEnterVehicleAboardFailed},
      {1203, &CGame::OnA2CVehicleAppendPassenger},
      {1204, &CGame::OnA2CVehicleRemovePassenger},
      {1205, &CGame::OnA2CVehicleRemoveAllPassengers},
      {1206, &CGame::OnA2CVehicleChangePassengerSeat},
      {1296, &CGame::OnA2CVehicleAppendPassengerAboard},
      {1297, &CGame::OnA2CVehicleRemovePassengerAboard},
      {1298, &CGame::OnA2CVehicleRemoveAllPassengersAboard},
      {1321, &CGame::OnA2CVehicleAttribute},
      {1318, &CGame::OnA2CSeatSkillPointInfo},
      {1319, &CGame::OnA2CSeatSkillPoint},
      {1320, &CGame::OnA2CSeatSkillPoints},
      // vehicle motion, bone rotations and abilities
      {1207, &CGame::OnA2CVehicleAction},
      {1353, &CGame::OnA2CTurnBoneRotation},
      {1400, &CGame::onA2CAttachBoneRotation},
      {1208, &CGame::onVehicleAbilityUse},
      {1209, &CGame::onVehicleAbilityUseRun},
      {1210, &CGame::onVehicleAbilityUseRunToPos},
      {1211, &CGame::onVehicleAbilityUseTurnToDir},
      {1284, &CGame::onVehicleAbilityUseJump},
      // duels
      {276, &CGame::onA2CRequestDuel},
      {275, &CGame::onA2CDuelResult},
      {279, &CGame::onA2CDuelBattleValue},
      {733, &CGame::onA2CPKBufRefresh},
      // script buffs, reward and account notices
      {1323, &CGame::onEntityLuaBuffGain},
      {1324, &CGame::onEntityLuaBuffUpdate},
      {1325, &CGame::onEntityLuaBuffLost},
      {1341, &CGame::onA2CEncourageRecord},
      {1342, &CGame::onA2CResetEncourageDailyRecord},
      {1343, &CGame::onA2CResetEncourageWeeklyRecord},
      {1345, &CGame::onA2CSelectEncourageRet},
      {1259, &CGame::onA2CRestNewEncourage},
      {1362, &CGame::onA2CNormalDailyBaseReset},
      {1413, &CGame::onA2CAccountPoints},
      // guild logs, manor records and faction positions
      {1217, &CGame::guildItemLogBody},
      {1218, &CGame::guildGoldLogBody},
      {1405, &CGame::onLog2CManorRecord},
      {1356, &CGame::onA2CFactionMemberPos},
      {1358, &CGame::onA2CFactionPlayerPos},
      {1159, &CGame::OnA2CTempFaction},
      // script messages of the three server routes
      {795, &CGame::onA2CLuaMessage},
      {1229, &CGame::onSR2CLuaMessage},
      {1364, &CGame::onM2CLuaMessage},
      // state notices
      {399, &CGame::onA2CPlayerFailedGain},
      {699, &CGame::onA2CMailNewMailSign},
      {777, &CGame::onA2CSmsSetup},
      {1236, &CGame::onA2CResetAllMapImplsSucceed},
      {1309, &CGame::onM2CResetMapImpl},
      {1310, &CGame::onPlayerEnterImplHaveRecord},
      {1312, &CGame::onPlayerImplRecordSaved},
      {1176, &CGame::onA2CSetHome},
      {1190, &CGame::onA2CActivityTools},
      {819, &CGame::onVipSummonRequest},
  };
  // A linear search from the top. Id 510 passes over the rows before the marriage ones, matches
  // there and calls onA2CMarriageConfirm with info, message and length unchanged. The table is
  // asked before the dialogs' callback, so a row added for 1153 or 1155 would take that message
  // away from the dialogs.
  for (const BodyRow& entry : kBodies)
    if (entry.id == id) return (this->*entry.body)(info, message, length);
  // The two resurrection dialogs' messages belong to the dialogs.
  if ((id == 1153 || id == 1155) && services_.dialogMessage)
    return services_.dialogMessage(id, message, length);
  // insert() reports true only when the id was not yet in the set, so each id is logged once
  // however often it arrives. The first message 1153 logs a line here if no dialog callback is
  // set; the second only returns -1. An id without a row is printed with "?" for its name, which
  // avoids reading through a null row.
  if (hookReported_.insert(id).second)
    orvix::kernel::LogInfo("[CGame] message %d (%s) has no body yet.\r\n", id,
                           row != nullptr ? row->name : "?");
  // Returned for every unhandled message, including those whose log line was already written.
  // Bodies such as the marriage handlers also return -1 when decoding fails, so the value alone
  // does not tell the caller which of the two happened.
  return -1;
}

}  // namespace cvgame::world
