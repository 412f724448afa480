#pragma once
// CDlgSoce_Friend, the social window ("soce_friend.xml"): the friend list
// in five columns that scroll as one (sex sign, name, classes, level,
// favour), online rows first in their colours, the add, delete, message,
// summon and teleport buttons, and the views of temporary friends, the
// blacklist and the enemies, which the scripts fill. The window owns the
// friend list; the list's hints, boxes, events and requests leave through
// the port the client installs (neutral until then). The summon and
// teleport chains are hooks, which the window fills with its own summon
// chains. The client shows its one list instead of the window's own
// (shareList). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/friend_list.h"
#include "client/dialogs/social/friend_summon.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_listbox;
class GUI_scrollbar;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

// A row colour as the scripts give it: red, green, blue, alpha.
using FriendRowColour = std::array<int32_t, 4>;

class CDlgSoce_Friend : public SingleDialog<CDlgSoce_Friend> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSoce_Friend";
  static constexpr std::string_view kLayout = "soce_friend.xml";
  static constexpr int32_t kMostFriends = 60;
  static constexpr int32_t kRowHeight = 16;
  // The views.
  static constexpr int32_t kViewFriends = 0;
  static constexpr int32_t kViewTemporary = 1;
  static constexpr int32_t kViewBlacklist = 2;
  static constexpr int32_t kViewEnemies = 3;
  // The columns, in the order the rows are filled.
  enum Column : int32_t { kSex, kName, kJob, kLevel, kFavour, kColumns };
  static constexpr FriendRowColour kDefaultColour = {0, 0, 0, 255};

  CDlgSoce_Friend();
  ~CDlgSoce_Friend() override;

  // ---- dialog hooks ----
  bool OnCreate(bool show, bool topMost) override;
  // Binds the 20 controls (a missing or mistyped one stays null): each
  // column's rows (width - 4) x 16 without the list box's own selection
  // colours, the favour column's scroll bar shown, the buttons that need a
  // selection disabled, the friend and pal boxes checked.
  void onInitDlg() override;
  // Clicks, double clicks, selections and scrolling of the friend view;
  // the enemy view's other events go to the scripts. 2 when consumed.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The tooltips of each view over the rows.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the list ----
  FriendList& list() { return *list_; }
  const FriendList& list() const { return *list_; }
  // Shows another list instead of its own: the client's one list, which
  // speaks through its own port and has the window fill its columns again
  // (showRows) after each rebuild. The summon chains follow it.
  void shareList(FriendList& shared);
  bool showsList(const FriendList& list) const { return list_ == &list; }
  // Where the list's hints, boxes, events and requests go (null: nowhere).
  void setPort(FriendListPort* port) { port_ = port; }
  // The rows rebuilt from the records; the columns and the name list
  // pop-up filled again in the friend view; the scroll bar in every view.
  void RefreshFriListBox();
  // The columns, the name list pop-up and the scroll bar filled again from
  // the list's rows as they are.
  void showRows() { fillColumns(); }
  // Selects a row of the friend view (outside the rows: no selection) and
  // sets the buttons; event 8 whenever the selection is set or cleared.
  void selectIndex(int32_t row);
  // Switches the view and shows its buttons.
  void setSelectState(int32_t view);
  int32_t selectedRow() const { return list_->selectIndex(); }
  int32_t view() const { return list_->state(); }

  // ---- the actions on a friend, by map position ----
  // The delete question ("DEL_FRIEND"), OK sending 117.
  void askDeleteRow(int32_t position);
  // The chat input set to a private line to the friend.
  void sendMsgToRow(int32_t position);
  // The social pop-up menu by mode (2: only reset).
  void OnMenuCallBack(int32_t x, int32_t y, int32_t mode, const std::string& name);
  // A row of the name list pop-up chosen: its friend's name, or none.
  std::optional<std::string> pickNameListRow(int32_t row);
  // "showFriendWindow": shows and refreshes, or hides.
  void toggleShown();

  // The summon and teleport chains, each given the map position of the
  // selected row: the window's own chains unless replaced (nothing while
  // empty).
  std::function<void(int32_t position)> summonFriend;
  std::function<void(int32_t position)> teleportToFriend;
  // The window's chains, which disable its buttons when they send at once.
  FriendSummon& summon() { return *summon_; }
  // The player pop-up menu's caption of the team entry for a player by
  // name (the shell fills it from that menu; "INVITE_PLAYER" while empty).
  std::function<std::string(const std::string& name)> teamCaption;
  void disableSummonButton();
  void disableTeleportButton();

  // ---- read-outs ----
  orvix::engine::GUI_listbox* column(Column which) const;
  orvix::engine::GUI_scrollbar* scrollList() const;
  orvix::engine::Widget* control(const char* name) { return findCtrl(name); }
  FriendRowColour rowColour(const zephrin::FriendInfo& info, bool selected) const;

 private:
  class WindowPort;

  void fillColumns();
  void colourRows(int32_t selected);
  void alignColumns(int32_t position);
  void setColumnsScroll(int32_t position);
  void updateButtonsForSelection(const zephrin::FriendInfo& info);
  int32_t selectedPosition() const;
  bool selectionValid() const;
  int32_t onClick(orvix::engine::Widget* widget);
  void toggleAddBox();
  bool isColumn(const orvix::engine::Widget* widget, bool withSex) const;
  bool friendViewPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content,
                        int32_t row);
  bool blacklistPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content,
                       int32_t row);
  FriendListPort& port();
  void makeSummon();

  std::unique_ptr<WindowPort> windowPort_;
  FriendListPort* port_ = nullptr;
  FriendList ownList_;
  FriendList* list_ = &ownList_;
  FriendSummonHooks summonHooks_;
  std::unique_ptr<FriendSummon> summon_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kColumns> columns_;
  orvix::utils::AutoRef<orvix::engine::Widget> scrList_;
  orvix::utils::AutoRef<orvix::engine::Widget> chkFriend_, chkTemporary_, chkBlacklist_, chkEnemy_,
      chkPal_, chkFamily_, chkMaster_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnAdd_, btnDelete_, btnSend_, btnSummon_,
      btnTeleport_, btnMassSend_;
  orvix::utils::AutoRef<orvix::engine::Widget> txtFavor_;
  bool aligning_ = false;
};

}  // namespace client::dialogs
