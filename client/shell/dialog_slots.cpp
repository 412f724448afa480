// The dialog classes' registry slots.
#include "client/shell/dialog_slots.h"

#include "client/hud/common/dialog_family.h"
#include "client/shell/select_dialogs.h"
#include "orvix/engine/gui/dialog.h"

namespace client::shell {

// Pairs each dialog class name with the registry slot at the same index, so a class can be looked
// up by name. The allocation pass fills the slots first, then hands one to the role display dialog
// and leaves a lookup for the main screen's dialogs. The strings are the lookup keys, compared
// exactly, so a respelled entry is no longer found under its old name.
const std::array<std::string_view, kDialogSlotCount> kDialogSlotClasses = {
    "CDlgBeginnerGuideHint",
    "CDlgVehicleMainToolbar",
    "DlgWebNotice",
    "DlgWebNoticeFrame",
    "DlgBugleChat",
    "DlgBugleChatLog",
    "DlgChannelConfig",
    "DlgItemCompare",
    "DlgItemInfo",
    "DlgPetInfo",
    "DlgResurrentSelect",
    "DlgReturnResurrentPoint",
    "Msgbox_Cancel",
    "CDlgCount",
    "DlgMessageOnUser",
    "DlgTeamHeadIcon",
    "CFpsHit",
    "CItemMall",
    "CDlgListboxName",
    "CDlgMailInbox",
    "CDlgMailReceive",
    "CDlgMailSend",
    "DlgBuffer",
    "DlgTimer",
    "DlgWait",
    "CInputBox",
    "CLoading",
    "CDlgSelect_RoleShow",
    "CDlgChatFace",
    "CDlgChat",
    "CDlgChatFilter",
    "CDlgChatLog",
    "CDlgEmote",
    "CDlgFace",
    "CWorldSpeakHint",
    "CDlgBank",
    "CDlgCompositeBox",
    "DlgGamable",
    "CDlgGemRemove",
    "CDlgGive",
    "CDlgItem",
    "CDlgItemContainer",
    "CDlgPet",
    "CDlgPetSkill",
    "CDlgSale",
    "CDlgSalePacket",
    "CDlgStall",
    "CDlgStallBuy",
    "DlgTradeGlassball",
    "CDlgTradeNPC",
    "CDlgTradePlayer",
    "CDlgVipRename",
    "DlgResLoadStatus",
    "CDlgSystem",
    "CDlgSystem_ChatConfig",
    "CDlgSystem_DisplayConfig",
    "CDlgSystem_GameConfig",
    "CDlgSystem_SoundConfig",
    "CDlgBackground",
    "CDlgExpProgress",
    "CDlgMainToolbar",
    "CDlgMap",
    "CDlgPortraitUser",
    "CDlgSamllMap",
    "cDlgBuyTestPopMenu",
    "DlgPlayerPopMenu",
    "ActionBarInfo",
    "CDlgStaff",
    "CDlgSwitch",
    "CDlgVipTeleport",
    "cSoftKeyBoard",
    "CDlgDisenchant",
    "CDlgManufacture",
    "CDlgNPC",
    "CDlgTeachRecipes",
    "CDlgTeachSkills",
    "CDecreasePointHint",
    "CDlgLogBook",
    "CDlgMobBook",
    "CDlgEndure",
    "CDlgEquip",
    "CDlgInfoCard",
    "CDlgProfession",
    "CDlgQuest",
    "CDlgShellChange",
    "CDlgSkill",
    "CDlgWeddingGuest",
    "CDlgWeddingTimeTable",
    "CQuestManage",
    "CDlgSoce_Friend",
    "CDlgGuild",
    "CDlgGuildManage",
    "CDlgBBSFrame",
    "CDlgHomeItem",
    "CDlgHomePet",
};

// Must run before anything asks for a slot. The lookups below read what the loop has put in the
// slots, so the loop has to stay first.
void DialogSlots::allocate() {
  for (uint32_t& slot : slots) orvix::engine::CDlgSingleton::allocRegistrySlot(&slot);
  // The classes built in this client take their entries.
  uint32_t roleShow = 0;
  if (slotOf("CDlgSelect_RoleShow", roleShow)) CDlgSelect_RoleShow::takeSlot(roleShow);
  // The main screen's dialogs ask for theirs when they are first made.
  client::hud::SetFamilySlotSource([table = *this](std::string_view dialogClass, uint32_t& slot) {
    return table.slotOf(dialogClass, slot);
  });
}

// A linear search in which the first match wins. For "DlgWebNotice" the loop stops at i = 2 and
// gives slots[2].
bool DialogSlots::slotOf(std::string_view dialogClass, uint32_t& slot) const {
  for (size_t i = 0; i < kDialogSlotCount; ++i) {
    if (kDialogSlotClasses[i] != dialogClass) continue;
    slot = slots[i];
    return true;
  }
  // On an unknown name the caller's slot is left untouched, so the result has to be checked before
  // the value is used.
  return false;
}

}  // namespace client::shell
