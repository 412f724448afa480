// The expansion of quest texts over a written "missionstr.xml" and a
// recorded player: every code by a table of cases, the ids that read as
// none, the missing bar, the input limits, the output filled whole pieces
// at a time, the script's texts and colours, and the segment reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/common/mission_text.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

using client::hud::CStringTransform;
using client::hud::MissionTextPlayer;
using client::hud::TextSegmentReader;

// Results come as 16-bit units while the cases are written as bytes, so each result is converted
// before it is compared.
std::string Narrow(const char16_t* text) { return orvix::engine::WideToInternal(text); }

// Each test starts with a fresh mission file, recorded services and a reset transformer. The
// callbacks read the members at call time, so a test can change player, hasPlayer or
// inConversation between two transforms.
class MissionTextTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    codePage_ = orvix::kernel::GetInternalCodePage();
    // Code page 65001 is UTF-8: the four bytes F0 9F 98 80 then read as one character of two
    // UTF-16 units, which the full-output cases rely on. The setting is global, so the previous
    // page is kept for TearDown.
    orvix::kernel::SetInternalCodePage(65001);
    // Ids 3 and 4 hold codes of their own, to show how deep a nested text is expanded. Id 6 ends
    // in a code without its closing bar. Id 9 has no text and must read like an id that is not
    // there at all.
    writeData("missionstr.xml",
              "<misres>"
              "<mis id=\"3\" str=\"Hello |n0|!\"/>"
              "<mis id=\"4\" str=\"in |p3|\"/>"
              "<mis id=\"5\" str=\"brother|sister\"/>"
              "<mis id=\"6\" str=\"cut |c2\"/>"
              "<mis id=\"7\" str=\"A|B|C\"/>"
              "<mis id=\"8\" str=\"only\"/>"
              "<mis id=\"x\" str=\"no id\"/>"
              "<mis id=\"9\"/>"
              "</misres>");
    client::hud::MissionTextServices s;
    s.player = [this](MissionTextPlayer& p) {
      if (!hasPlayer) return false;
      p = player;
      return true;
    };
    // Both outputs are filled even when the answer is false, so a caller that ignored the result
    // would ask for the cost of task 42 and be caught by the costAsked check.
    s.conversationWidget = [this](int32_t& task, int32_t& widget) {
      task = 42;
      widget = 1;
      return inConversation;
    };
    // Task and widget are packed into one number for the check: task 12 with widget 3 is recorded
    // as 12003, task 42 with widget 1 as 42001.
    s.costGold = [this](int32_t task, int32_t widget) {
      costAsked.push_back(task * 1000 + widget);
      return 77;
    };
    client::hud::SetMissionTextServices(std::move(s));
    // The transformer is shared and keeps the mission strings once read, so it is reset here to
    // make the first lookup read the file written above.
    CStringTransform::instance().reset();
  }
  void TearDown() override {
    // The callbacks hold this fixture's address, so they are removed before the fixture goes away.
    client::hud::SetMissionTextServices({});
    CStringTransform::instance().reset();
    orvix::kernel::SetInternalCodePage(codePage_);
    // The script tests define these two globals; clearing them keeps a later test from finding a
    // table it did not set up.
    orvix::test::RunGuiScript("StringTransfrom = nil Task = nil");
    HudDialogTest::TearDown();
  }

  std::string transform(const std::string& text) {
    return Narrow(CStringTransform::instance().TransformStr(text.c_str()));
  }
  // Counts the logged lines that contain the text and takes off those logged as errors, so an
  // expected info line that turned into an error no longer counts.
  int infoLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log.messages())
      if (line.find(text) != std::string::npos) ++lines;
    return lines - errorLines({text});
  }

  MissionTextPlayer player{"Rolf", 2, 2, 4};
  bool hasPlayer = true;
  bool inConversation = false;
  std::vector<int32_t> costAsked;

 private:
  int codePage_ = 0;
};

