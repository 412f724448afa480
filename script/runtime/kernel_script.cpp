// The kernel's own script functions, "Indexer" and "MPID", and the one
// registration of every kernel binding.
#include "script/kernel_script.h"

#include <lua.h>

#include <atomic>
#include <luabind/class_info.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <ostream>
#include <string>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/plugin_folders.h"
#include "orvix/kernel/random.h"
#include "platform/dynamic_library.h"
#include "script/event_dispatcher.h"
#include "script/file_script.h"
#include "script/lua_buffer_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/message_buffer_lender.h"
#include "script/object_script.h"
#include "script/registration_once.h"
#include "script/script_hooks.h"
#include "script/xml_script.h"

namespace orvix::kernel {

uint32_t Indexer::acquire() {
  if (freeHead_ >= slots_.size()) {
    uint32_t first = static_cast<uint32_t>(slots_.size());
    slots_.resize(slots_.size() + 64);
    for (uint32_t i = first; i < slots_.size(); ++i) slots_[i] = i + 1;
  }
  uint32_t slot = freeHead_;
  freeHead_ = slots_[slot];
  slots_[slot] = kInUse;
  return slot + 1;
}

void Indexer::release(uint32_t handle) {
  if (handle < 1 || handle > slots_.size() || slots_[handle - 1] != kInUse) return;
  slots_[handle - 1] = freeHead_;
  freeHead_ = handle - 1;
}

// The decimal digits of the 64-bit value, as tostring shows an "MPID".
std::ostream& operator<<(std::ostream& out, const bxMPID& id) { return out << id.value(); }

}  // namespace orvix::kernel

namespace orvix::script {
namespace {

using kernel::bxMPID;

void logFatal(const std::string& text) { kernel::LogFatal("%s \r\n", text.c_str()); }
void logError(const std::string& text) { kernel::LogError("%s \r\n", text.c_str()); }
void logInfo(const std::string& text) { kernel::LogInfo("%s \r\n", text.c_str()); }
void logDebug(const std::string&) {}
void logDebugNumber(const std::string&, double) {}

uint32_t frameCount() { return q5Kernel_GetFrameCount(); }
uint32_t frameTick() { return FrameTick(); }
float frameInterval() { return static_cast<float>(q5Kernel_GetFrameInterval()) * 0.001f; }

void reportLua(lua_State* L) { ReportLua(L); }

// "LoadPlugin"(module, function): false for a module that is no plug-in, a
// module path too long for the file-name buffer, or a function the module
// does not export; the kernel's loading logs its own failures.
int scriptLoadPlugin(lua_State* L) {
  lua_pushboolean(L, LoadPluginAndRun(lua_tostring(L, 1), lua_tostring(L, 2)));
  return 1;
}

// "SaveADump"(name or nil): a dump of the running program; true when one
// was written.
int scriptSaveADump(lua_State* L) {
  lua_pushboolean(L, SaveADump(lua_tostring(L, 1)));
  return 1;
}

}  // namespace

bool LoadPluginAndRun(const char* module, const char* function) {
  if (!q5Kernel_LoadPlugin(module)) return false;
  constexpr size_t kFileNameBuffer = 260;  // the module's file name and its zero
  const std::string file = std::string(module) + ".so";
  if (file.size() + 1 > kFileNameBuffer) return false;
  // Found where the kernel loaded it from (a relative name lies in the
  // program's folder).
  const std::string loadedFrom = kernel::AllowedPluginPath(file);
  platform::LibraryHandle library = platform::findLoadedLibrary(loadedFrom.c_str());
  if (library == nullptr) return false;
  bool found = true;
  if (function != nullptr && function[0] != '\0') {
    auto entry = reinterpret_cast<void (*)()>(platform::librarySymbol(library, function));
    found = entry != nullptr;
    if (found) entry();
  }
  platform::closeLibrary(library);
  return found;
}

void ReportLua(lua_State* L) {
  lua_LiveCounts counts;
  lua_getlivecounts(L, &counts);
  kernel::LogInfo(
      "LuaState Report begin ---------------------------------------------------------------\r\n");
  kernel::LogInfo("total memory use = %d, estimate actually inuse = %d\r\n",
                  static_cast<int>(counts.totalbytes), static_cast<int>(counts.estimate));
  kernel::LogInfo("table count=%d\r\n", counts.ntables);
  kernel::LogInfo("userdata count=%d\r\n", counts.nudata);
  kernel::LogInfo("string count=%d\r\n", counts.nstrings);
  kernel::LogInfo("thread count=%d\r\n", counts.nthreads);
  kernel::LogInfo("function count=%d\r\n", counts.nfunctions);
  kernel::LogInfo("proto count=%d\r\n", counts.nprotos);
  kernel::LogInfo("upval count=%d\r\n", counts.nupvals);
  kernel::LogInfo(
      "LuaState Report end   ---------------------------------------------------------------\r\n");
}

void regKernelFunctions(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "regKernelFunctions")) return;
  using luabind::class_;
  using luabind::constructor;
  using luabind::def;
  luabind::module(
      L)[def("ReportLua", &reportLua), def("FrameCount", &frameCount), def("FrameTick", &frameTick),
         def("FrameInterval", &frameInterval), def("LogFatal", &logFatal),
         def("LogError", &logError), def("LogInfo", &logInfo), def("LogDebug", &logDebug),
         def("LogDebug", &logDebugNumber),
         class_<kernel::Indexer>("Indexer")
             .def(constructor<>())
             .def("acquire", &kernel::Indexer::acquire)
             .def("release", &kernel::Indexer::release),
         class_<bxMPID>("MPID")
             .def(constructor<const bxMPID&>())
             .def(constructor<uint32_t, uint32_t>())
             .def_readonly("_Key", &bxMPID::key)
             .def_readonly("_Index", &bxMPID::index)
             .def(luabind::const_self == luabind::const_self)
             .def(luabind::tostring(luabind::const_self))];
  lua_register(L, "LoadPlugin", &scriptLoadPlugin);
  lua_register(L, "SaveADump", &scriptSaveADump);
}

void regKernelScript(lua_State* L) {
  static std::atomic<bool> registered{false};
  if (registered.exchange(true)) return;
  luabind::bind_class_info(L);
  regMathTypes(L);
  regTinyXml(L);
  kernel::regLuaBuffer(L);
  kernel::regFileScript(L);
  regEventScript(L);
  kernel::installMessageBufferLender(kernel::getScriptListenerRegistry());
  luabind::module(L)[luabind::def("Rand", &kernel::RandOneBased)];
  regObjectScript(L);
  regStlVectors(L);
  lua_pushcfunction(L, luaopen_coreset);
  if (lua_pcall(L, 0, 0, 0) != 0) {
    kernel::LogError("[regKernelScript] coroutine.reset: %s\r\n", lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  regKernelFunctions(L);
  if (auto more = GetScriptRuntimeHooks().registerScriptFunctions) more(L);
}

void regKernelScript() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L) regKernelScript(L);
}

}  // namespace orvix::script
