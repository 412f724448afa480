#pragma once
// The local player's guild as the server keeps it: the guild record, the
// members in the order of the last sort, the own rank, the member list's
// rows (online members first, then the offline ones when shown), the
// selection and the rights it gives to the buttons; the fifteen guild
// messages that change it and the invitation answer. The window, hints,
// boxes, scripts, characters and requests go through the port, so the copy
// runs headless; the guild window sets itself as the port and only fills,
// colours and enables its widgets from what the copy says. A message
// shorter than its fields is refused with its line and -1 before anything
// changes. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "client/data/keyed_texts.h"
#include "client/game/messages/guild_messages.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

// An argument of a string-table text: a name or a number.
using GuildTextArg = cvdata::KeyedTextArg;

struct GuildColour {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const GuildColour&) const = default;
};

// The colours of one row: the name, level and job columns, and the rank's.
struct GuildRowColours {
  GuildColour text;
  GuildColour rank;
  bool operator==(const GuildRowColours&) const = default;
};

// What the buttons show: the delete button kicks (caption "GUILD_KICK")
// or leaves ("GUILD_QUIT").
struct GuildButtons {
  bool manage = false;
  bool add = false;
  bool del = false;
  bool delKicks = false;
  bool promote = false;
  bool demote = false;
  bool operator==(const GuildButtons&) const = default;
};

// What the copy asks of the client around it. Every member does nothing
// (or answers the neutral value) until a window or the shell fills it.
class GuildCopyPort {
 public:
  virtual ~GuildCopyPort() = default;
  // The guild window: its lists filled again from the rows (and the scroll
  // position restored), one row coloured, the buttons set, the window
  // shown or hidden (hiding also hides the management window), the guild
  // name label, the announcement box and the manage button.
  virtual void memberListRebuilt() {}
  virtual void colourRow(int32_t /*row*/, const GuildRowColours& /*colours*/) {}
  virtual void setButtons(const GuildButtons& /*buttons*/) {}
  virtual void showGuildWindow(bool /*shown*/) {}
  virtual void setGuildNameLabel(const std::string& /*name*/) {}
  virtual void setAnnounceBox(const std::string& /*text*/) {}
  virtual void setManageEnabled(bool /*enabled*/) {}
  // Whether the member list shows offline members (its check box).
  virtual bool showOffline() { return false; }
  // The management window: its announcement and rank-name boxes, whether
  // it is shown, and bringing it to the front.
  virtual void setManageAnnounce(const std::string& /*text*/) {}
  virtual void setManageRankName(int32_t /*rank*/, const std::string& /*name*/) {}
  virtual bool manageShown() { return false; }
  virtual void manageToFront() {}
  // The main tool bar's guild button enabled.
  virtual void enableToolbarGuildButton() {}
  // A string-table hint with its arguments; the key's text formatted and
  // cut to at most most bytes; a duration's text.
  virtual void showHint(const std::string& /*key*/, const std::vector<GuildTextArg>& /*args*/) {}
  virtual std::string formatText(const std::string& /*key*/,
                                 const std::vector<GuildTextArg>& /*args*/, size_t /*most*/) {
    return {};
  }
  virtual std::string timeText(int32_t /*seconds*/) { return {}; }
  // A message box of the style (0 OK, 3 OK/Cancel, 4 Accept/Refuse): the
  // first button runs first, the second or the close button second.
  virtual void showBox(const std::string& /*text*/, int32_t /*style*/,
                       std::function<void()> /*first*/, std::function<void()> /*second*/) {}
  // The scripts: "BlackList.IsInBlackList"(name) under the label (false
  // when it cannot be asked or fails, which it logs), "NPC.PlayerJoinGuild"
  // and a custom event.
  virtual bool isBlacklisted(const std::string& /*name*/, const char* /*label*/) { return false; }
  virtual void playerJoinedGuild(const char* /*label*/) {}
  virtual void postEvent(int32_t /*type*/, int32_t /*data1*/, int32_t /*data2*/) {}
  // The local player: whether its character exists, its database id, its
  // option word; its guild name shown with it.
  virtual bool hasUser() { return false; }
  virtual int32_t ownDBID() { return 0; }
  virtual uint64_t ownOptions() { return 0; }
  virtual void setOwnGuildName(const std::string& /*name*/) {}
  // Another player's guild name when the player is in the scene.
  virtual void setPlayerGuildName(const cvgame::msg::Mpid& /*player*/,
                                  const std::string& /*name*/) {}
  // A request to the game server.
  virtual void send(const cvgame::msg::Bytes& /*request*/) {}
};

class GuildCopy {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr uint8_t kRankUnknown = 255;
  static constexpr uint8_t kChairman = 5;
  static constexpr uint8_t kViceChairman = 4;
  static constexpr int32_t kRankCount = 6;
  static constexpr uint32_t kRightRanks = 1, kRightInvite = 2, kRightKick = 4;
  static constexpr std::array<uint32_t, kRankCount> kRankRights = {0, 0, 0, 2, 11, 31};
  static constexpr int kNoGuildPromptBit = 34;
  static constexpr int32_t kEventGuildData = 28;
  static constexpr size_t kMostNameBytes = 30;
  static constexpr size_t kMostRankNameBytes = zephrin::kGuildRankNameSize - 1;
  static constexpr size_t kMostAnnounceBytes = 512;
  static constexpr size_t kShownAnnounceBytes = 576;
  static constexpr size_t kBoxTextBytes = 127;
  static constexpr const char* kDefaultRankKeys[kRankCount] = {
      "GUILD_RANK_NORMEM", "GUILD_RANK_ADVMEM",  "GUILD_RANK_NOROFF",
      "GUILD_RANK_ADVOFF", "GUILD_RANK_MASTER2", "GUILD_RANK_MASTER"};

