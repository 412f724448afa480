// The pet page's actions on "pet.xml": battle and show with their
// scripts, rename, release, the point editor, feeding, the mouse
// operations, forgetting a skill, the trade, the stall and the home, each
// checked by the requests' bytes and the hints, boxes and neighbour calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/pet_messages.h"
#include "orvix/engine/gui/gui_edit.h"
#include "pet_actions_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::kEventClick;
using orvix::engine::kEventDrop;
using orvix::engine::kEventLeftDown;
using orvix::engine::kEventRightClick;
using Bytes = std::vector<uint8_t>;

// GoogleTest builds a new object for each test, so the fields that steer the callbacks start from
// their defaults again.
class PetActionsTest : public PetActionsFixture {};

// The text of a key that the test's string table does not hold.
std::string text(const std::string& key) { return "Can't find string: " + key; }

// The expected requests begin with the message number, low byte first, then the pet index and the
// lansquenet flag. Index 127 means no pet: with battle pet 0 selected the click sends 203, 0, 127,
// 0, and with pet 1 selected and none in battle it sends 203, 0, 1, 0.
TEST_F(PetActionsTest, TheBattleBoxSends203OrRefuses) {
  struct Case {
    const char* note;
    int32_t battle;
    int32_t selected;
    const char* script;
    bool actionRefused;
    int32_t tradePet;
    std::vector<Bytes> sent;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"the battle pet comes back", 0, 0, "", false, -1, {{203, 0, 127, 0}}, {}},
      {"another pet goes in", 127, 1, "", false, -1, {{203, 0, 1, 0}}, {}},
      {"the script refuses",
       127,
       1,
       "CanPutPetToBattle = function() return false end",
       false,
       -1,
       {},
       {}},
      {"the script is missing", 127, 1, "CanPutPetToBattle = nil", false, -1, {}, {}},
      {"the script raises",
       127,
       1,
       "CanPutPetToBattle = function() error('x') end",
       false,
       -1,
       {},
       {}},
      {"not idle", 127, 1, "", true, -1, {}, {"hint PLAYER_NOT_IDLE"}},
      {"on a trade slot", 127, 1, "", false, 1, {}, {"hint TRADE_PET_ON_TRADE_SLOT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The default function is set again ahead of the case's script, because the script state keeps
    // what the case before installed. An empty script therefore means agreement.
    ASSERT_TRUE(
        RunChunk(L, std::string("CanPutPetToBattle = function() return true end ") + c.script));
    dialog().table().setBattle(c.battle);
    dialog().selectPet(c.selected, false);
    player.actionRefused = c.actionRefused;
    // The trade counts as open only in the case that puts a pet on it; -1 leaves it closed.
    trade.shown = c.tradePet >= 0;
    tradePet = c.tradePet;
    takeCalls();
    // The click returns 2 in the refused cases as well, so a refusal still counts as a handled
    // message.
    EXPECT_EQ(post(kEventClick, "pet.checkbox.battle"), 2);
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(takeCalls(), c.calls);
  }
}

TEST_F(PetActionsTest, TheShowButtonSends205AndTheGuideEvent) {
  // The stub writes the event's name into the script's calls, where TakeScriptCalls finds it apart
  // from the hints recorded in C++.
  ASSERT_TRUE(RunChunk(L,
                       "BeginnersGuide = {Guide = {onCEvent = function(name) "
                       "table.insert(calls, name) end}}"));
  struct Case {
    const char* note;
    int32_t shown;
    uint16_t faith;
    int32_t level;
    bool stallLocked;
    std::vector<Bytes> sent;
    std::vector<std::string> calls;
  };
  // Pet 0 is selected throughout. A shown value of 127 means that no pet is out, so the click
  // shows the Cat; a shown value of 0 means the Cat is out, so the same click sends 127 to take it
  // back.
  const Case cases[] = {
      {"shown", 127, 95, 30, false, {{205, 0, 0, 0}}, {}},
      {"taken back", 0, 95, 30, false, {{205, 0, 127, 0}}, {}},
      {"no faith", 127, 0, 30, false, {}, {"hint STRING_PET_FAITH_LOW Cat"}},
      {"far above the player", 127, 95, -1, false, {}, {"hint PET_FOLLOW_ERROR_LEVEL 4"}},
      {"on the stall", 127, 95, 30, true, {}, {"hint SHOWPET_IN_STALL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Every condition is written in each case, so a faith of 0 or a stall lock does not leak into
    // the following one.
    dialog().table().setShown(c.shown);
    dialog().table().slot(0)->petData._wFaith = c.faith;
    dialog().table().setStallLock(0, c.stallLocked);
    player.level = c.level;
    takeCalls();
    post(kEventClick, "pet.button.show");
    // Byte 2 of the request is the pet index. Only a request with an index other than 127 shows a
    // pet, and only then is the guide event expected; taking back and the refusals must leave the
    // script's calls empty.
    const bool shows = !c.sent.empty() && c.sent[0][2] != 127;
    EXPECT_EQ(TakeScriptCalls(L), shows ? "ON_PET_SHOW" : "");
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(takeCalls(), c.calls);
  }
  EXPECT_TRUE(RunChunk(L, "BeginnersGuide = nil"));
}

TEST_F(PetActionsTest, ALansquenetCannotFightOrShowWhileAnNpcFollows) {
  ASSERT_TRUE(RunChunk(L, "NpcFollow = {getFollowNpcIndex = function() return 3 end}"));
  // A record at index 20 is treated as a lansquenet, unlike the pets at 0 and 1.
  store(20, 3001, "Guard", 500, 5);
  dialog().selectPet(20, false);
  // Both calls go to the dialog directly, without the checkbox or the button, and neither may send
  // while the script reports NPC 3.
  dialog().setBattle(20);
  dialog().setShow();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"hint NPC_FOLLOW_CAN_NOT_SET_BATTLE",
                                                   "hint NPC_FOLLOW_CAN_NOT_SET_SHOW"}));
  // 127 (or a failing script) means no NPC: the lansquenet flag is set.
  for (const char* script : {"NpcFollow = {getFollowNpcIndex = function() error('x') end}",
                             "NpcFollow = {getFollowNpcIndex = 'x'}", "NpcFollow = nil",
                             "NpcFollow = {getFollowNpcIndex = function() return 127 end}"}) {
    ASSERT_TRUE(RunChunk(L, script));
    dialog().setBattle(20);
    EXPECT_EQ(takeSent(), (std::vector<Bytes>{{203, 0, 20, 1}})) << script;
  }
}

