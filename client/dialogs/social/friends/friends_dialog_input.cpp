// The friends window's events, the actions on a friend, its tooltips and
// the social pop-up menu.
#include <luabind/luabind.hpp>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/friends_dialog.h"
#include "client/hud/common/input_box.h"
#include "friend_window_scripts.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace client::dialogs {

namespace {

// Turns the window's events into actions on the selected friend, gives the tooltips and builds the
// social pop-up menu. ProcessMsg first keeps the columns scrolled together, then lets onClick and
// the selection answer; what they leave open goes to a script in the enemies view and is answered
// 0 in the others. Buttons turn the selected row into a list position before they act. The add and
// delete boxes finish later, through callbacks that look the window up again.
constexpr int32_t kHandled = 2;
// Tells ProcessMsg that onClick did not take the click, so that it goes on to the script step; 0
// and kHandled both end the event.
constexpr int32_t kNotMine = -1;
constexpr int32_t kChatPrivate = 3;
constexpr int32_t kDeleteBoxButtons = 3;
// Callers pass one less than these sizes to formatText: 99, 49 and 511.
constexpr size_t kDeleteTextBytes = 100;
constexpr size_t kChatPromptBytes = 50;
constexpr size_t kBlacklistPromptBytes = 512;
constexpr const char* kProcessLabel = "CDlgSoce_Friend::ProcessMsg";
constexpr const char* kMenuLabel = "CDlgSoce_Friend::OnMenuCallBack";

// Copies the text at once and turns a null into an empty string, so that a caller can hold several
// results side by side.
std::string tableText(const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  return text != nullptr ? text : "";
}

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// With both check labels null, a missing table or function passes without a log line; a failed
// call is still logged under the label. No result is read.
void callQuietly(const char* table, const char* function, const char* label) {
  friend_scripts::Call(table, function, {nullptr, nullptr, label});
}

}  // namespace

bool CDlgSoce_Friend::isColumn(const orvix::engine::Widget* widget, bool withSex) const {
  // An unbound column is null too, so without this test a null widget would match it.
  if (widget == nullptr) return false;
  for (int32_t i = 0; i < kColumns; ++i)
    if ((withSex || i != kSex) && widget == columns_[static_cast<size_t>(i)].get()) return true;
  return false;
}

// Turns the selected row of the shown list into a position in the friend list: with rows of 4, 7
// and 9, row 1 gives 7. A row out of range gives kNoRow.
int32_t CDlgSoce_Friend::selectedPosition() const {
  const int32_t row = list_->selectIndex();
  if (row < 0 || row >= static_cast<int32_t>(list_->rows().size())) return FriendList::kNoRow;
  return list_->rows()[static_cast<size_t>(row)];
}

bool CDlgSoce_Friend::selectionValid() const {
  return list_->rowFriend(list_->selectIndex()) != nullptr;
}

int32_t CDlgSoce_Friend::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  // A column's own scrollbar goes through alignColumns, the separate one through setColumnsScroll.
  // Neither returns, so in the enemies view a scroll event still reaches the script.
  if (event->type == orvix::engine::kEventScroll && widget != nullptr) {
    const int32_t position = static_cast<int32_t>(event->data1);
    for (int32_t i = 0; i < kColumns; ++i) {
      orvix::engine::GUI_listbox* list = column(static_cast<Column>(i));
      if (list != nullptr && list->getScrollBar() == widget) alignColumns(position);
    }
    if (widget == scrList_.get()) setColumnsScroll(position);
  }
  switch (event->type) {
    case orvix::engine::kEventClick: {
      const int32_t answer = onClick(widget);
      // 0 is an answer too: a click on chkFriend_ gives it and ends here.
      if (answer != kNotMine) return answer;
      break;
    }
    case orvix::engine::kEventDoubleClick:
      if (view() == kViewFriends && isColumn(widget, false)) return kHandled;
      break;
    case orvix::engine::kEventSelection:
      if (view() == kViewFriends && isColumn(widget, true)) {
        // data1 carries the row for this event, where it was the scroll position above.
        selectIndex(static_cast<int32_t>(event->data1));
        return kHandled;
      }
      break;
    default: break;
  }
  if (view() != kViewEnemies) return 0;
  // Stays the answer when the script is missing or its call fails.
  int32_t answer = kHandled;
  friend_scripts::Call(
      "Sociality", "processSocFriend",
      {"Sociality", "Sociality.processSocFriend",
       "[CDlgSoce_Friend::ProcessMsg] Sociality.processSocFriend"},
      [&](lua_State* L) {
        luabind::object(L, event).push(L);
        return 1;
      },
      [&](lua_State* L) {
        // The throw makes this a failed call, logged under the error label, and answer keeps
        // kHandled.
        if (lua_type(L, -1) != LUA_TNUMBER) throw std::runtime_error("the answer is no number");
        answer = static_cast<int32_t>(lua_tointeger(L, -1));
      });
  return answer;
}

