// The GM console's client-side targets as the client answers them: the
// main view's videos, camera paths and bloom, the effect and string
// tables, the script reloader and the kernel's dump; the others write
// their one Info line until their parts are built.
#include "client/game/world/gm_console_targets.h"

#include "client/characters/client_char_base.h"
#include "client/data/effect_res.h"
#include "client/data/string_res.h"
#include "client/scripts/script_reloader.h"
#include "client/view/my_view.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/exception_handler.h"

namespace cvgame::world {

bool GmConsoleTargets::playVideo(const std::string& file) {
  client::view::MyView* view = client::view::GetMainView();
  return view != nullptr && view->playVideo(file, nullptr, true, true);
}

bool GmConsoleTargets::playCameraPath(const std::string& file,
                                      orvix::engine::Ntransform* userNode) {
  client::view::MyView* view = client::view::GetMainView();
  if (view == nullptr) return false;
  const bool wasOn = view->cameraPathsOn();
  view->setCameraPathsOn(true);
  const bool played =
      view->playCameraPath(file.c_str(), userNode, {0.0f, 0.0f, 0.0f}, true, 500, false, 0);
  view->setCameraPathsOn(wasOn);
  return played;
}

void GmConsoleTargets::setBloom(bool on) {
  if (client::view::MyView* view = client::view::GetMainView())
    view->getMainCamera().setBloomEnabled(on);
}

void GmConsoleTargets::reloadEffectTable() { cvdata::CEffectRes::instance().LoadTeXiaoConfig(); }

void GmConsoleTargets::reloadStringTable() { cvdata::StringRes::instance().load(); }

bool GmConsoleTargets::renewScript(const std::string& file) {
  client::scripts::Script reloader;
  return reloader.renewCLua(file.c_str());
}

// The effects manager lies above the game object: the client's own
// targets run the file (client/shell).
bool GmConsoleTargets::runEffectScriptFile(const std::string&) {
  absent("runEffectScriptFile");
  return false;
}

int32_t GmConsoleTargets::addEffect(const std::string& name, CClientCharBase& user,
                                    CClientCharBase* target) {
  cvdata::CEffectRes& effects = cvdata::CEffectRes::instance();
  if (target != nullptr)
    return effects.AddEffect(name.c_str(), &user._vPosition, 1.0f, nullptr, nullptr, target);
  const orvix::math::Vector3f origin{0.0f, 0.0f, 0.0f};
  return effects.AddEffect(name.c_str(), &origin, user._vScale.x, nullptr, nullptr, &user);
}

int32_t GmConsoleTargets::addEffectAtUser(const std::string& name, CClientCharBase& user) {
  orvix::math::Matrix44f world;
  if (!user.getModelMatrix(world)) return -1;
  return cvdata::CEffectRes::instance().AddEffectAtMatrix(name.c_str(), world);
}

bool GmConsoleTargets::effectStopsItself(const std::string& name) {
  return cvdata::CEffectRes::instance().IsEffectAutoStop(name.c_str());
}

void GmConsoleTargets::setEffectLife(int32_t id, float seconds) {
  cvdata::CEffectRes::instance().SetEffectLife(id, seconds);
}

void GmConsoleTargets::togglePortrait3d() { absent("togglePortrait3d"); }

void GmConsoleTargets::showBattleBonus() { absent("showBattleBonus"); }

bool GmConsoleTargets::saveDump(const char* prefix) { return SaveADump(prefix); }

}  // namespace cvgame::world
