#pragma once
// The script side of a pet record: its class extension's set-up
// ("ClassExt_C_Pet.initActor") and extension data ("funcChangeAccept2Data"
// of the actor), attributes by group name through "Attribute"
// (luaGetEntityAttribute, and luaSetEntityAttribute with nil so that the
// scripts compute the value again; both looked up once they exist), the
// extension values ("STARLEVEL", "QUA", "TITLE", "TIME", ...), the
// experience ceiling ("Pet_Exp_Config.getExpValue"), the initial name and
// quality text ("PetManage"), and the 32-byte record of a pet link. A
// failed call is logged with its label and gives the neutral value.
// Main thread only.
#include <cstdint>
#include <string>

#include <luabind/object.hpp>

#include "client/characters/client_pet_data.h"

namespace client::dialogs {

using characters::ClientPetData;

// "initActor" of ClassExt_C_Pet with the record (and the source record
// when given); false when a table or the function is missing or it fails.
bool PetLuaInitData(ClientPetData& pet, const ClientPetData* source);
// The actor's "funcChangeAccept2Data" with the extension table; false
// when missing or failing.
bool PetAcceptClassExt(ClientPetData& pet, const luabind::object& extension);
// "Attribute.luaGetEntityAttribute" (record, group value, name); 0 for an
// unknown group (with its line) or a failed call.
double PetNumberAttribute(ClientPetData& pet, const char* group, const char* name);
// "Attribute.luaSetEntityAttribute" (record, group value, name, nil).
void PetClearAttribute(ClientPetData& pet, const char* group, const char* name);
// The two "Attribute" functions looked up again on their next use.
void ResetPetScriptFunctions();
// An extension value of the record's actor; 0 when missing.
int32_t PetClassExtValue(const ClientPetData& pet, const char* key);
// The experience the level needs; 0 when the call fails.
int64_t PetExpCeiling(int32_t level, int32_t mobId);
// "PetManage.getInitPetName" (monster id, title) cut to 30 bytes; the
// monster's name when missing or empty.
std::string PetInitName(const ClientPetData& pet);
// "PetManage.getQualityStringByID"; empty when the call fails.
std::string PetQualityText(int32_t quality);

#pragma pack(push, 1)
// What a pet link in chat carries.
struct PetLinkRecord {
  uint32_t mobId;
  uint32_t hp;
  uint32_t mp;
  uint16_t str, vit, sta, agi, intel;
  uint16_t strRate, vitRate, staRate, agiRate, intRate;
};
#pragma pack(pop)
static_assert(sizeof(PetLinkRecord) == 32, "a pet link record is 32 bytes");

// The record with the four effective values of group "EXTRA" (vitality
// 0), truncated to 16 bits.
PetLinkRecord MakePetLink(ClientPetData& pet);

}  // namespace client::dialogs
