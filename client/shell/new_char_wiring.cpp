// Character creation wired into the client.
#include "client/shell/new_char_wiring.h"

#include <lauxlib.h>
#include <lua.h>

#include <string>

#include "client/data/string_res.h"
#include "client/shell/cursor_wiring.h"
#include "client/shell/figure_wiring.h"
#include "client/shell/game_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/new_char_dialog.h"
#include "client/shell/new_char_entry.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_dialogs.h"
#include "client/shell/select_screen.h"
#include "client/view/engine_services.h"
#include "client/view/my_view.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "script/lua_manager.h"
#include "zephrin/mac_address.h"

namespace client::shell {

using orvix::kernel::LogError;

namespace {

// The table's function on top of the stack; false, with the script
// manager's line naming what is missing, otherwise.
bool pushTableFunction(lua_State* L, const char* table, const char* field, const char* label) {
  // Nothing is popped here on any path. Success leaves the table underneath its function; failure
  // leaves the value that was no table, or the table with the value that was no function. The
  // callers therefore note lua_gettop beforehand and restore it at the end.
  lua_getglobal(L, table);
  if (!lua_istable(L, -1)) {
    LogError("[%s] - %s\r\n", label, table);
    return false;
  }
  lua_getfield(L, -1, field);
  if (!lua_isfunction(L, -1)) {
    LogError("[%s] - %s.%s\r\n", label, table, field);
    return false;
  }
  return true;
}

// Calls the function lying under its arguments. Success replaces both with the requested results,
// failure with a single error value that stays on the stack for the caller's lua_settop to drop.
bool protectedCall(lua_State* L, int arguments, int results, const char* label) {
  orvix::kernel::FpuControlGuard guard;
  if (lua_pcall(L, arguments, results, 0) == 0) return true;
  // lua_tostring gives null for an error value that is neither a string nor a number, so the log
  // line then gets an empty text.
  const char* message = lua_tostring(L, -1);
  LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label,
           message != nullptr ? message : "");
  return false;
}

// Null when the view holds no selection screen or one of another type; the callers test for it
// each time.
CSelect* currentSelect(client::view::MyView& view) {
  return dynamic_cast<CSelect*>(view.getSelect());
}

// Both groups are made on first use and then kept by reference, so taking one out of the view does
// not destroy it.
struct CreationNodes {
  orvix::utils::AutoRef<orvix::engine::Group> level;
  orvix::utils::AutoRef<orvix::engine::Group> characters;
};

CreationNodes& nodes() {
  static CreationNodes n;
  return n;
}

// The result can be empty, which is why the users of the groups test them after calling this.
orvix::utils::AutoRef<orvix::engine::Group> makeGroup() {
  return orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Ntransform"));
}

// The scene reader's progress goes to the load in hand (main thread only).
const std::function<void(uint32_t ms)>* gProgress = nullptr;
// A plain function carries no captured state, so the progress function of the running load is
// reached through gProgress. That pointer refers to loadLevel's argument and is set only while
// loadLevel runs.
void onSceneProgress(const char*, uint32_t elapsedMs) {
  if (gProgress != nullptr && *gProgress) (*gProgress)(elapsedMs);
}

}  // namespace

// Only a real boolean true from the script allows the pair. No Lua state, a missing function, a
// script error or an answer of another type, such as the number 1, all give false.
bool ScriptCheckRaceClasses(uint32_t raceBit, uint32_t classBit) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return false;
  // The helpers leave a varying number of values behind, so the height is noted here and put back
  // once, whichever way the call went.
  const int top = lua_gettop(L);
  bool allowed = false;
  if (pushTableFunction(L, "PlayerRace", "checkRaceClasses", "checkRaceClasses")) {
    lua_pushnumber(L, raceBit);
    lua_pushnumber(L, classBit);
    if (protectedCall(L, 2, 1, "PlayerRace.checkRaceClasses") && lua_isboolean(L, -1))
      allowed = lua_toboolean(L, -1) != 0;
  }
  lua_settop(L, top);
  return allowed;
}

// Asks for zero results, so Lua discards whatever the script returns; a name can reach the dialog
// only through what the script itself does.
void ScriptRandomName(bool male) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  if (pushTableFunction(L, "Random_Name", "randomName", "randomName")) {
    lua_pushboolean(L, male ? 1 : 0);
    lua_pushboolean(L, 0);
    protectedCall(L, 2, 0, "Random_Name.randomName");
  }
  lua_settop(L, top);
}

