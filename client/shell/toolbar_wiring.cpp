// The tool bars' buttons on the game object and the game's rows of the
// tool bar, the experience bar and the background.
#include "client/shell/toolbar_wiring.h"

#include "client/game/world/game.h"
#include "client/hud/toolbars/exp_progress.h"
#include "client/hud/toolbars/main_toolbar.h"
#include "client/hud/toolbars/main_toolbar_game.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::shell {

namespace {

using client::hud::CDlgBackground;
using client::hud::CDlgExpProgress;
using client::hud::CDlgMainToolbar;
using client::hud::MainToolbar;

// Each button calls the game object's handler while there is a game.
class GameToolbarButtons : public client::hud::MainToolbarGame {
 public:
  // The plain buttons differ only in the handler they name; the test for a running game is left to
  // on().
  void itemButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnItem); }
  void questButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnQuest); }
  void teamButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnTeam); }
  // Cannot go through on(), which returns nothing. False means either no game or that the game had
  // no new message to show.
  bool showNewPrivateMessage() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr && game->P2PchatShowNewMsg();
  }
  void communityButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnCommunity); }
  void guildButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnGuild); }
  void systemButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnSystem); }
  void skillButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnSkill); }
  void bellbirdButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnBrellBird); }
  void charaterButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnCharater); }
  void soulExpButton() override { on(&cvgame::world::CGame::OnDlgMainToolbarBtnSoulExp); }

 private:
  // Takes a pointer to a CGame method without arguments or result, so a new button of that form
  // needs one line and gets the null test with it. A press without a game is ignored.
  static void on(void (cvgame::world::CGame::*handler)()) {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) (game->*handler)();
  }
};

// True means the operation is known. Only systemButtonState writes the answer; the others leave
// the 0 that ToolbarDialogCall has put there.
bool mainToolbarCall(std::string_view operation, int64_t& answer) {
  if (operation == "systemButtonState" || operation == "systemButtonSound") {
    // A question about the system button does not create the bar, whereas the battle start and
    // show or hide below go through Instance().
    CDlgMainToolbar* bar = CDlgMainToolbar::existing();
    orvix::engine::GUI_button* system =
        bar != nullptr ? bar->button(MainToolbar::kSystem) : nullptr;
    // Without a bar or button the state is 0 and no sound plays, yet the call still counts as
    // answered.
    if (operation == "systemButtonState")
      answer = system != nullptr ? system->getState() : 0;
    else if (system != nullptr)
      orvix::engine::CDlgMgr::instance().playSound(system->getClickSound());
    return true;
  }
  if (operation == "onBattleStart") {
    CDlgMainToolbar::Instance()->disableButtons();
    return true;
  }
  if (operation == "show" || operation == "hide") {
    const bool show = operation == "show";
    // The tool bar and the experience bar are shown and hidden as a pair.
    CDlgMainToolbar::Instance()->Show(show, false);
    CDlgExpProgress::Instance()->Show(show, false);
    // Fills the experience bar from the user record on showing, so it does not come up with
    // outdated figures. Hiding needs no refresh.
    if (show) RefreshExpProgressFromRecord();
    return true;
  }
  return false;
}

bool backgroundCall(std::string_view operation) {
  // Unknown operations leave before Instance() is reached, so they cannot touch the background.
  if (operation != "show" && operation != "hide") return false;
  CDlgBackground::Instance()->Show(operation == "show", false);
  return true;
}

}  // namespace

bool ToolbarDialogCall(std::string_view name, std::string_view operation, int64_t /*value*/,
                       int64_t& answer) {
  // Cleared before the names are compared, so a refused call also leaves 0 behind.
  answer = 0;
  if (name == "CDlgMainToolbar") return mainToolbarCall(operation, answer);
  if (name == "CDlgBackground") return backgroundCall(operation);
  return false;
}

void RefreshExpProgress(int32_t level, int64_t experience) {
  CDlgExpProgress::Instance()->refresh(level, static_cast<int32_t>(experience));
}

// Uses the level and experience it is given, not the record, and so can run before the record
// holds the new values.
void ClientUserDialogs::updateExpProgress(int32_t level, int64_t exp) {
  RefreshExpProgress(level, exp);
}

void RefreshExpProgressFromRecord() {
  const zephrin::PlayerData* record = ClientUserRecord();
  // Without a record the bar keeps the figures it showed last.
  if (record == nullptr) return;
  RefreshExpProgress(record->Level, record->dwExp);
}

void WireToolbars() {
  // Static, because the tool bar is given its address for later button presses.
  static GameToolbarButtons buttons;
  client::hud::SetMainToolbarGame(&buttons);
}

}  // namespace client::shell
