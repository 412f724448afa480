// The system menu and its pages: their sections of config.xml, their sinks
// in the engine and the game, and the start-up's window.
#include "client/shell/settings_wiring.h"

#include <luabind/luabind.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "client/characters/client_char_user.h"
#include "client/config/user_config.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/settings_sections.h"
#include "client/hud/settings/system_menu.h"
#include "client/scripts/cached_functions.h"
#include "client/shell/portrait_wiring.h"
#include "client/view/my_view.h"
#include "client/view/view_services.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::shell {
namespace {

constexpr uint32_t kWaterTechnique = 5;
constexpr int32_t kStateDead = 12;

// An effect without its subsystem: the first call of each name says so.
void emptyPoint(const char* name) {
  static std::set<std::string> said;
  // insert reports false in second when the name is already in the set, so a setting applied many
  // times logs one line.
  if (!said.insert(name).second) return;
  orvix::kernel::LogInfo("[CDlgSystem] %s: not in the client yet, nothing applied.\r\n", name);
}

// Asked afresh at every use, since there may be no current game while the settings are open;
// callers have to test for null.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

}  // namespace

// ---- sound ----

void EngineSoundSinks::setMusicVolume(float volume) {
  orvix::engine::BGMusic::instance().setVolume(volume);
}

void EngineSoundSinks::setMusicDisabled(bool disabled) {
  orvix::engine::BGMusic::instance().setDisabled(disabled);
}

void EngineSoundSinks::restartMusic() { view_.switchBgmMusic(nullptr, false); }

void EngineSoundSinks::setSoundVolume(float volume) {
  orvix::engine::audManager::instance()->setMasterVolume(volume);
}

void EngineSoundSinks::tryPlayBattleBgm() {
  // Without a game or a user the call does nothing, so the sound page also works before the world
  // is entered.
  if (game() != nullptr && game()->getUser() != nullptr) game()->getUser()->tryPlayBattleBgm(true);
}

void EngineSoundSinks::saveUserConfig() { client::config::UserConfig::instance().saveConfigXML(); }

// ---- display ----

void EngineDisplaySinks::setCharacterDetail(float factor) {
  orvix::engine::SetCharacterDetailFactor(factor);
}

void EngineDisplaySinks::setAnimationOptimisation(float factor) {
  orvix::engine::SetCharacterAnimationDistance(factor);
}

void EngineDisplaySinks::setResourceCacheLimit(int limit) {
  orvix::kernel::q5Resource::setCacheSize(limit);
}

void EngineDisplaySinks::setFrameSleep(int milliseconds) {
  // The clamp comes before the conversion to unsigned: -1 would otherwise become 4294967295
  // milliseconds.
  view_.setFrameSleep(static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0));
}

void EngineDisplaySinks::setFarDistance(float distance) {
  // setPerspective takes all four values, so the camera's own angle, aspect and near plane are
  // passed back and the far plane alone changes.
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setPerspective(camera.fovY, camera.aspect, camera.nearPlane, distance);
}

int EngineDisplaySinks::multisampleLevel() { return orvix::glrender::GetD3D9AntiAliasLevel(); }

int EngineDisplaySinks::multisampleLevels() {
  return static_cast<int>(orvix::glrender::GetRenderConfig()->maxMultisampleLevel);
}

void EngineDisplaySinks::resetMultisampleLevel(int level) {
  // Negative levels become 0 before the conversion, which would turn them into huge unsigned
  // values.
  orvix::engine::SetAntiAlias(static_cast<uint32_t>(level > 0 ? level : 0));
}

void EngineDisplaySinks::setCullDistance(float distance) {
  orvix::engine::Config::instance().setCullDistance(distance);
}

void EngineDisplaySinks::setGrassDistance(float) { emptyPoint("grass distance"); }
void EngineDisplaySinks::setTextureDetail(int) { emptyPoint("texture detail level"); }
void EngineDisplaySinks::setCharacterTextureDetail(int) {
  emptyPoint("characters' texture detail level");
}

