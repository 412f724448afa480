// The tool bar's game while none is set: each button notes itself once.
#include "client/hud/toolbars/main_toolbar_game.h"

#include <set>
#include <string>

#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

// A static inside the function exists from the first call on, whatever the order of static
// initialisation. The reference lets SetMainToolbarGame write through it.
MainToolbarGame*& setGame() {
  static MainToolbarGame* game = nullptr;
  return game;
}

void notThere(const char* operation) {
  static std::set<std::string> noted;
  // insert reports true just for a name not yet in the set, so repeated clicks do not fill the
  // log.
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[MainToolbar] %s: no game to reach\n", operation);
}

}  // namespace

void MainToolbarGame::itemButton() { notThere("OnDlgMainToolbarBtnItem"); }
void MainToolbarGame::questButton() { notThere("OnDlgMainToolbarBtnQuest"); }
void MainToolbarGame::teamButton() { notThere("OnDlgMainToolbarBtnTeam"); }
bool MainToolbarGame::showNewPrivateMessage() {
  notThere("P2PchatShowNewMsg");
  // False sends a click on the friend button on to communityButton, so the first such click notes
  // both names.
  return false;
}
void MainToolbarGame::communityButton() { notThere("OnDlgMainToolbarBtnCommunity"); }
void MainToolbarGame::guildButton() { notThere("OnDlgMainToolbarBtnGuild"); }
void MainToolbarGame::systemButton() { notThere("OnDlgMainToolbarBtnSystem"); }
void MainToolbarGame::skillButton() { notThere("OnDlgMainToolbarBtnSkill"); }
void MainToolbarGame::bellbirdButton() { notThere("OnDlgMainToolbarBtnBrellBird"); }
void MainToolbarGame::charaterButton() { notThere("OnDlgMainToolbarBtnCharater"); }
void MainToolbarGame::soulExpButton() { notThere("OnDlgMainToolbarBtnSoulExp"); }

MainToolbarGame& mainToolbarGame() {
  static MainToolbarGame neutral;
  // Decided on each call, so a newly set game receives the very next click.
  return setGame() != nullptr ? *setGame() : neutral;
}

// Keeps the bare pointer: the game must outlive its use here, and null brings the neutral one
// back.
void SetMainToolbarGame(MainToolbarGame* game) { setGame() = game; }

}  // namespace client::hud
