/*
 * Button operations append a fixed string to one list, so a test can check which operations the
 * tool bar asked for and in what order. No game work is done, and the private message call is the
 * one that also returns an answer, which the test sets beforehand.
 */
#pragma once
// The tool bar's game recording each operation by its game name.
#include <string>
#include <vector>

#include "client/hud/toolbars/main_toolbar_game.h"

namespace client::hud::test {

class RecordingToolbarGame : public MainToolbarGame {
 public:
  std::vector<std::string> calls;
  // The answer of showNewPrivateMessage(). The call does not reset it, so repeated calls get the
  // same answer.
  bool waitingMessage = false;

  void itemButton() override { calls.push_back("OnDlgMainToolbarBtnItem"); }
  void questButton() override { calls.push_back("OnDlgMainToolbarBtnQuest"); }
  void teamButton() override { calls.push_back("OnDlgMainToolbarBtnTeam"); }
  bool showNewPrivateMessage() override {
    calls.push_back("P2PchatShowNewMsg");
    return waitingMessage;
  }
  void communityButton() override { calls.push_back("OnDlgMainToolbarBtnCommunity"); }
  void guildButton() override { calls.push_back("OnDlgMainToolbarBtnGuild"); }
  void systemButton() override { calls.push_back("OnDlgMainToolbarBtnSystem"); }
  void skillButton() override { calls.push_back("OnDlgMainToolbarBtnSkill"); }
  void bellbirdButton() override { calls.push_back("OnDlgMainToolbarBtnBrellBird"); }
  void charaterButton() override { calls.push_back("OnDlgMainToolbarBtnCharater"); }
  void soulExpButton() override { calls.push_back("OnDlgMainToolbarBtnSoulExp"); }
};

}  // namespace client::hud::test
