// The program's registrations and its configuration's hooks.
#include "client/shell/program_wiring.h"

#include "client/characters/magic_effect_tuning.h"
#include "client/config/user_config.h"
#include "client/data/text_outputs.h"
#include "client/scripts/load_const_values.h"
#include "client/shell/char_preview.h"
#include "client/shell/movement_wiring.h"
#include "client/shell/preview_figure.h"
#include "client/shell/world_startup.h"
#include "client/view/my_view.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/scene_startup.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/net_tcp.h"

namespace client::shell {

// From here on client regions are narrowed by their polygon soups.
void RegisterClientClasses() {
  // This runs only when the startup that received the hooks calls registerClasses; building the
  // hooks registers nothing by itself.
  orvix::basic::RegisterImageClasses();
  orvix::glrender::RegisterRenderClasses();
  orvix::netio::NetIO_Init();
  orvix::engine::installSceneStartHooks();
  InstallWorldStartHooks();
  orvix::engine::registerEffectClasses();
  orvix::engine::registerAudioClasses();
  // A font system that fails to start is only logged. The GUI classes and nodes below are still
  // registered, so the program carries on past the failure.
  if (!q5Font_Init()) orvix::kernel::LogError("[InitClient] The font system did not start.\r\n");
  orvix::engine::RegisterGUIClasses();
  orvix::engine::RegisterGUINodeClasses();
}

InitClientHooks ProgramInitClientHooks() {
  InitClientHooks hooks;
  hooks.registerClasses = RegisterClientClasses;
  // The caller must pass six values, since the array size in the parameter is not checked by the
  // language. They reach setLayoutSizes in the same order.
  hooks.limitCharacterTextures = [](const int32_t sizes[6]) {
    orvix::engine::CharacterRenderCv::setLayoutSizes(sizes[0], sizes[1], sizes[2], sizes[3],
                                                     sizes[4], sizes[5]);
  };
  return hooks;
}

// Fills one field of hooks the caller already holds and leaves the others as they are.
void AddRemoteStoreHooks(DisplayHooks& hooks) {
  hooks.startPreDownload = [] {
    // A false result is not an error here: it is logged as information and nothing is passed back
    // to the caller.
    if (!q5Kernel_StartPreDownload())
      orvix::kernel::LogInfo(
          "[AppStart] No remote store: nothing is fetched in the background.\r\n");
  };
}

void WireUserConfigAndScriptValues(client::view::MyView& view) {
  client::config::UserConfigHooks config;
  // The chat log takes its system lines through the string table's point.
  config.addSysLog = &cvdata::OutputChatSystemLine;
  client::config::UserConfig::instance().setHooks(config);
  client::scripts::ScriptValueHooks values;
  // The view is looked up when a script adds a file, not captured here, so the call goes to
  // whatever GetMainView returns at that moment.
  values.addBattleMusicFile = [](const char* file) {
    client::view::GetMainView()->addBattleMusicFile(file);
  };
  // Adds its entries to the same local struct, so it has to come before setScriptValueHooks hands
  // that struct over.
  AddMovementScriptHooks(values);
  values.readMagicEffectValues = &client::characters::g_LoadMagicEffect_Mode_0_Config;
  client::scripts::setScriptValueHooks(values);
  // Captures nothing and asks for the configuration singleton at the time of saving, so it holds
  // no reference to the locals of this function.
  view.services().saveUserConfig = [] { client::config::UserConfig::instance().saveConfigXML(); };
}

void WireCharacterPreview() { CCharPreview::SetDefaultMaker(&MakePreviewFigure); }

}  // namespace client::shell
