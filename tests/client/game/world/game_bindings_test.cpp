// The game object's script side: the constant tables, the NPC lookups,
// the bare requests, the map-entry bootstrap with and without its script
// globals, and the frame values that scripts set.
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_npc.h"
#include "client/game/world/team_info_update.h"
#include "client/view/engine_services.h"
#include "client/view/my_view.h"
#include "game_fixture.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/kernel_script.h"
#include "script/math_script.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"
#include "zephrin/item_script.h"

namespace cvgame::world::test {
namespace {

using orvix::math::Vector3f;

// Lets each test run Lua text through evaluate() and compare the answer as a string, while the C++
// side reads or prepares the same game object directly. Registrations and globals stay in the Lua
// state, so SetUp adds only what is absent and TearDown removes globals the tests define.
class GameBindingsTest : public HeadlessGameTest {
 protected:
  // Registration comes in two guarded parts. The math types are added only if the global Vector3f
  // is nil, so a state that already has them is not registered twice.
  void SetUp() override {
    HeadlessGameTest::SetUp();
    lua_getfield(lua_, LUA_GLOBALSINDEX, "Vector3f");
    const bool math = !lua_isnil(lua_, -1);
    // lua_getfield pushes a value even when it is nil, so the pop is needed in both cases to keep
    // the stack level.
    lua_pop(lua_, 1);
    if (!math) orvix::script::regMathTypes(lua_);
    // A function-local static is initialised once per process, so the lambda runs in the first
    // test's SetUp and is skipped afterwards. Later tests depend on lua_ still holding what that
    // first run registered.
    static const bool characters = [this] {
      orvix::script::regKernelFunctions(lua_);
      client::characters::regActorLua();
      client::characters::regCharacterLua();
      client::characters::regClientNPCLua();
      registerGameCharFunctions();
      return true;
    }();
    (void)characters;
  }
  // The NPC "Warden", id (7, 3), database id 4021, in the game's NPC map.
  void addWarden() {
    // The two ids are deliberately different keys: tests find this NPC by MPID (7, 3) and by
    // database id 4021, and use neighbours such as (7, 4) and 4022 as misses.
    auto* npc = new client::characters::CClientCharNPC;
    npc->MPID = bxMPID{7, 3};
    npc->setDBID(4021);
    npc->Name = "Warden";
    game_->addNPC(npc);
  }
  // The log lines but the script runner's own.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the beginning, so this drops lines that start
    // with the runner's prefix and keeps a line that merely contains it further on.
    for (const std::string& message : log_.messages())
      if (message.rfind("[LuaUtil::DoFile]", 0) != 0) out.push_back(message);
    return out;
  }
  void TearDown() override {
    // These globals would otherwise reach the next test: a left-over EnterMap or InitMapPos would
    // spoil the case that expects neither, and runs would start counting above zero.
    evaluate("EnterMap = nil InitMapPos = nil runs = nil entered = nil Sociality = nil return 0");
    HeadlessGameTest::TearDown();
  }
};

TEST_F(GameBindingsTest, ConstantTables) {
  EXPECT_EQ(evaluate("return MOUSEOPERATION.MOUSEOPERATION_COUNT .. ' ' .. "
                     "MOUSEOPERATION.MOUSEOPERATION_SIGN_ITEM .. ' ' .. "
                     "MOUSEOPERATION.MOUSEOPERATION_PKVERBAL"),
            "32 26 24");
  EXPECT_EQ(evaluate("return CURSORTYPE.CURSORTYPE_COUNT .. ' ' .. "
                     "OPERATE_MODE.OPERATE_MODE_EDIT_MANOR .. ' ' .. KEY_FLAG.KEYFLAG_RB"),
            "46 2 32");
  // The table holds 27 names although MOUSEOPERATION_COUNT is 32, and that constant is itself one
  // of the 27. The numbering therefore has gaps, and the count cannot be used as the number of
  // entries.
  EXPECT_EQ(evaluate("local n = 0 for _ in pairs(MOUSEOPERATION) do n = n + 1 end return n"), "27");
  EXPECT_EQ(evaluate("return tostring(q5Image ~= nil and CGame ~= nil)"), "true");
}

TEST_F(GameBindingsTest, PositiveAxisOutsideOneToFourStays) {
  // A valid axis is set first, so that a refused value shows as POSITIVE_AXIS_Z staying in place.
  // The tries are the neighbours of the range, 0 and 5, a negative, and 4.5e9, which does not fit
  // in 32 bits.
  evaluate("SetPositiveAxis(POSITIVE_AXIS_Z) return 0");
  for (const char* value : {"0", "5", "-1", "4.5e9"}) {
    evaluate(std::string("SetPositiveAxis(") + value + ") return 0");
    EXPECT_EQ(game_->positiveAxis(), POSITIVE_AXIS_Z) << value;
  }
}

TEST_F(GameBindingsTest, NpcLookupsGiveNilForUnknownIds) {
  addWarden();
  EXPECT_EQ(evaluate("return g_pClientGame:LookupNpcByDbID(4021).Name"), "Warden");
  // The misses differ from the Warden's ids by one. For the MPID only the index changes, (7, 4)
  // against (7, 3), so a lookup that compared the key alone would fail here.
  EXPECT_EQ(evaluate("return tostring(g_pClientGame:LookupNpcByDbID(4022))"), "nil");
  EXPECT_EQ(evaluate("return g_pClientGame:LookupNpcByMPID(MPID(7, 3)).Name"), "Warden");
  EXPECT_EQ(evaluate("return tostring(g_pClientGame:LookupNpcByMPID(MPID(7, 4)))"), "nil");
}

// One record is stored three times with only the map changed between the copies: ids 40 and 12 are
// on map 3, id 41 on map 4.
TEST_F(GameBindingsTest, NpcInformationRecordsByIdAndByMap) {
  zephrin::NPC_In_Map record;
  record.nNPCType = 25;
  record.sName = "Ferryman";
  record.nMapID = 3;
  record.fPosX = 1.5f;
  record.fPosZ = -2.0f;
  record.fPosY = 7.25f;
  game_->m_mapNPCInfo[40] = record;
  record.nMapID = 4;
  game_->m_mapNPCInfo[41] = record;
  record.nMapID = 3;
  game_->m_mapNPCInfo[12] = record;
  // The script's field named MPID reads nMapID, which is why the third value is 3. The position is
  // printed in the order x, z, y, so 7.25 at the end is the height.
  EXPECT_EQ(evaluate("local r = g_pClientGame:GetNPCInfo(40)\n"
                     "return r.sName .. ' ' .. r.nNPCType .. ' ' .. r.MPID .. ' ' .. r.fPosX .. "
                     "' ' .. r.fPosZ .. ' ' .. r.fPosY"),
            "Ferryman 25 3 1.5 -2 7.25");
  // An id the table lacks answers a cleared record, which the table does
  // not take.
  EXPECT_EQ(evaluate("local r = g_pClientGame:GetNPCInfo(39)\n"
                     "return '[' .. r.sName .. '] ' .. r.nNPCType .. ' ' .. r.MPID .. ' ' .. "
                     "r.fPosX .. ' ' .. r.fPosZ .. ' ' .. r.fPosY"),
            "[] 0 0 0 0 0");
  // Guards against a lookup through the map's operator[], which would insert an empty record for
  // 39 and so change later listings.
  EXPECT_EQ(game_->m_mapNPCInfo.count(39), 0u);
  // The records are read-only to the scripts.
  EXPECT_EQ(evaluate("return tostring(pcall(function() g_pClientGame:GetNPCInfo(40).sName = 'x' "
                     "end))"),
            "false");
  // The assignment raised an error, so pcall gave false; this checks as well that the name was not
  // changed before the error.
  EXPECT_EQ(game_->m_mapNPCInfo[40].sName, "Ferryman");
  // The list is filled from index 1 in ascending id order: 12 comes before 40 although 40 was
  // stored first, and 41 is left out because it is on map 4.
  EXPECT_EQ(evaluate("local t = {} g_pClientGame:getNPCListInMap(3, t)\n"
                     "return #t .. ' ' .. t[1] .. ' ' .. t[2]"),
            "2 12 40");
  // A second argument that is not a table is ignored without a script error; an error would keep
  // 'quiet' from being returned.
  EXPECT_EQ(evaluate("g_pClientGame:getNPCListInMap(3, 5) return 'quiet'"), "quiet");
}

TEST_F(GameBindingsTest, BareRequestsAreTwoBytes) {
  RecordingConnection connection(recorder_);
  // The services are given to the constructor, so a recording connection needs a new game object.
  // Resetting first also ends the old game before the new one is built, which assignment alone
  // would do in the opposite order.
  game_.reset();
  GameServices more = services();
  more.connection = &connection;
  game_ = std::make_unique<CGame>(more);
  evaluate("g_pClientGame:requestResetAllMapImpls() g_pClientGame:queryAccountPoints() return 0");
  // ASSERT rather than EXPECT, because the next lines index the vector and must not run if a
  // request is absent.
  ASSERT_EQ(connection.requests.size(), 2u);
  // The message id is written low byte first: d3 04 is 0x04d3, or 1235, and 82 05 is 0x0582, or
  // 1410. Nothing follows the id.
  EXPECT_EQ(connection.requests[0].bytes, (std::vector<uint8_t>{0xd3, 0x04}));
  EXPECT_EQ(connection.requests[1].bytes, (std::vector<uint8_t>{0x82, 0x05}));
  // The game was given the address of a local connection, and game_ lives longer than this
  // function. It has to go before the connection does.
  game_.reset();
}

TEST_F(GameBindingsTest, FriendDialogGoesToTheSocialityTable) {
  // Two silent cases come first: no Sociality table at all, then a table without
  // ShowSocialityWindow. Neither may write a log line.
  evaluate("g_pClientGame:OpenFriendDlg() return 0");
  evaluate("Sociality = {} g_pClientGame:OpenFriendDlg() return 0");
  EXPECT_TRUE(log_.messages().empty());
  EXPECT_EQ(evaluate("Sociality = {ShowSocialityWindow = function() shown = true end}\n"
                     "g_pClientGame:OpenFriendDlg() return tostring(shown)"),
            "true");
  // TearDown does not clear this global, so the test removes it itself.
  evaluate("shown = nil return 0");
}

// The bootstrap on an autoexec.lua in the configuration folder.
class MapEntryTest : public GameBindingsTest {
 protected:
  // The folder is written and mounted as /data before any test calls ResetUserPos(). The script
  // counts its own executions in the global runs, which lets a test tell how often it was
  // executed.
  void SetUp() override {
    GameBindingsTest::SetUp();
    q5Kernel_GetKernelServer()->Initialize();
    data_.write("config/autoexec.lua", "runs = (runs or 0) + 1");
    q5Kernel_CreateDirectory("/data");
    ASSERT_TRUE(q5Kernel_MountVFS("/data", orvix::kernel::VFS_TYPE_PHYSICS, data_.path().c_str()));
    user_ = new NotedUser(recorder_, "user", bxMPID{1, 1});
    // The starting direction differs from the +z facing that the tests expect, so a bootstrap that
    // left the direction alone would be noticed.
    user_->_vDirection = Vector3f(1, 0, 0);
    game_->setUser(user_);
    // Some tests compare the whole list of lines, so whatever the setup logged has to be dropped
    // last.
    log_.clear();
  }
  void TearDown() override {
    // Unmounted while the folder still exists: data_ is a member and is destroyed only after
    // TearDown has returned.
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data");
    GameBindingsTest::TearDown();
  }