  enum SortType : int32_t { kByName = 0, kByLevel = 1, kByRank = 2, kByJob = 3, kByMap = 4 };

  // Values the whole process shares: the sort column, the row highlighted
  // last, the latest invitation and the member whose kick waits.
  static int32_t sortType;
  static int32_t lastRow;
  static cvgame::msg::Mpid inviteMpid;
  static uint32_t inviteGuildId;
  static uint32_t kickDBID;

  explicit GuildCopy(GuildCopyPort& port) : port_(&port) {}
  // The window sets itself as the port once it is there.
  void setPort(GuildCopyPort& port) { port_ = &port; }

  // The handler of a guild message id; -1 for another id.
  int32_t handle(uint16_t id, const uint8_t* message, uint32_t length);
  int32_t onGuildData(const uint8_t* message, uint32_t length);
  int32_t onInvite(const uint8_t* message, uint32_t length);
  int32_t onAddMember(const uint8_t* message, uint32_t length);
  int32_t onKickMember(const uint8_t* message, uint32_t length);
  int32_t onLeave(const uint8_t* message, uint32_t length);
  int32_t onRank(const uint8_t* message, uint32_t length);
  int32_t onDismiss(const uint8_t* message, uint32_t length);
  int32_t onAnnounce(const uint8_t* message, uint32_t length);
  int32_t onMemberState(const uint8_t* message, uint32_t length);
  int32_t onError(const uint8_t* message, uint32_t length);
  int32_t onRankName(const uint8_t* message, uint32_t length);
  int32_t onJoin(const uint8_t* message, uint32_t length);
  int32_t onExit(const uint8_t* message, uint32_t length);
  int32_t onGuildBack(const uint8_t* message, uint32_t length);
  int32_t onMemberName(const uint8_t* message, uint32_t length);

  // Request 443 for the latest invitation; for an invitation a box kept.
  void inviteAnswer(bool accept);
  void answerInvitation(const cvgame::msg::Mpid& inviter, uint32_t guildId, bool accept);

  // Member a before member b by the sort column; names as unsigned bytes
  // within their field.
  static bool compareMembers(const zephrin::GuildMemberData& a, const zephrin::GuildMemberData& b);
  // The rights word of a rank; 0 outside 0..5.
  static uint32_t rightsOf(uint8_t rank);

  // Forget the guild; remove one member (its hint when it is unknown).
  void resetGuild();
  void removeMember(int32_t dbid);
  // Sort, split and rebuild the rows, then select the row (-1 none).
  void refreshMemberList(int32_t row);
  // Move the highlight to the row; select the row's member.
  void setListBoxColor(int32_t row);
  void onSelectMember(int32_t row);
  // The buttons from the own rank and the selected member.
  void updateButtons();
  GuildButtons buttons() const;
  // A row's colours by its member's online state and rank.
  static GuildRowColours rowColours(const zephrin::GuildMemberData& member, bool highlighted);

  // The queries.
  const zephrin::GuildData& guildData() const { return guild_; }
  zephrin::GuildData& guildData() { return guild_; }
  bool joined() const { return guild_.nDBID != 0; }
  std::string guildName() const;
  bool isDismissPending() const { return guild_.dismissState() > 0; }
  bool isChairman(int32_t dbid) const { return guild_.nChairmanDBID == dbid; }
  const zephrin::GuildMemberData* memberByDBID(int32_t dbid) const;
  const zephrin::GuildMemberData* memberByName(const std::string& name) const;
  zephrin::GuildMemberData* memberByDBID(int32_t dbid);
  zephrin::GuildMemberData* memberByName(const std::string& name);
  // A rank's name; empty for 8 or more.
  std::string rankName(uint8_t rank) const;
  static std::string nameOf(const zephrin::GuildMemberData& member);

  std::vector<zephrin::GuildMemberData>& members() { return members_; }
  const std::vector<zephrin::GuildMemberData>& members() const { return members_; }
  const std::vector<uint32_t>& rows() const { return rows_; }
  const std::vector<uint32_t>& onlineRows() const { return online_; }
  const std::vector<uint32_t>& offlineRows() const { return offline_; }
  // The member of a shown row, or null.
  const zephrin::GuildMemberData* rowMember(int32_t row) const;
  uint8_t selfRank() const { return selfRank_; }
  int32_t checkIndex() const { return checkIndex_; }
  int32_t selectRow() const { return selectRow_; }
  // The selected member, or null.
  const zephrin::GuildMemberData* checkedMember() const;
  bool hasRank(uint8_t rank) const;

 private:
  void fillDefaultRankNames();
  std::string shownAnnounce() const;
  void leaveGuild();

  GuildCopyPort* port_;
  zephrin::GuildData guild_{};                     // _GuildData
  std::vector<zephrin::GuildMemberData> members_;  // _MemberVector
  std::vector<uint32_t> rows_;                     // _MemGUIVector
  std::vector<uint32_t> online_;                   // _MemGUIOnlineVec
  std::vector<uint32_t> offline_;                  // _MemGUIOfflineVec
  uint8_t selfRank_ = kRankUnknown;                // _cSelfRank
  int32_t checkIndex_ = kNone;                     // _nCheckIndex
  int32_t selectRow_ = kNone;                      // _nSelectRow
};

}  // namespace client::dialogs
