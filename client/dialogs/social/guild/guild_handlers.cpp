// The guild's server messages on the copy: the guild record, invitations
// with their answer, members added, kicked, gone, ranked, renamed and
// their states, the dismissal, the announcement, errors, rank names,
// players joining and leaving guilds, and the requests' results.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "client/dialogs/social/guild_copy.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

namespace msg = cvgame::msg;

// A null message or a negative decode result counts as failure. The handlers call this first and
// return -1 on failure, so a malformed message changes nothing in the copy.
template <typename Message>
bool readGuildMessage(const uint8_t* message, uint32_t length, Message& out) {
  return message != nullptr && msg::decode(message, length, out) >= 0;
}

bool isZero(const msg::Mpid& mpid) { return mpid.words[0] == 0 && mpid.words[1] == 0; }

// Codes without a text of their own, such as 2, give null, and onError then shows nothing.
const char* errorHint(uint8_t code) {
  switch (code) {
    case 0: return "GUILD_ERROR_CREATE";
    case 1: return "GUILD_ERROR_INVITE";
    case 3: return "GUILD_CREATE_NAME_EXIST";
    case 4: return "GUILD_ERROR_FULL";
    case 5: return "GUILD_ERROR_NOTEXIST";
    case 6: return "GUILD_ERROR_ALREADYJOIN";
    case 7: return "GUILD_ERROR_INVITEALREADYJOIN";
    case 8: return "GUILD_ERROR_NORIGHT";
    case 9: return "GUILD_ERROR_MEMBERFULL";
    case 10: return "GUILD_ERROR_OFFLINE";
    case 11: return "GUILD_ERROR_INVITEANSWER";
    case 12: return "GUILD_ERROR_RIGHT";
    case 212: return "HOMEERR_KEY_OVERDUE";
    case 213: return "HOMEERR_OWNER_ERROR";
    case 214: return "HOMEERR_SALING_ERROR";
    case 215: return "HOMEERR_MONEY_ERROR";
    case 216: return "HOMEERR_HOME_NOEXSIT";
    default: return nullptr;
  }
}

// Indexed directly by the result code, so the order of the entries is part of the protocol: code 0
// is the sent invitation and code 15 the declined one. Inserting an entry in the middle would
// shift the hints of all later codes.
constexpr const char* kBackHints[] = {
    "GUILDINVITE_SEND_SUCCEED", "GUILDBACK_GUILD_SERVER_ERROR", "GUILDBACK_NO_IN_GUILD",
    "GUILDBACK_GUILD_NOT_FIND", "GUILDINVITE_MEMBERFULL",       "GUILDINVITE_NO_POPEDOM",
    "GUILDINVITE_NAME_ERROR",   "GUILDINVITE_ALREADY_IN",       "GUILDKICK_NO_POPEDOM",
    "GUILDKICK_RANK_NOENOUGH",  "GUILDKICK_NO_IN_GUILD",        "GUILD_CREATE_NAME_CHECK_ERROR",
    "GUILD_CREATE_NAME_EXIST",  "GUILDINVITE_ALREADY_JOIN",     "GUILDINVITE_PLAYER_NOT_FIND",
    "GUILDINVITE_NOT_ACCEPT"};
// The two constants share a value but not a role: this one is a single result code.
constexpr uint8_t kBackAlreadyJoin = 13;
// This one is a threshold: hints from this code on take the target's name or id as an argument.
constexpr uint8_t kBackWithTarget = 13;

template <size_t N>
void copyText(char (&field)[N], const std::string& text, size_t most) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min({text.size(), most, N - 1}));
}

}  // namespace

