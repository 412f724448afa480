// The game-server stand-in as a program: prints its port, accepts one client
// and, for at most the given seconds (default 30), echoes its frames or, with
// --login-road, answers it on the login road and prints every frame it got,
// descrambled and unwrapped, as a JSON line, and a line {"problem": TEXT}
// for every relay that names a role it did not give, every script message
// fragment, move event or inventory request that is not whole, and at the
// end every expected message that did not come.
//
//   game_server_peer [seconds]
//   game_server_peer --login-road [--seconds N] [--script FILE]
//                    [--account NAME] [--password TEXT] [--encrypt]
//                    [--roles SLOT,SLOT,...] [--showcase] [--map N]
//                    [--look N] [--trigger SCRIPT=FILE]...
//   game_server_peer --closed-port
//
// The script file holds lines "key=value": script (accept, login_error,
// guard, player_error, gateway_error, close_after_login), code, guard_answer,
// gateway_seed, map, version, close_stage (2, 3 or 4), world_extras (ids
// among 41, 280, 1386, 1033, 1315, 765, 30 and 822, comma-separated),
// cut and pad (bytes taken from or added to every answer), action_bars
// (1: the role's action-bar list after the world entry), inventory (1: the
// user's equipment, inventory and money after the first map-loaded request,
// inventory_items.h), max_level
// and world_scripts (among moves, battle,
// resurrection, pets, cut_messages, user_cast, user_item_use, trade,
// item_use, game_view_input, skills, team, chat, chat_ban, duel, vehicle, stall_keeper, stall,
// sale, rankings, contact, levelup, notices, quests, npc, titles, bank, give, shop,
// pets_and_professions, friends, guild, wedding, crafting, emotes, home and mall_and_mail,
// comma-separated, sent
// in that order after the first map-loaded request) and death_trigger (with game_view_input: a
// path; the monster dies once a file stands there); delay_check (1: every keep-alive is answered by
// the delay check 1287); battle_bonus (a position 1 to 4: the battle bonus offer 735 with it after
// the first map-loaded request); vip_data (1: the user's VIP data 595 after the first map-loaded
// request); hints (1: a notice shown as a game hint after it, and the guide's option on in the
// world entry).
// --roles gives the role list's slots (0 to 4, each once; slot 0 is
// "Sample"), "0" by default. --showcase brings the showcase's others into
// view after the world entry (showcase.h): a walking player, an NPC with
// a state effect, a monster and the user's pet. --map gives the world
// entry's map (1 to 32767; as the script's "map", the later one wins; on
// the valley, map 4, the spawn point is the valley's), --look the look of
// the role list's roles (0 to 255). Each --trigger names a world script
// (as world_scripts names it) sent once, when the file exists after the
// first map-loaded request; the program looks between frames.
// --closed-port prints a port on 127.0.0.1 that nothing listens on any more
// and ends.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_server_peer.h"
#include "login_road.h"
#include "orvix/kernel/logger.h"

