// The stand-in's Friends script: after the first map-loaded request the
// user's friend list (109: friend 5 offline, 9 and 2 online); by the
// clock, friend 5 coming online (124) and a friend request from player 77
// "Dee" (730). The client's friend requests (110, 117, 731, 806, 801) and
// its option flags (593) are recorded by field.
#include <cstdio>
#include <string>

#include "client/game/messages/friend_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Builds the friend messages from the scripted friends and requester, and paces the two later ones
// with friendsSent_. startFriends moves that counter from 0 to 1 and notes the time;
// sendDueFriends, which has to be called repeatedly, moves it on to 2 and 3 as each message falls
// due. FriendRequestFields stands apart: it keeps no state and only turns a client request into a
// piece of JSON.
msg::ListedFriend listedFriend(const ScriptFriend& scripted, int16_t mapId) {
  msg::ListedFriend listed;
  zephrin::FriendCard& card = listed.card;
  card.nDBID = scripted.id;
  msg::setFieldText(card.sName, sizeof card.sName, scripted.name);
  card.cJob = scripted.job;
  card.cLvl = scripted.level;
  card.cSex = scripted.sex;
  card.wMapID = static_cast<uint16_t>(mapId);
  card.wFavorToOther = scripted.favour;
  card.wFavorToSelf = scripted.favour;
  listed.online = scripted.online ? 1 : 0;
  return listed;
}

// A name's bytes as hex, so that any byte keeps the record line whole.
std::string nameHex(const std::string& name) { return hexText(Bytes(name.begin(), name.end())); }

}  // namespace

std::vector<Bytes> LoginRoadPeer::friendsScriptMessages() const {
  msg::FriendList list;
  // Every friend is placed on the one configured map, the offline ones too, in the order of
  // kScriptFriends.
  for (const ScriptFriend& scripted : kScriptFriends)
    list.friends.push_back(listedFriend(scripted, config_.mapId));
  return {encoded(list)};
}

Bytes LoginRoadPeer::friendComingOnline() const {
  return encoded(msg::FriendState{
      .id = kFriendComingOnline, .kind = msg::FriendState::kOnline, .value = 1, .announce = 0});
}

Bytes LoginRoadPeer::friendRequest() const {
  msg::FriendRequest request;
  request.id = kFriendRequesterId;
  request.name = kFriendRequester;
  return encoded(request);
}

void LoginRoadPeer::startFriends() {
  // Only the first call counts: a later one finds friendsSent_ past 0 and leaves the start time
  // alone, so the delays don't begin again.
  if (!runs(WorldScript::Friends) || friendsSent_ != 0) return;
  friendsSent_ = 1;
  friendsStartMs_ = nowMs();
}

// Both delays run from friendsStartMs_, not from one another. The second test is no else branch,
// so a late call that finds both delays over sends both messages at once, still in order.
void LoginRoadPeer::sendDueFriends() {
  if (friendsSent_ == 1 && nowMs() >= friendsStartMs_ + kFriendOnlineDelayMs) {
    friendsSent_ = 2;
    sendAnswer(friendComingOnline());
  }
  if (friendsSent_ == 2 && nowMs() >= friendsStartMs_ + kFriendRequestDelayMs) {
    friendsSent_ = 3;
    sendAnswer(friendRequest());
  }
}

// The result starts with a comma because it continues a JSON record that is already open. An
// unknown id or a message that doesn't decode gives an empty string, which adds nothing to the
// record.
std::string FriendRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  switch (inner) {
    case msg::kFriendAddRequest: {
      msg::FriendAddRequest r;
      if (!decoded(message, r)) return {};
      if (r.mode == 0) {
        std::snprintf(text, sizeof text, ",\"fields\":{\"mode\":0,\"id\":%d}", r.targetId());
        return text;
      }
      // Only the fixed start goes through the buffer. The hex name is joined on as a string, so
      // its length isn't bound by the 160 bytes.
      std::snprintf(text, sizeof text, ",\"fields\":{\"mode\":%u,\"name\":\"", r.mode);
      return text + nameHex(r.targetName()) + "\"}";
    }
    case msg::kFriendDeleteRequest: {
      msg::FriendDeleteRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"id\":%d}", r.id);
      return text;
    }
    case msg::kFriendRequestAnswer: {
      msg::FriendRequestAnswer r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"id\":%u,\"answer\":%u}", r.id, r.answer);
      return text;
    }
    case msg::kFriendSummonRequest: {
      msg::FriendSummonRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"id\":%u}", r.id);
      return text;
    }
    case msg::kFriendTeleportRequest: {
      msg::FriendTeleportRequest r;
      if (!decoded(message, r)) return {};
      // The buffer holds the end of the object here; the name is put before it in the return.
      std::snprintf(text, sizeof text, ",\"flag\":%u}", r.flag);
      return ",\"fields\":{\"name\":\"" + nameHex(r.nameText()) + "\"" + text;
    }
    case msg::kPlayerFlags: {
      msg::PlayerFlags r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"low\":%u,\"high\":%u,\"argument\":%u}",
                    r.low, r.high, r.argument);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