// The limit is 30 bytes, not characters. Ten characters of three bytes each just fit, as do thirty
// of one byte, and both make a request of 34 bytes; one more character of either kind is refused
// with a notice.
TEST_F(PetActionsTest, RenameCountsBytesFiltersAndSkipsTheSameName) {
  const std::string thirty(30, 'n');
  std::string tenWide;
  for (int i = 0; i < 10; ++i) tenWide += "\xE7\x8C\xAB";  // 3 bytes each
  struct Case {
    std::string name;
    size_t sentLength;  // 0: nothing sent
    bool notice;
  };
  const Case cases[] = {
      {thirty, 34, false},   {thirty + "n", 0, true},
      {tenWide, 34, false},  {tenWide + "\xE7\x8C\xAB", 0, true},  // 11 characters, 33 bytes
      {"", 0, true},         {"Cat", 0, false},                    // unchanged
      {"Badword", 0, false},
  };
  auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(widget("pet.edit.petname"));
  ASSERT_NE(edit, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is put into the edit directly, so its own typing limits, if it has any, play no
    // part and the button's check is what gets tested.
    edit->setCaptionString(c.name);
    takeCalls();
    post(kEventClick, "pet.button.namechange");
    const auto requests = takeSent();
    if (c.sentLength == 0) {
      EXPECT_TRUE(requests.empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].size(), c.sentLength);
      // The bytes are decoded again, so the index and the full name are checked and not just the
      // length.
      cvgame::msg::PetRenameRequest request;
      ASSERT_GE(cvgame::msg::decode(requests[0].data(), static_cast<uint32_t>(requests[0].size()),
                                    request),
                0);
      EXPECT_EQ(request.index, 0);
      EXPECT_EQ(request.nameText(), c.name);
    }
    const std::vector<std::string> lines = takeCalls();
    // Searching backwards from position 0 tests for the prefix. The comparison demands exactly one
    // notice when one is expected; otherwise it accepts silence or a line of another kind, such as
    // a hint.
    EXPECT_EQ(lines.size() == 1 && lines[0].rfind("notice ", 0) == 0, c.notice);
  }
  // A lansquenet is no pet to rename.
  store(20, 3001, "Guard", 500, 5);
  dialog().selectPet(20, false);
  post(kEventClick, "pet.button.namechange");
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"hint STRING_NOT_PET"});
}

