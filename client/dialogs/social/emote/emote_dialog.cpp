// The emote book's window: its layout, the controls bound by name, the
// tab boxes handed to the tab group, the pages of cells and the input.
#include "client/dialogs/social/emote_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/dialogs/social/emote_services.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

// Shows the owned emotes in pages of cells and turns clicks into requests. onInitDlg binds the
// controls once; after that, refresh rebuilds the owned list and page count, and showPage draws
// one page from the list and the loaded infos. A cell stands for the list place page_ *
// kEmoteCells + index, and drawing, clicking and dragging all rely on that one formula. Controls
// missing from the layout stay null, and the drawing code skips them.
constexpr int32_t kEmoteTabBoxes = 3;
constexpr int32_t kEmoteCheckedTab = 2;

std::string emoteControlName(const char* format, int32_t index) {
  // Room for 63 characters and the terminator; snprintf cuts a longer name rather than
  // overrunning.
  char name[64] = {};
  std::snprintf(name, sizeof name, format, index);
  return name;
}

void emoteText(orvix::engine::Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaption(text.c_str());
}

void emoteEnable(orvix::engine::Widget* widget, bool enable) {
  if (widget != nullptr) widget->setEnable(enable);
}

}  // namespace

CDlgEmote::CDlgEmote() { list_.fill(kNoEmote); }

CDlgEmote::~CDlgEmote() = default;

bool CDlgEmote::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgEmote::onInitDlg() {
  auto bind = [this](const std::string& name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name.c_str()));
  };
  for (int32_t i = 0; i < kEmoteCells; ++i) {
    const auto at = static_cast<size_t>(i);
    // A control that is missing or of another type becomes null here, which is why users of cell()
    // test its result.
    cells_[at] = dynamic_cast<orvix::engine::GUI_cell*>(
        findCtrl(emoteControlName("emote.cell.%d", i).c_str()));
    names_[at] = bind(emoteControlName("emote.editlog.%d.name", i));
    if (orvix::engine::GUI_cell* grid = cell(i)) {
      // Each emote cell is a grid of its own with one item, so the clicked widget alone tells the
      // cell index.
      grid->setItemCount(1);
      grid->setShowSelect(false);
    }
  }
  prevPage_ = bind("emote.button.prevpage");
  nextPage_ = bind("emote.button.nextpage");
  pageLabel_ = bind("emote.label.page");
  prevLabel_ = bind("emote.label.prevpage");
  nextLabel_ = bind("emote.label.nextpage");
  for (int32_t i = 0; i < kEmoteTabBoxes; ++i) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        findCtrl(emoteControlName("emote.checkbox.%d", i).c_str()));
    if (box == nullptr) continue;
    groupTabs[i] = box;
    if (i == kEmoteCheckedTab) box->setChecked(true);
  }
}

orvix::engine::GUI_cell* CDlgEmote::cell(int32_t index) const {
  if (index < 0 || index >= kEmoteCells) return nullptr;
  // The static cast holds because onInitDlg fills these slots only through a dynamic_cast to
  // GUI_cell.
  return static_cast<orvix::engine::GUI_cell*>(cells_[static_cast<size_t>(index)].get());
}

orvix::engine::Widget* CDlgEmote::nameBox(int32_t index) const {
  if (index < 0 || index >= kEmoteCells) return nullptr;
  return names_[static_cast<size_t>(index)].get();
}

orvix::engine::Widget* CDlgEmote::control(std::string_view which) const {
  if (which == "prevpage") return prevPage_.get();
  if (which == "nextpage") return nextPage_.get();
  if (which == "page") return pageLabel_.get();
  if (which == "prevlabel") return prevLabel_.get();
  if (which == "nextlabel") return nextLabel_.get();
  return nullptr;
}

int32_t CDlgEmote::cellOf(const orvix::engine::Widget* widget) const {
  if (widget == nullptr) return -1;
  for (int32_t i = 0; i < kEmoteCells; ++i)
    if (cells_[static_cast<size_t>(i)].get() == widget) return i;
  return -1;
}

uint8_t CDlgEmote::cellEmote(int32_t index) const {
  if (index < 0 || index >= kEmoteCells) return kNoEmote;
  // If a page had 10 cells, cell 3 with page_ 2 would be place 23; with count_ at 23 that is one
  // past the last emote and answers kNoEmote.
  const int32_t place = page_ * kEmoteCells + index;
  if (place < 0 || place >= count_) return kNoEmote;
  return list_[static_cast<size_t>(place)];
}

