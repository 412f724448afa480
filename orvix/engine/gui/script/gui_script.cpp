// The script interface of GUI events and dialogs.
#include "orvix/engine/gui/gui_script.h"

#include <lauxlib.h>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <cmath>
#include <cstring>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

// Gives scripts their access to GUI events, dialogs, prompts and loose widgets. A widget reaches a
// script as a handle holding a weak reference, which is locked again for the length of one call,
// so a script may keep a handle longer than its widget lives. Dialogs travel as the script object
// they supply themselves, or as nil. At startup the install function hands the registration steps
// to the engine; the dialog step then binds the base dialog class before its derived classes and
// gives the event registry the function that runs script handlers.
GUIWidget::GUIWidget(Widget* widget) {
  if (widget != nullptr) ref_ = orvix::kernel::WeakObjectRef(orvix::kernel::AutorefObject(widget));
}

// Locks the weak reference into a strong one. Callers keep the result in a local while they use
// the widget, because the handle alone does not keep it alive. An empty or dead handle gives an
// empty reference.
AutoRef<Widget> GUIWidget::widget() const {
  if (ref_.empty()) return AutoRef<Widget>();
  // Only a widget makes a handle's reference, so its object is one.
  const orvix::kernel::AutorefObject object = ref_.lock();
  return AutoRef<Widget>(static_cast<Widget*>(object.get()));
}

// The answer holds only for the moment of the call. The handle does not keep the widget alive, so
// true now says nothing about a later call.
bool GUIWidget::IsValid() const { return static_cast<bool>(widget()); }

// The name is copied into a string because the widget reference ends with this call. An empty
// handle, a dead widget and a null name all give "".
std::string GUIWidget::GetName() const {
  const AutoRef<Widget> target = widget();
  const char* name = target ? target->GetObjectName() : nullptr;
  return name != nullptr ? name : "";
}

// The event arrives as an untyped pointer and is cast straight back, so the caller must pass the
// address of a GUIEvent. A handler that is not a function, or a null event, counts as unhandled
// without entering Lua.
bool CallGUIEventHandler(const luabind::object& handler, void* event) {
  if (!handler.is_valid() || luabind::type(handler) != LUA_TFUNCTION || event == nullptr)
    return false;
  // The dispatcher calls handlers without a protected scope of its own: a
  // failing handler is logged here and leaves the event unhandled.
  return orvix::script::ScriptCallResult<bool>("GUIEvent handler", false, [&](lua_State*) {
    const luabind::object answer =
        luabind::call_function<luabind::object>(handler, static_cast<GUIEvent*>(event));
    // Only the number 2 marks the event as handled. A handler that returns true, the string "2", 1
    // or nothing leaves it unhandled.
    return luabind::type(answer) == LUA_TNUMBER && luabind::object_cast<double>(answer) == 2.0;
  });
}

void ScriptSetGUIScale(double scale) {
  // This test has to come before the clamping: NaN compares false with both limits, so it would
  // pass through them unchanged.
  if (!std::isfinite(scale)) {
    LogInfo("[SetGUIScale]scale %f refused: not a finite number\r\n", scale);
    return;
  }
  // The scale is held to 0.25 to 4.0, and the log line appears only when that changed something:
  // 5.0 becomes 4.0, and 0 or a negative number becomes 0.25, while 1.5 passes silently.
  double clamped = scale;
  if (clamped < 0.25) clamped = 0.25;
  if (clamped > 4.0) clamped = 4.0;
  if (clamped != scale) LogInfo("[SetGUIScale]scale %f clamped to %f\r\n", scale, clamped);
  SetGUIScale(static_cast<float>(clamped));
  // The relayout follows the scale change so that dialogs already open are laid out with the new
  // value.
  CDlgMgr::instance().relayoutAll();
}

