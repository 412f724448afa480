#pragma once
// CDlgGuild, the guild window ("guild.xml"), and the owner of the guild
// copy: the guild's name and announcement, the members in four columns
// (name, level, job, rank) that scroll as one and sort by any header,
// offline members only when the box is checked and below the online ones,
// the rows coloured by online state and rank with the selected row
// highlighted, and the buttons the own rank's rights allow: manage (the
// chairman's texts), invite by name or id, kick or leave, promote and
// demote. The window is the copy's view: the copy's rows, colours and
// buttons reach its widgets; hints, boxes, scripts and requests go on to
// the guild windows' port. It also founds a guild for the guild NPC.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/guild_copy.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_listbox;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgGuild : public SingleDialog<CDlgGuild> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgGuild";
  static constexpr std::string_view kLayout = "guild.xml";
  static constexpr int32_t kRowHeight = 16;
  // A typed name of this many bytes or more is refused; an id text longer
  // than kMostIdCharacters is refused.
  static constexpr size_t kNameRefusedBytes = 31;
  static constexpr size_t kMostIdCharacters = 10;
  // The kick question shows at most this much of the member's name.
  static constexpr size_t kKickNameBytes = 63;
  static constexpr int32_t kConfirmStyle = 3;
  static constexpr uint8_t kLeaveKind = 1;
  static constexpr int32_t kChatPrivate = 3;
  enum Column : int32_t { kName, kLevel, kJob, kRank, kColumns };

  ~CDlgGuild() override;

  // ---- dialog hooks ----
  bool OnCreate(bool show, bool topMost) override;
  // Binds the 16 controls (a missing or mistyped one stays null), sizes
  // the rows, forgets the guild, shows the rank column's scroll bar.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Hiding hides the management window too.
  void Show(bool show, bool withSound) override;
  // The name and rank columns' tooltips: the row's name or rank name.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the copy and its list ----
  GuildCopy& copy() { return copy_; }
  const GuildCopy& copy() const { return copy_; }
  void resetGuild() { copy_.resetGuild(); }
  void refreshMemberList(int32_t row) { copy_.refreshMemberList(row); }
  void SetListBoxColor(int32_t row) { copy_.setListBoxColor(row); }
  void onSelectMember(int32_t row) { copy_.onSelectMember(row); }
  void updateButtons() { copy_.updateButtons(); }
  // All four columns scrolled to the position.
  void syncScroll(int32_t position);

  // ---- the buttons' operations ----
  void onClickManage();
  void onClickAddMember();
  // The input box's two buttons: the typed name or id.
  void inviteByName(const std::string& name);
  void inviteByID(const std::string& text);
  void onClickLeave();
  void onClickPromoteMem();
  void onClickDemoteMem();
  // Request 435 for the guild NPC's typed name, then the NPC closed.
  void onCreateGuild(const std::string& name);

  // ---- read-outs ----
  orvix::engine::GUI_listbox* column(Column which) const;
  orvix::engine::Widget* control(const char* name) { return findCtrl(name); }

 private:
  class ViewPort;
  friend class orvix::engine::CDlgSingleton;
  CDlgGuild();

  void fillColumns();
  void colourRow(int32_t row, const GuildRowColours& colours);
  void setButtons(const GuildButtons& buttons);
  int32_t onClick(orvix::engine::Widget* widget, int32_t row);
  int32_t onDoubleClick(orvix::engine::Widget* widget, int32_t row);
  bool isColumn(const orvix::engine::Widget* widget) const;
  // The column whose row item the widget is, or null.
  orvix::engine::GUI_listbox* itemColumn(const orvix::engine::Widget* widget) const;
  void sortBy(orvix::engine::Widget* header, int32_t sortType);
  bool offlineShown() const;
  void sendRank(const zephrin::GuildMemberData& member, uint8_t rank);
  // The selected member for promote and demote: null when none, or when
  // the index is broken (logged with the operation's name).
  const zephrin::GuildMemberData* rankTarget(const char* operation) const;

  std::unique_ptr<ViewPort> view_;
  GuildCopy copy_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnManage_, btnAdd_, btnDel_, btnAdvance_,
      btnReduce_;
  orvix::utils::AutoRef<orvix::engine::Widget> guildName_, editAnnounce_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kColumns> columns_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kColumns> headers_;
  orvix::utils::AutoRef<orvix::engine::Widget> chkShowOffline_;
};

}  // namespace client::dialogs
