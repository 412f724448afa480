#pragma once
// The main view's script loading (MyView::loadScripts): shaders, the
// interface, every script binding, the entry script, the script
// configuration values, the user configuration, the main camera,
// "autoexec.lua" and the render thread, in that order. Main thread, once
// the display is open.
#include <functional>
#include <string>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class View;
}

namespace client::scripts {

// The steps that belong to other parts of the client; a null hook is
// skipped unless said otherwise.
struct LoadScriptsHooks {
  // The program's icon and the window title on the display window, the
  // loading's first two steps.
  std::function<void()> setIconAndTitle;
  // GUIManager::initialize with the view, its GUI HUD node and the style
  // file; false ends the loading before any script runs.
  std::function<bool(const std::string& styleFile)> initializeInterface;
  // MyView::setCameraLookAt; null: the main camera's own look-at.
  std::function<void(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                     const orvix::math::Vector3f& up)>
      setCameraLookAt;
  // CIconRes::setCursorType.
  std::function<void(int type)> setCursorType;
  // Starts the view's render thread; null: View::setAsynRender(true).
  std::function<void()> startRenderThread;
};

// The script entry file and the text run after "autoexec.lua".
inline constexpr const char* kEntryScript = "/script/client/entry.lua";
inline constexpr const char* kAfterAutoexec = "RenderQuality(0); SetViewFrustumPlane(0.2, 200);";

// Runs the loading sequence on the view. False only when the interface
// cannot be initialised; failing scripts are logged by the runtime and
// the loading goes on.
bool loadScripts(orvix::engine::View& view, const LoadScriptsHooks& hooks);

}  // namespace client::scripts
