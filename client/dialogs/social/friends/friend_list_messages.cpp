// The friend list's server messages: the list merged, a friend added, the
// offer to add back who added the local player, deletions, state changes,
// text-message settings changes, friend requests and new names.
#include <cstring>
#include <string>

#include "client/dialogs/social/chat_text.h"
#include "client/dialogs/social/friend_list.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

namespace msg = cvgame::msg;

// Decodes each friend message from the server, updates the records and tells the player through
// the port. handle picks the routine by message id, and each one returns -1 for a message that
// does not decode, before anything is changed. Most then end in refreshRows, which rebuilds the
// display order and tells the window. Offers and requests open boxes whose callbacks send the
// answer later through the same list.
template <typename Message>
bool readFriendMessage(const uint8_t* message, uint32_t length, Message& out) {
  // The null test comes first, so decode is not reached without a message; a negative result from
  // it means failure.
  return message != nullptr && msg::decode(message, length, out) >= 0;
}

constexpr size_t kBoxTextBytes = 127;  // a 128-byte buffer with its zero
constexpr const char* kFavourEffect = "buff01";

}  // namespace

int32_t FriendList::handle(uint16_t id, const uint8_t* message, uint32_t length) {
  switch (id) {
    case msg::kFriendList: return onFriendList(message, length);
    case msg::kFriendAdd: return onFriendAdd(message, length);
    case msg::kFriendAddAnswer: return onFriendAddAnswer(message, length);
    case msg::kFriendDelete: return onFriendDelete(message, length);
    case msg::kFriendState: return onFriendState(message, length);
    case msg::kFriendSmsChange: return onPlayerImmediate(message, length);
    case msg::kFriendRequest: return onFriendRequest(message, length);
    case msg::kFriendName: return onFriendName(message, length);
    // An id with no routine here gives -1, the same value as a message that fails to decode.
    default: return -1;
  }
}

// The list merges: records it names are set, the others kept.
int32_t FriendList::onFriendList(const uint8_t* message, uint32_t length) {
  msg::FriendList list;
  if (!readFriendMessage(message, length, list)) return -1;
  for (const msg::ListedFriend& listed : list.friends) {
    const zephrin::FriendInfo info = listed.info();
    // Assignment by id replaces a known friend's whole record and adds an unknown one, so
    // receiving the same list twice leaves no duplicates.
    friends_[info.friendCard.nDBID] = info;
  }
  refreshRows();
  return 0;
}

int32_t FriendList::onFriendAdd(const uint8_t* message, uint32_t length) {
  msg::FriendAdd add;
  if (!readFriendMessage(message, length, add)) return -1;
  // The message brings just the card, so the other fields start zeroed; the new friend is then
  // taken as online and without a manor until a state message says otherwise.
  zephrin::FriendInfo info{};
  info.friendCard = add.card;
  info.bOnline = true;
  info.bManor = false;
  friends_[info.friendCard.nDBID] = info;
  const std::string name = nameOf(info);
  port_.showHint("FRIEND_ADD", {name, name});
  // Someone who is now a real friend is taken off the scripts' temporary list, matched by name.
  delFromTmpIfExist(name);
  refreshRows();
  return 0;
}

int32_t FriendList::onFriendAddAnswer(const uint8_t* message, uint32_t length) {
  msg::FriendAddAnswer answer;
  if (!readFriendMessage(message, length, answer)) return -1;
  const std::string name = answer.nameText();
  port_.showHint("FRIEND_OTHERADD", {name, name});
  port_.showHint("FRIEND_OTHERADD_HINT", {name});
  // A player already in the list gets the two hints but no offer to add back.
  if (findFriendByName(name) != nullptr) return 0;
  // The name is captured by value because the callback outlives this message. Accepting runs
  // addFriendByName with all its checks, so an offer accepted late can still be refused, for
  // example if the player has become a friend meanwhile.
  port_.showBox(port_.formatText("FRIEND_AUTO_REQUEST", {name}, kBoxTextBytes), 4,
                [this, name] { addFriendByName(name); }, {});
  return 0;
}

int32_t FriendList::onFriendDelete(const uint8_t* message, uint32_t length) {
  msg::FriendDelete gone;
  if (!readFriendMessage(message, length, gone)) return -1;
  if (gone.id == msg::kFriendDeleteAll) {
    // The events are posted before the clear because their ids are read from the records that it
    // removes.
    for (const auto& [dbid, info] : friends_) port_.postEvent(kEventFriendDelete, dbid, 0);
    clearFriends();
    port_.showHint("FRIEND_ALL_DEL", {});
  } else if (const zephrin::FriendInfo* info = findFriendByDBID(gone.id); info == nullptr) {
    orvix::kernel::LogError("[CDlgSoce_Friend::OnA2CFriendDelete]: 好友不存在！\n");
  } else {
    // The name is copied first: info points into the map and is dangling after the erase below.
    const std::string name = nameOf(*info);
    port_.showHint("FRIEND_DEL", {name, name});
    friends_.erase(gone.id);
    refreshRows();
    // For a single deletion the event follows the erase and the refresh, so the list no longer
    // holds the friend when it is posted.
    port_.postEvent(kEventFriendDelete, gone.id, 0);
  }
  // Reached by all three branches, so the temporary list's buttons are updated even when the id
  // was unknown.
  port_.tempUpdateButtons();
  return 0;
}

