// An owner's shown companions over monster records of a written mob.xml:
// the creation step of the pet and lansquenet slots (a new pet, the same
// pet refreshed, the spare brought back), its body of the record's look
// under the parent node, the two-flag visibility setter; the character
// classes the factory makes by kind; and the NPC's and the mercenary's
// type and race from their monster records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "char_texts_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/characters/display_figure.h"
#include "client/data/data_writer.h"
#include "client/data/mob_db.h"
#include "fresh_data_tables.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMercenary;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::ClientCharFactory;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::engine::Group;
using orvix::math::Vector3f;
using Lines = std::vector<std::string>;

// A world that answers the NPC information of one database id.
class MobWorld : public KindWorld {
 public:
  client::characters::NpcWorldInfo info;
  uint32_t infoDBID = 0;
  const client::characters::NpcWorldInfo* npcInfo(uint32_t dbid) override {
    return dbid == infoDBID ? &info : nullptr;
  }
};

// Monster 5 a wolf of look 1, race 3; monster 6 of look 2 with a name of
// all 30 bytes; monster 7 type 4, sub type 2, race 9. Look 1 and 2 have
// model files, look 2 a scale of 0.5.
class CharPetTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    UseEngineSimpleCharacter();
    registerEffectTextNodes();
    static const bool records = [this] {
      zephrin::registerMobRecords(L);
      return true;
    }();
    (void)records;
    client::characters::setCharacterWorld(&mobs_);
    ownersGroup_ = group();
    petGroup_ = group();
    owner_ = std::make_unique<CClientCharPlayer>(client::characters::kCreateWorld);
    ASSERT_TRUE(mount_.mounted());
    std::ofstream(disk_.path() / "mob.xml") << cvdata::test::dataXml(
        {{"mobbase", {{"id", "5"}, {"name", "Wolf"}, {"lookat", "1"}, {"race", "3"}}},
         {"mobbase", {{"id", "6"}, {"name", std::string(30, 'n')}, {"lookat", "2"}}},
         {"mobbase",
          {{"id", "7"}, {"name", "Imp"}, {"type", "4"}, {"subtype", "2"}, {"race", "9"}}}});
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"1\" file=\"/data/char/wolf.charsimple\"/>"
        "<look id=\"2\" file=\"/data/char/cat.charsimple\" scale=\"0.5\" "
        "effectscale=\"1.5\"/></root>"));
    owner().MPID = orvix::kernel::bxMPID{40, 1};
    owner()._vPosition = Vector3f(3.0f, 0.0f, 4.0f);
    owner()._afSpeed[0] = 0.7f;
    owner()._afSpeed[1] = 1.5f;
    owner()._afSpeed[2] = 2.2f;
    owner()._parentNode = ownersGroup_.get();
  }
  void TearDown() override {
    owner_.reset();
    CClientCharBase::clearEffectTexts();
    client::characters::ResetCharModelConfigForTest();
    KindTest::TearDown();
  }
  static const cvdata::MobInfoClient& mob(uint32_t id) {
    return cvdata::CMobDB::instance().getMobInfo(id);
  }
  static orvix::utils::AutoRef<Group> group() {
    return orvix::utils::AutoRef<Group>(q5Kernel_CreateObject("Group"));
  }
  static bool hangsIn(const Group* group, const CClientCharBase* character) {
    for (const auto& child : group->children())
      if (character->_transform != nullptr && child.get() == character->_transform.get())
        return true;
    return false;
  }
  // The model file of the look the pet shows.
  static std::string modelFile(const CClientCharPet* pet) {
    const char* file =
        pet->_pModelConfig != nullptr ? pet->_pModelConfig->_xmlNode.Attribute("file") : nullptr;
    return file != nullptr ? file : "";
  }

  FreshDataTables tables_;
  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  MobWorld mobs_;
  CClientCharPlayer& owner() { return *owner_; }

  orvix::utils::AutoRef<Group> ownersGroup_;
  orvix::utils::AutoRef<Group> petGroup_;
  std::unique_ptr<CClientCharPlayer> owner_;
};

