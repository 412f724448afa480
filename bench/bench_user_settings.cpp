// The user settings' save: UserConfig::saveConfigXML writing config.xml
// with the four pages' sections (an account, ten chat texts, four sound
// values, twenty display options; the pages headless, without layouts) and
// the display page's launcher file with its three display variables among
// twenty others, against TinyXML building the same two
// documents and saving them to the same folder. Prints the time ratio
// (save / TinyXML); the target is at most 2.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "client/config/user_config.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/settings_sections.h"
#include "client/hud/settings/sound_config.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::config::UserConfig;
using namespace client::hud;

// Compares two ways of saving the same settings, both working from one SaveSetup that is built on
// first use. Its constructor readies the kernel and GUI, mounts a temporary folder, and fills the
// settings pages, which are singletons that both sides read. The engine saves under config and the
// launcher file under system, while TinyXML writes its pair under anchor, so neither side
// overwrites the other's output. This constant sets how many extra launcher variables are seeded
// and then rebuilt by the TinyXML side.
constexpr int kLauncherExtras = 20;

struct SaveSetup {
  // The members are constructed before this body runs, so the temporary folder already exists when
  // it is mounted. The kernel and the GUI classes are set up before the first use of a page's
  // Instance().
  SaveSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    // 65001 is the Windows number for UTF-8, the encoding that the TinyXML side declares for its
    // config.xml.
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/benchlocal");
    // Maps the virtual folder onto the temporary one: /benchlocal/config/config.xml is
    // config/config.xml on disk, the file BM_SaveConfigXML looks for at the end.
    q5Kernel_MountVFS("/benchlocal", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    client::config::UserConfigPaths paths;
    paths.userFolder = "/benchlocal/config/";
    paths.engineFolder = "/benchlocal/config/";
    paths.localFolder = "/benchlocal";
    config.setPaths(paths);
    config.setSections(settingsPageSections());
    DisplayModeServices modes;
    // The list holds one fixed mode and the desktop reports the same one, so the desktop mode is
    // always in the list and the result does not depend on the machine's monitor.
    modes.enumerateModes = [] {
      return std::vector<platform::window::DisplayMode>{{1920, 1080, 60, 24, 4}};
    };
    modes.desktopMode = [](platform::window::DisplayMode* out) {
      *out = {1920, 1080, 60, 24, 4};
      return true;
    };
    // A disk path, unlike the virtual paths given to UserConfig above.
    modes.launcherFile = folder.file("system/launcher_config.xml");
    CDlgSystem_DisplayConfig::setServices(nullptr, modes);
    CDlgSystem_GameConfig::Instance()->rememberedAccount = "hero_of_the_north";
    // The chat texts enter the page through its own reader, as chat elements with an id and a
    // value, the same shape saveWithTinyXml writes.
    TiXmlElement chat("chatconfig");
    for (int i = 0; i < CDlgSystem_ChatConfig::kTexts; ++i) {
      TiXmlElement text("chat");
      text.SetAttribute("id", i);
      text.SetAttribute("value", ("shortcut text number " + std::to_string(i)).c_str());
      chat.InsertEndChild(text);
    }
    CDlgSystem_ChatConfig::Instance()->readConfig(&chat);
    // The launcher's own variables, kept by every save.
    std::string launcher = "<?xml version=\"1.0\" encoding=\"gb2312\" ?><config>";
    // Values are seven times the index, so launcher_value_3 is 21 and the last, launcher_value_19,
    // is 133. saveWithTinyXml repeats this formula; change both together or the two launcher files
    // stop matching.
    for (int i = 0; i < kLauncherExtras; ++i)
      launcher += "<integer name=\"launcher_value_" + std::to_string(i) + "\" value=\"" +
                  std::to_string(i * 7) + "\" />";
    folder.write("system/launcher_config.xml", launcher + "</config>");
    folder.folder("config");
    // TinyXML saves through fopen, which creates no folders, so anchor has to be there before the
    // first save.
    folder.folder("anchor");
  }
  // Declared before config, so the folder outlives it on destruction.
  orvix::test::TempDir folder;
  UserConfig config;
};

