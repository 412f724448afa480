#pragma once
// The equipment's way to the game: the installed services, each falling
// back to the running game object. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>

#include "client/dialogs/character/equip_dialog.h"

namespace client::dialogs::equip_services {

void Send(const uint8_t* bytes, uint32_t length);
void ShowHint(const char* key);
bool UserProperty(int32_t id, int32_t value);
bool UserStringProperty(int8_t type, const char* text);
bool UserMpid(orvix::kernel::bxMPID& mpid);
bool OtherStringProperty(const orvix::kernel::bxMPID& mpid, int8_t type, const char* text);
void CameraChoiceChanged(uint8_t choice);
luabind::object UserScriptObject(lua_State* L);
void RefreshActionBars();
void RefreshUserLook();

}  // namespace client::dialogs::equip_services
