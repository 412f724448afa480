// The friends window: its controls bound by name, the port the friend list
// speaks through, the list it shows, its summon chains, and its showing.
#include "client/dialogs/social/friends_dialog.h"

#include <memory>
#include <string_view>
#include <type_traits>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace client::dialogs {

namespace {

// Builds the friends window: binds its controls by name, joins a friend list to the summon chains
// and forwards the list's calls to the installed port. WindowPort asks the window for that port on
// each call, so the port can change without a new list or new chains. onInitDlg keeps a control
// only when it has the expected type, and the static casts in column and scrollList rely on that.
// The chains hold a reference to one list, so sharing another list makes them anew.
constexpr const char* kColumnNames[CDlgSoce_Friend::kColumns] = {
    "friend.listbox.sex", "friend.listbox.name", "friend.listbox.job", "friend.listbox.lvl",
    "friend.listbox.favortoother"};

// The installed port's stand-in: every member neutral.
FriendListPort& NeutralPort() {
  // Static, because port() hands out a reference that has to stay good after the call.
  static FriendListPort neutral;
  return neutral;
}

void setChecked(orvix::engine::Widget* widget, bool checked) {
  // The cast gives null for a null widget as well as for another type, so an unbound checkbox is
  // simply passed over.
  if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(widget)) box->setChecked(checked);
}

}  // namespace

// Hands everything to the installed port; the list shown again also fills
// the window's columns first.
class CDlgSoce_Friend::WindowPort : public FriendListPort {
 public:
  explicit WindowPort(CDlgSoce_Friend& dialog) : dialog_(dialog) {}

  void showHint(const std::string& key, const std::vector<FriendTextArg>& args) override {
    dialog_.port().showHint(key, args);
  }
  std::string formatText(const std::string& key, const std::vector<FriendTextArg>& args,
                         size_t most) override {
    return dialog_.port().formatText(key, args, most);
  }
  void showBox(const std::string& text, int32_t buttons, std::function<void()> first,
               std::function<void()> second) override {
    dialog_.port().showBox(text, buttons, std::move(first), std::move(second));
  }
  void postEvent(int32_t type, int32_t data1, int32_t data2) override {
    dialog_.port().postEvent(type, data1, data2);
  }
  void listRefreshed() override {
    dialog_.fillColumns();
    dialog_.port().listRefreshed();
  }
  void send(const cvgame::msg::Bytes& request) override { dialog_.port().send(request); }
  int32_t ownDBID() override { return dialog_.port().ownDBID(); }
  std::string ownName() override { return dialog_.port().ownName(); }
  uint64_t ownSwitches() override { return dialog_.port().ownSwitches(); }
  bool targetRefusesFriends(int32_t dbid) override {
    return dialog_.port().targetRefusesFriends(dbid);
  }
  void playEffectOnUser(const char* effect) override { dialog_.port().playEffectOnUser(effect); }
  void playEffectOnPlayer(int32_t dbid, const char* effect) override {
    dialog_.port().playEffectOnPlayer(dbid, effect);
  }
  bool hasScriptState() override { return dialog_.port().hasScriptState(); }
  bool isBlacklisted(const std::string& name, const char* label) override {
    return dialog_.port().isBlacklisted(name, label);
  }
  bool isBlacklistedId(int32_t dbid, const char* label) override {
    return dialog_.port().isBlacklistedId(dbid, label);
  }
  void tempAddFriend(int32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b,
                     int32_t c) override {
    dialog_.port().tempAddFriend(id, name, reason, a, b, c);
  }
  void tempDelFromList(const std::string& name) override { dialog_.port().tempDelFromList(name); }
  void tempUpdateButtons() override { dialog_.port().tempUpdateButtons(); }

 private:
  // The window owns this port through windowPort_, so the reference lasts as long as the port
  // does.
  CDlgSoce_Friend& dialog_;
};

// ownList_ is built from *windowPort_, so the class has to declare windowPort_ before it: members
// are built in the order of their declaration, not of this list.
CDlgSoce_Friend::CDlgSoce_Friend()
    : windowPort_(std::make_unique<WindowPort>(*this)), ownList_(*windowPort_) {
  makeSummon();
  // Both callbacks look at summon_ when they are called and do not keep the object, so they still
  // work after makeSummon has replaced it.
  summonFriend = [this](int32_t position) { summon_->summonFriVIP(position); };
  teleportToFriend = [this](int32_t position) { summon_->teleportToFriend(position); };
}

// Defined here, where WindowPort is a complete type, which destroying a std::unique_ptr to it
// calls for.
CDlgSoce_Friend::~CDlgSoce_Friend() = default;

// The chains speak through the window's port, which reaches the installed
// one, and read the list shown. The old chains go first: their end clears
// the confirmation's action.
void CDlgSoce_Friend::makeSummon() {
  // Without the reset, the assignment below would build the new chains first and destroy the old
  // ones after, and that destructor would wipe the action just set.
  summon_.reset();
  summon_ = std::make_unique<FriendSummon>(*list_, *windowPort_, summonHooks_);
  // The disabler is kept by the FriendSummon object, so each new one has to be given it again.
  summon_->setButtonDisabler([this](const char* control) {
    // A string_view must not be built from a null pointer, hence the fallback.
    const std::string_view name = control != nullptr ? control : "";
    if (name == FriendSummon::kSummonButton)
      disableSummonButton();
    else if (name == FriendSummon::kTeleportButton)
      disableTeleportButton();
  });
}