// Each slot: a new pet of the owner (speeds of kinds 0 to 2, place, MPID,
// master) with the record's look under the given node, the given name or
// the record's, and the three values and the owner's database id.
TEST_F(CharPetTest, TheCreationStepMakesThePetOfTheSlot) {
  struct Case {
    bool second;
    const char* name;  // given; null: none
    const char* shownName;
    int32_t charType;
  };
  const Case cases[] = {
      {false, "Rex", "Rex", client::characters::CHARTYPE_PET},
      {true, nullptr, "Wolf", client::characters::CHARTYPE_LANSQUENET},
      {false, "", "Wolf", client::characters::CHARTYPE_PET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownName);
    CClientCharPlayer owner(client::characters::kCreateWorld);
    mobs_.showAll = true;
    points_.strings["PET_PRIFIX8"] = "";
    owner.MPID = this->owner().MPID;
    owner._vPosition = this->owner()._vPosition;
    std::copy(std::begin(this->owner()._afSpeed), std::end(this->owner()._afSpeed), owner._afSpeed);
    points_.take();
    CClientCharPet* pet =
        owner.showPet(&mob(5), 600, 7, 70000, 9001, c.name, petGroup_.get(), c.second);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(c.second ? owner.getSecondPet() : owner.GetPetShow(), pet);
    EXPECT_EQ(c.second ? owner.GetPetShow() : owner.getSecondPet(), nullptr);
    EXPECT_EQ(pet->_nCharType, c.charType);
    EXPECT_EQ(pet->_pMaster, &owner);
    EXPECT_EQ(pet->MasterMPID, owner.MPID);
    EXPECT_EQ(pet->_nMasterDBID, 9001u);
    EXPECT_EQ(pet->_vPosition, owner._vPosition);
    // Kind 1 is the pet's factor.
    EXPECT_FLOAT_EQ(pet->_afSpeed[0], 0.7f);
    EXPECT_FLOAT_EQ(pet->_fSpeedScale, 1.5f);
    EXPECT_FLOAT_EQ(pet->_afSpeed[2], 2.2f);
    EXPECT_EQ(pet->Name, c.shownName);
    EXPECT_EQ(pet->getLook(), 1u);
    EXPECT_EQ(modelFile(pet), "/data/char/wolf.charsimple");
    ASSERT_NE(pet->_transform, nullptr);
    EXPECT_EQ(pet->_modelNode->userData(), pet);
    EXPECT_TRUE(hangsIn(petGroup_.get(), pet));
    EXPECT_EQ(pet->_nPetShowValue, 600u);
    EXPECT_EQ(pet->_cPetShowByte, 7u);
    EXPECT_EQ(pet->_nPetShowValue2, 70000u);
    EXPECT_EQ(points_.take(), Lines{});
    // The head text was made for the shown pet, with its name.
    ASSERT_NE(pet->_aSceneNodes[0], nullptr);
    EXPECT_EQ(pet->_aSceneNodes[0]->getShow(), 1);
    EXPECT_EQ(dynamic_cast<orvix::engine::Ntextsegment&>(*pet->_aSceneNodes[0]).getText(),
              c.shownName);
  }
  // The owner took its pets along.
  EXPECT_TRUE(petGroup_->children().empty());
}

// The same slot again refreshes its pet, moved to the owner's node when
// none is given; a hidden pet comes back from the spare, hidden until its
// visibility is set; a record that is not there changes nothing.
TEST_F(CharPetTest, TheSlotsPetIsRefreshedAndTheSpareComesBack) {
  CClientCharPet* pet = owner().showPet(&mob(5), 1, 1, 1, 9001, "Rex", petGroup_.get(), false);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->_vScale, Vector3f(1.0f, 1.0f, 1.0f));
  owner()._vPosition = Vector3f(-8.0f, 0.0f, 1.0f);
  CClientCharPet* again = owner().showPet(&mob(6), 2, 3, 4, 9002, nullptr, nullptr, false);
  EXPECT_EQ(again, pet);
  EXPECT_EQ(pet->_vScale, Vector3f(0.5f, 0.5f, 0.5f)) << "the look's scale is the pet's";
  EXPECT_EQ(pet->_vPosition, Vector3f(3.0f, 0.0f, 4.0f)) << "a pet kept stays where it is";
  EXPECT_EQ(modelFile(pet), "/data/char/cat.charsimple");
  EXPECT_EQ(pet->Name, std::string(30, 'n'));
  EXPECT_EQ(pet->_nPetShowValue2, 4u);
  EXPECT_EQ(pet->_nMasterDBID, 9002u);
  EXPECT_FALSE(hangsIn(petGroup_.get(), pet));
  EXPECT_TRUE(hangsIn(ownersGroup_.get(), pet));

  owner().HidePetShow(0, false);
  EXPECT_EQ(owner()._pPetShowSpare, pet);
  EXPECT_FALSE(hangsIn(ownersGroup_.get(), pet));
  EXPECT_EQ(owner().showPet(&mob(5), 1, 1, 1, 9001, "Rex", petGroup_.get(), false), pet);
  EXPECT_EQ(owner().GetPetShow(), pet);
  EXPECT_EQ(owner()._pPetShowSpare, nullptr);
  EXPECT_FALSE(hangsIn(petGroup_.get(), pet)) << "hidden until shown";
  pet->setPetShowVisible(true, 1);
  EXPECT_TRUE(hangsIn(petGroup_.get(), pet));
  EXPECT_FALSE(hangsIn(ownersGroup_.get(), pet));

  EXPECT_EQ(owner().showPet(nullptr, 1, 1, 1, 1, "x", nullptr, true), nullptr);
  EXPECT_EQ(owner().getSecondPet(), nullptr);
  EXPECT_EQ(owner()._pLansquenetSpare, nullptr);
}