// The library may call a benchmark function several times to settle its iteration count; the
// static keeps the setup to one run. Both benchmarks call this before their loop, so building it
// is not timed.
SaveSetup& setup() {
  static SaveSetup all;
  return all;
}

// The two documents as TinyXML builds them from the same values.
void saveWithTinyXml(SaveSetup& s) {
  // Everything is rebuilt on each call, so the time covers building as well as writing.
  // InsertEndChild stores a copy of the element, which is why each one is filled in completely
  // before it is inserted: a later change to the local would not reach the document.
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement root("root");
  TiXmlElement game("gameconfig");
  TiXmlElement account("account");
  account.SetAttribute("value", CDlgSystem_GameConfig::Instance()->rememberedAccount.c_str());
  game.InsertEndChild(account);
  root.InsertEndChild(game);
  TiXmlElement chat("chatconfig");
  for (int i = 0; i < CDlgSystem_ChatConfig::kTexts; ++i) {
    TiXmlElement text("chat");
    text.SetAttribute("id", i);
    text.SetAttribute("value", CDlgSystem_ChatConfig::Instance()->getChatText(i).c_str());
    chat.InsertEndChild(text);
  }
  root.InsertEndChild(chat);
  TiXmlElement sound("soundconfig");
  for (int i = 0; i < CDlgSystem_SoundConfig::kValues; ++i) {
    TiXmlElement value("sound");
    value.SetAttribute("id", i);
    value.SetAttribute("value", CDlgSystem_SoundConfig::Instance()->keptValue(i));
    sound.InsertEndChild(value);
  }
  root.InsertEndChild(sound);
  TiXmlElement display("displayconfig");
  // Display options are attributes of one element, whereas chat texts and sound values each get a
  // child element.
  for (int i = 0; i < client::config::kDisplayOptionCount; ++i)
    display.SetAttribute(client::config::kDisplayOptions[i].name,
                         CDlgSystem_DisplayConfig::Instance()->settingValue(i));
  root.InsertEndChild(display);
  document.InsertEndChild(root);
  document.SaveFile(s.folder.file("anchor/config.xml").c_str());

  TiXmlDocument launcher;
  launcher.InsertEndChild(TiXmlDeclaration("1.0", "gb2312", ""));
  TiXmlElement variables("config");
  DisplayModes& kept = CDlgSystem_DisplayConfig::Instance()->modes();
  // The file stores full screen while the page keeps the windowed tick, so the value is inverted:
  // ticked gives 0.
  const std::pair<const char*, int> keys[] = {
      {"is_full_screen", kept.windowedChecked() ? 0 : 1},
      {"resolution_index_fullscreen", kept.fullscreenModeIndex()},
      {"resolution_index_windowed", kept.windowedModeIndex()}};
  for (int i = 0; i < kLauncherExtras; ++i) {
    TiXmlElement variable("integer");
    variable.SetAttribute("name", ("launcher_value_" + std::to_string(i)).c_str());
    variable.SetAttribute("value", i * 7);
    variables.InsertEndChild(variable);
  }
  for (const auto& [name, value] : keys) {
    TiXmlElement variable("integer");
    variable.SetAttribute("name", name);
    variable.SetAttribute("value", value);
    variables.InsertEndChild(variable);
  }
  launcher.InsertEndChild(variables);
  launcher.SaveFile(s.folder.file("anchor/launcher_config.xml").c_str());
}

void BM_SaveConfigXML(benchmark::State& state) {
  SaveSetup& s = setup();
  for (auto _ : state)
    if (!s.config.saveConfigXML()) state.SkipWithError("config.xml was not saved");
  // Checked once after the timed loop, to catch saves that report success but leave no file where
  // the mount should put it.
  if (!s.folder.exists("config/config.xml")) state.SkipWithError("no config.xml");
}

void BM_TinyXmlSave(benchmark::State& state) {
  SaveSetup& s = setup();
  for (auto _ : state) saveWithTinyXml(s);
}

BENCHMARK(BM_SaveConfigXML)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TinyXmlSave)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names must match the registered functions, since the reporter finds the two timings by
  // them.
  reporter.printRatio("both files (target <= 2)", "BM_SaveConfigXML", "BM_TinyXmlSave");
  benchmark::Shutdown();
  return 0;
}
