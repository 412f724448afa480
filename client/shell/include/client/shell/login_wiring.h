#pragma once
// The login and selection screens inside the client: their services filled
// from the client's subsystems (string table, client events, the view's
// quit, the user configuration, the level table, the scripts, child
// processes), the view given its login screen and its selection object,
// and the screens' server messages registered. Video and music, whose
// subsystems are not there yet, are empty points that say so once each in
// the log. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace client::view {
class MyView;
}

namespace client::shell {

struct LoginWiringOptions {
  // The background check of the resource group "login" (0: none); read
  // when the login waits for it.
  std::function<uint32_t()> loginGroupTask;
  // Starts a program (no shell) and reaps it; empty: SpawnAndReap.
  std::function<void(const std::vector<std::string>& argv)> startProcess;
};

void WireLoginScreens(client::view::MyView& view, LoginWiringOptions options);

// The view's start of the login stage, with the client version the launch
// parameters gave the connection.
void StartLoginStage(client::view::MyView& view);

// Starts argv[0], looked up in PATH, with the rest as its arguments, and
// reaps it on a thread of its own. False (and an Info line) when it cannot
// start.
bool SpawnAndReap(const std::vector<std::string>& argv);

// The item functions start the desktop's programs (the recharge page's
// "xdg-open") through SpawnAndReap.
void WireItemProcesses();

// Script calls of the screens, each under the protected call; nothing is
// called when the table is not a table or the field not a function.
void CallScriptWithText(const char* table, const char* field, const std::string& text);
// "Global_Config_GameUrl.getGameUrl"(key): the text it returns, else empty.
std::string ScriptGameUrl(const char* key);

}  // namespace client::shell
