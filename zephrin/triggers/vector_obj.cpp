#include <stdexcept>

#include "common/protected_call.h"
#include "script/lua_manager.h"
#include "zephrin/trigger_queues.h"

namespace zephrin {

void vectorObj::pop_back() {
  if (!items_.empty()) items_.pop_back();
}

luabind::object vectorObj::back() const {
  if (items_.empty()) return detail::nilObject(LuaManager::getInstance()->getMainState());
  return items_.back();
}

const luabind::object& vectorObj::at(uint32_t index) const {
  if (index >= items_.size()) throw std::out_of_range("invalid vector<T> subscript");
  return items_[index];
}

}  // namespace zephrin