// The pet slot's pet glows by its quality (4 to 6) at its look's effect
// scale; a new quality fades the old glow out first, and a quality below 4
// only ends it. The lansquenet slot shows no glow.
TEST_F(CharPetTest, APetGlowsByItsQuality) {
  struct Step {
    uint32_t mob;
    uint8_t quality;
    bool second;
    Lines effects;
  };
  const Step steps[] = {
      {5, 6, false, {"addEffectAtOrigin petquality6 1.00 -> 100"}},
      {6, 4, false, {"stopEffect 100 0.5", "addEffectAtOrigin petquality4 1.50 -> 101"}},
      {6, 3, false, {"stopEffect 101 0.5"}},
      {5, 3, false, {}},
      {5, 5, true, {}},
      {5, 7, false, {}},
  };
  points_.nextEffect = 100;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.mob) + "/" + std::to_string(step.quality));
    points_.take();
    ASSERT_NE(owner().showPet(&mob(step.mob), 1, 1, 1, 9001, "Rex", petGroup_.get(), step.second,
                              step.quality),
              nullptr);
    Lines effects;
    for (const std::string& line : points_.take())
      if (line.rfind("addEffectAtOrigin", 0) == 0 || line.rfind("stopEffect", 0) == 0)
        effects.push_back(line);
    EXPECT_EQ(effects, step.effects);
  }
  EXPECT_EQ(owner().GetPetShow()->_nPetQualityEffect, 0u);
}

// (shown before, model, name) -> hanging in the node, the name flag and
// the refreshes; the same model flag again only refreshes. The refresh
// decides the name flag: with every name shown, a shown pet shows its name
// and a hidden one none, whatever the name argument said. The stall look
// refreshed after the head text hides a pet's stall line, which the head
// text of a shown one had shown.
TEST_F(CharPetTest, TheVisibilitySetterTakesTheModelAndTheName) {
  struct Case {
    bool before, model;
    int32_t name;
    bool hangs;
    uint8_t nameShown;
    size_t texts;  // hiding a shown pet clears the floating texts
  };
  const Case cases[] = {
      {true, false, 0, false, 0, 0},
      {false, true, 1, true, 1, 1},
      {true, true, 5, true, 1, 1},
      {false, false, 1, false, 0, 1},
  };
  mobs_.showAll = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + std::to_string(c.model) + std::to_string(c.name));
    CClientCharPet* pet = owner().showPet(&mob(5), 1, 1, 1, 1, "Rex", petGroup_.get(), false);
    ASSERT_NE(pet, nullptr);
    pet->setVisible(c.before);
    points_.take();
    CClientCharBase::clearEffectTexts();
    owner().AddEffectText("4", -1, 0);
    markHeadText(*pet);
    pet->setPetShowVisible(c.model, c.name);
    EXPECT_EQ(hangsIn(petGroup_.get(), pet), c.hangs);
    EXPECT_EQ(pet->_bVisible, c.model ? 1 : 0);
    EXPECT_TRUE(headTextRefreshed(*pet));
    EXPECT_EQ(pet->_bHeadNameShown, c.nameShown);
    const auto& stallLine = pet->_aSceneNodes[2];
    EXPECT_TRUE(stallLine == nullptr || stallLine->getShow() == 0);
    EXPECT_EQ(points_.take(), Lines{});
    EXPECT_EQ(client::characters::effectTextCount(), c.texts);
  }
}

