// The friend list's script functions and the friends window's script
// class. A row outside the list's rows is unknown: 0 or nil.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <optional>
#include <string>

#include "client/bindings/client_function_groups.h"
#include "client/dialogs/social/friend_client.h"
#include "client/dialogs/social/friend_scripts.h"
#include "client/dialogs/social/friends_dialog.h"

namespace client::dialogs {

namespace {

// Gives Lua its view of the client's one friend list and of the friends window. The query
// functions read the list directly, while adding and deleting go through its request methods and
// change no record themselves. Opening the window and its menu goes through the installed hooks,
// and a missing hook is noted instead of raising an error. friendFunctions names the functions for
// scripts, installFriendFunctions hands that group over for binding, and the window's class and
// global are set up separately.
FriendList& scriptFriends() { return ClientFriendList(); }

luabind::object friendTextOrNil(lua_State* L, const std::optional<std::string>& text) {
  return text ? luabind::object(L, *text) : luabind::object();
}

int32_t getFriendCount() { return scriptFriends().friendCount(); }

// A new table of copies of the records, 1..n in map order.
luabind::object getFriendList(lua_State* L) {
  luabind::object list = luabind::newtable(L);
  int32_t index = 0;
  // The index is raised before use, so the first record lands at 1 as Lua tables expect. The
  // records are copies, and changing one in a script leaves the list as it was.
  for (const zephrin::FriendInfo& info : scriptFriends().friendsInMapOrder()) list[++index] = info;
  return list;
}

// Rows count from 0 in display order, unlike GetFriendList, which counts from 1 in map order. With
// an offline friend first in the map and an online one second, row 0 is the second friend while
// entry 1 of the table is the first.
int32_t getFriendDBIDByIndex(int32_t row) { return scriptFriends().rowDBID(row); }
luabind::object getFriendNameByIndex(lua_State* L, int32_t row) {
  return friendTextOrNil(L, scriptFriends().rowName(row));
}
int32_t getFriendMapIDByIndex(int32_t row) { return scriptFriends().rowMapID(row); }

// The row's settings record itself, read-only.
luabind::object getSmsInfoToFriendByIndex(lua_State* L, int32_t row) {
  // The script receives a pointer into the list, so it should read the record at once and not hold
  // it past the friend's deletion.
  const zephrin::CSmsInfoToFriend* info = scriptFriends().rowSmsInfo(row);
  return info != nullptr ? luabind::object(L, info) : luabind::object();
}

int32_t getSmsTemplateCount() { return FriendList::kSmsTemplateCount; }
luabind::object getFriendNameByDBID(lua_State* L, int32_t dbid) {
  return friendTextOrNil(L, scriptFriends().nameByDBID(dbid));
}
luabind::object getSelectFriendName(lua_State* L) {
  return friendTextOrNil(L, scriptFriends().selectedName());
}
void resetSelectIndex() { scriptFriends().resetSelectIndex(); }
void addFriendByDBID(int32_t dbid) { scriptFriends().addFriendID(dbid); }
void addFriendByName(const std::string& name) { scriptFriends().addFriendByName(name); }
// This sends the request alone; the record stays until the server's delete message reaches
// onFriendDelete.
void delFriendByDBID(int32_t dbid) { scriptFriends().requestDelete(dbid); }

void popSocialMenu(int32_t x, int32_t y, int32_t mode, const std::string& name) {
  const FriendWindowHooks& hooks = friendWindowHooks();
  if (hooks.popSocialMenu)
    hooks.popSocialMenu(x, y, mode, name);
  else
    NoteFriendWindowAbsent("OnMenuCallBack");
}

void showFriendWindow() {
  const FriendWindowHooks& hooks = friendWindowHooks();
  if (hooks.toggleWindow)
    hooks.toggleWindow();
  else
    NoteFriendWindowAbsent("showFriendWindow");
}

}  // namespace

luabind::scope friendFunctions() {
  using luabind::def;
  // luabind overloads the comma to join the definitions into one scope, so a new function has to
  // be added inside this single expression.
  return def("GetFriendCount", &getFriendCount), def("GetFriendList", &getFriendList),
         def("GetFriendDBIDByIndex", &getFriendDBIDByIndex),
         def("GetFriendNameByIndex", &getFriendNameByIndex),
         def("GetFriendMapIDByIndex", &getFriendMapIDByIndex),
         def("GetSmsInfoToFriendByIndex", &getSmsInfoToFriendByIndex),
         def("GetSmsTemplateCount", &getSmsTemplateCount),
         def("GetFriendNameByDBID", &getFriendNameByDBID),
         def("GetSelectFriendName", &getSelectFriendName),
         def("ResetSelectIndex", &resetSelectIndex), def("AddFriendByDBID", &addFriendByDBID),
         def("AddFriendByName", &addFriendByName), def("DelFriendByDBID", &delFriendByDBID),
         def("PopSocialMenu", &popSocialMenu), def("showFriendWindow", &showFriendWindow);
}

bool installFriendFunctions() {
  // The static's initialiser makes the registration run once; later calls return the first result.
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &friendFunctions);
  return installed;
}

luabind::scope friendsDialogClass() {
  // Scripts read _nState through view and write it through setSelectState, so an assignment runs
  // the window's own code rather than setting a field.
  return luabind::class_<CDlgSoce_Friend, orvix::engine::CDlgSingleton>("CDlgSoceFriend")
      .property("_nState", &CDlgSoce_Friend::view, &CDlgSoce_Friend::setSelectState);
}

void SetFriendsDialogGlobal(lua_State* L, CDlgSoce_Friend* window) {
  // The global holds a plain pointer and does not own the window. Passing null clears it, which
  // has to happen before the window is destroyed, or scripts would reach a dead object.
  if (window != nullptr)
    luabind::globals(L)["DLG_SOCE_FRI"] = window;
  else
    luabind::globals(L)["DLG_SOCE_FRI"] = luabind::object();
}

}  // namespace client::dialogs
