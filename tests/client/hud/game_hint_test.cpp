// The game hint lines: the 400-pixel fit and its cut points (never inside
// a surrogate pair), the formatting room, the script's take-over through
// "Hint_Ball.show", the line colours, the four seconds of each hint and
// the lines moving up, the line pool and its release, the GM and central
// hints' script calls, and the string table's outputs and the view's hooks
// reaching the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/data/text_outputs.h"
#include "client/hud/hints/game_hint_wiring.h"
#include "client/hud/hints/hint_line_fit.h"
#include "client/view/my_view.h"
#include "game_hint_fixture.h"
#include "orvix/engine/gui/text_convert.h"
#include "script/math_script.h"
#include "support/gui_font_support.h"

namespace hint_tests {
namespace {

using orvix::test::GuiScriptValue;
using orvix::test::RunGuiScript;

// The count is of pieces, not of code units: 45 surrogate pairs come out as 90 units.
std::u16string Repeat(const std::u16string& piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// U+1F600 as its surrogate pair.
const std::u16string kPair = u"\U0001F600";

// The fixture's measurer gives every code point 10 pixels, so a full line is 40 code points.
// Expected lengths are in UTF-16 units, which is why 45 pairs split into 80 and 10 units, that is
// 40 and 5 code points. Thirty-nine letters and a pair make 41 units but still only 400 pixels.
TEST_F(GameHintTest, TextsAreCutIntoTheLongestLinesOfAtMost400Pixels) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<size_t> lineUnits;
  };
  const Case cases[] = {
      {"400 pixels", Repeat(u"a", 40), {40}},
      {"410 pixels", Repeat(u"a", 41), {40, 1}},
      {"1000 pixels", Repeat(u"a", 100), {40, 40, 20}},
      {"pairs count once", Repeat(kPair, 45), {80, 10}},
      {"a pair that just fits", Repeat(u"a", 39) + kPair + u"b", {41, 1}},
      {"a pair that starts the next line", Repeat(u"a", 39) + u"b" + kPair, {40, 2}},
      {"the cut falls before a pair", Repeat(u"a", 39) + kPair + kPair, {41, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string rest = c.text;
    std::vector<size_t> units;
    // Cuts the text the way lines are taken from it: ask for the longest fitting prefix, drop it,
    // and ask again with the rest until nothing is left.
    while (!rest.empty()) {
      const auto n = static_cast<size_t>(hints().fitLength(rest));
      // A zero length would leave the rest unchanged and the loop would never end, so this has to
      // stop the test rather than just record a failure.
      ASSERT_GT(n, 0u);
      // 0xD800 to 0xDBFF are the first halves of surrogate pairs. A line ending on one would leave
      // its second half to open the next line, and neither half is a character alone.
      const char16_t last = rest[n - 1];
      EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "a line ends inside a pair";
      units.push_back(n);
      rest = rest.substr(n);
    }
    EXPECT_EQ(units, c.lineUnits);
  }
}

TEST_F(GameHintTest, AHintOf1000PixelsShowsThreeLinesTheFirstTwoAsFullAsFits) {
  // The 100 characters measure 1000 pixels, so they split as 400, 400 and 200. The return value 1
  // means the hint was accepted; each of its lines becomes a child of the HUD node.
  ASSERT_EQ(hints().AddHint(0xFFFFFFFFu, "%s", std::string(100, 'x').c_str()), 1);
  const std::vector<std::u16string> texts = lineTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].size(), 40u);
  EXPECT_EQ(texts[1].size(), 40u);
  EXPECT_EQ(texts[2].size(), 20u);
  EXPECT_EQ(hud().children().size(), 3u);
}

// Checks the fit against its definition instead of a fixed answer: the prefix found fits and one
// unit more does not. The second run looks only at the cost, by the number of measurements and the
// longest prefix measured.
TEST_F(GameHintTest, TheSearchIsTheLargestFitAndMeasuresLogarithmicallyManyPrefixes) {
  // Widths that change from character to character: 3 to 17 pixels.
  class Varying : public client::hud::HintTextMeasurer {
   public:
    int32_t width(const char16_t*, int32_t length) override {
      ++calls;
      longest = std::max(longest, length);
      int32_t sum = 0;
      // The widths repeat every 15 characters, which add up to 150 pixels. Thirty-nine characters
      // take 399 pixels and the fortieth, 6 wide, brings 405, so 39 is the answer for every length
      // here from 39 up. Each character adds at least 3 pixels, so a longer prefix is always wider
      // and the largest fit is unique.
      for (int32_t i = 0; i < length; ++i) sum += 3 + (i * 7) % 15;
      return sum;
    }
    int calls = 0;
    int32_t longest = 0;
  };
  for (int32_t length : {1, 39, 40, 41, 57, 200, 1000, 1023}) {
    SCOPED_TRACE(length);
    Varying measurer;
    const std::u16string text(static_cast<size_t>(length), u'm');
    const int32_t n = client::hud::FitHintLength(text, measurer);
    EXPECT_LE(measurer.width(text.data(), n), 400);
    // When the whole text fits there is no longer prefix to measure, as with lengths 1 and 39.
    if (n < length) {
      EXPECT_GT(measurer.width(text.data(), n + 1), 400);
    }
    // The checks above called the measurer themselves, so both counters start again before the run
    // whose cost is judged.
    measurer.calls = 0;
    measurer.longest = 0;
    client::hud::FitHintLength(text, measurer);
    // For 1000 characters the logarithm rounds up to 10 and allows 21 measurements; for a single
    // character it is 0 and allows just one. Trying the prefixes one after another would need
    // about 40 for the long texts.
    EXPECT_LE(measurer.calls, 2 * static_cast<int>(std::ceil(std::log2(length))) + 1);
    // With n at 39 no prefix over 78 characters may be measured, even in a text of 1023. The floor
    // of 8 leaves room for the first probes when the line is very short.
    EXPECT_LE(measurer.longest, std::max(8, 2 * n)) << "no prefix much past the line";
  }
}

TEST_F(GameHintTest, ATextNoCodePointOfWhichFitsShowsNoLine) {
  // One code point is now a pixel wider than a line. The fit answers 0, and adding the hint has to
  // end without a line instead of trying the same text again and again.
  makeHints(401);
  EXPECT_EQ(hints().fitLength(u"w"), 0);
  hints().addHint("w", 0xFFFFFFFFu);
  EXPECT_TRUE(lineTexts().empty());
  EXPECT_EQ(hud().children().size(), 0u);
}

// 1023 bytes pass and 1024 are refused with -1. The refusal leaves the earlier hint as it was, and
// the next call formats normally.
TEST_F(GameHintTest, TheFormattedTextHas1023BytesOfRoom) {
  EXPECT_EQ(hints().AddHint(0xFFFFFFFFu, "%s", std::string(1023, 'y').c_str()), 1);
  EXPECT_EQ(hints().hints().size(), 1u);
  // With no Hint_Ball set, the accepted hint has logged its type test line. The log is emptied so
  // that the comparison below can demand exactly one message, which also shows that a refused text
  // does not get as far as the script's type test.
  log.clear();
  EXPECT_EQ(hints().AddHint(0xFFFFFFFFu, "%s", std::string(1024, 'y').c_str()), -1);
  EXPECT_EQ(log.errorMessages(),
            std::vector<std::string>{"[CGameHint::AddHint]Not enough buffer.\r\n"});
  EXPECT_EQ(hints().hints().size(), 1u) << "nothing shown";
  EXPECT_EQ(hints().AddHint(0xFFFFFFFFu, "level %d of %s", 12, "the tower"), 1);
  EXPECT_EQ(hints().hints().back().text, u"level 12 of the tower");
}

// The answer is judged by Lua's truth rule: only nil and false are untrue, so 1 takes the hint
// over just as true does. A script error counts as no answer, and the native line is shown as well
// as the error being logged.
TEST_F(GameHintTest, HintBallShowIsAskedFirstAndOnlyATrueAnswerTakesTheHintOver) {
  struct Case {
    const char* answer;
    bool lineShown;
    const char* errorText;
  };
  const Case cases[] = {
      {"return true", false, nullptr},
      {"return 1", false, nullptr},
      {"return nil", true, nullptr},
      {"return false", true, nullptr},
      {"error('ball broke')", true, "[LUA]error occurred when call CGameHint::addHint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Takes away the hint of the case before, so that the size checked below is 0 or 1 from this
    // case alone.
    hints().clear();
    // The script stores what it received before it answers or fails, so the arguments can be
    // checked in the error case too. The colour arrives whole, alpha byte included.
    RunGuiScript(std::string("Hint_Ball = { show = function(text, colour) seen = text .. ' ' .. "
                             "string.format('%x', colour) ") +
                 c.answer + " end }");
    log.clear();
    hints().addHint("hello", 0xFF8000FFu);
    EXPECT_EQ(GuiScriptValue("seen"), "hello ff8000ff");
    EXPECT_EQ(hints().hints().size(), c.lineShown ? 1u : 0u);
    if (c.errorText != nullptr) {
      // Both texts must stand in the same log line: the caller's heading and the script's own
      // message.
      EXPECT_EQ(errorLines({c.errorText, "ball broke"}), 1);
    } else {
      EXPECT_EQ(errorLines({"[LUA]"}), 0);
    }
  }
}

TEST_F(GameHintTest, WithoutHintBallTheLineShowsAfterTheTypeTestsLine) {
  hints().addHint("plain", 0xFFFFFFFFu);
  EXPECT_EQ(lineTexts(), std::vector<std::u16string>{u"plain"});
  // Type 0 is Lua's nil. The missing handler is logged as an error, yet it does not keep the hint
  // from being shown.
  EXPECT_EQ(errorLines({"[CGameHint::addHint]: nObjType(0) is not function"}), 1);
}

TEST_F(GameHintTest, AnEmptyTextIsStillOfferedToTheScriptButAddsNothing) {
  // The function returns nothing, which reads as nil, so it is not the script's answer that keeps
  // the line away but the empty text, for which addHint returns 0.
  RunGuiScript("Hint_Ball = { show = function(text) seen = '[' .. text .. ']' end }");
  EXPECT_EQ(hints().addHint("", 0xFFFFFFFFu), 0);
  EXPECT_EQ(GuiScriptValue("seen"), "[]");
  EXPECT_TRUE(hints().hints().empty());
  EXPECT_EQ(hud().children().size(), 0u);
}

// The colour is packed with red in the highest byte and alpha in the lowest: 0x80402010 gives 0.5,
// 0.25, 0.125 and 0.0625. Because the divisor is 256, a full byte gives 0.99609375 and not 1.
TEST_F(GameHintTest, EachColourChannelIsItsByteOver256) {
  struct Case {
    uint32_t colour;
    float rgba[4];
  };
  const Case cases[] = {
      {0xFF0000FFu, {255.0f / 256, 0, 0, 255.0f / 256}},
      {0x00FF00FFu, {0, 255.0f / 256, 0, 255.0f / 256}},
      {0x80402010u, {128.0f / 256, 64.0f / 256, 32.0f / 256, 16.0f / 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    hints().clear();
    // Fifty characters are 500 pixels, hence two lines, so the colour is checked on a continuation
    // line as well as the first.
    hints().addHint(std::string(50, 'c').c_str(), c.colour);
    ASSERT_EQ(lines().size(), 2u);
    for (orvix::engine::Ntextsegment* line : lines()) {
      const orvix::kernel::AttribVec4 got = line->getTextColour();
      for (int channel = 0; channel < 4; ++channel)
        EXPECT_FLOAT_EQ(got.v[channel], c.rgba[channel]) << channel;
    }
  }
}

TEST_F(GameHintTest, TwoHintsASecondApartStandOldestOnTopAndGoAfterFourSecondsEach) {
  hints().addHint("first", 0xFFFFFFFFu);
  hints().update(1.0f);
  hints().addHint("second", 0xFFFFFFFFu);
  std::vector<orvix::engine::Ntextsegment*> shown = lines();
  ASSERT_EQ(shown.size(), 2u);
  // The node is remembered so that the later check can tell that this same line moved up, rather
  // than a new one being made at the top.
  orvix::engine::Ntextsegment* second = shown[1];
  int32_t height = 0;
  shown[0]->getTextExtent(nullptr, nullptr, nullptr, &height);
  EXPECT_EQ(shown[0]->getY(), 60);
  // A line starts below the one before it by that line's height plus a gap of 3 pixels, counted
  // from 60.
  EXPECT_EQ(second->getY(), 60 + height + 3);
  hints().update(2.9f);
  EXPECT_EQ(lineTexts().size(), 2u) << "3.9 s";
  hints().update(0.1f);
  EXPECT_EQ(lineTexts(), std::vector<std::u16string>{u"second"}) << "4 s";
  EXPECT_EQ(second->getY(), 60) << "the newer one moved up";
  hints().update(0.9f);
  EXPECT_EQ(lineTexts().size(), 1u);
  hints().update(0.1f);
  EXPECT_TRUE(lineTexts().empty());
  EXPECT_EQ(hud().children().size(), 0u);
  // Expired lines leave the HUD node but are kept for reuse.
  EXPECT_EQ(hints().pooledLines(), 2u);
}

// Follows the number of live objects in the factory, which tells a reused node from a new one.
// Lines of cleared hints go to the pool, and a later hint takes from it before anything is
// created.
TEST_F(GameHintTest, LinesComeBackFromThePoolUntilReleaseAllDropsThem) {
  orvix::kernel::q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  hints().addHint(std::string(60, 'p').c_str(), 0xFFFFFFFFu);
  const std::vector<orvix::engine::Ntextsegment*> first = lines();
  ASSERT_EQ(first.size(), 2u);
  hints().clear();
  EXPECT_EQ(hints().pooledLines(), 2u);
  EXPECT_EQ(hud().children().size(), 0u);
  // Taken while both nodes lie in the pool, so this count includes them and serves as the base for
  // all the comparisons below.
  const size_t live = factory->GetLiveObjectCount();
  hints().addHint("again", 0xFFFFFFFFu);
  EXPECT_EQ(factory->GetLiveObjectCount(), live) << "no node made";
  EXPECT_EQ(hints().pooledLines(), 1u);
  EXPECT_EQ(hud().children().size(), 1u);

  // One node is shown and one is pooled here; both are dropped, which explains the fall by two.
  // The object stays usable, and the next hint creates one node, leaving the count one below the
  // base.
  hints().releaseAll();
  EXPECT_EQ(hints().pooledLines(), 0u);
  EXPECT_TRUE(hints().hints().empty());
  EXPECT_EQ(hud().children().size(), 0u);
  EXPECT_EQ(factory->GetLiveObjectCount(), live - 2) << "the pool's nodes are gone";
  hints().addHint("after the view's clear", 0xFFFFFFFFu);
  EXPECT_EQ(factory->GetLiveObjectCount(), live - 1) << "a new node";
  EXPECT_EQ(lineTexts(), std::vector<std::u16string>{u"after the view's clear"});
  EXPECT_EQ(hud().children().size(), 1u);
}

// The script gets the colour shifted down past its alpha byte: 0x00FF00FF becomes 0x00FF00, which
// Lua prints as 65280. A missing table, a missing function and a failing one each log a different
// error, and none of them stops the caller.
TEST_F(GameHintTest, TheFixHintCallsTheGMDialogWithTheColourWithoutAlpha) {
  RunGuiScript("Hint_GM_Dlg = { showGMHint = function(text, rgb) seen = text .. ' ' .. rgb end }");
  hints().AddFixHint("server restarts", 0x00FF00FFu, 60.0f);
  EXPECT_EQ(GuiScriptValue("seen"), "server restarts 65280");
  EXPECT_TRUE(hints().hints().empty()) << "no native line";
  struct Case {
    const char* script;
    const char* errorText;
  };
  for (const Case& c :
       {Case{"Hint_GM_Dlg = nil", "[Hint_GM_Dlg]: nObjType(0) is not table"},
        Case{"Hint_GM_Dlg = {}", "[Hint_GM_Dlg.showGMHint]: nObjType(0) is not function"},
        Case{"Hint_GM_Dlg = { showGMHint = function() error('gm') end }",
             "[LUA]error occurred when call CGameHint::AddFixHint"}}) {
    SCOPED_TRACE(c.script);
    RunGuiScript(c.script);
    log.clear();
    hints().AddFixHint("x", 0xFF0000FFu, 120.0f);
    EXPECT_EQ(errorLines({c.errorText}), 1);
  }
}

TEST_F(GameHintTest, TheCentralHintPassesSevenArgumentsWithTheRectangleAsAVector) {
  // The rectangle reaches the script as a vector object with x, y, z and w, so the math types have
  // to be known to this Lua state before the call.
  orvix::script::regMathTypes(LuaManager::getInstance()->getCurrentState());
  // The rectangle is tested for nil before its fields are read, since indexing nil would raise an
  // error. The floats used below are exact in binary, so their printed form can be compared as
  // text.
  RunGuiScript(
      "HintCentral = { addHint = function(text, colour, style, rect, fadeIn, fadeOut, show)"
      "  local r = rect == nil and 'nil' or (rect.x .. ',' .. rect.y .. ',' .. rect.z .. ',' .. "
      "rect.w)"
      "  seen = table.concat({text, string.format('%x', colour), style, r, fadeIn, fadeOut, "
      "show}, ' ') end }");
  const int32_t rect[4] = {10, 20, 300, 40};
  hints().AddCentralHint("boss", 0x11223344u, "big", rect, 0.5f, 1.5f, 3.0f);
  EXPECT_EQ(GuiScriptValue("seen"), "boss 11223344 big 10,20,300,40 0.5 1.5 3");
  hints().AddCentralHint("plain", 0xFFFFFFFFu, "", nullptr, 0.0f, 0.25f, 2.0f);
  // The two spaces in a row surround the empty style, which is still passed as an argument. A null
  // rectangle arrives as nil, and the colour keeps its alpha, unlike in the fixed hint.
  EXPECT_EQ(GuiScriptValue("seen"), "plain ffffffff  nil 0 0.25 2");
  RunGuiScript("HintCentral = nil");
  log.clear();
  hints().AddCentralHint("x", 0, "", nullptr, 0, 0, 0);
  EXPECT_EQ(errorLines({"[HintCentral]: nObjType(0) is not table"}), 1);
}

TEST_F(GameHintTest, TheStringTablesOutputsReachTheHints) {
  client::hud::InstallGameHintOutputs(hints());
  RunGuiScript("HintCentral = { addHint = function(text) seen = text end }");
  // The percent sign must come through untouched, so the output has to hand the text on as it is
  // and not as a format string.
  cvdata::OutputGameHint(0xFF0000FFu, "100% sure");
  EXPECT_EQ(lineTexts(), std::vector<std::u16string>{u"100% sure"});
  cvdata::CentralHint central;
  central.text = "centre";
  cvdata::OutputCentralHint(central);
  EXPECT_EQ(GuiScriptValue("seen"), "centre");
  // The outputs live outside the test while the hints object ends with it, so they must be emptied
  // before TearDown.
  client::hud::RemoveGameHintOutputs();
  EXPECT_FALSE(cvdata::GetTextOutputs().gameHint);
  EXPECT_FALSE(cvdata::GetTextOutputs().centralHint);
}

TEST_F(GameHintTest, TheViewsHooksAgeTheHintsAndPlaceTheLinesByItsRule) {
  client::view::ViewServices services;
  client::hud::InstallGameHintViewHooks(hints(), services);
  hints().addHint("one", 0xFFFFFFFFu);
  hints().addHint("two", 0xFFFFFFFFu);
  // The boxes are copies: centring them changes nothing on screen until they are handed back
  // through setHintLines.
  std::vector<client::view::HintLineBox> boxes = services.getHintLines();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].widget, lines()[0]);
  // The view's resize: a window of 1000 pixels.
  client::view::CentreHintLines(boxes, 1000);
  services.setHintLines(boxes);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lines()[i]->getX(), boxes[i].x);
    EXPECT_EQ(lines()[i]->getY(), boxes[i].y);
  }
  EXPECT_EQ(lines()[0]->getX(), (1000 - boxes[0].width) / 2 + 20);
  services.hintUpdate(4.0f);
  EXPECT_TRUE(hints().hints().empty());
}

