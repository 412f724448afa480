// The chat log's lines: the blacklist, the formats by channel, the
// neighbours a line also reaches, the system lines, and where a line is
// shown and stored.
#include <memory>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/chat_text.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/scripts/blacklist.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Turns an incoming chat message into a finished line and routes it. AddChatLog drops blacklisted
// speakers, picks the colour, formats by channel, informs the neighbours and passes the line to
// addLine; system lines skip the blacklist and the neighbours and enter at addLine directly. Lines
// of the public channels go to the public pane and are not stored. Other lines are stored in each
// tab that shows their channel and appear at once if the current tab does.
constexpr const char* kAddChatLogLabel = "CDlgChatLog::AddChatLog";
constexpr const char* kUnknownLine = "unknow message*_*!";
constexpr int32_t kTempFriendReason = 102;
constexpr float kGMHintSeconds = 60.0f;
constexpr int32_t kSystemChannel = 10;

bool present(const char* text) { return text != nullptr && text[0] != '\0'; }

// True only when the scripts say the speaker is blacklisted; a script
// error is logged and keeps the line.
bool isBlacklisted(const char* name) {
  return client::scripts::IsBlacklisted(name, kAddChatLogLabel, "objfun is not function");
}

uint32_t channelColour(int32_t channel) {
  const ChannelColor colour = CDlgChat::getChannelColor(channel);
  // Packed as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000. The masks keep a component
  // above 255 from spilling into its neighbour's byte.
  return static_cast<uint32_t>(colour.red & 0xFF) << 16 |
         static_cast<uint32_t>(colour.green & 0xFF) << 8 |
         static_cast<uint32_t>(colour.blue & 0xFF);
}

// The key's text as the format of the arguments, cut to the line limit.
std::string formatKey(const char* key, std::initializer_list<cvdata::FormatArg> args) {
  std::string line;
  cvdata::FormatChecked(line, CDlgChatLog::kMaxLineBytes,
                        cvdata::StringRes::instance().getString(key), args);
  return line;
}

bool isPublicChannel(int32_t channel) {
  // Channel 7 shares its format with 16 but is not listed, so its lines go to the tabs and not to
  // the public pane.
  return channel == 4 || channel == 5 || channel == 6 || channel == 16;
}

}  // namespace

void CDlgChatLog::AddChatLog(int32_t channel, const char* text, const char* name, uint32_t senderId,
                             bool npc, int32_t state, int32_t linkIndex) {
  // NPC lines skip the blacklist, so an NPC that shares a blacklisted name is still heard.
  if (!npc && isBlacklisted(name)) {
    // The dropped line's links age out with the main pane's lines.
    CurrentChatLogLinks().setLineType(linkIndex, kMainLinkType);
    return;
  }
  // The soul state's colour replaces the channel's, both in the line and in the hint that
  // tellNeighbours shows.
  const uint32_t colour = state == kSoulState ? kSoulColour : channelColour(channel);
  const std::string line = formatLine(channel, text, name, npc, state, colour);
  tellNeighbours(channel, text, name, senderId, line, colour);
  addLine(line, channel, linkIndex);
}

// The arguments are passed by position, so a case and its text in the string resource must change
// together. On channels 0, 1, 2, 4 and 17 a line without a speaker takes a "_LUA" format, which
// gets the body alone, without colour or name.
std::string CDlgChatLog::formatLine(int32_t channel, const char* text, const char* name, bool npc,
                                    int32_t state, uint32_t colour) {
  const char* body = text != nullptr ? text : "";
  const std::string speaker = name != nullptr ? name : "";
  std::string shown = speaker;
  // Only the displayed name gets the suffix; speaker stays the plain name, which many of the
  // formats take as an argument of its own.
  if (state == kSoulState) shown += cvdata::StringRes::instance().getString("NAME_SOUL_SUFFIX");
  const bool named = present(name);
  switch (channel) {
    case 0:
      if (npc) return formatKey("CHATLOG_NORMALNPC", {shown, body});
      if (named) return formatKey("CHATLOG_NORMAL", {colour, speaker, shown, body});
      return formatKey("CHATLOG_NORMAL_LUA", {body});
    case 1:
      if (named) return formatKey("CHATLOG_TEAM", {colour, speaker, shown, body});
      return formatKey("CHATLOG_TEAM_LUA", {body});
    case 2:
      if (named) return formatKey("CHATLOG_GUILD", {colour, speaker, shown, body});
      return formatKey("CHATLOG_ORGANIZE_LUA", {body});
    case 3: return formatKey("CHATLOG_PLAYER", {colour, speaker, speaker, shown, body});
    case 4:
      if (npc) return formatKey("CHATLOG_PUBLICNPC", {speaker, body});
      if (named) return formatKey("CHATLOG_PUBLIC", {colour, speaker, shown, body});
      return formatKey("CHATLOG_PUBLIC_LUA", {body});
    case 5: return formatKey("CHATLOG_BUGLE", {colour, shown, shown, body});
    case 6: return formatKey("CHATLOG_TELL", {colour, body});
    case 7:
    case 16: return formatKey("CHATLOG_GM", {colour, body});
    case 8: return formatKey("CHATLOG_NPC", {colour, shown, body});
    case 9: return formatKey("CHATLOG_BATTLE", {colour, body});
    case 10: return formatKey("CHATLOG_SYSTEM", {colour, body});
    case 11:
      return formatKey("CHATLOG_PRIVATE_FEEDBACK", {colour, speaker, speaker, speaker, body});
    case 14: return formatKey("CHATLOG_PRIVATE_NOTARGET", {speaker});
    // Returned as it stands, so neither the message's body nor its speaker appears.
    case 15: return cvdata::StringRes::instance().getString("CHATLOG_OVER_QUICK");
    case 17:
      if (named) return formatKey("CHATLOG_CUR_MAP", {speaker, shown, body});
      return formatKey("CHATLOG_CUR_MAP_LUA", {body});
    case 18: return formatKey("CHATLOG_HELP", {body});
    // Channels without a case, such as 12 and 13, still yield a line.
    default: return kUnknownLine;
  }
}