void EngineDisplaySinks::setEffectDensity(float density) {
  orvix::engine::g_fEffectDensity = density;
}

// Calls the script function RenderQuality if the scripts define it. The global is looked up at
// each call, so a later redefinition takes effect; without a Lua state, or when the global is no
// function, nothing is called.
void EngineDisplaySinks::callRenderQuality(int quality) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const luabind::object function = luabind::globals(L)["RenderQuality"];
  if (luabind::type(function) != LUA_TFUNCTION) return;
  // ScriptCall gets a name for the call and the call itself as a lambda. function is captured by
  // reference and has to stay alive while the lambda runs.
  orvix::script::ScriptCall(
      "[CDlgSystem_DisplayConfig::applySetting] RenderQuality",
      [&function, quality](lua_State*) { luabind::call_function<void>(function, quality); });
}

void EngineDisplaySinks::setPolygonShadow(bool) { emptyPoint("MyView::setPolygonShadow"); }

void EngineDisplaySinks::setHighQualityShadow(bool on) {
  orvix::engine::Skin2Config::getInstance().setShadowHighQuality(on);
}

void EngineDisplaySinks::setWaterTechnique(const char* technique) {
  orvix::engine::Skin2Config::getInstance().SetTechName(kWaterTechnique, technique);
}

void EngineDisplaySinks::setBloom(bool on) { view_.getMainCamera().setBloomEnabled(on); }

int EngineDisplaySinks::gameStage() { return client::view::GetGameStage(); }

bool EngineDisplaySinks::playerDead() {
  // Both the game and its user may be missing, for example before the world is entered; the player
  // then counts as not dead.
  const client::characters::CClientCharUser* user = game() != nullptr ? game()->getUser() : nullptr;
  return user != nullptr && user->_eState == kStateDead;
}

void EngineDisplaySinks::addSoulEffect() { view_.addSoulEffect(); }
void EngineDisplaySinks::removeSoulEffect() { view_.removeSoulEffect(); }

void EngineDisplaySinks::setPostEffect(const char* name, bool on) {
  if (on)
    view_.getMainCamera().addPostEffect(name);
  else
    view_.getMainCamera().removePostEffect(name);
}

void EngineDisplaySinks::setCameraPathsEnabled(bool enabled) { view_.setCameraPathsOn(enabled); }

void EngineDisplaySinks::setGuiScale(float scale) {
  orvix::engine::SetGUIScale(scale);
  // Must follow SetGUIScale: the dialogs are laid out again so that they take up the new scale.
  orvix::engine::CDlgMgr::instance().relayoutAll();
}

int EngineDisplaySinks::cameraMode() { return client::hud::actionBarWorld().playerCameraMode(); }

void EngineDisplaySinks::setCameraMode(int mode) {
  // The mode is cut to one byte, so values outside 0 to 255 would wrap: 256 would arrive as 0.
  client::hud::actionBarWorld().setCameraMode(static_cast<uint8_t>(mode));
}

void EngineDisplaySinks::saveUserConfig() {
  client::config::UserConfig::instance().saveConfigXML();
}

void EngineDisplaySinks::callDisplayConfigSaved() {
  // An empty reference (the scripts never defined it) has no state to
  // ask for its type.
  const int index = client::scripts::cachedFunctionIndex("GAME_TIME.onDisplayConfigSave");
  // Tested before the reference below is used, so a missing handler ends the call quietly.
  if (!client::scripts::isCachedFunctionDefined(index)) return;
  const luabind::object& function = client::scripts::cachedFunction(index);
  orvix::script::ScriptCall("[CDlgSystem_DisplayConfig::save] GAME_TIME.onDisplayConfigSave",
                            [&function](lua_State*) { luabind::call_function<void>(function); });
}

// ---- game options ----

void EngineGameOptionSinks::updateUserNameShow(bool shown) {
  if (game() != nullptr) game()->updateUserNameShow(shown ? 1 : 0);
}

// The inner call goes to the free function of the portrait wiring, whose name differs in its
// capital S; it is not a recursion.
void EngineGameOptionSinks::setPortraitBloodShown(bool shown) { SetPortraitBloodShown(shown); }

