// Skin2 materials: creation through a creation text, script texts and
// files, old-style skins, the fallback, and loading onto the device.
#include <lauxlib.h>
#include <lua.h>

#include <cstring>

#include <luabind/luabind.hpp>

#include "orvix/engine/material/material_source.h"
#include "orvix/engine/material/prepare_load.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/skin_view.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "script/lua_manager.h"
#include "script/restricted_env.h"
#include "script/script_call.h"
#include "skin2_holder.h"

namespace orvix::engine {

using orvix::kernel::RES_STATE_FAILED;
using orvix::kernel::RES_STATE_ON_DEVICE;

namespace {

// Fills Skin2 materials by running Lua that finds the material under "skin2" in the table from
// PrepareLoad. Creation, load and loadFromSkin end with the same test: if the script left no
// technique, runFallback tries a global factory. loadFromFile only opens a stream; loadToDevice
// polls it later, runs its text through load and then loads the passes of one technique. Texts
// marked as data run in the restricted environment, the others through LuaManager.
constexpr int32_t kPriorityBase = 0x4000;

// A creation text of data runs with the restricted environment as its
// globals: it reads every global, but cannot reach the process (os.execute
// and the rest) or the debug library. Without that environment it does not
// run at all.
void runDataText(lua_State* L, const char* text) {
  const int top = lua_gettop(L);
  // Loading only compiles. It leaves one value on the stack, the chunk or an error message, and
  // the text doubles as the chunk name, so messages quote its beginning.
  bool ran = luaL_loadbuffer(L, text, std::strlen(text), text) == 0;
  if (ran) {
    orvix::script::PushRestrictedEnvironment(L);
    if (!lua_istable(L, -1)) {
      orvix::kernel::LogError("[Skin2::CreateSkin2]no script environment.\r\n");
      lua_settop(L, top);
      return;
    }
    // The environment must be set between compiling and calling, or the chunk would run with the
    // ordinary globals. The call pops the table and leaves the chunk on top for lua_pcall.
    lua_setfenv(L, -2);
    ran = lua_pcall(L, 0, 0, 0) == 0;
  }
  if (!ran) {
    // An error value that is neither string nor number, as from error({}), gives null here. The
    // message belongs to the Lua stack, so it is logged before the stack is cut back.
    const char* message = lua_tostring(L, -1);
    orvix::kernel::LogError("[Skin2::CreateSkin2]%s.\r\n", message ? message : "");
  }
  lua_settop(L, top);
}

// Runs a chunk with the material (and node) in "orvix_load"; the fields go
// back to nil afterwards. Script errors inside the chunk are logged by
// DoString (or by runDataText); errors of the table work by the call scope.
void runWithMaterial(const char* label, Skin2* skin, MaterialSource* node, const char* text,
                     bool fromData = false) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    if (node != nullptr) load["node"] = dynamic_cast<orvix::kernel::q5Object*>(node);
    load["skin2"] = Skin2::Ref(skin);
    if (fromData)
      runDataText(L, text);
    else
      LuaManager::getInstance()->DoString(text);
    // Without this the table would go on holding a counted reference to the material after the
    // run.
    load["skin2"] = luabind::object();
    if (node != nullptr) load["node"] = luabind::object();
  });
}

}  // namespace

bool Skin2::CreateSkin2(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                        const char* folder) {
  return createWithText(ref, text, type, owner, folder, false);
}

bool Skin2::CreateSkin2FromData(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                                const char* folder) {
  return createWithText(ref, text, type, owner, folder, true);
}

bool Skin2::createWithText(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                           const char* folder, bool fromData) {
  // A filled ref is reused. Nothing here clears its techniques, so older ones also satisfy the
  // fallback test at the end.
  if (!ref) {
    registerClass();
    orvix::kernel::AutorefObject object = q5Kernel_CreateObject("Skin2");
    ref = dynamic_cast<Skin2*>(object.get());
    if (!ref) return true;
  }
  Skin2* skin = ref.get();
  skin->_nType = type;
  // An owner priority of 0x4006, for example, gives the textures priority 6.
  if (owner != nullptr) skin->setTexturePriority(owner->materialPriority() - kPriorityBase);
  if (folder != nullptr) skin->_basePath = folder;
  if (text != nullptr) {
    if (folder != nullptr) {
      q5Kernel_PushCurrentDirectory();
      q5Kernel_SetCurrentDirectory(folder);
    }
    runWithMaterial("Skin2::CreateSkin2", skin, owner, text, fromData);
    // Tests the same condition as the push, which keeps the directory stack balanced.
    if (folder != nullptr) q5Kernel_PopCurrentDirectory();
  }
  if (skin->_techniques.empty()) skin->runFallback();
  return true;
}