int32_t CDlgSoce_Friend::onClick(orvix::engine::Widget* widget) {
  if (widget == nullptr) return kNotMine;
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    callQuietly("SocialMenu", "Hide", kProcessLabel);
    return kHandled;
  }
  // Tested before the view check below, so the enemies view can be reached from any view; the
  // controls after that check answer in the friends view only.
  if (widget == chkEnemy_.get()) {
    setSelectState(kViewEnemies);
    return kHandled;
  }
  if (view() != kViewFriends) return kNotMine;
  if (widget == btnAdd_.get()) {
    toggleAddBox();
    return kHandled;
  }
  if (widget == chkFriend_.get()) {
    RefreshFriListBox();
    return 0;
  }
  if (widget == chkFamily_.get() || widget == chkMaster_.get()) {
    // Cleared again on each click, so the box works as a push button for the script call.
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(widget)) box->setChecked(false);
    callQuietly("Sociality", widget == chkFamily_.get() ? "ShowFamily" : "ShowMaster",
                kProcessLabel);
    return kHandled;
  }
  if (widget == chkPal_.get()) {
    // Set back to checked, so that a click cannot turn it off.
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(widget)) box->setChecked(true);
    return kHandled;
  }
  const bool deletes = widget == btnDelete_.get();
  const bool sends = widget == btnSend_.get();
  const bool summons = widget == btnSummon_.get();
  const bool teleports = widget == btnTeleport_.get();
  if (!deletes && !sends && !summons && !teleports) return kNotMine;
  // The buttons act on the selected row only, whatever their state.
  if (!selectionValid()) return kHandled;
  const int32_t position = selectedPosition();
  if (deletes) {
    askDeleteRow(position);
  } else if (sends) {
    sendMsgToRow(position);
  } else if (summons) {
    // The script's result is not read, so it does not hold the summon back; the chain behind
    // summonFriend makes its own checks.
    callQuietly("EnchantItem", "checkCanSummon", kProcessLabel);
    // Calling an empty std::function throws, hence the test here and in the teleport branch.
    if (summonFriend) summonFriend(position);
  } else if (teleportToFriend) {
    teleportToFriend(position);
  }
  return kHandled;
}

void CDlgSoce_Friend::toggleAddBox() {
  // Comes before the box is looked at, so with a full list a click gives the hint alone and leaves
  // an open box open.
  if (list_->friendCount() >= kMostFriends) {
    port().showHint("FRIENDLIST_FULL", {kMostFriends});
    return;
  }
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  if (box->isShow()) {
    box->Show(false, true);
    return;
  }
  // Copied one by one: the table hands missing keys out of one buffer.
  const std::string prompt = tableText("ADD_FRIEND_HINT");
  const std::string byName = tableText("ADD_FRIEND_BUTTON_NAME");
  const std::string byId = tableText("ADD_FRIEND_BUTTON_ID");
  box->show(prompt.c_str(), "", orvix::engine::kEditModeNormal, -1, false, byName.c_str(),
            byId.c_str(), nullptr);
  // Captures nothing and looks up both the window and the box when OK is pressed, as either may be
  // gone by then.
  box->setOkCallback([] {
    CDlgSoce_Friend* dialog = CDlgSoce_Friend::existing();
    hud::CInputBox* input = hud::CInputBox::existing();
    if (dialog != nullptr && input != nullptr) dialog->list().addFriendByName(input->getText());
  });
  box->setCloseCallback([] {});
  box->bringToFront();
}

void CDlgSoce_Friend::askDeleteRow(int32_t position) {
  if (position == FriendList::kNoRow) return;
  const zephrin::FriendInfo* info = list_->friendAtPosition(position);
  if (info == nullptr) return;
  // The box is answered later, when the list may have changed, so the callback keeps the id and
  // neither info nor the position.
  const int32_t dbid = info->friendCard.nDBID;
  const std::string text =
      port().formatText("DEL_FRIEND", {FriendList::nameOf(*info)}, kDeleteTextBytes - 1);
  port().showBox(text, kDeleteBoxButtons,
                 [dbid] {
                   if (CDlgSoce_Friend* dialog = CDlgSoce_Friend::existing())
                     dialog->list().requestDelete(dbid);
                 },
                 {});
}

void CDlgSoce_Friend::sendMsgToRow(int32_t position) {
  const zephrin::FriendInfo* info = list_->friendAtPosition(position);
  if (info == nullptr) return;
  CDlgChat* chat = CDlgChat::Instance();
  if (chat == nullptr) return;
  // Nothing is sent from here: the chat is set to private, aimed at the friend and opened for
  // typing.
  chat->setChatType(kChatPrivate);
  chat->setWhisperTarget(FriendList::nameOf(*info).c_str());
  chat->activateInput();
}

