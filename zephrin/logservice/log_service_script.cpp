// The class "NetIOToLog" for scripts.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "script/registration_once.h"
#include "zephrin/log_service.h"

namespace zephrin {
namespace {

// The enchant texts arrive as any script value; only a string is a text.
template <bool (NetIOToLog::*Method)(int32_t, uint32_t, uint32_t, const char*, int16_t, uint16_t)>
bool enchant(NetIOToLog& log, int32_t a, uint32_t b, uint32_t c, const luabind::object& text, int d,
             int e) {
  // Declared outside the test because the pointer from c_str() must stay valid through the call
  // below.
  std::string value;
  // The type is compared before the cast, so a number is not turned into text and object_cast runs
  // on real strings alone.
  const bool isText = luabind::type(text) == LUA_TSTRING;
  if (isText) value = luabind::object_cast<std::string>(text);
  // Anything but a string goes on as null, which the Send method logs and answers with false; an
  // empty string is still a text. The last two numbers keep their low 16 bits: 40000 becomes
  // -25536 for d, and 70000 becomes 4464 for e.
  return (log.*Method)(a, b, c, isText ? value.c_str() : nullptr, static_cast<int16_t>(d),
                       static_cast<uint16_t>(e));
}

}  // namespace

void registerLogServiceScript(lua_State* L) {
  // When beginScriptRegistration answers false, nothing is bound and the function simply returns.
  if (!orvix::script::beginScriptRegistration(L, "registerLogServiceScript")) return;
  using N = NetIOToLog;
  // The quoted names are what scripts call, so they must stay even if a C++ method is renamed. The
  // two enchant methods are bound through the wrapper, one instantiation each, because their text
  // may be any script value; the others are bound directly and luabind converts their arguments by
  // C++ type.
  luabind::module(L)[luabind::class_<NetIOToLog>("NetIOToLog")
                         .def("SendGuildWarResultLog", &N::SendGuildWarResultLog)
                         .def("SendGuildWarTurnOnLog", &N::SendGuildWarTurnOnLog)
                         .def("SendGuildWarTurnOffLog", &N::SendGuildWarTurnOffLog)
                         .def("SendRoleContributeChangeLog", &N::SendRoleContributeChangeLog)
                         .def("SendRoleRpChangeLog", &N::SendRoleRpChangeLog)
                         .def("SendGuildRpChangeLog", &N::SendGuildRpChangeLog)
                         .def("SendHomePayByItem", &N::SendHomePayByItem)
                         .def("SendEnchantItemProcessLog", &enchant<&N::SendEnchantItemProcessLog>)
                         .def("SendEnchantItemOverMaxLog", &enchant<&N::SendEnchantItemOverMaxLog>)
                         .def("SendEnchantMapTeleportLog", &N::SendEnchantMapTeleportLog)
                         .def("SendRoleUseRpChangeLog", &N::SendRoleUseRpChangeLog)
                         .def("SendRoleContributeChangeRPLog", &N::SendRoleContributeChangeRPLog)
                         .def("SendRoleTradeByContributeLog", &N::SendRoleTradeByContributeLog)
                         .def("SendSiegeWarLog", &N::SendSiegeWarLog)
                         .def("SendSiegeWarGuardLog", &N::SendSiegeWarGuardLog)];
}

}  // namespace zephrin
