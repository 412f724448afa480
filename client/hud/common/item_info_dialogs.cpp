// The item information window and the compare window beside it.
#include <cstring>
#include <utility>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/hud/common/dialog_controls.h"
#include "client/hud/common/info_dialogs.h"
#include "info_dialog_scripts.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::hud {

using orvix::engine::DlgCtrlDetail;
using orvix::engine::GUI_editlog;
using orvix::engine::SuPrompt;

namespace {

// Shows an item's description in one window and, for equipment, the item worn in the matching slot
// in a second window beside it. For each, the scripts prepare their part first, then the item
// database writes its lines into a prompt, the description control lays them out and reports their
// size, and the window is sized from that and laid out again. The info window remembers the last
// rectangles of both, and docking compares them with the present ones to see which window moved.
constexpr const char* kInfoDescription = "item_info.editlog.desc";
constexpr const char* kInfoClose = "item_info.button.close";
constexpr const char* kCompareDescription = "item_compare.editlog.desc";
// Bit 3 of a layout mode word: a pixel value the GUI scale leaves alone.
constexpr uint32_t kPixelMode = 8;
// Bit 2: ten-thousandths of the parent.
constexpr uint32_t kFractionMode = 4;

// Created on first use. Any hook may be empty, so each is tested before it is called.
InfoDialogServices& services() {
  static InfoDialogServices s;
  return s;
}

// The text laid into the description and measured.
void fillDescription(const SuPrompt& content, GUI_editlog* log, int32_t& width, int32_t& height) {
  // Zeroed first, so a fill that reports no size leaves a window of just the frame.
  width = 0;
  height = 0;
  if (services().fillDescription)
    services().fillDescription(content, log, &width, &height);
  else
    orvix::engine::fillEditLog(content, log, &width, &height);
}

// The description bound, its scroll bar hidden, 12 px inside the window's
// edges, filling the whole window.
void bindDescription(orvix::engine::CDlgBase& dialog, orvix::utils::AutoRef<GUI_editlog>& log,
                     const char* name) {
  BindControl(dialog, log, name);
  if (!log) return;
  log->showScrollBar(false);
  const int32_t margins[4] = {DlgItemInfo::kMargin, DlgItemInfo::kMargin, DlgItemInfo::kMargin,
                              DlgItemInfo::kMargin};
  log->setBorder(margins);
  DlgCtrlDetail* entry = dialog.findCtrlEntry(name);
  if (entry == nullptr) return;
  // Position 0, 0 and a size of 10000 ten-thousandths, the parent's full size: in a window 300
  // wide, 300 * 10000 / 10000 = 300. This changes the layout entry only; the control follows at
  // its next relayout, which showItem and showEquip ask for by name.
  const int32_t whole[4] = {0, 0, 10000, 10000};
  const uint32_t modes[4] = {0, 0, kFractionMode, kFractionMode};
  std::memcpy(entry->rect, whole, sizeof whole);
  std::memcpy(entry->align, modes, sizeof modes);
}

DlgCtrlDetail* windowEntry(orvix::engine::CDlgBase& dialog) {
  orvix::engine::GUI_window* window = dialog.getWindow();
  return window != nullptr ? dialog.GetDlgCtrlDetail(window) : nullptr;
}

// Positions given to the window later are pixels.
void windowPositionsInPixels(orvix::engine::CDlgBase& dialog) {
  if (DlgCtrlDetail* entry = windowEntry(dialog)) {
    // Only x and y become pixels. The width and height stay subject to the GUI scale, which is why
    // InfoWindowSizeFor divides by it.
    entry->align[0] |= kPixelMode;
    entry->align[1] |= kPixelMode;
  }
}

void readRect(const orvix::engine::CDlgBase& dialog, int32_t rect[4]) {
  const orvix::engine::GUI_window* window = dialog.getWindow();
  if (window == nullptr) {
    // Without a window the rectangle is all zeros, so repeated reads compare equal and docking
    // sees no movement.
    std::memset(rect, 0, 4 * sizeof(int32_t));
    return;
  }
  std::memcpy(rect, window->getRect(), 4 * sizeof(int32_t));
}

bool sameRect(const int32_t a[4], const int32_t b[4]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// The window's layout size for the text just laid into the description.
void sizeWindowToText(orvix::engine::CDlgBase& dialog, int32_t textWidth, int32_t textHeight) {
  // Only the layout entry is written; nothing changes on screen until applyWindowLayout runs.
  DlgCtrlDetail* entry = windowEntry(dialog);
  if (entry == nullptr) return;
  const InfoWindowSize size =
      InfoWindowSizeFor(textWidth, textHeight, orvix::engine::GetGUIScale());
  entry->rect[2] = size.width;
  entry->rect[3] = size.height;
}

void applyWindowLayout(orvix::engine::CDlgBase& dialog) {
  dialog.relayoutCtrl(windowEntry(dialog), true);
}

// Takes the pixel values that readRect delivers, which fit only because windowPositionsInPixels
// marked the entry when the dialog was set up.
void moveWindow(orvix::engine::CDlgBase& dialog, int32_t x, int32_t y) {
  DlgCtrlDetail* entry = windowEntry(dialog);
  if (entry == nullptr) return;
  entry->rect[0] = x;
  entry->rect[1] = y;
  dialog.relayoutCtrl(entry, true);
}

void addText(cvdata::IPromptLines& lines, const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  // The text goes in as an argument and not as the format, so a percent sign in it is printed as
  // it is. A missing string gives an empty line.
  lines.AddLine("%s", text != nullptr ? text : "");
}

// The null test on the widget keeps an event without a widget from matching a button that the
// layout does not have.
bool clickOn(const orvix::engine::GUIEvent* event, const orvix::engine::Widget* widget) {
  return event != nullptr && event->type == orvix::engine::kEventClick && widget != nullptr &&
         event->widget.get() == widget;
}

}  // namespace

void SetInfoDialogServices(InfoDialogServices s) { services() = std::move(s); }

InfoWindowSize InfoWindowSizeFor(int32_t textWidth, int32_t textHeight, float scale) {
  // Written as a negation so that NaN is caught along with zero and negative scales; all of them
  // count as 1.
  if (!(scale > 0.0f)) scale = 1.0f;
  const double s = scale;
  // The measured text is in scaled pixels, the layout size is not: a width of 300 at scale 1.5
  // gives 300 / 1.5 = 200 plus the frame. The fraction is cut off, not rounded.
  return {static_cast<int32_t>(textWidth / s + DlgItemInfo::kFrame),
          static_cast<int32_t>(textHeight / s + DlgItemInfo::kFrame)};
}

// ---- the info window ----

DlgItemInfo::DlgItemInfo() = default;
DlgItemInfo::~DlgItemInfo() = default;

void DlgItemInfo::onInitDlg() {
  bindDescription(*this, description_, kInfoDescription);
  close_ = findCtrl(kInfoClose);
  readRect(*this, infoRect_);
  // The place from the layout is kept as home, and showItem returns the window there each time.
  homeX_ = infoRect_[0];
  homeY_ = infoRect_[1];
  // The starting rectangles are the baseline for dockCompare, which would otherwise take the first
  // difference for a move.
  readRect(*DlgItemCompare::Instance(), compareRect_);
  windowPositionsInPixels(*this);
}

// The comparison makes sense only next to the info window, so it goes away with it.
void DlgItemInfo::OnDismiss() { DlgItemCompare::hide(); }

int32_t DlgItemInfo::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (!clickOn(event, close_.get())) return 0;
  hide();
  DlgItemCompare::hide();
  return 2;
}

