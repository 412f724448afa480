// The script classes of the SMS setup. Texts go out as copies (the getters
// never read past their fields); nested records as references that keep
// their owner alive.
#include "zephrin/sms_script.h"

#include <luabind/luabind.hpp>

#include "zephrin/sms_setup.h"

namespace zephrin {
namespace {

using luabind::constructor;

// Describes the SMS classes to luabind, one scope function per class, and registers them together
// or lets a caller pick a single one. The three accessors here return references to nested
// records, so a change made by a script lands in the owning setup and not in a copy.
CPersonalInfo& personalInfo(CSmsInfoToFriend& info) { return info._personalInfo; }
CSmsPeriod& smsPeriod(CSmsInfoToFriend& info) { return info._smsPeriod; }
CSmsInfoToFriend& infoToFriend(CSmsSetup& setup) { return setup._smsInfoToFriend; }

// Makes the returned object (result) keep the object it was called on (_1) alive. Without it, Lua
// could collect the setup while a script still holds a nested record, whose reference would then
// dangle. Any new binding that returns a reference into its owner needs this policy.
auto keep() { return luabind::dependency(luabind::result, _1); }

// Only readers are offered on a window; scripts change one through the setters of CSmsPeriod,
// which take its index.
luabind::scope onePeriodScope() {
  return luabind::class_<COnePeriod>("COnePeriod")
      .def(constructor<>())
      .def("getOpen", &COnePeriod::getOpen)
      .def("getStartTime", &COnePeriod::getStartTime)
      .def("getEndTime", &COnePeriod::getEndTime)
      .def("inPeriod", &COnePeriod::inPeriod);
}

luabind::scope periodScope() {
  return luabind::class_<CSmsPeriod>("CSmsPeriod")
      .def(constructor<>())
      .def("getID", &CSmsPeriod::getID)
      .def("timeOKToSendSMS", &CSmsPeriod::timeOKToSendSMS)
      .def("setAllowAllTime", &CSmsPeriod::setAllowAllTime)
      .def("isAllowAllTime", &CSmsPeriod::isAllowAllTime)
      .def("Period", &CSmsPeriod::Period, keep())
      .def("setOpen", &CSmsPeriod::setOpen)
      .def("setStartTime", &CSmsPeriod::setStartTime)
      .def("setEndTime", &CSmsPeriod::setEndTime);
}

// The script name is SMSPersonalInfo, unlike the C++ class name. No lifetime policy is needed
// here, since the text getters return strings by value.
luabind::scope personalScope() {
  return luabind::class_<CPersonalInfo>("SMSPersonalInfo")
      .def(constructor<>())
      .def("getID", &CPersonalInfo::getID)
      .def("getRoleID", &CPersonalInfo::getRoleID)
      .def("getArea", &CPersonalInfo::getArea)
      .def("setArea", &CPersonalInfo::setArea)
      .def("getPhoneNumber", &CPersonalInfo::getPhoneNumber)
      .def("setPhoneNumber", &CPersonalInfo::setPhoneNumber)
      .def("getSelfIntroduce", &CPersonalInfo::getSelfIntroduce)
      .def("setSelfIntroduce", &CPersonalInfo::setSelfIntroduce)
      .def("getOpenSMS", &CPersonalInfo::getOpenSMS)
      .def("setOpenSMS", &CPersonalInfo::setOpenSMS);
}

luabind::scope infoToFriendScope() {
  return luabind::class_<CSmsInfoToFriend>("CSmsInfoToFriend")
      .def(constructor<>())
      .property("_personalInfo", &personalInfo, keep())
      .property("_smsPeriod", &smsPeriod, keep());
}

luabind::scope templateScope() {
  return luabind::class_<CSmsTemplate>("CSmsTemplate")
      .def(constructor<>())
      .def("getID", &CSmsTemplate::getID)
      .def("getName", &CSmsTemplate::getName)
      .def("setName", &CSmsTemplate::setName)
      .def("getContent", &CSmsTemplate::getContent)
      .def("setContent", &CSmsTemplate::setContent);
}

// Both ways to a nested record, the property and getSmsTemplate, carry the lifetime policy; the
// remaining methods do not.
luabind::scope setupScope() {
  return luabind::class_<CSmsSetup>("CSmsSetup")
      .def(constructor<>())
      .property("_smsInfoToFriend", &infoToFriend, keep())
      .def("getSmsTemplate", &CSmsSetup::getSmsTemplate, keep())
      .def("inBlacklist", &CSmsSetup::inBlacklist)
      .def("addToBlacklist", &CSmsSetup::addToBlacklist)
      .def("delFromBlacklist", &CSmsSetup::delFromBlacklist)
      .def("setTemplate", &CSmsSetup::setTemplate);
}

}  // namespace

// Gives the scope of one class, for a caller that registers it separately. The scope is only a
// description: nothing reaches Lua until it is put inside luabind::module(L)[...].
luabind::scope smsClassScope(SmsClass which) {
  switch (which) {
    case SmsClass::kOnePeriod: return onePeriodScope();
    case SmsClass::kPeriod: return periodScope();
    case SmsClass::kPersonalInfo: return personalScope();
    case SmsClass::kTemplate: return templateScope();
    case SmsClass::kInfoToFriend: return infoToFriendScope();
    case SmsClass::kSetup: return setupScope();
  }
  // Reached only by a value outside the listed enumerators; the empty scope registers nothing.
  return luabind::scope();
}

luabind::scope smsScope() {
  // These commas are luabind's overloaded operator, which joins the scopes into one; the built-in
  // comma would keep just the last. A new class has to be added both here and in the switch above.
  return onePeriodScope(), periodScope(), personalScope(), infoToFriendScope(), templateScope(),
         setupScope();
}

void registerSmsScript(lua_State* L) { luabind::module(L)[smsScope()]; }

}  // namespace zephrin
