#pragma once
// The client's one friend list and the port it runs on: hints and texts
// through the string table, boxes through the message box (each box keeps
// its own callbacks, run at most once), events to the script queue,
// requests through the running game, the local player and the players in
// view from the game, and the "BlackList" and "FriendTemporary" script
// functions. The friends window shows this list; the client installs
// hooks for what only the window does (filling its list boxes, showing
// itself, the social pop-up menu), and each hook left empty answers with
// one Info line. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/social/friend_list.h"
#include "client/game/world/answer_boxes.h"

namespace client::dialogs {

// What the friends window does for the list and its scripts.
struct FriendWindowHooks {
  // The list boxes filled again from the list's rows, after the list
  // rebuilt them (the second half of RefreshFriListBox).
  std::function<void()> listRefreshed;
  // "showFriendWindow": shown with its rows when hidden, else hidden.
  std::function<void()> toggleWindow;
  // "PopSocialMenu": the social pop-up menu at (x, y) for the mode and
  // the player's name.
  std::function<void(int32_t x, int32_t y, int32_t mode, const std::string& name)> popSocialMenu;
};

// Installs the window's hooks (empty ones clear them).
void SetFriendWindowHooks(FriendWindowHooks hooks);
const FriendWindowHooks& friendWindowHooks();
// The census point "FriendWindow", filled while the window rebuilds the
// list; an operation of an empty hook writes its Info line once.
void DeclareFriendWindowPoint();
void NoteFriendWindowAbsent(const char* operation);

// The port over the client's string table, boxes, game and scripts.
class ClientFriendListPort : public FriendListPort {
 public:
  void showHint(const std::string& key, const std::vector<FriendTextArg>& args) override;
  std::string formatText(const std::string& key, const std::vector<FriendTextArg>& args,
                         size_t most) override;
  // Button set 0 without callbacks is a plain notice; any other box keeps
  // its two callbacks until one of its buttons runs (once) or it closes.
  void showBox(const std::string& text, int32_t buttons, std::function<void()> first,
               std::function<void()> second) override;
  void postEvent(int32_t type, int32_t data1, int32_t data2) override;
  void listRefreshed() override;
  void send(const cvgame::msg::Bytes& request) override;
  int32_t ownDBID() override;
  std::string ownName() override;
  uint64_t ownSwitches() override;
  bool targetRefusesFriends(int32_t dbid) override;
  void playEffectOnUser(const char* effect) override;
  void playEffectOnPlayer(int32_t dbid, const char* effect) override;
  bool hasScriptState() override;
  bool isBlacklisted(const std::string& name, const char* label) override;
  bool isBlacklistedId(int32_t dbid, const char* label) override;
  void tempAddFriend(int32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b,
                     int32_t c) override;
  void tempDelFromList(const std::string& name) override;
  void tempUpdateButtons() override;

  // The boxes whose callbacks have not run yet and that are still open.
  size_t pendingBoxes() const { return boxes_.pending(); }

 private:
  cvgame::world::AnswerBoxes boxes_;
};

// The client's list, over its port (made on first use, kept to the end).
FriendList& ClientFriendList();
ClientFriendListPort& ClientFriendPort();

}  // namespace client::dialogs
