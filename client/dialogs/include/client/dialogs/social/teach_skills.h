#pragma once
// CDlgTeachSkills, the skill teacher ("soce_teachskills.xml"): the offer
// of 256 in the server's order, three modes (every entry, learnable
// entries, and the break list of skills the skill book holds), the
// proficiency a level needs, a note of the conditions, price and
// experience needed, and the request 257 naming the entry's index in the
// offer with the study or break mode.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/teach_dialog.h"
#include "client/game/messages/craft_messages.h"

namespace client::dialogs {

class CDlgTeachSkills : public SingleDialog<CDlgTeachSkills, CDlgTeach> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgTeachSkills";
  static constexpr std::string_view kLayout = "soce_teachskills.xml";
  static constexpr uint16_t kModeAll = 0;
  static constexpr uint16_t kModeCanLearn = 1;
  static constexpr uint16_t kModeBreak = 2;
  // The skill book's entries searched by the break list.
  static constexpr int32_t kBookEntries = 78;

  CDlgTeachSkills();
  ~CDlgTeachSkills() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  static void hideDialog();
  // Left clicks on the quit and close buttons, study and break, the three
  // mode boxes and the list (2 when handled).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // The game's offer: replaces the entries, greets the user, goes back to
  // mode 0 without a selection and opens the list.
  void setSkillList(const std::vector<cvgame::msg::TeachSkillEntry>& entries);
  // A click on a mode's box: the current mode only re-applies the
  // buttons, another one rebuilds the list.
  void chooseMode(uint16_t mode);

  void clearDetails() override;
  void applyLearn() override;
  std::string getListItemName(int32_t offer) override;
  std::string getListItemText(int32_t offer) override;
  uint32_t getListItemIcon(int32_t offer) override;
  void setNote() override;
  void compositor() override;

  // ---- read-outs ----
  const std::vector<cvgame::msg::TeachSkillEntry>& offer() const { return offer_; }
  uint16_t mode() const { return mode_; }
  uint16_t applyMode() const { return applyMode_; }
  std::string levelText() const;
  orvix::engine::Widget* quitButton() const { return quit_.get(); }
  orvix::engine::Widget* breakButton() const { return break_.get(); }
  orvix::engine::GUI_checkbox* breakBox() const;

 protected:
  void afterSelect() override;

 private:
  // The proficiency the level before the entry's needs; 0 for level 1.
  int32_t previousLevelProficiency(const cvgame::msg::TeachSkillEntry& entry,
                                   const char* context) const;
  void applyButtons();
  void setLevelText(const std::string& text);

  std::vector<cvgame::msg::TeachSkillEntry> offer_;
  uint16_t mode_ = kModeAll;
  uint16_t applyMode_ = cvgame::msg::TeachLearnSkill::kStudy;
  orvix::utils::AutoRef<orvix::engine::Widget> level_, quit_, break_, breakBox_;
};

}  // namespace client::dialogs
