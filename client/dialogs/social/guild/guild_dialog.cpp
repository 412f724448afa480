// The guild window: its controls bound by name, the copy's view (the four
// columns filled and coloured from the copy's rows, the buttons set from
// its rights), the columns scrolled as one, and the events.
#include "client/dialogs/social/guild_dialog.h"

#include <algorithm>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/guild_manage_dialog.h"
#include "client/dialogs/social/guild_window_port.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

constexpr int32_t kHandled = 2;
constexpr int32_t kNotHandled = 0;

// This table and the three below it are indexed by the same column number, so an entry moved in
// one must move in all four.
constexpr const char* kColumnNames[CDlgGuild::kColumns] = {
    "guild.listbox.name", "guild.listbox.level", "guild.listbox.profession",
    "guild.listbox.position"};
constexpr const char* kHeaderNames[CDlgGuild::kColumns] = {
    "guild.statictext.name", "guild.statictext.level", "guild.statictext.profession",
    "guild.statictext.position"};
// Each header's sort column, and how much narrower than its list a row is.
constexpr int32_t kHeaderSort[CDlgGuild::kColumns] = {GuildCopy::kByName, GuildCopy::kByLevel,
                                                      GuildCopy::kByJob, GuildCopy::kByRank};
constexpr int32_t kRowInset[CDlgGuild::kColumns] = {2, 4, 3, 2};
constexpr GuildColour kSortedHeader = {255, 255, 0, 255};

std::string tableText(const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  return text != nullptr ? text : "";
}

void enable(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

// Gives null both for a missing list and for a bar of another type, so callers need one test.
orvix::engine::GUI_scrollbar* barOf(orvix::engine::GUI_listbox* list) {
  return list != nullptr ? dynamic_cast<orvix::engine::GUI_scrollbar*>(list->getScrollBar())
                         : nullptr;
}

}  // namespace

// The copy's view: the widgets' members fill the window, the others go on
// to the guild windows' port.
class CDlgGuild::ViewPort : public GuildCopyPort {
 public:
  // Only the reference is stored: the dialog is still being constructed when the port is made, so
  // nothing may be called on it yet.
  explicit ViewPort(CDlgGuild& dialog) : dialog_(dialog) {}

  // Refills at once from copy_, so the copy must have its rows ready before it calls this.
  void memberListRebuilt() override { dialog_.fillColumns(); }
  void colourRow(int32_t row, const GuildRowColours& colours) override {
    dialog_.colourRow(row, colours);
  }
  void setButtons(const GuildButtons& buttons) override { dialog_.setButtons(buttons); }
  void showGuildWindow(bool shown) override { dialog_.Show(shown, true); }
  void setGuildNameLabel(const std::string& name) override {
    if (dialog_.guildName_) dialog_.guildName_->setCaption(name.c_str());
  }
  void setAnnounceBox(const std::string& text) override {
    if (dialog_.editAnnounce_) dialog_.editAnnounce_->setCaption(text.c_str());
  }
  void setManageEnabled(bool enabled) override { enable(dialog_.btnManage_.get(), enabled); }
  // Read from the check box at every rebuild, so the copy keeps no state of its own for it.
  bool showOffline() override { return dialog_.offlineShown(); }
  void setManageAnnounce(const std::string& text) override {
    CDlgGuildManage::Instance()->setAnnounceText(text);
  }
  void setManageRankName(int32_t rank, const std::string& name) override {
    CDlgGuildManage::Instance()->setRankNameText(rank, name);
  }
  bool manageShown() override { return CDlgGuildManage::isShow(); }
  void manageToFront() override {
    if (CDlgGuildManage* manage = CDlgGuildManage::existing()) manage->bringToFront();
  }
  void enableToolbarGuildButton() override { port().enableToolbarGuildButton(); }
  void showHint(const std::string& key, const std::vector<GuildTextArg>& args) override {
    port().showHint(key, args);
  }
  std::string formatText(const std::string& key, const std::vector<GuildTextArg>& args,
                         size_t most) override {
    return port().formatText(key, args, most);
  }
  std::string timeText(int32_t seconds) override { return port().timeText(seconds); }
  void showBox(const std::string& text, int32_t style, std::function<void()> first,
               std::function<void()> second) override {
    port().showBox(text, style, std::move(first), std::move(second));
  }
  bool isBlacklisted(const std::string& name, const char* label) override {
    return port().isBlacklisted(name, label);
  }
  void playerJoinedGuild(const char* label) override { port().playerJoinedGuild(label); }
  void postEvent(int32_t type, int32_t data1, int32_t data2) override {
    port().postEvent(type, data1, data2);
  }
  bool hasUser() override { return port().hasUser(); }
  int32_t ownDBID() override { return port().ownDBID(); }
  uint64_t ownOptions() override { return port().ownOptions(); }
  void setOwnGuildName(const std::string& name) override { port().setOwnGuildName(name); }
  void setPlayerGuildName(const cvgame::msg::Mpid& player, const std::string& name) override {
    port().setPlayerGuildName(player, name);
  }
  void send(const cvgame::msg::Bytes& request) override { port().send(request); }