// Returns -1 for an unknown id or a message that cannot be decoded. A decoded message gives 0 even
// when its handler ignores it, for example because the member is not in the list.
int32_t GuildCopy::handle(uint16_t id, const uint8_t* message, uint32_t length) {
  switch (id) {
    case msg::kGuildData: return onGuildData(message, length);
    case msg::kGuildInvite: return onInvite(message, length);
    case msg::kGuildAddMember: return onAddMember(message, length);
    case msg::kGuildKick: return onKickMember(message, length);
    case msg::kGuildLeave: return onLeave(message, length);
    case msg::kGuildRank: return onRank(message, length);
    case msg::kGuildDismiss: return onDismiss(message, length);
    case msg::kGuildAnnounce: return onAnnounce(message, length);
    case msg::kGuildMemberState: return onMemberState(message, length);
    case msg::kGuildError: return onError(message, length);
    case msg::kGuildRankName: return onRankName(message, length);
    case msg::kGuildJoin: return onJoin(message, length);
    case msg::kGuildExit: return onExit(message, length);
    case msg::kGuildBack: return onGuildBack(message, length);
    case msg::kGuildMemberName: return onMemberName(message, length);
    default: return -1;
  }
}

void GuildCopy::fillDefaultRankNames() {
  for (int32_t rank = kRankCount - 1; rank >= 0; --rank) {
    char* name = guild_.rankName[rank];
    // Names the guild has chosen are kept; only empty slots get the default text.
    if (name[0] != '\0') continue;
    const std::string text = port_->formatText(kDefaultRankKeys[rank], {}, kMostRankNameBytes);
    copyText(guild_.rankName[rank], text, kMostRankNameBytes);
  }
}

// The stored announcement stays plain, and the dismissal notice is wrapped around it only for
// display. That way a cancelled dismissal needs nothing more than a new state and another call of
// this method.
std::string GuildCopy::shownAnnounce() const {
  const std::string announce = zephrin::fieldText(guild_.announce);
  if (guild_.dismissState() > 0)
    return port_->formatText("GUILD_ANNOUNCEINDISMISS", {announce}, kShownAnnounceBytes);
  return announce.substr(0, kShownAnnounceBytes);
}

int32_t GuildCopy::onGuildData(const uint8_t* message, uint32_t length) {
  msg::GuildDataMessage data;
  if (!readGuildMessage(message, length, data)) return -1;
  // The whole record is replaced, so the default rank names must be filled in again before any
  // name is handed to the management window. The member list is not part of this; members arrive
  // one at a time through onAddMember.
  guild_ = data.guild;
  fillDefaultRankNames();
  const std::string name = zephrin::fieldText(guild_.name);
  port_->setGuildNameLabel(name);
  const std::string announce = shownAnnounce();
  port_->setAnnounceBox(announce);
  port_->setManageAnnounce(announce);
  for (int32_t rank = 0; rank < kRankCount; ++rank)
    port_->setManageRankName(rank, rankName(static_cast<uint8_t>(rank)));
  // Only a newly founded or newly joined guild brings a hint. With any other reason the same code
  // just refreshes the labels and the announcement.
  if (data.reason == msg::GuildDataMessage::kCreated) {
    port_->showHint("GUILD_CREATEGUILDSUCCESS", {name});
    port_->showGuildWindow(true);
  } else if (data.reason == msg::GuildDataMessage::kJoined) {
    port_->showHint("GUILD_JOINEDGUILD", {name});
    port_->playerJoinedGuild("CDlgGuild::onA2CGuildData");
  }
  port_->enableToolbarGuildButton();
  port_->setOwnGuildName(name);
  port_->postEvent(kEventGuildData, guild_.nDBID, 0);
  return 0;
}

