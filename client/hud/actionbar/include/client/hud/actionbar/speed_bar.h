#pragma once
// The five action bars: one class, five objects in class-wide pointers.
// Bar 1 (the main bar) and bar 2 are horizontal, bars 3 to 5 vertical and
// opened and closed by the player. Each shows one page of eight entries of
// the action-bar table. Every control is optional: a layout without one of
// them leaves its reference empty and whatever would use it is skipped.
// Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::hud {

class CDlgSpeedBar : public StaticFamilyDialog<CDlgSpeedBar> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSpeedBar";
  static constexpr int32_t kBars = 5;
  static constexpr int32_t kCells = 8;
  static constexpr uint32_t kUpdateEvent = 30;
  // By layout index: horizontal, horizontal collapsed, vertical, vertical
  // collapsed, and bar 2's mirrored horizontal layout.
  static constexpr const char* kLayouts[5] = {"speedbarh.xml", "speedbarh0.xml", "speedbarv.xml",
                                              "speedbarv0.xml", "speedbarh_mirror.xml"};

  ~CDlgSpeedBar() override;

  // Bar 2 to 5 by index 1 to 4, made when missing (hidden, closed); null
  // for any other index.
  static CDlgSpeedBar* createExtraBar(int32_t index);
  // The bar of the number when it exists, else null (nothing is made).
  static CDlgSpeedBar* bar(int32_t number);
  // Saves the layout, hides the main bar and hides and closes the others.
  static void saveAndClose();
  static void clearSelection();
  // True hides bars 3 to 5 keeping their open flags; false shows the open ones.
  static void hideVerticalBars(bool hide);
  // Selects the cell of the table position in the bar of its page.
  static void selectCell(int32_t position);
  // Renews the automatic skill's highlight on all bars.
  static void refreshAutoSkillHighlight();
  // Re-checks and redraws every bar, then queues the update event.
  static void updateAll();
  // The server's list (message 240, with its id; length with the id):
  // the table emptied, then each listed entry stored at its own position
  // with its other fields 0 (a position of 40 or more is skipped; of two
  // records for one position the later wins), and the bars redrawn. 0
  // when stored; -1 for a message its reader refuses (short, or shorter
  // than its count's records), with an Error line and the table as it was.
  static int32_t onSpeedBarList(const uint8_t* message, uint32_t length);
  // Every entry empty; each bar that exists shows its own page again.
  static void resetEntries();
  // A skill's level changed (kind 1 a skill of the skill book, 2 a pet
  // skill): each table entry of that kind is handed to the owner's rule,
  // which moves it from the old level to the new one when it is that
  // skill's; each entry moved is sent to the server (241). Other kinds
  // change nothing. The number of entries moved.
  using SkillRelevel = bool (*)(ActionBarInfo& entry, uint16_t id, uint8_t oldLevel,
                                uint8_t newLevel);
  static int32_t syncSkillLevel(uint8_t kind, uint16_t id, uint8_t oldLevel, uint8_t newLevel,
                                SkillRelevel relevel);
  // The server's requests for one position: the entry's record as it
  // stands, its own position in it (241), or the position emptied (242).
  static void sendEntry(const zephrin::SpeedBarInfo& entry);
  static void sendClear(uint8_t position);

  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  void OnResize(bool applyPosition) override;
  void onInitDlg() override;
  // The control's own tooltip, or for a hovered cell the tooltip of its
  // entry anchored at the cell's item.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  void refreshBar();
  void refreshAll();
  void toggleCollapse();
  void toggleOrientation();

  int32_t barNumber() const { return barNumber_; }
  int32_t page() const;
  int32_t layoutIndex() const { return layoutIndex_; }
  bool isOpen() const { return isOpen_; }
  orvix::engine::GUI_cell* cellGrid() const { return cellGrid_.get(); }
  orvix::engine::GUI_window* frame() const { return windowWidget_.get(); }

  // The layout of the five bars handed to "SpeedbarDlg"."save" (nothing
  // without the game, the local player and the main bar).
  void saveLayout();
  // The item entries follow the items' moves between the inventory and
  // the equipment, each change sent (241).
  void reconcileItems();

  // ---- the server's list and the entries sent back ----
  // Stores a copy of the source (null: empty) into the shown page's cell
  // (0..7; another cell is refused with an Info line), tells the server
  // (241 for a filled entry with its position, 242 for an empty one) and
  // draws the cell.
  void setEntry(int32_t cell, const ActionBarInfo* source);
  // The bar whose cell grid or window the widget is, the main bar first;
  // null for any other widget.
  static CDlgSpeedBar* barOfWidget(const orvix::engine::Widget* widget);
  // ---- drops onto the bars and the layout kept by the scripts ----
  // Restores the five bars' page, place, orientation and open state from
  // "SpeedbarDlg"."construe" (the first-use layout for a boolean answer,
  // the default one for anything but a buffer of five records).
  static void initConfig();
  // A drop of another bar's cell: target takes that cell's entry, the cell
  // the target's old one (or it is emptied), the server told. False when
  // the grid is no bar's cell grid or the index no cell of it.
  static bool moveFromCell(orvix::engine::Widget* sourceGrid, int32_t sourceIndex,
                           ActionBarInfo& target);

 private:
  friend class StaticFamilyDialog<CDlgSpeedBar>;
  CDlgSpeedBar() = default;
  static void beforeCreate(CDlgSpeedBar* bar);
  static void resetPages();
  static void afterCreate(CDlgSpeedBar* bar);

  void bindControls();
  void releaseControls();
  void setPage(int32_t page);
  void hidePagingButtons();
  void reloadLayout(int32_t newIndex);
  void mirror();
  int32_t useCell(int32_t cell);
  void targetEntry(const ActionBarInfo& entry, int32_t operation);

  ActionBarInfo* pageEntries_ = nullptr;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cellGrid_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> upButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> downButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> flexButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> changeVHButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> flexSpeedbarButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> closeButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> headLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> tailLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_window> windowWidget_;
  int32_t lastViewWidth_ = 0;
  int32_t lastViewHeight_ = 0;
  int32_t layoutIndex_ = 0;
  int32_t barNumber_ = 1;
  bool isOpen_ = false;

  // ---- drops onto the bars and the layout kept by the scripts ----
  int32_t onDrop(const orvix::engine::GUIEvent& event);
  int32_t onDragNowhere(const orvix::engine::GUIEvent& event);
  int32_t dropFromOwnGrid(int32_t source, int32_t target);
  bool fillFromOtherSource(orvix::engine::Widget* source, int32_t index, ActionBarInfo& target,
                           uint8_t& origin);
  void applyLayoutRecord(const uint8_t* record, int32_t viewWidth, int32_t viewHeight);
  // Page, x, y, layout index and open flag as the layout record keeps them.
  std::array<uint16_t, 5> layoutRecord() const;
  static void showDefaultLayout(bool firstUse);
  // Set while a restore runs: its toggles save nothing.
  static bool restoringLayout_;
};

// The bars' rows of the game object's dialog point: "reset" (the world
// reset, on entering the world and on leaving it: resetEntries, the bars
// left as they are), "updateAll", "show" and "hide" (the main bar, and the
// opened vertical bars with it), "created" and "shown". False for any
// other operation; answer is what the point hands back.
bool SpeedBarDialogCall(std::string_view operation, int64_t& answer);

}  // namespace client::hud
