// Script functions of the event dispatcher and the class "CustomEvent".
#include <luabind/luabind.hpp>

#include "script/event_dispatcher.h"
#include "script/registration_once.h"

namespace orvix::script {
namespace {

using kernel::CustomEvent;
using kernel::getScriptListenerRegistry;

void regCustom(uint32_t type, const std::string& name, const luabind::object& fn) {
  getScriptListenerRegistry().regCustomEventHandler(type, name, fn);
}
void regNetMsg(uint32_t id, const std::string& name, const luabind::object& fn) {
  getScriptListenerRegistry().regNetMsgHandler(id, name, fn);
}
void regKeyDown(const std::string& name, const luabind::object& fn) {
  getScriptListenerRegistry().regKeyDownHandler(name, fn);
}
void regKeyUp(const std::string& name, const luabind::object& fn) {
  getScriptListenerRegistry().regKeyUpHandler(name, fn);
}
void regGUI(const std::string& eventName, const std::string& name, const luabind::object& fn) {
  getScriptListenerRegistry().regGUIEventHandler(eventName, name, fn);
}
void addTimer3(const std::string& name, float interval, const luabind::object& fn) {
  getScriptListenerRegistry().addScriptTimer(name, interval, fn, luabind::object());
}
void addTimer4(const std::string& name, float interval, const luabind::object& fn,
               const luabind::object& data) {
  getScriptListenerRegistry().addScriptTimer(name, interval, fn, data);
}
void addAlarm3(const std::string& name, const std::string& text, const luabind::object& fn) {
  getScriptListenerRegistry().addScriptAlarm(name, text.c_str(), fn, luabind::object());
}
void addAlarm4(const std::string& name, const std::string& text, const luabind::object& fn,
               const luabind::object& data) {
  getScriptListenerRegistry().addScriptAlarm(name, text.c_str(), fn, data);
}
void removeTimer(const std::string& name) { getScriptListenerRegistry().removeTimer(name); }
void removeAlarm(const std::string& name) { getScriptListenerRegistry().removeAlarm(name); }

}  // namespace

void regEventScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "regEventScript")) return;
  using luabind::def;
  getScriptListenerRegistry().setScriptState(L);
  luabind::module(
      L)[def("RegCustomEventHandler", &regCustom), def("RegNMsgHandler", &regNetMsg),
         def("RegKeyDownHandler", &regKeyDown), def("RegKeyUpHandler", &regKeyUp),
         def("RegGUIEventHandler", &regGUI), def("AddTimer", &addTimer3),
         def("AddTimer", &addTimer4), def("RemoveTimer", &removeTimer), def("AddAlarm", &addAlarm3),
         def("AddAlarm", &addAlarm4), def("RemoveAlarm", &removeAlarm),
         luabind::class_<CustomEvent>("CustomEvent")
             .def_readonly("Type", &CustomEvent::type)
             .def_readonly("Data1", &CustomEvent::data1)
             .def_readonly("Data2", &CustomEvent::data2)
             .def_readonly("Data3", &CustomEvent::data3)
             .def_readonly("Data4", &CustomEvent::data4)
             .property("Data", &CustomEvent::data)
             .property("n64Data1", &CustomEvent::n64Data1)
             .def("GetDataAsMPID", &CustomEvent::GetDataAsMPID)];
}

}  // namespace orvix::script