TEST_F(MissionTextTest, EveryCodeExpandsByThePlayerAndTheMissionStrings) {
  // Race and job are single bits whose position picks the part of "A|B|C": 1 gives A, 2 gives B, 4
  // gives C. The value 3 is no single bit and gives nothing. Sex works differently: 2 takes the
  // first part, 1 the second. The id 4294967298 is 2^32 + 2, so cutting it to 32 bits would give
  // colour 2; the empty result shows that it is not cut.
  const struct {
    const char* text;
    int32_t sex, race, job;
    const char* expanded;
  } cases[] = {
      {"Kill |c2|wolves", 2, 2, 4, "Kill \\cff0000wolves"},
      {"|c0||c7|", 2, 2, 4, "\\c7BBFDB\\cf3f000"},
      {"|c9|x", 2, 2, 4, "x"},
      {"|x", 2, 2, 4, "|x"},
      {"a|", 2, 2, 4, "a|"},
      {"||", 2, 2, 4, "||"},
      {"|s12|Old Tom|", 2, 2, 4, "[#12]Old Tom[#]"},
      {"|s12|to the end", 2, 2, 4, "[#12]to the end[#]"},
      {"|a5|", 2, 2, 4, "brother"},
      {"|a5|", 1, 2, 4, "sister"},
      {"|a8|", 1, 2, 4, ""},
      {"|r7|", 2, 1, 4, "A"},
      {"|r7|", 2, 2, 4, "B"},
      {"|r7|", 2, 4, 4, "C"},
      {"|r7|", 2, 3, 4, ""},
      {"|j7|", 2, 2, 1, "A"},
      {"|j7|", 2, 2, 4, "C"},
      {"|j7|", 2, 2, 8, ""},  // no fourth part
      {"|j7|", 2, 2, 3, ""},
      {"|n0| waves", 2, 2, 4, "Rolf waves"},
      {"|n5|", 2, 2, 4, "brother|sister"},
      {"|n99|", 2, 2, 4, "Can't find string:ID=99 "},
      {"|n9|", 2, 2, 4, "Can't find string:ID=9 "},
      {"|p3|", 2, 2, 4, "Hello Rolf!"},
      {"|p4|", 2, 2, 4, "in "},  // one level only
      {"|n3|", 2, 2, 4, "Hello |n0|!"},
      // Ids that read as none: no digits (nothing skipped), beyond 32 bits.
      {"|c|x", 2, 2, 4, "|x"},
      {"|c-1|z", 2, 2, 4, "z"},
      {"|c+2|z", 2, 2, 4, "\\cff0000z"},
      {"|c4294967298|z", 2, 2, 4, "z"},
      {"|n99999999999999999999|z", 2, 2, 4, "Can't find string:ID=-1 z"},
      {"|c2 and later|z", 2, 2, 4, "\\cff0000z"},
      {"|g50|", 2, 2, 4, ""},
      {"|g0|", 2, 2, 4, ""},
      {"|g1203| gold", 2, 2, 4, "77 gold"},
  };
  // Every row sets all three fields, so no row depends on the one before it.
  for (const auto& c : cases) {
    player.sex = c.sex;
    player.race = c.race;
    player.job = c.job;
    EXPECT_EQ(transform(c.text), c.expanded)
        << c.text << " sex " << c.sex << " race " << c.race << " class " << c.job;
  }
  // Of the whole table only "|g1203|" asked for a cost: 1203 splits into task 12 and widget 3, the
  // last two digits. "|g50|" has no task part, and "|g0|" found no conversation.
  EXPECT_EQ(costAsked, std::vector<int32_t>{12003});
  inConversation = true;
  // The id 0 stands for the widget of the running conversation, so the same code that gave nothing
  // in the table now gives a cost.
  EXPECT_EQ(transform("|g0|"), "77");
  EXPECT_EQ(costAsked.back(), 42001);
  hasPlayer = false;
  // The sex is still 2 from the last row, which would give "brother". "sister" shows that without
  // a player the recorded values are not used.
  EXPECT_EQ(transform("[|n0|] |a5|"), "[] sister");
  // The rows with a lone bar or an unclosed link text ran without this error; it belongs to a code
  // whose id has no closing bar.
  EXPECT_EQ(errorLines({"Can't find '|'"}), 0);
}

