// The chat channels' letters and the typed line's channel prefix.
#include "client/game/chat/chat_channel.h"

#include <cstring>

namespace cvgame::chat {

// Splits a typed chat line into a channel and the text to send. parseChatChannelPrefix sorts the
// line by its length and third character: a bare "/x" goes to switchOnly and "/x text" to
// channelForLine, and both look the letter up here. The return code tells the caller to go on, to
// stop or to take the line as an emote, while channel, text and notice come back through the
// pointers. Nothing is kept between calls.
int32_t chatChannelFromLetter(char letter) {
  switch (letter) {
    case 'S':
    case 's': return CHAT_NORMAL;
    case 'T':
    case 't': return CHAT_TEAM;
    case 'G':
    case 'g': return CHAT_GUILD;
    case 'M':
    case 'm': return CHAT_PRIVATE;
    case 'W':
    case 'w': return CHAT_PUBLIC;
    case 'Q':
    case 'q': return CHAT_GM;
    case 'A':
    case 'a': return CHAT_CUR_MAP;
    case 'R':
    case 'r': return kChatReplyLetter;
    default: return kChatUnknownLetter;
  }
}

namespace {

void tell(ChatPrefixNotice* notice, ChatPrefixNotice value) {
  if (notice != nullptr) *notice = value;
}

// "/x" alone: a channel becomes the input's, R does nothing.
int switchOnly(int32_t* channel, char letter, ChatPrefixNotice* notice) {
  const int32_t picked = chatChannelFromLetter(letter);
  if (picked == kChatReplyLetter) return kChatPrefixDone;
  if (picked == kChatUnknownLetter) {
    tell(notice, ChatPrefixNotice::kSpecialChannel);
    return kChatPrefixDone;
  }
  *channel = picked;
  tell(notice, ChatPrefixNotice::kSwitchChannel);
  return kChatPrefixDone;
}

// "/x text": the letter's channel for this line, the text after the blank.
int channelForLine(int32_t* channel, const char** text, const char** target,
                   ChatPrefixNotice* notice) {
  const int32_t picked = chatChannelFromLetter((*text)[1]);
  if (picked == kChatUnknownLetter) {
    tell(notice, ChatPrefixNotice::kSpecialChannel);
    return kChatPrefixDone;
  }
  if (picked == kChatReplyLetter) {
    // A reply needs a target: without one the line ends here with no notice, and channel and text
    // stay as they were.
    if (*target == nullptr) return kChatPrefixDone;
    *channel = CHAT_PRIVATE;
  } else {
    *channel = picked;
  }
  *text += 3;
  return kChatPrefixGoOn;
}

}  // namespace

int parseChatChannelPrefix(int32_t* channel, const char** text, const char** target,
                           ChatPrefixNotice* notice) {
  // Reset before the pointer checks, so that an early return can't leave an older notice standing.
  tell(notice, ChatPrefixNotice::kNone);
  if (channel == nullptr || text == nullptr || *text == nullptr || target == nullptr)
    return kChatPrefixDone;
  const char* line = *text;
  const size_t length = std::strlen(line);
  if (line[0] != '/' || length < 2) return kChatPrefixGoOn;
  if (length == 2) return switchOnly(channel, line[1], notice);
  // "/g hi" has length 5 and leaves "hi"; "/g " has length 3, no text after the blank, and falls
  // through to the emote code.
  if (length > 3 && line[2] == ' ') return channelForLine(channel, text, target, notice);
  return kChatPrefixEmote;
}

int chatEmoteCommand(const char* text) { return text != nullptr && text[0] == '/' ? 0 : 2; }

}  // namespace cvgame::chat