// Only a pointer is kept, so the caller has to keep the shared list alive while the window shows
// it; ownList_ stays but is no longer the list in use.
void CDlgSoce_Friend::shareList(FriendList& shared) {
  if (list_ == &shared) return;
  list_ = &shared;
  makeSummon();
}

FriendListPort& CDlgSoce_Friend::port() { return port_ != nullptr ? *port_ : NeutralPort(); }

bool CDlgSoce_Friend::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgSoce_Friend::onInitDlg() {
  auto bind = [this](const char* name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name));
  };
  // The index ties a name to its slot and, through the casts to Column, to the enum value, so
  // kColumnNames has to keep the enum's order.
  for (int32_t i = 0; i < kColumns; ++i) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget = bind(kColumnNames[i]);
    auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(widget.get());
    columns_[static_cast<size_t>(i)] = list != nullptr ? widget : nullptr;
    if (list == nullptr) continue;
    // The item size is taken from the third value of the list's rect less 4, so 120 gives 116.
    list->setItemSize(list->getRect()[2] - 4, kRowHeight);
    // The window colours its rows itself.
    list->setAutoChangeSelColor(false);
  }
  // The second argument is never read: its pointer type alone picks the class to test for, which
  // is why the null constants below are enough.
  auto typed = [&](const char* name, auto* type) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget = bind(name);
    using Type = std::remove_pointer_t<decltype(type)>;
    return dynamic_cast<Type*>(widget.get()) != nullptr ? widget : nullptr;
  };
  constexpr orvix::engine::GUI_checkbox* box = nullptr;
  constexpr orvix::engine::GUI_button* button = nullptr;
  chkFriend_ = typed("friend.checkbox.friend", box);
  chkTemporary_ = typed("friend.checkbox.temporary", box);
  chkBlacklist_ = typed("friend.checkbox.blacklist", box);
  chkEnemy_ = typed("friend.checkbox.enemylist", box);
  chkPal_ = typed("friend.checkbox.pal", box);
  chkFamily_ = typed("friend.checkbox.family", box);
  chkMaster_ = typed("friend.checkbox.master", box);
  btnAdd_ = typed("friend.button.addfri", button);
  btnDelete_ = typed("friend.button.delfri", button);
  btnSend_ = typed("friend.button.sendfri", button);
  btnSummon_ = typed("friend.button.summon", button);
  btnTeleport_ = typed("friend.button.teleport", button);
  btnMassSend_ = typed("friend.button.masssent", button);
  constexpr orvix::engine::GUI_statictext* text = nullptr;
  txtFavor_ = typed("friend.tatictext.favor", text);
  constexpr orvix::engine::GUI_scrollbar* bar = nullptr;
  scrList_ = typed("soce_friend_scrollbar_scr1", bar);

  if (auto* favour = column(kFavour)) favour->showScrollBar(true);
  // These four act on a selected row, so they start disabled; btnAdd_ needs no row and is left
  // alone.
  for (orvix::engine::Widget* widget :
       {btnDelete_.get(), btnSend_.get(), btnSummon_.get(), btnTeleport_.get()})
    if (widget != nullptr) widget->setEnable(false);
  // The pal box starts checked and onClick checks it again on each click, so the two places have
  // to agree.
  setChecked(chkFriend_.get(), true);
  setChecked(chkPal_.get(), true);
  for (orvix::engine::Widget* widget : {chkTemporary_.get(), chkBlacklist_.get(), chkEnemy_.get(),
                                        chkFamily_.get(), chkMaster_.get()})
    setChecked(widget, false);
}

// Null when the control was missing or no listbox, so callers have to test the result; the static
// cast holds because onInitDlg stores nothing but listboxes here.
orvix::engine::GUI_listbox* CDlgSoce_Friend::column(Column which) const {
  return static_cast<orvix::engine::GUI_listbox*>(columns_[static_cast<size_t>(which)].get());
}

orvix::engine::GUI_scrollbar* CDlgSoce_Friend::scrollList() const {
  // scrList_ went through the same type test, and a null stays null.
  return static_cast<orvix::engine::GUI_scrollbar*>(scrList_.get());
}

void CDlgSoce_Friend::toggleShown() {
  if (!orvix::engine::CDlgBase::isShow()) {
    Show(true, true);
    // Only opening refreshes the list; hiding leaves the rows as they are.
    RefreshFriListBox();
  } else {
    Show(false, true);
  }
}

// A summon that is sent without asking calls this just before the request, through the lambda set
// in makeSummon.
void CDlgSoce_Friend::disableSummonButton() {
  if (btnSummon_) btnSummon_->setEnable(false);
}

void CDlgSoce_Friend::disableTeleportButton() {
  if (btnTeleport_) btnTeleport_->setEnable(false);
}

}  // namespace client::dialogs
