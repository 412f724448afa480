#pragma once
// CDlgProfession, the profession page of the character's tab group
// ("profession.xml"): up to four rows of learned professions with icon,
// name, level and experience bar, the selected one's description, and the
// make and forget buttons. The same object keeps the user's profession
// records, which the server's messages 392, 394, 395 and 417 (through the
// message table) and 415, 418, 420 and 421 (through the game) keep up to
// date, and answers the other parts' questions about them. Main thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/dialogs/character/profession_list.h"
#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_button;
class GUI_cell;
class GUI_editlog;
class GUI_progressbar;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine
namespace client::hud {
class ActionBarInfo;
}

namespace client::dialogs {

// The profession dialog's way to the game: each function but the last
// falls back to the running game, the string table, the action bars, the
// script event queue and the message box when not installed.
struct ProfessionServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  // A string-table hint with the profession's name and, when value is not
  // null, a number after it; name null for the key alone.
  std::function<void(const char* key, const char* name, const int32_t* value)> showHint;
  std::function<void()> refreshNpcQuestMarks;
  std::function<void()> refreshActionBars;
  std::function<void(uint32_t type, int32_t data1, int32_t data2)> postCustomEvent;
  // The forget question (button set 2, no caption) whose confirm button
  // calls CDlgProfession::onForgetConfirm with the type.
  std::function<void(const std::string& text, uint16_t type)> askForget;
  // A profession forgotten: the mini-map choosing again which gathering
  // resources it shows when it showed this type's (no fallback: the shell
  // installs it, the mini-map lying above the dialogs).
  std::function<void(uint16_t type)> professionForgotten;
};
void SetProfessionServices(ProfessionServices services);

// Makes the dialog the message table's handler of 392, 394, 395 and 417,
// or removes it.
void LinkProfessionMessages(bool link);

// The game's calls of the dialog through its dialogs point: "reset" (the
// rows and records of a dialog already made cleared). False for any other
// operation.
bool ProfessionDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// A bar colour (red, green, blue, alpha) from a text "%d, %d, %d, %d";
// numbers the text lacks are 0.
std::array<int32_t, 4> ParseBarColour(const char* text);

class CDlgProfession : public SingleDialog<CDlgProfession, client::hud::CGroupDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgProfession";
  static constexpr std::string_view kLayout = "profession.xml";
  static constexpr int32_t kRows = ProfessionList::kCapacity;
  // The custom script event of a profession learned or gaining experience.
  static constexpr uint32_t kProfessionEvent = 4;
  // The action-bar entry kind of a manufacturing profession.
  static constexpr uint8_t kActionBarKind = 26;

  CDlgProfession();
  ~CDlgProfession() override;

  // ---- the window ----
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  void clearBars();
  void addBar(const zephrin::ProfessionRecord& record);
  void refresh();
  void onBarClick(int32_t row);
  void openManufacture(int32_t row);
  void openManufactureByType(uint16_t type);
  // The forget question confirmed: the manufacture dialog on the type is
  // closed, the disenchant dialog hidden, and request 416 sent.
  void onForgetConfirm(uint16_t type);
  static void onForgetConfirmed(void* type);
  // A row's cell dropped on an action bar: kind 26 with the type for a
  // manufacturing profession; false otherwise.
  bool getActionBarInfo(orvix::engine::Widget* widget, int32_t item,
                        client::hud::ActionBarInfo& entry);
  // The game clears its state: rows cleared, list emptied.
  void reset();

  int32_t rowsFilled() const { return m_nBarCount; }
  int32_t selectedRow() const { return m_nSelected; }

  // ---- the server's messages (length counts the whole message) ----
  int32_t onA2CProfessionList(const uint8_t* message, uint32_t length);
  int32_t onA2CAddProfession(const uint8_t* message, uint32_t length);
  int32_t onA2CProfessionFull(const uint8_t* message, uint32_t length);
  int32_t onA2CRemoveProfession(const uint8_t* message, uint32_t length);
  bool setExp(uint16_t type, uint32_t exp);
  bool setExpLimit(uint16_t type, uint32_t limit);
  bool setSubType(uint16_t type, uint32_t subType);
  bool addRecipe(uint16_t type, uint16_t recipe);

  // ---- queries ----
  const ProfessionList& professions() const { return m_list; }
  const zephrin::ProfessionRecord* getProfession(uint16_t type) const { return m_list.get(type); }
  bool hasProfession(uint16_t type) const { return m_list.find(type) >= 0; }
  bool isExpReached(uint16_t type, uint32_t value) const;
  bool isRecipeLearned(uint16_t type, uint16_t recipe) const;
  int32_t getProfessionLevel(uint16_t type) const;
  uint32_t getProfessionIcon(uint16_t type) const;
  bool isManufacture(uint16_t type) const;
  bool isLearnNumLimit() const;
  bool isMaSkillExist(int32_t ignored, int32_t subId) const;

  static bool isManufactureType(uint16_t type) { return type >= 201 && type <= 213; }

 private:
  struct Row {
    orvix::utils::AutoRef<orvix::engine::Widget> cell;
    orvix::utils::AutoRef<orvix::engine::Widget> name;
    orvix::utils::AutoRef<orvix::engine::Widget> level;
    orvix::utils::AutoRef<orvix::engine::Widget> bar;
    orvix::utils::AutoRef<orvix::engine::Widget> caption;
  };
  std::array<Row, kRows> m_rows{};
  orvix::utils::AutoRef<orvix::engine::Widget> m_pMake;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pForget;
  orvix::utils::AutoRef<orvix::engine::Widget> m_pDesc;
  int32_t m_nBarCount = 0;
  int32_t m_nSelected = -1;
  ProfessionList m_list;

  orvix::engine::GUI_cell* cellOf(int32_t row) const;
  orvix::engine::GUI_progressbar* barOf(int32_t row) const;
  // The row of a visible bar whose bar or cell is the widget; -1 for none.
  int32_t rowOfWidget(const orvix::engine::Widget* widget) const;
  // The row showing the type; -1 when none.
  int32_t rowOfType(uint16_t type) const;
  void showBarValues(int32_t row, const zephrin::ProfessionRecord& record);
  int32_t onClick(orvix::engine::GUIEvent& event);
};

namespace profession_services {
void Send(const uint8_t* bytes, uint32_t length);
void ShowHint(const char* key, const char* name, const int32_t* value);
void RefreshNpcQuestMarks();
void RefreshActionBars();
void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2);
void AskForget(const std::string& text, uint16_t type);
void ProfessionForgotten(uint16_t type);
}  // namespace profession_services

}  // namespace client::dialogs
