// The guild NPC's service menu: its pages, the guild name input, the
// guild leave request 452 and the guild founded from the typed name.
#include "client/data/text_format.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/npc_dialog.h"
#include "npc_dialog_world.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/manager.h"

namespace client::dialogs {

namespace {

// Runs the guild NPC's menu: most choices replace the dialog's content with a page from the string
// table, and the others send a request, open the composite box or found the guild. Which page the
// user sees depends on membership, rank, level and gold, read anew for each choice.
bool inGuild() { return Neighbours().guildId() != 0; }
// The rank counts only inside a guild, so membership is tested first.
bool isMaster() { return inGuild() && Neighbours().guildSelfRank() == CDlgNPC::kGuildMasterRank; }

// The page of choice 313: what the user may do about a dismissal.
const char* dismissPage() {
  if (!inGuild()) return "GUILD_NPC_NOT_JOINED";
  if (!isMaster()) return "GUILD_NPC_NOT_MASTER";
  return Neighbours().guildDismissPending() ? "GUILD_NPC_WAIT_DISMISS" : "GUILD_NPC_CAN_DISMISS";
}

}  // namespace

// A guild master skips the level and gold test. Everyone else, plain members included, must meet
// both founder limits or gets the refusal with those limits filled in.
std::string CDlgNPC::buildGuildNpcStartText() const {
  if (!isMaster()) {
    const zephrin::PlayerData* record = CDlgEquip::Instance()->getUserProperty();
    if (record->Level < kGuildFounderLevel || record->dwGold < kGuildFounderBalance)
      return cvdata::FormatText(npc_world::text("GUILD_NPC_NOT_AVAILABLE").c_str(),
                                {kGuildFounderBalance, kGuildFounderLevel});
  }
  return npc_world::text("GUILD_NPC_START_BEGIN") + npc_world::text("GUILD_NPC_START_INTRO") +
         npc_world::text(inGuild() ? "GUILD_NPC_START_DISMISS" : "GUILD_NPC_START_CREATE") +
         npc_world::text("GUILD_NPC_START_END");
}

void CDlgNPC::showGuildPage(const char* key) { SetDlgContent(npc_world::text(key).c_str()); }

void CDlgNPC::sendGuildLeave(uint8_t kind) {
  // The request number goes out low byte first, so 452 (0x1C4) is sent as 196, 1, followed by the
  // kind.
  const uint8_t request[3] = {static_cast<uint8_t>(kGuildLeaveRequest & 0xFF),
                              static_cast<uint8_t>(kGuildLeaveRequest >> 8), kind};
  // The result is ignored: the dialog closes even when there is no game to send through.
  npc_world::send(request, sizeof request);
  closeDialog();
}

// False only for a value without a case; the service menu ignores it, so such a value has no
// effect.
bool CDlgNPC::guildNpcMenu(int32_t value) {
  switch (value) {
    case 11:
      SetDlgContent(buildGuildNpcStartText().c_str());
      // Returning to the start page also clears a name typed on the creation page.
      showGuildInput(false);
      return true;
    case 12:
    case 315: closeDialog(); return true;
    case 311: showGuildPage("GUILD_NPC_INTRO"); return true;
    case 312:
      showGuildPage("GUILD_NPC_CREATE_GUILD");
      showGuildInput(true);
      // The focus is set after the input has been made visible, so the user can type at once.
      if (orvix::engine::GUI_edit* input = guildNameInput())
        orvix::engine::DialogGuiRoot().setFocus(input);
      return true;
    case 313: showGuildPage(dismissPage()); return true;
    case 314: showGuildPage("GUILD_NPC_CAN_REPAIR"); return true;
    case 341:
      // The same box mode as the item NPC's choice 15, but without the inventory.
      Neighbours().switchCompositeBoxMode(4);
      Neighbours().showCompositeBox();
      hide();
      return true;
    // This choice and the next differ only in the kind byte, 2 or 0.
    case 361: sendGuildLeave(2); return true;
    case 362: sendGuildLeave(0); return true;
    case 381: {
      // The typed text reaches the caption only when asked for.
      orvix::engine::GUI_edit* input = guildNameInput();
      if (input != nullptr) input->prepareCaption();
      // Without the input control an empty name is passed on. The dialog isn't hidden here.
      Neighbours().createGuild(input != nullptr ? input->getCaption() : std::string());
      return true;
    }
    default: return false;
  }
}

}  // namespace client::dialogs
