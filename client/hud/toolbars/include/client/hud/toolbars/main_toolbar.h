#pragma once
// The main tool bars. MainToolbar is their shared base: it binds nine
// buttons by the names the derived dialog sets before binding, sends their
// clicks to the game with their own click sounds, recognises the ranking
// control by its name, and, when the derived dialog names a skill grid,
// owns a bar over it (made by the derived dialog) that uses, presses and
// describes the grid's slots. CDlgMainToolbar ("maintoolbar.xml") names
// no grid; it adds the soul-swap button and the soul orb, which draws the
// progress bar "maintoolbar.soulorb" (88 of 100 until the scripts set it),
// and carries action bars 1 and 2, and the opened ones of 3 to 5, with its
// own showing. A control missing from the layout leaves its reference
// empty and whatever would use it is skipped. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace orvix::engine {
struct SuPrompt;
}

namespace client::hud {

// The bar a tool bar keeps over its skill grid: the script action bar's
// operations that the tool bar calls.
class ToolbarSkillBar {
 public:
  virtual ~ToolbarSkillBar() = default;
  virtual void addCell(orvix::engine::GUI_cell* grid) = 0;
  virtual void clearActionBarInfo() = 0;
  virtual void clearCell() = 0;
  virtual void updateAll() = 0;
  virtual bool createPrompt(int32_t slot, orvix::engine::SuPrompt* content) = 0;
  virtual void use(int32_t slot) = 0;
  virtual void setActionBarMouseDown(int32_t slot) = 0;
};

class MainToolbar : public orvix::engine::CDlgSingleton {
 public:
  enum Button : int32_t {
    kItem,
    kQuest,
    kTeam,
    kFriend,
    kGuild,
    kSystem,
    kSkill,
    kBellbird,
    kCharater,
    kButtons
  };
  // The names: the nine buttons, the ranking control, the skill grid.
  static constexpr int32_t kRankName = kButtons;
  static constexpr int32_t kGridName = kButtons + 1;
  static constexpr int32_t kNames = kButtons + 2;
  // The buttons' click sounds by Button (0: the layout's own).
  static constexpr int32_t kSounds[kButtons] = {15, 16, 17, 18, 0, 19, 15, 15, 15};

  ~MainToolbar() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  virtual void clearBar();
  virtual void refreshBar();

  // "RankingCharts.showHideDlg" as the scripts defined it at start-up.
  static void showRankingCharts();

  orvix::engine::GUI_button* button(Button which) const { return buttons_[which].get(); }
  orvix::engine::GUI_cell* cellGrid() const { return cellGrid_.get(); }
  ToolbarSkillBar* skillBar() const { return skillBar_.get(); }

 protected:
  MainToolbar() = default;
  // The bar over the grid; the base makes none.
  virtual std::unique_ptr<ToolbarSkillBar> makeSkillBar() { return nullptr; }

  std::array<const char*, kNames> controlNames_{};

 private:
  int32_t clickOnGrid(int32_t slot);

  std::array<orvix::utils::AutoRef<orvix::engine::GUI_button>, kButtons> buttons_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cellGrid_;
  std::unique_ptr<ToolbarSkillBar> skillBar_;
};

class CDlgMainToolbar : public FamilyDialog<CDlgMainToolbar, MainToolbar> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgMainToolbar";
  static constexpr const char* kSoulOrbName = "maintoolbar.soulorb";
  static constexpr const char* kSoulExpName = "maintoolbar.ball_button.soulexp";
  static constexpr int32_t kSoulOrbColour[4] = {184, 0, 178, 217};

  ~CDlgMainToolbar() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // With the action bars 1 and 2; bars 3 to 5 hidden with it, and shown
  // again with it when they are open.
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  // Maximum, then position of the orb's bar; nothing without the control.
  void setSoulOrb(int32_t position, int32_t maximum);
  // The item, team, guild and skill buttons disabled (a battle starts).
  void disableButtons();

  orvix::engine::GUI_button* soulExpButton() const { return soulExpButton_.get(); }
  orvix::engine::GUI_progressbar* soulOrbBar();
  // The page the mob and log books set when they are shown.
  int32_t page = 0;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgMainToolbar() = default;

  orvix::utils::AutoRef<orvix::engine::GUI_button> soulExpButton_;
};

}  // namespace client::hud