// Release takes two steps: discard remembers the pet as pending and asks through the script, and
// doDiscardPet sends the request for it.
TEST_F(PetActionsTest, ReleaseAsksTheScriptAndItsConfirmationSends201) {
  // The stub records its first two arguments and sets DLG_CONFIRM to the index, standing in for
  // the confirmation box.
  ASSERT_TRUE(RunChunk(L,
                       "Ensure = {showDropPetEnsure = function(b, i, n) table.insert(calls, "
                       "tostring(b) .. ' ' .. i) DLG_CONFIRM = i end}"));
  post(kEventClick, "pet.button.discard");
  EXPECT_EQ(TakeScriptCalls(L), "true 0");
  EXPECT_EQ(dialog().table().pendingRelease(), 0);
  dialog().doDiscardPet();
  EXPECT_EQ(takeSent(), (std::vector<Bytes>{{201, 0, 0}}));
  // A stall-locked pet, and a lansquenet, are not released.
  dialog().table().setStallLock(0, true);
  dialog().doDiscardPet();
  store(20, 3001, "Guard", 500, 5);
  dialog().discard(20);
  dialog().doDiscardPet();
  EXPECT_TRUE(takeSent().empty());
  // A raising or missing script leaves it at the question.
  for (const char* script : {"Ensure = nil",
                             "Ensure = {showDropPetEnsure = function() "
                             "error('x') end}"}) {
    ASSERT_TRUE(RunChunk(L, script));
    // The pending index is expected to be 1 although the script failed, so it must not depend on
    // the script's success.
    dialog().discard(1);
    EXPECT_EQ(dialog().table().pendingRelease(), 1) << script;
  }
}

// The dialog spends points on a working copy. With 3 points, two adds on str and one on vit leave
// 0, which disables the adds, while the take-back buttons are enabled only for those two.
TEST_F(PetActionsTest, ThreePointsThreeAddsDisableTheAddsAndATakeBackEnablesThem) {
  ASSERT_TRUE(RunChunk(L,
                       "ClientPet_ExtDataInLua = {afterCChangePoint = function() "
                       "table.insert(calls, 'after') end, UIOperation = {send2SA = function() "
                       "table.insert(calls, 'send2SA') end}}"));
  ClientPetData* cat = dialog().table().slot(0);
  cat->petData._wAddPoint = 3;
  cat->petData._wStr = 10;
  // The highest value of a 16-bit field; one more point would wrap it to 0.
  cat->petData._wAgi = 65535;
  dialog().selectPet(0, false);
  EXPECT_EQ(dialog().unspentPoints(), 3);
  // Gives one digit per button in the order str, vit, agi, int, sta, so 11000 means that only str
  // and vit are enabled.
  auto enabled = [this](const char* format) {
    std::string states;
    for (int a = 0; a < 5; ++a) {
      char name[32];
      std::snprintf(name, sizeof name, format, a);
      states += widget(name)->isEnabled() ? '1' : '0';
    }
    return states;
  };
  EXPECT_EQ(enabled("pet.button.add%d"), "11111");
  EXPECT_EQ(enabled("pet.button.sub%d"), "00000");
  post(kEventClick, "pet.button.add0");
  post(kEventClick, "pet.button.add0");
  post(kEventClick, "pet.button.add1");
  EXPECT_EQ(enabled("pet.button.add%d"), "00000");
  EXPECT_EQ(enabled("pet.button.sub%d"), "11000");
  EXPECT_TRUE(widget("pet.button.addpointok")->isEnabled());
  EXPECT_EQ(TakeScriptCalls(L), "after, after, after");
  // The label only shows the number: a text of its own enables nothing.
  widget("pet.statictext.addPoint")->setCaptionString("99");
  post(kEventClick, "pet.button.add2");
  EXPECT_EQ(enabled("pet.button.add%d"), "00000");
  // Gives back one of the two str points, leaving str at 11 and one point unspent. The adds are
  // enabled by that point alone: add2 is enabled too, although agi is at its top.
  post(kEventClick, "pet.button.sub0");
  EXPECT_EQ(enabled("pet.button.add%d"), "11111");
  // A base at its top takes no point.
  post(kEventClick, "pet.button.add2");
  // The click on add2 changed nothing: the point from the take-back is still unspent.
  EXPECT_EQ(dialog().unspentPoints(), 1);
  // Both logs are emptied so that the check after the click sees the confirmation's send2SA and
  // not the earlier afterCChangePoint lines.
  takeCalls();
  TakeScriptCalls(L);
  post(kEventClick, "pet.button.addpointok");
  // 547: index, then str 11, vit +1, agi, int, sta of the working copy.
  const uint16_t vit = static_cast<uint16_t>(cat->petData._wVit + 1);
  // The message number 547 is 0x0223, sent as 0x23, 0x02. One index byte and five 16-bit values,
  // low byte first, follow, 13 bytes in all; agi stays 0xFF, 0xFF.
  EXPECT_EQ(takeSent(), (std::vector<Bytes>{{0x23, 0x02, 0, 11, 0, static_cast<uint8_t>(vit),
                                             static_cast<uint8_t>(vit >> 8), 0xFF, 0xFF,
                                             static_cast<uint8_t>(cat->petData._wInt),
                                             static_cast<uint8_t>(cat->petData._wInt >> 8),
                                             static_cast<uint8_t>(cat->petData._wSta),
                                             static_cast<uint8_t>(cat->petData._wSta >> 8)}}));
  EXPECT_EQ(TakeScriptCalls(L), "send2SA");
  // The stored pet is the server's to change.
  EXPECT_EQ(+cat->petData._wStr, 10);
}

