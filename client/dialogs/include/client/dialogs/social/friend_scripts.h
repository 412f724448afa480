#pragma once
// The friend list as the scripts see it: the free functions of the client
// functions' second group ("GetFriendCount" ... "DelFriendByDBID",
// "PopSocialMenu", "showFriendWindow"), each on the client's one list,
// and the friends dialog's class "CDlgSoceFriend" with its view "_nState"
// (read from the list; written through the window's hook) for the dialog
// step, whose global is "DLG_SOCE_FRI". Main thread only.
#include <cstdint>
#include <luabind/scope.hpp>

struct lua_State;

namespace client::dialogs {

// What the global "DLG_SOCE_FRI" holds: the friends dialog's face.
class FriendsDialogFace {
 public:
  int32_t state() const;
  // The window's view switch; without a window the list keeps the view.
  void setSelectState(int32_t view);
};

// The face the global holds (one for the process).
FriendsDialogFace& friendsDialogFace();

// The functions of the second group, added once; true once added.
bool installFriendFunctions();
luabind::scope friendFunctions();
// The class for the dialog step's list, and its global on the state.
luabind::scope friendsDialogClass();
void SetFriendsDialogGlobal(lua_State* L);

}  // namespace client::dialogs
