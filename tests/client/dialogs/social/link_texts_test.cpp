// The link texts: a chat link's parameter handled natively (shown, or
// copied with Ctrl; a malformed one logged and counted as handled), every
// other kind through the script table "LINK" (good, missing, of the wrong
// type, raising, answering other than a boolean), and the move-to texts
// with their kept result strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_link_fixture.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/link_manager.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {
namespace {

// "LINK" answering each call with the global "answer" and recording it.
constexpr const char* kLinkStub = R"lua(
calls = {}
LINK = {
  processLinkText = function(para, event, ctrl)
    table.insert(calls, para .. " " .. event.Type .. " " .. tostring(ctrl))
    return answer
  end,
  getMoveToItemLinkText = function(id) table.insert(calls, "item " .. id) return text end,
  getMoveToMobLinkText = function(id) table.insert(calls, "mob " .. id) return text end,
}
)lua";

// Puts the recording "LINK" table in place of the game's scripts and catches the items that the
// item window is asked to show. A test can thus tell whether a link was handled natively (an entry
// in shown), passed to Lua (an entry in calls) or neither.
class LinkTextsTest : public ChatLinkTest {
 public:
  void SetUp() override {
    ChatLinkTest::SetUp();
    runScript(kLinkStub);
    event_.type = orvix::engine::kEventHyperLink;
    Neighbours().itemInfo.show = [this](const zephrin::Item& item, const luabind::object&) {
      shown.push_back(item.nID);
    };
  }
  void TearDown() override {
    // Clears the globals the tests set, while the base fixture that runs scripts is still up.
    runScript("answer = nil text = nil");
    ChatLinkTest::TearDown();
  }

  // Goes through the full entry point, which tries the native chat links first and then the
  // scripts; processLinkTextC is the native half alone.
  bool click(const char* para, bool ctrl) {
    return LinkManager::processLinkText(para, event_, ctrl);
  }

  // Seven looted swords: links 1 to 7.
  void sevenLinks() {
    const Bytes payload = itemPayload(kLinkSword);
    for (int i = 0; i < 7; ++i) {
      std::string text;
      int32_t line = -1;
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(links().addItemLootLink(payload.data(), static_cast<uint32_t>(payload.size()),
                                          text, line));
    }
  }

  // Returns the recorded script calls joined by ", " and empties the list, so each check sees only
  // the calls since the last one.
  std::string takeCalls() { return TakeScriptCalls(lua_); }

  orvix::engine::GUIEvent event_;
  std::vector<uint32_t> shown;
};

TEST_F(LinkTextsTest, AChatLinkIsShownOrWithCtrlCopiedWithoutAskingTheScripts) {
  sevenLinks();
  EXPECT_TRUE(click("12:7", false));
  EXPECT_EQ(shown, std::vector<uint32_t>{kLinkSword});
  // A copy goes to the input that has the focus, so the test names its edit box as that input.
  links().setFocusedInput([this] { return edit_.get(); });
  EXPECT_TRUE(click("12:7", true));
  EXPECT_EQ(boxText(), "[Sword]");
  // Still the one entry from the first click: copying doesn't open the item window as well.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(takeCalls(), "");
}

TEST_F(LinkTextsTest, AMalformedChatLinkIsLoggedAndCountedAsHandled) {
  // The three fail at different points: "12" has no link number at all, "12:" reads as number 0,
  // and "12:99:3" names a link that doesn't exist.
  const struct {
    const char* para;
    const char* error;
  } cases[] = {
      {"12", "[LinkManager::processLinkTextC] Error Link Para."},
      {"12:", "[ChatLinkManager::processLink] Link info not found! id<0>"},
      {"12:99:3", "[ChatLinkManager::processLink] Link info not found! id<99>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.para);
    log_.clear();
    EXPECT_TRUE(click(c.para, false));
    EXPECT_TRUE(LinkManager::processLinkTextC(c.para, event_, false));
    // One line from each of the two entry points. Both count the bad link as handled, which is why
    // it never reaches the scripts.
    EXPECT_EQ(errorLines(c.error), 2);
  }
  EXPECT_EQ(takeCalls(), "");
  EXPECT_TRUE(shown.empty());
}

TEST_F(LinkTextsTest, OtherKindsGoToTheScriptsAndOnlyABooleanCounts) {
  const struct {
    const char* answer;
    bool handled;
  } cases[] = {{"true", true}, {"false", false}, {"nil", false}, {"1", false}, {"'yes'", false}};
  // In Lua 1 and 'yes' are true in a condition, but here only a real boolean is taken as the
  // answer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    runScript(std::string("answer = ") + c.answer);
    // The native half turns down a kind that isn't its own without calling the scripts: the single
    // recorded call comes from the click after it.
    EXPECT_FALSE(LinkManager::processLinkTextC("3:5:x", event_, true));
    EXPECT_EQ(click("3:5:x", true), c.handled);
    EXPECT_EQ(takeCalls(), "3:5:x 9 true");
  }
  // An empty parameter is no error; it goes to the scripts like any other kind.
  EXPECT_FALSE(click("", false));
  EXPECT_EQ(takeCalls(), " 9 false");
}