  orvix::test::TempDir data_;
  NotedUser* user_ = nullptr;
};

TEST_F(MapEntryTest, WithoutEitherGlobalThePlayerStandsAtTheDefaultFacingZ) {
  evaluate("ResetUserPos() return 0");
  // The order matters as well as the text: EnterMap is looked up before InitMapPos, and the
  // absence of the first does not stop the second.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "[[WinMain]has no such a function:EnterMap]: nObjType(0) is not "
                         "function! \r\n",
                         "[[enterMap]has no such a function:InitMapPos]: nObjType(0) is not "
                         "function! \r\n"}));
  // This (1, 0, 0) is the default start point. It only happens to equal the direction given in
  // SetUp, which is now (0, 0, 1).
  EXPECT_EQ(user_->_vPosition, Vector3f(1, 0, 0));
  EXPECT_EQ(user_->_vDirection, Vector3f(0, 0, 1));
  EXPECT_EQ(evaluate("return runs"), "1");
  // Every run executes autoexec.lua again.
  evaluate("ResetUserPos() return 0");
  EXPECT_EQ(evaluate("return runs"), "2");
}

TEST_F(MapEntryTest, TheScriptsChooseTheStartAndAFailureStillPlacesThePlayer) {
  // InitMapPos returns nothing; it chooses the start by writing into the vector it is handed, so
  // the position comes out as (3, 4, 5).
  evaluate(
      "function EnterMap() entered = true end\n"
      "function InitMapPos(v) v.x = 3 v.y = 4 v.z = 5 end return 0");
  evaluate("ResetUserPos() return 0");
  EXPECT_EQ(lines(), std::vector<std::string>{});
  EXPECT_EQ(evaluate("return tostring(entered)"), "true");
  EXPECT_EQ(user_->_vPosition, Vector3f(3, 4, 5));
  // The sight turns with the facing, keeping its height and length.
  const Vector3f sight = game_->m_vCameraOffset;
  // With the user facing +z, the horizontal part of the camera offset lies wholly along z, so x is
  // zero within rounding.
  EXPECT_NEAR(sight.x, 0.0f, 1e-4f);
  EXPECT_GT(sight.z, 0.0f);

  // The error comes after x has been written. That write is kept, giving (9, 0, 0): y and z are
  // the default's zeros, not the 4 and 5 of the earlier run.
  evaluate("function InitMapPos(v) v.x = 9 error('no map here') end return 0");
  evaluate("ResetUserPos() return 0");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].rfind("[LUA]error occurred when call [enterMap]. bug: ", 0), 0u)
      << lines()[0];
  EXPECT_NE(lines()[0].find("no map here"), std::string::npos);
  EXPECT_EQ(user_->_vPosition, Vector3f(9, 0, 0));
  EXPECT_EQ(user_->_vDirection, Vector3f(0, 0, 1));
}

