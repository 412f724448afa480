// The emote book: its pages of owned emotes, the clicks and their
// requests, the server's adds, deletes and performances, and the answers
// of the "Emote" scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "emote_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Pages and cells count from 0 while the label counts from 1, so a shownPage of 1 goes with
// "SKILL_PAGE_FORMAT n2". previous and next each stand for an arrow button and its label, which
// must be enabled together.
struct PageCase {
  const char* name;
  std::vector<uint8_t> owned;
  int32_t page;   // asked for with showPage
  int32_t click;  // cell clicked; -1 for none
  int32_t shownPage;
  int32_t pages;
  int cells;
  const char* label;
  bool previous;
  bool next;
  Bytes request;  // empty: nothing sent
};

// A cell's emote is found at page * 16 + cell in the owned list. With ids 1 to 17 owned, cell 0 of
// page 1 is index 16, so id 17 goes out, and cell 15 of page 0 sends id 16. With nothing owned
// there are 0 pages, yet page 0 stays shown and its label reads n1.
TEST_F(EmoteTest, PagesShowTheOwnedEmotesAndAClickPerformsTheCellsEmote) {
  std::vector<uint8_t> with255 = {3, 255};
  const std::vector<PageCase> cases = {
      {"17 owned, page 2",
       firstIds(17),
       1,
       0,
       1,
       2,
       1,
       "SKILL_PAGE_FORMAT n2",
       true,
       false,
       {0xE1, 0x04, 17}},
      {"17 owned, page 1",
       firstIds(17),
       0,
       15,
       0,
       2,
       16,
       "SKILL_PAGE_FORMAT n1",
       false,
       true,
       {0xE1, 0x04, 16}},
      {"page past the end held to the last",
       firstIds(17),
       9,
       -1,
       1,
       2,
       1,
       "SKILL_PAGE_FORMAT n2",
       true,
       false,
       {}},
      {"cell past the list sends nothing",
       firstIds(17),
       1,
       1,
       1,
       2,
       1,
       "SKILL_PAGE_FORMAT n2",
       true,
       false,
       {}},
      {"none owned", {}, 3, 0, 0, 0, 0, "SKILL_PAGE_FORMAT n1", false, false, {}},
      {"255 counted, shown empty, still sent",
       with255,
       0,
       1,
       0,
       1,
       1,
       "SKILL_PAGE_FORMAT n1",
       false,
       false,
       {0xE1, 0x04, 0xFF}},
  };
  // The cases share one book, so each must set all that it depends on: own() replaces the whole
  // owned set, and showPage() leaves the page of the case before.
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    own(c.owned);
    book().refresh(false);
    book().showPage(c.page);
    EXPECT_EQ(book().page(), c.shownPage);
    EXPECT_EQ(book().pageCount(), c.pages);
    EXPECT_EQ(cellsShown(), c.cells);
    EXPECT_EQ(caption(book().control("page")), c.label);
    EXPECT_EQ(enabled("prevpage"), c.previous);
    EXPECT_EQ(enabled("prevlabel"), c.previous);
    EXPECT_EQ(enabled("nextpage"), c.next);
    EXPECT_EQ(enabled("nextlabel"), c.next);
    // ProcessMsg answers 2 for a click on a cell even when no emote lies behind it; only the
    // recorded requests tell the two apart.
    if (c.click >= 0) EXPECT_EQ(clickWidget(book().cell(c.click)), 2);
    if (c.request.empty())
      EXPECT_TRUE(sent.empty());
    else
      EXPECT_EQ(sent, std::vector<Bytes>{c.request});
  }
}