 private:
  static GuildWindowPort& port() { return guildWindowPort(); }
  CDlgGuild& dialog_;
};

// view_ has to exist before copy_, which is handed a reference to it; members are built in the
// order the class declares them, whatever the order here.
CDlgGuild::CDlgGuild() : view_(std::make_unique<ViewPort>(*this)), copy_(*view_) {}

// Defaulted below the definition of ViewPort, since deleting through a unique_ptr needs the
// complete type.
CDlgGuild::~CDlgGuild() = default;

bool CDlgGuild::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binding comes first, because resetGuild near the end calls back through the view into these
// controls. A control may still be null after this, and the methods that use one test for it.
void CDlgGuild::onInitDlg() {
  auto bind = [this](const char* name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name));
  };
  btnManage_ = bind("guild.button.manage");
  btnAdd_ = bind("guild.button.add");
  btnDel_ = bind("guild.button.del");
  btnAdvance_ = bind("guild.button.advance");
  btnReduce_ = bind("guild.button.reduce");
  guildName_ = bind("guild.static.guildname");
  editAnnounce_ = bind("guild.edit.announce");
  if (orvix::utils::AutoRef<orvix::engine::Widget> label = bind("guild.statictext.announce"))
    label->setCanBeFront(false);
  for (int32_t i = 0; i < kColumns; ++i) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget = bind(kColumnNames[i]);
    auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(widget.get());
    // Kept only when it really is a list box, which is what lets column() use a static_cast.
    // Anything else is stored as null and skipped from then on.
    columns_[static_cast<size_t>(i)] = list != nullptr ? widget : nullptr;
    headers_[static_cast<size_t>(i)] = bind(kHeaderNames[i]);
    if (list == nullptr) continue;
    // Index 2 of the rectangle less the inset: a list with 100 there gets rows 98 wide for names
    // and 96 for levels.
    list->setItemSize(list->getRect()[2] - kRowInset[i], kRowHeight);
    // The window colours its rows itself.
    list->setAutoChangeSelColor(false);
  }
  orvix::utils::AutoRef<orvix::engine::Widget> box = bind("guild.checkbox.showoffline");
  // The same type check as for the columns, on behalf of the static_cast in offlineShown.
  chkShowOffline_ =
      dynamic_cast<orvix::engine::GUI_checkbox*>(box.get()) != nullptr ? box : nullptr;

  enable(btnManage_.get(), false);
  if (editAnnounce_) {
    editAnnounce_->setCaption(tableText("GUILD_ANNOUNCE").c_str());
    editAnnounce_->setEnable(false);
  }
  copy_.resetGuild();
  // resetGuild empties the announcement; until guild data arrives the box
  // shows its key's text.
  if (editAnnounce_) editAnnounce_->setCaption(tableText("GUILD_ANNOUNCE").c_str());
  if (orvix::engine::GUI_listbox* ranks = column(kRank)) ranks->showScrollBar(true);
}

// The cast rests on onInitDlg, which stores only list boxes here; null stands for a missing
// column, so callers test the result.
orvix::engine::GUI_listbox* CDlgGuild::column(Column which) const {
  return static_cast<orvix::engine::GUI_listbox*>(columns_[static_cast<size_t>(which)].get());
}

// Without the check box the offline members count as hidden.
bool CDlgGuild::offlineShown() const {
  const auto* box = static_cast<const orvix::engine::GUI_checkbox*>(chkShowOffline_.get());
  return box != nullptr && box->isChecked();
}

// Hiding this window takes the management window along; showing it does not open that one.
void CDlgGuild::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  if (!show && CDlgGuildManage::isShow()) CDlgGuildManage::existing()->Show(false, withSound);
}

void CDlgGuild::syncScroll(int32_t position) {
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
      list->scrollTo(position, false);
}

