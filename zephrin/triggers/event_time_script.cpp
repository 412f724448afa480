// The script view of the timed events: "getTickTime", "getEventTimeMap",
// "mapEventTime", "mapObj" and its entries "mapObj_iter".
#include <utility>
#include "common/script_binding.h"

#include "script/lua_manager.h"
#include "zephrin/trigger_queues.h"

namespace zephrin {
namespace {

using MapEntry = std::pair<const int32_t, luabind::object>;

mapObj::Entries& mapEntries(mapObj& map) { return map.entries(); }
bool eventTimeLoaded(const mapEventTime& map) { return map.loaded(); }
void setEventTimeLoaded(mapEventTime& map, bool loaded) { map.setLoaded(loaded); }

}  // namespace

void regEventTimeLua() {
  using luabind::class_;
  using luabind::def;
  luabind::module(
      LuaManager::getInstance()
          ->getMainState())[def("getTickTime", &getTickTime),
                            def("getEventTimeMap", &getEventTimeMap),
                            class_<mapEventTime>("mapEventTime")
                                .property("_bLoaded", &eventTimeLoaded, &setEventTimeLoaded)
                                .def("addTime", &mapEventTime::addTime)
                                .def("getObj", &mapEventTime::getObj)
                                .def("checkTime", &mapEventTime::checkTime)
                                .def("erase", &mapEventTime::erase),
                            class_<mapObj>("mapObj")
                                .property("iter", &mapEntries, luabind::return_stl_iterator)
                                .def("push", &mapObj::push)
                                .def("size", &mapObj::size)
                                .def("clear", &mapObj::clear),
                            class_<MapEntry>("mapObj_iter")
                                .def(luabind::constructor<int32_t, luabind::object>())
                                .def_readonly("first", &MapEntry::first)
                                .def_readonly("second", &MapEntry::second)];
}

}  // namespace zephrin
