#pragma once
// The script classes "ClientChar" and "ClientUser" and the array
// "CClientCharBaseVector", as scopes that the characters' registration binds in its order.
#include <lua.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <luabind/class.hpp>
#include <luabind/scope.hpp>

#include "client/characters/character_points.h"

namespace client::characters {

class ActorLua;
class CClientCharBase;
class CClientCharPlayer;
class CClientCharUser;

// A growable array of characters that scripts fill to collect them. Each
// entry keeps its character's life flag: a character that has left the
// world drops out of the count and of the walk.
struct CClientCharBaseVector {
  struct Entry {
    CClientCharBase* character;
    std::shared_ptr<const bool> life;
  };
  // Walks the entries whose characters are still in the world.
  class LiveIterator {
   public:
    LiveIterator(const Entry* at, const Entry* end) : at_(at), end_(end) { skipDeparted(); }
    CClientCharBase* operator*() const { return at_->character; }
    LiveIterator& operator++() {
      ++at_;
      skipDeparted();
      return *this;
    }
    bool operator==(const LiveIterator& other) const { return at_ == other.at_; }
    bool operator!=(const LiveIterator& other) const { return at_ != other.at_; }

   private:
    void skipDeparted() {
      while (at_ != end_ && !*at_->life) ++at_;
    }
    const Entry* at_;
    const Entry* end_;
  };
  struct LiveRange {
    const std::vector<Entry>* entries;
    LiveIterator begin() const { return {entries->data(), entries->data() + entries->size()}; }
    LiveIterator end() const {
      const Entry* last = entries->data() + entries->size();
      return {last, last};
    }
  };

  CClientCharBaseVector() = default;
  CClientCharBaseVector(const CClientCharBaseVector&) = delete;
  CClientCharBaseVector& operator=(const CClientCharBaseVector&) = delete;

  std::vector<Entry> items;
  // What the scripts walk as "iter".
  LiveRange live{&items};
};

luabind::scope clientCharScope();
luabind::scope clientCharVectorScope();
// "ClientUser", after "ClientPlayer".
luabind::scope clientUserScope();
// Makes the plain properties of "ClientChar" (and so of every class
// derived from it) quick to read on L, once the class is registered; false
// when a listed name is not one of its properties.
bool installClientCharQuickReads(lua_State* L);
// table[key] = value with the table's own metamethods, run protected: a
// script error comes back as luabind::error with its text on top, for the
// call scope to log.
void storeProtected(lua_State* L, const luabind::object& table, int32_t key, int32_t value);
// Adds the members that read the look records, show the head slots
// together and read the current map's values.
void addClientCharLookMembers(luabind::class_<CClientCharBase, ActorLua>& character);
// Adds the members of the shown equipment: a position shown again, the
// item a position shows and the weapon looks of a cosplay look.
void addClientCharEquipMembers(luabind::class_<CClientCharBase, ActorLua>& character);
// Adds the members that the skill book answers.
void addClientCharSkillMembers(luabind::class_<CClientCharBase, ActorLua>& character);
// Adds the members that play sounds at the character.
void addClientCharSoundMembers(luabind::class_<CClientCharBase, ActorLua>& character);
// Declares the census entries of the members that are not built yet.
void declareAbsentMemberPoints();
// Adds the members whose operations are not built yet: each gives its
// neutral result and notes its name once per run.
void addClientCharAbsentMembers(luabind::class_<CClientCharBase, ActorLua>& character);
// Adds the local player's members on the current map and its regions.
void addUserMapAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the local player's inventory and buff-walk members to its class.
void addUserAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the members that ask the profession, quest, equipment, guild,
// friends, NPC and skill dialogs, the portrait and the buff icons.
void addUserQuestAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the members that ask the pet dialog.
void addUserPetAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Registers "CDlgPet", whose members go to the pet dialog's rows, and its
// one object "DLG_PET".
void registerPetDialogScript(lua_State* L);
// Adds the members that hand inventory and shop work to the dialogs.
void addUserShopAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the local player's fatigue and online-time members, which read its
// data record.
void addUserRecordMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the local player's text-message setup members and its script
// bridges (reputation, social values, extension data, rewards, the mount
// and the battle music).
void addUserBridgeMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the local player's members of its NPC contacts, stalls, gathering
// and dismount.
void addUserContactMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// The calendar seconds of the world entry and leave.
void addUserPropertyMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user);
// Adds the local player's members whose operations are not built yet, in
// the same neutral form.
void addUserAbsentMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user);

}  // namespace client::characters
