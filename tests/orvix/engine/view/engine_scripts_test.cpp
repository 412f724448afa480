// The engine's script registration: its order with the other layers' steps
// and the template entry script last, once per process; "OVView" from Lua.
#include <lua.h>

#include <fstream>
#include <luabind/luabind.hpp>

#include "camera_view_fixture.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "shared_render_steps_removal.h"
#include "support/capture_appender.h"
#include "support/fresh_run.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::EngineScriptStep;

// The steps are plain functions that capture nothing, so their notes reach the test through this
// one shared list. Nothing empties it, so a step that ran twice would show as an extra entry.
std::vector<std::string>& registrationOrder() {
  static std::vector<std::string> order;
  return order;
}

// Each step notes its name and which of the engine's own classes exist.
template <int Step>
void noteStep(lua_State* L) {
  // Step is a template argument so that each step gets its own function pointer while sharing this
  // body. The names must stay in the order in which the test pairs noteStep<0> to noteStep<4> with
  // the engine's steps.
  static const char* const kNames[] = {"effects", "widget", "dialogs", "popup", "post"};
  luabind::object globals = luabind::globals(L);
  std::string entry = kNames[Step];
  // The names are probed in this fixed order, so the text shows what exists, not the order it was
  // registered in. Step 0 finding the first two gives "effects SetAntiAlias OVNode".
  for (const char* name :
       {"SetAntiAlias", "OVNode", "OVView", "Skin2Config", "Hilight_SetEmission"})
    if (luabind::type(globals[name]) != LUA_TNIL) entry += std::string(" ") + name;
  registrationOrder().push_back(entry);
}

// The text must be a Lua expression, since it is wrapped in an assignment to a global that is then
// read back. A chunk that fails gives false, as do nil and false; the number 0 counts as true in
// Lua.
bool globalIsTrue(const char* text) {
  const std::string chunk = std::string("engine_probe = (") + text + ")";
  if (!LuaManager::getInstance()->DoString(chunk.c_str())) return false;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "engine_probe");
  const bool value = lua_toboolean(L, -1) != 0;
  // Takes the value off again, because the manager's Lua state is shared and must keep its stack
  // level.
  lua_pop(L, 1);
  return value;
}

// Takes off the steps the test set and the frame steps the registration joined.
class EngineScriptsTest : public CameraViewTest {
 protected:
  void TearDown() override {
    // The steps outlive the test, so each slot is set back to null.
    for (int step = 0; step < static_cast<int>(EngineScriptStep::kCount); ++step)
      orvix::engine::SetEngineScriptStep(static_cast<EngineScriptStep>(step), nullptr);
    removeSharedRenderSteps();
    CameraViewTest::TearDown();
  }
};