// A speed of 2 is set first, so each refused value must leave 2 behind and write exactly one line.
// In Lua 0/0 is NaN and 1/0 is infinity; NaN makes every ordering comparison false, so a test for
// negative values alone would let it pass.
TEST_F(GameBindingsTest, UpdateSpeedRefusesWhatTimeCannotRun) {
  evaluate("SetUpdateSpeed(2.0) return 0");
  EXPECT_FLOAT_EQ(client::view::UpdateSpeed(), 2.0f);
  for (const char* bad : {"-1", "0/0", "1/0", "-1/0"}) {
    log_.clear();
    evaluate(std::string("SetUpdateSpeed(") + bad + ") return 0");
    EXPECT_FLOAT_EQ(client::view::UpdateSpeed(), 2.0f) << bad;
    EXPECT_EQ(log_.messages().size(), 1u) << bad;
  }
  // Zero is the lower limit and is accepted, unlike -1.
  evaluate("SetUpdateSpeed(0) return 0");
  EXPECT_FLOAT_EQ(client::view::UpdateSpeed(), 0.0f);
  // The speed is read through a free function, not from the game object, so it is put back to 1
  // for the tests that follow.
  evaluate("SetUpdateSpeed(1) return 0");
}

TEST_F(GameBindingsTest, ClipPlanesOutsideZeroNearFarAreIgnored) {
  client::view::MyView& view = client::view::BuildMainView();
  orvix::engine::Camera& camera = view.getMainCamera();
  // The accepted pair that every refused call must leave in place. 0.25 has an exact float form.
  evaluate("SetViewFrustumPlane(0.25, 200) return 0");
  // Covers a near plane of zero, below zero, equal to the far plane, beyond it and NaN, then a far
  // plane that is infinite or NaN. Both planes are checked each time, since a call is refused as a
  // pair: "-1, 5" must not bring the far plane to 5.
  for (const char* bad : {"0, 200", "-1, 5", "5, 5", "10, 2", "0/0, 5", "0.2, 1/0", "0.2, 0/0"}) {
    evaluate(std::string("SetViewFrustumPlane(") + bad + ") return 0");
    EXPECT_FLOAT_EQ(camera.nearPlane, 0.25f) << bad;
    EXPECT_FLOAT_EQ(camera.farPlane, 200.0f) << bad;
  }
  // view and camera are references into the main view, so nothing may use them after this line.
  client::view::DestroyMainView();
}

