// The chat input's events and hooks: the emoticon button, the presses on
// the edit box, the keys before the view's own handling, the pointer
// moves, and the links of held items.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <vector>

#include "chat_input_fixture.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/inventory_layout.h"
#include "client/dialogs/script_calls.h"
#include "client/scripts/cached_functions.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

// Sends keys, pointer moves, widget events and item links to the chat input and checks who handles
// each. A key reaches the view's callback only if the input has the focus and the key is one of a
// small set; the view's answer is then passed on. Item links run through the equipment or
// inventory dialog and a cached Lua function, which the class replaces with a value from a test's
// own chunk. Those cached functions and the Lua state outlive a test, so TearDown empties what was
// set.
class ChatInputKeysTest : public ChatInputTest {
 public:
  void SetUp() override {
    ChatInputTest::SetUp();
    writeLayout("item.xml", InventoryLayout());
  }
  void TearDown() override {
    CDlgItem::destroy();
    // The cached objects refer to values in the Lua state, so both are emptied before the next
    // test can call a function left by this one.
    for (const char* name : {"ItemManager.getEquipExt", "ItemManager.getItemExt"})
      client::scripts::cachedFunction(name) = luabind::object();
    RunChunk(LuaManager::getInstance()->getCurrentState(), "chatExt = nil");
    ChatInputTest::TearDown();
  }
  // The equipment's extra-data function made from the chunk's "chatExt".
  void setEquipExt(const char* chunk) {
    // A chunk that fails to run returns from here, before the cache is touched.
    ASSERT_TRUE(RunChunk(LuaManager::getInstance()->getCurrentState(), chunk));
    // Whatever the global holds is stored, function or not, which is how a test can put the number
    // 5 in the function's place.
    client::scripts::cachedFunction("ItemManager.getEquipExt") =
        LuaManager::getInstance()->getGlobals()["chatExt"];
  }
};

TEST_F(ChatInputKeysTest, KeysBeforeTheViewFollowTheLinkRules) {
  struct Case {
    uint32_t key;
    bool viewTakes;
    bool answer;
    bool viewAsked;
  };
  // Keys 1, 70, 90 and 91 are put to the view and its answer comes back unchanged. For the rest
  // the view is set to accept, so a false answer shows that it was not asked. Key 88 is among them
  // because browsing the history uses it in ProcessKeyUp().
  const Case cases[] = {
      {1, true, true, true},    {1, false, false, true},  {70, true, true, true},
      {70, false, false, true}, {90, true, true, true},   {90, false, false, true},
      {91, true, true, true},   {91, false, false, true}, {5, true, false, false},
      {88, true, false, false}, {0, true, false, false},  {92, true, false, false},
  };
  chat().activateInput();
  for (const Case& c : cases) {
    viewKeys.clear();
    viewTakesKey = c.viewTakes;
    EXPECT_EQ(chat().preKeyDown(c.key), c.answer) << c.key;
    EXPECT_EQ(viewKeys.size(), c.viewAsked ? 1u : 0u) << c.key;
  }
}

TEST_F(ChatInputKeysTest, WithoutTheFocusKeysAndMovesAreLeftToTheView) {
  chat();
  for (uint32_t key : {1u, 70u, 90u, 91u}) EXPECT_FALSE(chat().preKeyDown(key)) << key;
  EXPECT_TRUE(viewKeys.empty());
  EXPECT_FALSE(chat().onMouseMove());
  chat().activateInput();
  EXPECT_TRUE(chat().onMouseMove()) << "the link manager's drag answer";
}

TEST_F(ChatInputKeysTest, TheEmoticonButtonTogglesThePanelForTheEditBox) {
  writeData("face.xml", "<root/>");
  orvix::engine::Widget* button = control("chat.button.face");
  EXPECT_EQ(sendEvent(chat(), orvix::engine::kEventClick, button), 2);
  ASSERT_TRUE(CDlgChatFace::isShow());
  EXPECT_EQ(CDlgChatFace::Instance()->target(), edit());
  EXPECT_EQ(sendEvent(chat(), orvix::engine::kEventClick, button), 2);
  EXPECT_FALSE(CDlgChatFace::isShow());
  // A third click leaves the panel open, so that the activation below has something to hide.
  EXPECT_EQ(sendEvent(chat(), orvix::engine::kEventClick, button), 2);
  chat().activateInput();
  EXPECT_FALSE(CDlgChatFace::isShow()) << "activating the input hides the panel";
}

