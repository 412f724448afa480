/*
 * Replaces the client behind a friend list with a recorder whose answers a test sets through plain
 * fields. Messages are built from FriendValues, encoded to real bytes and delivered through the
 * list's own handler, so decoding is exercised too. What the list then does lands in three
 * records: calls as text in order, sent as bytes, and boxes with callbacks that run only when a
 * test invokes them. summary() shows the resulting state of the list.
 */
#pragma once
// A headless friend list on a recording port: every hint, box, event,
// refresh, script call and effect becomes one line; requests are kept as
// bytes and boxes with their buttons, which a test presses. Records and
// messages are built from plain values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/social/friend_list.h"
#include "client/game/messages/friend_messages.h"

namespace client::dialogs::friends_test {

namespace msg = cvgame::msg;

// The defaults describe an offline friend with nothing set, so a test names only the values it is
// about.
struct FriendValues {
  int32_t id = 0;
  std::string name;
  bool online = false;
  uint16_t toOther = 0;
  uint16_t toSelf = 0;
  uint16_t map = 0;
  uint8_t level = 0;
};

// The card starts zeroed, so a shorter name ends in a zero; a longer one is cut to the field, and
// one that fills it has no terminator.
inline zephrin::FriendCard friendCard(const FriendValues& values) {
  zephrin::FriendCard card{};
  card.nDBID = values.id;
  std::memcpy(card.sName, values.name.data(),
              values.name.size() < sizeof card.sName ? values.name.size() : sizeof card.sName);
  card.cLvl = values.level;
  card.wMapID = values.map;
  card.wFavorToOther = values.toOther;
  card.wFavorToSelf = values.toSelf;
  return card;
}

// The message type picks the encode overload, so one helper serves the different messages.
template <typename Message>
msg::Bytes friendBytes(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

// The online state travels beside the card and not in it, as 1 or 0.
inline msg::Bytes listMessage(const std::vector<FriendValues>& friends) {
  msg::FriendList list;
  for (const FriendValues& values : friends)
    list.friends.push_back({friendCard(values), static_cast<uint8_t>(values.online ? 1 : 0), 0});
  return friendBytes(list);
}
inline msg::Bytes addMessage(const FriendValues& values) {
  return friendBytes(msg::FriendAdd{friendCard(values)});
}
inline msg::Bytes addAnswerMessage(const std::string& name) {
  msg::FriendAddAnswer answer;
  // The name goes into a fixed field of the message, unlike the string members that the request
  // and rename messages take.
  msg::setFieldText(answer.name, sizeof answer.name, name);
  return friendBytes(answer);
}
inline msg::Bytes deleteMessage(int32_t id) { return friendBytes(msg::FriendDelete{id}); }
// The value's meaning depends on the kind; announce stays 0 unless a test asks for it.
inline msg::Bytes stateMessage(int32_t id, uint8_t kind, uint16_t value, uint8_t announce = 0) {
  msg::FriendState state;
  state.id = id;
  state.kind = kind;
  state.value = value;
  state.announce = announce;
  return friendBytes(state);
}
inline msg::Bytes requestMessage(uint32_t id, const std::string& name) {
  msg::FriendRequest request;
  request.id = id;
  request.name = name;
  return friendBytes(request);
}
inline msg::Bytes nameMessage(uint32_t id, const std::string& name) {
  msg::FriendName renamed;
  renamed.id = id;
  renamed.name = name;
  return friendBytes(renamed);
}

// An argument is either text or a 32-bit number; numbers are written in decimal.
inline std::string textOf(const FriendTextArg& arg) {
  return std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg)
                                                  : std::to_string(std::get<int32_t>(arg));
}
// Puts one space before each argument: "hint FRIEND_ADD" with Ann twice gives "hint FRIEND_ADD Ann
// Ann". Without arguments the head stays as it is.
inline std::string joined(const std::string& head, const std::vector<FriendTextArg>& args) {
  std::string line = head;
  for (const FriendTextArg& arg : args) line += " " + textOf(arg);
  return line;
}

// Keeps the answers of a box so that a test can press either button later, or neither.
struct RecordedBox {
  std::string text;
  int32_t buttons = 0;
  std::function<void()> first;
  std::function<void()> second;
};

// The port does nothing on its own: questions are answered from the fields below, and actions are
// noted.
class RecordingFriendPort : public FriendListPort {
 public:
  void showHint(const std::string& key, const std::vector<FriendTextArg>& args) override {
    calls.push_back(joined("hint " + key, args));
  }
  // No string table is used: the text is the key followed by its arguments, cut to the given
  // number of characters. Formatting leaves no line in calls.
  std::string formatText(const std::string& key, const std::vector<FriendTextArg>& args,
                         size_t most) override {
    std::string text = joined(key, args);
    return text.substr(0, most);
  }
  void showBox(const std::string& text, int32_t buttons, std::function<void()> first,
               std::function<void()> second) override {
    calls.push_back("box " + std::to_string(buttons) + " " + text);
    // The callbacks are moved out after the line is noted; invoking them is up to the test.
    boxes.push_back({text, buttons, std::move(first), std::move(second)});
  }
  void postEvent(int32_t type, int32_t data1, int32_t data2) override {
    calls.push_back("event " + std::to_string(type) + " " + std::to_string(data1) + " " +
                    std::to_string(data2));
  }
  void listRefreshed() override { calls.push_back("refresh"); }
  // Requests are kept apart from calls, so the two records do not show whether a request went
  // before or after a hint.
  void send(const msg::Bytes& request) override { sent.push_back(request); }
  int32_t ownDBID() override { return ownId; }
  std::string ownName() override { return name; }
  uint64_t ownSwitches() override { return switches; }
  bool targetRefusesFriends(int32_t dbid) override { return refusing.count(dbid) != 0; }
  void playEffectOnUser(const char* effect) override {
    calls.push_back(std::string("effect user ") + effect);
  }
  void playEffectOnPlayer(int32_t dbid, const char* effect) override {
    calls.push_back("effect " + std::to_string(dbid) + " " + effect);
  }
  bool hasScriptState() override { return scripts; }
  // The question is noted even when the answer is no, with the label of the asking code.
  bool isBlacklisted(const std::string& who, const char* label) override {
    calls.push_back("blacklist " + who + " " + label);
    return blacklist.count(who) != 0;
  }
  bool isBlacklistedId(int32_t dbid, const char* label) override {
    calls.push_back("blacklist " + std::to_string(dbid) + " " + label);
    // Ids share the set with names as decimal text, so the entry "77" blocks both id 77 and a
    // friend named 77.
    return blacklist.count(std::to_string(dbid)) != 0;
  }
  void tempAddFriend(int32_t id, const std::string& who, int32_t reason, int32_t a, int32_t b,
                     int32_t c) override {
    // The mixed arguments go through joined(), giving for example "temp.add 7 Ann 101 1 2 3".
    calls.push_back(joined("temp.add", {id, who, reason, a, b, c}));
  }
  void tempDelFromList(const std::string& who) override { calls.push_back("temp.del " + who); }
  void tempUpdateButtons() override { calls.push_back("temp.buttons"); }

