// The view's attribute table, the script class "OVView" with its reports,
// the render-thread statistics functions and the engine's master script
// registration with "SetAntiAlias".
#include <luabind/luabind.hpp>

#include <array>
#include <memory>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_points.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "orvix/kernel/resource.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"
#include "script/registration_once.h"

namespace orvix::engine {

using orvix::kernel::AttribVec4;
using orvix::kernel::AutorefObject;

// The table is built on the first call and then shared by all callers; C++ makes that first
// construction happen once even when two threads arrive together.
View::View_ScriptInterface& View::View_ScriptInterface::instance() {
  static View_ScriptInterface table;
  return table;
}

View::View_ScriptInterface::View_ScriptInterface()
    : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {
  // Reading the attribute goes through clearColorAttrib and writing through setClearColorAttrib,
  // so both directions stay in the view's own methods.
  add(std::make_unique<
      orvix::kernel::AttribAccessor<View, AttribVec4, const AttribVec4&, AttribVec4>>(
      "clearcolor", "", &View::setClearColorAttrib, &View::clearColorAttrib));
}

namespace {

// One slot per step, sized by kCount and zeroed at start; a slot that is still null is skipped by
// runStep.
std::array<ScriptRegistration, static_cast<size_t>(EngineScriptStep::kCount)> g_steps{};
bool g_registered = false;
ViewReportHooks g_reportHooks;

// The index is not checked here, so the step must lie below kCount; SetEngineScriptStep does the
// checking when a slot is filled.
void runStep(EngineScriptStep step, lua_State* L) {
  if (ScriptRegistration run = g_steps[static_cast<size_t>(step)]) run(L);
}

// The view's post-effect target: its first extra camera, else the main one.
Camera& postEffectCamera(View& view) {
  // Only the front entry is looked at: with cameras {null, B} the main camera is chosen, not B.
  // Adding and removing an effect both pick the target here, so they reach the same camera only
  // while the front of the list stays the same.
  return view.cameras().empty() || view.cameras().front() == nullptr ? view.getMainCamera()
                                                                     : *view.cameras().front();
}

bool viewOpen(View& view, int width, int height, bool fullScreen, int parent) {
  // The script side passes plain ints, while open takes unsigned values; a negative number wraps,
  // so -1 arrives as 4294967295.
  return view.open(static_cast<uint32_t>(width), static_cast<uint32_t>(height), fullScreen,
                   static_cast<uint32_t>(parent));
}
int viewRun(View& view) { return view.run(); }
void viewAddPostEffect(View& view, const char* name) { postEffectCamera(view).addPostEffect(name); }
void viewRemovePostEffect(View& view, const char* name) {
  postEffectCamera(view).removePostEffect(name);
}
void viewClearPostEffect(View& view) { postEffectCamera(view).clearPostEffects(); }
bool viewAsynRender(const View& view) { return view.isAsynRender(); }
// Switching on starts the render thread. Switching off waits for that thread to end and then runs
// the leftover device jobs on the caller's thread, so the assignment can block. Assigning the
// current value does nothing.
void viewSetAsynRender(View& view, bool on) { view.setAsynRender(on); }
// The view is ignored because the setting belongs to the whole process: every view reports the
// same value.
bool viewVerticalSync(const View&) { return orvix::glrender::GetD3D9VerticalSync(); }
void viewSetVerticalSync(View& view, bool on) {
  // An unchanged value must not cost a device reset.
  if (on == orvix::glrender::GetD3D9VerticalSync()) return;
  orvix::glrender::SetD3D9VerticalSync(on);
  // The setting is stored before the reset, so a reset that reads it finds the new value. Without
  // a device it is only stored.
  if (view.getDevice() != nullptr) view.getDevice()->Reset();
}
// The level is just a switch: 0 gives the short form and any other number, 1 or 2 alike, passes
// true.
void viewReportDevice(View& view, int level) {
  if (view.getDevice() != nullptr) view.getDevice()->DumpResources(level != 0);
}
void viewReportRenderdatas(View&, int level) { RenderDatas::dumpRenderDatas(level != 0); }
void viewReportCharacter(View&) {
  if (g_reportHooks.characters != nullptr) g_reportHooks.characters();
}
void viewReportResource(View&, int level) { orvix::kernel::q5Resource::reportCache(level != 0); }
void viewReportGUI(View&) {
  if (g_reportHooks.gui != nullptr) g_reportHooks.gui();
}
void viewReportObject(View&, int level) { q5Kernel_ReportObjects(level != 0); }
void viewReportCollisionSystem(View&) { ReportOdeMemory(); }
void viewSaveTexture(View& view, const char* name, const char* path) {
  view.saveTexture(name, path);
}
// Gives null for an empty reference or an object that is no View. The result is a bare pointer
// that holds no reference, so the object must be kept alive elsewhere.
View* autorefToView(const AutorefObject& object) { return dynamic_cast<View*>(object.get()); }

}  // namespace

void SetEngineScriptStep(EngineScriptStep step, ScriptRegistration registration) {
  const auto index = static_cast<size_t>(step);
  // A value outside the enum is dropped; a negative one becomes a huge index in the cast and fails
  // the same test.
  if (index >= g_steps.size()) return;
  // Null is accepted and empties the slot, and the point is then marked as not filled. Steps run
  // only inside registerEngineScripts, so a slot filled after that has no effect.
  g_steps[index] = registration;
  orvix::kernel::MarkPointFilled(EngineScriptStepPointName(step), registration != nullptr);
}

void SetViewReportHooks(const ViewReportHooks& hooks) {
  // Hooks are merged member by member: a null member keeps what an earlier call set, so two
  // callers can each supply one hook, but none can be removed this way.
  if (hooks.characters != nullptr) g_reportHooks.characters = hooks.characters;
  if (hooks.gui != nullptr) g_reportHooks.gui = hooks.gui;
  if (hooks.characters != nullptr) orvix::kernel::MarkPointFilled("ViewReportHooks.characters");
  if (hooks.gui != nullptr) orvix::kernel::MarkPointFilled("ViewReportHooks.gui");
}

// Levels at or above the supported count become the highest supported one;
// with no supported level at all the level is 0, not count - 1.
void SetAntiAlias(uint32_t level) {
  const uint32_t count = orvix::glrender::GetRenderConfig()->maxMultisampleLevel;
  // With a count of 4 the levels are 0 to 3: 7 becomes 3, while 3 stays.
  if (level >= count) level = count > 0 ? count - 1 : 0;
  orvix::glrender::SetD3D9AntiAliasLevel(static_cast<int32_t>(level));
  // No view is passed in, so the device is looked up by its object name. If none is found the cast
  // yields null and the level is only stored.
  AutorefObject found = q5Kernel_FindObject("$RenderDevice");
  if (auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(found.get())) device->Reset();
}

void registerViewScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerViewScripts")) return;
  using luabind::class_;
  using luabind::def;
  // EnableStatThreadWait zeroes both wait counters when switching off as well as on, so a script
  // has to report before it switches off.
  luabind::module(L)[def("ReportStatThreadWait", &ReportStatThreadWait),
                     def("EnableStatThreadWait", &EnableStatThreadWait)];
  // luabind needs the base class registered before a derived one, so q5Object must be known to
  // this state by now. The free functions act as methods because their first parameter is the
  // view.
  luabind::module(L)[class_<View, orvix::kernel::q5Object>("OVView")
                         .def("open", &viewOpen)
                         .def("run", &viewRun)
                         .def("addPostEffect", &viewAddPostEffect)
                         .def("removePostEffect", &viewRemovePostEffect)
                         .def("clearPostEffect", &viewClearPostEffect)
                         .property("_bAsynRender", &viewAsynRender, &viewSetAsynRender)
                         .property("_bVerticalSync", &viewVerticalSync, &viewSetVerticalSync)
                         .def("reportDevice", &viewReportDevice)
                         .def("reportRenderdatas", &viewReportRenderdatas)
                         .def("reportCharacter", &viewReportCharacter)
                         .def("reportResource", &viewReportResource)
                         .def("reportGUI", &viewReportGUI)
                         .def("reportObject", &viewReportObject)
                         .def("reportCollisionSystem", &viewReportCollisionSystem)
                         .def("saveTexture", &viewSaveTexture)];
  luabind::module(L)[def("AutorefObject2View", &autorefToView)];
}

bool registerEngineScripts() {
  // A second call changes nothing and returns false.
  if (g_registered) return false;
  g_registered = true;
  // This comes before the Lua state is fetched, so it does not depend on there being one.
  InstallSharedRenderSteps();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return false;
  luabind::module(L)[luabind::def("SetAntiAlias", &SetAntiAlias)];
  orvix::script::regKernelScript(L);
  registerNodeScripts(L);
  registerSkin2Interface(L);
  // These steps are filled from outside through SetEngineScriptStep; an empty one is passed over
  // and the order of the others stays the same.
  runStep(EngineScriptStep::kEffects, L);
  runStep(EngineScriptStep::kWidget, L);
  runStep(EngineScriptStep::kDialogs, L);
  runStep(EngineScriptStep::kPopupMenu, L);
  registerViewScripts(L);
  registerSkin2Config(L);
  runStep(EngineScriptStep::kPostEffects, L);
  registerHilightScripts(L);
  // The script runs last, so that it can use the names bound by all the registrations above.
  LuaUtil::DoFile("/skin2/template/s2t_entry.lua");
  return true;
}

}  // namespace orvix::engine
