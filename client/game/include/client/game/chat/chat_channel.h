#pragma once
// The chat channels: the number every chat request and every received
// chat line carries, the letters typed after "/" to pick one, and the
// reading of a typed line's channel prefix.
#include <cstdint>

namespace cvgame::chat {

enum ChatChannel : int32_t {
  CHAT_NORMAL = 0,
  CHAT_TEAM = 1,
  CHAT_GUILD = 2,
  CHAT_PRIVATE = 3,
  CHAT_PUBLIC = 4,
  CHAT_BUGLE = 5,
  CHAT_TELL = 6,
  CHAT_GM = 7,
  CHAT_NPC = 8,
  CHAT_BATTLE = 9,
  CHAT_SYSTEM = 10,
  CHAT_PRIVATE_FEEDBACK = 11,
  CHAT_PRIVATE_NOTARGET = 14,
  CHAT_OVER_QUICK = 15,
  CHAT_GM_BROADCAST = 16,
  CHAT_CUR_MAP = 17,
  CHAT_HELP = 18,
};

// The reply letter's answer: the private channel with the input's whisper
// target.
inline constexpr int32_t kChatReplyLetter = -2;
inline constexpr int32_t kChatUnknownLetter = -1;

// The channel of a letter typed after "/", in either case: S, T, G, M, W,
// Q and A; kChatReplyLetter for R; kChatUnknownLetter for any other.
int32_t chatChannelFromLetter(char letter);

// What a prefix asks of the chat input besides its result.
enum class ChatPrefixNotice {
  kNone,
  // The input's current channel becomes *channel.
  kSwitchChannel,
  // The letter names no channel: "CHAT_IN_SPECIAL_CHANNEL".
  kSpecialChannel,
};

// The results of parseChatChannelPrefix.
inline constexpr int kChatPrefixDone = 0;   // the line is used up
inline constexpr int kChatPrefixGoOn = 2;   // go on with channel and text
inline constexpr int kChatPrefixEmote = 3;  // the line is an emote command

// Reads the prefix of a typed line. "/x" alone switches the input's
// channel (R does nothing); "/x text" sends the text on the letter's
// channel (R: privately to *target, refused without one), *text then
// starting after the blank; any other line of "/" and more is an emote
// (kChatPrefixEmote), and a line without "/" or shorter than 2 goes on
// unchanged. Null arguments give kChatPrefixDone; notice may be null.
int parseChatChannelPrefix(int32_t* channel, const char** text, const char** target,
                           ChatPrefixNotice* notice);

// 0 when the text begins with "/" (an emote command), else 2; 2 for null.
int chatEmoteCommand(const char* text);

}  // namespace cvgame::chat