namespace {

// Standard output carries the port and the JSON lines: the kernel's log
// lines (the script state's, say) go to standard error.
class StandardErrorAppender : public orvix::kernel::AppenderBase {
 public:
  void write(const char* line) override { std::fputs(line, stderr); }
};

void logToStandardError() {
  static StandardErrorAppender appender;
  orvix::kernel::LOGGER& logger = orvix::kernel::LOGGER::instance();
  logger.removeAppender(&orvix::kernel::Appender_Console::instance());
  logger.addAppender(&appender, orvix::kernel::LOG_ALL, nullptr);
}

int echo(int seconds) {
  orvix::testpeer::GameServerPeer peer;
  if (!peer.listening()) return 1;
  std::printf("%u\n", peer.port());
  std::fflush(stdout);
  if (!peer.accept(seconds * 1000)) return 2;
  peer.startEcho();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  peer.stopEcho();
  return 0;
}

// The world script of a name; false for a name it does not know.
bool findWorldScript(const std::string& name, orvix::testpeer::WorldScript& script) {
  static const std::map<std::string, orvix::testpeer::WorldScript> worldScripts = {
      {"moves", orvix::testpeer::WorldScript::Moves},
      {"battle", orvix::testpeer::WorldScript::Battle},
      {"resurrection", orvix::testpeer::WorldScript::Resurrection},
      {"pets", orvix::testpeer::WorldScript::Pets},
      {"cut_messages", orvix::testpeer::WorldScript::CutMessages},
      {"user_cast", orvix::testpeer::WorldScript::UserCast},
      {"user_item_use", orvix::testpeer::WorldScript::UserItemUse},
      {"trade", orvix::testpeer::WorldScript::Trade},
      {"item_use", orvix::testpeer::WorldScript::ItemUse},
      {"game_view_input", orvix::testpeer::WorldScript::GameViewInput},
      {"skills", orvix::testpeer::WorldScript::Skills},
      {"team", orvix::testpeer::WorldScript::Team},
      {"chat", orvix::testpeer::WorldScript::Chat},
      {"chat_ban", orvix::testpeer::WorldScript::ChatBan},
      {"duel", orvix::testpeer::WorldScript::Duel},
      {"vehicle", orvix::testpeer::WorldScript::Vehicle},
      {"stall_keeper", orvix::testpeer::WorldScript::Stall},
      {"stall", orvix::testpeer::WorldScript::StallGoods},
      {"sale", orvix::testpeer::WorldScript::Sale},
      {"rankings", orvix::testpeer::WorldScript::Rankings},
      {"contact", orvix::testpeer::WorldScript::Contact},
      {"levelup", orvix::testpeer::WorldScript::LevelUp},
      {"notices", orvix::testpeer::WorldScript::Notices},
      {"quests", orvix::testpeer::WorldScript::Quests},
      {"npc", orvix::testpeer::WorldScript::Npc},
      {"titles", orvix::testpeer::WorldScript::Titles},
      {"bank", orvix::testpeer::WorldScript::Bank},
      {"give", orvix::testpeer::WorldScript::Give},
      {"shop", orvix::testpeer::WorldScript::Shop},
      {"pets_and_professions", orvix::testpeer::WorldScript::PetsAndProfessions},
      {"friends", orvix::testpeer::WorldScript::Friends},
      {"guild", orvix::testpeer::WorldScript::Guild},
      {"wedding", orvix::testpeer::WorldScript::Wedding},
      {"crafting", orvix::testpeer::WorldScript::Crafting},
      {"emotes", orvix::testpeer::WorldScript::Emotes},
      {"home", orvix::testpeer::WorldScript::Home},
      {"mall_and_mail", orvix::testpeer::WorldScript::MallAndMail}};
  const auto found = worldScripts.find(name);
  if (found == worldScripts.end()) return false;
  script = found->second;
  return true;
}

bool readScript(const char* path, orvix::testpeer::LoginRoadConfig& config) {
  std::ifstream file(path);
  if (!file) return false;
  const std::map<std::string, orvix::testpeer::LoginScript> scripts = {
      {"accept", orvix::testpeer::LoginScript::Accept},
      {"login_error", orvix::testpeer::LoginScript::LoginError},
      {"guard", orvix::testpeer::LoginScript::Guard},
      {"player_error", orvix::testpeer::LoginScript::PlayerError},
      {"gateway_error", orvix::testpeer::LoginScript::GatewayError},
      {"close_after_login", orvix::testpeer::LoginScript::CloseAfterLogin}};
  std::string line;
  while (std::getline(file, line)) {
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "script") {
      const auto found = scripts.find(value);
      if (found == scripts.end()) return false;
      config.script = found->second;
    } else if (key == "code") {
      config.errorCode = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "guard_answer") {
      config.guardAnswer = value;
    } else if (key == "gateway_seed") {
      config.gatewaySeed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
    } else if (key == "map") {
      config.mapId = static_cast<int16_t>(std::atoi(value.c_str()));
    } else if (key == "version") {
      config.version = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
    } else if (key == "close_stage") {
      config.closeStage = std::atoi(value.c_str());
      if (config.closeStage < 2 || config.closeStage > 4) return false;
    } else if (key == "world_extras") {
      std::stringstream ids(value);
      std::string id;
      while (std::getline(ids, id, ','))
        config.worldExtras.push_back(static_cast<uint16_t>(std::atoi(id.c_str())));
    } else if (key == "cut") {
      config.cutAnswers = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "pad") {
      config.padAnswers = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "action_bars") {
      config.actionBars = value == "1";
    } else if (key == "inventory") {
      config.inventory = value == "1";
    } else if (key == "max_level") {
      config.maxLevel = static_cast<uint8_t>(std::atoi(value.c_str()));
    } else if (key == "gm_word") {
      config.gmWord = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
    } else if (key == "death_trigger") {
      config.deathTrigger = value;
    } else if (key == "delay_check") {
      config.delayCheck = value == "1";
    } else if (key == "battle_bonus") {
      config.battleBonus = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "vip_data") {
      config.vipData = value == "1";
    } else if (key == "hints") {
      config.hints = value == "1";
    } else if (key == "world_scripts") {
      std::stringstream names(value);
      std::string name;
      while (std::getline(names, name, ',')) {
        orvix::testpeer::WorldScript script{};
        if (!findWorldScript(name, script)) return false;
        config.worldScripts.push_back(script);
      }
    }
  }
  return true;
}

// The role list's slots: distinct whole numbers below the list's limit,
// comma-separated; false for anything else.
bool readRoleSlots(const char* text, std::vector<uint8_t>& slots) {
  slots.clear();
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (item.empty() || item.size() > 1 || item[0] < '0' ||
        item[0] >= '0' + cvgame::msg::RoleList::kMaxRoles)
      return false;
    const auto slot = static_cast<uint8_t>(item[0] - '0');
    if (std::find(slots.begin(), slots.end(), slot) != slots.end()) return false;
    slots.push_back(slot);
  }
  return !slots.empty() && text[std::strlen(text) - 1] != ',';
}

