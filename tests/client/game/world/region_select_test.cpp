// The area selection of a skill: its record and mouse operation, the ground
// effect under the mouse by range and mode with the skill's radius, the
// emission track, the scripts' emission parameters, the confirmation at
// the point (a vehicle keeps the selection) and the removal of the effects.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player_appear_fixture.h"
#include "support/temp_dir.h"
#include "zephrin/item_info.h"

namespace cvgame::world::test {
namespace {

using orvix::math::Vector3f;

// Notes the skill uses it is asked for.
template <class Base>
class CastingCharacter : public NotedCharacter<Base> {
 public:
  CastingCharacter(Recorder& recorder, std::string name, const bxMPID& id)
      : NotedCharacter<Base>(recorder, name, id), recorder_(recorder), name_(std::move(name)) {}
  bool useSkillAsAbility(int32_t kind, int32_t value, int32_t skill, int32_t level, int32_t item,
                         CClientCharBase* target, const Vector3f* point, bool quiet) override {
    recorder_.note("use " + name_ + " " + std::to_string(kind) + " " + std::to_string(value) + " " +
                   std::to_string(skill) + " " + std::to_string(level) + " " +
                   std::to_string(item) + " " + (target != nullptr ? "target" : "none") + " " +
                   (point != nullptr ? std::to_string(static_cast<int>(point->x)) : "-") + " " +
                   std::to_string(quiet));
    return true;
  }

 private:
  Recorder& recorder_;
  std::string name_;
};

// A vehicle whose every seat steers and notes its steering flag.
class SteeredCart : public CastingCharacter<CClientCharBase> {
 public:
  using CastingCharacter::CastingCharacter;
  class Seat : public client::characters::VehicleSeat {
   public:
    bool isDriver() const override { return true; }
    bool steers() const override { return true; }
    void setSteering(bool on) override { steering = on; }
    bool steering = false;
  };
  client::characters::VehicleSeat* getSeat(uint8_t) override { return &seat; }
  Seat seat;
};

class RegionSelectTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    registerCharacterClasses();
    potion_.functionId[2] = 25;
    potion_.valueX[2] = 300;
    potion_.valueY[2] = 2;
    GameServices made = services();
    // The skill book holds skill 300 at level 2 only.
    made.hasSkillRecord = [](uint16_t id, uint8_t level) { return id == 300 && level == 2; };
    made.createEffect = [this](const char* name, const Vector3f& at, float scale) {
      recorder_.note("create " + std::string(name) + " " + std::to_string(static_cast<int>(at.x)) +
                     " " + std::to_string(scale));
      return ++lastEffect_;
    };
    made.effectMatrix = [this](int32_t id, const orvix::math::Matrix44f& world) {
      recorder_.note("move " + std::to_string(id) + " " + std::to_string(world.get(0, 0)) + " " +
                     std::to_string(world.get(1, 1)) + " " + std::to_string(world.get(2, 2)) + " " +
                     std::to_string(static_cast<int>(world.get(0, 3))));
    };
    made.deleteEffect = [this](int32_t id, float fade) {
      recorder_.note("delete " + std::to_string(id) + " " + std::to_string(fade));
    };
    made.emissionEffect = [this](const char* name, CClientCharBase* caster, int32_t point,
                                 const Vector3f& at, float speed) {
      recorder_.note("track " + std::string(name) + " " + caster->Name + " " +
                     std::to_string(point) + " " + std::to_string(static_cast<int>(at.x)) + " " +
                     std::to_string(speed));
      return ++lastEffect_;
    };
    made.emissionPoint = [this](const char* name, CClientCharBase* caster, int32_t point,
                                float speed, bool boneAxis, Vector3f& at) {
      recorder_.note("aim " + std::string(name) + " " + caster->Name + " " + std::to_string(point) +
                     " " + std::to_string(speed) + " " + std::to_string(boneAxis) + " " +
                     std::to_string(static_cast<int>(at.z)));
      at = emissionLands_;
      return true;
    };
    made.groundPick = [this](uint32_t kind, Vector3f& hit) {
      recorder_.note("ground " + std::to_string(kind));
      if (!ground_) return false;
      hit = *ground_;
      return true;
    };
    made.itemInfo = [this](uint32_t id) -> const zephrin::ItemInfoClient* {
      return id == 5001 ? &potion_ : nullptr;
    };
    game_ = std::make_unique<CGame>(made);
    ASSERT_EQ(luaL_dostring(lua_, R"(
      REACH = true
      RADIUS = 4
      PARAMS = {"arrow", 3, 12.5, true}
      SKILLEFFECT = {
        testSkillDistance = function(id, level, caster, p)
          return REACH and id == 300 and level == 2 and caster ~= nil and p.x ~= nil
        end,
        getSkillEffectRadius = function(id, level) return RADIUS end,
        getClientEffectEmissionDirParam = function(id, level) return PARAMS end,
      }
    )"),
              0)
        << lua_tostring(lua_, -1);
    user_ = new CastingCharacter<CClientCharUser>(recorder_, "me", bxMPID{1, 1});
    user_->_vDirection = {0, 0, 1};
    game_->setUser(user_);
    recorder_.calls.clear();
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "SKILLEFFECT = nil REACH = nil RADIUS = nil PARAMS = nil"), 0);
    game_.reset();
    HeadlessGameTest::TearDown();
  }
  void run(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // A selection of skill 300 at level 2 from the skill book's slot 5 for
  // the user.
  void select(int32_t type, uint8_t caster = 0x7F) {
    game_->beginRegionSelect(3, 5, (300u << 16) | 2u, 0x82, caster, type);
  }
  // The effect, ground and skill calls, the dialogs' left out.
  std::vector<std::string> calls() {
    std::vector<std::string> seen;
    for (const std::string& call : recorder_.calls)
      for (const char* verb : {"ground ", "create ", "move ", "delete ", "track ", "aim ", "use "})
        if (call.rfind(verb, 0) == 0) seen.push_back(call);
    recorder_.calls.clear();
    return seen;
  }

  zephrin::ItemInfoClient potion_;
  int32_t lastEffect_ = 40;
  std::optional<Vector3f> ground_ = Vector3f(7, 0, 2);
  Vector3f emissionLands_{9, 0, 9};
  CastingCharacter<CClientCharUser>* user_ = nullptr;
};