int32_t GuildCopy::onInvite(const uint8_t* message, uint32_t length) {
  msg::GuildInvite invite;
  if (!readGuildMessage(message, length, invite)) return -1;
  const std::string& inviter = invite.inviterName.text;
  // An invitation from a blacklisted player is dropped silently: no box appears and no refusal is
  // sent.
  if (port_->isBlacklisted(inviter, "CDlgGuild::onA2CInvite")) return 0;
  const std::string text =
      port_->formatText("GUILD_INVITEJOIN", {inviter, invite.guildNameText()}, kBoxTextBytes);
  // Each box answers the invitation it shows, however many came since.
  const msg::Mpid mpid = invite.inviter;
  const uint32_t guildId = invite.guildId;
  port_->showBox(
      text, 4, [this, mpid, guildId] { answerInvitation(mpid, guildId, true); },
      [this, mpid, guildId] { answerInvitation(mpid, guildId, false); });
  // These hold the latest invitation for inviteAnswer. The boxes do not read them, because their
  // callbacks captured their own ids: after invitations from guilds 7 and 9, the first box still
  // answers 7 while inviteAnswer answers 9.
  inviteMpid = mpid;
  inviteGuildId = guildId;
  return 0;
}

void GuildCopy::inviteAnswer(bool accept) { answerInvitation(inviteMpid, inviteGuildId, accept); }

void GuildCopy::answerInvitation(const msg::Mpid& inviter, uint32_t guildId, bool accept) {
  // An answer must name both the inviter and the guild, so a zero in either place is logged and
  // nothing is sent.
  if (isZero(inviter) || guildId == 0) {
    orvix::kernel::LogError("[CDlgGuild::inviteAnswer]: _mpidInviteGuild Error! \r\n");
    return;
  }
  msg::Bytes request;
  msg::encode(msg::GuildInviteAnswer{inviter, guildId, static_cast<uint8_t>(accept ? 1 : 0)},
              request);
  port_->send(request);
}

int32_t GuildCopy::onAddMember(const uint8_t* message, uint32_t length) {
  msg::GuildAddMember add;
  if (!readGuildMessage(message, length, add)) return -1;
  // Without a player object the member is dropped, since the own id is needed right below.
  if (!port_->hasUser()) return 0;
  members_.push_back(add.member);
  // The player's own entry also sets selfRank_, which the dialog's buttons use to decide what the
  // player may do.
  if (add.member.nDBID == port_->ownDBID()) selfRank_ = add.member.cRank;
  const std::string name = nameOf(add.member);
  // Reason 1 is a real newcomer and is announced; reason 2 only redraws the list. Any other value
  // stores the member without redrawing.
  if (add.reason == 1) {
    refreshMemberList(kNone);
    port_->showHint("GUILD_NEWMEMBER", {name, name});
  } else if (add.reason == 2) {
    refreshMemberList(kNone);
  }
  return 0;
}

void GuildCopy::leaveGuild() {
  resetGuild();
  port_->showGuildWindow(false);
  port_->setOwnGuildName("");
}

int32_t GuildCopy::onKickMember(const uint8_t* message, uint32_t length) {
  msg::GuildKick kick;
  if (!readGuildMessage(message, length, kick)) return -1;
  const auto kickedId = static_cast<int32_t>(kick.kicked);
  const auto kickerId = static_cast<int32_t>(kick.kicker);
  const zephrin::GuildMemberData* kicked = memberByDBID(kickedId);
  if (kicked == nullptr) {
    orvix::kernel::LogError(
        "[CDlgGuild::onA2CKickMember]: Kicked(DBID: %d) not find for Guild! \r\n", kickedId);
    return 0;
  }
  // The name is copied out now because the pointer leads into the member list, which removeMember
  // changes below.
  const std::string kickedName = nameOf(*kicked);
  const zephrin::GuildMemberData* kicker = memberByDBID(kickerId);
  // The kick is reported even if the kicker is no longer in the list; the hint then gets an empty
  // second name.
  if (kicker != nullptr) {
    port_->showHint("GUILD_OUTIMFORMATION", {kickedName, nameOf(*kicker)});
  } else {
    orvix::kernel::LogInfo(
        "[CDlgGuild::onA2CKickMember]: Kicker(DBID: %d) not find for Guild! \r\n", kickerId);
    port_->showHint("GUILD_OUTIMFORMATION", {kickedName, std::string()});
  }
  removeMember(kickedId);
  // Removing a member can shift the rows behind it, so the old check mark might point at someone
  // else. It is cleared first, and the buttons are updated afterwards to match.
  checkIndex_ = kNone;
  setListBoxColor(kNone);
  updateButtons();
  // This comes last because leaveGuild resets the copy, while the steps above still work on the
  // member list.
  if (kickedId == port_->ownDBID()) leaveGuild();
  return 0;
}