bool CDlgSoce_Friend::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (content == nullptr) return false;
  // The base class goes first; when it gives a prompt, the text of the view is not added.
  if (CDlgBase::OnPrompt(control, content)) return true;
  const int32_t row = promptData1();
  switch (view()) {
    case kViewFriends: return friendViewPrompt(control, content, row);
    case kViewBlacklist: return blacklistPrompt(control, content, row);
    case kViewEnemies: {
      if (row < 0 || control == nullptr) return false;
      std::string line;
      // Stays false when the call fails or gives no string, and then content is left untouched.
      bool given = false;
      const char* name = control->GetObjectName();
      friend_scripts::Call(
          "Sociality", "getEnemyPromptInfoString",
          {"Sociality", "Sociality.getEnemyPromptInfoString",
           "[CDlgSoce_Friend::createPromptInfo] Sociality.getEnemyPromptInfoString"},
          [&](lua_State* L) {
            lua_pushstring(L, name != nullptr ? name : "");
            lua_pushinteger(L, row);
            lua_pushinteger(L, promptData2());
            return 3;
          },
          [&](lua_State* L) {
            // No text is a normal outcome here, so the reader returns instead of throwing.
            // lua_type is the strict test: lua_isstring would take a number as well.
            if (lua_type(L, -1) != LUA_TSTRING) return;
            // Copied while the value is still on the stack, since Lua may free the text once it is
            // popped.
            line = lua_tostring(L, -1);
            given = true;
          });
      if (given) content->addWString(wide(line));
      return given;
    }
    default: return false;
  }
}

bool CDlgSoce_Friend::friendViewPrompt(orvix::engine::Widget* control,
                                       orvix::engine::SuPrompt* content, int32_t row) {
  // Only the name column has a tooltip in this view. The null test comes first because an unbound
  // name column would equal a null control.
  if (control == nullptr || control != columns_[kName].get()) return false;
  const zephrin::FriendInfo* info = list_->rowFriend(row);
  if (info == nullptr) return false;
  content->addWString(
      wide(port().formatText("TO_START_CHAT", {FriendList::nameOf(*info)}, kChatPromptBytes - 1)));
  return true;
}

bool CDlgSoce_Friend::blacklistPrompt(orvix::engine::Widget* control,
                                      orvix::engine::SuPrompt* content, int32_t row) {
  // All columns but favour give the same tooltip, so pointing at the job or at the name makes no
  // difference.
  if (row < 0 || !isColumn(control, true) || control == columns_[kFavour].get()) return false;
  // Reads the text back from the shown columns and not from the friend list; a missing column or a
  // null text gives an empty string.
  auto cell = [&](Column which) {
    orvix::engine::GUI_listbox* list = column(which);
    const char* text = list != nullptr ? list->getItemText(row) : nullptr;
    return std::string(text != nullptr ? text : "");
  };
  // The arguments go in as name, level, job and sex, which is not the order of the columns; the
  // text under the key has to count on this order.
  content->addWString(wide(port().formatText("BLACKLIST_PROMPT",
                                             {cell(kName), cell(kLevel), cell(kJob), cell(kSex)},
                                             kBlacklistPromptBytes - 1)));
  return true;
}

void CDlgSoce_Friend::OnMenuCallBack(int32_t x, int32_t y, int32_t mode, const std::string& name) {
  using orvix::engine::CDlgPopMenu;
  CDlgPopMenu::Reset();
  auto pushMode = [mode](lua_State* L) {
    lua_pushinteger(L, mode);
    return 1;
  };
  friend_scripts::AskBoolean("SocialMenu", "CheckInviteBtnState", {nullptr, nullptr, kMenuLabel},
                             false, pushMode);
  friend_scripts::AskBoolean("SocialMenu", "CheckChatBtnState",
                             {nullptr, "SocialiMenu.CheckChatBtnState", kMenuLabel}, false,
                             pushMode);
  struct Item {
    const char* key;  // null: the team entry
    uint32_t id;
  };
  // The id is what the script gets when an entry is chosen, so entries may move but have to keep
  // their ids: mode 0 lists 3, 5, 0 and 6 from top to bottom.
  std::vector<Item> items;
  switch (mode) {
    case 0: items = {{"SEND_MSG", 3}, {"CHAT_FRIEND", 5}, {nullptr, 0}, {"VISIT_HOME", 6}}; break;
    case 1: items = {{"CHAT_FRIEND", 5}, {nullptr, 0}, {"VISIT_HOME", 6}}; break;
    // Leaves without a menu, though the reset and both script calls have already run.
    case 2: return;
    default: items = {{nullptr, 0}, {"VISIT_HOME", 6}}; break;
  }
  for (const Item& item : items) {
    // The entry without a key takes its caption from teamCaption, which is given the player's
    // name; when that is not set, the text of INVITE_PLAYER stands in.
    std::string caption;
    if (item.key != nullptr)
      caption = tableText(item.key);
    else
      caption = teamCaption ? teamCaption(name) : tableText("INVITE_PLAYER");
    CDlgPopMenu::AddMenuItem(caption.c_str(), item.id, true, false, nullptr);
  }
  // The choice can come after this method has returned, so the callback captures no locals and
  // passes on just the chosen id.
  CDlgPopMenu::setCallback([](uint32_t id) {
    friend_scripts::Call("SocialMenu", "CallBackOnPopMenu", {nullptr, nullptr, kMenuLabel},
                         [id](lua_State* L) {
                           lua_pushnumber(L, static_cast<lua_Number>(id));
                           return 1;
                         });
  });
  // Comes last, when the entries and the callback are in place.
  CDlgPopMenu::Popup(x, y);
}

}  // namespace client::dialogs
