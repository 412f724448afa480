// The sample's titles read back: title.xml through the item table (the
// stand-in's titles 3 and 5 with their buff icons, function and
// condition) and the string table's keys of the titles and the play-time
// notices; and the served title script in a plain Lua state, as its top
// level needs no binding: the list keeps the names it is handed, the
// label shows the worn title's, and the indicator notes its renewal.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <memory>
#include <string>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "mounted_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"
#include "zephrin/game_records.h"

namespace orvix::sample {
namespace {

class SampleTitlesTest : public test::SampleConfigTest {
 protected:
  void SetUp() override {
    SampleConfigTest::SetUp();
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    if (L_ != nullptr) lua_close(L_);
    SampleConfigTest::TearDown();
  }

  // The served title script run in a plain state with stand-ins of the
  // log and of the panel's label; the value of the chunk as text.
  std::string run(const std::string& chunk) {
    if (L_ == nullptr) {
      L_ = luaL_newstate();
      luaL_openlibs(L_);
      const std::string script = tree_.served("/data/script/client/sample_titles.lua");
      EXPECT_FALSE(script.empty());
      EXPECT_EQ(luaL_dostring(L_, R"(
        logged = {}
        function LogInfo(text) table.insert(logged, text) end
        label = {Caption = ''}
        function label:IsValid() return true end
        function GetWidget(name) if name == 'equip.label.title' then return label end end
      )"),
                0);
      EXPECT_EQ(luaL_dostring(L_, script.c_str()), 0) << lua_tostring(L_, -1);
    }
    std::string result;
    if (luaL_dostring(L_, chunk.c_str()) != 0)
      ADD_FAILURE() << lua_tostring(L_, -1);
    else if (lua_isstring(L_, -1))
      result = lua_tostring(L_, -1);
    lua_settop(L_, 0);
    return result;
  }

  lua_State* L_ = nullptr;
};

TEST_F(SampleTitlesTest, TheTitleTableHoldsTheStandInsTitles) {
  auto items = std::make_unique<cvdata::ItemDBClient>();
  const zephrin::TitleInfoClient* wanderer = items->getTitleInfo(3);
  const zephrin::TitleInfoClient* pathfinder = items->getTitleInfo(5);
  ASSERT_NE(wanderer, nullptr);
  ASSERT_NE(pathfinder, nullptr);
  EXPECT_EQ(wanderer->name, "Wanderer");
  EXPECT_EQ(wanderer->icon, 5003u);
  EXPECT_EQ(int{wanderer->func[0]}, 1);  // the record is packed: copied
  EXPECT_EQ(uint32_t{wanderer->valueX[0]}, (1u << 16) | 2u);
  EXPECT_EQ(uint32_t{wanderer->valueY[0]}, 5u);
  EXPECT_EQ(int{wanderer->condition[0]}, 0);
  EXPECT_EQ(pathfinder->name, "Pathfinder");
  EXPECT_EQ(pathfinder->icon, 5004u);
  EXPECT_EQ(int{pathfinder->condition[0]}, 1);
  EXPECT_EQ(uint32_t{pathfinder->conditionValue[0]}, 1u);
  EXPECT_EQ(items->titles().size(), 2u);
  // The string table reads the same names.
  auto strings = std::make_unique<cvdata::StringRes>();
  EXPECT_STREQ(strings->getTitleString(3), "Wanderer");
}

TEST_F(SampleTitlesTest, TheStringTableHoldsTheTitlesAndNoticesKeys) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key : {"TITLE_USE_HINT", "TITLE_UNUSE_HINT", "TITLE_DEL", "FATIGUE_NORMAL_LOG",
                          "FATIGUE_DE_LOG1", "FATIGUE_DE_LOG", "FATIGUE_NO_LOG", "STRING_DAY",
                          "STRING_HOUR", "STRING_MINUTE", "STRING_SECOND"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  EXPECT_EQ(std::string(table->getTimeString(10805)), "3 h 5 s");
}

TEST_F(SampleTitlesTest, TheTitleScriptKeepsTheNamesAndLabelsTheWornTitle) {
  EXPECT_EQ(run("Title.insertTitle2List({[5] = 'Pathfinder', [3] = 'Wanderer'}, 255) "
                "return logged[1]"),
            "[sample] titles: 3 Wanderer, 5 Pathfinder; worn 255\r\n");
  EXPECT_EQ(run("Title.updateTitleWidget(3) return label.Caption .. ' ' .. logged[2]"),
            "Wanderer [sample] the title label shows \"Wanderer\"\r\n");
  EXPECT_EQ(run("Title.onDeleteTitle(3) Title.updateTitleWidget(3) return label.Caption"), "");
  EXPECT_EQ(run("Title.updateTitleWidget(255) return label.Caption"), "");
  EXPECT_EQ(run("logged = {} Title.setNoProWindowShow(true) "
                "Title.onAddProTitle(nil, true, 3, 1, 2, 5) return logged[1]"),
            "[sample] title 3 adds to attribute (1, 2) by 5\r\n");
  EXPECT_EQ(run("DlgFatigue.changeState() return logged[2]"),
            "[sample] the fatigue indicator is renewed\r\n");
  // Without the panel's label the worn title shows nowhere.
  EXPECT_EQ(run("GetWidget = function() return nil end Title.updateTitleWidget(5) "
                "return tostring(#logged)"),
            "2");
}

}  // namespace
}  // namespace orvix::sample