// Kind -> class, type and name; a value outside the kinds is a player, and
// every kind's default figure is a display figure of that kind.
TEST_F(CharPetTest, TheFactoryMakesTheClassOfEachKind) {
  struct Case {
    ClientCharKind kind;
    const char* name;
    int32_t charType;
    int32_t type;
  };
  const Case cases[] = {
      {ClientCharKind::Player, "CClientCharPlayer", client::characters::CHARTYPE_PLAYER, 1},
      {ClientCharKind::User, "CClientCharUser", client::characters::CHARTYPE_USER, 1},
      {ClientCharKind::Npc, "CClientCharNPC", client::characters::CHARTYPE_NPC, 2},
      {ClientCharKind::Pet, "CClientCharPet", client::characters::CHARTYPE_PET, 3},
      {ClientCharKind::Mercenary, "CClientCharMercenary", client::characters::CHARTYPE_MERCENARY,
       7},
      {static_cast<ClientCharKind>(9), "CClientCharPlayer", client::characters::CHARTYPE_PLAYER, 1},
  };
  // The vehicle's class lives above the characters: no character of that
  // kind, one Error line, and a display figure of the kind all the same.
  {
    orvix::test::CaptureAppender log;
    EXPECT_STREQ(client::characters::ClientCharKindName(ClientCharKind::Vehicle),
                 "CClientCharVehicle");
    EXPECT_EQ(
        ClientCharFactory::makeCharacter(ClientCharKind::Vehicle, client::characters::kCreateWorld),
        nullptr);
    const auto lines = log.messages();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return line.find("[ClientCharFactory::makeCharacter]") !=
                                     std::string::npos;
                            }),
              1);
    std::unique_ptr<client::characters::ClientCharFigure> figure =
        ClientCharFactory::make(ClientCharKind::Vehicle);
    ASSERT_NE(dynamic_cast<DisplayFigure*>(figure.get()), nullptr);
    EXPECT_EQ(figure->kind(), ClientCharKind::Vehicle);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(client::characters::ClientCharKindName(c.kind), c.name);
    std::unique_ptr<CClientCharBase> made =
        ClientCharFactory::makeCharacter(c.kind, client::characters::kCreateWorld);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_nCharType, c.charType);
    EXPECT_EQ(made->getType(), c.type);
    std::unique_ptr<client::characters::ClientCharFigure> figure = ClientCharFactory::make(c.kind);
    ASSERT_NE(dynamic_cast<DisplayFigure*>(figure.get()), nullptr);
    const int32_t index = static_cast<int32_t>(c.kind);
    EXPECT_EQ(figure->kind(),
              index < client::characters::kClientCharKindCount ? c.kind : ClientCharKind::Player);
  }
}

// The NPC's type, sub type and race come from the monster record of its
// information (none without information; monster 1's race); the
// mercenary's from the record its own record names.
TEST_F(CharPetTest, MonsterRecordsGiveTypeAndRace) {
  mobs_.infoDBID = 300;
  mobs_.info.monsterId = 7;
  CClientCharNPC npc;
  npc.setDBID(300);
  EXPECT_EQ(npc.getMobType(), 4);
  EXPECT_EQ(npc.getMobSubType(), 2);
  npc.setRaceFromMob();
  EXPECT_EQ(npc.getRace(), 9u);
  CClientCharNPC stranger;
  stranger.setDBID(301);
  EXPECT_EQ(stranger.getMobType(), 0);
  EXPECT_EQ(stranger.getMobSubType(), 0);

  struct Case {
    uint32_t monster;
    const char* name;
    int32_t type;
    uint32_t race;
  };
  for (const Case& c : {Case{5, "Wolf", 0, 3}, Case{7, "Imp", 4, 9}}) {
    SCOPED_TRACE(c.name);
    CClientCharMercenary mercenary;
    std::vector<uint8_t> record(83, 0);
    std::memcpy(record.data() + 4, &c.monster, sizeof c.monster);
    ASSERT_TRUE(mercenary.setMercData(record));
    EXPECT_STREQ(mercenary.getMobBaseInfo().name, c.name);
    EXPECT_EQ(mercenary.getMobType(), c.type);
    EXPECT_EQ(mercenary.getRace(), c.race);
    // The scripts read the same record.
    luabind::globals(L)["A"] = mercenary._objActor;
    ASSERT_TRUE(run(
        "local r = A._pUnit:getMobBaseInfo() probe = r.Name .. ' ' .. r.Type .. ' ' .. r.Race"));
    EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["probe"]),
              std::string(c.name) + " " + std::to_string(c.type) + " " + std::to_string(c.race));
  }
  ASSERT_TRUE(run("A = nil probe = nil"));
}

// An npc.xml row's values as the NPC reads them: the monster record from
// the upper half of value 1 (its lower half is not part of it), the
// function word from value 2.
TEST_F(CharPetTest, NpcInformationFromItsRowValues) {
  struct Case {
    int32_t value1, value2, description;
    uint16_t monster;
    int32_t mobType;
  };
  const Case cases[] = {
      {0x00070003, 0x21, 4, 7, 4},
      {0x00050000, 0, 0, 5, 0},
      {0x0000FFFF, -1, 2, 0, 0},
      {static_cast<int32_t>(0xFFFF0001u), 7, 1, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value1);
    mobs_.infoDBID = 300;
    mobs_.info = client::characters::MakeNpcWorldInfo(c.value1, c.value2, c.description, 1.5f);
    EXPECT_EQ(mobs_.info.monsterId, c.monster);
    EXPECT_EQ(mobs_.info.kind, static_cast<uint32_t>(c.description));
    CClientCharNPC npc;
    npc.setDBID(300);
    EXPECT_EQ(npc.getNPCFunctionId(), static_cast<uint32_t>(c.value2));
    EXPECT_EQ(npc.getMobType(), c.mobType);
    EXPECT_FLOAT_EQ(npc.getBodyWidth(), 1.5f);
  }
}

}  // namespace
}  // namespace cvchars::test
