// The friend list's requests: adding a friend by id or by name after the
// checks, deleting one, answering a friend request, and the temporary
// friends kept by the scripts.
#include <string>

#include "client/dialogs/social/friend_list.h"
#include "orvix/kernel/logger.h"
#include "zephrin/wide_text.h"

namespace client::dialogs {

namespace msg = cvgame::msg;

namespace {

template <typename Request>
msg::Bytes friendRequestBytes(const Request& request) {
  msg::Bytes bytes;
  msg::encode(request, bytes);
  return bytes;
}

}  // namespace

void FriendList::sendAdd(const msg::FriendAddRequest& request) {
  port_.send(friendRequestBytes(request));
}

// Asked only while a script state runs; a blacklist that cannot be asked
// counts as not blacklisted.
bool FriendList::blacklisted(const std::string& name, int32_t dbid, bool byName) {
  if (!port_.hasScriptState()) return false;
  constexpr const char* kLabel = "CDlgSoce_Friend::addFriendID";
  return byName ? port_.isBlacklisted(name, kLabel) : port_.isBlacklistedId(dbid, kLabel);
}

void FriendList::addFriendID(int32_t dbid) {
  if (dbid == port_.ownDBID()) {
    port_.showHint("FRIEND_ADDSELF", {});
    return;
  }
  if (blacklisted({}, dbid, false)) {
    port_.showHint("IS_IN_BLACKLIST", {});
    return;
  }
  if (findFriendByDBID(dbid) != nullptr) {
    port_.showHint("FRIEND_ALREADYEXIST", {});
    return;
  }
  if (port_.targetRefusesFriends(dbid)) {
    port_.showHint("FRIEND_TARGET_SWITCHOFF", {});
    return;
  }
  sendAdd(msg::FriendAddRequest::byId(dbid));
}

void FriendList::addFriendByName(const std::string& name) {
  // Names are UTF-8: the typed limit counts bytes, and a longer name is
  // refused rather than cut inside a character.
  if (name.empty() || name.size() > kMostTypedNameBytes) {
    const std::string field = port_.formatText("NAME", {}, 127);
    port_.showBox(
        port_.formatText("STRING_VALID", {field, static_cast<int32_t>(kMostTypedNameBytes)}, 127),
        0, {}, {});
    return;
  }
  if (blacklisted(name, 0, true)) {
    port_.showHint("IS_IN_BLACKLIST", {});
    return;
  }
  if (zephrin::lowerWideAtoZ(name) == zephrin::lowerWideAtoZ(port_.ownName())) {
    port_.showHint("FRIEND_ADDSELF", {});
    return;
  }
  // The same bytes only: a friend's name in another case is not refused.
  if (findFriendByName(name) != nullptr) {
    port_.showHint("FRIEND_ALREADYEXIST", {});
    return;
  }
  sendAdd(msg::FriendAddRequest::byName(name));
}

void FriendList::requestDelete(int32_t dbid) {
  port_.send(friendRequestBytes(msg::FriendDeleteRequest{dbid}));
}

void FriendList::requestAnswer(bool accept) { answerRequest(requestDBID_, accept); }

void FriendList::answerRequest(uint32_t requester, bool accept) {
  if (requester == 0) {
    orvix::kernel::LogError("[CDlgSoce_Friend::requestAnswer]: _nRequestDBID Error! \r\n");
    return;
  }
  port_.send(
      friendRequestBytes(msg::FriendRequestAnswer{requester, accept ? uint8_t{1} : uint8_t{0}}));
}

void FriendList::addTempFriend(int32_t id, const std::string& name, int32_t reason, int32_t a,
                               int32_t b, int32_t c) {
  port_.tempAddFriend(id, name, reason, a, b, c);
}

void FriendList::delFromTmpIfExist(const std::string& name) { port_.tempDelFromList(name); }

}  // namespace client::dialogs