int32_t GuildCopy::onLeave(const uint8_t* message, uint32_t length) {
  msg::GuildLeave leave;
  if (!readGuildMessage(message, length, leave)) return -1;
  const auto id = static_cast<int32_t>(leave.member);
  // When the player leaves, the copy is reset as a whole, so there is no need to look up or remove
  // a single member.
  if (id == port_->ownDBID()) {
    port_->showGuildWindow(false);
    selfRank_ = kRankUnknown;
    std::memset(&guild_, 0, sizeof guild_);
    port_->showHint("GUILD_LEAVE_SELF", {});
    resetGuild();
    port_->setOwnGuildName("");
    return 0;
  }
  const zephrin::GuildMemberData* gone = memberByDBID(id);
  if (gone == nullptr) return 0;
  // Copied before the list changes, because the hint and removeMember come after the possible
  // change of chairman.
  const std::string name = nameOf(*gone);
  // The copy carries out the succession itself: the first vice chairman found becomes chairman,
  // and selfRank_ follows if that is the player. The departing chairman is still listed at this
  // point and is removed below, so for a moment two entries hold the rank.
  if (gone->cRank == kChairman) {
    for (auto& member : members_) {
      if (member.cRank != kViceChairman) continue;
      member.cRank = kChairman;
      if (member.nDBID == port_->ownDBID()) {
        port_->showHint("GUILD_BECOME_CHAIRMAN", {});
        selfRank_ = kChairman;
      }
      break;
    }
  }
  port_->showHint("GUILD_LEAVE_OTHER", {name, name});
  removeMember(id);
  return 0;
}

int32_t GuildCopy::onRank(const uint8_t* message, uint32_t length) {
  msg::GuildRank rank;
  if (!readGuildMessage(message, length, rank)) return -1;
  // A non-const pointer into the member list, so the new rank is written straight into the stored
  // entry.
  zephrin::GuildMemberData* member = memberByDBID(static_cast<int32_t>(rank.member));
  if (member == nullptr) {
    port_->showHint("GUILD_ERROR_MEMBERNOTEXIST", {});
    return 0;
  }
  member->cRank = rank.rank;
  const std::string name = nameOf(*member);
  // For the player's own change, selfRank_ has to follow the list entry, and the management
  // controls are enabled only while the player is chairman.
  if (member->nDBID == port_->ownDBID()) {
    selfRank_ = rank.rank;
    port_->setManageEnabled(rank.rank == kChairman);
  }
  // Passing the current row keeps the selection while the list is redrawn with the new rank.
  refreshMemberList(selectRow_);
  port_->showHint("GUILD_RANK_CHANGE", {name, name, rankName(rank.rank)});
  return 0;
}

// The flag and the value together select one of four cases. Flag 0 cancels the dismissal;
// otherwise a negative value means the guild is gone, zero means the dismissal was just requested,
// and a positive value is the time shown in the waiting hint.
int32_t GuildCopy::onDismiss(const uint8_t* message, uint32_t length) {
  msg::GuildDismiss dismiss;
  if (!readGuildMessage(message, length, dismiss)) return -1;
  if (dismiss.flag == 0) {
    port_->showHint("GUILD_DISMISS_CANCEL", {});
    // The state must change before shownAnnounce is called, since that method reads it to decide
    // whether to add the dismissal notice.
    guild_.setDismissState(0);
    port_->setAnnounceBox(shownAnnounce());
  } else if (dismiss.value < 0) {
    port_->showGuildWindow(false);
    port_->showHint("GUILD_DISMISS_OK", {});
    resetGuild();
    port_->enableToolbarGuildButton();
    port_->setOwnGuildName("");
  } else if (dismiss.value == 0) {
    port_->showHint(
        selfRank_ == kChairman ? "GUILD_DISMISS_REQUEST_OK_SELF" : "GUILD_DISMISS_REQUEST_OK_OTHER",
        {});
    // Set before the announcement box is refreshed, so that the notice already appears in it.
    guild_.setDismissState(1);
    port_->setAnnounceBox(shownAnnounce());
  } else {
    port_->showHint("GUILD_DISMISS_WAITING", {port_->timeText(dismiss.value)});
  }
  return 0;
}

