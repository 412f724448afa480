#pragma once
// The script interface of GUI events and dialogs: "GUIEvent", "CDlgLua",
// "CDlgSingleton", "CDlgBase", "GUIPrompt", the widget handle "GUIWidget"
// and the free functions of the interface, and the routine that calls
// script handlers of GUI events. Main thread only.
#include <luabind/object.hpp>

#include <string>

#include "orvix/kernel/weak_object_ref.h"

struct lua_State;

namespace orvix::engine {

class Widget;

// A script's handle of a widget. It does not keep the widget alive: once
// the widget is gone the handle is empty (IsValid false).
class GUIWidget {
 public:
  GUIWidget() = default;
  explicit GUIWidget(Widget* widget);

  // The widget, counted, or empty.
  orvix::utils::AutoRef<Widget> widget() const;
  bool IsValid() const;
  // The widget's object name, or "" for an empty handle.
  std::string GetName() const;
  // Both name the same living widget, or neither names one.
  bool operator==(const GUIWidget& other) const;

 private:
  orvix::kernel::WeakObjectRef ref_;
};

// "GUIWidget" with its members and equality, and the table "EDITMODE".
void registerGUIWidgetScripts(lua_State* L);
// "GUIEvent", "CDlgBase", "CDlgSingleton", "CDlgLua", "GUIPrompt" and
// the twelve free functions; installs CallGUIEventHandler in the script
// event dispatcher.
void registerGUIDialogScripts(lua_State* L);
// Fills the engine's script registration steps of the widget handle, the
// dialogs (the two registrations above) and the popup menu
// (registerPopMenuScripts), and the view's "reportGUI" (the dialog
// manager's report).
void InstallGUIScriptSteps();

// A script handler of a GUI event: true exactly when the handler is a
// function that returns the number 2 for the event (a GUIEvent*). A
// failing handler is logged ("GUIEvent handler") and handles nothing.
bool CallGUIEventHandler(const luabind::object& handler, void* event);

// "SetGUIScale": a finite scale clamped to 0.25..4 (an Info line when it
// was clamped; a value that is not finite is refused with an Info line),
// then every dialog laid out again.
void ScriptSetGUIScale(double scale);

}  // namespace orvix::engine