// The local player only in the game stage, whatever object is left over.
TEST_F(GameBindingsTest, TheLocalPlayerOnlyInTheGame) {
  EXPECT_EQ(evaluate("return PlayerGetMPID_Key() .. ' ' .. PlayerGetMPID_Index()"), "0 0");
  auto* user = new NotedUser(recorder_, "user", bxMPID{5, 9});
  // The fractions show how grid numbers are formed: -2.7 becomes -2 and 3.9 becomes 3, so they are
  // cut toward zero. Rounding down would give -3.
  user->_vPosition = Vector3f(-2.7f, 0.0f, 3.9f);
  game_->setUser(user);
  EXPECT_EQ(evaluate("return PlayerGetMPID_Key() .. ' ' .. PlayerGetMPID_Index()"), "5 9");
  // The user object stays set throughout, so the nil and the zeros come from the stage alone.
  for (const int32_t stage : {client::view::GAMESTAGE_LOGIN, client::view::GAMESTAGE_SELECT}) {
    client::view::SetGameStage(stage);
    EXPECT_EQ(evaluate("return tostring(GetUser()) .. ' ' .. GetUserGridX() .. ' ' .. "
                       "GetUserGridZ()"),
              "nil 0 0")
        << stage;
  }
  // The stage is not part of the game object; it is put back both for the checks below and for
  // later tests.
  client::view::SetGameStage(client::view::GAMESTAGE_GAME);
  EXPECT_EQ(evaluate("return GetUser()._pUnit.Name .. ' ' .. GetUserGridX() .. ' ' .. "
                     "GetUserGridZ()"),
            "user -2 3");
  EXPECT_EQ(evaluate("return tostring(GetGame() == g_pClientGame)"), "true");
  EXPECT_EQ(evaluate("return tostring(IsBattling()) .. ' ' .. tostring(isMobGenGrid(1, 2))"),
            "false false");
}

