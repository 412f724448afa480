// The client's objects in the master registration.
#include "client/shell/script_object_wiring.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/bindings/client_functions.h"
#include "client/bindings/gui_dot_binding.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace client::shell {
namespace {

// Makes the main view and the popup menu reachable from Lua as g_View and DLG_POPUPMENU, along
// with the view's class. Installing only hands over the binding functions; they touch Lua when
// called with a state.
constexpr int kGuiDotBindingStep = 4;

}  // namespace

void BindMyViewClass(lua_State* L) {
  luabind::module(L)[luabind::class_<client::view::MyView, orvix::engine::View>("MyView")];
}

// The global keeps the pointer held at binding time; a later change of the main view does not
// update it.
void BindMainView(lua_State* L) { luabind::globals(L)["g_View"] = client::view::GetMainView(); }

void BindPopupMenu(lua_State* L) {
  luabind::globals(L)["DLG_POPUPMENU"] = orvix::engine::CDlgPopMenu::instance();
}

void InstallScriptObjectBindings() {
  // The static makes this step run on the first call only, while the three object bindings below
  // are set again on each call.
  static const bool installed =
      cvbind::setBindingStep(kGuiDotBindingStep, &cvbind::bindGuiDot<orvix::engine::GUI_dot>);
  (void)installed;
  cvbind::setClientObjectBinding(cvbind::ClientObject::MyViewClass, &BindMyViewClass);
  cvbind::setClientObjectBinding(cvbind::ClientObject::View, &BindMainView);
  cvbind::setClientObjectBinding(cvbind::ClientObject::PopupMenu, &BindPopupMenu);
}

}  // namespace client::shell
