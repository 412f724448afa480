// Arbitrary XML as the user settings' four sections ("gameconfig",
// "chatconfig", "soundconfig", "displayconfig" below "root"), handed by the
// shell's reader to the four pages, written by them into the shell's fresh
// document, printed, parsed and read again, headless. Every kept value lies in its range after the
// first reading, and the second reading keeps exactly what the writing held (a kept volume below 1
// is raised to 1 by the writing itself).
#include <tinyxml.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/settings_sections.h"
#include "client/hud/settings/sound_config.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/xml_text.h"
#include "support/temp_dir.h"

namespace {

using namespace client::hud;

void fail(const char* what) {
  std::fprintf(stderr, "user settings invariant broken: %s\n", what);
  std::abort();
}

struct Kept {
  std::string account;
  std::array<std::string, CDlgSystem_ChatConfig::kTexts> chat;
  std::array<int, CDlgSystem_SoundConfig::kValues> sound{};
  std::array<int, CDlgSystem_DisplayConfig::kSettingCount> display{};
  bool operator==(const Kept&) const = default;
};

Kept kept() {
  Kept out;
  out.account = CDlgSystem_GameConfig::Instance()->rememberedAccount;
  for (int i = 0; i < CDlgSystem_ChatConfig::kTexts; ++i)
    out.chat[i] = CDlgSystem_ChatConfig::Instance()->getChatText(i);
  for (int i = 0; i < CDlgSystem_SoundConfig::kValues; ++i)
    out.sound[i] = CDlgSystem_SoundConfig::Instance()->keptValue(i);
  for (int i = 0; i < CDlgSystem_DisplayConfig::kSettingCount; ++i)
    out.display[i] = CDlgSystem_DisplayConfig::Instance()->settingValue(i);
  return out;
}

void checkRanges(const Kept& values) {
  for (int i = 0; i < CDlgSystem_SoundConfig::kValues; ++i) {
    const int top = i < 2 ? 1 : CDlgSystem_SoundConfig::kMaxVolume;
    if (values.sound[i] < 0 || values.sound[i] > top) fail("a sound value outside its range");
  }
  for (int i = 0; i < CDlgSystem_DisplayConfig::kSettingCount; ++i)
    if (values.display[i] < 0 ||
        values.display[i] > CDlgSystem_DisplayConfig::Instance()->settingMaximum(i))
      fail("a display value outside its range");
}

// The shell's reader and writer of the file, with the four pages as its
// sections.
client::config::UserConfig& userConfig() {
  static client::config::UserConfig config;
  static const bool ready = (config.setSections(settingsPageSections()), true);
  (void)ready;
  return config;
}

std::string writeAll() {
  TiXmlDocument document;
  userConfig().buildDocument(document);
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

void destroyPages() {
  CDlgSystem_GameConfig::destroy();
  CDlgSystem_ChatConfig::destroy();
  CDlgSystem_SoundConfig::destroy();
  CDlgSystem_DisplayConfig::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const orvix::test::TempDir folder;
  static const bool ready = [] {
    startHeadlessGui();
    orvix::kernel::SetInternalCodePage(65001);
    // The launcher's file lives in the run's own folder, with one mode.
    DisplayModeServices modes;
    modes.enumerateModes = [] {
      return std::vector<platform::window::DisplayMode>{{1280, 1024, 60, 24, 4}};
    };
    modes.desktopMode = [](platform::window::DisplayMode* out) {
      *out = {1280, 1024, 60, 24, 4};
      return true;
    };
    modes.showInvalidResolution = [](int, int) {};
    modes.launcherFile = folder.file("system/launcher_config.xml");
    CDlgSystem_DisplayConfig::setServices(nullptr, modes);
    return true;
  }();
  (void)ready;
  TiXmlDocument input;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!orvix::kernel::ParseXmlText(input, text, "the fuzz input")) return 0;
  if (!userConfig().readSections(input)) return 0;
  checkRanges(kept());

  const std::string written = writeAll();
  const Kept afterWriting = kept();
  TiXmlDocument again;
  again.Parse(written.c_str());
  if (again.Error()) fail("the written document does not parse");
  if (!userConfig().readSections(again)) fail("the written document has no root");
  if (!(kept() == afterWriting)) fail("the kept values differ after a second reading");
  destroyPages();
  return 0;
}
