// Sequences of the 36 team messages through the client's team manager on a
// headless game object with the user (database id 42) and two players in
// sight. The input is a run of messages, each a 16-bit length and that many
// bytes; a message's first two bytes pick its id (an id that is no team
// message picks one by its value).
// Oracle: ASan finds no read past a message; a refused message (-1)
// changes no team record, no identifier entry and no character's team
// (the property list, which keeps the entries before its fault, aside);
// no team holds a member outside its own slot; every character's local
// team handle names a live record or is zero.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/messages/team_messages.h"
#include "client/game/team/team_manager_client.h"
#include "game_fuzz_world.h"
#include "orvix/kernel/core_config.h"

namespace {

using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;

constexpr std::array<uint16_t, 36> kTeamIds = {
    1066, 1070, 1071, 1072, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087,
    1088, 1089, 1090, 1091, 1094, 1095, 1096, 1098, 1099, 1100, 1103, 1104,
    1105, 1106, 1110, 1111, 1112, 1117, 1173, 1279, 1281, 1301, 1361, 1380};
constexpr int kMaxMessages = 24;

uint16_t teamId(uint16_t wanted) {
  for (const uint16_t id : kTeamIds)
    if (id == wanted) return id;
  return kTeamIds[wanted % kTeamIds.size()];
}

// The bytes of the fields a handler may change.
void appendMember(std::string& out, const zephrin::TeamMember& m) {
  out.append(reinterpret_cast<const char*>(&m._mpidTeam), sizeof m._mpidTeam);
  out.push_back(static_cast<char>(m._cIndex));
  const int32_t values[] = {static_cast<int32_t>(m._nDBID),
                            m._nHP,
                            m._nMP,
                            m._nEP,
                            m._nHPMax,
                            m._nMPMax,
                            m._nEPMax,
                            m._nHPRecover};
  out.append(reinterpret_cast<const char*>(values), sizeof values);
  out.append(m._sName, sizeof m._sName);
}

std::string teamBytes(zephrin::Team& team) {
  std::string out;
  out.append(reinterpret_cast<const char*>(&team._MPID), sizeof team._MPID);
  out.append(team._sName, sizeof team._sName);
  out.append(team._sPassword, sizeof team._sPassword);
  for (const zephrin::TeamMember& member : team._members) appendMember(out, member);
  const int32_t values[] = {team._cMemberCount, team._cCaptain,    team._bNameShow,
                            team._nLootMode,    team._nAssignRare, team._nAssignMode};
  out.append(reinterpret_cast<const char*>(values), sizeof values);
  out.append(reinterpret_cast<const char*>(team._mapImpl), sizeof team._mapImpl);
  out.append(reinterpret_cast<const char*>(team._headIconTargets), sizeof team._headIconTargets);
  return out;
}

struct Snapshot {
  std::map<bxMPID, bxMPID> entries;
  std::map<bxMPID, std::string> teams;
  std::map<bxMPID, std::pair<bxMPID, int8_t>> characters;

  Snapshot(cvgame::team::TeamManager_Client& manager, const cvgame::world::CGame& game)
      : entries(manager._mapTeamLocal) {
    for (const auto& [tid, handle] : entries)
      if (zephrin::Team* team = manager.getTeam(handle)) teams[tid] = teamBytes(*team);
    for (const auto& [id, player] : game.m_mapPlayer)
      characters[id] = {player->_mpidTeamLocal, player->_cTeamIndex};
  }
  bool operator==(const Snapshot&) const = default;
};

void checkTeams(cvgame::team::TeamManager_Client& manager, const cvgame::world::CGame& game) {
  for (const auto& [tid, handle] : manager._mapTeamLocal) {
    zephrin::Team* team = manager.getTeam(handle);
    if (team == nullptr) std::abort();
    for (uint8_t slot = 0; slot < zephrin::kMaxTeamMemberCount; ++slot) {
      const zephrin::TeamMember* member = team->getMember(slot);
      if (member != nullptr && member->_cIndex != slot) std::abort();
    }
  }
  for (const auto& [id, player] : game.m_mapPlayer)
    if (player->_mpidTeamLocal != bxMPID{} && manager.getTeam(player->_mpidTeamLocal) == nullptr)
      std::abort();
}

void populate(cvgame::world::CGame& game) {
  game.setInGame(true);
  auto* user = new CClientCharUser(0);
  user->MPID = bxMPID{1, 1};
  user->DBID = 42;
  user->Name = "Me";
  game.setUser(user);
  for (uint32_t key : {2u, 3u}) {
    auto* other = new CClientCharPlayer(0);
    other->MPID = bxMPID{key, 1};
    other->DBID = 41 + key;
    other->Name = "P" + std::to_string(key);
    game.addPlayer(other);
  }
}

orvix::kernel::CoreConfig& teamConfig() {
  static orvix::kernel::CoreConfig config = [] {
    orvix::kernel::CoreConfig made("no-such-coreconfig.xml");
    made.setIntegerVar("MAX-TEAM-COUNT", 8);
    return made;
  }();
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  auto manager = std::make_unique<cvgame::team::TeamManager_Client>(teamConfig());
  cvgame::world::CGame& game = world.reset(nullptr, nullptr, nullptr, manager.get());
  populate(game);
  size_t at = 0;
  for (int count = 0; count < kMaxMessages && size - at >= 4; ++count) {
    size_t length = data[at] | data[at + 1] << 8;
    at += 2;
    if (length < 2) length = 2;
    if (length > size - at) length = size - at;
    // An exact copy with the picked id, so that ASan sees a read past it.
    std::vector<uint8_t> message(data + at, data + at + length);
    at += length;
    const uint16_t id = teamId(static_cast<uint16_t>(message[0] | message[1] << 8));
    message[0] = static_cast<uint8_t>(id & 0xFF);
    message[1] = static_cast<uint8_t>(id >> 8);
    const Snapshot before(*manager, game);
    const int answer =
        manager->handleMessage(id, nullptr, message.data(), static_cast<uint32_t>(message.size()));
    if (answer == -1 && id != cvgame::msg::kTeamMemberPros && !(Snapshot(*manager, game) == before))
      std::abort();
    checkTeams(*manager, game);
  }
  world.reset();
  return 0;
}
