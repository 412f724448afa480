/*
 * Lets a test feed encoded messages to a GuildCopy and read back what the copy asked of its port.
 * Most requests to the port become text lines in calls, in order, while row colours, boxes and
 * sent messages go to lists of their own and the buttons keep only their last state. Questions
 * from the copy are answered from public fields, which a test sets before it feeds the message
 * that needs them. joinWith brings the copy into a guild and then empties the record. GuildCopy
 * also has static state that outlives a test, so the fixture resets it before and after each one.
 */
#pragma once
// A headless guild copy on a recording port: every hint, box, event,
// window change, script call and request becomes one line; boxes keep
// their buttons, which a test presses. Members and messages are built from
// plain values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/social/guild_copy.h"
#include "client/game/messages/guild_messages.h"

namespace client::dialogs::guild_test {

namespace msg = cvgame::msg;

struct MemberValues {
  int32_t id = 0;
  std::string name;
  uint8_t rank = 0;
  bool online = true;
  uint16_t level = 1;
  uint8_t job = 0;
  uint16_t map = 0;
};

inline zephrin::GuildMemberData guildMember(const MemberValues& values) {
  // The braces zero the whole record, so fields not set below are 0 and not leftover memory.
  zephrin::GuildMemberData member{};
  member.nDBID = values.id;
  msg::setFieldText(member.name, sizeof member.name, values.name);
  member.cRank = values.rank;
  member.cOnline = values.online ? 1 : 0;
  member.wLvl = values.level;
  member.cJob = values.job;
  member.wMapID = values.map;
  return member;
}

// Gives the form that feed expects, with the message type in the first two bytes.
template <typename Message>
msg::Bytes guildBytes(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

inline std::string argText(const GuildTextArg& arg) {
  return std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg)
                                                  : std::to_string(std::get<int32_t>(arg));
}
// Joins the arguments with bars: "hint KEY" with "Ann" and 5 becomes "hint KEY|Ann|5".
inline std::string withArgs(const std::string& head, const std::vector<GuildTextArg>& args) {
  std::string line = head;
  for (const GuildTextArg& arg : args) line += "|" + argText(arg);
  return line;
}

// A test presses a button by calling first or second. Either may be empty if the copy passed none,
// and calling an empty std::function throws.
struct GuildBox {
  std::string text;
  int32_t style = 0;
  std::function<void()> first;
  std::function<void()> second;
};

// Records what the copy asks; the own id, user, options, blacklist and the
// show-offline box are set by the test.
class RecordingGuildPort : public GuildCopyPort {
 public:
  void memberListRebuilt() override { calls.push_back("rebuilt"); }
  void colourRow(int32_t row, const GuildRowColours& colours) override {
    colours_.push_back({row, colours});
  }
  // Overwrites the earlier state and adds no line to calls, so only the latest buttons can be
  // checked.
  void setButtons(const GuildButtons& shown) override { buttons = shown; }
  void showGuildWindow(bool shown) override { calls.push_back(shown ? "show" : "hide"); }
  void setGuildNameLabel(const std::string& name) override { calls.push_back("label " + name); }
  void setAnnounceBox(const std::string& text) override { calls.push_back("announce " + text); }
  void setManageEnabled(bool enabled) override {
    calls.push_back(enabled ? "manage on" : "manage off");
  }
  bool showOffline() override { return withOffline; }
  void setManageAnnounce(const std::string& text) override {
    calls.push_back("manage announce " + text);
  }
  void setManageRankName(int32_t rank, const std::string& name) override {
    calls.push_back("manage rank " + std::to_string(rank) + " " + name);
  }
  bool manageShown() override { return manageIsShown; }
  void manageToFront() override { calls.push_back("manage front"); }
  void enableToolbarGuildButton() override { calls.push_back("toolbar"); }
  void showHint(const std::string& key, const std::vector<GuildTextArg>& args) override {
    calls.push_back(withArgs("hint " + key, args));
  }
  std::string formatText(const std::string& key, const std::vector<GuildTextArg>& args,
                         size_t most) override {
    // The limit counts the whole line, key and bars included: "KEY|Ann" with a limit of 5 gives
    // "KEY|A".
    return withArgs(key, args).substr(0, most);
  }
  std::string timeText(int32_t seconds) override { return std::to_string(seconds) + "s"; }
  void showBox(const std::string& text, int32_t style, std::function<void()> first,
               std::function<void()> second) override {
    calls.push_back("box " + std::to_string(style) + " " + text);
    boxes.push_back({text, style, std::move(first), std::move(second)});
  }
  // The question is recorded as well as answered, so it appears among the expected lines. The
  // match is exact and covers a single name.
  bool isBlacklisted(const std::string& name, const char* label) override {
    calls.push_back("blacklist? " + name + " " + label);
    return name == blacklisted;
  }
  void playerJoinedGuild(const char* label) override {
    calls.push_back(std::string("joined script ") + label);
  }
  void postEvent(int32_t type, int32_t data1, int32_t data2) override {
    calls.push_back("event " + std::to_string(type) + " " + std::to_string(data1) + " " +
                    std::to_string(data2));
  }
  bool hasUser() override { return userThere; }
  int32_t ownDBID() override { return ownId; }
  uint64_t ownOptions() override { return options; }
  void setOwnGuildName(const std::string& name) override { calls.push_back("own guild " + name); }
  void setPlayerGuildName(const msg::Mpid& player, const std::string& name) override {
    calls.push_back("player " + std::to_string(player.words[0]) + " guild " + name);
  }
  // Requests are kept apart from calls, so their order relative to hints and events is not
  // recorded.
  void send(const msg::Bytes& request) override { sent.push_back(request); }

