// The main view's script loading sequence.
#include "client/scripts/load_scripts.h"

#include <exception>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/config/user_config.h"
#include "client/scripts/load_const_values.h"
#include "orvix/engine/config.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/lua_util.h"

namespace client::scripts {
namespace {

using orvix::math::Vector3f;

// Brings the main view from an open window to a running client in one fixed order, with the script
// bindings put in before the first script runs. Constant values and the user configuration are
// loaded between the entry script and autoexec.lua, so the latter runs with both in place. Only a
// failed interface ends the sequence with false; the results of the script files are not looked
// at. An empty hook is passed over, or the view's own camera or render call takes its place.
constexpr const char* kShaderFolder = "/data/skin/shader";
constexpr float kFieldOfView = 0.7854f;
constexpr float kNear = 0.01f;
constexpr float kFar = 300.0f;

// The user configuration reads from the engine configuration's folders.
void readUserConfig() {
  const orvix::engine::Config& engine = orvix::engine::Config::instance();
  client::config::UserConfig& config = client::config::UserConfig::instance();
  // Starts from the present paths, so whatever else they hold is kept when only the two folders
  // are replaced.
  client::config::UserConfigPaths paths = config.paths();
  paths.userFolder = engine.getGameConfigPath();
  paths.engineFolder = engine.getConfigPath();
  config.setPaths(paths);
  config.readConfigXML();
}

// Viewport of the window, perspective, the look-at of start-up, and the
// camera joins the view's list.
void placeMainCamera(orvix::engine::View& view, const LoadScriptsHooks& hooks) {
  orvix::engine::Camera& camera = view.getMainCamera();
  const int width = view.getWindowWidth();
  const int height = view.getWindowHeight();
  camera.setViewport(0, 0, width, height);
  // The casts keep the fraction: 1024 by 768 gives about 1.33, where integer division would give
  // 1. A height of 0 takes 1.0 instead of dividing by zero.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  camera.setPerspective(kFieldOfView, aspect, kNear, kFar);
  const Vector3f eye(0.0f, 2.0f, 6.0f);
  const Vector3f target(0.0f, 1.0f, 0.0f);
  const Vector3f up(0.0f, 1.0f, 0.0f);
  if (hooks.setCameraLookAt)
    hooks.setCameraLookAt(eye, target, up);
  else
    camera.setLookAt(eye, target, up);
  // The list gets the address of the view's own camera, with no test for an earlier entry, so this
  // belongs to start-up and not to a later reset.
  view.cameras().push_back(&camera);
}

// An error of the text is logged by the manager; an exception from a
// binding it calls leaves its Error line and start-up goes on.
void runAfterAutoexec() {
  try {
    LuaManager::getInstance()->DoString(kAfterAutoexec);
  } catch (const std::exception& error) {
    orvix::kernel::LogError("[MyView::loadScripts] %s: %s\r\n", kAfterAutoexec, error.what());
  } catch (...) {
    orvix::kernel::LogError("[MyView::loadScripts] %s: unknown exception\r\n", kAfterAutoexec);
  }
}

}  // namespace

bool loadScripts(orvix::engine::View& view, const LoadScriptsHooks& hooks) {
  if (hooks.setIconAndTitle) hooks.setIconAndTitle();
  orvix::glrender::IRenderDevice* device = view.getDevice();
  if (device != nullptr) orvix::engine::loadShadersInDirectory(device, kShaderFolder);
  const std::string configFolder = orvix::engine::Config::instance().getConfigPath();
  // The file name is joined directly, so the folder must end in a separator. Leaving here means no
  // binding, script or camera has been set up.
  if (hooks.initializeInterface && !hooks.initializeInterface(configFolder + "guistyle.xml"))
    return false;
  installScriptValueBinding();
  cvbind::regAllLua();
  LuaUtil::DoFile(kEntryScript);
  loadLuaConstValue();
  readUserConfig();
  placeMainCamera(view, hooks);
  if (device != nullptr) device->EnableLighting(false, true);
  LuaUtil::DoFile((configFolder + "autoexec.lua").c_str());
  runAfterAutoexec();
  if (hooks.setCursorType) hooks.setCursorType(1);
  // The render thread comes last, when scripts, camera and lighting are done.
  if (hooks.startRenderThread)
    hooks.startRenderThread();
  else
    view.setAsynRender(true);
  return true;
}

}  // namespace client::scripts
