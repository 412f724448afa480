#pragma once
// The teams' operations on the dialog port: the team portraits and head
// icons, the friends' temporary list, the GM hint and the wedding dialogs.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/team_member.h"

namespace cvgame::world {

// The calls of the team portraits (CDlgTeamPortrait), the friends dialog
// (CDlgSoce_Friend), the game hints (CGameHint), the wedding time table
// (CDlgWeddingTimeTable), the input box (CInputBox) and the quest dialog
// (CDlgQuest) that the team and marriage messages make, and the team
// head-icon dialog (DlgTeamHeadIcon) that the team manager sets.
class TeamPort : public DialogPortGroup {
 public:
  // Shows the user's team again in the portraits.
  virtual void refreshTeamPortraits() { absent("CDlgTeamPortrait", "refresh"); }
  // Enters a player in the friends' temporary list under the kind.
  virtual void addTemporaryFriend(uint32_t databaseId, const std::string& name, int32_t kind,
                                  int32_t level, int32_t classes, int32_t sex) {
    (void)databaseId, (void)name, (void)kind, (void)level, (void)classes, (void)sex;
    absent("CDlgSoce_Friend", "addTempFriend");
  }
  // Shows the text as a GM hint in the colour (0xRRGGBB) for the seconds.
  virtual void showGMHint(const std::string& text, uint32_t colour, float seconds) {
    (void)text, (void)colour, (void)seconds;
    absent("CGameHint", "showGMHint");
  }
  // Whether the wedding the time table holds is that of the database id
  // (false while no table answers).
  virtual bool weddingCoupleHas(uint32_t databaseId) {
    (void)databaseId;
    absent("CDlgWeddingTimeTable", "isCouple");
    return false;
  }
  // Adds a gift of the level from the giver to the table's list.
  virtual void addWeddingGift(const std::string& giver, uint8_t level) {
    (void)giver, (void)level;
    absent("CDlgWeddingTimeTable", "addGift");
  }
  // Shows the input box with the prompt, an empty text and the limit in
  // bytes, in front; its OK calls typed with the text. The box keeps one
  // callback: a later show replaces (and releases) the earlier one.
  virtual void showTextInput(const std::string& prompt, int32_t limit,
                             std::function<void(const std::string& text)> typed) {
    (void)prompt, (void)limit, (void)typed;
    absent("CInputBox", "show");
  }
  // Whether the quest dialog is shown, and its hiding.
  virtual bool questDialogShown() {
    absent("CDlgQuest", "isShow");
    return false;
  }
  virtual void hideQuestDialog() { absent("CDlgQuest", "hide"); }
  // The team head-icon dialog's eight marks (the local team's, or eight
  // empty ones when the local player leaves its team).
  virtual void setTeamHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) {
    (void)marks;
    absent("DlgTeamHeadIcon", "setHeadIcons");
  }
};

}  // namespace cvgame::world
