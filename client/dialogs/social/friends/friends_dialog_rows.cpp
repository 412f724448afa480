// The friends window's rows: the five columns and the name list pop-up
// filled from the friend list, the selection with its colours and
// buttons, the views, and the columns scrolled as one.
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/friends_dialog.h"
#include "friend_window_scripts.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace client::dialogs {

namespace {

// A key without a text gives an empty string, because building a std::string from a null pointer
// would be undefined behaviour.
std::string tableText(const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  return text != nullptr ? text : "";
}

void enable(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

void show(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

}  // namespace

// The online flag and the selection choose one of four script field names, so the colours
// themselves are set in script. An offline friend on the selected row, for instance, asks for
// colorSelectOffline.
FriendRowColour CDlgSoce_Friend::rowColour(const zephrin::FriendInfo& info, bool selected) const {
  const char* field = info.bOnline ? (selected ? "colorSelectOnline" : "colorOnline")
                                   : (selected ? "colorSelectOffline" : "colorOffline");
  return friend_scripts::RowColour(field);
}

void CDlgSoce_Friend::RefreshFriListBox() { list_->refreshRows(); }

// Refills the columns and the name list only in the friends view; in the other views the cells
// stay as they are and just the scroll bar is matched to the name column.
void CDlgSoce_Friend::fillColumns() {
  if (view() == kViewFriends) {
    for (int32_t i = 0; i < kColumns; ++i)
      if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i))) list->clearItems();
    DialogNeighbours& neighbours = Neighbours();
    neighbours.clearNameList();
    const std::string male = tableText("STRING_SEX_MALE_SIGN");
    const std::string female = tableText("STRING_SEX_FEMALE_SIGN");
    int32_t row = 0;
    for (const int32_t position : list_->rows()) {
      const zephrin::FriendInfo* info = list_->friendAtPosition(position);
      if (info == nullptr) continue;
      const zephrin::FriendCard& card = info->friendCard;
      const std::string name = FriendList::nameOf(*info);
      const char* job = cvdata::StringRes::instance().getJobString(card.cJob);
      // The order of these texts is the order of the columns, since the loop below uses one index
      // for both. Any cSex other than 1 shows the female sign, and a job without a text leaves its
      // cell empty rather than dropping it, which keeps the columns' rows level.
      const std::string texts[kColumns] = {card.cSex == 1 ? male : female, name,
                                           job != nullptr ? job : "", std::to_string(card.cLvl),
                                           std::to_string(card.wFavorToOther)};
      const FriendRowColour colour = rowColour(*info, false);
      for (int32_t i = 0; i < kColumns; ++i) {
        orvix::engine::GUI_listbox* list = column(static_cast<Column>(i));
        if (list == nullptr) continue;
        list->addItem(texts[i].c_str());
        // addItem appends, so the new cell is the last one: after the first friend the count is 1
        // and the index 0.
        list->setItemColor(list->getItemCount() - 1, colour[0], colour[1], colour[2], colour[3]);
      }
      neighbours.addNameListRow(name);
      neighbours.colourNameListRow(row, colour[0], colour[1], colour[2], colour[3]);
      ++row;
    }
    // The rows were all just painted as unselected, so the remembered row is selected again. If it
    // no longer holds a friend, selectIndex drops the selection, which is why the name for the
    // script is read only afterwards.
    selectIndex(list_->selectIndex());
    const std::optional<std::string> selected =
        list_->selectIndex() != FriendList::kNoRow ? list_->selectedName() : std::nullopt;
    friend_scripts::Call("FriendTemporary", "UpdataBtns",
                         {nullptr, nullptr, "CDlgSoce_Friend::RefreshFriListBox"},
                         [&](lua_State* L) {
                           if (selected)
                             lua_pushstring(L, selected->c_str());
                           else
                             lua_pushinteger(L, 0);
                           return 1;
                         });
  }
  orvix::engine::GUI_scrollbar* bar = scrollList();
  orvix::engine::GUI_listbox* names = column(kName);
  auto* nameBar = names != nullptr
                      ? dynamic_cast<orvix::engine::GUI_scrollbar*>(names->getScrollBar())
                      : nullptr;
  if (bar == nullptr) return;
  if (nameBar == nullptr) {
    bar->setEnable(false);
    return;
  }
  // The range is set before the position, so that the position is applied against the new range.
  // The columns then follow the position read back from the bar, not the one asked for.
  bar->setMax(nameBar->getMax());
  bar->setPosition(nameBar->getPosition(), false, true);
  setColumnsScroll(bar->getPosition());
  bar->setEnable(true);
}