// The slot has to be set before the item is used on the pet, and the order of the expected lines
// checks that. A faith of 1000 counts as full: the item is then neither selected nor used, though
// slot 4 holds one.
TEST_F(PetActionsTest, FeedingUsesTheFirstFeedItemUnlessTheFaithIsFull) {
  struct Case {
    uint8_t feedSlot;
    uint16_t faith;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {255, 95, {"hint NO_FEED_ITEM"}},
      {4, 95, {"use slot 4", "use on pet 0"}},
      {4, 1000, {"chat log PET_FAITH_FULL", "hint PET_FAITH_FULL"}},
  };
  for (const Case& c : cases) {
    feedSlot = c.feedSlot;
    dialog().table().slot(0)->petData._wFaith = c.faith;
    post(kEventClick, "pet.button.feedpet");
    EXPECT_EQ(takeCalls(), c.calls) << c.faith;
  }
}

TEST_F(PetActionsTest, TheMouseOperationDecidesWhatALeftPressOnARowDoes) {
  struct Case {
    int32_t operation;
    uint32_t book;
    uint16_t faith;
    std::vector<std::string> calls;
  };
  // Mode 11 casts on the pet and resets the mode. Mode 18 uses an item, with a question first when
  // a skill book is pending. Mode 40 is passed on to the script with the pet's index.
  const Case cases[] = {
      {11, 0, 95, {"skill on pet 1", "mouse operation 0"}},
      {18, 0, 95, {"use on pet 1"}},
      {18, 0, 1000, {"chat log PET_FAITH_FULL", "hint PET_FAITH_FULL"}},
      {18, 77, 95, {"ask Dog" + text("STRING_LEARN_PETSKILL_MSG") + "Bite", "mouse operation 0"}},
      {40, 0, 95, {"script operation 40 1"}},
  };
  for (const Case& c : cases) {
    mouseOperation = c.operation;
    bookSkill = c.book;
    dialog().table().slot(1)->petData._wFaith = c.faith;
    // The press is on row 2, so pet 1 becomes the selected one whatever the mode does afterwards.
    EXPECT_EQ(post(kEventLeftDown, row(2)), 2);
    EXPECT_EQ(dialog().table().selected(), 1);
    EXPECT_EQ(takeCalls(), c.calls) << c.operation;
  }
  // The book's question uses the item on OK.
  ASSERT_EQ(answers.size(), 1u);
  // The mode was already reset to 0 when the question opened, so the answer has to use the item
  // without relying on it.
  answers[0](true);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"use on pet 1"});
  // A row without a pet does nothing.
  EXPECT_EQ(post(kEventLeftDown, row(3)), 0);
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(PetActionsTest, ForgettingASkillAsksThenSends1385AndClearsTheItemInUse) {
  ClientPetData* cat = dialog().table().slot(0);
  // Three open slots are 0, 1 and 2, which makes slot 7 closed although it has no other fault.
  cat->petData.openSkillSlots = 3;
  cat->petData.learnedSkillId[1] = 55;
  cat->petData.learnedSkillLevel[1] = 2;
  cat->petData.learnedSkillId[2] = 901;  // no client record
  cat->petData.learnedSkillLevel[2] = 1;
  mouseOperation = 31;
  useSlot = 9;
  forgetSlot = 9;
  struct Case {
    uint32_t slot;
    size_t questions;
  };
  // Slot 0 is empty, 2 has no record, 7 is closed, 40 is no slot.
  for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{7, 0}, Case{40, 0}, Case{1, 1}}) {
    // Clearing per case lets the count speak for one click; slot 1 comes last so that its question
    // is left for the answer below.
    answers.clear();
    post(kEventClick, "pet.cell.skill", c.slot);
    EXPECT_EQ(answers.size(), c.questions) << c.slot;
  }
  takeCalls();
  answers[0](true);
  // 1385 is 0x0569, sent as 0x69, 0x05; then come pet 0, skill slot 1 and item slot 9. The item
  // slot is the one in use when the answer is given.
  EXPECT_EQ(takeSent(), (std::vector<Bytes>{{0x69, 0x05, 0, 1, 9}}));
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"use slot 255", "mouse operation 0"}));
  // Without a forget item in use the answer sends nothing.
  post(kEventClick, "pet.cell.skill", 1);
  // Slot 3 is not forgetSlot, so slotHasFunc says no for it.
  useSlot = 3;
  answers.back()(true);
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(PetActionsTest, ARightClickGoesToTheTradeBeforeTheStall) {
  struct Case {
    bool tradeShown, confirmed, allowed, stall;
    int32_t shown;
    std::vector<Bytes> sent;
    std::vector<std::string> calls;
  };
  // The stall is open in three of the cases. An unconfirmed trade takes the click, and one the
  // player may not make still keeps it from the stall. Only after the trade is confirmed does pet
  // 1 go to the stall, followed by the price box with its limit of 100000000.
  const Case cases[] = {
      {true, false, true, true, 127, {{181, 0, 1}}, {}},
      {true, false, false, true, 127, {}, {}},
      {true, false, true, false, 1, {}, {"hint TRADE_PET_BUSY"}},
      {true,
       true,
       true,
       true,
       127,
       {},
       {"stall place 1 -1", "number " + text("STRING_STALL_INPUT") + " 1 100000000"}},
  };
  for (const Case& c : cases) {
    trade.shown = c.tradeShown;
    trade.confirmed = c.confirmed;
    player.tradeAllowed = c.allowed;
    stallShown = c.stall;
    dialog().table().setShown(c.shown);
    EXPECT_EQ(post(kEventRightClick, row(2)), 2);
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(takeCalls(), c.calls);
  }
  // Calling an empty std::function would throw, so the test stops here if no price was asked for.
  ASSERT_TRUE(priceEntered);
  priceEntered("250");
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"stall price 1 250"});
}