TEST_F(GameBindingsTest, StopDistanceForWalkingToAnNpc) {
  // The types lie on both sides of each change: 100 gives 2.5 and 101 gives 1, 106 gives 1 and 107
  // gives 5, 200 gives 2.5 and 201 gives 7.5, 210 gives 7.5 and 211 gives 2.5. Types 4 and 8 have
  // values of their own, and -1 gets the general 2.5.
  const std::pair<int, const char*> cases[] = {
      {107, "5"},   {8, "5"},     {106, "1"},   {101, "1"},   {4, "1"},   {100, "2.5"},
      {200, "2.5"}, {201, "7.5"}, {210, "7.5"}, {211, "2.5"}, {-1, "2.5"}};
  for (const auto& [type, distance] : cases)
    EXPECT_EQ(evaluate("return getMoveToNPCDisByType(" + std::to_string(type) + ")"), distance)
        << type;
}

TEST_F(GameBindingsTest, CharacterLookupsGiveActorsOrNil) {
  NotedPlayer* player = addPlayer("Ona", 21);
  player->setDBID(300);
  addWarden();
  EXPECT_EQ(evaluate("return LookupPlayer(MPID(21, 1))._pUnit.Name"), "Ona");
  EXPECT_EQ(evaluate("return LookupPlayerByName('Ona')._pUnit.Name"), "Ona");
  // This lookup's result is read through Name directly, whereas the neighbouring ones go through
  // _pUnit.
  EXPECT_EQ(evaluate("return LookupPlayerByDBID(300).Name"), "Ona");
  EXPECT_EQ(evaluate("return LookupNPC(MPID(7, 3))._pUnit.Name"), "Warden");
  EXPECT_EQ(evaluate("return LookupNPCByDBID(4021)._pUnit.Name"), "Warden");
  // The first argument picks the kind of character: 2 finds the NPC and 1 the player.
  EXPECT_EQ(evaluate("return LookupChar(2, MPID(7, 3))._pUnit.Name .. ' ' .. "
                     "LookupEntity(1, MPID(21, 1))._pUnit.Name"),
            "Warden Ona");
  // Besides unknown ids, these cover an empty name, a name in the wrong case, and the Warden's
  // valid ids asked of the corpses and the vehicles. Kinds 0 and 300 find nothing although (7, 3)
  // exists.
  for (const char* missing :
       {"LookupPlayer(MPID(22, 1))", "LookupPlayerByName('')", "LookupPlayerByName('ona')",
        "LookupPlayerByDBID(301)", "LookupNPCByDBID(4022)", "LookupCorpse(MPID(7, 3))",
        "LookupVehicleByDBID(4021)", "LookupChar(0, MPID(7, 3))", "LookupChar(300, MPID(7, 3))"})
    EXPECT_EQ(evaluate(std::string("return tostring(") + missing + ")"), "nil") << missing;
  // Before a game object exists the lookups find nothing.
  game_.reset();
  // The same arguments succeeded above, so nil here can come only from the absent game object.
  for (const char* missing : {"LookupPlayer(MPID(21, 1))", "LookupPlayerByName('Ona')",
                              "LookupPlayerByDBID(300)", "GetUser()", "GetGame()"})
    EXPECT_EQ(evaluate(std::string("return tostring(") + missing + ")"), "nil") << missing;
}

