// The stand-in's Crafting script: after the first map-loaded request the
// user's gunsmithing with its two recipes (392), the work bench and the
// recipe teacher beside the user (243) and the materials (305). The
// client's make start (408) gets the make's start (410) and its end (409)
// the result (407, success), a cancel nothing; a contact (246) with the teacher gets its
// offer (258). The make requests, the learn requests (257, 259) and the
// work stop (419) are recorded by field.
#include <cstdio>
#include <string>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "crafting_items.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The user character's MPID (world_scripts.cpp's).
constexpr msg::Mpid kUser{{42, 1}};

// A request that decodes and uses every byte it has.
template <typename Record>
bool whole(const Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) ==
         static_cast<int>(message.size());
}

Bytes materials() {
  std::vector<zephrin::Item> items;
  uint8_t slot = kFirstMaterialSlot;
  for (const InventoryItemType& type : kCraftMaterials) {
    zephrin::Item item;
    item.nID = type.id;
    item.cSlot = slot++;
    item.wCountOrEndure = kMaterialCount;
    item.wCurrEndureMax = type.maximum;
    items.push_back(item);
  }
  msg::ItemInventory inventory;
  static_cast<msg::InventoryList&>(inventory) = msg::InventoryList::of(items);
  return encoded(inventory);
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::craftingScriptMessages() const {
  zephrin::ProfessionRecord record;
  record.wProfessionType = kCraftProfession;
  record.exp = kCraftProfessionExp;
  record.expLimit = kCraftProfessionExpLimit;
  for (uint16_t recipe : kCraftLearntRecipes) {
    int32_t word = 0, bit = 0;
    if (zephrin::ProfessionRecord::recipeBit(recipe, word, bit)) record.recipes[word] |= 1u << bit;
  }
  msg::ProfessionList professions;
  professions.records.push_back(record);
  float bench[3], teacher[3];
  for (int k = 0; k < 3; ++k) {
    bench[k] = config_.position[k] + kWorkBenchOffset[k];
    teacher[k] = config_.position[k] + kRecipeTeacherOffset[k];
  }
  // The money pays the teacher.
  return {encoded(professions), npcAppearAs(kWorkBench, kWorkBenchId, bench, 2),
          npcAppearAs(kRecipeTeacher, kRecipeTeacherId, teacher, 2), materials(),
          encoded(msg::ItemGold{.money = kSampleMoney})};
}

std::vector<Bytes> LoginRoadPeer::craftingAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kMakeBegin: {
      msg::MakeBegin r;
      if (!whole(message, r)) return {};
      msg::MakeStart start;
      start.maker = kUser;
      start.professionType = r.profession;
      start.recipeId = r.recipe;
      start.makeMs = kCraftMakeMs;
      return {encoded(start)};
    }
    case msg::kMakeEnd: {
      msg::MakeEnd r;
      // A cancel (all zero after the id) ends nothing.
      if (!whole(message, r) || r.recipe == 0) return {};
      return {encoded(msg::ProfessionStop{.maker = kUser, .result = kCraftMakeSuccess})};
    }
    case msg::kNpcConversation: {
      msg::NpcConversation r;
      if (!whole(message, r) || r.npc != kRecipeTeacher) return {};
      msg::NpcTeachRecipes offer;
      offer.npc = kRecipeTeacher;
      offer.discount = kRecipeTeacherDiscount;
      for (const TeachOffer& entry : kRecipeTeacherOffer)
        offer.entries.push_back(msg::TeachRecipeEntry{
            .recipeId = entry.recipe, .professionType = kCraftProfession, .price = entry.price}
                                    .bytes());
      return {encoded(offer)};
    }
    default: return {};
  }
}

std::string CraftingRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[128];
  switch (inner) {
    case msg::kMakeBegin: {
      msg::MakeBegin r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"profession\":%u,\"recipe\":%u}",
                    r.profession, r.recipe);
      return text;
    }
    case msg::kMakeEnd: {
      msg::MakeEnd r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"recipe\":%u,\"profession\":%u,\"npc\":[%u,%u],\"rare\":%u,"
                    "\"gender\":%u,\"materials\":[",
                    r.recipe, r.profession, r.npc.words[0], r.npc.words[1], r.rare, r.gender);
      std::string fields = text;
      for (size_t k = 0; k < r.materials.size(); ++k)
        fields += (k == 0 ? "[" : ",[") + std::to_string(r.materials[k].slot) + "," +
                  std::to_string(r.materials[k].count) + "]";
      return fields + "]}";
    }
    case msg::kProfessionWorkStop: {
      msg::ProfessionWorkStop r;
      if (!whole(message, r)) return {};
      return ",\"fields\":{}";
    }
    case msg::kTeachLearnSkill: {
      msg::TeachLearnSkill r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"mode\":%u}", r.index, r.mode);
      return text;
    }
    case msg::kTeachLearnRecipe: {
      msg::TeachLearnRecipe r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u}", r.index);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