// In the second case the bar is missing inside string 6, "cut |c2", and this ends the outer text
// as well: " after" is lost although its own code was closed.
TEST_F(MissionTextTest, AMissingBarEndsTheExpansionWithOneErrorLine) {
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {{"before |c2", "before "}, {"|p6| after", "cut "}, {"x|n12", "x"}};
  int lines = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(transform(c.text), c.expanded) << c.text;
    // The log keeps its lines through the loop, so the expected count grows by one for each case.
    EXPECT_EQ(errorLines({"[CStringTransform::GetID]: Can't find '|'!"}), ++lines) << c.text;
  }
}

// The input length is counted in bytes and must lie between 1 and 2046. A longer text is refused
// as a whole, not shortened, and a null text still returns a readable empty string.
TEST_F(MissionTextTest, EmptyAndOverlongInputGiveNothingWithTheirLines) {
  EXPECT_EQ(transform(""), "");
  EXPECT_EQ(infoLines("[CStringTransform::TransformStr]: transform string failed! nSize = 0"), 1);
  EXPECT_EQ(CStringTransform::instance().TransformStr(nullptr)[0], u'\0');
  EXPECT_EQ(transform(std::string(2047, 'a')), "");
  EXPECT_EQ(errorLines({"[CStringTransform::TransformStr]: transform string Error! nSize = 2047"}),
            1);
  EXPECT_EQ(transform(std::string(2046, 'a')), std::string(2046, 'a'));
}

// The output holds 2047 units: a piece that does not fit is dropped whole,
// and so is everything after it, with one Info line per call.
TEST_F(MissionTextTest, TheOutputTakesWholePiecesAndDropsTheRestWithOneLine) {
  // Each "|c1|" is 4 bytes of input and 8 units of output. The prefix therefore takes only 1020
  // bytes, well under the input limit, and leaves 2047 - 2040 = 7 units free for the piece under
  // test.
  std::string colours;
  for (int i = 0; i < 255; ++i) colours += "|c1|";  // 255 x 8 units = 2040
  // In the third row 6 digits bring the output to 2046; the 8-unit colour does not fit, and the
  // final "x" is dropped too although one unit is free. The link "[#7]ab[#]" needs 9 units and
  // string 5 needs 14, so both leave the output at 2040.
  const struct {
    std::string text;
    size_t units;
    bool cut;
  } cases[] = {
      {colours + "1234567", 2047, false},
      {colours + "12345678", 2047, true},
      {colours + "123456|c2|x", 2046, true},             // the colour does not fit
      {colours + "|s7|ab|", 2040, true},                 // nor the link
      {colours + "123456\xF0\x9F\x98\x80", 2046, true},  // nor the pair
      {colours + "12345\xF0\x9F\x98\x80", 2047, false},
      {colours + "|n5|", 2040, true},
  };
  int cuts = 0;
  for (const auto& c : cases) {
    const char16_t* out = CStringTransform::instance().TransformStr(c.text.c_str());
    const std::u16string result(out);
    EXPECT_EQ(result.size(), c.units) << c.text.substr(1020);
    if (c.cut) ++cuts;
    EXPECT_EQ(infoLines("[CStringTransform::TransformStr]: output full at"), cuts)
        << c.text.substr(1020);
    ASSERT_FALSE(result.empty());
    const char16_t last = result.back();
    // A last unit from D800 to DBFF would be the first half of a pair whose second half was
    // dropped.
    EXPECT_FALSE(last >= 0xD800 && last < 0xDC00) << "a pair is never split";
  }
}

