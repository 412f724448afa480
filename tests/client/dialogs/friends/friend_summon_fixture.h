#pragma once
// The summon and teleport chains on the headless friend list: hooks that
// play the local player's state, the map's flags, the scripts' answers and
// the confirmation box, each question one line of the port's trace beside
// its hints, the disabled buttons and the requests sent ("send 806 <id>",
// "send 801 <name>"). The list holds 2 "Two" (online, position 0), 5 "Five"
// (offline, position 1) and 9 "Nine" (online, position 2, map 30).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/social/friend_summon.h"
#include "friend_list_fixture.h"

namespace client::dialogs::friends_test {

inline constexpr int32_t kTwoAt = 0;
inline constexpr int32_t kFiveAt = 1;
inline constexpr int32_t kNineAt = 2;
inline constexpr uint64_t kFreeSummon = uint64_t{1} << 35;

// A request as one trace line.
inline std::string describeRequest(const msg::Bytes& bytes) {
  if (bytes.size() < 2) return "send ?";
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  if (id == msg::kFriendSummonRequest) {
    msg::FriendSummonRequest summon;
    if (msg::decode(bytes.data(), length, summon) < 0) return "send 806 (bad)";
    return "send 806 " + std::to_string(summon.id);
  }
  if (id == msg::kFriendTeleportRequest) {
    msg::FriendTeleportRequest teleport;
    if (msg::decode(bytes.data(), length, teleport) < 0) return "send 801 (bad)";
    return "send 801 " + teleport.nameText();
  }
  return "send " + std::to_string(id);
}

// The port whose requests join its trace.
class SummonTracePort : public RecordingFriendPort {
 public:
  void send(const msg::Bytes& request) override {
    RecordingFriendPort::send(request);
    calls.push_back(describeRequest(request));
  }
};

class RecordingSummonHooks : public FriendSummonHooks {
 public:
  explicit RecordingSummonHooks(std::vector<std::string>& trace) : trace_(trace) {}

  std::optional<int32_t> actionAnswer(int32_t action) override {
    trace_.push_back("state " + std::to_string(action));
    if (!hasUser) return std::nullopt;
    return stateAnswer;
  }
  int32_t mapSummonFlag() override {
    trace_.push_back("summon flag");
    return summonFlag;
  }
  int32_t mapTeleportFlag() override {
    trace_.push_back("teleport flag");
    return teleportFlag;
  }
  bool hasScriptState() override { return scripts; }
  bool confirmationNeeded(int32_t own, int32_t friendId) override {
    trace_.push_back("checkFriendSummon " + std::to_string(own) + " " + std::to_string(friendId));
    return needed;
  }
  bool callBackAllows(const char* function, const char* label) override {
    trace_.push_back(std::string("CallBack.") + function + " " + label);
    return allows;
  }
  void checkCanTeleport(uint16_t mapId) override {
    trace_.push_back("checkCanTeleport " + std::to_string(mapId));
  }
  void askConfirmation(uint32_t dbid, const std::string& name) override {
    trace_.push_back("box " + std::to_string(dbid) + " '" + name + "'");
  }

  bool hasUser = true;
  int32_t stateAnswer = 0;
  int32_t summonFlag = 1;
  int32_t teleportFlag = 1;
  bool scripts = true;
  bool needed = true;
  bool allows = true;

 private:
  std::vector<std::string>& trace_;
};

class FriendSummonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.clearFriends();
    ASSERT_EQ(
        deliver(listMessage({{5, "Five", false}, {9, "Nine", true, 0, 0, 30}, {2, "Two", true}})),
        0);
    port.calls.clear();
    summon.setButtonDisabler(
        [this](const char* control) { port.calls.push_back(std::string("disable ") + control); });
  }
  int32_t deliver(const msg::Bytes& bytes) {
    return list.handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
  }

  SummonTracePort port;
  FriendList list{port};
  RecordingSummonHooks hooks{port.calls};
  FriendSummon summon{list, port, hooks};
};

}  // namespace client::dialogs::friends_test
