// The stand-in's PetsAndProfessions world script: after the map is loaded
// the user's pets (194) with their extension list written by the script
// table codec, then the user's professions (392). The client's forget
// request (416) is answered with the profession's removal (417), the pet
// requests of one of the script's pets as a server does: the battle (203)
// with the battle pet (204) and the pet shown beside the user (207), the
// show (205) with the pet shown or, for no pet, hidden (206), the rename
// (213) with the new name (211), the release (201) with the release (202)
// and the points (547) with the pet's five base attributes (1160). These
// and the skill forget (1385) are recorded by field.
#include <lua.h>

#include <cstdio>
#include <luabind/object.hpp>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/skill_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"
#include "script/lua_manager.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/lua_table_codec.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

// The caller chooses the uid. HP and MP follow from the level: a level 10 pet gets 100 + 10 * 10 =
// 200 HP and 50 + 5 * 10 = 100 MP. Fields not set here stay zero from the record{} initialisation.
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
  // The recipe number is turned into a word index and a bit within that word. When recipeBit
  // refuses the number, no recipe is marked and the profession is still sent with its type and
  // experience.
  if (zephrin::ProfessionRecord::recipeBit(profession.recipe, word, bit))
    record.recipes[word] |= 1u << bit;
  return record;
}

}  // namespace

// Builds the Lua table {{index, star level}} for the first script pet and encodes it behind a
// length. The result is empty when there is no Lua state or the encoder fails, so a caller has to
// expect an empty stream.
Bytes PetExtensionStream() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return {};
  // The outer table is pushed first and the inner one above it. The inner one is then on top while
  // it is filled, and can be stored into the outer one directly.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushnumber(L, kScriptPets[0].index);
  // The number lies on top, so the inner table is at -2. lua_rawseti pops the number, which leaves
  // the inner table on top again for the next value.
  lua_rawseti(L, -2, 1);
  lua_pushnumber(L, kScriptPetStarLevel);
  lua_rawseti(L, -2, 2);
  // Stores the inner table as element 1 of the outer one and pops it, so only the outer table
  // remains on the stack.
  lua_rawseti(L, -2, 1);
  // The luabind object keeps its own reference to the table. The pop after it can therefore
  // restore the stack to its height at entry without the table being collected before it is
  // encoded.
  const luabind::object table(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  LuaMsgBuffer buffer(64);
  if (!LuaUtil::encodeTable(table, buffer, "petExtensions")) return {};
  // The length counts the encoded table only, not its own four bytes, and is written low byte
  // first. A table of 20 bytes gives 20, 0, 0, 0 and then the 20 bytes, 24 in all.
  const auto length = static_cast<uint32_t>(buffer.used());
  Bytes stream = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  stream.insert(stream.end(), buffer.data(), buffer.data() + length);
  return stream;
}

// Pets get consecutive uids from kScriptPetFirstUid in the order of kScriptPets, so reordering
// that table changes which pet has which uid. The pet list comes before the professions in the
// result.
std::vector<Bytes> LoginRoadPeer::petsAndProfessionsMessages() const {
  msg::PetList pets;
  uint32_t uid = kScriptPetFirstUid;
  for (const ScriptPet& pet : kScriptPets) pets.pets.push_back(ScriptPetRecord(pet, uid++));
  // Only the first pet learns skills. It is also the pet whose index PetExtensionStream writes, so
  // kScriptPets must not be empty.
  for (size_t slot = 0; slot < std::size(kScriptPetSkills); ++slot) {
    pets.pets[0].learnedSkillId[slot] = kScriptPetSkills[slot].skill;
    pets.pets[0].learnedSkillLevel[slot] = kScriptPetSkills[slot].level;
  }
  // As many slots are open as there are skills in the script, so each learned skill sits in an
  // open slot and none is left free.
  pets.pets[0].openSkillSlots = static_cast<uint8_t>(std::size(kScriptPetSkills));
  // Taken from the filled vector, so that the count on the wire agrees with the records that
  // follow it.
  pets.count = static_cast<uint8_t>(pets.pets.size());
  // The bytes are taken ready-made from the member; this method does not touch the Lua state
  // itself.
  pets.extension = petExtension_;
  msg::ProfessionList professions;
  for (const ScriptProfession& profession : kScriptProfessions)
    professions.records.push_back(scriptProfession(profession));
  return {encoded(pets), encoded(professions)};
}

