// The avatar's script class: the part setters store wanted ids, the colour
// setters, the battle property, the hand queries, the trail switch and the
// conversion function.
#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "avatar_world.h"
#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "script/xml_script.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// Drives one avatar through the process's main Lua state and checks the effect on the C++ side.
// SetUp creates the node under the name 'hero', gives it a description file and lets one frame
// pass; the script then asks for the same name and keeps its converted reference in a global.
// Tests change the avatar with run, read expressions back as text with probe, and compare with the
// avatar's attributes. Setters only store a wanted id, so anything shown needs a step first.
class AvatarScripts : public AvatarWorld {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    // The main Lua state outlives a single test, so the function-local static registers the
    // classes in the first SetUp and later ones find them there.
    static bool registered = [] {
      lua_State* L = LuaManager::getInstance()->getMainState();
      orvix::script::regObjectScript(L);
      orvix::script::regMathTypes(L);
      orvix::script::regTinyXml(L);
      registerNodeScripts(L);
      return true;
    }();
    ASSERT_TRUE(registered);
    avatar_ =
        orvix::utils::AutoRef<CharacterPlayer>(q5Kernel_CreateObject("CharacterPlayer", "hero"));
    avatar_->setAttribFile("/fig/avatar.xml");
    step();
    run("hero = AutorefObject2CharacterPlayer(CreateObject('CharacterPlayer', 'hero'))");
  }
  void TearDown() override {
    // The script's references go before the base class takes the world down; the collection makes
    // Lua release them now instead of at some later time.
    run("hero = nil\nprobe = nil\ncollectgarbage()");
    AvatarWorld::TearDown();
  }
  static void run(const std::string& text) {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
  // The value passes through Lua's tostring first, so nil and booleans arrive as "nil" and "true";
  // lua_tostring alone would return a null pointer for them. The text is copied before the pop,
  // while Lua still holds the string.
  static std::string probe(const std::string& expression) {
    run("probe = tostring(" + expression + ")");
    lua_State* L = LuaManager::getInstance()->getMainState();
    lua_getglobal(L, "probe");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(AvatarScripts, PartSettersStoreTheWantedIdOfTheirSlot) {
  struct Case {
    const char* method;
    const char* key;
  };
  const Case cases[] = {
      {"setTou", "Tou"},         {"setWeapon", "Weapon"},     {"setWeaponLeft", "WeaponLeft"},
      {"setOffhand", "Offhand"}, {"setShoulder", "Shoulder"}, {"setBody", "Shenti"},
      {"setHand", "Shou"},       {"setFoot", "Jiao"},         {"setBack", "Pifeng"},
      {"setHelm", "Toushi"},     {"setWaist", "Tui"},         {"setHeadSkin", "Lian"}};
  int32_t id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The ids run from 41 to 52, so no two setters share a value. No frame passes in the loop:
    // what is read back is the wanted id, before any fallback could replace it.
    ++id;
    run(std::string("hero:") + c.method + "(" + std::to_string(id) + ")");
    EXPECT_EQ(getInt(c.key), id);
  }
  EXPECT_EQ(getInt("Helm"), 0) << "setHelm is the head ornament";

  // Only the last weapon asked for before the next visible frame is shown.
  run("hero:setWeapon(50)\nhero:setWeapon(2)");
  step();
  ASSERT_NE(avatar_->rightWeaponLook(), nullptr);
  EXPECT_EQ(avatar_->rightWeaponLook()->id, 2);
  EXPECT_FALSE(log_.contains("can't find weapon <50>"));
  EXPECT_EQ(probe("hero:getItemTypeInRightHand()"), "2");
  // WeaponLeft was set to 43 and Offhand to 44 in the loop, yet after the frame the left hand
  // reports no item.
  EXPECT_EQ(probe("hero:getItemTypeInLeftHand()"), "0");
}

TEST_F(AvatarScripts, ColoursBattleStateTrailsAndConversion) {
  run("hero:setHairColor(Vector4f(0.5, 0.25, 1, 1))\n"
      "hero:setSkinColor(Vector4f(0.1, 0.2, 0.3, 0.4))\n"
      "hero:setEyeColor(Vector4f(1, 0, 0, 1))");
  EXPECT_FLOAT_EQ(avatar_->attribHairColor().v[1], 0.25f);
  EXPECT_FLOAT_EQ(avatar_->attribSkinColor().v[3], 0.4f);
  EXPECT_FLOAT_EQ(avatar_->attribEyeColor().v[0], 1.0f);

  const int32_t group = avatar_->currentActionGroup();
  run("hero._bBattleState = true");
  EXPECT_TRUE(avatar_->isInBattle());
  EXPECT_EQ(probe("hero._bBattleState"), "true");
  EXPECT_EQ(avatar_->currentActionGroup(), group) << "render type 0: only the flag";
  run("hero:showWeaponNdynatape(true)");
  EXPECT_EQ(getInt("ShowWeaponNdynatape"), 1);

  // An object is created here, but its class decides: the conversion gives nil. An object that
  // could not be created ends in nil too, while an avatar also converts to the wider Character
  // type.
  EXPECT_EQ(probe("AutorefObject2CharacterPlayer(CreateObject('FigureCharacter', 'npc'))"), "nil")
      << "a character that is no avatar";
  EXPECT_EQ(probe("AutorefObject2CharacterPlayer(CreateObject('NoSuchClass', 'x'))"), "nil");
  EXPECT_NE(probe("AutorefObject2Character(CreateObject('CharacterPlayer', 'hero'))"), "nil");
}

}  // namespace
}  // namespace orvix::test