// The test request of a skill use: 59 bytes for the local player, with the
// skill, its level, the player's target and the point (the player's own
// position without one); nothing without a local player.
TEST_F(GameBindingsTest, TheSkillUseTestRequestCarriesTheSkillTargetAndPoint) {
  RecordingConnection connection(recorder_);
  game_.reset();
  GameServices more = services();
  more.connection = &connection;
  game_ = std::make_unique<CGame>(more);
  // No user has been set in the new game yet, so the call must return quietly and send nothing.
  EXPECT_EQ(evaluate("g_pClientGame:test_UseSkill(31, 4, nil) return 0"), "0");
  EXPECT_TRUE(connection.requests.empty());
  auto* user = new NotedUser(recorder_, "user", bxMPID{5, 9});
  user->_vPosition = Vector3f(1.5f, 2.0f, -3.0f);
  user->TargetType = 2;
  user->TargetID = bxMPID{7, 3};
  user->TargetIndex = 0;
  game_->setUser(user);
  // The second call passes nil for the point and so takes the user's position. Its skill 70000
  // does not fit in 16 bits, and 255 is the largest level one byte can hold.
  EXPECT_EQ(evaluate("g_pClientGame:test_UseSkill(31, 4, Vector3f(10, 0.5, 20)) "
                     "g_pClientGame:test_UseSkill(70000, 255, nil) return 0"),
            "0");
  ASSERT_EQ(connection.requests.size(), 2u);
  // Builds the whole expected message on zeros, so bytes not written here must be zero in the
  // request too. The skill is at 27 to 30, the level at 35, the target's type at 36 and its id at
  // 37 to 44; the point fills 45 to 56, leaving 57 and 58 zero.
  const auto expected = [](uint32_t skill, uint8_t level, float x, float y, float z) {
    std::vector<uint8_t> bytes(59, 0);
    // Several fields start at odd offsets such as 27 and 37, so they are copied bytewise instead
    // of being stored through a typed pointer.
    const auto put = [&bytes](size_t at, const void* value, size_t size) {
      std::memcpy(bytes.data() + at, value, size);
    };
    const uint16_t id = 1122;
    const float one = 1.0f;
    // The two halves of the user's TargetID, (7, 3).
    const uint32_t key = 7, index = 3;
    put(0, &id, 2);
    put(2, &one, 4);
    put(14, &one, 4);
    put(27, &skill, 4);
    bytes[35] = level;
    bytes[36] = 2;
    put(37, &key, 4);
    put(41, &index, 4);
    put(45, &x, 4);
    put(49, &y, 4);
    put(53, &z, 4);
    return bytes;
  };
  EXPECT_EQ(connection.requests[0].bytes, expected(31, 4, 10.0f, 0.5f, 20.0f));
  EXPECT_EQ(connection.requests[1].bytes, expected(70000, 255, 1.5f, 2.0f, -3.0f));
  EXPECT_TRUE(connection.requests[0].wrap);
  // As with the other recording connection, the game must end before the local object it points
  // to.
  game_.reset();
}

