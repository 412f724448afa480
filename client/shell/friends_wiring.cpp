// The friend list's wiring and its rows of the user dialogs.
#include "client/shell/friends_wiring.h"

#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/friend_client.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::dialogs::ClientFriendList;

bool FriendsDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  if (operation != "reset") return false;
  ClientFriendList().clearFriends();
  answer = 0;
  return true;
}

void WireFriends() {
  client::dialogs::DeclareFriendWindowPoint();
  client::dialogs::LinkFriendMessages(&ClientFriendList());
  // The chat log's private lines enter their other side as a temporary
  // friend.
  client::dialogs::Neighbours().friends.addTempFriend =
      [](uint32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b, int32_t c) {
        ClientFriendList().addTempFriend(static_cast<int32_t>(id), name, reason, a, b, c);
      };
  // The world reset's row and the user dialogs' favour rows.
  for (const char* part : {"GameDialogs.CDlgSoce_Friend", "GameDialogs.CDlgFriend"})
    orvix::kernel::MarkPointFilled(part);
}

bool ClientUserDialogs::checkFriendFavor(int32_t dbid, int32_t minToOther, int32_t minToSelf) {
  return ClientFriendList().checkFriendFavor(dbid, minToOther, minToSelf);
}

bool ClientUserDialogs::friendFavour(uint32_t dbid, int32_t& toOther, int32_t& toSelf) {
  const zephrin::FriendInfo* info = ClientFriendList().findFriendByDBID(static_cast<int32_t>(dbid));
  if (info == nullptr) return false;
  toOther = info->friendCard.wFavorToOther;
  toSelf = info->friendCard.wFavorToSelf;
  return true;
}

}  // namespace client::shell
