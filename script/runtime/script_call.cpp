#include "script/script_call.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

#include "orvix/kernel/logger.h"

namespace orvix::script {

void LogScriptCallFailure(lua_State* L, const char* label, std::exception_ptr failure) {
  const char* message = lua_gettop(L) > 0 ? lua_tolstring(L, -1, nullptr) : nullptr;
  std::string own;
  if (message == nullptr) {
    // Not a failed script call (a cast failure, an exception of native
    // code): the stack holds no message, the exception has one.
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      own = e.what();
    } catch (...) {
      own = "unknown exception";
    }
    message = own.c_str();
  }
  orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label ? label : "",
                          message);
}

void LogScriptCallWithoutState(const char* label) {
  orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label ? label : "",
                          "no script state");
}

}  // namespace orvix::script
