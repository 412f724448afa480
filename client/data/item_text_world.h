#pragma once
// The answers of ItemTextWorld as the item texts use them: each forwards to
// its dialog's answer, or gives the neutral result with one Info line per
// answer and run.
#include "client/data/item_texts.h"

namespace cvdata::world {

SkillBookRecord skillRecord(uint16_t skillId, uint8_t level);
bool hasSkillLevel(uint16_t skillId, uint8_t level);
std::string buffName(uint32_t buffId);
std::string emoteName(uint32_t emoteId);
bool ownsEmote(uint32_t emoteId);
bool hasCard(uint32_t cardId);
bool testCondition(uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record);
bool wearsItem(uint32_t itemId);
uint32_t cooldownRemain(uint32_t cooldownId);
// The profession point's answer.
bool isRecipeLearned(uint16_t professionType, uint16_t recipeId);
bool isTaskFinished(uint32_t taskId);
bool hasTask(uint32_t taskId);
std::string taskName(uint32_t taskId);
std::string professionName(uint32_t professionType);
int32_t professionLevel(uint32_t professionType);
uint32_t playerMoney();
bool canBeSigned(const zephrin::Item& instance);
uint32_t shopPriceColourKey(uint32_t key);
void clearItemExtraPrompt();
void addEquipComparePrompt(uint32_t itemId, int32_t slot, IPromptLines& prompt);

}  // namespace cvdata::world