// Fills three sets of services, for the scene, the dialog and the entry, and hands each over. Many
// of the functions hold the view by reference, so the view must outlive the installed services.
void WireNewChar(client::view::MyView& view) {
  // Static because the loading rows below use it long after this function has returned.
  static ScreenLoading loading;
  NewCharServices scene;
  scene.loadCameraPath = [](const std::string& file) { return LoadCameraPathFile(file); };
  scene.levelExists = [](int32_t mapId) { return LevelOfMap(mapId).has_value(); };
  scene.loadLevel = [&view](int32_t mapId, const std::function<void(uint32_t)>& progress) {
    const std::optional<cvgame::world::LevelInfo> level = LevelOfMap(mapId);
    if (!level) return false;
    CreationNodes& n = nodes();
    // A later load reuses the same group rather than making a second one.
    if (!n.level) n.level = makeGroup();
    if (!n.level) return false;
    // The group is the view's level while the scene loads into it, as in the
    // game's level load.
    view.setLevel(n.level.get());
    orvix::engine::SceneIO& reader = orvix::engine::SceneIO::instance();
    // The pointer is set before the reader can call back and cleared after the callback is
    // removed, so no callback finds it pointing at a finished load.
    gProgress = &progress;
    reader.setProgressCallback(&onSceneProgress);
    const bool loaded = reader.loadScene(view.getDevice(), level->sceneFile.c_str(), n.level.get());
    reader.setProgressCallback(nullptr);
    gProgress = nullptr;
    // This happens after a failed load too; only the returned value tells the caller how the load
    // went.
    view.setLevel(n.level.get());
    return loaded;
  };
  scene.showLevel = [&view] { view.setLevel(nodes().level.get()); };
  // Only the view lets go of the level. The group stays in nodes(), so showLevel can put it back
  // without loading again.
  scene.clearLevel = [&view] { view.setLevel(nullptr); };
  // Attaches the same group that makeFigure fills. Either of the two may run first, as each makes
  // the group when it is still absent.
  scene.addCharacterGroup = [&view] {
    CreationNodes& n = nodes();
    if (!n.characters) n.characters = makeGroup();
    if (auto* root = dynamic_cast<orvix::engine::Group*>(view.getRootChar()))
      if (n.characters) root->append(orvix::engine::Group::NodeRef(n.characters.get()));
  };
  scene.removeCharacterGroup = [&view] {
    if (auto* root = dynamic_cast<orvix::engine::Group*>(view.getRootChar()))
      if (nodes().characters) root->remove(orvix::engine::Group::NodeRef(nodes().characters.get()));
  };
  scene.showLoading = [](int32_t mapId) { loading.show(mapId); };
  scene.addLoadingProgress = [](int32_t amount) { loading.advance(amount); };
  scene.hideLoading = [] { loading.hide(); };
  scene.setCursorType = &SetClientCursor;
  scene.renderOneFrame = [&view] { view.renderScene(nullptr, nullptr, true); };
  scene.setBackgroundLoading = [](bool on) {
    return orvix::kernel::ResLoader::instance().setAsyncLoad(on);
  };
  scene.setCameraLookAt =
      [&view](const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
              const orvix::math::Vector3f& up) { view.setCameraLookAt(eye, target, up); };
  scene.playCameraPath = [&view](orvix::engine::CameraPath* path) {
    view.getMainCamera().playCameraPath(path, nullptr, orvix::math::Vector3f(0, 0, 0), false, 0,
                                        false, 0);
  };
  scene.stopCameraPath = [&view] { view.getMainCamera().stopPath(false); };
  scene.makeFigure = [&view](const NewCharClass& entry) {
    CreationNodes& n = nodes();
    if (!n.characters) n.characters = makeGroup();
    return MakeNewCharFigure(entry, n.characters.get(), ViewPickRay(view));
  };
  scene.random = [](uint32_t n) { return orvix::kernel::Random(n); };
  scene.showDialog = [] {
    CDlgSelect_NewChar* dialog = CDlgSelect_NewChar::Instance();
    // A negative race means none is chosen yet and becomes 0, while a dialog left at race 2 gets
    // setRace(2) again. The race is set before the dialog is shown.
    dialog->setRace(dialog->race() < 0 ? 0 : dialog->race());
    dialog->Show(true, false);
  };
  scene.selectDialogClass = [](int32_t classIndex) {
    CDlgSelect_NewChar::Instance()->setClass(classIndex);
  };
  NewChar_Scene::SetServices(std::move(scene));

  NewCharDialogServices dialog;
  // The connection and getString are read once, at wiring time, whereas the function rows around
  // them look up their objects at each call.
  dialog.connection = view.connection();
  dialog.scene = [] { return NewCharEntry::scene(); };
  dialog.getString = view.services().getString;
  dialog.checkRaceClasses = &ScriptCheckRaceClasses;
  dialog.callRandomName = [](const char* field) {
    const std::string label = std::string("Random_Name.") + field;
    client::view::CallScriptTableFunction("Random_Name", field, label.c_str());
  };
  dialog.randomName = &ScriptRandomName;
  dialog.nameAllowed = [](const std::string& name) {
    return cvdata::StringRes::instance().isNameCharValid(name);
  };
  dialog.nameFiltered = [](const std::string& name) {
    return cvdata::StringRes::instance().hasFilteredKeyword(name, true, true, true, true);
  };
  dialog.freeSlot = [] {
    const int32_t slot = NewCharEntry::newRoleSlot();
    // A negative slot becomes 0 before the cast, which would otherwise turn -1 into 255.
    return static_cast<uint8_t>(slot < 0 ? 0 : slot);
  };
  dialog.macAddress = [](char* mac, int size) {
    zephrin::GetFirstEthernetPhysicalAddress(mac, size);
  };
  dialog.backToSelection = [&view] {
    if (CSelect* select = currentSelect(view)) NewCharEntry::back(*select);
  };
  dialog.random = [](uint32_t n) { return orvix::kernel::Random(n); };
  CDlgSelect_NewChar::SetServices(std::move(dialog));

  NewCharEntryServices entry;
  // Hiding touches only dialogs that already exist, so it never makes one just to hide it.
  entry.hideSelection = [] {
    if (CDlgSelect_Operate::isCreated()) CDlgSelect_Operate::Instance()->Show(false, true);
    if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) bar->Show(false, true);
  };
  entry.showSelection = [] {
    CDlgSelect_Operate::Instance()->Show(true, true);
    if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) bar->Show(true, true);
  };
  NewCharEntry::SetServices(std::move(entry));

  view.setSelectFactory([] { return MakeSelectWithCreation(); });
  // Replaces this one row in the selection screen's existing services and leaves the others as
  // they were. The screen is looked up at each call, because the factory above can supply a new
  // one.
  CSelect::services().startCreateRole = [&view] {
    if (CSelect* select = currentSelect(view)) NewCharEntry::start(*select);
  };
}

}  // namespace client::shell