// The loot of a bag by entry number is the item of its record; nil for an
// unknown bag or entry. The NPC names' option reaches the NPCs' labels.
TEST_F(GameBindingsTest, LootItemsByBagAndEntryAndTheNpcNames) {
  // The item type may already be in the Lua state from elsewhere, so it is registered only when
  // the global is nil.
  if (luabind::type(luabind::globals(lua_)["Item"]) == LUA_TNIL) zephrin::registerItemScript(lua_);
  const bxMPID bag{9, 1};
  // operator[] creates both the bag and its entry 3.
  game_->m_mapItemBySN[bag][3]._Item.nID = 71;
  EXPECT_EQ(evaluate("return g_pClientGame:getItemBySN(MPID(9, 1), 3)._nID"), "71");
  // 259 is 256 + 3: cut down to one byte it would become 3 and wrongly find the stored item. The
  // entry number has to be checked at full width, and so does -1.
  for (const char* missing : {"getItemBySN(MPID(9, 1), 4)", "getItemBySN(MPID(9, 2), 3)",
                              "getItemBySN(MPID(9, 1), -1)", "getItemBySN(MPID(9, 1), 259)"})
    EXPECT_EQ(evaluate(std::string("return tostring(g_pClientGame:") + missing + ")"), "nil")
        << missing;
  // Only checks that both calls finish without a script error, since 'ran' is returned after them.
  EXPECT_EQ(evaluate("g_pClientGame:ShowCharNameNPC(true) EnableBloom(false) return 'ran'"), "ran");
}

