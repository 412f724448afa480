// cv_clients: the game client. The launcher starts it with the name of the
// launch block as its only argument.
#include <memory>
#include <string>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/bindings/item_functions.h"
#include "client/bindings/record_classes.h"
#include "client/bindings/world_functions.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/char_table_points.h"
#include "client/characters/character_script.h"
#include "client/characters/client_pet_data.h"
#include "client/data/maps/level_res.h"
#include "client/dialogs/character/skill_action_bar_script.h"
#include "client/dialogs/character/skill_book_functions.h"
#include "client/dialogs/social/friend_scripts.h"
#include "client/game/home/client_home_script.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_script.h"
#include "client/hud/common/network_delay_scripts.h"
#include "client/hud/common/resurrection_scripts.h"
#include "client/hud/maps/small_map_script.h"
#include "client/hud/maps/world_map_binding.h"
#include "client/hud/settings/system_menu_scripts.h"
#include "client/scripts/load_scripts.h"
#include "client/shell/audio_wiring.h"
#include "client/shell/char_effects_wiring.h"
#include "client/shell/client_display.h"
#include "client/shell/client_globals.h"
#include "client/shell/client_startup.h"
#include "client/shell/cursor_wiring.h"
#include "client/shell/dialog_bindings.h"
#include "client/shell/effects_wiring.h"
#include "client/shell/escaped_exception.h"
#include "client/shell/game_wiring.h"
#include "client/shell/guild_wiring.h"
#include "client/shell/init_client.h"
#include "client/shell/interface_input.h"
#include "client/shell/level_sound_wiring.h"
#include "client/shell/login_wiring.h"
#include "client/shell/map_wiring.h"
#include "client/shell/message_box_wiring.h"
#include "client/shell/move_event_wiring.h"
#include "client/shell/new_char_functions.h"
#include "client/shell/pet_group_wiring.h"
#include "client/shell/point_census.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/portrait_wiring.h"
#include "client/shell/program_wiring.h"
#include "client/shell/quest_callout_wiring.h"
#include "client/shell/script_message_wiring.h"
#include "client/shell/script_object_wiring.h"
#include "client/shell/script_runtime_wiring.h"
#include "client/shell/settings_wiring.h"
#include "client/shell/sms_settings_wiring.h"
#include "client/shell/toolbar_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "platform/locale.h"
#include "script/lua_manager.h"

namespace {

// The engine's script interface (with the interface toolkit's widget and
// dialog classes) is step 2 of the master registration; the message box
// functions join the client's functions in step 13; the actor table, the
// character classes and the game object's class "CGame" take their own
// steps.
void engineScriptStep() { orvix::engine::registerEngineScripts(); }
void messageBoxScriptStep() {
  orvix::engine::registerMsgBoxScripts(LuaManager::getInstance()->getCurrentState());
}
// The resurrection select dialog's class and global.
void resurrectionScriptStep() {
  client::hud::RegisterResurrectionScripts(LuaManager::getInstance()->getCurrentState());
}
void installScriptRegistrations() {
  orvix::engine::InstallGUIScriptSteps();
  cvbind::setBindingStep(2, &engineScriptStep);
  cvbind::setBindingStep(13, &messageBoxScriptStep);
  client::characters::installActorLuaBinding();
  client::characters::installCharacterLuaBinding();
  client::characters::installClientNPCLuaBinding();
  client::characters::installPetLuaBinding();
  client::shell::InstallPetGroupBinding();
  client::shell::InstallScriptObjectBindings();
  client::shell::InstallSmsSettingsBindings();
  client::hud::installActionBarLuaBinding();
  client::dialogs::installSkillActionBarLuaBinding();
  client::shell::InstallDialogBindings();
  cvgame::home::InstallClientHomeBindings();
  cvbind::setBindingStep(client::hud::kResurrectionBindingStep, &resurrectionScriptStep);
  client::hud::installWorldMapBinding();
  client::hud::installSmallMapBinding();
  cvgame::world::installGameLuaBinding();
  cvgame::world::installGameCharFunctions();
  cvgame::world::installGamePlayerFunctions();
  client::dialogs::installSkillBookFunctions();
  client::shell::installNewCharFunctions();
  client::shell::InstallSelectScreenBindings();
  cvbind::installWorldFunctions();
  // The friend list's functions, after the chat's.
  client::dialogs::installFriendFunctions();
  // "GetGuildPlayerList".
  client::shell::installGuildFunctions();
  client::hud::installSystemMenuScripts();
  cvbind::installItemFunctions();
  client::shell::WireItemProcesses();
  cvbind::installRecordClasses();
  client::characters::installCharacterTablePoints();
  // "FPS" and "getAverageDelay".
  client::hud::installNetworkDelayScripts();
  // The sound table hears at the main camera and follows characters of
  // the game in its in-game stage.
  client::characters::SoundWorldHooks sound;
  sound.listener = [] {
    client::view::MyView* view = client::view::GetMainView();
    if (view == nullptr) return orvix::math::Vector3f(0.0f, 0.0f, 0.0f);
    const float* camera = view->getMainCamera().getViewMatrix();
    return orvix::math::Vector3f(camera[3], camera[7], camera[11]);
  };
  sound.inGame = [] { return client::view::GetGameStage() == client::view::GAMESTAGE_GAME; };
  sound.lookup = [](const cvdata::SoundEntity& entity) -> client::characters::CClientCharBase* {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr
               ? game->LookupChar(entity.kind, orvix::kernel::bxMPID::fromValue(entity.id))
               : nullptr;
  };
  client::characters::setSoundWorldHooks(std::move(sound));
}

}  // namespace