TEST_F(GameHintTest, WithARealFontLinesAreTheWidestPrefixesAndStandCentredDownFrom60) {
  // The font must be running before the measurer that uses it is made. makeHints then replaces the
  // object from SetUp, whose measurer counted 10 pixels for each code point.
  ASSERT_TRUE(orvix::test::StartGuiTestFont(14));
  makeHints(client::hud::MakeGameHintFontMeasurer());
  const std::string text =
      "The caravan to the eastern pass leaves at dawn; bring water, rope and a lamp, "
      "and tell the guard at the gate that the miller sent you.";
  hints().addHint(text.c_str(), 0xFFFF00FFu);
  const std::vector<std::u16string> texts = lineTexts();
  ASSERT_GE(texts.size(), 2u);
  std::u16string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    joined += texts[i];
    EXPECT_LE(orvix::test::GuiTestTextWidth(texts[i]), 400);
    if (i + 1 < texts.size()) {
      // Adding the next line's first character must overflow, which proves that no line was cut
      // too early. One code unit is a whole character here because the text is plain ASCII.
      EXPECT_GT(orvix::test::GuiTestTextWidth(texts[i] + texts[i + 1].substr(0, 1)), 400);
    }
  }
  // The lines put together give back the whole text, so nothing is trimmed at a cut, not even a
  // space.
  EXPECT_EQ(joined, orvix::engine::InternalToWide(text.c_str()));
  int32_t y = 60;
  for (orvix::engine::Ntextsegment* line : lines()) {
    int32_t width = 0, height = 0;
    line->getTextExtent(nullptr, nullptr, &width, &height);
    EXPECT_GT(height, 0);
    EXPECT_EQ(line->getX(), (640 - width) / 2 + 20);
    EXPECT_EQ(line->getY(), y);
    y += height + 3;
  }
  // The lines and the measurer go before the font they use is stopped. TearDown resets the pointer
  // again, which does nothing once it is empty.
  dropHints();
  orvix::test::StopGuiTestFont();
}

}  // namespace
}  // namespace hint_tests