void CDlgGuild::fillColumns() {
  orvix::engine::GUI_listbox* names = column(kName);
  orvix::engine::GUI_scrollbar* bar = barOf(names);
  // The name column's bar is required: without it nothing is filled, and past this line names
  // cannot be null, as barOf gives null for a null list.
  if (bar == nullptr) return;
  // Read before the columns are cleared, to bring the view back to the same place after the
  // refill.
  const int32_t position = bar->getPosition();
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i))) list->clearItems();
  for (const uint32_t index : copy_.rows()) {
    const zephrin::GuildMemberData& member = copy_.members()[index];
    names->addItem(GuildCopy::nameOf(member).c_str());
    if (auto* list = column(kLevel)) list->addItem(std::to_string(member.wLvl).c_str());
    if (auto* list = column(kJob)) {
      const char* job = cvdata::StringRes::instance().getJobString(member.cJob);
      // An empty cell and not a skipped one, so that a row number means the same member in every
      // column.
      list->addItem(job != nullptr ? job : "");
    }
    if (auto* list = column(kRank)) list->addItem(copy_.rankName(member.cRank).c_str());
  }
  // The list may have shrunk, so the old position is capped: 12 becomes 5 when the new maximum is
  // 5. The other columns then follow the position that the name bar really reports.
  names->scrollTo(std::min(position, bar->getMax()), false);
  syncScroll(bar->getPosition());
}

void CDlgGuild::colourRow(int32_t row, const GuildRowColours& colours) {
  for (int32_t i = 0; i < kColumns; ++i) {
    orvix::engine::GUI_listbox* list = column(static_cast<Column>(i));
    if (list == nullptr || row < 0 || row >= list->getItemCount()) continue;
    // Only the rank cell can differ from the rest of its row; for ranks other than the top two,
    // rowColours makes both colours equal.
    const GuildColour& colour = i == kRank ? colours.rank : colours.text;
    list->setItemColor(row, colour.r, colour.g, colour.b, colour.a);
  }
}

void CDlgGuild::setButtons(const GuildButtons& buttons) {
  enable(btnManage_.get(), buttons.manage);
  enable(btnAdd_.get(), buttons.add);
  if (btnDel_) {
    // One button serves for both kicking and leaving. Its caption follows delKicks and is set
    // again on each change, while del alone decides whether it can be pressed.
    btnDel_->setCaption(tableText(buttons.delKicks ? "GUILD_KICK" : "GUILD_QUIT").c_str());
    btnDel_->setEnable(buttons.del);
  }
  enable(btnAdvance_.get(), buttons.promote);
  enable(btnReduce_.get(), buttons.demote);
}

bool CDlgGuild::isColumn(const orvix::engine::Widget* widget) const {
  // A missing column is stored as null, so a null widget would otherwise count as one.
  if (widget == nullptr) return false;
  return std::any_of(columns_.begin(), columns_.end(),
                     [widget](const auto& column) { return column.get() == widget; });
}

// Gets from an item to its list through the parent, for the name and rank columns only, which are
// the ones that show a hover prompt.
orvix::engine::GUI_listbox* CDlgGuild::itemColumn(const orvix::engine::Widget* widget) const {
  if (widget == nullptr) return nullptr;
  const orvix::engine::Widget* parent = widget->getParent();
  for (Column which : {kName, kRank})
    if (parent != nullptr && parent == column(which)) return column(which);
  return nullptr;
}

void CDlgGuild::sortBy(orvix::engine::Widget* header, int32_t sortType) {
  header->setColor(kSortedHeader.r, kSortedHeader.g, kSortedHeader.b, kSortedHeader.a);
  // The order is static in GuildCopy and must be set before the refresh, which sorts by it. The
  // refresh also drops the selection, since the rows change places.
  GuildCopy::sortType = sortType;
  copy_.refreshMemberList(GuildCopy::kNone);
}