void EngineGameOptionSinks::updatePlayersNameShow(bool shown) {
  if (game() != nullptr) game()->updatePlayersNameShow(shown ? 1 : 0);
}

void EngineGameOptionSinks::updateNPCsNameShow(bool shown) {
  if (game() != nullptr) game()->updateNPCsNameShow(shown ? 1 : 0);
}

void EngineGameOptionSinks::setNPCsOption(bool) { emptyPoint("CGame::setNPCsOption"); }
void EngineGameOptionSinks::refreshTeamTitles() { emptyPoint("CGame::refreshTeamTitles"); }

// Without a game other players count as shown, so a page opened early displays that as its value.
bool EngineGameOptionSinks::showOtherPlayers() {
  return game() == nullptr || game()->m_bShowOtherPlayer != 0;
}

void EngineGameOptionSinks::setShowOtherPlayers(bool shown) {
  if (game() != nullptr) game()->setShowOtherPlayer(shown);
}

// The game's own flag wins while there is a game; otherwise the value kept by setShowOtherPets
// answers.
bool EngineGameOptionSinks::showOtherPets() {
  return game() != nullptr ? game()->m_bShowOtherPet != 0 : showOtherPets_;
}

// Without a game the switch is kept here.
void EngineGameOptionSinks::setShowOtherPets(bool shown) {
  // Stored in both cases, so the last choice made through this sink is still known once the game
  // is gone.
  showOtherPets_ = shown;
  if (game() != nullptr) game()->setShowOtherPet(shown);
}

// ---- wiring ----

void WireSettingsPages(client::view::MyView& view) {
  // The sections tell the user configuration which page settings it works with, while the page
  // sinks save through the same UserConfig instance.
  client::config::UserConfig::instance().setSections(client::hud::settingsPageSections());
  client::hud::CDlgSystem_ChatConfig::setSaveUserConfig(
      [] { client::config::UserConfig::instance().saveConfigXML(); });
  static std::unique_ptr<EngineSoundSinks> sound;
  // setSinks gets a bare pointer, so the object lives in a static. On a second call this
  // assignment destroys the old sinks, and the page must be given the new pointer right after it.
  sound = std::make_unique<EngineSoundSinks>(view);
  client::hud::CDlgSystem_SoundConfig::setSinks(sound.get());
  // These sinks need no view, so one object serves for the whole run and keeps its showOtherPets_
  // value across repeated wiring.
  static EngineGameOptionSinks options;
  client::hud::CDlgSystem_GameConfig::setSinks(&options);
  client::hud::SystemMenuServices menu;
  menu.exitGame = [] {
    if (game() != nullptr) game()->quitGame();
  };
  menu.backToSelect = [] { emptyPoint("CGame::backToSelect"); };
  client::hud::CDlgSystem::setServices(menu);
}

// Gives the display page its sinks and the services of the render window. As with the sound sinks,
// the static owns the object and the page holds a bare pointer to it.
void WireDisplayPage(client::view::MyView& view, bool embedded) {
  static std::unique_ptr<EngineDisplaySinks> sinks;
  sinks = std::make_unique<EngineDisplaySinks>(view);
  // The cast gives null when the view's window is no PlatformRenderWindow, and that null is handed
  // on to renderWindowServices.
  client::hud::DisplayModeServices modes = client::hud::renderWindowServices(
      dynamic_cast<orvix::glrender::PlatformRenderWindow*>(view.getWindow()));
  // Set on the finished services before they are moved into the page, since modes is not to be
  // used after the move.
  modes.embedded = embedded;
  client::hud::CDlgSystem_DisplayConfig::setServices(sinks.get(), std::move(modes));
}

// An embedded client leaves the window as it is, and the display dialog is then not even requested
// through Instance.
void StartWindowed(bool embedded) {
  if (!embedded) client::hud::CDlgSystem_DisplayConfig::Instance()->startWindowed();
}

}  // namespace client::shell