void CDlgEmote::refresh(bool loadInfos) {
  rebuildOwnedList(loadInfos);
  // Rounds up: with 10 cells a page, 21 emotes give (21 + 9) / 10 = 3 pages, and no emotes give 0.
  pageCount_ = (count_ + kEmoteCells - 1) / kEmoteCells;
  // Steps back when a deletion removed the last page. With no pages this leaves page_ at -1, which
  // showPage sets to 0 again.
  if (page_ > pageCount_ - 1) page_ = pageCount_ - 1;
  showPage(page_);
}

void CDlgEmote::showPage(int32_t wanted) {
  // Every cell is blanked first, because the filling loop below stops at the list's end and skips
  // emotes without info; old pictures would otherwise stay.
  for (int32_t i = 0; i < kEmoteCells; ++i) {
    if (orvix::engine::GUI_cell* grid = cell(i)) {
      grid->clearItems();
      grid->setPrompt("");
    }
    emoteText(nameBox(i), "");
  }
  // std::clamp needs a low bound no higher than its high bound, so the case of no pages is handled
  // apart.
  page_ = pageCount_ > 0 ? std::clamp(wanted, 0, pageCount_ - 1) : 0;
  emoteText(pageLabel_.get(), emote_services::FormatText("SKILL_PAGE_FORMAT",
                                                         emote_services::NumberInWords(page_ + 1)));
  // With no pages both tests fail (0 > 0 and 0 < -1), so all four paging controls are disabled.
  const bool back = page_ > 0;
  const bool on = page_ < pageCount_ - 1;
  emoteEnable(prevPage_.get(), back);
  emoteEnable(prevLabel_.get(), back);
  emoteEnable(nextPage_.get(), on);
  emoteEnable(nextLabel_.get(), on);
  for (int32_t i = 0; i < kEmoteCells; ++i) {
    const int32_t place = page_ * kEmoteCells + i;
    if (place >= count_) break;
    const uint8_t id = list_[static_cast<size_t>(place)];
    if (id == kNoEmote) continue;
    const auto info = infos_.find(id);
    // The emote keeps its place and the cell stays blank; later emotes do not move up.
    if (info == infos_.end()) continue;
    if (orvix::engine::GUI_cell* grid = cell(i)) {
      std::string texture;
      int32_t rect[4] = {0, 0, 0, 0};
      client::hud::actionBarWorld().iconPicture(static_cast<uint32_t>(info->second.icon), texture,
                                                rect);
      static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
      grid->setItem(texture.c_str(), rect, 0, false, 0, kUseIconRect, 0);
      grid->setPrompt(info->second.description);
    }
    emoteText(nameBox(i), info->second.name);
  }
}

int32_t CDlgEmote::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  // The base dialog sees every event first, and its answer 2 ends the handling here.
  if (client::hud::CGroupDialog::ProcessMsg(event) == 2) return 2;
  if (event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && window->getCloseButton().get() == widget) {
    Show(false, true);
    return 2;
  }
  if (widget == prevPage_.get()) {
    // showPage clamps the number, so stepping before the first or past the last page just redraws
    // the current one.
    showPage(page_ - 1);
    return 2;
  }
  if (widget == nextPage_.get()) {
    showPage(page_ + 1);
    return 2;
  }
  const int32_t index = cellOf(widget);
  if (index < 0) return 0;
  // An owned 255 is listed and sent like any other; a cell past the list
  // sends nothing.
  if (page_ * kEmoteCells + index < count_) doEmote(cellEmote(index));
  return 2;
}

void CDlgEmote::Show(bool show, bool withSound) {
  // A call that changes nothing ends here, so showing an open book neither rebuilds the list nor
  // reaches the base class.
  if (show == orvix::engine::CDlgBase::isShow()) return;
  // Rebuilds from the owned bits without calling the scripts; names and pictures come from the
  // infos loaded earlier.
  if (show) refresh(false);
  client::hud::CGroupDialog::Show(show, withSound);
}

bool CDlgEmote::getDragInfo(orvix::engine::Widget* widget, client::hud::ActionBarInfo& drag) const {
  const int32_t index = cellOf(widget);
  if (index < 0) return false;
  const uint8_t id = cellEmote(index);
  if (id == kNoEmote) return false;
  drag._cType = client::hud::kBarEmote;
  drag._wSkillId = id;
  // The cell's index on the visible page, not the emote's place in the whole list.
  drag._nRefPos = index;
  return true;
}

}  // namespace client::dialogs