// Tries the controls one after another, and the first match ends the search. The row matters only
// for a click on a column.
int32_t CDlgGuild::onClick(orvix::engine::Widget* widget, int32_t row) {
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  const struct {
    orvix::engine::Widget* button;
    void (CDlgGuild::*operation)();
  } buttons[] = {{btnManage_.get(), &CDlgGuild::onClickManage},
                 {btnAdd_.get(), &CDlgGuild::onClickAddMember},
                 {btnDel_.get(), &CDlgGuild::onClickLeave},
                 {btnAdvance_.get(), &CDlgGuild::onClickPromoteMem},
                 {btnReduce_.get(), &CDlgGuild::onClickDemoteMem}};
  for (const auto& button : buttons) {
    // An unbound button is null and must not match an event that has no widget.
    if (button.button == nullptr || widget != button.button) continue;
    (this->*button.operation)();
    return kHandled;
  }
  for (int32_t i = 0; i < kColumns; ++i) {
    orvix::engine::Widget* header = headers_[static_cast<size_t>(i)].get();
    if (header == nullptr || widget != header) continue;
    sortBy(header, kHeaderSort[i]);
    return kHandled;
  }
  if (chkShowOffline_ && widget == chkShowOffline_.get()) {
    // fillColumns restores the name bar's position, so it is moved to the top first; otherwise the
    // list would come back where it stood.
    if (orvix::engine::GUI_listbox* names = column(kName)) names->scrollTo(0, false);
    copy_.refreshMemberList(GuildCopy::kNone);
    return kHandled;
  }
  if (guildName_ && widget == guildName_.get()) return kHandled;
  if (isColumn(widget)) {
    copy_.onSelectMember(row);
    return kHandled;
  }
  return kNotHandled;
}

int32_t CDlgGuild::onDoubleClick(orvix::engine::Widget* widget, int32_t row) {
  if (!isColumn(widget)) return kNotHandled;
  // Online members fill the first rows, so any row at or past their count is offline or empty and
  // opens no whisper. The event still counts as handled.
  if (row < 0 || row >= static_cast<int32_t>(copy_.onlineRows().size())) return kHandled;
  const zephrin::GuildMemberData* member = copy_.rowMember(row);
  if (member == nullptr || member->cOnline == 0 || member->nDBID == guildWindowPort().ownDBID())
    return kHandled;
  CDlgChat* chat = CDlgChat::Instance();
  if (chat == nullptr) return kHandled;
  chat->setChatType(kChatPrivate);
  chat->setWhisperTarget(GuildCopy::nameOf(*member).c_str());
  chat->activateInput();
  return kHandled;
}

int32_t CDlgGuild::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return kNotHandled;
  orvix::engine::Widget* widget = event->widget.get();
  // The meaning of data1 depends on the event: a row for clicks, the new position for a scroll.
  const auto row = static_cast<int32_t>(event->data1);
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(widget, row);
    case orvix::engine::kEventDoubleClick: return onDoubleClick(widget, row);
    case orvix::engine::kEventMouseEnter: {
      if (itemColumn(widget) == nullptr) return kNotHandled;
      orvix::engine::SuPrompt content;
      // data2 packs two 16-bit coordinates, x low and y high: 0x00C80064 gives 100 and 200.
      content.rect[0] = static_cast<int32_t>(event->data2 & 0xFFFF);
      content.rect[1] = static_cast<int32_t>(event->data2 >> 16);
      content.rect[2] = 1;
      content.rect[3] = 1;
      content.addString(widget->getCaption().c_str());
      orvix::engine::CDlgPrompt::showPrompt(content, 0.0f);
      return kHandled;
    }
    case orvix::engine::kEventMouseLeave:
      if (itemColumn(widget) == nullptr) return kNotHandled;
      orvix::engine::CDlgPrompt::hidePrompt();
      return kHandled;
    case orvix::engine::kEventScroll:
      // A scroll bar has no callback of its own: any column's bar moves
      // all four.
      for (int32_t i = 0; i < kColumns; ++i) {
        orvix::engine::GUI_listbox* list = column(static_cast<Column>(i));
        if (widget == nullptr || list == nullptr || list->getScrollBar() != widget) continue;
        syncScroll(row);
        return kHandled;
      }
      return kNotHandled;
    default: return kNotHandled;
  }
}

bool CDlgGuild::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (content == nullptr) return false;
  // The base class gets the first say; a member row is looked up only when it declines.
  if (CDlgBase::OnPrompt(control, content)) return true;
  const int32_t row = promptData1();
  const zephrin::GuildMemberData* member = copy_.rowMember(row);
  // With control known to be non-null, the comparisons below cannot match a missing column.
  // rowMember gives null for a row outside the list, so no prompt appears there.
  if (control == nullptr || member == nullptr) return false;
  if (control == column(kName)) {
    content->addString(GuildCopy::nameOf(*member).c_str());
    return true;
  }
  if (control == column(kRank)) {
    content->addString(copy_.rankName(member->cRank).c_str());
    return true;
  }
  return false;
}

}  // namespace client::dialogs