// own() builds the list in id order, and refresh(false) then fills the cells from it.
TEST_F(EmoteTest, CellsShowIconNameAndDescriptionAndListBeyondTheCountHoldsNoEmote) {
  own({2, 9, 40});
  book().refresh(false);
  EXPECT_EQ(book().ownedCount(), 3);
  EXPECT_EQ(book().ownedList()[0], 2);
  EXPECT_EQ(book().ownedList()[2], 40);
  // Places past the count must hold kNoEmote, since a click on an empty cell has nothing else in
  // the list to tell it from an owned one.
  for (size_t i = 3; i < kEmoteListPlaces; ++i) ASSERT_EQ(book().ownedList()[i], kNoEmote);
  // The script gives icon 100 + id, so ids 2, 9 and 40 ask for 102, 109 and 140. The exact match
  // also proves that each icon is asked for once, and that building the list asks for none.
  EXPECT_EQ(world_.icons, (std::vector<uint32_t>{102, 109, 140}));
  EXPECT_EQ(caption(book().nameBox(1)), "e9");
  EXPECT_EQ(book().cell(1)->getPrompt(), "d9");
  EXPECT_EQ(caption(book().nameBox(3)), "");
}

// 33 emotes fill two pages of 16 and leave one over, so the last page is 2. A third click on next
// is still answered with 2 but leaves the page where it is.
TEST_F(EmoteTest, PageButtonsTurnThePageAndTheThirdTabStartsChecked) {
  own(firstIds(33));
  book().refresh(false);
  EXPECT_EQ(clickWidget(book().control("nextpage")), 2);
  EXPECT_EQ(clickWidget(book().control("nextpage")), 2);
  EXPECT_EQ(book().page(), 2);
  EXPECT_EQ(clickWidget(book().control("nextpage")), 2);
  EXPECT_EQ(book().page(), 2);
  EXPECT_EQ(clickWidget(book().control("prevpage")), 2);
  EXPECT_EQ(book().page(), 1);
  std::vector<bool> checked;
  for (int i = 0; i < 3; ++i) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        book().findCtrl(("emote.checkbox." + std::to_string(i)).c_str()));
    ASSERT_NE(box, nullptr);
    checked.push_back(box->isChecked());
  }
  EXPECT_EQ(checked, (std::vector<bool>{false, false, true}));
}

// Show(true) on a book already shown leaves the cells as they were. The new bits appear only after
// it has been hidden and shown again.
TEST_F(EmoteTest, ShowRefreshesOnlyWhenTheShownStateChanges) {
  own({1});
  book().Show(true, false);
  EXPECT_EQ(cellsShown(), 1);
  // setOwnedBits changes the bits alone; the list and the cells keep emote 1 until a refresh
  // rebuilds them.
  book().setOwnedBits({});
  book().Show(true, false);
  EXPECT_EQ(cellsShown(), 1);
  book().Show(false, false);
  book().Show(true, false);
  EXPECT_EQ(cellsShown(), 0);
  EXPECT_EQ(book().ownedCount(), 0);
}

// The message is three bytes: a two-byte message number, low byte first, and the emote's id. The
// texts must be read before the scripts are told to refresh, hence the order "read 5, refresh".
TEST_F(EmoteTest, AddMessageSetsTheBitReadsTheTextsAndTellsTheScripts) {
  EXPECT_EQ(book().onA2CAddEmote(Bytes{0xDE, 0x04, 5}.data(), 3), 0);
  EXPECT_TRUE(book().checkEmote(5));
  EXPECT_EQ(book().getEmoteName(5), "e5");
  EXPECT_EQ(book().getEmoteIcon(5), 105);
  EXPECT_EQ(TakeScriptCalls(lua_), "read 5, refresh");
  EXPECT_EQ(cellsShown(), 1);
}

// The line is the handler's own; the refusals of id 0 also log the range line of the lookup, which
// the test counts separately.
struct RefusedCase {
  const char* name;
  bool add;
  Bytes bytes;
  const char* line;  // logged; empty for none
};

