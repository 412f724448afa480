// The team portraits over the game object.
#include "client/shell/team_portrait_wiring.h"

#include <memory>
#include <utility>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"
#include "client/game/world/team_info_update.h"
#include "client/hud/portraits/team_portrait.h"
#include "client/shell/portrait_3d.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::characters::CClientCharBase;
using client::hud::CDlgTeamPortrait;

// Connects the team portraits to the current game and passes team changes on to them. One
// stateless world object answers the portraits' lookups, mouse questions and clicks, and makes
// their 3D pictures. The function that opens the player menu lives in the static behind menu():
// SetTeamPortraitMenu fills it and showPlayerMenu reads it, so the portraits can be wired before
// it is set. Changes arrive as a raw message, as a bar update for one player, or as a request to
// refresh.
TeamPortraitMenu& menu() {
  static TeamPortraitMenu show;
  return show;
}

// A member's model in a 3D portrait, seen turned to the viewer.
class PortraitPicture : public client::hud::TeamMemberPicture {
 public:
  void attach(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t width,
              int32_t height) override {
    portrait_.SetParentNode(widget);
    portrait_.SetSize(x, y, width, height);
  }
  // Only what getLook() gives is handed on; the picture keeps no reference to the character
  // itself, so a changed look needs another reset.
  void reset(CClientCharBase& character) override { portrait_.Reset(character.getLook(), true); }

 private:
  CPortrait3d portrait_;
};

// Fetches the game on each call and keeps none. Without a game the lookups give null, the mouse
// operation is 0 and a click does nothing.
class GameTeamPortraitWorld : public client::hud::TeamPortraitWorld {
 public:
  CClientCharBase* localPlayer() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getUser() : nullptr;
  }
  CClientCharBase* lookupPlayer(const orvix::kernel::bxMPID& id) override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->LookupPlayer(id) : nullptr;
  }
  int32_t mouseOperation() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getMouseOperation() : 0;
  }
  void clickCharacter(CClientCharBase& character) override {
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->OnMouseLBClickChar(&character);
  }
  void showPlayerMenu(int32_t x, int32_t y, const orvix::kernel::bxMPID& id, int32_t kind,
                      int32_t extra) override {
    // The opener may still be unset, so it is tested before the call. Without one the request ends
    // as a note and no menu opens.
    if (menu()) {
      menu()(x, y, id, kind, extra);
      return;
    }
    static cvdata::AbsentPartNotes notes("CDlgTeamPortrait");
    notes.note("DlgPlayerPopMenu", "the player menu of a member");
  }
  // Each call makes a new picture, which belongs to the caller.
  std::unique_ptr<client::hud::TeamMemberPicture> makePicture() override {
    return std::make_unique<PortraitPicture>();
  }
};

// "luaUpdateTeamInfor": the bar of the slot that shows the player, if any.
void updateTeamInfo(const orvix::kernel::bxMPID& player, int kind, int current, int maximum) {
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  // The update names a player but the bars are addressed by slot, so the id is translated first. A
  // player without a portrait gives kNoSlot, which must not reach setMemberBar.
  const int32_t slot = portraits->findMember(player);
  if (slot != CDlgTeamPortrait::kNoSlot) portraits->setMemberBar(slot, kind, current, maximum);
}

}  // namespace

void WireTeamPortraits() {
  // Static, because the portraits are given its address and use it after this function has
  // returned.
  static GameTeamPortraitWorld world;
  client::hud::SetTeamPortraitWorld(&world);
  cvgame::world::SetTeamInfoUpdate(&updateTeamInfo);
  // The game's only call of the portraits' row, message 775, is answered
  // by the dialog messages before it reaches the row.
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgTeamPortrait");
}

void RefreshTeamPortraits() { CDlgTeamPortrait::Instance()->refresh(); }

// A character without a team has no effect on the portraits, so the work is skipped. With a team
// the whole set is refreshed, not just this member's portrait.
void RefreshTeamPortraitOf(CClientCharBase& character) {
  if (client::characters::charTeam(character) != nullptr) RefreshTeamPortraits();
}

int TeamPortraitMessage(const uint8_t* message, uint32_t length) {
  // A refused message has its own Error line: taken all the same.
  CDlgTeamPortrait::Instance()->onPlayerAttrChanged(message, length);
  // The same 0 goes back for each message, so the caller learns nothing about its content from it.
  return 0;
}

// Replaces an earlier opener; setting an empty one brings back the note in showPlayerMenu.
void SetTeamPortraitMenu(TeamPortraitMenu show) { menu() = std::move(show); }

}  // namespace client::shell