namespace {

constexpr msg::Mpid kUser{{42, 1}};
// The index by which a show request asks for no pet at all, which is answered by hiding the one
// shown.
constexpr uint8_t kNoPet = 127;

// Finds a pet by its own index field, not by its place in kScriptPets. The pointer refers into
// that table, so the caller does not own it; nullptr means the script has no such pet.
const ScriptPet* scriptPetAt(uint8_t index) {
  for (const ScriptPet& pet : kScriptPets)
    if (pet.index == index) return &pet;
  return nullptr;
}

// The user's pet shown beside it, a step along z.
Bytes userPetShow(const ScriptPet& pet) {
  msg::PetShow show;
  show.position = pet.index;
  show.owner = kUser;
  show.monsterId = pet.mobId;
  msg::setFieldText(show.name, sizeof show.name, pet.name);
  show.offset[2] = 1.5f;
  return encoded(show);
}

}  // namespace

// Gives the answers in the order they are to be sent. An empty list means no answer: the id is not
// handled here, the request does not decode, or it names a pet that the script lacks where one is
// required.
std::vector<Bytes> LoginRoadPeer::petsAndProfessionsAnswers(uint16_t id,
                                                            const Bytes& message) const {
  switch (id) {
    case msg::kProfessionForget: {
      msg::ProfessionForget forget;
      if (!decoded(message, forget)) return {};
      return {encoded(msg::ProfessionRemove{.profession = forget.profession})};
    }
    case msg::kPetJoinBattleRequest: {
      // The battle pet, and a pet sent to battle shows beside the user.
      msg::PetJoinBattleRequest request;
      if (!decoded(message, request)) return {};
      std::vector<Bytes> answers = {
          encoded(msg::PetJoinBattle{.index = request.index, .lansquenet = request.lansquenet})};
      // The battle answer does not depend on the lookup. An index outside the script still gets
      // the battle pet message, only without a pet shown beside the user.
      if (const ScriptPet* pet = scriptPetAt(request.index)) answers.push_back(userPetShow(*pet));
      return answers;
    }
    case msg::kPetShowRequest: {
      msg::PetShowRequest request;
      if (!decoded(message, request)) return {};
      if (const ScriptPet* pet = scriptPetAt(request.index)) return {userPetShow(*pet)};
      // A script pet has already been answered above. Of the remaining indexes only 127 hides the
      // shown pet; another unknown index gets no answer.
      if (request.index != kNoPet) return {};
      return {encoded(msg::PetShowCancel{.owner = kUser})};
    }
    case msg::kPetRenameRequest: {
      msg::PetRenameRequest request;
      if (!decoded(message, request) || scriptPetAt(request.index) == nullptr) return {};
      msg::PetNameChange rename;
      rename.owner = kUser;
      rename.position = static_cast<int8_t>(request.index);
      rename.name = request.nameText();
      return {encoded(rename)};
    }
    case msg::kPetFreeRequest: {
      msg::PetFreeRequest request;
      if (!decoded(message, request) || scriptPetAt(request.index) == nullptr) return {};
      return {encoded(msg::PetFree{.index = request.index})};
    }
    case msg::kPetAddPointRequest: {
      // The pet's five base attributes (properties 16 to 20) as the working
      // copy confirmed them.
      msg::PetAddPointRequest request;
      if (!decoded(message, request) || scriptPetAt(request.index) == nullptr) return {};
      msg::EntityProInteger values;
      values.entityType = msg::EntityProInteger::kUserPet;
      // The pet is identified by its index in the first word and 0 in the second, not by the uid
      // from its record.
      values.who = {{request.index, 0}};
      // Value k goes with property 16 + k, so values[2] is sent as property 18. The requested
      // values are returned as they came, not added to the 10 that ScriptPetRecord gives each
      // attribute.
      for (uint16_t k = 0; k < 5; ++k)
        values.records.push_back({.id = static_cast<uint16_t>(16 + k), .value = request.values[k]});
      return {encoded(values)};
    }
    default: return {};
  }
}

// Returns a piece of a JSON object that starts with a comma, to be joined behind members already
// written. A request that does not decode, or an id not listed here, gives an empty string and so
// adds no fields.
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
      // The hex text is joined as a string outside the fixed buffer, so the length of the name is
      // not bound by its 160 bytes.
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
    // This request is only recorded: petsAndProfessionsAnswers has no case for it and returns no
    // answer.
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