// Both handlers answer 1 for a refusal and 0 for a message taken. A wrong length is refused before
// the id counts: the 4-byte delete names emote 5, which is owned, and still leaves it in place.
TEST_F(EmoteTest, AddAndDeleteRefuseOtherLengthsAndIdZeroAndChangeNothing) {
  own({5});
  const std::vector<RefusedCase> cases = {
      {"add of 4 bytes", true, {0xDE, 0x04, 6, 0}, ""},
      {"add of 2 bytes", true, {0xDE, 0x04}, ""},
      {"add of id 0", true, {0xDE, 0x04, 0}, "[CDlgEmote::onA2CAddEmote]: Emote ID Error\r\n"},
      {"delete of 4 bytes", false, {0xE0, 0x04, 5, 0}, ""},
      {"delete of id 0", false, {0xE0, 0x04, 0}, "[CDlgEmote::onA2CDelEmote]: Emote ID Error\r\n"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const char* range = "[Player::getEmoteData]: cEmoteID(0) over range!";
    // The log grows through all the cases, so each one compares with the count taken just before
    // its call.
    const int before = std::string(c.line).empty() ? 0 : logLines(c.line);
    const int rangeBefore = logLines(range);
    const int32_t answer =
        c.add ? book().onA2CAddEmote(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))
              : book().onA2CDelEmote(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(answer, 1);
    std::array<uint8_t, kEmoteBitBytes> expected{};
    // Emote 5 is bit (5 - 1) % 8 = 4 of byte (5 - 1) / 8 = 0, the only bit that own() set above.
    expected[0] = 1u << 4;
    EXPECT_EQ(book().ownedBits(), expected);
    EXPECT_EQ(TakeScriptCalls(lua_), "");
    // The cases of a wrong length end here, as they have no line to look for.
    if (std::string(c.line).empty()) continue;
    EXPECT_EQ(logLines(c.line), before + 1);
    EXPECT_EQ(logLines(range), rangeBefore + 1);
  }
}

// Removing id 17 leaves 16 emotes, which is exactly one page. Page 1 no longer exists, so the book
// must fall back to page 0 or it would show an empty page.
TEST_F(EmoteTest, DeletingTheLastPagesOnlyEmoteMovesBackAPage) {
  own(firstIds(17));
  book().refresh(false);
  book().showPage(1);
  ASSERT_EQ(book().page(), 1);
  EXPECT_EQ(book().onA2CDelEmote(Bytes{0xE0, 0x04, 17}.data(), 3), 0);
  EXPECT_EQ(book().page(), 0);
  EXPECT_EQ(book().pageCount(), 1);
  EXPECT_FALSE(book().checkEmote(17));
  EXPECT_EQ(book().getEmoteName(17), "");
  EXPECT_EQ(cellsShown(), 16);
}

// Emote 2 is owned by its bit but has no entry in infos(). The delete must still succeed, leave
// emote 1's texts alone and call no script.
TEST_F(EmoteTest, DeletingAnEmoteNeverReadRemovesItsBitOnly) {
  std::array<uint8_t, kEmoteBitBytes> bits{};
  bits[0] = 0x03;  // 1 and 2, no texts read
  book().setOwnedBits(bits);
  // own() reads the texts of emote 1 only and cuts the bits down to 0x01. Setting 0x03 again
  // afterwards, with no rebuild, gives emote 2 a bit without texts.
  own({1});
  bits[0] = 0x03;
  book().setOwnedBits(bits);
  EXPECT_EQ(book().onA2CDelEmote(Bytes{0xE0, 0x04, 2}.data(), 3), 0);
  EXPECT_EQ(book().ownedBits()[0], 0x01);
  EXPECT_EQ(book().getEmoteName(1), "e1");
  EXPECT_EQ(book().infos().size(), 1u);
  EXPECT_EQ(TakeScriptCalls(lua_), "");
}

// The message holds its number in two bytes, the player's id in eight and the emote in the last,
// 11 bytes in all. The first word of the player's id is 7, the player the fixture knows.
TEST_F(EmoteTest, PerformanceCallsTheScriptWithThePlayerInView) {
  const Bytes seen = {0xE2, 0x04, 7, 0, 0, 0, 1, 0, 0, 0, 9};
  EXPECT_EQ(book().onA2CDoEmote(seen.data(), 11), 0);
  EXPECT_EQ(TakeScriptCalls(lua_), "do p7 9");
  // Player 8 is not in view: the message is still well formed and answered with 0, but no script
  // runs.
  const Bytes unseen = {0xE2, 0x04, 8, 0, 0, 0, 1, 0, 0, 0, 9};
  EXPECT_EQ(book().onA2CDoEmote(unseen.data(), 11), 0);
  EXPECT_EQ(TakeScriptCalls(lua_), "");
  EXPECT_EQ(book().onA2CDoEmote(seen.data(), 10), 1);
  const Bytes longer = {0xE2, 0x04, 7, 0, 0, 0, 1, 0, 0, 0, 9, 0};
  EXPECT_EQ(book().onA2CDoEmote(longer.data(), 12), 1);
  EXPECT_EQ(TakeScriptCalls(lua_), "");
}

// The answer is pasted into a Lua chunk, so a case can give the script a number or a text as well
// as a boolean.
struct LearnCase {
  const char* name;
  uint8_t id;
  bool owned;
  const char* answer;  // the script's answer, as Lua text
  bool showHint;
  bool result;
  std::vector<std::string> hints;
};

// Only the boolean true lets the check go on. The number 1 and the text 'yes' count as a refusal,
// although Lua itself would treat both as true.
TEST_F(EmoteTest, CheckLearnEmoteAsksTheScriptThenTheOwnedSet) {
  const std::vector<LearnCase> cases = {
      {"owned, no hint", 4, true, "true", false, false, {}},
      {"owned, hint", 4, true, "true", true, false, {"ALREADY_HAVE_EMOTE"}},
      {"not owned", 6, false, "true", true, true, {}},
      {"script says no", 6, false, "false", true, false, {}},
      {"number answer", 6, false, "1", false, false, {}},
      {"text answer", 6, false, "'yes'", false, false, {}},
      {"id 0 with hint", 0, false, "true", true, false, {"EMOTE_NOT_FOUND"}},
      {"id 0 without hint", 0, false, "true", false, false, {}},
  };
  for (const LearnCase& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    own(c.owned ? std::vector<uint8_t>{c.id} : std::vector<uint8_t>{});
    ASSERT_TRUE(RunChunk(lua_, std::string("learnAnswer = ") + c.answer));
    EXPECT_EQ(book().checkLearnEmote(c.id, c.showHint), c.result);
    EXPECT_EQ(hints, c.hints);
  }
  // Only the two cases with id 0 log this, one line each, whether or not a hint was asked for.
  EXPECT_EQ(logLines("[Player::checkEmote] EmoteID Error!"), 2);
}

// "me" is the object the fixture's userScriptObject gives, so the line proves the order of the
// arguments: player, id, hint flag.
TEST_F(EmoteTest, CheckLearnEmoteHandsThePlayerTheIdAndTheHintFlag) {
  EXPECT_TRUE(book().checkLearnEmote(6, true));
  EXPECT_EQ(TakeScriptCalls(lua_), "check me 6 true");
}

// No emote is owned here, so neither request depends on the owned set.
TEST_F(EmoteTest, LearnAndDoSendTheirThreeByteRequests) {
  book().learnEmote(12);
  book().doEmote(200);
  EXPECT_EQ(sent, (std::vector<Bytes>{{0xDD, 0x04, 12}, {0xE1, 0x04, 200}}));
}

struct ScriptCase {
  const char* name;
  const char* script;
  bool read;
  int32_t icon;
  const char* text;
  const char* desc;
  const char* line;  // logged; empty for none
};

// A field of another type falls back to 0 or an empty text while the read still succeeds. The name
// 5 must stay empty although Lua would turn a number into text, and 1e300 does not fit an int32_t,
// so the icon becomes 0.
TEST_F(EmoteTest, ReadEmoteInfoTakesOnlyFieldsOfTheirOwnType) {
  const std::vector<ScriptCase> cases = {
      {"good",
       "Emote = {readEmoteInfo = function(id) "
       "return {_nIcon = 7, _sName = 'n', _sDesc = 'd'} end}",
       true, 7, "n", "d", ""},
      {"wrong types",
       "Emote = {readEmoteInfo = function(id) "
       "return {_nIcon = 'seven', _sName = 5, _sDesc = {}} end}",
       true, 0, "", "", ""},
      {"huge icon", "Emote = {readEmoteInfo = function(id) return {_nIcon = 1e300} end}", true, 0,
       "", "", ""},
      {"not a table", "Emote = {readEmoteInfo = function(id) return 3 end}", false, 0, "", "", ""},
      {"missing function", "Emote = {}", false, 0, "", "", ""},
      {"missing table", "Emote = nil", false, 0, "", "", ""},
      {"raising", "Emote = {readEmoteInfo = function(id) error('boom') end}", false, 0, "", "",
       "[LUA]error occurred when call [CDlgEmote::onAddEmote]: Emote.readEmoteInfo"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunChunk(lua_, c.script));
    const int before = std::string(c.line).empty() ? 0 : logLines(c.line);
    EmoteInfo info;
    // -1 is an icon no case expects from a successful read, so finding it afterwards shows that a
    // failed read left the struct untouched.
    info.icon = -1;
    EXPECT_EQ(book().readEmoteInfo(3, info), c.read);
    if (c.read) {
      EXPECT_EQ(info.id, 3);
      EXPECT_EQ(info.icon, c.icon);
      EXPECT_EQ(info.name, c.text);
      EXPECT_EQ(info.description, c.desc);
    } else {
      EXPECT_EQ(info.icon, -1);
    }
    // Only the raising script has a line to look for; the other failures do not check the log.
    if (!std::string(c.line).empty()) EXPECT_EQ(logLines(c.line), before + 1);
  }
}

// The script returns nil for ids from 200 up, so 201 has its bit but no texts.
TEST_F(EmoteTest, UnknownEmotesHaveNoNameIconOrTooltip) {
  own({1, 201});
  EXPECT_EQ(book().getEmoteName(201), "");
  EXPECT_EQ(book().getEmoteIcon(201), 0);
  orvix::engine::SuPrompt prompt;
  EXPECT_FALSE(book().addEmotePrompt(201, &prompt));
  EXPECT_TRUE(book().addEmotePrompt(1, &prompt));
  // The prompt is shared with the refused call above, so a single line also proves that the
  // refusal added nothing.
  ASSERT_EQ(prompt.lines.size(), 1u);
  EXPECT_EQ(prompt.lines[0].text, u"d1");
}

// Page 1 of 18 emotes holds ids 17 and 18, so cell 1 carries 18. _nRefPos is the cell's place on
// the page, 1, and not the list index 17.
TEST_F(EmoteTest, DragInfoOfACellIsKind25WithItsEmoteAndIndex) {
  own(firstIds(18));
  book().refresh(false);
  book().showPage(1);
  client::hud::ActionBarInfo drag;
  ASSERT_TRUE(book().getDragInfo(book().cell(1), drag));
  EXPECT_EQ(drag._cType, client::hud::kBarEmote);
  EXPECT_EQ(drag._wSkillId, 18);
  EXPECT_EQ(drag._nRefPos, 1);
  EXPECT_FALSE(book().getDragInfo(book().cell(2), drag));
  EXPECT_FALSE(book().getDragInfo(book().control("page"), drag));
}

// The missing cell, label, button and box must not stop the paging: page 1 starts at id 17, so
// cell 1 still sends 18.
TEST_F(EmoteTest, ALayoutWithoutControlsStillPagesAndSends) {
  // Any book built from the full layout has to go first, or the new file would not be read.
  CDlgEmote::destroy();
  writeLayout("emote.xml", EmoteLayout({"emote.cell.0", "emote.label.page", "emote.button.nextpage",
                                        "emote.checkbox.2"}));
  own(firstIds(20));
  book().refresh(false);
  book().showPage(1);
  EXPECT_EQ(book().page(), 1);
  EXPECT_EQ(book().cell(0), nullptr);
  EXPECT_EQ(clickWidget(book().findCtrl("emote.cell.1")), 2);
  EXPECT_EQ(sent, std::vector<Bytes>{Bytes({0xE1, 0x04, 18})});
}

}  // namespace
}  // namespace client::dialogs::test
