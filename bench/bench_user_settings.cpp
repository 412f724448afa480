// The user settings' save: UserConfig::saveConfigXML writing config.xml
// with its four sections (an account, ten chat texts, four sound values,
// twenty display options) and the launcher's file with its three display
// variables among twenty others, against TinyXML building the same two
// documents and saving them to the same folder. Prints the time ratio
// (save / TinyXML); the target is at most 2.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>
#include <utility>

#include "client/config/user_config.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::config::UserConfig;

constexpr int kLauncherExtras = 20;

struct SaveSetup {
  SaveSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/benchlocal");
    q5Kernel_MountVFS("/benchlocal", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    client::config::UserConfigPaths paths;
    paths.userFolder = "/benchlocal/config/";
    paths.engineFolder = "/benchlocal/config/";
    paths.localFolder = "/benchlocal";
    paths.launcherConfig = folder.file("system/launcher_config.xml");
    config.setPaths(paths);
    client::config::UserSettings& settings = config.settings();
    settings.account = "hero_of_the_north";
    for (int i = 0; i < client::config::kChatTextCount; ++i)
      settings.chatTexts[i] = "shortcut text number " + std::to_string(i);
    // The launcher's own variables, kept by every save.
    std::string launcher = "<?xml version=\"1.0\" encoding=\"gb2312\" ?><config>";
    for (int i = 0; i < kLauncherExtras; ++i)
      launcher += "<integer name=\"launcher_value_" + std::to_string(i) + "\" value=\"" +
                  std::to_string(i * 7) + "\" />";
    folder.write("system/launcher_config.xml", launcher + "</config>");
    folder.folder("config");
    folder.folder("anchor");
  }
  orvix::test::TempDir folder;
  UserConfig config;
};

SaveSetup& setup() {
  static SaveSetup all;
  return all;
}

// The two documents as TinyXML builds them from the same values.
void saveWithTinyXml(SaveSetup& s) {
  const client::config::UserSettings& settings = s.config.settings();
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement root("root");
  TiXmlElement game("gameconfig");
  TiXmlElement account("account");
  account.SetAttribute("value", settings.account.c_str());
  game.InsertEndChild(account);
  root.InsertEndChild(game);
  TiXmlElement chat("chatconfig");
  for (int i = 0; i < client::config::kChatTextCount; ++i) {
    TiXmlElement text("chat");
    text.SetAttribute("id", i);
    text.SetAttribute("value", settings.chatTexts[i].c_str());
    chat.InsertEndChild(text);
  }
  root.InsertEndChild(chat);
  TiXmlElement sound("soundconfig");
  for (int i = 0; i < client::config::kSoundValueCount; ++i) {
    TiXmlElement value("sound");
    value.SetAttribute("id", i);
    value.SetAttribute("value", settings.soundValueToWrite(i));
    sound.InsertEndChild(value);
  }
  root.InsertEndChild(sound);
  TiXmlElement display("displayconfig");
  for (int i = 0; i < client::config::kDisplayOptionCount; ++i)
    display.SetAttribute(client::config::kDisplayOptions[i].name, settings.display[i]);
  root.InsertEndChild(display);
  document.InsertEndChild(root);
  document.SaveFile(s.folder.file("anchor/config.xml").c_str());

  TiXmlDocument launcher;
  launcher.InsertEndChild(TiXmlDeclaration("1.0", "gb2312", ""));
  TiXmlElement variables("config");
  const client::config::LauncherDisplay& kept = s.config.launcherDisplay();
  const std::pair<const char*, int> keys[] = {
      {"is_full_screen", kept.fullScreen},
      {"resolution_index_fullscreen", kept.fullScreenModeIndex},
      {"resolution_index_windowed", kept.windowedModeIndex}};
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
  reporter.printRatio("both files (target <= 2)", "BM_SaveConfigXML", "BM_TinyXmlSave");
  benchmark::Shutdown();
  return 0;
}
