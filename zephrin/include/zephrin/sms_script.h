#pragma once
// The script classes of the SMS setup: "COnePeriod", "CSmsPeriod",
// "SMSPersonalInfo", "CSmsInfoToFriend", "CSmsSetup" and "CSmsTemplate",
// with the records' getters, setters and operations under their own names.
// Nested records ("_personalInfo", "_smsPeriod", "_smsInfoToFriend",
// Period, getSmsTemplate) are handed out by reference and keep their owner
// alive. The script bindings' registration puts smsScope() into its module
// statement; registerSmsScript registers it alone.
#include <luabind/scope.hpp>

struct lua_State;

namespace zephrin {

luabind::scope smsScope();

// The classes one at a time, in the order in which the master registration
// takes them, each in a step of its own; a class's nested records are of
// classes before it.
enum class SmsClass : int { kOnePeriod, kPeriod, kPersonalInfo, kTemplate, kInfoToFriend, kSetup };
inline constexpr int kSmsClassCount = 6;
luabind::scope smsClassScope(SmsClass which);
void registerSmsScript(lua_State* L);

}  // namespace zephrin
