/*
 * Looks up enum values by member name, for enums filled at run time.
 */
#include "zephrin/lua_enum.h"

#include "orvix/kernel/logger.h"

namespace zephrin {

int32_t LuaEnum::getEnum(const char* memberName) const {
  const char* name = memberName != nullptr ? memberName : "";
  auto found = values_.find(std::string_view(name));
  if (found != values_.end()) return found->second;
  orvix::kernel::LogError("[LuaEnum::getEnum]: LuaEnum(%s): enum(%s) not find!", name_.c_str(),
                          name);
  // A member may hold 0 as well; only the log line tells the two apart.
  return 0;
}

LuaEnum& attributeTypeEnum() {
  static LuaEnum instance("ENUM_ATTRIBUTE_TYPE");
  return instance;
}

}  // namespace zephrin
