// The summon and teleport chains over the friend list, and the requests
// they end in.
#include "client/dialogs/social/friend_summon.h"

#include "client/dialogs/social/chat_text.h"
#include "client/dialogs/social/decrease_point_hint.h"
#include "client/game/messages/friend_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace msg = cvgame::msg;

namespace {

// Takes a list position through a chain of checks and ends in at most one request to the port.
// Both chains share onlineFriend for the state and online tests, then go through the map flag, the
// scripts and the confirmation. They send through sendSummonOrTeleport, where a nonzero id means a
// summon and id 0 with a name means a teleport. A chain that needs confirming stops at the box,
// and the action set in the constructor does the sending.
template <typename Request>
msg::Bytes summonRequestBytes(const Request& request) {
  msg::Bytes bytes;
  msg::encode(request, bytes);
  return bytes;
}

}  // namespace

bool sendSummonOrTeleport(FriendListPort& port, uint32_t dbid, const std::string& name) {
  if (dbid != 0) {
    port.send(summonRequestBytes(msg::FriendSummonRequest{dbid}));
    return true;
  }
  if (name.empty()) {
    orvix::kernel::LogInfo(
        "[CDlgSoce_Friend::sendSummonOrTeleport] neither an id nor a name: nothing sent\r\n");
    return false;
  }
  // The cut changes the string it is given, so it works on a copy; the limit kNameBytes counts
  // bytes.
  std::string field = name;
  cutAtCharacter(field, msg::FriendTeleportRequest::kNameBytes);
  port.send(summonRequestBytes(msg::FriendTeleportRequest::to(field)));
  return true;
}

FriendSummon::FriendSummon(const FriendList& list, FriendListPort& port, FriendSummonHooks& hooks)
    : list_(list), port_(port), hooks_(hooks) {
  // The action captures this and is handed over through a static call, so the destructor has to
  // clear it before the object is gone.
  CDecreasePointHint::setConfirmedAction(
      [this](uint32_t dbid, const std::string& name) { sendSummonOrTeleport(dbid, name); });
}

FriendSummon::~FriendSummon() { CDecreasePointHint::setConfirmedAction({}); }

// The shift binds tighter than the mask: were the bit number 3, switches of 8 would give 8 >> 3 &
// 1 = 1.
bool FriendSummon::privileged() { return (port_.ownSwitches() >> kFreeSummonBit & 1u) != 0; }

void FriendSummon::disable(const char* control) {
  if (disableButton_) disableButton_(control);
}

const zephrin::FriendInfo* FriendSummon::onlineFriend(int32_t position, int32_t action,
                                                      const char* stateHint) {
  if (position < 0) return nullptr;
  // No answer means there is no local player, and the chain ends without a hint; 1 shows the
  // caller's state hint, and other values go on.
  const std::optional<int32_t> answer = hooks_.actionAnswer(action);
  if (!answer) return nullptr;
  if (*answer == 1) {
    port_.showHint(stateHint, {});
    return nullptr;
  }
  const zephrin::FriendInfo* info = list_.friendAtPosition(position);
  if (info == nullptr) return nullptr;
  if (!info->bOnline) {
    port_.showHint("FRIEND_NOT_ONLINE", {});
    return nullptr;
  }
  return info;
}

// The privilege spares the script's question; the map flag holds for it.
void FriendSummon::summonFriVIP(int32_t position) {
  const zephrin::FriendInfo* info =
      onlineFriend(position, kSummonAction, "SUMMON_FRIEND_ON_ERROR_STATE");
  if (info == nullptr) return;
  if (hooks_.mapSummonFlag() == 0) {
    port_.showHint("CM_NOFRIENDSCALL", {});
    return;
  }
  const int32_t dbid = info->friendCard.nDBID;
  if (!privileged() && hooks_.confirmationNeeded(port_.ownDBID(), dbid)) {
    hooks_.askConfirmation(static_cast<uint32_t>(dbid), {});
    return;
  }
  if (hooks_.hasScriptState() &&
      !hooks_.callBackAllows("canSummonFriend", "CDlgSoce_Friend::summonFriVIP"))
    return;
  disable(kSummonButton);
  sendSummonOrTeleport(static_cast<uint32_t>(dbid), {});
}

// The script's question is asked whatever the privilege, and after the
// script's veto.
void FriendSummon::teleportToFriend(int32_t position) {
  const zephrin::FriendInfo* info =
      onlineFriend(position, kTeleportAction, "TELEPORT_FRIEND_ON_ERROR_STATE");
  if (info == nullptr) return;
  // This returns nothing, so it cannot stop the chain; the map flag is read only after it.
  hooks_.checkCanTeleport(info->friendCard.wMapID);
  if (hooks_.mapTeleportFlag() == 0) {
    port_.showHint("CM_NOFRIENDS_TELEPORT", {});
    return;
  }
  if (hooks_.hasScriptState() &&
      !hooks_.callBackAllows("canTeleportFriend", "CDlgSoce_Friend::teleportToFriend"))
    return;
  const std::string name = FriendList::nameOf(*info);
  const bool needed = hooks_.confirmationNeeded(port_.ownDBID(), info->friendCard.nDBID);
  if (needed && !privileged()) {
    // Id 0 marks a teleport: once confirmed, sendSummonOrTeleport passes over the id and sends by
    // name.
    hooks_.askConfirmation(0, name);
    return;
  }
  disable(kTeleportButton);
  sendSummonOrTeleport(0, name);
}

}  // namespace client::dialogs