  std::vector<std::string> calls;
  std::vector<RecordedBox> boxes;
  std::vector<msg::Bytes> sent;
  // A test that adds this id or the name below is adding the user itself.
  int32_t ownId = 1000;
  std::string name = "Self";
  uint64_t switches = 0;
  bool scripts = true;
  std::set<int32_t> refusing;
  std::set<std::string> blacklist;
};

// One line per record in map order: "id name on|off map level
// toOther/toSelf manor".
inline std::vector<std::string> summary(const FriendList& list) {
  // Friend 9, Nia, online on map 30 at level 0 without favor reads "9 Nia on m30 l0 0/0"; " manor"
  // is added only when that flag is set.
  std::vector<std::string> lines;
  for (const auto& [dbid, info] : list.friends()) {
    const zephrin::FriendCard& card = info.friendCard;
    lines.push_back(std::to_string(dbid) + " " + FriendList::nameOf(info) + " " +
                    (info.bOnline ? "on" : "off") + " m" + std::to_string(card.wMapID) + " l" +
                    std::to_string(card.cLvl) + " " + std::to_string(card.wFavorToOther) + "/" +
                    std::to_string(card.wFavorToSelf) + (info.bManor ? " manor" : ""));
  }
  return lines;
}

class FriendListTest : public ::testing::Test {
 protected:
  // Takes the message id from the first two bytes, low byte first, and returns the handler's
  // result, 0 for a message it accepted.
  int32_t deliver(const msg::Bytes& bytes) {
    return list.handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
  }
  // The list holds the friends, and the port has seen nothing yet.
  void hold(const std::vector<FriendValues>& friends) {
    // Clearing first makes the result hold just the given friends; for an empty vector this alone
    // is enough and no message is delivered.
    list.clearFriends();
    if (!friends.empty()) {
      // A failed assertion leaves only hold(), not the test that called it.
      ASSERT_EQ(deliver(listMessage(friends)), 0);
    }
    // Only the lines are dropped; sent and boxes keep what they had.
    port.calls.clear();
  }

  // Built before the list, which refers to it for its whole life.
  RecordingFriendPort port;
  FriendList list{port};
};

}  // namespace client::dialogs::friends_test