namespace {

// ---- GUIEvent ----

GUIWidget eventWidget(const GUIEvent& event) { return GUIWidget(event.widget.get()); }
// The event's own second widget (the drag source of a drop); an empty
// handle for every event without one. data1 is never taken as a pointer.
GUIWidget eventData1Widget(const GUIEvent& event) { return GUIWidget(event.data1Widget.get()); }
uint32_t eventType(const GUIEvent& event) { return event.type; }
uint32_t eventData1(const GUIEvent& event) { return event.data1; }
uint32_t eventData2(const GUIEvent& event) { return event.data2; }

// ---- dialogs as script values ----

luabind::object dialogObject(lua_State* L, CDlgBase* dialog) {
  // A null dialog gives an invalid object. Functions bound through luabind return it as it is;
  // plain Lua functions go through pushDialog, which turns it into an explicit nil.
  if (dialog == nullptr) return luabind::object();
  return dialog->getScriptObject(L);
}

// Pushes exactly one value in either case, so a Lua function ending with it can return 1.
void pushDialog(lua_State* L, CDlgBase* dialog) {
  const luabind::object object = dialogObject(L, dialog);
  if (object.is_valid())
    object.push(L);
  else
    lua_pushnil(L);
}

// ---- CDlgLua setters ----

template <CDlgLua::Hook H>
void setHook(CDlgLua& dialog, const luabind::object& value) {
  // The hook is a template argument, so each script setter gets a function address of its own to
  // bind while sharing this one body.
  dialog.setHook(H, value);
}

// ---- CDlgBase ----

GUIWidget dialogCloseButton(CDlgBase& dialog) {
  // A dialog without a window gives an empty handle, not nil, so the script can still call methods
  // on the result.
  GUI_window* window = dialog.getWindow();
  return GUIWidget(window != nullptr ? window->getCloseButton().get() : nullptr);
}
GUIWidget dialogWindow(CDlgBase& dialog) { return GUIWidget(dialog.getWindow()); }
GUIWidget dialogCtrl(CDlgBase& dialog, const char* name) {
  return GUIWidget(dialog.findCtrl(name));
}
void dialogShow(CDlgBase& dialog, bool show, bool withSound) { dialog.Show(show, withSound); }

// Serves "DelCtrl" called with no argument, and a nil argument by way of dialogDelCtrl. Without
// this overload the call with no argument would match no signature and raise a script error
// instead of a log line and false.
bool dialogDelCtrlMissing(CDlgBase& /*dialog*/) {
  LogError("[luaDelWidget]: pWidget is null! \r\n");
  return false;
}
bool dialogDelCtrl(CDlgBase& dialog, const GUIWidget* control) {
  // luabind passes a nil argument as a null pointer, which is a different case from a handle whose
  // widget is empty or dead; the two are logged with different texts.
  if (control == nullptr) return dialogDelCtrlMissing(dialog);
  const AutoRef<Widget> widget = control->widget();
  if (!widget) {
    LogError("[luaDelWidget]: pWidget->_pWidget is null! \r\n");
    return false;
  }
  // The local reference keeps the widget alive for the whole of the deletion, even if the dialog
  // lets go of its own.
  return dialog.delCtrl(widget.get());
}

// Going through a signed 64-bit integer lets both spellings of a full mask work: -1 and 4294967295
// give 0xFFFFFFFF. Anything but a number gives 0.
uint32_t flagOf(const luabind::object& value) {
  if (luabind::type(value) != LUA_TNUMBER) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(luabind::object_cast<double>(value)));
}

void dialogSetCtrlRect(CDlgBase& dialog, const char* name, float x, float y, float w, float h,
                       const luabind::object& f0, const luabind::object& f1,
                       const luabind::object& f2, const luabind::object& f3) {
  const float rect[4] = {x, y, w, h};
  // The first flag decides for all four. If it is nil the dialog receives a null flag pointer,
  // even when later flags are numbers; if it is 1 and the rest are nil, the dialog receives 1, 0,
  // 0, 0.
  const bool withFlags = luabind::type(f0) == LUA_TNUMBER;
  const uint32_t flags[4] = {flagOf(f0), flagOf(f1), flagOf(f2), flagOf(f3)};
  dialog.SetCtrlRect(name, rect, withFlags ? flags : nullptr);
}

void dialogSetOnShow(CDlgBase& dialog, const luabind::object& hook) { dialog.SetOnShow(hook); }
void dialogSetOnShowFalse(CDlgBase& dialog, const luabind::object& hook) {
  dialog.SetOnShowFalse(hook);
}
void dialogSetPromptDirty(CDlgBase& dialog, bool dirty) { dialog.setPromptDirty(dirty); }
int32_t dialogPromptData1(const CDlgBase& dialog) { return dialog.promptData1(); }
int32_t dialogPromptData2(const CDlgBase& dialog) { return dialog.promptData2(); }
void dialogSetPosition(CDlgBase& dialog, int32_t x, int32_t y) { dialog.SetPosition(x, y); }
bool dialogAlwaysShow(const CDlgBase& dialog) { return dialog.getAlwaysShow(); }
void dialogSetAlwaysShow(CDlgBase& dialog, bool always) { dialog.setAlwaysShow(always); }