// The members whose parts are not built yet answer nothing, each with one
// line however often it is called.
TEST_F(GameBindingsTest, UnbuiltMembersAnswerNothingWithOneLineEach) {
  addWarden();
  const std::pair<const char*, const char*> calls[] = {
      {"updateNPCDotVisible", "g_pClientGame:updateNPCDotVisible(LookupNpc())"},
      {"OnMouseLBClickChar", "g_pClientGame:OnMouseLBClickChar(LookupNpc())"},
  };
  // A script helper that looks the Warden up on each call and passes on its _pUnit, the form these
  // members are given here.
  evaluate("function LookupNpc() return g_pClientGame:LookupNpcByDbID(4021)._pUnit end return 0");
  // The second round is what would reveal a line written on every call.
  for (int round = 0; round < 2; ++round)
    for (const auto& [name, call] : calls)
      EXPECT_EQ(evaluate(std::string(call) + " return 'quiet'"), "quiet") << call;
  for (const auto& [name, call] : calls) {
    size_t lines = 0;
    for (const std::string& message : log_.messages())
      if (message.rfind(std::string("[CGame] ") + name + " is not there yet: ", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1u) << name;
  }
  // This helper is not among the globals TearDown clears.
  evaluate("LookupNpc = nil return 0");
}

// The free functions of the local player: its name from its data record
// and the account (empty without a record or a view), the pets' compound
// pairs from their table; those whose dialogs are not built yet give
// their neutral answer with one line each.
TEST_F(GameBindingsTest, PlayerFunctionsAndTheirNeutralAnswers) {
  registerGamePlayerFunctions();
  EXPECT_EQ(evaluate("return '[' .. GetRoleName() .. '][' .. GetAccount() .. ']'"), "[][]");
  // select('#', ...) counts results, so "0" for doDiscardPet and luaUpdateTeamInfor means that
  // nothing was returned, which tostring could not tell from nil. The "0" of
  // CalcCardTotalEquipScore is a real number.
  const std::pair<const char*, const char*> neutral[] = {
      {"GetPopMenuTargetPlayer", "tostring(GetPopMenuTargetPlayer())"},
      {"doDiscardPet", "select('#', doDiscardPet())"},
      {"luaUpdateTeamInfor", "select('#', luaUpdateTeamInfor(MPID(1, 2), 0, 5, 10))"},
      {"CalcCardTotalEquipScore", "tostring(CalcCardTotalEquipScore())"},
  };
  // Nothing comes back from the two without a result.
  const char* answers[] = {"nil", "0", "0", "0"};
  // neutral and answers are matched by position, so a new row needs its answer at the same index.
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < std::size(neutral); ++k)
      EXPECT_EQ(evaluate(std::string("return ") + neutral[k].second), answers[k])
          << neutral[k].second;
  for (const auto& [name, call] : neutral) {
    size_t lines = 0;
    for (const std::string& message : log_.messages())
      if (message.rfind(std::string("[ClientFunctions] ") + name + " is not there yet: ", 0) == 0)
        ++lines;
    EXPECT_EQ(lines, 1u) << name;
  }
  EXPECT_EQ(evaluate("return tostring(HavePetFuseEntry(3, 5))"), "false");
}

// "luaUpdateTeamInfor" hands its four values to the answer that is set,
// and writes no line then.
TEST_F(GameBindingsTest, TeamInfoGoesToTheAnswerSet) {
  registerGamePlayerFunctions();
  std::vector<std::string> seen;
  // The callback writes into the local vector seen by reference, so it must not stay set after the
  // test.
  SetTeamInfoUpdate([&seen](const bxMPID& player, int kind, int current, int maximum) {
    seen.push_back(std::to_string(player.key) + "," + std::to_string(player.index) + " " +
                   std::to_string(kind) + " " + std::to_string(current) + "/" +
                   std::to_string(maximum));
  });
  // Earlier lines must not count, because the loop at the end searches every message for the
  // function's name.
  log_.clear();
  EXPECT_EQ(evaluate("luaUpdateTeamInfor(MPID(7, 2), 1, 5, 10) return 'done'"), "done");
  // Taken back before the checks, so the callback is gone whatever they find.
  SetTeamInfoUpdate(nullptr);
  // Shows the order of the values: key and index of the player, then the kind, then current before
  // maximum.
  EXPECT_EQ(seen, (std::vector<std::string>{"7,2 1 5/10"}));
  for (const std::string& message : log_.messages())
    EXPECT_EQ(message.find("luaUpdateTeamInfor"), std::string::npos) << message;
}

}  // namespace
}  // namespace cvgame::world::test
