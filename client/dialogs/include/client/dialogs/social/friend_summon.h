#pragma once
// Summoning an online friend to the local player (request 806) and
// teleporting the local player to one (801). Both chains ask, in their own
// order, the local player's state, the friend's presence, the current
// map's level flags, the scripts and the privilege bit 35 of the switch
// word, and either send at once (disabling the window's button) or leave
// the request to the confirmation box (CDecreasePointHint), whose OK sends
// the pending pair through sendSummonOrTeleport. Refusals are string-table
// hints; script vetoes are silent. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/dialogs/social/friend_list.h"

namespace client::dialogs {

// What the chains ask beyond the friend list's port. Each member reaches
// the running game, the level table, the scripts or the confirmation box;
// a test overrides the ones it plays.
class FriendSummonHooks {
 public:
  virtual ~FriendSummonHooks() = default;
  // The local player's state machine's answer for the action; empty
  // without a local player.
  virtual std::optional<int32_t> actionAnswer(int32_t action);
  // The current map's level flags (0: not on this map).
  virtual int32_t mapSummonFlag();
  virtual int32_t mapTeleportFlag();
  // Whether a script state runs.
  virtual bool hasScriptState();
  // "Sociality.checkFriendSummon"(own id, friend's id): the confirmation
  // is needed unless the script answers true.
  virtual bool confirmationNeeded(int32_t ownDBID, int32_t friendDBID);
  // "CallBack.<function>"(): false only when the script answers false.
  virtual bool callBackAllows(const char* function, const char* label);
  // "EnchantItem.checkCanTeleport"(map id); its answer is not used.
  virtual void checkCanTeleport(uint16_t mapId);
  // The confirmation box holds the pair and is shown.
  virtual void askConfirmation(uint32_t dbid, const std::string& name);
};

// Request 806 for a non-zero id, else 801 for a non-empty name (cut to its
// 31 bytes at a character); nothing else, with an Info line. True when a
// request was sent.
bool sendSummonOrTeleport(FriendListPort& port, uint32_t dbid, const std::string& name);

class FriendSummon {
 public:
  // The state machine's actions of a summon and of a teleport.
  static constexpr int32_t kSummonAction = 1;
  static constexpr int32_t kTeleportAction = 11;
  // Set: summon and teleport without the confirmation.
  static constexpr int kFreeSummonBit = 35;
  static constexpr const char* kSummonButton = "friend.button.summon";
  static constexpr const char* kTeleportButton = "friend.button.teleport";

  // The confirmation box's OK sends through this chain's port while it
  // lives.
  FriendSummon(const FriendList& list, FriendListPort& port, FriendSummonHooks& hooks);
  ~FriendSummon();
  FriendSummon(const FriendSummon&) = delete;
  FriendSummon& operator=(const FriendSummon&) = delete;

  // The window's button disabled by name when a chain sends at once.
  void setButtonDisabler(std::function<void(const char* control)> disable) {
    disableButton_ = std::move(disable);
  }

  // The chains for the friend at a map position (-1: none).
  void summonFriVIP(int32_t position);
  void teleportToFriend(int32_t position);
  // What the confirmation's OK sends.
  bool sendSummonOrTeleport(uint32_t dbid, const std::string& name) {
    return client::dialogs::sendSummonOrTeleport(port_, dbid, name);
  }

 private:
  // The online friend at the position after the state check; null when a
  // step stopped (with its hint).
  const zephrin::FriendInfo* onlineFriend(int32_t position, int32_t action, const char* stateHint);
  bool privileged();
  void disable(const char* control);

  const FriendList& list_;
  FriendListPort& port_;
  FriendSummonHooks& hooks_;
  std::function<void(const char* control)> disableButton_;
};

// The script steps of the friends window and of the chains, each under its
// labels (see friend_summon_scripts.cpp).
namespace friend_scripts {
bool checkNeedHintWhenSummon(int32_t ownDBID, int32_t friendDBID);
bool callBackAllows(const char* function, const char* label);
void checkCanTeleport(uint16_t mapId);
// "EnchantItem.checkCanSummon"() before the window's summon; its answer is
// not used.
void checkCanSummon();
}  // namespace friend_scripts

}  // namespace client::dialogs
