// The chat's text rules: the cut at a character boundary, the closing of
// open colour codes, the slash prefixes and the bytes a prefix removes.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/social/chat_text.h"

namespace client::dialogs {
namespace {

// "é" is two bytes, "€" three, "😀" four.
const std::string kChatTwoBytes = "\xC3\xA9";
// Together with the two-byte character this covers each multi-byte length UTF-8 has, so a limit
// can be made to fall inside a character of any of them.
const std::string kChatThreeBytes = "\xE2\x82\xAC";
const std::string kChatFourBytes = "\xF0\x9F\x98\x80";

// A character that crosses the limit is dropped whole, one that ends exactly on it stays. 199
// letters and a two-byte character make 201 bytes, so the cut goes back to 199; with 198 letters
// the character ends at 200 and is kept. A limit smaller than the first character leaves nothing.
TEST(ChatTextCut, KeepsWholeCharactersUpToTheLimit) {
  struct Case {
    std::string text;
    size_t most;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(250, 'a'), 200, std::string(200, 'a')},
      {std::string(20, 'a'), 200, std::string(20, 'a')},
      {std::string(199, 'a') + kChatTwoBytes + "bb", 200, std::string(199, 'a')},
      {std::string(198, 'a') + kChatTwoBytes + "bb", 200, std::string(198, 'a') + kChatTwoBytes},
      {std::string(198, 'a') + kChatThreeBytes, 200, std::string(198, 'a')},
      {std::string(197, 'a') + kChatFourBytes, 200, std::string(197, 'a')},
      {std::string(196, 'a') + kChatFourBytes + "x", 200, std::string(196, 'a') + kChatFourBytes},
      {kChatThreeBytes, 1, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    cutAtCharacter(text, c.most);
    EXPECT_EQ(text, c.kept) << c.text.size() << " bytes cut at " << c.most;
  }
}

// 18 bytes cut at 14 fall in the middle of the stray run. Walking back to the last letter would
// throw away more than any one character can hold, so the cut stays at 14.
TEST(ChatTextCut, ARunOfStrayContinuationBytesIsCutWhereItStands) {
  std::string text(10, 'a');
  text += std::string(8, '\x80');
  cutAtCharacter(text, 14);
  EXPECT_EQ(text.size(), 14u);
}

// "[^" opens a code unless "]" follows, which makes it a closer. A closer with nothing open is
// left in place and isn't saved up: in "[^][^xa" the first one doesn't count for the code opened
// after it. A lone "[" is plain text.
TEST(ChatTextCodes, EachOpenCodeGetsOneCloser) {
  struct Case {
    std::string text;
    std::string closed;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"[^xred[^yblue", "[^xred[^yblue[^][^]"},
      {"[^xred[^]", "[^xred[^]"},
      {"stray[^]", "stray[^]"},
      {"[^][^xa", "[^][^xa[^]"},
      {"[^[^]", "[^[^]"},
      {"end[^", "end[^[^]"},
      {"[", "["},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    closeOpenCodes(text);
    EXPECT_EQ(text, c.closed) << c.text;
    // Closing must be repeatable: a second pass over a closed text adds nothing.
    std::string again = text;
    closeOpenCodes(again);
    EXPECT_EQ(again, text) << "nothing stays open in " << c.text;
  }
}

// The letter counts in either case, but only with a space after it: "/w" and "/wx" stay ordinary
// text on the channel passed in, here 7. A whisper removes the prefix and the name but not the
// space behind the name, while the other channels lose their space too. "/m " with no name still
// sets a target, an empty one.
TEST(ChatTextPrefix, TheTypedLineGivesItsChannelTextAndTarget) {
  struct Case {
    std::string line;
    int32_t channel;
    std::string text;
    bool targetSet;
    std::string target;
  };
  const Case cases[] = {
      {"/M Alice hello", 3, " hello", true, "Alice"},
      {"/m Alice", 3, "", true, "Alice"},
      {"/m ", 3, "", true, ""},
      {"/g hi", 2, "hi", false, ""},
      {"/S hi", 0, "hi", false, ""},
      {"/t hi", 1, "hi", false, ""},
      {"/W hi", 4, "hi", false, ""},
      {"/x hi", 7, "/x hi", false, ""},
      {"/w", 7, "/w", false, ""},
      {"/wx", 7, "/wx", false, ""},
      {"hello", 7, "hello", false, ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    // Both start with values the function must deal with: targetSet has to be written even when it
    // is false, and target has to stay untouched when no whisper is read.
    std::string target = "before";
    bool targetSet = true;
    EXPECT_EQ(readChannelPrefix(line, 7, target, targetSet), c.channel) << c.line;
    EXPECT_EQ(line, c.text) << c.line;
    EXPECT_EQ(targetSet, c.targetSet) << c.line;
    EXPECT_EQ(target, c.targetSet ? c.target : "before") << c.line;
  }
}

TEST(ChatTextOutgoing, ALongLineIsCutFirstAndOnlyThePrefixCountsAsRemoved) {
  std::string line = "/m Alice " + std::string(190, 'a') + kChatTwoBytes + std::string(60, 'b');
  // The prefix takes 9 bytes with its space, and 190 letters bring it to 199, so the two-byte
  // character crosses 200 and the cut falls at 199. Removing the 8 bytes of "/m Alice" leaves 191.
  // Measured against the typed 261 bytes, the difference would be 70.
  const OutgoingLine out = prepareOutgoingLine(line, 200, 0);
  EXPECT_EQ(out.channel, 3);
  EXPECT_EQ(out.target, "Alice");
  EXPECT_EQ(out.prefixBytes, 8) << "\"/m Alice\" only, not the bytes the cut took";
  EXPECT_EQ(line, " " + std::string(190, 'a'));
}

TEST(ChatTextOutgoing, ALineWithoutPrefixRemovesNothing) {
  std::string line(250, 'z');
  const OutgoingLine out = prepareOutgoingLine(line, 200, 2);
  EXPECT_EQ(out.channel, 2);
  // The cut took 50 bytes, yet the count is 0 because it covers the prefix alone.
  EXPECT_EQ(out.prefixBytes, 0);
  EXPECT_FALSE(out.targetSet);
  EXPECT_EQ(line.size(), 200u);
}

}  // namespace
}  // namespace client::dialogs