// (selection type) -> mouse operation; the record keeps every argument.
TEST_F(RegionSelectTest, TheSelectionKeepsItsRecordAndSetsTheModeOfItsType) {
  const struct {
    int32_t type;
    int32_t mode;
  } cases[] = {{1, 11}, {6, 11}, {2, 25}, {5, 28}, {3, 0}, {0, 0}, {7, 0}};
  for (const auto& c : cases) {
    game_->m_nMouseOperation = 0;
    game_->beginRegionSelect(3, (24u << 16) | 0x1234u, 0xABCD0002u, 0x82, 0x7E, c.type);
    EXPECT_EQ(game_->getMouseOperation(), c.mode) << c.type;
    EXPECT_EQ(game_->regionSelectKind(), 3);
    EXPECT_EQ(game_->m_regionSelection.sourceValue, 0x1234);
    EXPECT_EQ(game_->m_regionSelection.sourceKind, 24);
    EXPECT_EQ(game_->m_regionSelection.skillKey, 0xABCD0002u);
    EXPECT_EQ(game_->m_regionSelection.targetRules, 0x82);
    EXPECT_EQ(game_->m_regionSelection.casterKind, 0x7E);
  }
  game_->endRegionSelect();
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->regionSelectKind(), 0);
}

// (mode, in range) -> the effect made at the point with the radius; the
// ground under the mouse with contact kind 1, the emission's point in 28
// with the emission track made once.
TEST_F(RegionSelectTest, TheEffectIsNamedByRangeAndMode) {
  const struct {
    int32_t type;
    bool reach;
    std::vector<std::string> calls;
  } cases[] = {
      {2, true, {"ground 1", "create region_select 7 4.000000"}},
      {2, false, {"ground 1", "create forbid_select 7 4.000000"}},
      {5,
       true,
       {"aim arrow me 3 12.500000 1 1", "create targetselect02 9 4.000000",
        "track emission_track me 3 9 12.500000"}},
      {5,
       false,
       {"aim arrow me 3 12.500000 1 1", "create forbid_select 9 4.000000",
        "track emission_track me 3 9 12.500000"}},
  };
  for (const auto& c : cases) {
    run(std::string("REACH = ") + (c.reach ? "true" : "false"));
    select(c.type);
    EXPECT_EQ(calls(), c.calls) << c.type << " " << c.reach;
    game_->endRegionSelect();
    calls();
    EXPECT_EQ(game_->m_regionEffects.effectId, -1);
  }
}

