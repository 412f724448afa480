// The guild copy: lookups, the member order, the reset, the member list's
// rows with their highlight and colours, and the buttons' rights.
#include "client/dialogs/social/guild_copy.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "orvix/kernel/logger.h"

namespace client::dialogs {

int32_t GuildCopy::sortType = GuildCopy::kByName;
// Row that setListBoxColor highlighted last and will paint plain next time. It is static, so
// copies share it, and it can outlive the list it was taken from; hence the range check there.
int32_t GuildCopy::lastRow = 0;
cvgame::msg::Mpid GuildCopy::inviteMpid;
uint32_t GuildCopy::inviteGuildId = 0;
uint32_t GuildCopy::kickDBID = 0;

namespace {

constexpr GuildColour kWhite{255, 255, 255}, kGrey{111, 111, 111}, kOrange{255, 126, 0},
    kBrown{144, 99, 55};
// Rank 5 and 4: online, offline, online highlighted, offline highlighted.
constexpr GuildColour kChairmanColours[4] = {
    {184, 28, 179}, {114, 76, 113}, {246, 59, 240}, {143, 103, 141}};
constexpr GuildColour kViceColours[4] = {
    {24, 135, 156}, {66, 101, 102}, {31, 211, 218}, {96, 134, 136}};

// The names' bytes up to the terminator within their field, as unsigned.
int compareNames(const zephrin::GuildMemberData& a, const zephrin::GuildMemberData& b) {
  // Bytes are compared as unsigned, so those from 0x80 up sort after ASCII whatever the sign of
  // char. Oak sorts before Oaks, as its terminator meets the s.
  for (size_t i = 0; i < sizeof a.name; ++i) {
    const auto x = static_cast<unsigned char>(a.name[i]);
    const auto y = static_cast<unsigned char>(b.name[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

template <typename T>
bool fieldThenName(T x, T y, const zephrin::GuildMemberData& a, const zephrin::GuildMemberData& b) {
  // Names settle ties only: level 10 comes before 20 whatever the names, and two level 10 members
  // go by name.
  if (x != y) return x < y;
  return compareNames(a, b) < 0;
}

}  // namespace

std::string GuildCopy::nameOf(const zephrin::GuildMemberData& member) {
  return zephrin::fieldText(member.name);
}

uint32_t GuildCopy::rightsOf(uint8_t rank) { return rank < kRankCount ? kRankRights[rank] : 0; }

bool GuildCopy::compareMembers(const zephrin::GuildMemberData& a,
                               const zephrin::GuildMemberData& b) {
  switch (sortType) {
    case kByLevel: return fieldThenName<uint16_t>(a.wLvl, b.wLvl, a, b);
    case kByRank: return fieldThenName<uint8_t>(a.cRank, b.cRank, a, b);
    case kByJob: return fieldThenName<uint8_t>(a.cJob, b.cJob, a, b);
    case kByMap: return fieldThenName<uint16_t>(a.wMapID, b.wMapID, a, b);
    default: return compareNames(a, b) < 0;
  }
}

std::string GuildCopy::guildName() const {
  return guild_.nDBID != 0 ? zephrin::fieldText(guild_.name) : std::string();
}

// The pointer goes into members_, so a removal or a refresh, which sorts them, can leave it on
// another member or past the end.
const zephrin::GuildMemberData* GuildCopy::memberByDBID(int32_t dbid) const {
  for (const auto& member : members_)
    if (member.nDBID == dbid) return &member;
  return nullptr;
}
zephrin::GuildMemberData* GuildCopy::memberByDBID(int32_t dbid) {
  return const_cast<zephrin::GuildMemberData*>(std::as_const(*this).memberByDBID(dbid));
}
const zephrin::GuildMemberData* GuildCopy::memberByName(const std::string& name) const {
  for (const auto& member : members_)
    if (nameOf(member) == name) return &member;
  return nullptr;
}
zephrin::GuildMemberData* GuildCopy::memberByName(const std::string& name) {
  return const_cast<zephrin::GuildMemberData*>(std::as_const(*this).memberByName(name));
}

std::string GuildCopy::rankName(uint8_t rank) const {
  if (rank >= 8) return {};
  return zephrin::fieldText(guild_.rankName[rank]).substr(0, kMostRankNameBytes);
}

bool GuildCopy::hasRank(uint8_t rank) const {
  return std::any_of(members_.begin(), members_.end(),
                     [rank](const auto& member) { return member.cRank == rank; });
}

// Row numbers lead through rows_ to an index in members_, and both steps are range-checked, so
// callers may pass -1 or a row from a list that has since shrunk.
const zephrin::GuildMemberData* GuildCopy::rowMember(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || rows_[row] >= members_.size())
    return nullptr;
  return &members_[rows_[row]];
}

const zephrin::GuildMemberData* GuildCopy::checkedMember() const {
  if (checkIndex_ < 0 || static_cast<size_t>(checkIndex_) >= members_.size()) return nullptr;
  return &members_[checkIndex_];
}

// The lists are emptied before memberListRebuilt, because the view refills its columns from them
// in that call.
void GuildCopy::resetGuild() {
  std::memset(&guild_, 0, sizeof guild_);
  members_.clear();
  rows_.clear();
  online_.clear();
  offline_.clear();
  port_->memberListRebuilt();
  port_->setAnnounceBox("");
  checkIndex_ = kNone;
  selectRow_ = kNone;
  selfRank_ = kRankUnknown;
  sortType = kByName;
  port_->setButtons(GuildButtons{});
  port_->enableToolbarGuildButton();
}

void GuildCopy::removeMember(int32_t dbid) {
  const auto found = std::find_if(members_.begin(), members_.end(),
                                  [dbid](const auto& member) { return member.nDBID == dbid; });
  if (found == members_.end()) {
    port_->showHint("GUILD_ERROR_MEMBERNOTEXIST", {});
    return;
  }
  members_.erase(found);
  // The erase shifts the members behind the gap, so the stored indexes are stale until this
  // rebuild; the selection is dropped as well.
  refreshMemberList(kNone);
}

void GuildCopy::refreshMemberList(int32_t row) {
  rows_.clear();
  online_.clear();
  offline_.clear();
  // An empty guild empties the lists too, so that the last member gone
  // does not stay on them.
  std::sort(members_.begin(), members_.end(), compareMembers);
  // online_ and offline_ hold positions in members_, so they can be filled only once the sort is
  // done.
  for (uint32_t i = 0; i < members_.size(); ++i)
    (members_[i].cOnline != 0 ? online_ : offline_).push_back(i);
  const bool withOffline = port_->showOffline();
  for (size_t i = 0; i < members_.size(); ++i) {
    // The two lists are walked as one, online first: with 3 online members, i = 4 reads
    // offline_[1]. Skipping hidden offline members leaves rows_ equal to online_, so
    // onSelectMember can split a row the same way.
    const uint32_t index = i < online_.size() ? online_[i] : offline_[i - online_.size()];
    if (members_[index].cOnline == 0 && !withOffline) continue;
    rows_.push_back(index);
  }
  // The view needs its cells before they can be coloured, and every row gets its plain colours
  // before onSelectMember highlights one.
  port_->memberListRebuilt();
  for (size_t i = 0; i < rows_.size(); ++i)
    port_->colourRow(static_cast<int32_t>(i), rowColours(members_[rows_[i]], false));
  onSelectMember(row);
}

GuildRowColours GuildCopy::rowColours(const zephrin::GuildMemberData& member, bool highlighted) {
  const bool online = member.cOnline != 0;
  GuildRowColours colours;
  colours.text = highlighted ? (online ? kOrange : kBrown) : (online ? kWhite : kGrey);
  // Index into the four shades: online 0, offline 1, plus 2 when highlighted, so a highlighted
  // offline chairman takes entry 3, {143, 103, 141}.
  const int shade = (highlighted ? 2 : 0) + (online ? 0 : 1);
  if (member.cRank == kChairman)
    colours.rank = kChairmanColours[shade];
  else if (member.cRank == kViceChairman)
    colours.rank = kViceColours[shade];
  else
    colours.rank = colours.text;
  return colours;
}

void GuildCopy::setListBoxColor(int32_t row) {
  const auto count = static_cast<int32_t>(rows_.size());
  if (lastRow < 0 || lastRow >= count) lastRow = 0;
  if (count == 0 || row >= count) return;
  const uint32_t last = rows_[lastRow];
  if (last >= members_.size()) {
    orvix::kernel::LogError(
        "[CDlgGuild::SetListBoxColor]: _MemGUIVector[iLastIndex] %u is not valid\r\n", last);
    return;
  }
  // The former row is painted plain before the new one is highlighted; in the other order,
  // choosing the same row again would lose its highlight.
  port_->colourRow(lastRow, rowColours(members_[last], false));
  selectRow_ = row >= 0 && row < count ? row : kNone;
  if (selectRow_ == kNone) {
    lastRow = 0;
    return;
  }
  port_->colourRow(selectRow_, rowColours(members_[rows_[selectRow_]], true));
  lastRow = selectRow_;
}

// Turns a row into checkIndex_, an index in members_, on which buttons() depends. A negative row,
// or one past both lists, selects nobody, yet the buttons are still updated.
void GuildCopy::onSelectMember(int32_t row) {
  checkIndex_ = kNone;
  setListBoxColor(row);
  if (row >= 0) {
    const auto onlineCount = online_.size();
    const auto at = static_cast<size_t>(row);
    if (at < onlineCount) {
      if (online_[at] < members_.size())
        checkIndex_ = static_cast<int32_t>(online_[at]);
      else
        orvix::kernel::LogError(
            "[CDlgGuild::onSelectMember]: _MemGUIOnlineVec[nIndex] is out of bounds\r\n");
    } else if (at < onlineCount + offline_.size()) {
      if (offline_[at - onlineCount] < members_.size())
        checkIndex_ = static_cast<int32_t>(offline_[at - onlineCount]);
      else
        orvix::kernel::LogError(
            "[CDlgGuild::onSelectMember]: _MemGUIOfflineVec[nIndex-_MemGUIOnlineVec.size()] is out "
            "of bounds\r\n");
    }
  }
  updateButtons();
}

GuildButtons GuildCopy::buttons() const {
  const uint8_t own = selfRank_;
  const uint32_t rights = rightsOf(own);
  GuildButtons shown;
  shown.manage = own == kChairman;
  shown.add = (rights & kRightInvite) != 0;
  const zephrin::GuildMemberData* member = checkedMember();
  // With nobody chosen, or the own member, the button means leaving and is enabled; with another
  // member it means a kick, which needs the right and a higher rank.
  if (member != nullptr && member->nDBID != port_->ownDBID()) {
    const uint8_t rank = member->cRank;
    shown.delKicks = true;
    shown.del = (rights & kRightKick) != 0 && own > rank;
    if ((rights & kRightRanks) != 0) {
      // The member must stay below the own rank after a promotion: rank 5 may raise a 3 to 4 (5 >
      // 4) but not a 4 (5 > 5 fails). Demoting stops at rank 0.
      shown.promote = own > rank + 1;
      shown.demote = own > rank && rank > 0;
    }
  } else {
    shown.del = true;
  }
  return shown;
}

void GuildCopy::updateButtons() { port_->setButtons(buttons()); }

}  // namespace client::dialogs