// A trigger "SCRIPT=FILE": a world script's name and a file's path, not
// empty; false for anything else.
bool readTrigger(const char* text,
                 std::vector<orvix::testpeer::LoginRoadConfig::ScriptTrigger>& triggers) {
  const std::string value = text;
  const size_t equals = value.find('=');
  if (equals == std::string::npos || equals + 1 == value.size()) return false;
  orvix::testpeer::LoginRoadConfig::ScriptTrigger trigger;
  if (!findWorldScript(value.substr(0, equals), trigger.script)) return false;
  trigger.file = value.substr(equals + 1);
  triggers.push_back(std::move(trigger));
  return true;
}

// An option's value, a whole number from min to max; false, with a line
// naming the option, for anything else.
bool readNumber(const char* option, const char* text, long min, long max, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  if (errno == 0 && end != text && *end == '\0' && value >= min && value <= max) return true;
  std::fprintf(stderr, "game_server_peer: bad %s %s\n", option, text);
  return false;
}

int loginRoad(int argc, char** argv) {
  orvix::testpeer::LoginRoadConfig config;
  // The sample's role runs 3 units a second, with HP and MP to show.
  config.userRunSpeed = 300;
  config.userBars = true;
  int seconds = 30;
  for (int i = 2; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--seconds") == 0 && more) {
      seconds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--script") == 0 && more) {
      if (!readScript(argv[++i], config)) {
        std::fprintf(stderr, "game_server_peer: unreadable script %s\n", argv[i]);
        return 3;
      }
    } else if (std::strcmp(argv[i], "--account") == 0 && more) {
      config.account = argv[++i];
    } else if (std::strcmp(argv[i], "--password") == 0 && more) {
      config.password = argv[++i];
    } else if (std::strcmp(argv[i], "--encrypt") == 0) {
      config.encrypt = true;
    } else if (std::strcmp(argv[i], "--roles") == 0 && more) {
      if (!readRoleSlots(argv[++i], config.roleSlots)) {
        std::fprintf(stderr, "game_server_peer: bad role slots %s\n", argv[i]);
        return 3;
      }
    } else if (std::strcmp(argv[i], "--trigger") == 0 && more) {
      if (!readTrigger(argv[++i], config.triggers)) {
        std::fprintf(stderr, "game_server_peer: bad trigger %s\n", argv[i]);
        return 3;
      }
    } else if (std::strcmp(argv[i], "--showcase") == 0) {
      config.showcase = true;
    } else if (std::strcmp(argv[i], "--map") == 0 && more) {
      long map = 0;
      if (!readNumber("map", argv[++i], 1, 32767, map)) return 3;
      config.mapId = static_cast<int16_t>(map);
    } else if (std::strcmp(argv[i], "--look") == 0 && more) {
      long look = 0;
      if (!readNumber("look", argv[++i], 0, 255, look)) return 3;
      config.look = static_cast<uint8_t>(look);
    }
  }
  if (config.mapId == orvix::testpeer::kValleyMap)
    std::memcpy(config.position, orvix::testpeer::kValleySpawn, sizeof config.position);
  orvix::testpeer::LoginRoadPeer peer(config);
  std::printf("%u\n", peer.port());
  std::fflush(stdout);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  if (!peer.accept(seconds * 1000)) return 2;
  size_t printed = 0, problems = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const auto stepStart = std::chrono::steady_clock::now();
    const bool more = peer.step(static_cast<int>(std::min<int64_t>(left.count(), 200)));
    peer.tick();
    for (; printed < peer.records().size(); ++printed)
      std::printf("%s\n", peer.records()[printed].c_str());
    for (; problems < peer.problems().size(); ++problems)
      std::printf("{\"problem\":\"%s\"}\n", peer.problems()[problems].c_str());
    std::fflush(stdout);
    // A read that fails before its time is up: the client has gone.
    if (!more && std::chrono::steady_clock::now() - stepStart < std::chrono::milliseconds(100))
      break;
  }
  for (const std::string& line : peer.unmet()) std::printf("{\"problem\":\"%s\"}\n", line.c_str());
  return 0;
}

// A port that refuses connections: bound and listened on, then closed.
int closedPort() {
  orvix::testpeer::GameServerPeer peer;
  if (!peer.listening()) return 1;
  const uint16_t port = peer.port();
  peer.stopListening();
  std::printf("%u\n", port);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  logToStandardError();
  if (argc > 1 && std::strcmp(argv[1], "--login-road") == 0) return loginRoad(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--closed-port") == 0) return closedPort();
  return echo(argc > 1 ? std::atoi(argv[1]) : 30);
}