// A missing or nil argument gives 0 and a fraction is cut toward zero, so 2.9 gives 2. A value
// that Lua cannot read as a number raises a Lua error from here.
int32_t intArg(lua_State* L, int index) {
  return static_cast<int32_t>(static_cast<int64_t>(luaL_optnumber(L, index, 0)));
}
// Numbers are accepted too, since lua_isstring is true for them, and lua_tostring converts them in
// their stack slot. The pointer belongs to Lua and is good only while the argument stays on the
// stack.
const char* textArg(lua_State* L, int index) {
  const char* text = lua_isstring(L, index) != 0 ? lua_tostring(L, index) : nullptr;
  return text != nullptr ? text : "";
}

// "CreateCtrl" (self, type, name, caption, prompt, 4 values, 4 flags,
// windowz, parent): more arguments than the binding's functions take, so a
// plain function of the scripts.
int scriptCreateCtrl(lua_State* L) {
  // A first argument that is not a dialog gives a null pointer here instead of an exception. The
  // function then creates nothing and returns an empty handle.
  CDlgBase* dialog =
      luabind::object_cast_nothrow<CDlgBase*>(luabind::object(luabind::from_stack(L, 1)))
          .get_value_or(nullptr);
  GUIWidget created;
  if (dialog != nullptr) {
    int32_t values[4];
    uint32_t flags[4];
    for (int i = 0; i < 4; ++i) {
      // Counting self as 1, the values are arguments 6 to 9 and the flags 10 to 13, which leaves
      // 14 for windowz and 15 for the parent. A new argument in the middle would shift all of
      // them.
      values[i] = intArg(L, 6 + i);
      flags[i] = static_cast<uint32_t>(intArg(L, 10 + i));
    }
    const int32_t windowz = intArg(L, 14);
    Container* parent = nullptr;
    if (const GUIWidget* handle = luabind::object_cast_nothrow<const GUIWidget*>(
                                      luabind::object(luabind::from_stack(L, 15)))
                                      .get_value_or(nullptr)) {
      parent = dynamic_cast<Container*>(handle->widget().get());
    }
    // The dialog's own window is the parent when the script names none, or names a widget that is
    // dead or no container.
    if (parent == nullptr) parent = dialog->getWindow();
    // The dialog takes the caption before the name, while scripts pass the name before the
    // caption; hence the order 2, 4, 3.
    DlgCtrlDetail* entry = dialog->createCtrl(textArg(L, 2), textArg(L, 4), textArg(L, 3),
                                              textArg(L, 5), values, flags, parent, windowz);
    if (entry != nullptr) created = GUIWidget(entry->widget.get());
  }
  // The script receives a handle in every case. A failed creation shows as IsValid() being false,
  // not as nil.
  luabind::object(L, created).push(L);
  return 1;
}

// ---- GUIPrompt ----

void promptSetColor(SuPrompt& prompt, uint32_t colour) { prompt.setColor(colour); }
void promptAdd(SuPrompt& prompt, const char* text) { prompt.addString(text); }
void promptClear(SuPrompt& prompt) { prompt.clear(); }
luabind::object promptRect(lua_State* L, const SuPrompt& prompt) {
  // The table is a fresh copy with Lua's indices 1 to 4. Changing one of its entries does not
  // touch the prompt; a script must assign a whole table to _Rect.
  luabind::object rect = luabind::newtable(L);
  for (int i = 0; i < 4; ++i) rect[i + 1] = prompt.rect[i];
  return rect;
}
luabind::object promptRectProperty(const SuPrompt& prompt) {
  // A property getter is given no Lua state, so the table is made in the one the script manager
  // names as current.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  return L != nullptr ? promptRect(L, prompt) : luabind::object();
}
void promptSetRect(SuPrompt& prompt, const luabind::object& rect) {
  if (luabind::type(rect) != LUA_TTABLE) return;
  // Entries that are not numbers leave their side as it was: {10, nil, 30} changes the first and
  // third and keeps the second and fourth.
  for (int i = 0; i < 4; ++i) {
    const luabind::object value = rect[i + 1];
    if (luabind::type(value) == LUA_TNUMBER)
      prompt.rect[i] =
          static_cast<int32_t>(static_cast<int64_t>(luabind::object_cast<double>(value)));
  }
}

