/*
 * Gives vehicle tests a ready environment: SetUp installs a vehicle world, a character world and a
 * skill target source, and the tests then create characters that are entered in both worlds' maps.
 * Calls from the vehicle code come back as short text lines, in call order, or as raw request
 * bytes, which tests compare in full. Answers such as the mouse operation or the skill's target
 * kind are plain fields the test sets beforehand. The fixture owns the characters, while the
 * worlds hold only pointers to them.
 */
#pragma once
// Vehicle characters headless: a recording vehicle world that finds the
// test's characters by entity type and id, a recording character world
// that holds the local player and the sent requests, and vehicle records
// filled in the test. Each test sets both worlds and clears them again.
#include <gtest/gtest.h>
#include <lua.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/actor_lua_script.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_script.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/data/skill_info_client.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/capture_appender.h"
#include "vehicle_test_scripts.h"

namespace cvgame::vehicle::test {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

class VehicleCharRecordingWorld : public VehicleWorld {
 public:
  std::map<std::pair<uint32_t, uint64_t>, CClientCharBase*> chars;
  // One line for each noted call, in order. Tests compare whole vectors, so changing a note's
  // wording or adding a note breaks their expectations. Lookups and the mouse and region getters
  // leave no line.
  std::vector<std::string> seen;
  int32_t operation = 0, mode = 0;
  uint32_t key = 0;
  bool useCheck = true;
  const cvdata::SkillInfoClient* skill = nullptr;

  CClientCharBase* lookupChar(uint32_t type, const bxMPID& id) override {
    auto found = chars.find({type, id.value()});
    return found != chars.end() ? found->second : nullptr;
  }
  int32_t mouseOperation() override { return operation; }
  int32_t regionSelectMode() override { return mode; }
  uint32_t regionSelectKey() override { return key; }
  // Only notes the call; operation keeps its value, so a selection the test declared running still
  // counts as running afterwards. The flag prints as 0 or 1, so a forced change to 0 reads "mouse
  // 0 1".
  void setMouseOperation(int32_t op, bool force) override {
    note("mouse " + std::to_string(op) + " " + std::to_string(force));
  }
  void performRegionSelect() override { note("perform"); }
  void setSeatCamera(bool on) override { note("camera " + std::to_string(on)); }
  void showVehicleToolbars(bool vehicle) override { note("toolbars " + std::to_string(vehicle)); }
  void setVehicleBarHP(int32_t bar, int32_t hp, int32_t maxHp) override {
    note("bar " + std::to_string(bar) + " " + std::to_string(hp) + "/" + std::to_string(maxHp));
  }
  void clearVehicleBarHP(int32_t bar) override { note("clear " + std::to_string(bar)); }
  void resetVehicleActionBar() override { note("actionBar"); }
  // The request is noted before the answer, which is null until a test sets skill.
  const cvdata::SkillInfoClient* skillInfo(int32_t id, int32_t level) override {
    note("skillInfo " + std::to_string(id) + " " + std::to_string(level));
    return skill;
  }
  // Noted whether the answer is yes or no. Skill 3 at level 2 from bar 5, slot 6, without an item
  // gives "useCheck 5 6 3 2 0".
  bool skillUseCheck(CClientCharBase&, int32_t barKind, int32_t barSlot, int32_t id, int32_t level,
                     int32_t item) override {
    note("useCheck " + std::to_string(barKind) + " " + std::to_string(barSlot) + " " +
         std::to_string(id) + " " + std::to_string(level) + " " + std::to_string(item));
    return useCheck;
  }
  void note(std::string line) { seen.push_back(std::move(line)); }
};

// The skill book's target kind and radius, and the area selections begun.
class VehicleCharKindPoints : public client::characters::CharKindPoints {
 public:
  int32_t need = 0;
  // Kept apart from the world's list of the same name, so the order between a use check and a
  // selection is not recorded.
  std::vector<std::string> seen;
  int32_t getSkillNeedTarget(int32_t, int32_t) override { return need; }
  // The fixed 4 appears as the fourth number of a "select" line.
  uint8_t skillRadius(int32_t, int32_t) override { return 4; }
  void beginRegionSelect(int32_t kind, uint32_t key, uint32_t parameter, uint8_t radius,
                         int32_t limit, int32_t type) override {
    seen.push_back("select " + std::to_string(kind) + " " + std::to_string(key) + " " +
                   std::to_string(parameter) + " " + std::to_string(radius) + " " +
                   std::to_string(limit) + " " + std::to_string(type));
  }
};

class VehicleCharRecordingCharacters : public client::characters::CharacterWorld {
 public:
  CClientCharBase* user = nullptr;
  std::map<uint64_t, CClientCharBase*> chars;
  std::vector<std::vector<uint8_t>> sent;

