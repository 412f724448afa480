#pragma once
// The script functions that the pet actions call: the following NPC, the
// battle permission, the release question, the point editor's checks and
// the points' report. Each failure is logged with its label.
#include <cstdint>
#include <string>

#include "client/characters/client_pet_data.h"

namespace client::dialogs::pet_scripts {

// "NpcFollow.getFollowNpcIndex"; 127 when missing or failing.
int32_t FollowNpcIndex();

// "CanPutPetToBattle" (pet level, player level, class number); a failed
// call is logged with the label.
enum class BattlePermission { kMissing, kRefused, kAllowed, kFailed };
BattlePermission CanPutPetToBattle(int32_t petLevel, int32_t playerLevel, int32_t classNumber,
                                   const char* label);

// "Ensure.showDropPetEnsure" (true, index, name); false when it could not
// be called.
bool ShowDropPetEnsure(int32_t index, const std::string& name);

// "ClientPet_ExtDataInLua.afterCChangePoint" with the working copy.
void AfterChangePoint(characters::ClientPetData& working);
// "ClientPet_ExtDataInLua.UIOperation.send2SA" with the working copy.
void SendPointsToScripts(characters::ClientPetData& working);

}  // namespace client::dialogs::pet_scripts
