#pragma once
// CDlgSkill, the skill book ("skill.xml"): the window that lists the race
// skills and the learned skills twelve to a page, lets the level of a
// multi-level skill be chosen, shows skill tooltips and lets a skill be
// used or dragged onto the action bar. The same object is the client's
// skill database: it owns the skill and buff tables, the learned skills
// with the messages 220 and 386, the skill stage tables, and it answers
// the use conditions and the script queries about skills. Main thread
// only.
#include <luabind/object.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/character/learned_skills.h"
#include "client/dialogs/character/skill_stages.h"
#include "client/dialogs/character/skill_tables.h"
#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/skill_info.h"

namespace orvix::engine {
class GUI_button;
class GUI_cell;
class GUI_editlog;
class GUI_label;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine
namespace client::characters {
class CClientCharBase;
}

namespace client::dialogs {

inline constexpr int32_t kSkillRowsPerPage = 12;

// Makes the book the message table's handler of 220 and 386, or removes it.
void LinkSkillMessages(bool link);

// The game's calls of the book through its dialogs point ("shown", "show",
// "getSkill", "hasRecord", "typeFlags" and the console's reloads
// "LoadSkillBaseInfo" and "LoadSkillRes"); the key of a skill is
// (id << 8) | level. False for any other operation; answer is what the
// point hands back.
bool SkillBookDialogCall(std::string_view operation, int64_t value, int64_t& answer);

class CDlgSkill : public SingleDialog<CDlgSkill, client::hud::CGroupDialog>,
                  public zephrin::ISkillDB {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSkill";
  static constexpr std::string_view kLayout = "skill.xml";

  CDlgSkill();
  ~CDlgSkill() override;

  // ---- the window ----
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  void rebuildSkillList();
  void UpdatePage(const luabind::object& value);
  void refreshRow(int32_t row, const luabind::object& value);
  void setPage(int32_t page);
  int32_t currentPage() const { return m_nCurPage; }
  int32_t pageCount() const { return m_nPageCount; }
  const std::vector<uint32_t>& pageList() const { return m_vSkillList; }
  // Appends the id unless the list holds it, and recomputes the page count.
  void addToPageList(uint32_t skillId);
  // Row 0..11's icon cell, else null.
  orvix::engine::GUI_cell* getCell(int32_t row) const;
  // Copies the learned entry shown in the row into an action-bar entry.
  bool copyPageSkill(int32_t row, client::hud::ActionBarInfo& destination);
  // One of the page's twelve cells dropped on an action bar: target
  // becomes the learned entry of that row; false for another widget.
  bool acceptDragToSpeedBar(orvix::engine::Widget* source, client::hud::ActionBarInfo& target);
  // "Lv%d" with the entry's level when the skill has a level 2 record.
  std::string getLevelString(const client::hud::ActionBarInfo& entry);
  bool CreateSkillPrompt(uint16_t id, uint8_t level, int32_t descriptionMode,
                         orvix::engine::SuPrompt* prompt, bool learned, bool shortForm, bool flag,
                         bool showNext);
  void CreateLuaSkillPrompt(uint16_t id, uint8_t level, int32_t descriptionMode,
                            orvix::engine::SuPrompt* prompt, bool learned);
  bool updateCD(const luabind::object& value);

  // ---- tables ----
  const SkillInfoClient* GetSkillInfoClient(uint16_t id, uint8_t level);
  const BuffInfoClient* GetBuffInfoClient(uint32_t id);
  const zephrin::SkillInfo* getSkillInfo(uint16_t id, uint8_t level) override;
  bool LoadSkillBaseInfo();
  bool LoadBuffInfo();
  bool LoadSkillRes();
  SkillTables& tables() { return m_tables; }
  SkillStageTables& stages() { return m_stages; }

  // ---- learned skills and their messages ----
  LearnedSkills& learned() { return m_learned; }
  const LearnedSkills& learned() const { return m_learned; }
  int32_t GetSkillMaxLevel(uint16_t id) const { return m_learned.GetSkillMaxLevel(id); }
  client::hud::ActionBarInfo* getSkill(int32_t index) { return m_learned.getSkill(index); }
  bool hasSkillLevel(uint16_t id, uint8_t level) const {
    return m_learned.hasSkillLevel(id, level);
  }
  int32_t findSkillIndex(uint16_t id, uint8_t level) const {
    return m_learned.findSkillIndex(id, level);
  }
  // The record of the entry's skill at its level; null above 77.
  const SkillInfoClient* getSkillInfoByIndex(int32_t index);
  bool IsCanSkillLearn(uint16_t id, uint8_t level, bool show);
  // 220 and 386 (length counts the whole message); -1 when refused.
  int32_t OnA2CSkillList(const uint8_t* message, uint32_t length);
  int32_t OnA2CSkillLearn(const uint8_t* message, uint32_t length);

  // ---- use conditions and script queries ----
  bool testConditionBySkillID(uint16_t id, uint8_t level, bool show, int32_t side, int32_t hpScope,
                              int32_t targetKind, client::characters::CClientCharBase* target,
                              int32_t extra);
  bool testCondition(uint8_t kind, int32_t value, bool show, int32_t side, int32_t hpScope,
                     int32_t targetKind, client::characters::CClientCharBase* target,
                     int32_t extra);
  int32_t getRaceSkillCount(int32_t race);
  int32_t getRaceSkillID(int32_t race, int32_t index);
  int32_t getCondition_TargetNeed(uint16_t id, uint8_t level);
  std::string createInfoInLua(uint16_t id, uint8_t level, int32_t descriptionMode);
  std::string getSkillDesc(uint16_t id, uint8_t level);
  bool testUserSkillCondition(client::characters::CClientCharBase* character, int32_t a, int32_t b,
                              uint16_t id, uint8_t level, int32_t e);
  bool startAddSkillPro(int32_t a, int32_t b, int32_t c);
  int32_t hasSkillOnSoulEquipIgnoreLevel(uint8_t origin, uint16_t id);
  bool isSoulSkillActived(uint8_t origin, uint16_t id);
  bool hasSameSkillOnSoulEquip(int32_t a, int32_t b, int32_t c);

 private:
  SkillTables m_tables;
  SkillStageTables m_stages;
  LearnedSkills m_learned;

  std::vector<uint32_t> m_vSkillList;
  int32_t m_nCurPage = 1;
  int32_t m_nPageCount = 1;

  // ---- the window's controls and helpers ----
  // Each control is held as a counted reference (null when the layout
  // lacks it) and released with the dialog.
  struct Row {
    orvix::utils::AutoRef<orvix::engine::Widget> cell;
    orvix::utils::AutoRef<orvix::engine::Widget> name;
    orvix::utils::AutoRef<orvix::engine::Widget> up;
    orvix::utils::AutoRef<orvix::engine::Widget> down;
  };
  std::array<Row, kSkillRowsPerPage> m_rows{};
  orvix::utils::AutoRef<orvix::engine::Widget> m_pPrevPage;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pNextPage;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pPageLabel;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pPrevLabel;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pNextLabel;

  // The list position shown in a row of the current page.
  int32_t rowPosition(int32_t row) const { return row + kSkillRowsPerPage * (m_nCurPage - 1); }
  // The row whose icon cell is the widget; -1 when none.
  int32_t rowOfCell(const orvix::engine::Widget* widget) const;
  // The learned entry of the skill shown in the row; null when the row
  // shows nothing or a skill not learned.
  client::hud::ActionBarInfo* learnedEntryOfRow(int32_t row);
  void clearRow(Row& row);
  void showLearnedRow(Row& row, client::hud::ActionBarInfo& entry, const SkillInfoClient& record,
                      const luabind::object& value);
  // A level button of the row clicked: the used level one down or up.
  void stepLevel(int32_t row, const orvix::engine::Widget* button, int32_t step);
  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onDragStart(const orvix::engine::GUIEvent& event);
  // The description of the enchant skill's level 0 record, formatted with
  // the rate divided by ten, when the player's entry of the skill at the
  // level or above carries an enchant skill.
  void addEnchantLine(uint16_t id, uint8_t level, orvix::engine::SuPrompt* prompt);
  // The lines of the learning requirements; false when none was added.
  bool addLearnLimitLines(const SkillInfoClient& record, orvix::engine::SuPrompt* prompt,
                          bool showNext);
};

}  // namespace client::dialogs