  CClientCharBase* GetUser() override { return user; }
  // Uses its own map, separate from the vehicle world's and keyed by the id alone without the
  // type.
  CClientCharBase* LookupChar(const bxMPID& id) override {
    auto found = chars.find(id.value());
    return found != chars.end() ? found->second : nullptr;
  }
  int32_t getLevel() override { return 0; }
  int32_t getStage() override { return client::characters::kGameStageInGame; }
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase*) override {}
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    sent.emplace_back(bytes, bytes + length);
  }
};

// A vehicle record of the type with seat records; the seats' skills are
// 10 × seat + slot + 1.
struct VehicleCharRecords {
  explicit VehicleCharRecords(uint8_t type, size_t seatCount, int32_t id = 500) {
    vehicle._nDBID = id;
    vehicle._cType = type;
    // Sized once before any address is taken: _seats stores pointers into this vector, and later
    // growth could move the elements and leave them dangling.
    seats.resize(seatCount);
    for (size_t i = 0; i < seatCount; ++i) {
      for (uint32_t slot = 0; slot < zephrin::kSeatSkillCount; ++slot) {
        // Seat 2, slot 3 gets skill 24, so the skill number alone tells a test which seat and slot
        // were read.
        seats[i]._nSkillID[slot] = static_cast<uint32_t>(10 * i + slot + 1);
        seats[i]._nSkillLv[slot] = 1;
      }
      vehicle._seats.push_back(&seats[i]);
    }
  }
  // A copy's _seats would still point into the seats of the object it was copied from.
  VehicleCharRecords(const VehicleCharRecords&) = delete;
  VehicleCharRecords& operator=(const VehicleCharRecords&) = delete;
  ClientVehicleInfo vehicle;
  std::vector<ClientSeatInfo> seats;
};

class VehicleCharTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    RegisterVehicleTestScripts();
    setVehicleWorld(&world_);
    client::characters::setCharacterWorld(&characters_);
    client::characters::setCharKindPoints(&points_);
    // Drops what was logged during the setup, so that error counts start at zero for the test
    // body.
    log_.clear();
  }
  void TearDown() override {
    // The characters are destroyed while the worlds are still installed, since their destructors
    // may ask them. Only then are the global pointers cleared, before the members they refer to
    // end.
    characters_.user = nullptr;
    owned_.clear();
    setVehicleWorld(nullptr);
    client::characters::setCharacterWorld(nullptr);
    client::characters::setCharKindPoints(nullptr);
  }

  // Makes the character known to both worlds under the id.
  template <class Character>
  Character& add(std::unique_ptr<Character> character, uint32_t key) {
    // The reference stays valid after the move below, because only the ownership moves and the
    // character stays at its address.
    Character& c = *character;
    // Replaces an id set earlier and must come before the map entries, which are keyed by it. A
    // test that changes the MPID later has to enter the character again under the new id.
    c.MPID = bxMPID(key, 0);
    world_.chars[{static_cast<uint32_t>(c.getType()), c.MPID.value()}] = &c;
    characters_.chars[c.MPID.value()] = &c;
    owned_.push_back(std::move(character));
    return c;
  }
  CClientCharVehicle& vehicle(VehicleCharRecords& records, uint32_t key) {
    auto made = std::make_unique<CClientCharVehicle>();
    made->initialize(&records.vehicle);
    made->Name = "vehicle" + std::to_string(key);
    return add(std::move(made), key);
  }

  // Searches the full lines, where the level tag stands, and counts a line once however often the
  // text occurs in it.
  int errorLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log_.lines())
      if (line.find("<Error>") != std::string::npos && line.find(text) != std::string::npos)
        ++count;
    return count;
  }

  lua_State* L = nullptr;
  VehicleCharRecordingWorld world_;
  VehicleCharRecordingCharacters characters_;
  VehicleCharKindPoints points_;
  orvix::test::CaptureAppender log_;
  // Destroyed first: the characters go before the worlds they asked.
  std::vector<std::unique_ptr<CClientCharBase>> owned_;
};

}  // namespace cvgame::vehicle::test