void CDlgChatLog::tellNeighbours(int32_t channel, const char* text, const char* name,
                                 uint32_t senderId, const std::string& line, uint32_t colour) {
  const std::string speaker = name != nullptr ? name : "";
  // This is the name answerReply whispers to. Channel 11 leaves it alone, though it adds a
  // temporary friend just as 3 does. A whisper without a name empties it, and a reply request then
  // finds nobody.
  if (channel == 3) m_sLastWhisper = speaker;
  if (channel == 3 || channel == 11)
    Neighbours().addTempFriend(senderId, speaker, kTempFriendReason, 0, 0, 0);
  if (channel == 5) Neighbours().addBugleLine(line);
  if (channel == 6 || channel == 7 || channel == 16)
    Neighbours().showGMHint(text != nullptr ? text : "", colour << 8 | 0xFF, kGMHintSeconds);
}

void CDlgChatLog::addSysLogFormatted(CDlgChatLog* log, const char* format,
                                     std::span<const cvdata::FormatArg> args) {
  if (format == nullptr) {
    orvix::kernel::LogError("[CDlgChatLog::AddSysLog]no format.\r\n");
    return;
  }
  // A null log stands for the single instance; if there is none either, the message is dropped
  // without a log entry.
  if (log == nullptr) log = Instance();
  if (log == nullptr) return;
  std::string text;
  // A message that reaches kMaxSystemBytes is refused whole instead of being shown cut.
  if (cvdata::FormatChecked(text, kMaxSystemBytes - 1, format, args) >= kMaxSystemBytes) {
    orvix::kernel::LogError("[CDlgChatLog::AddSysLog]Not enough buffer.\r\n");
    return;
  }
  // The finished text is formatted a second time, as the body of the system format. The link index
  // -1 makes the stored lines hold no link reference.
  log->addLine(formatKey("CHATLOG_SYSTEM", {channelColour(kSystemChannel), text}), kSystemChannel,
               -1);
}

void CDlgChatLog::addLine(std::string text, int32_t channel, int32_t linkIndex) {
  // From here on the line follows the tab settings of channel 3; its format was already chosen by
  // its own channel.
  if (channel == 11) channel = 3;
  // This must follow the formatting, because the cut to the line limit can take away a closing
  // code. Done once here, it gives the pane and the stored copies the same balanced text.
  closeOpenCodes(text);
  if (isPublicChannel(channel)) {
    showInPane(publicPane(), text, linkIndex, kPublicLinkType);
    return;
  }
  if (Neighbours().chatTabShows(m_nCurTab, channel))
    showInPane(mainPane(), text, linkIndex, kMainLinkType);
  else
    // Not shown: its links age with the main pane's lines once no stored
    // copy holds them.
    CurrentChatLogLinks().setLineType(linkIndex, kMainLinkType);
  storeInTabs(text, channel, linkIndex);
}

void CDlgChatLog::showInPane(orvix::engine::GUI_editlog* pane, const std::string& text,
                             int32_t linkIndex, uint32_t type) {
  // Without a pane nothing is counted either, so the count for the type follows the lines really
  // added.
  if (pane == nullptr) return;
  pane->addLine(text.c_str(), true);
  ChatLogLinks& links = CurrentChatLogLinks();
  links.setLineType(linkIndex, type);
  links.countLine(type);
}

void CDlgChatLog::storeInTabs(const std::string& text, int32_t channel, int32_t linkIndex) {
  // The tabs' copies share this one string, but each ChatLogLine takes a link reference of its
  // own.
  const auto shared = std::make_shared<const std::string>(text);
  for (int32_t tab = 0; tab < kTabCount; ++tab) {
    if (!Neighbours().chatTabShows(tab, channel)) continue;
    // The list is created on first use. A full tab loses its oldest lines first, and each one
    // dropped gives back its link reference.
    std::list<ChatLogLine>& lines = m_tabs[tab];
    while (lines.size() >= kLinesPerTab) lines.pop_front();
    lines.emplace_back(linkIndex, shared);
  }
}

}  // namespace client::dialogs
