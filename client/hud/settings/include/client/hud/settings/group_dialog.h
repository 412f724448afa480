#pragma once
// CGroupDialog: the base of the dialogs of a tabbed group. A row of tab
// check boxes, each opening one member dialog; the group's layout logic is
// a script table, which the group's script hands to each member with
// "setDialogGroup". A click on a tab asks that table to show the tab
// (table:show(key)). No layout of its own; never made by itself. Main
// thread only.
#include <luabind/object.hpp>

#include <cstdint>
#include <map>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

struct lua_State;

namespace client::hud {

class CGroupDialog : public orvix::engine::CDlgSingleton {
 public:
  static constexpr std::string_view kFamilyClass = "CGroupDialog";

  ~CGroupDialog() override;

  // 2 when the event was a left click on one of the tabs, whatever the
  // script did with it; else 0, for the derived dialog to handle.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void setDialogGroup(const luabind::object& group) { _objDialogGroup = group; }

 protected:
  CGroupDialog() = default;

  luabind::object _objDialogGroup;
  // The tab boxes by the key the script knows them by; filled by the
  // derived dialog when it binds its controls.
  std::map<int32_t, orvix::utils::AutoRef<orvix::engine::Widget>> groupTabs;
};

// Registers the script class "CGroupDialog" with "setDialogGroup" (once
// per state: a state that has it already is left as it is).
void RegisterGroupDialogScripts(lua_State* L);

}  // namespace client::hud
