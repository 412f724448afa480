#pragma once
// What the recipe and skill teachers reach outside themselves: the game's
// connection and dialog-reset flag, the local player and the contacted
// NPC's discount, the string table, the recipe and skill records, the
// profession and skill-book records, the scripts' proficiency values, the
// money and the condition texts. Each empty function falls back to the
// running client; tests install their own. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace client::dialogs {

// A recipe record's fields the recipe teacher shows.
struct TeachRecipeRecord {
  std::string name;
  uint32_t icon = 0;
  uint32_t exp = 0;
  std::string description;
};

// A learn limit of a skill record: its kind and parameter.
struct TeachSkillLimit {
  uint8_t kind = 0;
  uint32_t parameter = 0;
};

// A skill record's fields the skill teacher shows.
struct TeachSkillRecord {
  uint8_t level = 0;
  std::string name;
  uint32_t icon = 0;
  std::string description;
  std::array<TeachSkillLimit, 3> limits{};
};

// A skill-book entry: its kind, skill id and level.
struct TeachBookEntry {
  uint8_t type = 0;
  uint16_t skillId = 0;
  uint8_t level = 0;
};

struct TeachServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<bool()> hasUser;
  std::function<std::string()> userName;
  // The contacted NPC's stored discount; none without a user or a contact.
  std::function<std::optional<float>()> discount;
  std::function<bool()> dialogReset;
  std::function<void()> endContact;
  std::function<void(const char* key)> showHint;
  std::function<std::string(const char* key)> text;
  // ---- recipes ----
  std::function<std::optional<TeachRecipeRecord>(uint16_t id, uint16_t type)> recipe;
  std::function<bool(uint16_t type, uint16_t id)> recipeLearned;
  std::function<bool(uint16_t id, uint16_t type, bool hints)> canLearnRecipe;
  std::function<bool(uint16_t type)> hasProfession;
  std::function<bool(uint16_t type, uint32_t exp)> expReached;
  std::function<std::string(uint16_t type)> professionName;
  // ---- skills ----
  std::function<std::optional<TeachSkillRecord>(uint16_t id, uint8_t level)> skill;
  std::function<bool(uint16_t id, uint8_t level)> hasSkillLevel;
  std::function<bool(uint16_t id, uint8_t level, bool hints)> canLearnSkill;
  // Skill-book entry 0-77; none for an empty place.
  std::function<std::optional<TeachBookEntry>(int32_t index)> bookEntry;
  // The proficiency a level requires (the script's formula; 0 on its
  // failure, logged with the context) and the user's in a skill.
  std::function<int32_t(int32_t level, uint32_t limit, const char* context)> requiredProficiency;
  std::function<int32_t(uint16_t skill)> userProficiency;
  std::function<int64_t()> userExp;
  // ---- money and conditions ----
  std::function<std::string(uint32_t price)> priceText;
  std::function<bool(uint32_t price)> moneyEnough;
  std::function<std::string(uint8_t kind, uint32_t parameter)> conditionText;
};
void SetTeachServices(TeachServices services);

// The running client's skill answers: the skill book's record (none for
// the default record) and entry, and the scripts' proficiency values.
// formula_caculate_proficiency(level, minimum player level) is the
// proficiency a level needs, SkillManager.getProficiency(id) the user's;
// both are 0 for a missing function or an answer that is no number, and a
// failing script is logged under the context.
std::optional<TeachSkillRecord> SkillBookRecord(uint16_t id, uint8_t level);
std::optional<TeachBookEntry> SkillBookEntry(int32_t index);
int32_t ScriptRequiredProficiency(int32_t level, uint32_t minimum, const char* context);
int32_t ScriptUserProficiency(uint16_t skill);
const TeachServices& InstalledTeachServices();

}  // namespace client::dialogs
