// The login and selection screens wired into the client: their services
// from the subsystems, the view's login screen and selection factory, the
// role list's rows and the handlers of the screens' server messages.
#include "client/shell/login_wiring.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

#include "client/bindings/item_functions.h"
#include "client/config/user_config.h"
#include "client/data/maps/level_res.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/game/net/client_net_io.h"
#include "client/hud/common/network_delay.h"
#include "client/hud/settings/game_config.h"
#include "client/shell/cursor_wiring.h"
#include "client/shell/figure_wiring.h"
#include "client/shell/login_screen.h"
#include "client/shell/new_char_wiring.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_dialogs.h"
#include "client/shell/select_scene_wiring.h"
#include "client/shell/select_screen.h"
#include "client/view/engine_services.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "platform/child_process.h"
#include "zephrin/server_clock.h"

namespace client::shell {

using orvix::kernel::LogInfo;

namespace {

// An empty point of a subsystem that is not there: one Info line per name
// and run.
void emptyPoint(const char* name) {
  static std::set<std::string> said;
  // insert() reports true only for a name not seen before, which limits the log to one line for
  // each.
  if (said.insert(name).second)
    LogInfo("[LoginScreens] %s is not available in this client; skipped.\r\n", name);
}

// The view's camera for the login stage: from (0, 2, 6) at (0, 1, 0).
void loginCamera(client::view::MyView& view) {
  view.setCameraLookAt(orvix::math::Vector3f(0.0f, 2.0f, 6.0f),
                       orvix::math::Vector3f(0.0f, 1.0f, 0.0f),
                       orvix::math::Vector3f(0.0f, 1.0f, 0.0f));
}

// The program's path: argv[0] itself when it holds a "/", else the first
// executable of that name in PATH; empty when none.
std::string findProgram(const std::string& name) {
  // A name with a "/" is returned without a check that it exists, so a wrong path shows up only
  // when the spawn fails.
  if (name.empty() || name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(at, end - at) + "/" + name;
    // Empty entries are skipped, as they would turn into "/" and the name. With PATH
    // "/usr/bin::/bin" and "sh", the candidates are /usr/bin/sh and then /bin/sh.
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    // Goes past the ":"; after the last folder this exceeds the length, which ends the loop.
    at = end + 1;
  }
  return std::string();
}

CSelect* currentSelect(client::view::MyView& view) {
  // Null when the view has no selection or one of another class, so callers have to test the
  // result.
  return dynamic_cast<CSelect*>(view.getSelect());
}

}  // namespace

// True means that the process was started, not that it succeeded: its exit code is read on the
// waiting thread and dropped. An empty list, an unknown program or a failed spawn gives false.
bool SpawnAndReap(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  platform::SpawnRequest request;
  request.program = findProgram(argv[0]);
  if (request.program.empty()) {
    LogInfo("[SpawnAndReap] %s is not found.\r\n", argv[0].c_str());
    return false;
  }
  // The program's own name is left out, since it travels separately in request.program.
  request.arguments.assign(argv.begin() + 1, argv.end());
  // Shared, because the thread below outlives this call and its copy of the pointer keeps the
  // child object alive until reap() returns.
  auto child = std::make_shared<platform::ChildProcess>();
  int error = 0;
  if (!child->spawn(request, error)) {
    LogInfo("[SpawnAndReap] %s cannot start: %s.\r\n", argv[0].c_str(), std::strerror(error));
    return false;
  }
  // The child is waited for on a thread of its own, so that it never stays
  // a zombie and the frame pass never waits.
  std::thread([child] {
    int code = 0;
    child->reap(code);
  }).detach();
  return true;
}

void WireItemProcesses() {
  // Item scripts start programs through the same function, so their children are waited for as
  // well.
  cvbind::itemScriptPoints().startProcess = [](const std::vector<std::string>& argv) {
    return SpawnAndReap(argv);
  };
}

void CallScriptWithText(const char* table, const char* field, const std::string& text) {
  // The label joins both names, as in "mibaoX.begin" for the guard challenge.
  const std::string label = std::string(table) + "." + field;
  client::view::CallScriptTableFunction(table, field, text, label.c_str());
}

std::string ScriptGameUrl(const char* key) {
  return client::view::CallScriptTableFunctionForText("Global_Config_GameUrl", "getGameUrl", key,
                                                      "Global_Config_GameUrl.getGameUrl");
}

// Fills the services of both screens and then hands the screens to the view. Many of the functions
// stored here hold the view by reference and stay in place after this call, so the view has to
// outlive their use.
void WireLoginScreens(client::view::MyView& view, LoginWiringOptions options) {
  client::view::ViewServices& viewServices = view.services();

  LoginServices login;
  // Copied once, so the view needs its connection before the wiring; one set later would not reach
  // this login service.
  login.connection = view.connection();
  login.getString = viewServices.getString;
  login.postClientEvent = viewServices.postClientEvent;
  login.quit = [&view] { view.quit(); };
  login.saveUserConfig = [] { client::config::UserConfig::instance().saveConfigXML(); };
  // The account the login remembers is the game options page's.
  login.savedAccount = [] {
    return client::hud::CDlgSystem_GameConfig::Instance()->rememberedAccount;
  };
  login.setSavedAccount = [](const std::string& account) {
    client::hud::CDlgSystem_GameConfig::Instance()->rememberedAccount = account;
  };
  login.startLevelLoad = [] { cvdata::CLevelRes::instance().startLoadThread(); };
  login.levelLoaded = [] { return cvdata::CLevelRes::instance().isLoaded(); };
  // Holds the connect back in CLogin::Update() while the group is unchecked. Without a task
  // function, or with the id 0, there is no group to wait for and the answer is false.
  login.loginGroupLoading = [task = options.loginGroupTask] {
    const uint32_t id = task ? task() : 0;
    return id != 0 && !q5Kernel_IsResourceGroupChecked(id);
  };
  login.startSelcharGroup = [] { q5Kernel_CheckResourceGroup("selchar", nullptr, nullptr, true); };
  // Runs twice for a first visit: when the dialog is created and again near the end of
  // enterLogin().
  login.prepareView = [&view] {
    view.setLevel(nullptr);
    view.resetRenderStates();
    loginCamera(view);
  };
  // The frame is drawn here and now, on this thread (the render thread
  // hands the context over for it).
  login.renderOneFrame = [&view] { view.renderScene(nullptr, nullptr, true); };
  login.destroyShownDialogs = [] { orvix::engine::CDlgMgr::instance().destroyShownTopMost(); };
  login.playVideo = [&view](const std::string& file, std::function<void()> finished) {
    if (!view.services().startVideo) {
      emptyPoint("the video player");
      // False tells enterLogin() that no video runs, so it starts the music itself; the finished
      // function is not called on this path.
      return false;
    }
    return view.playVideo(file, std::move(finished), true, true);
  };
  login.startLoginMusic = [&view] {
    view.switchBgmMusic(&cvdata::SoundDB::instance().getMusicList(0), false);
  };
  login.setCursorType = &SetClientCursor;
  login.callScript = &CallScriptWithText;
  login.gameUrl = [](const char* key) { return ScriptGameUrl(key); };
  // A starter given in the options takes precedence. The default drops the result of
  // SpawnAndReap(), which has already logged a failure.
  login.startProcess = options.startProcess
                           ? options.startProcess
                           : [](const std::vector<std::string>& argv) { SpawnAndReap(argv); };
  if (login.connection != nullptr) login.clientVersion = login.connection->nClientVersion;
  CLogin::SetServices(std::move(login));

  SelectServices select;
  select.connection = view.connection();
  select.getString = viewServices.getString;
  select.enterSelectStage = [&view] {
    view.enterSelect();
    CDlgSelect_Operate::Instance()->Show(true, true);
    CDlgSelect_RoleShow::Instance()->Show(true, true);
    view.setCameraLookAt(CSelect::selectCameraEye(), CSelect::selectCameraTarget(),
                         orvix::math::Vector3f(0.0f, 1.0f, 0.0f));
  };
  select.setServerIndex = [&view](int32_t index) { view.setServerIndex(index); };
  // The one server clock that the items' expiry, the buff bar and the
  // scripts read.
  select.startServerClock = [](uint32_t seconds) { zephrin::serverClock().start(seconds); };
  select.saveAccount = [] {
    // The login dialog must still exist when this is called, since its check box decides what is
    // saved. If it is gone, nothing is saved and no new dialog is made.
    if (CLogin::isCreated()) CLogin::Instance()->saveAccountFromConnection();
  };
  select.hideRows = [] { CDlgSelect_Operate::Instance()->hideRows(); };
  // Holds its own copy of getString, so it does not depend on the local reference. A missing
  // string service hands a null format on to setRow().
  select.setRow = [getString = viewServices.getString](int32_t row,
                                                       const cvgame::msg::RoleRecord& role) {
    const char* format = getString ? getString("STRING_PLAYER_LVL") : nullptr;
    CDlgSelect_Operate::Instance()->setRow(row, role, format);
  };
  select.selectRow = [](int32_t row) { CDlgSelect_Operate::Instance()->selectRow(row); };
  select.countdownBox = [](const std::string& text, uint32_t seconds, std::function<void()> onEnd) {
    ShowCountdownBox(text, seconds, std::move(onEnd));
  };
  select.fatigueConfirmed = [] {
    CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing();
    // No role bar means there is nothing to confirm, so the answer is true.
    return bar == nullptr || bar->checkFatiguePk(true);
  };
  select.pingSample = [](uint32_t tick) {
    client::hud::NetworkDelay::Instance().onGatewayConnect(tick);
  };
  select.quitGame = [&view] { view.quit(); };
  // Does no more than log its line. dialogs.startCreateRole below looks this point up at each
  // call, so a function put here later is the one it runs.
  select.startCreateRole = [] { emptyPoint("the character creation"); };
  select.postClientEvent = viewServices.postClientEvent;
  select.random = [](uint32_t n) { return orvix::kernel::Random(n); };
  CSelect::SetServices(std::move(select));

  SelectDialogTexts dialogs;
  dialogs.getString = viewServices.getString;
  dialogs.autoLogin = [&view] {
    // Asked at each call, unlike the copied connection pointers above, so it follows the view's
    // present connection.
    return view.connection() != nullptr && view.connection()->bAutoLogin != 0;
  };
  dialogs.postClientEvent = viewServices.postClientEvent;
  // The creation screen opens through the selection's one point.
  dialogs.startCreateRole = [] {
    if (CSelect::services().startCreateRole) CSelect::services().startCreateRole();
  };
  SetSelectDialogTexts(std::move(dialogs));
  RoleRowTexts rowTexts;
  rowTexts.jobs = [](uint16_t bits) -> std::string {
    const char* text = cvdata::StringRes::instance().getJobString(bits);
    // Null becomes an empty text, because building a std::string from a null pointer is undefined.
    // The races below do the same.
    return text != nullptr ? text : "";
  };
  rowTexts.races = [](uint8_t bits) -> std::string {
    const char* text = cvdata::StringRes::instance().getRaceString(bits);
    return text != nullptr ? text : "";
  };
  rowTexts.place = [](int16_t mapId, const float position[3]) {
    // Starts empty and is filled by GetRegionName(); if that writes nothing, the row shows no
    // place.
    std::string name;
    cvdata::CLevelRes::instance().GetRegionName(mapId, name, position[0], position[1], position[2]);
    return name;
  };
  CDlgSelect_Operate::SetRowTexts(std::move(rowTexts));

  viewServices.closeSelectionDialogs = [] {
    // Both dialogs are looked up without creating them, so closing a selection that was never
    // opened does nothing.
    if (CDlgSelect_Operate::isCreated()) CDlgSelect_Operate::Instance()->Show(false, true);
    if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) bar->Show(false, true);
  };
  view.setSelectFactory([] { return std::make_unique<CSelect>(); });
  // Static, because the view is given its address and goes on using it after this function has
  // returned. It has no state of its own here and passes its calls on to CLogin.
  static LoginStage stage;
  view.setLogin(&stage);
  // The selection is looked up through the view at each use and not stored, since the factory
  // above makes new objects and an old pointer could dangle.
  CDlgSelect_Operate::SetSelect([&view] { return currentSelect(view); });
  RegisterLoginHandlers();
  RegisterSelectHandlers([&view] { return currentSelect(view); });
  WireNewChar(view);
  WireFigures(view);
  WireSelectScene(view);
}

// Reads the version once more before the start: the connection may have got it after the wiring,
// and the login dialog writes its version label only while it is being created.
void StartLoginStage(client::view::MyView& view) {
  if (const cvgame::net::CClientNetIO* net = view.connection())
    CLogin::services().clientVersion = net->nClientVersion;
  view.StartLogin();
}

}  // namespace client::shell