// Repaints every row and not just the two that change, so the former selection needs no
// remembering; a negative row leaves them all in their unselected colours.
void CDlgSoce_Friend::colourRows(int32_t selected) {
  const int32_t rows = static_cast<int32_t>(list_->rows().size());
  for (int32_t row = 0; row < rows; ++row) {
    const zephrin::FriendInfo* info = list_->rowFriend(row);
    if (info == nullptr) continue;
    const FriendRowColour colour = rowColour(*info, row == selected);
    for (int32_t i = 0; i < kColumns; ++i)
      if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
        list->setItemColor(row, colour[0], colour[1], colour[2], colour[3]);
  }
}

// A row without a friend means no selection. Both outcomes post the friend list event, except
// clearing when nothing was selected, which does nothing.
void CDlgSoce_Friend::selectIndex(int32_t row) {
  const zephrin::FriendInfo* info = list_->rowFriend(row);
  if (info == nullptr) {
    if (list_->selectIndex() == FriendList::kNoRow) return;
    for (orvix::engine::Widget* widget :
         {btnDelete_.get(), btnSend_.get(), btnSummon_.get(), btnTeleport_.get()})
      enable(widget, false);
    list_->setSelectIndex(FriendList::kNoRow);
    port().postEvent(FriendList::kEventFriendList, 0, 0);
    return;
  }
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
      list->setSelect(row, false);
  colourRows(row);
  enable(btnDelete_.get(), true);
  updateButtonsForSelection(*info);
  list_->setSelectIndex(row);
  port().postEvent(FriendList::kEventFriendList, 0, 0);
}

// Sending, summoning and teleporting need the friend online; the last two also need the script's
// consent, asked anew for each selection.
void CDlgSoce_Friend::updateButtonsForSelection(const zephrin::FriendInfo& info) {
  if (!info.bOnline) {
    for (orvix::engine::Widget* widget : {btnSend_.get(), btnSummon_.get(), btnTeleport_.get()})
      enable(widget, false);
    return;
  }
  enable(btnSend_.get(), true);
  constexpr const char* kLabel = "CDlgSoce_Friend::selectIndex";
  const friend_scripts::Labels labels{kLabel, kLabel, kLabel};
  enable(btnSummon_.get(), friend_scripts::AskBoolean("CallBack", "canSummonFriend", labels, true));
  enable(btnTeleport_.get(),
         friend_scripts::AskBoolean("CallBack", "canTeleportFriend", labels, true));
}

// The boxes are cleared before the script call, so a box the script checks stays checked; nothing
// here checks the one for the new view.
void CDlgSoce_Friend::setSelectState(int32_t view) {
  list_->setState(view);
  for (orvix::engine::Widget* widget :
       {chkBlacklist_.get(), chkFriend_.get(), chkTemporary_.get(), chkEnemy_.get()})
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(widget)) box->setChecked(false);
  friend_scripts::Call("FriendTemporary", "onSelectChange",
                       {"FriendTemporary", "FriendTemporary.onSelectChange",
                        "[CDlgSoce_Friend::setSelectState] FriendTemporary.onSelectChange"});
  // All five are hidden first, so a view shows only what is named for it below: five in friends,
  // Add alone in blacklist and enemies, none in any other.
  for (orvix::engine::Widget* widget :
       {btnAdd_.get(), btnSend_.get(), btnSummon_.get(), btnMassSend_.get(), btnTeleport_.get()})
    show(widget, false);
  if (view == kViewFriends) {
    for (orvix::engine::Widget* widget :
         {btnSend_.get(), btnSummon_.get(), btnMassSend_.get(), btnTeleport_.get(), btnAdd_.get()})
      show(widget, true);
  } else if (view == kViewBlacklist || view == kViewEnemies) {
    show(btnAdd_.get(), true);
  }
}

void CDlgSoce_Friend::setColumnsScroll(int32_t position) {
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
      list->scrollTo(position, false);
}

void CDlgSoce_Friend::alignColumns(int32_t position) {
  setColumnsScroll(position);
  if (orvix::engine::GUI_scrollbar* bar = scrollList()) bar->setPosition(position, false, false);
}

// Marks the row in the name list pop-up and returns a copy of the friend's name. The window's own
// selection in list_ is not changed, and a row without a friend gives nullopt before the pop-up is
// touched.
std::optional<std::string> CDlgSoce_Friend::pickNameListRow(int32_t row) {
  const zephrin::FriendInfo* chosen = list_->rowFriend(row);
  if (chosen == nullptr) return std::nullopt;
  DialogNeighbours& neighbours = Neighbours();
  neighbours.selectNameListRow(row);
  const int32_t rows = static_cast<int32_t>(list_->rows().size());
  for (int32_t other = 0; other < rows; ++other) {
    const zephrin::FriendInfo* info = list_->rowFriend(other);
    if (info == nullptr) continue;
    const FriendRowColour colour = rowColour(*info, other == row);
    neighbours.colourNameListRow(other, colour[0], colour[1], colour[2], colour[3]);
  }
  return FriendList::nameOf(*chosen);
}

}  // namespace client::dialogs
