// The friend list's wiring, the window on it and its rows of the user
// dialogs.
#include "client/shell/friends_wiring.h"

#include <string>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/friend_client.h"
#include "client/dialogs/social/friends_dialog.h"
#include "client/hud/hints/player_pop_menu.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::dialogs::CDlgSoce_Friend;
using client::dialogs::ClientFriendList;

namespace {

// The window's hooks: each reaches the window showing the client's list.
// A rebuild fills the columns of a window that is there; one that is made
// later fills them when it is shown.
client::dialogs::FriendWindowHooks WindowHooks() {
  client::dialogs::FriendWindowHooks hooks;
  hooks.listRefreshed = [] {
    if (!CDlgSoce_Friend::isCreated()) return;
    if (CDlgSoce_Friend* window = FriendWindow()) window->showRows();
  };
  hooks.toggleWindow = [] {
    if (CDlgSoce_Friend* window = FriendWindow()) window->toggleShown();
  };
  hooks.popSocialMenu = [](int32_t x, int32_t y, int32_t mode, const std::string& name) {
    if (CDlgSoce_Friend* window = FriendWindow()) window->OnMenuCallBack(x, y, mode, name);
  };
  return hooks;
}

}  // namespace

CDlgSoce_Friend* FriendWindow() {
  CDlgSoce_Friend* window = CDlgSoce_Friend::Instance();
  if (window == nullptr || window->showsList(ClientFriendList())) return window;
  window->setPort(&client::dialogs::ClientFriendPort());
  window->shareList(ClientFriendList());
  window->teamCaption = &client::hud::DlgPlayerPopMenu::teamActionTextFor;
  return window;
}

bool FriendsDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  if (operation != "reset") return false;
  ClientFriendList().clearFriends();
  answer = 0;
  return true;
}

void WireFriends() {
  client::dialogs::DeclareFriendWindowPoint();
  client::dialogs::LinkFriendMessages(&ClientFriendList());
  client::dialogs::SetFriendWindowHooks(WindowHooks());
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
