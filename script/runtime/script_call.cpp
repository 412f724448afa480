#include "script/script_call.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

#include "orvix/kernel/logger.h"

namespace orvix::script {

void LogScriptCallFailure(lua_State* L, const char* label, std::exception_ptr failure) {
  // A failed script call (luabind::error) leaves its message on top of the
  // stack. Any other exception carries its own text; what the stack holds
  // then is not about the failure.
  std::string message;
  try {
    std::rethrow_exception(failure);
  } catch (const luabind::error&) {
    const char* top = lua_gettop(L) > 0 ? lua_tolstring(L, -1, nullptr) : nullptr;
    message = top != nullptr ? top : "(error object is not a string)";
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label ? label : "",
                          message.c_str());
}

void LogScriptCallWithoutState(const char* label) {
  orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label ? label : "",
                          "no script state");
}

}  // namespace orvix::script
