// The icon and cursor table over generated icon.xml files, a recording
// device that knows some image files, and script fixtures for the cursor
// types beyond the table.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include "client/data/icon_res.h"
#include "data_folder.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "script/lua_manager.h"
#include "texture_device.h"

namespace cvdata::test {
namespace {

class IconResTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    CIconRes::setRenderDevice(&device_);
    run("SetMouseIconRes = nil; asked = {}");
  }
  void TearDown() override {
    run("SetMouseIconRes = nil; asked = nil");
    CIconRes::setRenderDevice(nullptr);
    ReleaseKeptIconTexture();
    DataFolderTest::TearDown();
  }
  void run(const std::string& chunk) {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }
  std::string asked() {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    luaL_dostring(L, "return table.concat(asked, ',')");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  static XmlElement icon(const std::string& id, const std::string& file, Attributes more) {
    Attributes attributes = {{"id", id}, {"file", file}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return {"icon", attributes};
  }
  size_t countMatching(const std::string& start, const std::string& end) const {
    size_t n = 0;
    for (const std::string& line : log_.messages())
      if (line.starts_with(start) && line.ends_with(end)) ++n;
    return n;
  }
  std::vector<std::string> takeCalls() { return std::exchange(device_.calls, {}); }

  TextureDevice device_;
};

struct Rect {
  int32_t id;
  const char* file;
  int32_t left, top, width, height;
};

TEST_F(IconResTest, IconsReadOneReusedRecordAndUnknownIdsAnswerTheDefault) {
  write("icon.xml", dataXml({icon("1", "a.png", {{"rect", ""}}),
                             icon("2", "a.png", {{"rect", "10,20,30,40"}}),
                             icon("3", "b.png", {{"rect", "5,6,7"}}),
                             icon("4", "b.png", {{"left", "8"}, {"top", "9"}}),
                             {"icon", {{"id", "5"}, {"rect", "1,2,3,4"}}},
                             icon("2", "c.png", {{"rect", "50,60,70,80"}}),
                             {"icon", {{"file", "d.png"}, {"left", "3"}}}},
                            "icons"));
  CIconRes table;
  const Rect expected[] = {
      {1, "a.png", 1, 0, 0, 0},      // before the first icon only left is 1
      {2, "c.png", 50, 60, 70, 80},  // the later icon of the id replaces it
      {3, "b.png", 5, 6, 7, 40},     // three numbers keep the height before
      {4, "b.png", 8, 9, 0, 0},      // a missing single attribute reads 0
      {5, "", 1, 2, 3, 4},           // no file: empty
      {0, "d.png", 3, 0, 0, 0},      // no id: 0
      {77, CIconRes::kDefaultIconFile, 0, 0, 32, 32},
  };
  for (const Rect& row : expected) {
    const IconEntry& entry = table.GetIcon(row.id);
    EXPECT_EQ(entry.file, row.file) << row.id;
    EXPECT_EQ((std::vector<int32_t>{entry.left, entry.top, entry.width, entry.height}),
              (std::vector<int32_t>{row.left, row.top, row.width, row.height}))
        << row.id;
  }
  EXPECT_EQ(&table.GetIcon(77), &table.GetDefaultIcon());
  EXPECT_EQ(table.icons().size(), 6u);
}

TEST_F(IconResTest, TexturesLoadOnLookupAndIcon999999StaysUntilTheViewClears) {
  device_.add("kept.png");
  device_.add("sheet.png");
  write("icon.xml", dataXml({icon("3", "sheet.png", {{"rect", "32,0,32,32"}}),
                             icon("999999", "kept.png", {{"rect", "0,0,8,8"}}),
                             icon("4", "missing.png", {{"rect", "0,0,8,8"}})},
                            "icons"));
  {
    CIconRes table;
    ASSERT_TRUE(table.GetIcon(3).texture);
    EXPECT_STREQ(table.GetIcon(3).texture->GetName(), "sheet.png");
    ASSERT_NE(KeptIconTexture(), nullptr);
    EXPECT_STREQ(KeptIconTexture()->GetName(), "kept.png");
    // An image that does not load is tried again at the next lookup.
    takeCalls();
    EXPECT_FALSE(table.GetIcon(4).texture);
    EXPECT_FALSE(table.GetIcon(4).texture);
    EXPECT_EQ(device_.callsStartingWith("LoadTextureFile missing.png").size(), 2u);
    // The interface's icon lookup goes through the table.
    int32_t rect[4] = {};
    EXPECT_EQ(orvix::engine::CDlgMgr::instance().iconCallout()(3, rect), "sheet.png");
    EXPECT_EQ((std::vector<int32_t>(rect, rect + 4)), (std::vector<int32_t>{32, 0, 32, 32}));
    EXPECT_EQ(orvix::engine::CDlgMgr::instance().iconCallout()(4, rect), "");
    table.Unload();
    EXPECT_NE(KeptIconTexture(), nullptr);  // Unload leaves it to the view
  }
  EXPECT_FALSE(orvix::engine::CDlgMgr::instance().iconCallout());
  ReleaseKeptIconTexture();
  EXPECT_EQ(KeptIconTexture(), nullptr);
}

// The view's clear runs this before its device goes: no texture of the
// device outlives it in the table, whose records stay.
TEST_F(IconResTest, TheViewsClearTakesTheDevicesImagesFromTheTable) {
  for (const char* file : {"kept.png", "sheet.png", "red.png"}) device_.add(file);
  write("icon.xml", dataXml({icon("3", "sheet.png", {{"rect", "32,0,32,32"}}),
                             icon("999999", "kept.png", {{"rect", "0,0,8,8"}}),
                             {"cursor", {{"type", "2"}, {"file", "red.png"}}}},
                            "icons"));
  CIconRes table;
  ASSERT_TRUE(table.GetIcon(3).texture);
  ASSERT_TRUE(table.setCursorType(2));
  ASSERT_TRUE(table.cursors()[2].image);
  ReleaseIconDeviceImages();
  EXPECT_EQ(KeptIconTexture(), nullptr);
  EXPECT_FALSE(table.icons().at(3).texture);
  EXPECT_FALSE(table.cursors()[2].image);
  EXPECT_EQ(CIconRes::renderDevice(), nullptr);
  EXPECT_EQ(table.icons().at(3).file, "sheet.png");
  EXPECT_TRUE(table.loaded());
}

TEST_F(IconResTest, AFailedFileIsReadAgainOnlyAfterUnload) {
  device_.add(CIconRes::kDefaultIconFile);
  write("icon.xml", dataXml({icon("3", "sheet.png", {})}, "root"));
  CIconRes table;
  EXPECT_EQ(table.GetIcon(3).file, CIconRes::kDefaultIconFile);
  EXPECT_TRUE(
      logged("[CIconRes::GetIcon]< /data/config/icon.xml> is invalid, no root item "
             "<icons>!\r\n"));
  EXPECT_TRUE(table.GetDefaultIcon().texture);
  write("icon.xml", dataXml({icon("3", "sheet.png", {})}, "icons"));
  EXPECT_EQ(table.GetIcon(3).file, CIconRes::kDefaultIconFile);  // not read again
  table.Unload();
  EXPECT_FALSE(table.loaded());
  EXPECT_EQ(table.GetIcon(3).file, "sheet.png");
}

// A cursor element's "file" is taken as it stands: an empty one leaves the
// cursor without an image, so asking for it keeps the cursor shown before.
// An unknown declaration changes nothing and a repeated id replaces the
// earlier icon; a second read gives the same records.
TEST_F(IconResTest, ACursorsEmptyFileIsKeptAndThatCursorNeverShows) {
  device_.add("green.png");
  std::string xml = dataXml({icon("3", "a.png", {{"rect", "1,2,3,4"}}),
                             {"icon", {{"id", "3"}, {"left", "9"}}},
                             {"cursor", {{"type", "0"}, {"file", ""}, {"hotx", "2"}}},
                             {"cursor", {{"type", "1"}, {"file", "green.png"}}}},
                            "icons");
  ASSERT_EQ(xml.rfind("<?xml", 0), 0u);
  xml.replace(0, 5, "<?hml");
  write("icon.xml", xml);
  CIconRes table;
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    table.GetDefaultIcon();
    const IconEntry& replaced = table.icons().at(3);
    EXPECT_EQ(replaced.file, "");
    EXPECT_EQ((std::vector<int32_t>{replaced.left, replaced.top, replaced.width, replaced.height}),
              (std::vector<int32_t>{9, 0, 0, 0}));
    EXPECT_EQ(table.cursors()[0].file, "");
    EXPECT_EQ(table.cursors()[0].hotx, 2);
    EXPECT_EQ(table.cursors()[2].file, CIconRes::kDefaultCursorFile);
    EXPECT_TRUE(table.setCursorType(1));
    takeCalls();
    EXPECT_FALSE(table.setCursorType(0));
    EXPECT_EQ(device_.calls, std::vector<std::string>{"LoadTextureFile  130"});
    EXPECT_FALSE(table.cursors()[0].image);
    EXPECT_EQ(table.appliedType(), 1) << "the cursor shown before stays";
    table.Unload();
  }
}

// One request of a sequence: the type, the answer and the device calls.
struct CursorStep {
  int32_t type;
  bool answer;
  std::vector<std::string> calls;
  const char* asked;  // what "SetMouseIconRes" received so far
};

TEST_F(IconResTest, CursorRequestsFollowTheTableHideflagsAndScripts) {
  for (const char* file : {"red.png", "green.png", "blue.png"}) device_.add(file);
  write("icon.xml", dataXml({{"cursor", {{"type", "0"}, {"file", "red.png"}}},
                             {"cursor", {{"type", "1"}, {"file", "green.png"}, {"hotx", "3"}}},
                             {"cursor", {{"type", "2"}, {"file", "blue.png"}, {"hideflag", "2"}}},
                             {"cursor", {{"type", "3"}, {"file", "red.png"}, {"hideflag", "1"}}},
                             {"cursor", {{"type", "3"}, {"hoty", "4"}}},
                             {"cursor", {{"type", "-1"}, {"file", "blue.png"}}},
                             {"cursor", {{"type", "46"}, {"file", "blue.png"}}},
                             {"cursor", {{"file", "blue.png"}}}},
                            "icons"));
  run("function SetMouseIconRes(t) asked[#asked + 1] = t end");
  CIconRes table;
  table.GetDefaultIcon();
  const std::string flags = " 130";
  const CursorStep steps[] = {
      {0, true, {}, ""},  // the applied type starts at 0
      {3, true, {"LoadTextureFile red.png" + flags, "SetCursorTexture red.png 0 4"}, ""},
      {2, true, {"LoadTextureFile green.png" + flags, "SetCursorTexture green.png 3 0"}, ""},
      {1, true, {}, ""},  // already shown through the hideflag
      {0, true, {"LoadTextureFile red.png" + flags, "SetCursorTexture red.png 0 0"}, ""},
      {100, true, {}, "100"},
      {100, true, {}, "100"},  // nothing to do
      // The default image of cursor 45 is not known to the device.
      {45, false, {"LoadTextureFile /data/skin/image/cursor/normal.png" + flags}, "100"},
  };
  for (const CursorStep& step : steps) {
    takeCalls();
    EXPECT_EQ(table.setCursorType(step.type), step.answer) << step.type;
    EXPECT_EQ(device_.calls, step.calls) << step.type;
    EXPECT_EQ(asked(), step.asked) << step.type;
  }
  EXPECT_EQ(table.requestedType(), 45);
  EXPECT_EQ(table.appliedType(), 100);
  for (int type : {0, 1, 3}) EXPECT_TRUE(table.cursors()[type].image) << type;
  EXPECT_FALSE(table.cursors()[2].image);  // shown as cursor 1
  EXPECT_EQ(table.cursors()[4].file, CIconRes::kDefaultCursorFile);
}

TEST_F(IconResTest, ScriptCursorsWithoutOrWithAFailingFunction) {
  write("icon.xml", dataXml({}, "icons"));
  CIconRes table;
  EXPECT_FALSE(table.setCursorType(100));  // no function: false, not applied
  EXPECT_EQ(table.appliedType(), 0);
  run("function SetMouseIconRes(t) asked[#asked + 1] = t; error('no cursor ' .. t) end");
  EXPECT_TRUE(table.setCursorType(101));
  EXPECT_EQ(table.appliedType(), 0);  // a raising script applies nothing
  EXPECT_EQ(countMatching("[LUA]error occurred when call CIconRes::SetCursor. bug: ",
                          "no cursor 101 !\r\n"),
            1u);
  EXPECT_TRUE(table.setCursorType(101));  // so it is asked again
  EXPECT_EQ(asked(), "101,101");
}

}  // namespace
}  // namespace cvdata::test