// ---- free functions ----

bool isMouseButtonPressed(uint32_t button) { return DialogGuiRoot().isMouseButtonDown(button); }
int32_t mousePositionX() {
  int32_t x = 0, y = 0;
  DialogGuiRoot().getCursorPos(&x, &y);
  return x;
}
int32_t mousePositionY() {
  int32_t x = 0, y = 0;
  DialogGuiRoot().getCursorPos(&x, &y);
  return y;
}
bool isKeyPressed(uint32_t key) { return DialogGuiRoot().isKeyDown(key); }
void destroyDlg(const char* name) { CDlgMgr::instance().destroyDialogByName(name); }

GUIWidget widgetByName(const char* name) {
  if (name == nullptr) return GUIWidget();
  orvix::kernel::AutorefObject object = q5Kernel_FindObject(name);
  // The name may belong to an object that is no widget; the cast then gives null and the script an
  // empty handle. The local object holds the reference until the handle has taken its weak one.
  return GUIWidget(dynamic_cast<Widget*>(object.get()));
}

luabind::object dlgLuaByName(lua_State* L, const char* name) {
  CDlgBase* dialog = CDlgMgr::instance().findDialogByName(name);
  // Dialogs that are not script dialogs are hidden from this lookup, so the script gets nil for
  // them even though the name exists.
  if (dialog != nullptr && !dialog->isScriptDialog()) dialog = nullptr;
  return dialogObject(L, dialog);
}

luabind::object dlgBaseByWidgetName(lua_State* L, const char* name) {
  if (name == nullptr) return luabind::object();
  orvix::kernel::AutorefObject object = q5Kernel_FindObject(name);
  auto* widget = dynamic_cast<Widget*>(object.get());
  CDlgBase* dialog = widget != nullptr ? widget->getOwnerDialog() : nullptr;
  // The owner pointer is used for a script object only if the manager has that dialog registered;
  // otherwise the answer is nil.
  if (!CDlgMgr::instance().isRegistered(dialog)) dialog = nullptr;
  return dialogObject(L, dialog);
}

luabind::object loadGUI(lua_State* L, const char* file) {
  return dialogObject(L, CDlgMgr::instance().LoadGUI(file, false));
}
luabind::object loadGUIMulti(lua_State* L, const char* file) {
  return dialogObject(L, CDlgMgr::instance().LoadGUI(file, true));
}

// "CreateDlgLua" (name, caption, prompt, 4 values, 4 flags, windowz,
// movable, topMost).
int scriptCreateDlgLua(lua_State* L) {
  int32_t values[4];
  uint32_t flags[4];
  for (int i = 0; i < 4; ++i) {
    values[i] = intArg(L, 4 + i);
    flags[i] = static_cast<uint32_t>(intArg(L, 8 + i));
  }
  // The last two arguments follow Lua truth: missing, nil and false give false, while the number 0
  // gives true.
  CDlgBase* dialog = CDlgMgr::instance().createDlgLua(
      textArg(L, 1), textArg(L, 2), textArg(L, 3), values, flags, intArg(L, 12),
      lua_toboolean(L, 13) != 0, lua_toboolean(L, 14) != 0);
  pushDialog(L, dialog);
  return 1;
}

}  // namespace