TEST_F(MissionTextTest, TheScriptsGiveTextsAndColoursAndTheirErrorsAreLogged) {
  ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
  client::hud::RegisterMissionTextScripts(orvix::test::GuiScriptState());
  EXPECT_EQ(transform("[|l3|]"), "[]") << "no script table";
  // Id 8 returns a table instead of a text and id 9 raises an error. Both must expand to nothing,
  // and the text after the code must still be expanded.
  orvix::test::RunGuiScript(
      "StringTransfrom = {getString = function(id) if id == 9 then error('broken') end "
      "if id == 8 then return {} end return 'L' .. id end}");
  EXPECT_EQ(transform("[|l3|]"), "[L3]");
  EXPECT_EQ(transform("[|l8|]"), "[]");
  EXPECT_EQ(transform("[|l9|] after"), "[] after");
  EXPECT_EQ(
      errorLines({"[LUA]error occurred when call [CStringTransform::getStrFromLua", "broken"}), 1);

  // Colour 0 is longer than a colour code and is cut to 9 units, "\c1234567". Colour 1 is a number
  // and colour 2 is not set, so both keep their previous values.
  orvix::test::RunGuiScript(
      "Task = {QUEST_DESC_COLOR_C0 = '\\\\c123456789ABC', QUEST_DESC_COLOR_C1 = 5, "
      "QUEST_DESC_COLOR_C3 = '\\\\c0000ff'} syncQuestDescColor()");
  CStringTransform& t = CStringTransform::instance();
  EXPECT_EQ(Narrow(t.colour(0).c_str()), "\\c1234567");
  EXPECT_EQ(Narrow(t.colour(1).c_str()), "\\cff00ff") << "not a text: kept";
  EXPECT_EQ(Narrow(t.colour(2).c_str()), "\\cff0000") << "missing: kept";
  EXPECT_EQ(transform("|c3|x"), "\\c0000ffx");
}

TEST_F(MissionTextTest, TheCostOfATaskWidgetComesFromTheQuestLogOrIsZero) {
  int32_t asked[2] = {};
  client::hud::MissionTextServices services;
  // 3000000000 is above the signed 32-bit maximum of 2147483647, so the cost must be printed as
  // unsigned.
  services.costGold = [&](int32_t task, int32_t widget) {
    asked[0] = task;
    asked[1] = widget;
    return uint32_t{3000000000u};
  };
  client::hud::SetMissionTextServices({});
  // A valid task without a cost function gives "0", unlike an id without a task, which gives an
  // empty text.
  EXPECT_EQ(transform("|g1203|"), "0");
  client::hud::SetMissionTextServices(std::move(services));
  EXPECT_EQ(transform("|g1203|"), "3000000000");
  EXPECT_EQ(asked[0], 12);
  EXPECT_EQ(asked[1], 3);
  // The function refers to this test's local array, so it is removed before the array goes out of
  // scope.
  client::hud::SetMissionTextServices({});
}

// A failed read is not remembered, so the file is found once it exists. After a successful read
// the strings stay until the next reset, even if the file changes.
TEST_F(MissionTextTest, AMissingMissionFileIsTriedAgainAtTheNextLookup) {
  std::filesystem::remove(config() + "/missionstr.xml");
  CStringTransform::instance().reset();
  EXPECT_EQ(transform("|n5|"), "Can't find string:ID=5 ");
  writeData("missionstr.xml", "<misres><mis id=\"5\" str=\"found\"/></misres>");
  EXPECT_EQ(transform("|n5|"), "found");
  writeData("missionstr.xml", "<misres><mis id=\"5\" str=\"changed\"/></misres>");
  EXPECT_EQ(transform("|n5|"), "found") << "kept once read";
}

TEST_F(MissionTextTest, TheSegmentReaderCutsPagesAtTheirBreakCodes) {
  // A break code needs digits: "|o|" ends no page and is dropped, as single bars are. Two codes in
  // a row give an empty page each.
  const struct {
    const char16_t* text;
    std::vector<std::string> pages;
  } cases[] = {
      {u"page one|o0|page two|o5|!", {"page one", "page two!"}},
      {u"a|b|o|c", {"abc"}},
      {u"|o0||o0|end", {"", "", "end"}},
      {u"x|o7", {"x"}},
      {u"", {""}},
  };
  for (const auto& c : cases) {
    TextSegmentReader reader;
    reader.setText(c.text);
    std::vector<std::string> pages;
    // The reader is asked at least once because an empty text still has one, empty, page.
    do {
      pages.push_back(Narrow(reader.nextSegment().c_str()));
    } while (!reader.atEnd());
    EXPECT_EQ(pages, c.pages) << Narrow(c.text);
  }
  TextSegmentReader reader;
  const std::u16string longText(3000, u'a');
  // A page without a break code is limited as well: of 3000 units the first segment holds 2047.
  reader.setText(longText.c_str());
  EXPECT_EQ(reader.nextSegment().size(), 2047u);
}

}  // namespace
}  // namespace hud_tests