// The shown effect again is moved: scaled (r, 1, r) at the new point; a
// change of range replaces it; the track is made only once.
TEST_F(RegionSelectTest, TheSameEffectMovesAndAnotherReplacesIt) {
  select(5);
  calls();
  emissionLands_ = {11, 0, 3};
  game_->updateRegionSelectEffect();
  EXPECT_EQ(calls(), (std::vector<std::string>{"aim arrow me 3 12.500000 1 1",
                                               "move 41 4.000000 1.000000 4.000000 11"}));
  run("REACH = false RADIUS = 6");
  game_->updateRegionSelectEffect();
  EXPECT_EQ(calls(), (std::vector<std::string>{"aim arrow me 3 12.500000 1 1", "delete 41 0.000000",
                                               "create forbid_select 11 6.000000"}));
  EXPECT_EQ(game_->m_regionEffects.name, "forbid_select");
  EXPECT_DOUBLE_EQ(game_->m_regionEffects.radius, 6.0);
  // Every frame in mode 28 the update runs.
  game_->update(0, 0.016f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"aim arrow me 3 12.500000 1 1",
                                               "move 43 6.000000 1.000000 6.000000 11"}));
  game_->clearRegionSelectEffects();
  EXPECT_EQ(calls(), (std::vector<std::string>{"delete 42 0.000000", "delete 43 0.000000"}));
  EXPECT_EQ(game_->m_regionEffects.name, "");
  game_->clearRegionSelectEffects();
  EXPECT_TRUE(calls().empty()) << "nothing left to remove";
}