void registerGUIDialogScripts(lua_State* L) {
  // When this check refuses the state, nothing below runs, neither the class bindings nor the
  // event caller.
  if (!orvix::script::beginScriptRegistration(L, "registerGUIDialogScripts")) return;
  using luabind::class_;
  using luabind::def;
  luabind::module(L)[class_<GUIEvent>("GUIEvent")
                         .def("GetWidget", &eventWidget)
                         .def("GetData1AsWidget", &eventData1Widget)
                         .property("Type", &eventType)
                         .property("Data1", &eventData1)
                         .property("Data2", &eventData2),
                     class_<CDlgBase>("CDlgBase")
                         .def("GetBtnClose", &dialogCloseButton)
                         .def("GetWindow", &dialogWindow)
                         .def("GetCtrl", &dialogCtrl)
                         .def("Show", &dialogShow)
                         .property("AlwaysShow", &dialogAlwaysShow, &dialogSetAlwaysShow)
                         .def("DelCtrl", &dialogDelCtrlMissing)
                         .def("DelCtrl", &dialogDelCtrl)
                         .def("SetCtrlRect", &dialogSetCtrlRect)
                         .def("SetOnShow", &dialogSetOnShow)
                         .def("SetOnShowFalse", &dialogSetOnShowFalse)
                         .def("setPromptDirty", &dialogSetPromptDirty)
                         .property("_nPromptData1", &dialogPromptData1)
                         .property("_nPromptData2", &dialogPromptData2)
                         .def("SetPosition", &dialogSetPosition)];
  // "CreateCtrl" goes into the base's method table before the derived
  // classes are registered, so that they take it over with the others.
  luabind::object base = luabind::globals(L)["CDlgBase"];
  // The class is pushed, the function set as its field, which pops the function, and the class
  // popped again, so the stack ends as it began.
  base.push(L);
  lua_pushcfunction(L, &scriptCreateCtrl);
  lua_setfield(L, -2, "CreateCtrl");
  lua_pop(L, 1);
  luabind::module(
      L)[class_<CDlgSingleton, CDlgBase>("CDlgSingleton"),
         class_<CDlgLua, CDlgBase>("CDlgLua")
             .def("SetOnXmlLoad", &setHook<CDlgLua::kOnXmlLoad>)
             .def("SetOnInitDlg", &setHook<CDlgLua::kOnInitDlg>)
             .def("SetOnResize", &setHook<CDlgLua::kOnResize>)
             .def("SetOnKeyDown", &setHook<CDlgLua::kOnKeyDown>)
             .def("SetOnKeyUp", &setHook<CDlgLua::kOnKeyUp>)
             .def("SetOnGUIEvent", &setHook<CDlgLua::kOnGUIEvent>)
             .def("SetOnDestroy", &setHook<CDlgLua::kOnDestroy>)
             .def("SetOnDragItemFromHere", &setHook<CDlgLua::kOnDragItemFromHere>)
             .def("SetOnPrompt", &setHook<CDlgLua::kOnPrompt>),
         class_<SuPrompt>("GUIPrompt")
             .def(luabind::constructor<>())
             .def("setColor", &promptSetColor)
             .def("add", &promptAdd)
             .def("clear", &promptClear)
             .property("_Rect", &promptRectProperty, &promptSetRect),
         def("SetGUIScale", &ScriptSetGUIScale), def("IsMouseButtonPressed", &isMouseButtonPressed),
         def("GetMousePositionX", &mousePositionX), def("GetMousePositionY", &mousePositionY),
         def("IsKeyPressed", &isKeyPressed), def("DestroyDlg", &destroyDlg),
         def("GetWidget", &widgetByName), def("GetDlgLua", &dlgLuaByName),
         def("GetDlgBase", &dlgBaseByWidgetName), def("LoadGUI", &loadGUI),
         def("LoadGUI_MultiInstance", &loadGUIMulti)];
  lua_register(L, "CreateDlgLua", &scriptCreateDlgLua);
  // From here on the listener registry can run GUI event handlers of scripts without knowing
  // luabind or the GUIEvent type.
  orvix::kernel::getScriptListenerRegistry().setGUIEventCaller(&CallGUIEventHandler);
}

// Only stores the functions; no Lua state is touched until the engine runs its steps. The dialog
// functions return GUIWidget values, so the widget step must also have run before scripts call
// them.
void InstallGUIScriptSteps() {
  SetEngineScriptStep(EngineScriptStep::kWidget, &registerGUIWidgetScripts);
  SetEngineScriptStep(EngineScriptStep::kDialogs, &registerGUIDialogScripts);
  SetEngineScriptStep(EngineScriptStep::kPopupMenu, &registerPopMenuScripts);
  ViewReportHooks reports;
  // The manager is looked up when a report is asked for, not when the hook is set.
  reports.gui = [] { CDlgMgr::instance().report(); };
  SetViewReportHooks(reports);
}

}  // namespace orvix::engine