TEST_F(ChatInputKeysTest, EveryLeftClickAndThePressesOnTheEditBoxAreHandled) {
  struct Case {
    uint32_t type;
    const char* control;
    int32_t answer;
  };
  // 2 means handled and 0 left alone. A left click counts on the label as well as on the edit box,
  // but a press counts only on the edit box, and a right click is not the same as a right press.
  const Case cases[] = {
      {orvix::engine::kEventClick, "chat.label.say", 2},
      {orvix::engine::kEventClick, "chat.edit.msg", 2},
      {orvix::engine::kEventLeftDown, "chat.edit.msg", 2},
      {orvix::engine::kEventRightDown, "chat.edit.msg", 2},
      {orvix::engine::kEventLeftDown, "chat.label.say", 0},
      {orvix::engine::kEventRightClick, "chat.edit.msg", 0},
      {orvix::engine::kEventMouseEnter, "chat.edit.msg", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sendEvent(chat(), c.type, control(c.control)), c.answer)
        << c.type << " on " << c.control;
  EXPECT_EQ(chat().ProcessMsg(nullptr), 0);
}

TEST_F(ChatInputKeysTest, ItemLinksAreRefusedWithTheirLogLines) {
  struct Case {
    int32_t slotType;
    int32_t slot;
    const char* chunk;
    const char* line;
  };
  // The checks run in this order: slot type, item in the slot, then the extra data. Type 0 is the
  // equipment and 1 the inventory. A function that returns a number, one that raises an error and
  // a value that is no function all end in the same "not table" line.
  const Case cases[] = {
      {2, 0, nullptr, "[CDlgChat::addItemLink] nSlotType<2> not supported.\r\n"},
      {-1, 0, nullptr, "[CDlgChat::addItemLink] nSlotType<-1> not supported.\r\n"},
      {0, 300, nullptr, "[CDlgChat::addItemLink] DLG_EQUIP->getEquipItem(300) return NULL\r\n"},
      {0, -1, nullptr, "[CDlgChat::addItemLink] DLG_EQUIP->getEquipItem(-1) return NULL\r\n"},
      {1, 256, nullptr, "[CDlgChat::addItemLink] DLG_ITEM->GetInvItem(256) return NULL\r\n"},
      {0, 3, nullptr, "[CDlgChat::addItemLink] g_getEquipExt(3) return not table.\r\n"},
      {1, 0, nullptr, "[CDlgChat::addItemLink] g_getItemExt(0) return not table.\r\n"},
      {0, 3, "function chatExt(slot) return slot end",
       "[CDlgChat::addItemLink] g_getEquipExt(3) return not table.\r\n"},
      {0, 3, "function chatExt(slot) error('broken') end",
       "[CDlgChat::addItemLink] g_getEquipExt(3) return not table.\r\n"},
      {0, 3, "chatExt = 5", "[CDlgChat::addItemLink] g_getEquipExt(3) return not table.\r\n"},
  };
  chat();
  for (const Case& c : cases) {
    // A chunk's function stays installed for the cases after it, so those without a chunk have to
    // come first.
    if (c.chunk != nullptr) setEquipExt(c.chunk);
    // Several cases expect the same text, so the log is emptied to count this case's line alone.
    log_.clear();
    EXPECT_FALSE(chat().addItemLink(c.slotType, c.slot)) << c.line;
    EXPECT_EQ(logLines(c.line), 1) << c.line;
  }
}

TEST_F(ChatInputKeysTest, AnEquippedItemWithItsTableGoesToTheLinkManager) {
  setEquipExt("function chatExt(slot) return { slot = slot } end");
  chat();
  log_.clear();
  chat().addItemLink(0, 3);
  // The refusal lines above share this prefix, so a count of zero rules out all of them.
  EXPECT_EQ(logLines("[CDlgChat::addItemLink]"), 0);
}

}  // namespace
}  // namespace client::dialogs::test
