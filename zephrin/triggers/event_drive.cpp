#include "zephrin/event_drive.h"

#include "common/protected_call.h"
#include "common/trigger_lookup.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin {
namespace {

constexpr detail::TriggerPath kDrive{
    "Event_Drive",
    "drive",
    {"[luaEventDrive] - TRIGGER", "[luaEventDrive] - TRIGGER.Event_Drive",
     "[luaEventDrive] - TRIGGER.Event_Drive.drive"}};

}  // namespace

struct EventDrive::Function {
  luabind::object object;
};

EventDrive::EventDrive() : function_(std::make_unique<Function>()) {}
EventDrive::~EventDrive() = default;

void EventDrive::drive(uint32_t tickMs, uint32_t intervalMs) {
  if (!on_) return;
  orvix::script::ScriptCall("[luaEventDrive]", [&](lua_State* L) {
    if (!resolved_) resolved_ = detail::findTriggerFunction(kDrive, function_->object);
    if (resolved_) detail::callProtected(L, 1, function_->object, tickMs, intervalMs);
  });
}

EventDrive& eventDrive() {
  static EventDrive drive;
  return drive;
}

void luaEventDrive(uint32_t tickMs, uint32_t intervalMs) { eventDrive().drive(tickMs, intervalMs); }

void SetEventDriveLoad(bool on) { eventDrive().setLoad(on); }

void luatraceback() {
  orvix::script::ScriptCall("luatraceback", [](lua_State* L) {
    LuaManager& manager = *LuaManager::getInstance();
    const luabind::object traceback = manager.getGlobals()["traceback"];
    if (manager.checkObjType(traceback, LUA_TFUNCTION, true, "traceback"))
      detail::callProtected(L, 0, traceback);
  });
}

}  // namespace zephrin