// The registration's first call of the process does the work.
TEST_F(EngineScriptsTest, RegistersInOrderThenRunsTheTemplateEntryOnce) {
  // Only one call per process registers anything, so an earlier one would make the first
  // expectation below fail.
  if (!inFreshRunOfThisTest()) return;
  TempDir disk;
  std::filesystem::create_directories(disk.path() / "template");
  // The temporary stream closes at the end of this statement, so the script is on disk before
  // registration reads it. The counter starts from nil: one run leaves 1, a second would leave 2.
  std::ofstream(disk.path() / "template" / "s2t_entry.lua")
      << "s2t_runs = (s2t_runs or 0) + 1\n"
         "s2t_saw_view = OVView ~= nil and Skin2Config ~= nil\n"
         "s2t_saw_hilight = Hilight_SetEmission ~= nil and Hilight_SetGlowExpon ~= nil and\n"
         "  Hilight_SetGlowColor ~= nil\n";
  q5Kernel_CreateDirectory("/skin2");
  ASSERT_TRUE(q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()));
  orvix::engine::SetEngineScriptStep(EngineScriptStep::kEffects, &noteStep<0>);
  orvix::engine::SetEngineScriptStep(EngineScriptStep::kWidget, &noteStep<1>);
  orvix::engine::SetEngineScriptStep(EngineScriptStep::kDialogs, &noteStep<2>);
  orvix::engine::SetEngineScriptStep(EngineScriptStep::kPopupMenu, &noteStep<3>);
  orvix::engine::SetEngineScriptStep(EngineScriptStep::kPostEffects, &noteStep<4>);

  EXPECT_TRUE(orvix::engine::registerEngineScripts());
  EXPECT_FALSE(orvix::engine::registerEngineScripts());  // registers nothing, runs nothing
  // The mount lasts through both calls, so a second run of the entry script would find its file
  // and be counted.
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");

  // OVView and Skin2Config first appear in the last note, so they are registered between the popup
  // and post steps. Hilight_SetEmission is in none of them, so it comes later still.
  EXPECT_EQ(registrationOrder(),
            (std::vector<std::string>{"effects SetAntiAlias OVNode", "widget SetAntiAlias OVNode",
                                      "dialogs SetAntiAlias OVNode", "popup SetAntiAlias OVNode",
                                      "post SetAntiAlias OVNode OVView Skin2Config"}));
  EXPECT_TRUE(globalIsTrue("s2t_runs == 1"));
  EXPECT_TRUE(globalIsTrue("s2t_saw_view"));
  // The highlight functions come after the post effects, before the entry.
  EXPECT_TRUE(globalIsTrue("s2t_saw_hilight"));

  // "OVView" from Lua.
  FrameDevice device;
  FrameWindow window(16, 16);
  // Declared after the device and window, so it is destroyed before them.
  HeldView view;
  view.attach(&device, &window);
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // Luabind picks the Lua class from the static pointer type, hence the cast to the engine's View.
  // Lua gets a plain pointer and does not own the view.
  luabind::globals(L)["view"] = static_cast<orvix::engine::View*>(&view);
  EXPECT_TRUE(globalIsTrue("view._bAsynRender == false"));
  // The flip is built from the current value, so the first assignment is a real change whatever
  // the setting was: true gives "false". The second repeats it, which leaves one Reset in all.
  const bool vsync = orvix::glrender::GetD3D9VerticalSync();
  const std::string flip = std::string("view._bVerticalSync = ") + (vsync ? "false" : "true");
  ASSERT_TRUE(LuaManager::getInstance()->DoString(flip.c_str()));
  ASSERT_TRUE(LuaManager::getInstance()->DoString(flip.c_str()));  // same value: no reset
  EXPECT_EQ(device.callsStartingWith("Reset").size(), 1u);
  // The setting is global, so the value found at the start is put back.
  orvix::glrender::SetD3D9VerticalSync(vsync);
  CaptureAppender log;
  ASSERT_TRUE(LuaManager::getInstance()->DoString("view:reportCollisionSystem()"));
  EXPECT_TRUE(log.contains("ODE memory use "));
  EXPECT_TRUE(globalIsTrue("AutorefObject2View(AutorefObject()) == nil"));
  EXPECT_TRUE(globalIsTrue("EnableStatThreadWait(true) > 0"));
  ASSERT_TRUE(LuaManager::getInstance()->DoString("ReportStatThreadWait()"));
  EXPECT_TRUE(log.contains("MainThread wait 0 ticks"));

  // With extra cameras the post effects go to the first of them only.
  orvix::engine::Camera first, second;
  view.cameras() = {&first, &second};
  ASSERT_TRUE(LuaManager::getInstance()->DoString("view:addPostEffect('PostEffectGray')"));
  // The list holds addresses of locals that are destroyed before the view, so it is emptied first.
  view.cameras().clear();
  EXPECT_TRUE(first.hasCollectors());
  EXPECT_FALSE(second.hasCollectors());
  EXPECT_FALSE(view.getMainCamera().hasCollectors());
  // The Lua global would outlive the local view and keep a dangling pointer.
  luabind::globals(L)["view"] = luabind::nil;
}

}  // namespace
}  // namespace orvix::test
