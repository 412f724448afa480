// The dialogs' answers for the item texts, neutral until a dialog fills them.
#include "item_text_world.h"

#include <functional>
#include <utility>

#include "client/data/recipe.h"
#include "orvix/kernel/logger.h"

namespace cvdata {

ItemTextWorld& GetItemTextWorld() {
  static ItemTextWorld world;
  return world;
}

namespace world {
namespace {

void tellOnce(bool& told, const char* name) {
  if (told) return;
  told = true;
  orvix::kernel::LogInfo("[ItemTextWorld]no dialog yet: %s answers its neutral result\r\n", name);
}

template <class Result, class Answer, class... Args>
Result ask(const Answer& answer, bool& told, const char* name, Result neutral, Args... args) {
  if (answer) return answer(args...);
  tellOnce(told, name);
  return neutral;
}

// An answer without a result: nothing happens until the dialog fills it.
template <class Answer, class... Args>
void tell(const Answer& answer, bool& told, const char* name, Args&&... args) {
  if (answer)
    answer(std::forward<Args>(args)...);
  else
    tellOnce(told, name);
}

}  // namespace

SkillBookRecord skillRecord(uint16_t skillId, uint8_t level) {
  static bool told = false;
  return ask(GetItemTextWorld().skillRecord, told, "skillRecord", SkillBookRecord{}, skillId,
             level);
}

bool hasSkillLevel(uint16_t skillId, uint8_t level) {
  static bool told = false;
  return ask(GetItemTextWorld().hasSkillLevel, told, "hasSkillLevel", false, skillId, level);
}

std::string buffName(uint32_t buffId) {
  static bool told = false;
  return ask(GetItemTextWorld().buffName, told, "buffName", std::string(), buffId);
}

std::string emoteName(uint32_t emoteId) {
  static bool told = false;
  return ask(GetItemTextWorld().emoteName, told, "emoteName", std::string(), emoteId);
}

bool ownsEmote(uint32_t emoteId) {
  static bool told = false;
  return ask(GetItemTextWorld().ownsEmote, told, "ownsEmote", false, emoteId);
}

bool hasCard(uint32_t cardId) {
  static bool told = false;
  return ask(GetItemTextWorld().hasCard, told, "hasCard", false, cardId);
}

bool testCondition(uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record) {
  static bool told = false;
  return ask(GetItemTextWorld().testCondition, told, "testCondition", false, kind, value, record);
}

bool wearsItem(uint32_t itemId) {
  static bool told = false;
  return ask(GetItemTextWorld().wearsItem, told, "wearsItem", false, itemId);
}

uint32_t cooldownRemain(uint32_t cooldownId) {
  static bool told = false;
  return ask(GetItemTextWorld().cooldownRemain, told, "cooldownRemain", uint32_t{0}, cooldownId);
}

bool isRecipeLearned(uint16_t professionType, uint16_t recipeId) {
  static bool told = false;
  return ask(GetProfessionPoint().isRecipeLearned, told, "isRecipeLearned", false, professionType,
             recipeId);
}

bool isTaskFinished(uint32_t taskId) {
  static bool told = false;
  return ask(GetItemTextWorld().isTaskFinished, told, "isTaskFinished", false, taskId);
}

bool hasTask(uint32_t taskId) {
  static bool told = false;
  return ask(GetItemTextWorld().hasTask, told, "hasTask", false, taskId);
}

std::string taskName(uint32_t taskId) {
  static bool told = false;
  return ask(GetItemTextWorld().taskName, told, "taskName", std::string(), taskId);
}

std::string professionName(uint32_t professionType) {
  static bool told = false;
  return ask(GetItemTextWorld().professionName, told, "professionName", std::string(),
             professionType);
}

int32_t professionLevel(uint32_t professionType) {
  static bool told = false;
  return ask(GetItemTextWorld().professionLevel, told, "professionLevel", int32_t{0},
             professionType);
}

uint32_t playerMoney() {
  static bool told = false;
  return ask(GetItemTextWorld().playerMoney, told, "playerMoney", uint32_t{0});
}

bool canBeSigned(const zephrin::Item& instance) {
  static bool told = false;
  return ask(GetItemTextWorld().canBeSigned, told, "canBeSigned", false, std::cref(instance));
}

uint32_t shopPriceColourKey(uint32_t key) {
  static bool told = false;
  return ask(GetItemTextWorld().shopPriceColourKey, told, "shopPriceColourKey", key, key);
}

void clearItemExtraPrompt() {
  static bool told = false;
  tell(GetItemTextWorld().clearItemExtraPrompt, told, "clearItemExtraPrompt");
}

void addEquipComparePrompt(uint32_t itemId, int32_t slot, IPromptLines& prompt) {
  static bool told = false;
  tell(GetItemTextWorld().addEquipComparePrompt, told, "addEquipComparePrompt", itemId, slot,
       prompt);
}

}  // namespace world

bool TestItemCondition(uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record) {
  return world::testCondition(kind, value, record);
}

void AddEquipComparePrompt(uint32_t itemId, int32_t slot, IPromptLines& prompt) {
  world::addEquipComparePrompt(itemId, slot, prompt);
}

}  // namespace cvdata