TEST_F(LinkTextsTest, AMissingOrBrokenScriptAnswersNothing) {
  const struct {
    const char* name;
    const char* chunk;
    const char* error;
  } cases[] = {
      {"no LINK", "LINK = nil", "[LinkManager::processLinkText - LINK]: nObjType(0) is not"},
      {"LINK of the wrong type", "LINK = 4", "[LinkManager::processLinkText - LINK]: nObjType(3)"},
      {"no function", "LINK.processLinkText = nil",
       "[LinkManager::processLinkText - LINK.processLinkText]: nObjType(0)"},
      {"raising", "LINK.processLinkText = function() error('broken') end",
       "[LUA]error occurred when call LinkManager::processLinkText"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row breaks the table in its own way, so it is rebuilt first. With the answer set to
    // true, a false result can come only from the failure.
    runScript(kLinkStub);
    runScript("answer = true");
    runScript(c.chunk);
    // Cleared after the scripts have run, so the one error counted is the click's own.
    log_.clear();
    EXPECT_FALSE(click("3", false));
    EXPECT_EQ(errorLines(c.error), 1);
  }
  EXPECT_FALSE(LinkManager::processLinkText(nullptr, event_, false));
}

TEST_F(LinkTextsTest, TheMoveToTextsAreTheScriptsStringsInOneKeptBufferEach) {
  runScript("text = 'to the well'");
  const char* first = LinkManager::getMoveToItemLinkText(4);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "to the well");
  runScript("text = 'to the wolf'");
  const char* second = LinkManager::getMoveToItemLinkText(5);
  // The second call overwrites the text behind the first pointer. A caller that needs the old text
  // has to copy it before calling the getter again.
  EXPECT_EQ(second, first) << "one buffer for the getter";
  EXPECT_STREQ(first, "to the wolf");
  const char* mob = LinkManager::getMoveToMobLinkText(6);
  EXPECT_STREQ(mob, "to the wolf");
  // The mob getter has a buffer of its own, so a call to one getter leaves the other's text alone.
  EXPECT_NE(mob, first);
  EXPECT_EQ(takeCalls(), "item 4, item 5, mob 6");

  const struct {
    const char* name;
    const char* chunk;
    const char* error;
  } cases[] = {
      {"a number", "text = 12", nullptr},
      {"no LINK", "LINK = nil", "[LinkManager::getMoveToMobLinkText - LINK]:"},
      {"no function", "LINK.getMoveToMobLinkText = nil",
       "[LinkManager::getMoveToMobLinkText - LINK.getMoveToMobLinkText]:"},
      {"raising", "LINK.getMoveToMobLinkText = function() error('broken') end",
       "[LUA]error occurred when call LinkManager::getMoveToMobLinkText"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(kLinkStub);
    runScript("text = 'kept'");
    runScript(c.chunk);
    log_.clear();
    // A failure gives null, not the text left in the buffer by an earlier call. The number 12 is
    // refused too, although Lua itself converts numbers to strings.
    EXPECT_EQ(LinkManager::getMoveToMobLinkText(1), nullptr);
    if (c.error != nullptr) {
      EXPECT_EQ(errorLines(c.error), 1);
    }
  }
}

}  // namespace
}  // namespace client::dialogs::test
