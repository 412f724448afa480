// The game object as the team manager's world: its players in sight by id,
// database id and name, their team fields, titles and script values.
#include "game_team_world.h"

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_notices.h"
#include "script_calls.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;
using team::TeamCharacter;

// TeamCharacter serves only as an opaque handle: it is turned back into CClientCharBase before any
// use. The cast is valid only for handles made by handleOf.
CClientCharBase& characterOf(TeamCharacter& player) {
  return *reinterpret_cast<CClientCharBase*>(&player);
}
// Taking the base pointer as parameter matters: a CClientCharPlayer pointer is first converted to
// its base by the language, so the later cast back meets the same address. Null stays null.
TeamCharacter* handleOf(CClientCharBase* character) {
  return reinterpret_cast<TeamCharacter*>(character);
}

// Lets the team manager work on the game's characters without knowing their types: handles go out,
// and each call turns them back and forwards to the game. It owns neither game, services nor
// manager, so the first two must outlive it, and managerGone covers the manager.
class GameTeamWorld : public team::TeamWorld {
 public:
  GameTeamWorld(CGame& game, const GameServices& services)
      : game_(game), services_(services), manager_(services.teams) {}

  CGame& game() const { return game_; }
  team::TeamManager_Client* manager() const { return manager_; }
  // Called when the manager goes first. Forgetting the pointer keeps detachTeamWorld from reaching
  // a destroyed manager.
  void managerGone() override { manager_ = nullptr; }

  TeamCharacter* localPlayer() override { return handleOf(game_.GetUser()); }
  TeamCharacter* playerById(const bxMPID& id) override { return handleOf(game_.LookupPlayer(id)); }
  TeamCharacter* playerByDBID(uint32_t dbid) override {
    return handleOf(game_.LookupPlayerByDBID(dbid));
  }
  TeamCharacter* playerByName(const std::string& name) override {
    return handleOf(game_.LookupPlayerByName(name));
  }
  // The user is visited separately after the game's own walk, and only if there is one.
  void forEachPlayer(const std::function<void(TeamCharacter&)>& visit) override {
    game_.forEachPlayer([&](CClientCharBase& player) { visit(*handleOf(&player)); });
    if (CClientCharBase* user = game_.GetUser()) visit(*handleOf(user));
  }

  uint32_t databaseId(TeamCharacter& player) override { return characterOf(player).getDBID(); }
  std::string name(TeamCharacter& player) override { return characterOf(player).Name; }
  bxMPID teamLocal(TeamCharacter& player) override { return characterOf(player)._mpidTeamLocal; }
  // The index is stored signed but handed out unsigned. A value of 255 given to setTeam is kept as
  // -1 and comes back here as 255.
  uint8_t teamIndex(TeamCharacter& player) override {
    return static_cast<uint8_t>(characterOf(player)._cTeamIndex);
  }
  // The character's own fields are written first, since the pass over the other players must see
  // the user's new team. That pass gives each of them its unchanged team id again, just to have
  // the flag worked out anew.
  void setTeam(TeamCharacter& player, const bxMPID& localTeam, uint8_t index) override {
    CClientCharBase& character = characterOf(player);
    character.setTeamMPID(localTeam);
    character._cTeamIndex = static_cast<int8_t>(index);
    // The others' same-team flags compare with the local player's team.
    if (&character == game_.GetUser())
      game_.forEachPlayer([](CClientCharBase& other) { other.setTeamMPID(other._mpidTeamLocal); });
  }
  void refreshTitle(TeamCharacter& player) override { characterOf(player).updateTeamTitle(); }
  void values(TeamCharacter& player, int32_t& hp, int32_t& mp, int32_t& ep) override {
    CClientCharBase& character = characterOf(player);
    hp = character.getHP();
    mp = character.getMP();
    ep = character.getEP();
  }
  // Null is passed on to pushUnit instead of being dereferenced by characterOf.
  void pushCharacter(lua_State* L, TeamCharacter* player) override {
    pushUnit(L, player != nullptr ? &characterOf(*player) : nullptr);
  }

  void setHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) override {
    game_.dialogPort().setTeamHeadIcons(marks);
  }
  void refreshQuestMarks() override { game_.CheckNPCQuestState(nullptr); }
  void hint(const char* key) override { game_.notices().hint(key); }
  void formattedHint(const char* key, std::span<const cvdata::FormatArg> values) override {
    game_.notices().formattedHint(key, values);
  }
  bool nameFiltered(const std::string& name) override { return game_.notices().filteredName(name); }
  // Read from the services at every call, so a connection replaced there is seen without attaching
  // again.
  net::CClientNetIO* connection() override { return services_.connection; }

 private:
  CGame& game_;
  const GameServices& services_;
  team::TeamManager_Client* manager_;
};

// The world of the game that attached last; one game lives at a time.
std::unique_ptr<GameTeamWorld>& current() {
  static std::unique_ptr<GameTeamWorld> world;
  return world;
}

}  // namespace

// Without a team manager nothing is attached, and detachTeamWorld then finds no world of this
// game. current() owns the world while the manager holds only a plain pointer to it. The world is
// set before the handlers are registered, so it is in place when the first message arrives.
void attachTeamWorld(CGame& game, const GameServices& services) {
  if (services.teams == nullptr) return;
  current() = std::make_unique<GameTeamWorld>(game, services);
  services.teams->setWorld(current().get());
  services.teams->registerHandlers(true);
}

void detachTeamWorld(CGame& game) {
  // A game whose world has been replaced by a later one's must not take that one down, so the call
  // does nothing unless the game matches.
  if (current() == nullptr || &current()->game() != &game) return;
  // A manager that went first has told the world already.
  team::TeamManager_Client* manager = current()->manager();
  // The manager is unlinked only if it still uses this world. This has to come before the reset,
  // which destroys the object the manager points to.
  if (manager != nullptr && manager->world() == current().get()) {
    manager->setWorld(nullptr);
    manager->registerHandlers(false);
  }
  current().reset();
}

}  // namespace cvgame::world