// A radius that is no positive number shows only the out-of-range effect,
// at its own size, and moves it rather than making it again.
TEST_F(RegionSelectTest, ARadiusThatIsNoPositiveNumberShowsOnlyTheOutOfRangeEffect) {
  for (const char* radius : {"0/0", "1/0", "0", "-2", "'wide'", "nil"}) {
    run(std::string("REACH = true RADIUS = ") + radius);
    select(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ground 1", "create forbid_select 7 1.000000"}))
        << radius;
    game_->updateRegionSelectEffect();
    EXPECT_EQ(calls(), (std::vector<std::string>{"ground 1", "move " + std::to_string(lastEffect_) +
                                                                 " 1.000000 1.000000 1.000000 7"}))
        << radius;
    game_->endRegionSelect();
    calls();
  }
}

// (the scripts' functions missing or raising) -> what shows: no answer of
// the range test is out of range, no radius shows the out-of-range effect
// at its own size, no emission parameters show nothing.
TEST_F(RegionSelectTest, MissingOrRaisingScriptsShowTheOutOfRangeEffectOrNothing) {
  const struct {
    const char* script;
    int32_t type;
    std::vector<std::string> calls;
  } cases[] = {
      {"SKILLEFFECT.testSkillDistance = nil", 2, {"ground 1", "create forbid_select 7 4.000000"}},
      {"SKILLEFFECT.testSkillDistance = function() error('range') end",
       2,
       {"ground 1", "create forbid_select 7 4.000000"}},
      {"SKILLEFFECT.testSkillDistance = function() return 1 end",
       2,
       {"ground 1", "create forbid_select 7 4.000000"}},
      {"SKILLEFFECT.getSkillEffectRadius = nil",
       2,
       {"ground 1", "create forbid_select 7 1.000000"}},
      {"SKILLEFFECT.getSkillEffectRadius = function() error('radius') end",
       2,
       {"ground 1", "create forbid_select 7 1.000000"}},
      {"SKILLEFFECT.getClientEffectEmissionDirParam = function() error('aim') end", 5, {}},
      {"SKILLEFFECT = nil", 2, {"ground 1", "create forbid_select 7 1.000000"}},
  };
  for (const auto& c : cases) {
    run(R"(
      SKILLEFFECT = {
        testSkillDistance = function() return true end,
        getSkillEffectRadius = function() return 4 end,
        getClientEffectEmissionDirParam = function() return {"arrow", 3, 12.5, true} end,
      }
    )");
    run(c.script);
    log_.clear();
    select(c.type);
    EXPECT_EQ(calls(), c.calls) << c.script;
    const bool raised = std::string(c.script).find("error(") != std::string::npos;
    EXPECT_EQ(log_.contains("[LUA]error occurred"), raised) << c.script;
    game_->endRegionSelect();
    calls();
  }
}

// Nothing shows without a user, in another mode, for a skill the table
// lacks, without ground under the mouse or without the scripts' answer.
TEST_F(RegionSelectTest, WithoutSkillPointOrModeNothingShows) {
  game_->beginRegionSelect(3, 5, (301u << 16) | 2u, 0, 0x7F, 2);
  EXPECT_TRUE(calls().empty()) << "no record";
  ground_.reset();
  select(2);
  EXPECT_EQ(calls(), std::vector<std::string>{"ground 1"});
  game_->m_nMouseOperation = 11;
  game_->updateRegionSelectEffect();
  EXPECT_TRUE(calls().empty()) << "mode 11";
  run("SKILLEFFECT.getClientEffectEmissionDirParam = nil");
  select(5);
  EXPECT_TRUE(calls().empty()) << "no parameters";
  EXPECT_EQ(game_->m_regionEffects.effectId, -1);
}

// The parameters must be (string, integer, number, boolean): anything else
// gives no point.
TEST_F(RegionSelectTest, MistypedEmissionParametersGiveNoPoint) {
  const struct {
    const char* params;
    bool point;
  } cases[] = {{"{'arrow', 3, 12.5, true}", true},
               {"{'arrow', 0, 1, false}", true},
               {"nil", false},
               {"'arrow'", false},
               {"{4, 3, 12.5, true}", false},
               {"{'arrow', 3.5, 12.5, true}", false},
               {"{'arrow', '3', 12.5, true}", false},
               {"{'arrow', 3, 'fast', true}", false},
               {"{'arrow', 3, 12.5, 1}", false},
               {"{'arrow', 3, 12.5}", false}};
  for (const auto& c : cases) {
    run(std::string("PARAMS = ") + c.params);
    Vector3f point;
    CGame::EmissionParams params;
    EXPECT_EQ(game_->getEmissionTarget(300, 2, user_, point, params), c.point) << c.params;
    if (c.point) {
      EXPECT_EQ(point.x, 9.0f);
    }
  }
  Vector3f point;
  CGame::EmissionParams params;
  EXPECT_FALSE(game_->getEmissionTarget(300, 2, nullptr, point, params)) << "no caster";
  run("PARAMS = {'arrow', 3, 12.5, true}");
  emissionLands_ = {std::nanf(""), 0, 9};
  EXPECT_FALSE(game_->getEmissionTarget(300, 2, user_, point, params)) << "no finite point";
}

// The confirmation uses the skill at the point (ground contact kind 2) and
// ends the selection; an item's skill is its function 25's; a vehicle
// keeps the selection open.
TEST_F(RegionSelectTest, ConfirmingUsesTheSkillAtThePointAndAVehicleKeepsTheSelection) {
  select(2);
  calls();
  game_->confirmRegionSelect();
  EXPECT_EQ(calls(), (std::vector<std::string>{"ground 2", "use me 0 5 300 2 0 none 7 0",
                                               "delete 41 0.000000"}));
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->regionSelectKind(), 0);

  game_->beginRegionSelect(3, (24u << 16) | 9u, 5001, 0, 0x7F, 2);
  calls();
  game_->confirmRegionSelect();
  EXPECT_EQ(calls(), (std::vector<std::string>{"ground 2", "use me 24 9 300 2 5001 none 7 0",
                                               "delete 42 0.000000"}));
  game_->beginRegionSelect(3, (24u << 16) | 9u, 5002, 0, 0x7F, 2);
  calls();
  game_->confirmRegionSelect();
  EXPECT_TRUE(calls().empty()) << "an unknown item";
  EXPECT_EQ(game_->getMouseOperation(), 25);

  auto* cart = new SteeredCart(recorder_, "cart", bxMPID{30, 8});
  game_->addVehicle(cart);
  user_->_mpidVehicle = cart->MPID;
  user_->_cSeatPos = 0;
  select(5, 0x7D);
  calls();
  game_->confirmRegionSelect();
  EXPECT_TRUE(cart->seat.steering) << "the steering seat aims by the mouse";
  EXPECT_EQ(calls(), (std::vector<std::string>{"aim arrow cart 3 12.500000 1 1",
                                               "use cart 0 5 300 2 0 none 9 0"}));
  EXPECT_EQ(game_->getMouseOperation(), 28) << "the vehicle keeps the selection";
  EXPECT_EQ(game_->regionSelectKind(), 3);
  user_->_mpidVehicle = bxMPID{};
  game_->confirmRegionSelect();
  EXPECT_TRUE(calls().empty()) << "no vehicle, no caster";
}

// The skill book is the one source of skill records: a game whose book
// answers no record neither shows nor confirms a selection.
TEST_F(RegionSelectTest, WithoutTheSkillBooksRecordNothingShowsOrIsUsed) {
  GameServices bookless = services();
  bookless.groundPick = [this](uint32_t kind, Vector3f& hit) {
    recorder_.note("ground " + std::to_string(kind));
    hit = Vector3f(1, 0, 1);
    return true;
  };
  game_ = std::make_unique<CGame>(bookless);
  user_ = new CastingCharacter<CClientCharUser>(recorder_, "me", bxMPID{1, 1});
  game_->setUser(user_);
  calls();
  select(2);
  EXPECT_TRUE(calls().empty()) << "no effect without a record";
  game_->confirmRegionSelect();
  EXPECT_TRUE(calls().empty()) << "no use without a record";
  EXPECT_EQ(game_->getMouseOperation(), 25) << "the selection stays";
}

}  // namespace
}  // namespace cvgame::world::test
