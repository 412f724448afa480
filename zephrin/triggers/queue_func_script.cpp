// The script view of the queued functions: "getVQueueFunc", "vectorObj" and
// "vectorQueueFunc".
#include "common/script_binding.h"

#include "script/lua_manager.h"
#include "zephrin/trigger_queues.h"

namespace zephrin {
namespace {

std::vector<luabind::object>& listItems(vectorObj& list) { return list.items(); }
bool queueLoaded(const vectorQueueFunc& queue) { return queue.loaded(); }
void setQueueLoaded(vectorQueueFunc& queue, bool loaded) { queue.setLoaded(loaded); }
void pushBack(vectorObj& list, const luabind::object& object) { list.push_back(object); }
// Script indices arrive signed and are compared unsigned.
luabind::object at(const vectorObj& list, int32_t index) {
  return list.at(static_cast<uint32_t>(index));
}

}  // namespace

void regQueueFuncLua() {
  using luabind::class_;
  using luabind::constructor;
  luabind::module(LuaManager::getInstance()
                      ->getMainState())[luabind::def("getVQueueFunc", &getVQueueFunc),
                                        class_<vectorObj>("vectorObj")
                                            .def(constructor<>())
                                            .def("iter", &listItems, luabind::return_stl_iterator)
                                            .def("size", &vectorObj::size)
                                            .def("push_back", &pushBack)
                                            .def("pop_back", &vectorObj::pop_back)
                                            .def("back", &vectorObj::back)
                                            .def("clear", &vectorObj::clear)
                                            .def("at", &at),
                                        class_<vectorQueueFunc, vectorObj>("vectorQueueFunc")
                                            .property("_bLoaded", &queueLoaded, &setQueueLoaded)];
}

}  // namespace zephrin
