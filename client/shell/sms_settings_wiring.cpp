// The text-message settings' script classes, one registration step each.
#include "client/shell/sms_settings_wiring.h"

#include <luabind/luabind.hpp>
#include <utility>

#include "client/bindings/binding_steps.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/sms_script.h"

namespace client::shell {
namespace {

// The master registration's steps of the six classes, in class order.
constexpr int kFirstSmsStep = 15;
constexpr const char* kUnits[zephrin::kSmsClassCount] = {
    "smsOnePeriod", "smsPeriod", "smsPersonalInfo", "smsTemplate", "smsInfoToFriend", "smsSetup"};

template <int Index>
void registerSmsClass() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, kUnits[Index])) return;
  luabind::module(L)[zephrin::smsClassScope(static_cast<zephrin::SmsClass>(Index))];
}

template <int... Index>
void installSteps(std::integer_sequence<int, Index...>) {
  (cvbind::setBindingStep(kFirstSmsStep + Index, &registerSmsClass<Index>), ...);
}

}  // namespace

void InstallSmsSettingsBindings() {
  static const bool installed =
      (installSteps(std::make_integer_sequence<int, zephrin::kSmsClassCount>{}), true);
  (void)installed;
}

}  // namespace client::shell
