// The stand-in's PetsAndProfessions world script: after the map is loaded
// the user's pets (194) with their extension list written by the script
// table codec, then the user's professions (392). The client's forget
// request (416) is answered with the profession's removal (417); it, the
// rename (213) and the pet requests (201, 203, 205, 547, 1385) are
// recorded by field.
#include <lua.h>

#include <cstdio>
#include <luabind/object.hpp>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/pet_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"
#include "script/lua_manager.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/lua_table_codec.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

zephrin::PetData ScriptPetRecord(const ScriptPet& pet, uint32_t uid) {
  zephrin::PetData record{};
  record._nUID = uid;
  record._cPos = pet.index;
  record._nMobID = static_cast<int32_t>(pet.mobId);
  msg::setFieldText(record.name, sizeof record.name, pet.name);
  record._cLevel = pet.level;
  record._wFaith = pet.faith;
  record._nHP = 100 + 10 * pet.level;
  record._nMP = 50 + 5 * pet.level;
  record._wStr = record._wVit = record._wAgi = record._wInt = record._wSta = 10;
  record._wStrRate = record._wVitRate = record._wAgiRate = record._wIntRate = record._wStaRate =
      100;
  return record;
}

namespace {

zephrin::ProfessionRecord scriptProfession(const ScriptProfession& profession) {
  zephrin::ProfessionRecord record;
  record.wProfessionType = profession.type;
  record.exp = profession.exp;
  record.expLimit = profession.expLimit;
  int32_t word = 0, bit = 0;
  if (zephrin::ProfessionRecord::recipeBit(profession.recipe, word, bit))
    record.recipes[word] |= 1u << bit;
  return record;
}

}  // namespace

Bytes PetExtensionStream() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return {};
  lua_newtable(L);
  lua_newtable(L);
  lua_pushnumber(L, kScriptPets[0].index);
  lua_rawseti(L, -2, 1);
  lua_pushnumber(L, kScriptPetStarLevel);
  lua_rawseti(L, -2, 2);
  lua_rawseti(L, -2, 1);
  const luabind::object table(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  LuaMsgBuffer buffer(64);
  if (!LuaUtil::encodeTable(table, buffer, "petExtensions")) return {};
  const auto length = static_cast<uint32_t>(buffer.used());
  Bytes stream = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  stream.insert(stream.end(), buffer.data(), buffer.data() + length);
  return stream;
}

std::vector<Bytes> LoginRoadPeer::petsAndProfessionsMessages() const {
  msg::PetList pets;
  uint32_t uid = kScriptPetFirstUid;
  for (const ScriptPet& pet : kScriptPets) pets.pets.push_back(ScriptPetRecord(pet, uid++));
  for (size_t slot = 0; slot < std::size(kScriptPetSkills); ++slot) {
    pets.pets[0].learnedSkillId[slot] = kScriptPetSkills[slot].skill;
    pets.pets[0].learnedSkillLevel[slot] = kScriptPetSkills[slot].level;
  }
  pets.pets[0].openSkillSlots = static_cast<uint8_t>(std::size(kScriptPetSkills));
  pets.count = static_cast<uint8_t>(pets.pets.size());
  pets.extension = petExtension_;
  msg::ProfessionList professions;
  for (const ScriptProfession& profession : kScriptProfessions)
    professions.records.push_back(scriptProfession(profession));
  return {encoded(pets), encoded(professions)};
}

std::vector<Bytes> LoginRoadPeer::petsAndProfessionsAnswers(uint16_t id,
                                                            const Bytes& message) const {
  msg::ProfessionForget forget;
  if (id != msg::kProfessionForget || !decoded(message, forget)) return {};
  return {encoded(msg::ProfessionRemove{.profession = forget.profession})};
}

std::string PetProfessionRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  switch (inner) {
    case msg::kProfessionForget: {
      msg::ProfessionForget r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"profession\":%u}", r.profession);
      return text;
    }
    case msg::kPetRenameRequest: {
      msg::PetRenameRequest r;
      if (!decoded(message, r)) return {};
      // The name's bytes as hex, so that any byte keeps the line whole.
      const std::string name = r.nameText();
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"name\":\"", r.index);
      return text + hexText(Bytes(name.begin(), name.end())) + "\"}";
    }
    case msg::kPetFreeRequest: {
      msg::PetFreeRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u}", r.index);
      return text;
    }
    case msg::kPetJoinBattleRequest: {
      msg::PetJoinBattleRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"lansquenet\":%u}", r.index,
                    r.lansquenet);
      return text;
    }
    case msg::kPetShowRequest: {
      msg::PetShowRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"lansquenet\":%u}", r.index,
                    r.lansquenet);
      return text;
    }
    case msg::kPetAddPointRequest: {
      msg::PetAddPointRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"values\":[%u,%u,%u,%u,%u]}",
                    r.index, r.values[0], r.values[1], r.values[2], r.values[3], r.values[4]);
      return text;
    }
    case msg::kPetForgetSkillByItemRequest: {
      msg::PetForgetSkillByItemRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"index\":%u,\"skillSlot\":%u,\"inventorySlot\":%u}", r.index,
                    r.skillSlot, r.inventorySlot);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
