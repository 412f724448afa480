#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "zephrin/lua_enum.h"

namespace zephrin {

void regLuaEnum() {
  LuaManager& manager = *LuaManager::getInstance();
  luabind::module(manager.getMainState())[luabind::class_<LuaEnum>("LuaEnum")
                                              .def("clear", &LuaEnum::clear)
                                              .def("push", &LuaEnum::push)];
  // A pointer reaches the script as a reference to the native object.
  manager.getGlobals()["gCEnumAttributeType"] = &attributeTypeEnum();
}

}  // namespace zephrin