TEST_F(PetActionsTest, AShownPetPutOnTheStallAsksOnce) {
  stallShown = true;
  dialog().table().setShown(1);
  post(kEventRightClick, row(2));
  // The second click comes while the question is open and must not add another one.
  post(kEventRightClick, row(2));
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"ask " + text("STRING_STALL_PET_SHOW")});
  ASSERT_EQ(answers.size(), 1u);
  // Cancel closes the question without placing the pet, so the next click may ask again; OK then
  // goes on to the stall place and the price.
  answers[0](false);
  EXPECT_FALSE(dialog().stallQuestionOpen());
  post(kEventRightClick, row(2));
  ASSERT_EQ(answers.size(), 2u);
  answers[1](true);
  EXPECT_EQ(takeCalls(),
            (std::vector<std::string>{"ask " + text("STRING_STALL_PET_SHOW"), "stall place 1 -1",
                                      "number " + text("STRING_STALL_INPUT") + " 1 100000000"}));
}

TEST_F(PetActionsTest, TheStallOpeningTakesTheShownPetBack) {
  // The argument chooses between the shown pet (false) and the shown lansquenet (true). With
  // neither out, nothing is sent.
  dialog().takeBackShownPet(false);
  dialog().takeBackShownPet(true);
  EXPECT_TRUE(takeSent().empty());
  dialog().table().setShown(1);
  dialog().table().setShownLansquenet(22);
  dialog().takeBackShownPet(false);
  dialog().takeBackShownPet(true);
  // Both requests carry index 127, so only the last byte tells whose showing ends.
  EXPECT_EQ(takeSent(), (std::vector<Bytes>{{205, 0, 127, 0}, {205, 0, 127, 1}}));
}

