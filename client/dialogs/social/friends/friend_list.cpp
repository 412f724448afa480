// The friend list's records, its rows and the queries asked of it.
#include "client/dialogs/social/friend_list.h"

#include <cstring>

namespace client::dialogs {

// Keeps the friend records by id and a second index, rows_, that gives their display order. rows_
// holds positions in the map rather than ids or pointers, so whatever adds or removes a record, or
// changes its online flag, has to call refreshRows before a row is read again. Row queries go from
// row to position to record, and give zero, null or no value for a row out of range. Names are
// read up to the field's size, since a full field may have no ending zero.
std::string FriendList::nameOf(const zephrin::FriendInfo& info) {
  const char* name = info.friendCard.sName;
  return std::string(name, strnlen(name, sizeof info.friendCard.sName));
}

zephrin::FriendInfo* FriendList::find(int32_t dbid) {
  const auto found = friends_.find(dbid);
  return found != friends_.end() ? &found->second : nullptr;
}

const zephrin::FriendInfo* FriendList::findFriendByDBID(int32_t dbid) const {
  const auto found = friends_.find(dbid);
  return found != friends_.end() ? &found->second : nullptr;
}

const zephrin::FriendInfo* FriendList::findFriendByName(const std::string& name) const {
  // A linear search on exact bytes; if two friends share a name, the first in map order is
  // returned.
  for (const auto& [dbid, info] : friends_)
    if (nameOf(info) == name) return &info;
  return nullptr;
}

const zephrin::FriendInfo* FriendList::friendAtPosition(int32_t position) const {
  if (position < 0 || position >= friendCount()) return nullptr;
  auto at = friends_.begin();
  std::advance(at, position);
  return &at->second;
}

bool FriendList::checkFriendFavor(int32_t dbid, int32_t minToOther, int32_t minToSelf) const {
  const zephrin::FriendInfo* info = findFriendByDBID(dbid);
  if (info == nullptr) return false;
  const int32_t toOther = info->friendCard.wFavorToOther;
  const int32_t toSelf = info->friendCard.wFavorToSelf;
  // Both limits are inclusive and both must hold: with minimums 100 and 50, favours of 100 and 50
  // pass, while 200 and 49 fail.
  return toOther >= minToOther && toSelf >= minToSelf;
}

void FriendList::clearFriends() {
  friends_.clear();
  // Old positions would point past the emptied map, so the rows go with the records.
  rows_.clear();
  port_.listRefreshed();
}

void FriendList::refreshRows() {
  rows_.clear();
  // Two passes put online friends first and keep map order within each group. For flags off, on,
  // off, on the first pass adds 1 and 3 and the second 0 and 2, so rows_ becomes 1, 3, 0, 2.
  for (const bool online : {true, false}) {
    int32_t position = 0;
    for (const auto& [dbid, info] : friends_) {
      if (info.bOnline == online) rows_.push_back(position);
      ++position;
    }
  }
  port_.listRefreshed();
}

std::vector<zephrin::FriendInfo> FriendList::friendsInMapOrder() const {
  std::vector<zephrin::FriendInfo> out;
  out.reserve(friends_.size());
  for (const auto& [dbid, info] : friends_) out.push_back(info);
  return out;
}

const zephrin::FriendInfo* FriendList::rowFriend(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return nullptr;
  return friendAtPosition(rows_[static_cast<size_t>(row)]);
}

int32_t FriendList::rowDBID(int32_t row) const {
  const zephrin::FriendInfo* info = rowFriend(row);
  return info != nullptr ? info->friendCard.nDBID : 0;
}

std::optional<std::string> FriendList::rowName(int32_t row) const {
  const zephrin::FriendInfo* info = rowFriend(row);
  if (info == nullptr) return std::nullopt;
  return nameOf(*info);
}

int32_t FriendList::rowMapID(int32_t row) const {
  const zephrin::FriendInfo* info = rowFriend(row);
  return info != nullptr ? info->friendCard.wMapID : 0;
}

const zephrin::CSmsInfoToFriend* FriendList::rowSmsInfo(int32_t row) const {
  const zephrin::FriendInfo* info = rowFriend(row);
  // The pointer leads into the stored record and must not be used once that friend is erased.
  return info != nullptr ? &info->friendCard.smsInfo : nullptr;
}

std::optional<std::string> FriendList::nameByDBID(int32_t dbid) const {
  const zephrin::FriendInfo* info = findFriendByDBID(dbid);
  if (info == nullptr) return std::nullopt;
  return nameOf(*info);
}

}  // namespace client::dialogs
