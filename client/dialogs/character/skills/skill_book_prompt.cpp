// The skill tooltips: the book's cells and the scripts' prompts of a skill
// at a level (name, kind and level, the learned entry's enchant line,
// description, learning requirements and the next level).
#include <string>

#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/kernel/logger.h"
#include "skill_property.h"

namespace client::dialogs {

namespace {

// Ids from this value up are labelled as couple skills before the passive flag is looked at.
constexpr uint16_t kPromptFirstCoupleSkill = 60000;
// The learning requirement of a minimum player level.
constexpr uint8_t kPromptLevelLimit = 1;
constexpr int32_t kBookDescriptionMode = 7;
// The enchant line shows an entry's rate divided by ten.
constexpr int32_t kEnchantRateUnit = 10;
// The tooltip's colours, 0xRRGGBBAA.
constexpr uint32_t kPromptMetColour = 0x00FF00FFu;
constexpr uint32_t kPromptUnmetColour = 0xFF0000FFu;
constexpr uint32_t kPromptPlainColour = 0xFFFFFFFFu;

const char* skillText(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The prompt's colour for the lines that follow.
void setPromptColour(orvix::engine::SuPrompt& prompt, uint32_t rgba) {
  cvdata::SuPromptLines(prompt).SetColor(rgba);
}

// The player's level from the equipment's user record; 0 before it exists.
int32_t promptUserLevel() {
  CDlgEquip* equip = CDlgEquip::existing();
  return equip != nullptr ? equip->getUserProperty()->Level : 0;
}

}  // namespace

// The base dialog gets the first chance; only a control it does not handle is looked up among the
// icon cells.
bool CDlgSkill::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (client::hud::CGroupDialog::OnPrompt(control, content)) return true;
  const int32_t row = rowOfCell(control);
  if (row < 0 || content == nullptr) return false;
  const int32_t position = rowPosition(row);
  // The cast turns a negative position into a huge one, so this one test refuses both ends of the
  // list.
  if (static_cast<size_t>(position) >= m_vSkillList.size()) return false;
  const auto id = static_cast<uint16_t>(m_vSkillList[static_cast<size_t>(position)]);
  if (const client::hud::ActionBarInfo* entry = m_learned.findSkill(id))
    return CreateSkillPrompt(id, entry->_cSkillLvl, kBookDescriptionMode, content, true, false,
                             false, true);
  // A skill not yet learned is described at level 1, with learned false so that its requirements
  // are shown.
  return CreateSkillPrompt(id, 1, kBookDescriptionMode, content, false, false, false, true);
}

// Adds one line for each of the three limit slots that asks for a player level, and returns
// whether there was any, so that the caller can print a fallback. The colour of the last line
// stays set on the prompt.
bool CDlgSkill::addLearnLimitLines(const SkillInfoClient& record, orvix::engine::SuPrompt* prompt,
                                   bool showNext) {
  const char* format =
      skillText(showNext ? "STRING_SKILLTREE_LEARNED_LV" : "STRING_SKILLTREE_LEVELUP");
  // Without an equipment dialog the level is 0, so a requirement of 1 or more shows as unmet.
  const int32_t level = promptUserLevel();
  bool added = false;
  for (int i = 0; i < 3; ++i) {
    if (record.learnLimitKind(i) != kPromptLevelLimit) continue;
    const uint32_t needed = record.learnLimitParameter(i);
    setPromptColour(*prompt,
                    static_cast<int64_t>(level) >= needed ? kPromptMetColour : kPromptUnmetColour);
    prompt->addString(cvdata::FormatText(format, {needed}).c_str());
    added = true;
  }
  return added;
}

// Adds nothing unless the book holds this skill at exactly the level asked for and the entry
// carries an enchant. The text is the description of the enchant's own skill record at level 0,
// with the rate filled in.
void CDlgSkill::addEnchantLine(uint16_t id, uint8_t level, orvix::engine::SuPrompt* prompt) {
  const int32_t index = m_learned.findSkillIndex(id, level);
  const uint16_t enchant = m_learned.enchantSkillId(index);
  if (index < 0 || enchant == 0) return;
  // The division drops the remainder: a stored rate of 57 is shown as 5.
  const int32_t rate = m_learned.enchantRate(index) / kEnchantRateUnit;
  prompt->addString(cvdata::FormatText(m_tables.skill(enchant, 0)->_sDesc.c_str(), {rate}).c_str());
}

// Builds the tooltip from top to bottom and calls itself at most once, for the next level. For a
// skill learned at level 3 it writes the block of level 3, a heading, then the block of level 4
// with its requirements. The nested call passes learned and showNext as false, which ends the
// recursion there.
bool CDlgSkill::CreateSkillPrompt(uint16_t id, uint8_t level, int32_t descriptionMode,
                                  orvix::engine::SuPrompt* prompt, bool learned, bool shortForm,
                                  bool flag, bool showNext) {
  if (prompt == nullptr) {
    orvix::kernel::LogError("[CDlgSkill::CreateSkillPrompt] skill %u level %u: no tooltip\r\n",
                            static_cast<unsigned>(id), static_cast<unsigned>(level));
    return false;
  }
  const SkillInfoClient* record = m_tables.skill(id, level);
  prompt->addString(
      cvdata::FormatText(skillText("PROMPT_SKILL_NAME_STYLE"), {record->name}).c_str());
  if (!shortForm) {
    // Held as a std::string because the level text may be appended; level 0 and skills flagged
    // kNoLevelShown get the kind alone.
    std::string kind =
        skillText(id >= kPromptFirstCoupleSkill                          ? "STRING_SKILL_COUPLE"
                  : (record->_wProperty & skill_property::kPassive) != 0 ? "STRING_SKILL_PASSIVE"
                                                                         : "STRING_SKILL_ACTIVE");
    if (level != 0 && (record->_wProperty & skill_property::kNoLevelShown) == 0)
      kind += cvdata::FormatText(skillText("STRING_SKILL_LV"), {static_cast<int32_t>(level)});
    prompt->addString(kind.c_str());
    addEnchantLine(id, level, prompt);
    const std::string description = createInfoInLua(id, level, descriptionMode);
    if (!description.empty()) prompt->addString(description.c_str());
  }
  if (!learned) {
    // The short form skips the requirements, and a record without a level requirement has none to
    // list; both get the plain "not learned" text instead.
    if (shortForm || !addLearnLimitLines(*record, prompt, showNext))
      prompt->addString(skillText("STRING_SKILL_NOTLEARNED"));
    return true;
  }
  if (!showNext) return true;
  const uint8_t nextLevel = static_cast<uint8_t>(level + 1);
  // A default record for the next level means that the table has no such level, so the current one
  // is the highest. This comes before the kNoLevelShown test, so those skills can show the maximum
  // line too.
  if (m_tables.isDefault(m_tables.skill(id, nextLevel))) {
    setPromptColour(*prompt, kPromptUnmetColour);
    prompt->addString(skillText("STRING_SKILLTREE_LEVELMAX"));
    return true;
  }
  if ((record->_wProperty & skill_property::kNoLevelShown) != 0) return true;
  // The colour holds for the lines that follow, so the heading and the start of the next level's
  // block are plain until a requirement line changes it.
  setPromptColour(*prompt, kPromptPlainColour);
  prompt->addString(skillText("STRING_SKILL_NEXTPROMPT"));
  return CreateSkillPrompt(id, nextLevel, descriptionMode, prompt, false, shortForm, flag, false);
}

void CDlgSkill::CreateLuaSkillPrompt(uint16_t id, uint8_t level, int32_t descriptionMode,
                                     orvix::engine::SuPrompt* prompt, bool learned) {
  CreateSkillPrompt(id, level, descriptionMode, prompt, learned, false, false, true);
}

}  // namespace client::dialogs
