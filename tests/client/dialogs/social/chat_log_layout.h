/*
 * Builds the two files the chat log reads, each as one string that the caller writes to disk.
 * ChatLogLayout() places the controls in a 300 x 230 window and can leave some out by id;
 * ChatLogStrings() supplies the formats. The rectangles are constants so that tests derive their
 * expected positions from the same numbers as the layout.
 */
#pragma once
// The chat log's layout and string table for its tests and benchmark:
// "chatlog.xml" with both panes, the settings, tab, quick-channel and
// growth buttons, the handles and the hover region (or without some of
// them), and formats that name their keys and print every argument.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/layout_writer.h"

namespace client::dialogs::test {

// The layout rectangles the tests compare against.
inline constexpr std::array<int32_t, 4> kChatLogMainRect = {10, 130, 280, 90};
// Rectangles are {x, y, width, height}. This pane covers y 60 to 120 and the main pane 130 to 220,
// both with the same x and width.
inline constexpr std::array<int32_t, 4> kChatLogPublicRect = {10, 60, 280, 60};
inline constexpr std::array<int32_t, 4> kChatLogMove2Rect = {10, 40, 20, 10};
// This handle fills the gap of 10 between the panes: 120 + 10 = 130, where the main pane begins.
inline constexpr std::array<int32_t, 4> kChatLogMove1Rect = {40, 120, 20, 10};
// Reaches from the top of the upper handle, y 40, to the bottom of the window, 40 + 190 = 230. The
// two button rows end at 20 and 38, so they lie outside it.
inline constexpr std::array<int32_t, 4> kChatLogHoverRect = {0, 40, 300, 190};

inline std::string ChatLogLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "chatlog", {0, 0, 300, 230}};
  // Every control passes through here, so an id listed in `without` is dropped whatever its type.
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("editlog", "chatlog.edit.chatlog", kChatLogMainRect);
  add("editlog", "chatlog.edit.public_chatlog", kChatLogPublicRect);
  add("button", "chatlog.button.chat_set", {10, 4, 20, 16});
  const char* tabs[] = {"normal", "team", "guild", "wisper", "battle"};
  const char* quick[] = {"chat_normal", "chat_team", "chat_guild", "chat_world", "chat_wisper"};
  // Each column is 30 apart and 28 wide, which leaves a gap of 2: the first starts at 40 and the
  // last at 40 + 4 * 30 = 160. The tabs are in the row at y 4, the quick channels below at y 22.
  for (int32_t i = 0; i < 5; ++i) {
    add("button", std::string("chatlog.button.") + tabs[i], {40 + i * 30, 4, 28, 16});
    add("button", std::string("chatlog.button.") + quick[i], {40 + i * 30, 22, 28, 16});
  }
  add("button", "chatlog.button.flex.public", {200, 40, 16, 16});
  add("button", "chatlog.button.flex.current", {220, 40, 16, 16});
  add("button", "chatlog.window.button.move_2", kChatLogMove2Rect);
  add("button", "chatlog.window.button.move_1", kChatLogMove1Rect);
  add("label", "chatlog.window.mouseon", kChatLogHoverRect);
  return orvix::test::WriteAttributeLayout({window});
}

// Each format names its key and prints its arguments between bars.
inline std::string ChatLogStrings() {
  // A leading %06X prints the line's colour, such as FFFFFF, and the bars show where each argument
  // ends. A change to a format also changes the lines the tests expect.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"CHATLOG_NORMALNPC", "NORMALNPC %s|%s"},
      {"CHATLOG_NORMAL", "NORMAL %06X|%s|%s|%s"},
      {"CHATLOG_NORMAL_LUA", "NORMAL_LUA %s"},
      {"CHATLOG_TEAM", "TEAM %06X|%s|%s|%s"},
      {"CHATLOG_TEAM_LUA", "TEAM_LUA %s"},
      {"CHATLOG_GUILD", "GUILD %06X|%s|%s|%s"},
      {"CHATLOG_ORGANIZE_LUA", "ORGANIZE_LUA %s"},
      {"CHATLOG_PLAYER", "PLAYER %06X|%s|%s|%s|%s"},
      {"CHATLOG_PUBLICNPC", "PUBLICNPC %s|%s"},
      {"CHATLOG_PUBLIC", "PUBLIC %06X|%s|%s|%s"},
      {"CHATLOG_PUBLIC_LUA", "PUBLIC_LUA %s"},
      {"CHATLOG_BUGLE", "BUGLE %06X|%s|%s|%s"},
      {"CHATLOG_TELL", "TELL %06X|%s"},
      {"CHATLOG_GM", "GM %06X|%s"},
      {"CHATLOG_NPC", "NPC %06X|%s|%s"},
      {"CHATLOG_BATTLE", "BATTLE %06X|%s"},
      {"CHATLOG_SYSTEM", "SYSTEM %06X|%s"},
      {"CHATLOG_PRIVATE_FEEDBACK", "FEEDBACK %06X|%s|%s|%s|%s"},
      {"CHATLOG_PRIVATE_NOTARGET", "NOTARGET %s"},
      {"CHATLOG_OVER_QUICK", "too fast %s"},
      {"CHATLOG_CUR_MAP", "CUR_MAP %s|%s|%s"},
      {"CHATLOG_CUR_MAP_LUA", "CUR_MAP_LUA %s"},
      {"CHATLOG_HELP", "HELP %s"},
      {"NAME_SOUL_SUFFIX", "(soul)"},
      {"CHAT_NOBODY_REPLY", "nobody to reply %s"},
      {"CHAT_LOT_CHANNEL_CHECKED", "R:1,G:2,B:3"},
      {"CHAT_LOT_CHANNEL_UNCHECKED", "R:9"},
  };
  std::string xml = "<root>";
  // The texts go into the attributes unescaped, so they must not contain a quote, an ampersand or
  // a less-than sign.
  for (const auto& [key, text] : texts) xml += "<string id=\"" + key + "\" str=\"" + text + "\"/>";
  return xml + "</root>";
}

}  // namespace client::dialogs::test