TEST_F(PetActionsTest, ADropOnAHomeCellChecksTheHomeSlot) {
  orvix::engine::Widget* home = widget("pet.detailwindow.stage");  // stands for the home cell
  // Recognises one widget as the home's and passes the cell number through as the slot, so the
  // slot's range is left to petSlotValid.
  Neighbours().home.locatePet = [home](orvix::engine::Widget* w, int32_t cell, uint8_t& code,
                                       int32_t& slot) {
    if (w != home) return false;
    code = 23;
    slot = cell;
    return true;
  };
  orvix::test::CaptureAppender log;
  // The cell travels in the upper 16 bits of data2. Slots 0 to 9 are valid in the fixture, so 3 is
  // deposited, while 10, the first past the end, and 200 are each logged and dropped.
  for (uint32_t cell : {3u, 10u, 200u}) {
    post(kEventDrop, "pet.detailwindow.stage", 0, cell << 16, row(1));
  }
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"home deposit 0 3"});
  EXPECT_EQ(logLines("is not a slot of the home"), 2);
}

TEST_F(PetActionsTest, CtrlClickOnARowAddsThePetLinkWhileTheChatHasTheFocus) {
  struct Case {
    bool ctrl, focused;
    std::vector<std::string> calls;
  };
  // The link needs both ctrl and the chat's focus; with one missing the click still selects the
  // row and returns 2. The 1002 is the Dog's mob id.
  for (const Case& c :
       {Case{true, true, {"pet link 1002"}}, Case{true, false, {}}, Case{false, true, {}}}) {
    ctrl = c.ctrl;
    chatFocused = c.focused;
    EXPECT_EQ(post(kEventClick, row(2)), 2);
    EXPECT_EQ(dialog().table().selected(), 1);
    EXPECT_EQ(takeCalls(), c.calls);
  }
}

TEST_F(PetActionsTest, TheTradesPetPartOffersTheSelectedPetThroughThePage) {
  DialogNeighbours& n = Neighbours();
  // Pet 0 exists, yet it is not listed until the page is linked to the trade's callbacks.
  EXPECT_FALSE(n.tradePetListed(0));
  LinkPetTradeNeighbours(true);
  EXPECT_TRUE(n.tradePetListed(1));
  EXPECT_FALSE(n.tradePetListed(2));
  EXPECT_EQ(n.tradePetMobId(1), 1002);
  // Index 30 has no pet and yields 0 instead of a mob id.
  EXPECT_EQ(n.tradePetMobId(30), 0);
  // Row 4 has no pet in it: the check asks whether the widget is a list row, not whether the row
  // is filled.
  EXPECT_TRUE(n.tradePetListRow(widget(row(4))));
  EXPECT_FALSE(n.tradePetListRow(widget("pet.button.show")));
  n.tradePetOfferSelected();
  EXPECT_EQ(takeSent(), (std::vector<Bytes>{{181, 0, 0}}));
  // The selected pet is now also the battle pet, and the offer is refused with a hint instead of a
  // request.
  dialog().table().setBattle(0);
  n.tradePetOfferSelected();
  EXPECT_TRUE(takeSent().empty());
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"hint TRADE_PET_BUSY"});
  n.tradePetsBusy(true);
  EXPECT_TRUE(dialog().table().busy());
  n.tradePetsBusy(false);
  EXPECT_FALSE(dialog().table().busy());
  LinkPetTradeNeighbours(false);
  // Pet 1 is still stored, so the false answer shows that unlinking took the page's callbacks
  // away.
  EXPECT_FALSE(n.tradePetListed(1));
}

}  // namespace
}  // namespace client::dialogs::test
