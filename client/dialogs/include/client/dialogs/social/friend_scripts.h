#pragma once
// The friend list as the scripts see it: the free functions of the client
// functions' second group ("GetFriendCount" ... "DelFriendByDBID",
// "PopSocialMenu", "showFriendWindow"), each on the client's one list,
// and the friends window's class "CDlgSoceFriend" (over the engine's
// "CDlgSingleton") with its view "_nState", read from the list it shows
// and written through its view switch, for the dialog step, whose global
// "DLG_SOCE_FRI" is the window. Main thread only.
#include <cstdint>
#include <luabind/scope.hpp>

struct lua_State;

namespace client::dialogs {

class CDlgSoce_Friend;

// The functions of the second group, added once; true once added.
bool installFriendFunctions();
luabind::scope friendFunctions();
// The class for the dialog step's list, and the window as its global
// (null: nil).
luabind::scope friendsDialogClass();
void SetFriendsDialogGlobal(lua_State* L, CDlgSoce_Friend* window);

}  // namespace client::dialogs
