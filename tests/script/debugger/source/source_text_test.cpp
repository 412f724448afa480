// The source window's text work: function index, word at the caret, the
// wrapping line search, error lines and the file bytes.
#include "source_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvix/kernel/codepage.h"

namespace orvix::script::debugger::ui {
namespace {

TEST(SourceText, FunctionIndexTakesLinesWhoseFirstFunctionStandsAlone) {
  const std::string text =
      "function a()\n"                // 0: counts
      "-- function x\n"               // 1: in a comment, counts
      "local myfunction = 1\n"        // 2: part of a longer word
      "functions = 2\n"               // 3: part of a longer word
      "myfunction(function() end)\n"  // 4: the first one does not count
      "local f = function\n"          // 5: ends the line, counts
      "x = 1function()\n"             // 6: a digit before it is allowed
      "function a()";                 // 7: the same text again keeps this index
  const std::map<std::string, int> expected = {
      {"function a()", 7}, {"-- function x", 1}, {"local f = function", 5}, {"x = 1function()", 6}};
  EXPECT_EQ(FunctionIndex(text), expected);
}

TEST(SourceText, LinesAreReadUpToTheirLimit) {
  const std::string longLine = std::string(kMaxLineCharacters, 'x') + " function f()";
  EXPECT_TRUE(FunctionIndex(longLine).empty()) << "the word lies beyond the limit";
  const std::string wide = std::string(kMaxLineCharacters - 1, 'x') + "\xC3\xA9" + "tail";
  EXPECT_EQ(LimitLine(wide).size(), static_cast<size_t>(kMaxLineCharacters + 1))
      << "cut after whole characters";
}

TEST(SourceText, WordAtTheCaret) {
  const struct {
    const char* line;
    size_t caret;
    const char* word;
  } cases[] = {
      {"local abc_1 = x", 8, "abc_1"},   // inside
      {"local abc_1 = x", 6, "abc_1"},   // at its start
      {"local abc_1 = x", 11, "abc_1"},  // just after it: the one before counts
      {"local abc_1 = x", 12, ""},       // two characters after it
      {"abc", 0, "abc"},
      {" abc", 0, ""},  // nothing before the first character
      {"", 0, ""},
      {"a.b", 2, "b"},
      {"x", 9, "x"},  // a caret beyond the end reads as at the end
  };
  for (const auto& c : cases)
    EXPECT_EQ(WordAt(c.line, c.caret), c.word) << c.line << " at " << c.caret;
}

TEST(SourceText, SearchGoesOnFromTheColumnAndWrapsOnce) {
  const std::vector<std::string> lines = {"alpha beta", "gamma", "beta gamma", "delta"};
  auto at = [&](int i) { return lines[static_cast<size_t>(i)]; };
  const int count = static_cast<int>(lines.size());
  const struct {
    int line;
    size_t from;
    const char* text;
    int hitLine;
    size_t hitOffset;
  } cases[] = {
      {0, 0, "beta", 0, 6},       {0, 7, "beta", 2, 0},  // past the first one on the start line
      {2, 1, "beta", 0, 6},                              // wraps to the top
      {2, 1, "beta gamma", 2, 0},                        // wraps back to its own line, whole
      {1, 0, "Beta", -1, 0},                             // case counts
      {3, 0, "", -1, 0},                                 // empty text
      {9, 0, "delta", 3, 0},                             // a start beyond the lines is the top
  };
  for (const auto& c : cases) {
    const LineHit hit = SearchLines(count, at, c.line, c.from, c.text);
    EXPECT_EQ(hit.line, c.hitLine) << c.text << " from " << c.line << ":" << c.from;
    if (c.hitLine >= 0) EXPECT_EQ(hit.offset, c.hitOffset) << c.text;
  }
}

TEST(SourceText, ErrorLineIndexFollowsTheChunkName) {
  EXPECT_EQ(ErrorLineIndex("[string \"/rt/a.lua\"]:3: '=' expected near 'x'"), 2);
  EXPECT_EQ(ErrorLineIndex("[string \"/rt/a.lua\"]:12: boom"), 11);
  EXPECT_EQ(ErrorLineIndex("no position"), -1);
  EXPECT_EQ(ErrorLineIndex("[C]: in ?"), -1);
  EXPECT_GT(ErrorLineIndex("[x]:99999999999999999999: huge"), 0) << "bounded, no overflow";
}

TEST(SourceText, FileBytesRoundTrip) {
  bool utf8 = false;
  const std::string marked = "\xEF\xBB\xBFprint('\xC3\xA9')\n";
  EXPECT_EQ(DecodeSource(marked, &utf8), "print('\xC3\xA9')\n");
  EXPECT_TRUE(utf8);
  // Decoded first: the order in which a call's arguments are evaluated is
  // the compiler's, so the flag is read only after the decode set it.
  const std::string markedText = DecodeSource(marked, &utf8);
  EXPECT_EQ(EncodeSource(markedText, utf8), marked);

  const std::string plain = "x = 1\r\ny = 2\n";
  const std::string plainText = DecodeSource(plain, &utf8);
  EXPECT_FALSE(utf8);
  EXPECT_EQ(EncodeSource(plainText, utf8), plain);
  EXPECT_FALSE((DecodeSource("\xEF\xBB\xBF", &utf8), utf8)) << "the signature alone is not enough";

  // In the system code page (GBK here) a two-byte character shows as one.
  const int page = kernel::GetSystemCodePage();
  kernel::SetSystemCodePage(936);
  const std::string gbk = "s = '\xC4\xE3'";
  const std::string shown = DecodeSource(gbk, &utf8);
  EXPECT_EQ(shown, "s = '\xE4\xBD\xA0'");
  EXPECT_EQ(EncodeSource(shown, false), gbk);
  kernel::SetSystemCodePage(page);
}

}  // namespace
}  // namespace orvix::script::debugger::ui