void DlgItemInfo::showItem(const zephrin::Item& item) { showItem(item, luabind::object()); }

void DlgItemInfo::showItem(const zephrin::Item& item, const luabind::object& extra) {
  // Hidden first, so that an item without a comparison does not leave the previous one standing.
  DlgItemCompare::hide();
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  const zephrin::ItemInfoClient* type = items.getItemInfo(item.nID);
  // The scripts must be called before createItemPrompt, as they prepare their part of the text. An
  // item link's extra object takes the place of the call by unique id.
  if (HasScriptObject(extra))
    PrepareItemPrompt(extra);
  else
    setItemPublicPrompt(item.nUID);
  SuPrompt content;
  cvdata::SuPromptLines lines(content);
  items.createItemPrompt(&item, &lines, 0, nullptr, 0);
  int32_t width = 0, height = 0;
  fillDescription(content, description_.get(), width, height);
  if (DlgCtrlDetail* entry = windowEntry(*this)) {
    entry->rect[0] = homeX_;
    entry->rect[1] = homeY_;
  }
  sizeWindowToText(*this, width, height);
  applyWindowLayout(*this);
  // The controls are laid out after the window, since the description's size is a fraction of it.
  relayoutCtrlByName(kInfoDescription, true);
  relayoutCtrlByName(kInfoClose, true);
  // An unknown item type, or one without an equipment bit, ends here with no comparison.
  if (type == nullptr || (type->nType & kEquipmentBits) == 0) return;
  const int8_t position = zephrin::getEquipSlot(type->nType);
  const zephrin::Item* worn = services().wornItem ? services().wornItem(position) : nullptr;
  // An item id of 0 marks an empty slot, so it is treated like no item and showEquip writes the
  // "EQUIP_NONE" text.
  if (worn != nullptr && worn->nID == 0) worn = nullptr;
  DlgItemCompare* compare = DlgItemCompare::Instance();
  compare->showEquip(worn);
  compare->Show(true, true);
  // Docking comes after Show, because dockCompare does nothing while the compare window is hidden.
  dockCompare();
}

