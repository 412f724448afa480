#pragma once
// The engine's master script registration and the view's script class.
// The steps of layers above the scene are registration points, filled by
// those layers at start-up; an empty step is skipped.
#include <cstdint>

struct lua_State;

namespace orvix::engine {

using ScriptRegistration = void (*)(lua_State* L);

// The steps of registerEngineScripts that other layers fill, in the order
// it runs them (between its own steps).
enum class EngineScriptStep : int {
  kEffects = 0,  // "SEMgr", "g_SEMgr"
  kWidget,       // "GUIWidget"
  kDialogs,      // "GUIEvent", "CDlgLua", "CDlgSingleton", "CDlgBase"
  kPopupMenu,    // "CDlgPopMenu"
  kPostEffects,  // "DoF_SetParam", "HDR_...", "Bloom_..."
  kCount
};
void SetEngineScriptStep(EngineScriptStep step, ScriptRegistration registration);

// Reports of areas above the scene ("reportCharacter", "reportGUI"). Each
// area installs its own entry: the entries given replace those held, and
// the empty ones leave the held ones in place.
struct ViewReportHooks {
  void (*characters)() = nullptr;
  void (*gui)() = nullptr;
};
void SetViewReportHooks(const ViewReportHooks& hooks);

// First joins the shared render resources to the frame
// (InstallSharedRenderSteps, view.h). In order: "SetAntiAlias", the kernel's classes, the node
// classes, the Skin2 classes, effects, the widget, dialogs, the popup menu, "OVView",
// "Skin2Config", the post effects, the highlight functions; then runs
// "/skin2/template/s2t_entry.lua". The first call only; later calls return
// false at once.
bool registerEngineScripts();

// "SetAntiAlias": stores the level (bounded by the supported levels, 0 when
// there are none) and resets the render device when one is registered.
void SetAntiAlias(uint32_t level);

// "ReportStatThreadWait", "EnableStatThreadWait", "OVView" and
// "AutorefObject2View".
void registerViewScripts(lua_State* L);

}  // namespace orvix::engine
