// The GM console's commands that ask the server: the GM command request
// 422 in its plain and named shapes, the player names of "kick" and
// "summon" in its text shape, and the home's four settings. Numbers are
// read C-style: a number that is not there keeps its default.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "client/characters/client_char_user.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/world/game.h"
#include "gm_console.h"
#include "script/event_dispatcher.h"

namespace cvgame::world {

namespace {

// The script events that "invisible" queues: the user turns invisible,
// and visible again.
constexpr uint32_t kInvisibleOnEvent = 26;
constexpr uint32_t kInvisibleOffEvent = 27;

// Two numbers in one argument: high × 65536 + low, wrapped to 32 bits.
int32_t packPair(int32_t high, int32_t low) {
  return static_cast<int32_t>(static_cast<uint32_t>(high) * 65536u + static_cast<uint32_t>(low));
}

// The request that follows a plain command of the battle group (102 to
// 106) and the others that carry no argument.
constexpr struct {
  int32_t number;
  uint8_t code;
} kBareRequests[] = {{18, 16},  {20, 18},  {102, 22}, {103, 23}, {104, 24},
                     {105, 25}, {106, 26}, {125, 46}, {142, 59}};

// The commands of the form "%d %s" that send their number as A in the
// named shape, the minutes' commands only for a number above 0.
constexpr struct {
  int32_t number;
  uint8_t code;
  bool positive;
} kNumberAndName[] = {{7, 6, false},   {15, 14, false}, {19, 17, false},
                      {23, 21, false}, {25, 62, true},  {107, 27, true},
                      {108, 28, true}, {109, 29, true}, {141, 58, false}};

// The commands of the form "%d %d %s": A and B in the named shape.
constexpr struct {
  int32_t number;
  uint8_t code;
} kTwoNumbersAndName[] = {{2, 1}, {6, 5}, {8, 7}, {9, 8}, {11, 11}, {133, 52}};

// The commands of the form "%d %d": A and B in the plain shape.
constexpr struct {
  int32_t number;
  uint8_t code;
} kTwoNumbers[] = {{14, 13}, {16, 15}, {110, 30}, {111, 31}, {118, 35}, {121, 43}, {126, 47}};

// The commands of the form "%d": A in the plain shape.
constexpr struct {
  int32_t number;
  uint8_t code;
} kOneNumber[] = {{5, 4}, {24, 32}, {114, 33}, {144, 61}, {146, 64}};

}  // namespace

bool GmConsole::runRequest(int32_t number, const char* arguments) {
  const char* args = arguments != nullptr ? arguments : "";
  for (const auto& row : kBareRequests)
    if (row.number == number) return plain(row.code), true;
  for (const auto& row : kNumberAndName) {
    if (row.number != number) continue;
    int32_t a = 0;
    char name[31] = {};
    std::sscanf(args, "%d %30s", &a, name);
    if (!row.positive || a > 0) named(row.code, name, a);
    return true;
  }
  for (const auto& row : kTwoNumbersAndName) {
    if (row.number != number) continue;
    int32_t a = 0, b = 0;
    char name[31] = {};
    std::sscanf(args, "%d %d %30s", &a, &b, name);
    named(row.code, name, a, static_cast<float>(b));
    return true;
  }
  for (const auto& row : kTwoNumbers) {
    if (row.number != number) continue;
    int32_t a = 0, b = 0;
    std::sscanf(args, "%d %d", &a, &b);
    plain(row.code, a, static_cast<float>(b));
    return true;
  }
  for (const auto& row : kOneNumber) {
    if (row.number != number) continue;
    int32_t a = 0;
    std::sscanf(args, "%d", &a);
    plain(row.code, a);
    return true;
  }
  switch (number) {
    case 3: {  // addpet: B is the mercenary flag × 65536 + the level
      int32_t monster = 0, level = 0, mercenary = 0;
      char name[31] = {};
      std::sscanf(args, "%d %d %d %30s", &monster, &level, &mercenary, name);
      named(2, name, monster, static_cast<float>(packPair(mercenary, level)));
      return true;
    }
    case 4: {  // teleport: the map, then x, z, y
      int32_t map = 0;
      float x = 0.0f, z = 0.0f, y = 0.0f;
      char name[31] = {};
      std::sscanf(args, "%d %f %f %f %30s", &map, &x, &z, &y, name);
      named(3, name, map, x, z, y);
      return true;
    }
    case 10: {  // rebirth
      char name[31] = {};
      std::sscanf(args, "%30s", name);
      named(10, name);
      return true;
    }
    case 21:  // kick and summon: the rest of the line is the player's name
    case 22: {
      const std::string_view who = std::string_view(args).substr(0, cvgame::msg::kGmTextRoom);
      text(number == 21 ? 19 : 20, static_cast<int32_t>(who.size()), 0.0f, who);
      return true;
    }
    case 119: {  // vsmob
      int32_t monster = 0, sub = 0, level = 0, count = 0;
      std::sscanf(args, "%d %d %d %d", &monster, &sub, &level, &count);
      plain(36, packPair(sub, monster), static_cast<float>(packPair(count, level)));
      return true;
    }
    case 129: {  // invisible, and its script event
      int32_t value = 0;
      std::sscanf(args, "%d", &value);
      plain(51, value);
      orvix::kernel::getScriptListenerRegistry().postCustomEvent(
          value != 0 ? kInvisibleOnEvent : kInvisibleOffEvent, 0, 0);
      return true;
    }
    case 143: {  // modifyreputation: nothing unless a value below 1000000 came
      int32_t kind = 0, value = 1000000;
      std::sscanf(args, "%d %d", &kind, &value);
      if (value < 1000000) plain(60, kind, static_cast<float>(value));
      return true;
    }
    case 145: {  // revive: the target player, else the user
      std::string name;
      CClientCharBase* target = game_.m_pUser != nullptr ? game_.m_pUser->getTargetObj() : nullptr;
      if (target != nullptr && target->getType() == ENTITY_PLAYER)
        name = target->Name.substr(0, target->Name.find(' '));
      named(63, name.c_str());
      return true;
    }
    case 147: {  // roll: 1 to m, m 100 when none or 0 is given
      int32_t most = 100;
      std::sscanf(args, "%d", &most);
      plain(65, most != 0 ? most : 100);
      return true;
    }
    default: return runHome(number, args);
  }
}

bool GmConsole::runHome(int32_t number, const char* args) {
  cvgame::msg::Bytes bytes;
  switch (number) {
    case 134: {
      cvgame::msg::HomeSetCheckTime check;
      std::sscanf(args, "%d", &check.value);
      cvgame::msg::encode(check, bytes);
      break;
    }
    case 135: {
      cvgame::msg::HomeSetFeedTime feed;
      std::sscanf(args, "%d", &feed.value);
      game_.dialogPort().setHomeFeedTime(feed.value);
      cvgame::msg::encode(feed, bytes);
      break;
    }
    case 136: cvgame::msg::encode(cvgame::msg::HomeWeekCheck{}, bytes); break;
    case 137: {
      cvgame::msg::HomeSetLimit limit;
      int32_t kind = 0;
      std::sscanf(args, "%d %d", &kind, &limit.value);
      limit.kind = static_cast<uint8_t>(kind);
      cvgame::msg::encode(limit, bytes);
      break;
    }
    default: return false;
  }
  game_.sendPlayerRequest(bytes);
  return true;
}

}  // namespace cvgame::world
