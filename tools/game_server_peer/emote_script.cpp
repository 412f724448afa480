// The stand-in's Emotes script: after the first map-loaded request the
// other role in view (282) with its line on the nearby channel (232), the
// bars' list with the first emote on the main bar's last cell (240), then
// the user's owned emotes (1246 each). The client's emote (1249) is played
// back for the user (1250) and its face or action request (425) answered
// with the script's face and action for the user (426). The emote, learn,
// face and action and hair change requests are recorded by field.
#include <cstdio>
#include <cstring>
#include <string>

#include "action_bar_list.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/messages/emote_messages.h"
#include "emote_items.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kOther{{kOtherRole, 1}};
// The user character's MPID (world_scripts.cpp's).
constexpr msg::Mpid kUser{{42, 1}};

// A request that decodes and uses every byte it has.
template <typename Record>
bool whole(const Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) ==
         static_cast<int>(message.size());
}

Bytes otherNearbyLine() {
  msg::PlayerChat chat;
  chat.channel = 0;
  chat.speaker = kOther;
  std::strncpy(chat.name, kOtherRoleName, msg::kChatNameMost);
  chat.speakerId = kOtherRole;
  const std::string text = kEmoteScriptLine;
  chat.text.assign(text.begin(), text.end());
  return encoded(chat);
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::emotesScriptMessages() const {
  std::vector<Bytes> messages;
  // The role is there already when the others appear or the give script
  // shows it.
  if (!config_.othersAppear && !config_.showcase && !runs(WorldScript::Give))
    messages.push_back(otherAppear());
  messages.push_back(otherNearbyLine());
  // The bars' list before the emotes, as a world's entry gives it: the
  // emote entry shows its icon once the emote comes; with the sample
  // list's entries when those were given.
  messages.push_back(EmoteActionBarList(config_.actionBars, kEmoteBarPosition, kScriptEmotes[0]));
  for (uint8_t emote : kScriptEmotes) messages.push_back(encoded(msg::EmoteAdd{.emote = emote}));
  return messages;
}

std::vector<Bytes> LoginRoadPeer::emotesAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kEmoteDo: {
      msg::EmoteDo r;
      if (!whole(message, r)) return {};
      return {encoded(msg::EmotePlayed{.player = kUser, .emote = r.emote})};
    }
    case msg::kFaceActionRequest: {
      msg::FaceActionRequest r;
      if (!whole(message, r)) return {};
      return {
          encoded(msg::FaceAction{.player = kUser, .face = kScriptFace, .action = kScriptAction})};
    }
    default: return {};
  }
}

std::string EmoteRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[96];
  switch (inner) {
    case msg::kEmoteLearn: {
      msg::EmoteLearn r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"emote\":%u}", r.emote);
      return text;
    }
    case msg::kEmoteDo: {
      msg::EmoteDo r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"emote\":%u}", r.emote);
      return text;
    }
    case msg::kFaceActionRequest: {
      msg::FaceActionRequest r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"face\":%u,\"action\":%u}", r.face, r.action);
      return text;
    }
    case msg::kShellChange: {
      msg::ShellChange r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"slot\":%u,\"hairStyle\":%u,\"hairColor\":%u}", r.itemSlot,
                    r.hairStyle, r.hairColor);
      return text;
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