// Unsigned 16-bit comparisons; nothing is said while the flag is clear.
void FriendList::announceFavour(const std::string& name, uint16_t before, uint16_t after,
                                const char* rise, const char* fall, int32_t effectTarget) {
  // Going from 10 to 12 shows the rise hint with 12 and plays the effect; 12 to 9 shows the fall
  // hint with 9 and no effect; equal values do nothing. Target 0 stands for the local user, any
  // other value for that player's id.
  if (after > before) {
    port_.showHint(rise, {name, static_cast<int32_t>(after)});
    if (effectTarget == 0)
      port_.playEffectOnUser(kFavourEffect);
    else
      port_.playEffectOnPlayer(effectTarget, kFavourEffect);
  } else if (after < before) {
    port_.showHint(fall, {name, static_cast<int32_t>(after)});
  }
}

int32_t FriendList::onFriendState(const uint8_t* message, uint32_t length) {
  msg::FriendState state;
  if (!readFriendMessage(message, length, state)) return -1;
  zephrin::FriendInfo* info = find(state.id);
  // A state for someone not in the list is accepted and ignored, with no refresh.
  if (info == nullptr) return 0;
  zephrin::FriendCard& card = info->friendCard;
  // A copy, so it stays usable after the kRoleDeleted case erases the record.
  const std::string name = nameOf(*info);
  const bool announce = state.announce != 0;
  switch (state.kind) {
    case msg::FriendState::kOnline:
      info->bOnline = state.value != 0;
      // The new online flag is stored whatever the switch says; the switch silences only the hint.
      if ((port_.ownSwitches() >> kOnlineNoticeBit & 1u) != 0) {
        if (info->bOnline)
          port_.showHint("FRIEND_ONLINE", {name, name});
        else
          port_.showHint("FRIEND_OFFLINE", {name});
      }
      break;
    case msg::FriendState::kMap: card.wMapID = state.value; break;
    case msg::FriendState::kLevel: card.cLvl = static_cast<uint8_t>(state.value); break;
    case msg::FriendState::kFavorToOther: {
      // The old value is read before it is overwritten, since announceFavour needs both to tell a
      // rise from a fall.
      const uint16_t before = card.wFavorToOther;
      card.wFavorToOther = state.value;
      if (announce)
        announceFavour(name, before, state.value, "FRIENDSHIP_TO_OTHER_ADD",
                       "FRIENDSHIP_TO_OTHER_SUB", 0);
      break;
    }
    case msg::FriendState::kFavorToSelf: {
      const uint16_t before = card.wFavorToSelf;
      card.wFavorToSelf = state.value;
      if (announce)
        announceFavour(name, before, state.value, "FRIENDSHIP_TO_SELF_ADD",
                       "FRIENDSHIP_TO_SELF_SUB", state.id);
      // Here the effect plays on the friend, whose id is passed as the target, while the other
      // direction passes 0 and plays it on the local user.
      break;
    }
    case msg::FriendState::kRoleDeleted:
      port_.showHint("FRIEND_ROLE_DEL", {name});
      // info and card are invalid from here on, so nothing after the switch may use them.
      friends_.erase(state.id);
      break;
    case msg::FriendState::kManor:
      info->bManor = state.value != 0;
      port_.showHint(info->bManor ? "FRIEND_GET_MANOR" : "FRIEND_LOSE_MANOR", {name});
      break;
    default: break;
  }
  refreshRows();
  return 0;
}

// The settings' own routine reads the whole message; the list is not
// shown again.
int32_t FriendList::onPlayerImmediate(const uint8_t* message, uint32_t length) {
  msg::FriendSmsChange change;
  if (!readFriendMessage(message, length, change)) return -1;
  zephrin::FriendInfo* info = find(static_cast<int32_t>(change.id));
  if (info == nullptr) return -1;
  // The routine is given the raw message, not the decoded copy, which served to find the friend.
  info->friendCard.smsInfo.applyChange(message, length);
  return 1;
}

// Each box answers the requester it names, whatever request came later;
// the last requester's id is still kept for the other readers.
int32_t FriendList::onFriendRequest(const uint8_t* message, uint32_t length) {
  msg::FriendRequest request;
  if (!readFriendMessage(message, length, request)) return -1;
  // A blacklisted requester is dropped with no box and no answer sent, and requestDBID_ keeps its
  // earlier value. Without a script state the blacklist is not asked and the box is shown.
  if (port_.hasScriptState() &&
      port_.isBlacklisted(request.name, "CDlgSoce_Friend::OnA2CFriednRequest"))
    return 0;
  const uint32_t requester = request.id;
  port_.showBox(
      port_.formatText("FRIEND_REQUEST", {request.name}, kBoxTextBytes), 4,
      [this, requester] { answerRequest(requester, true); },
      [this, requester] { answerRequest(requester, false); });
  requestDBID_ = requester;
  return 0;
}

// A name longer than the field is cut to it at a character boundary.
int32_t FriendList::onFriendName(const uint8_t* message, uint32_t length) {
  msg::FriendName renamed;
  if (!readFriendMessage(message, length, renamed)) return -1;
  zephrin::FriendInfo* info = find(static_cast<int32_t>(renamed.id));
  if (info == nullptr) return 0;
  std::string name = renamed.name;
  cutAtCharacter(name, kMostNameBytes);
  char* field = info->friendCard.sName;
  // Clearing the field first removes the tail of a longer old name: writing "Bo" over "Marianne"
  // without it would read back as "Borianne".
  std::memset(field, 0, sizeof info->friendCard.sName);
  std::memcpy(field, name.data(), name.size());
  refreshRows();
  return 0;
}

}  // namespace client::dialogs