  std::vector<std::string> calls;
  std::vector<std::pair<int32_t, GuildRowColours>> colours_;
  std::vector<GuildBox> boxes;
  std::vector<msg::Bytes> sent;
  GuildButtons buttons;
  bool withOffline = false;
  bool manageIsShown = false;
  bool userThere = true;
  int32_t ownId = 1;
  uint64_t options = 0;
  std::string blacklisted;
};

class GuildCopyFixture : public ::testing::Test {
 protected:
  // Resets the copy's static fields, which would otherwise carry one test's sort order, invitation
  // or kick into the next.
  void SetUp() override {
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    GuildCopy::inviteMpid = {};
    GuildCopy::inviteGuildId = 0;
    GuildCopy::kickDBID = 0;
  }
  // SetUp is virtual, so a derived fixture's override runs here again at the end of the test.
  void TearDown() override { SetUp(); }

  // The copy in a guild of id 50 with these members, the port's record
  // emptied afterwards.
  void joinWith(const std::vector<MemberValues>& members, bool offlineShown = true) {
    // Set before the messages are fed, since the copy may ask for it while handling them. The
    // default here is to show offline members, unlike the port's own default.
    port.withOffline = offlineShown;
    msg::GuildDataMessage data;
    data.guild.nDBID = 50;
    msg::setFieldText(data.guild.name, sizeof data.guild.name, "Oak");
    // A failed ASSERT returns from joinWith only; the calling test goes on.
    ASSERT_EQ(feed(guildBytes(data)), 0);
    for (const MemberValues& values : members) {
      msg::GuildAddMember add{guildMember(values), 2};
      ASSERT_EQ(feed(guildBytes(add)), 0);
    }
    clear();
  }
  int32_t feed(const msg::Bytes& bytes) {
    // The type is put together low byte first, so the buffer needs at least two bytes.
    return copy.handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
  }
  // Empties the records only; the buttons and the answers set by the test keep their values.
  void clear() {
    port.calls.clear();
    port.colours_.clear();
    port.sent.clear();
    port.boxes.clear();
  }
  // The copy's rows are indices into its members, so this gives the names in the order shown, not
  // the order they joined.
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (uint32_t index : copy.rows()) names.push_back(GuildCopy::nameOf(copy.members()[index]));
    return names;
  }
  std::vector<std::string> hints() const {
    std::vector<std::string> shown;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const std::string& call : port.calls)
      if (call.rfind("hint ", 0) == 0) shown.push_back(call);
    return shown;
  }

  // Must stay declared before the copy, which is built with a reference to it; members are built
  // in this order and destroyed in reverse.
  RecordingGuildPort port;
  GuildCopy copy{port};
};

}  // namespace client::dialogs::guild_test