void Skin2::load(const char* text) {
  // An empty text returns before the fallback test, so a material without techniques stays without
  // them.
  if (text == nullptr || *text == '\0') return;
  runWithMaterial("Skin2::load", this, nullptr, text);
  if (_techniques.empty()) runFallback();
}

void Skin2::runFallback() {
  orvix::script::ScriptCall("Skin2::CreateSkin2", [&](lua_State* L) {
    luabind::object factory = luabind::globals(L)["createSkin2_NoTex"];
    if (luabind::type(factory) != LUA_TFUNCTION) return;
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    load["skin2"] = Skin2::Ref(this);
    factory();
    load["skin2"] = luabind::object();
  });
}

void Skin2::closePendingScript() {
  if (_pendingScript == nullptr) return;
  q5Kernel_CloseStream(_pendingScript);
  _pendingScript = nullptr;
}

void Skin2::loadFromFile(const char* path) {
  // A second call drops the stream of the first, so only the path given last is run.
  closePendingScript();
  _pendingScript = q5Kernel_OpenStream(path, 1, true, 0);
  if (_pendingScript == nullptr)
    orvix::kernel::LogError("[Skin2::loadFromFile]open %s failed.\r\n", path ? path : "");
}

bool Skin2::loadFromSkin(const OldSkinView* skin, const char* name) {
  const char* first = skin ? skin->firstGroupLayerName(0) : nullptr;
  const char* second = skin ? skin->firstGroupLayerName(1) : nullptr;
  const char* shader = name ? name : (skin ? skin->skinShaderName() : nullptr);
  bool result = false;
  orvix::script::ScriptCall("Skin2::loadFromSkin", [&](lua_State* L) {
    luabind::object factory = luabind::globals(L)["createSkin2FromSkin"];
    if (luabind::type(factory) != LUA_TFUNCTION) return;
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    load["skin2"] = Skin2::Ref(this);
    auto text = [L](const char* value) {
      // A null string becomes nil, which lets the factory tell a missing name from an empty one.
      return value ? luabind::object(L, value) : luabind::object();
    };
    luabind::object answer = factory(text(shader), text(first), text(second));
    // Without a boolean answer the result stays false. The fallback below looks at the techniques
    // alone, so it can run even after a true answer.
    if (luabind::type(answer) == LUA_TBOOLEAN) result = luabind::object_cast<bool>(answer);
    load["skin2"] = luabind::object();
  });
  if (_techniques.empty()) runFallback();
  return result;
}

uint32_t Skin2::loadToDevice(MaterialSource* source) {
  if (_pendingScript != nullptr) {
    const uint32_t state = _pendingScript->getState();
    if (state == orvix::kernel::STREAM_FAILED) {
      closePendingScript();
      return RES_STATE_FAILED;
    }
    // A stream still loading gives the same answer as a failed one but stays open, so a later call
    // polls it again. After a failure it is closed, and the next call goes straight to the
    // techniques.
    if (state != orvix::kernel::STREAM_LOADED) return RES_STATE_FAILED;
    const uint8_t* bytes = _pendingScript->getBuffer();
    // The copy outlives the stream and supplies the terminating zero that load relies on.
    const std::string text(reinterpret_cast<const char*>(bytes ? bytes : (const uint8_t*)""),
                           bytes ? _pendingScript->size() : 0);
    // Closing comes before load, so that a script which itself calls loadFromFile keeps the new
    // stream it opened.
    closePendingScript();
    load(text.c_str());
  }
  Technique2* technique = _chosenTechnique ? _chosenTechnique : chooseTechnique(nullptr);
  if (technique == nullptr) return RES_STATE_FAILED;
  const char* folder = _basePath.c_str();
  for (const std::shared_ptr<Pass2>& pass : technique->_passes) {
    const uint32_t state = pass->loadToDevice(source, folder);
    // The first pass that is not on the device decides the answer: if the second of three is not
    // ready, the third is not tried in this call.
    if (state != RES_STATE_ON_DEVICE) return state;
  }
  return RES_STATE_ON_DEVICE;
}

bool Skin2::loadAllTechniques(MaterialSource* source) {
  // This runs any pending script first, so the loop below also sees the techniques that script
  // adds.
  if (loadToDevice(source) != RES_STATE_ON_DEVICE) return false;
  bool result = true;
  const char* folder = _basePath.c_str();
  for (auto& entry : _techniques)
    for (const std::shared_ptr<Pass2>& pass : entry.second->_passes)
      if (pass->loadToDevice(source, folder) == 0) result = false;
  return result;
}

}  // namespace orvix::engine