int32_t GuildCopy::onAnnounce(const uint8_t* message, uint32_t length) {
  msg::GuildAnnounce announce;
  if (!readGuildMessage(message, length, announce)) return -1;
  const std::string& text = announce.text.text;
  // The box shows the text from the message, with the dismissal notice around it while a dismissal
  // is pending. The record below stores the plain text, so the notice never ends up inside the
  // saved announcement.
  port_->setAnnounceBox(guild_.dismissState() > 0 ? port_->formatText("GUILD_ANNOUNCEINDISMISS",
                                                                      {text}, kShownAnnounceBytes)
                                                  : text.substr(0, kShownAnnounceBytes));
  port_->showHint("GUILD_ANNOUNCE_CHANGE", {text});
  copyText(guild_.announce, text, kMostAnnounceBytes);
  if (port_->manageShown()) port_->manageToFront();
  return 0;
}

int32_t GuildCopy::onMemberState(const uint8_t* message, uint32_t length) {
  msg::GuildMemberState state;
  if (!readGuildMessage(message, length, state)) return -1;
  zephrin::GuildMemberData* member = memberByDBID(static_cast<int32_t>(state.member));
  if (member == nullptr) {
    orvix::kernel::LogError("[CDlgGuild::onA2CMemberState]: iter == _MemberVector.end() \r\n");
    return 0;
  }
  // The message carries one value whose meaning depends on the kind. The online flag and the rank
  // are narrowed to one byte to fit their fields.
  switch (state.kind) {
    case msg::GuildMemberState::kMap: member->wMapID = state.value; break;
    case msg::GuildMemberState::kOnline: member->cOnline = static_cast<uint8_t>(state.value); break;
    case msg::GuildMemberState::kLevel: member->wLvl = state.value; break;
    case msg::GuildMemberState::kRank: member->cRank = static_cast<uint8_t>(state.value); break;
    default:
      orvix::kernel::LogError("[CDlgGuild::onA2CMemberState]: pMsg->nType invalid \r\n");
      // An unknown kind leaves before the hint and the redraw, as nothing in the entry has
      // changed.
      return 0;
  }
  // A hint appears only for other members, and only while the player's option bit for suppressing
  // guild prompts is clear. The shift binds tighter than the &, so the test looks at that single
  // bit.
  if (state.kind == msg::GuildMemberState::kOnline && member->nDBID != port_->ownDBID() &&
      (port_->ownOptions() >> kNoGuildPromptBit & 1) == 0) {
    const std::string name = nameOf(*member);
    if (state.value != 0)
      port_->showHint("GUILDMEMBER_ONLINE", {name, name});
    else
      port_->showHint("GUILDMEMBER_OFFLINE", {name});
  }
  refreshMemberList(selectRow_);
  return 0;
}

int32_t GuildCopy::onError(const uint8_t* message, uint32_t length) {
  msg::GuildError error;
  if (!readGuildMessage(message, length, error)) return -1;
  if (const char* key = errorHint(error.code)) port_->showHint(key, {});
  return 0;
}

