#pragma once
// The text-message settings' script classes ("COnePeriod", "CSmsPeriod",
// "SMSPersonalInfo", "CSmsTemplate", "CSmsInfoToFriend", "CSmsSetup") in
// the six steps of the master registration that take them, one each.

namespace client::shell {

// Fills the six steps; call before regAllLua.
void InstallSmsSettingsBindings();

}  // namespace client::shell