int main(int argc, char** argv) {
  platform::initialiseProcessLocale();
  // Before the kernel starts and before the script manager's first use.
  client::shell::WireScriptRuntime();
  client::shell::LogUncaughtExceptions();
  client::shell::ClientGlobalsHooks globalsHooks;
  globalsHooks.makeMainView = [] {
    return std::shared_ptr<void>(&client::view::BuildMainView(),
                                 [](void*) { client::view::DestroyMainView(); });
  };
  client::shell::ClientGlobals& globals = client::shell::BuildClientGlobals(globalsHooks);
  // An exception that leaves start-up or the message loop ends the client
  // with exit code 3, after its line in the log.
  return client::shell::RunOrTerminate([&] {
    globals.link.AttachFromEnvironment();
    client::shell::DeclareClientPoints();
    client::view::MyView& view = *client::view::GetMainView();
    view.setConnection(globals.connection.get());
    client::view::RegisterViewHandlers(view);
    client::shell::WireUserConfigAndScriptValues(view);
    client::shell::WireSettingsPages(view);
    client::shell::WireToolbars();
    client::shell::WirePortraits();
    client::shell::WireMaps();
    client::shell::ConnectInterfaceInput(view);
    installScriptRegistrations();
    const client::shell::ClientStartup* started = nullptr;
    client::shell::LoginWiringOptions loginOptions;
    loginOptions.loginGroupTask = [&started] {
      return started != nullptr ? started->loginGroupTask() : 0u;
    };
    client::shell::WireLoginScreens(view, std::move(loginOptions));
    client::shell::WireMessageBoxes(view);
    // The game object: the view creates it when the world entry comes.
    client::shell::WireGameObject(view);
    client::shell::WireScriptMessages(view);
    client::shell::WireQuestCallouts();
    client::shell::WireMoveEvents(view);
    client::shell::WireCharacterPreview();
    client::shell::WireEffects(view.services());
    client::shell::WireCharacterEffects();
    // The audio device, the listener and the sound table's sources.
    client::shell::WireAudio(view);
    // The shown level's music list and ambient sounds.
    client::shell::WireLevelSounds(view, client::shell::ClientLevelSounds());
    // The steps of the subsystems that have landed; the others take their
    // failure path.
    client::shell::StartupSteps steps;
    // The player sees why the client does not start.
    steps.showOwnerlessBox = &client::shell::ShowOwnerlessBox;
    steps.startWebServices = [&globals](const client::shell::LaunchParams& params) {
      return globals.heartbeat->StartHeartBeat(
          [&params](const std::string& key) { return params.Get(key); },
          globals.connection->sAccount);
    };
    steps.initClient = [](client::shell::ClientStartup& startup) {
      client::shell::InitClient(startup, client::shell::ProgramInitClientHooks());
    };
    client::shell::DisplayHooks displayHooks;
    displayHooks.initialize = [&view] { return view.initialize(); };
    displayHooks.hudNode = [&view] { return view.getHudGUI(); };
    client::shell::AddRemoteStoreHooks(displayHooks);
    displayHooks.startLogin = [&view] { client::shell::StartLoginStage(view); };
    displayHooks.markStarted = [&view] { view.setStarted(); };
    displayHooks.loadScripts = [&view, &started] {
      // The display page takes the window before the user settings are read.
      client::shell::WireDisplayPage(view, started->settings().embed);
      client::shell::UseViewDeviceForIcons(view);
      client::scripts::LoadScriptsHooks hooks;
      hooks.setCursorType = &client::shell::SetClientCursor;
      // The interface lives under the GUI HUD.
      hooks.initializeInterface = [&view](const std::string& styleFile) {
        auto* hud = dynamic_cast<orvix::engine::Group*>(view.getHudGUI());
        return orvix::engine::GUIManager::instance().initialize(view.getDevice(), view.getWindow(),
                                                                hud, styleFile.c_str());
      };
      hooks.setCameraLookAt =
          [&view](const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                  const orvix::math::Vector3f& up) { view.setCameraLookAt(eye, target, up); };
      if (!client::scripts::loadScripts(view, hooks)) return false;
      // The user settings are read: the window takes its kept mode.
      client::shell::StartWindowed(started->settings().embed);
      return true;
    };
    client::shell::ClientDisplay display(view, std::move(displayHooks));
    display.fill(steps, globals.watchdog);
    view.services().fitEmbeddedWindow = [&display] { return display.FitEmbeddedWindow(); };
    view.services().endProcess = [&display, &globals] {
      display.releaseStatusText();
      cvdata::CLevelRes::instance().joinLoader();
      client::shell::EndClientProcess(globals.watchdog);
    };
    client::shell::ClientStartup startup(globals.link, globals.watchdog, steps,
                                         client::shell::LauncherClosedBeforeReady,
                                         globals.connection.get());
    started = &startup;
    const int code = startup.AppStart(std::vector<std::string>(argv + 1, argv + argc));
    client::shell::DestroyClientGlobals();
    return code;
  });
}