int32_t GuildCopy::onRankName(const uint8_t* message, uint32_t length) {
  msg::GuildRankName renamed;
  if (!readGuildMessage(message, length, renamed)) return -1;
  // The rank comes from the message and indexes the rank name array below, so it has to be checked
  // before the write.
  if (renamed.rank >= kRankCount) {
    orvix::kernel::LogError("[CDlgGuild::onA2CRankName]: Rank(%d) out range! \r\n",
                            int{renamed.rank});
    return 0;
  }
  copyText(guild_.rankName[renamed.rank], renamed.name, kMostRankNameBytes);
  // Read back from the record, so the hint shows the name as stored, after any cut to the length
  // limit.
  const std::string name = rankName(renamed.rank);
  // The chairman's hint takes only the name. The other hint counts from the top: if there were 5
  // ranks, rank 3 would be shown as 2 and rank 0 as 5.
  if (renamed.rank == kChairman)
    port_->showHint("GUILD_RANKNAME_CHANGE_CHAIRMAN", {name});
  else
    port_->showHint("GUILD_RANKNAME_CHANGE", {kRankCount - int32_t{renamed.rank}, name});
  refreshMemberList(selectRow_);
  return 0;
}

int32_t GuildCopy::onJoin(const uint8_t* message, uint32_t length) {
  msg::GuildJoin join;
  if (!readGuildMessage(message, length, join)) return -1;
  // Changes the guild name attached to the given player. The copy's own record and member list
  // stay untouched.
  port_->setPlayerGuildName(join.player, join.guildName.text);
  return 0;
}

int32_t GuildCopy::onExit(const uint8_t* message, uint32_t length) {
  msg::GuildExit exit;
  if (!readGuildMessage(message, length, exit)) return -1;
  port_->setPlayerGuildName(exit.player, "");
  return 0;
}

int32_t GuildCopy::onGuildBack(const uint8_t* message, uint32_t length) {
  msg::GuildBack back;
  if (!readGuildMessage(message, length, back)) return -1;
  std::string target;
  // The target text is built only for codes that use it. An invitation by name gives the name and
  // a space, one by id gives the formatted id, and an id of 0 falls back to a fixed error text.
  if (back.code >= kBackWithTarget) {
    if (!back.byId())
      target = back.targetName.text + " ";
    else if (back.targetId != 0)
      target = port_->formatText("ALREADY_JOIN_PLAYERDBID", {static_cast<int32_t>(back.targetId)},
                                 kBoxTextBytes);
    else
      target = port_->formatText("ALREADY_JOIN_PLAYERERROR", {}, kBoxTextBytes);
  }
  // "Already joined" is split in two: a target found in the copy's own member list gets a hint of
  // its own, and anyone else falls through to entry 13 of the table. A target id of 0 is not
  // looked up.
  if (back.code == kBackAlreadyJoin) {
    const bool member =
        back.byId()
            ? back.targetId != 0 && memberByDBID(static_cast<int32_t>(back.targetId)) != nullptr
            : memberByName(back.targetName.text) != nullptr;
    if (member) {
      port_->showHint("GUILDINVITE_ALREADY_JOINED", {target});
      return 0;
    }
  }
  // Must come before the table is indexed. The table has 16 entries, so code 16 and above end here
  // without a hint.
  if (back.code >= std::size(kBackHints)) return 0;
  if (back.code >= kBackWithTarget)
    port_->showHint(kBackHints[back.code], {target});
  else
    port_->showHint(kBackHints[back.code], {});
  return 0;
}

int32_t GuildCopy::onMemberName(const uint8_t* message, uint32_t length) {
  msg::GuildMemberName renamed;
  if (!readGuildMessage(message, length, renamed)) return -1;
  zephrin::GuildMemberData* member = memberByDBID(static_cast<int32_t>(renamed.member));
  // A rename for someone who is not in the list is ignored, without a log entry.
  if (member == nullptr) return 0;
  copyText(member->name, renamed.name.text, kMostNameBytes);
  refreshMemberList(kNone);
  return 0;
}

}  // namespace client::dialogs