// The window whose rectangle changed leads and the other follows; if both changed, the info window
// leads. With info at x 100 and width 200, compare goes to 300 plus the gap; going the other way,
// 300 plus the gap, less 200 and the gap, gives 100 again. A changed size counts as a move too.
void DlgItemInfo::dockCompare() {
  if (!DlgItemCompare::isShow()) return;
  DlgItemCompare* compare = DlgItemCompare::Instance();
  int32_t info[4], beside[4];
  readRect(*this, info);
  readRect(*compare, beside);
  if (!sameRect(info, infoRect_)) {
    moveWindow(*compare, info[0] + info[2] + kDockGap, info[1]);
  } else if (!sameRect(beside, compareRect_)) {
    moveWindow(*this, beside[0] - info[2] - kDockGap, beside[1]);
  } else {
    return;
  }
  // Read again after the move, so that the follower's new place is not taken for a move of its own
  // on the next call.
  readRect(*this, infoRect_);
  readRect(*compare, compareRect_);
}

// ---- the compare window ----

DlgItemCompare::DlgItemCompare() = default;
DlgItemCompare::~DlgItemCompare() = default;

void DlgItemCompare::onInitDlg() {
  bindDescription(*this, description_, kCompareDescription);
  windowPositionsInPixels(*this);
}

int32_t DlgItemCompare::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgSingleton::ProcessMsg(event);
  // The base class's answer is dropped: this window never reports an event as handled.
  return 0;
}

void DlgItemCompare::showEquip(const zephrin::Item* worn) {
  // The old text is cleared before the new content is gathered and laid in.
  if (description_) description_->clear();
  SuPrompt content;
  cvdata::SuPromptLines lines(content);
  addText(lines, "EQUIP_CURRENT");
  lines.AddLine("%s", "");
  if (worn != nullptr) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    // Without a hook or a Lua state the player is an empty object, which setEquipItemEnchantPrompt
    // passes on as nil.
    const luabind::object player =
        services().localPlayer && L != nullptr ? services().localPlayer(L) : luabind::object();
    setEquipItemEnchantPrompt(player, worn->cSlot);
    cvdata::ItemDBClient::instance().createItemPrompt(worn, &lines, 0, nullptr, 0);
  } else {
    addText(lines, "EQUIP_NONE");
  }
  int32_t width = 0, height = 0;
  fillDescription(content, description_.get(), width, height);
  sizeWindowToText(*this, width, height);
  applyWindowLayout(*this);
  relayoutCtrlByName(kCompareDescription, true);
}

// ---- the ways in ----

void ShowLinkedItemInfo(const zephrin::Item& item, const luabind::object& extra) {
  DlgItemInfo* dialog = DlgItemInfo::Instance();
  // Filled before it is shown, so the window appears with its final text and size. The same order
  // holds in ShowItemInfo.
  dialog->showItem(item, extra);
  dialog->Show(true, true);
}

void ShowItemInfo(const zephrin::Item* item) {
  // A null item is logged and leaves an already open window as it was.
  if (item == nullptr) {
    orvix::kernel::LogError("[showItemInfo] no item to show\r\n");
    return;
  }
  DlgItemInfo* dialog = DlgItemInfo::Instance();
  dialog->showItem(*item);
  dialog->Show(true, true);
}

}  // namespace client::hud
