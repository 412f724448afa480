// The emote book for the scripts: the class "CDlgEmote" with its owned and
// learn checks and its learn request, and the global "DLG_EMOTE".
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/dialogs/social/emote_dialog.h"

namespace client::dialogs {

namespace {

bool checkEmote(const CDlgEmote& book, int32_t id) {
  return id >= 0 && id <= UINT8_MAX && book.checkEmote(static_cast<uint8_t>(id));
}
bool checkLearnEmote(CDlgEmote& book, int32_t id, bool showHint) {
  return id >= 0 && id <= UINT8_MAX && book.checkLearnEmote(static_cast<uint8_t>(id), showHint);
}
void learnEmote(CDlgEmote& book, int32_t id) {
  if (id >= 0 && id <= UINT8_MAX) book.learnEmote(static_cast<uint8_t>(id));
}

}  // namespace

luabind::scope emoteDialogClass() {
  return luabind::class_<CDlgEmote, orvix::engine::CDlgSingleton>("CDlgEmote")
      .def("checkEmote", &checkEmote)
      .def("checkLearnEmote", &checkLearnEmote)
      .def("learnEmote", &learnEmote);
}

void SetEmoteDialogGlobal(lua_State* L) {
  luabind::globals(L)["DLG_EMOTE"] = CDlgEmote::Instance();
}

}  // namespace client::dialogs
