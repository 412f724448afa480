// The chat input's links on a real edit box: placing a placeholder and
// the refusals (a sixth link, a name too short, the payload given back),
// the links following the edits, the caret kept out of placeholders, a
// placeholder removed whole by one key, and its colour after two frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat_link_fixture.h"

namespace client::dialogs::test {
namespace {

// Plays the part of the chat input: it changes the edit box and calls the manager's rules around
// each change. The fixture's text callback reports every edit to onEditContentChange, which shifts
// or drops the links, so tests need not do that themselves. Key and mouse rules are called by hand
// and their order matters: the delete rule runs before the deletion, the caret and mouse rules
// after the cursor has moved. A link holds its place twice, in columns (pos, posLen) for the box
// and in bytes (strPos, strLen) for the text that is sent.
class ChatLinkEditTest : public ChatLinkTest {
 public:
  bool addSword() { return links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra(1)); }
};

TEST_F(ChatLinkEditTest, ALinkPutsItsPlaceholderAtTheCaretAndFilesItsPlace) {
  type("ab");
  ASSERT_TRUE(addSword());
  // Typing behind the link must leave its place alone; "[Sword]" stays at column 2 with length 7.
  type("cd");
  EXPECT_EQ(boxText(), "ab[Sword]cd");
  ASSERT_EQ(links().editLinks().size(), 1u);
  const ChatLink& link = links().editLinks().front();
  EXPECT_EQ(link.pos, 2);
  EXPECT_EQ(link.posLen, 7);
  EXPECT_EQ(link.strPos, 2);
  EXPECT_EQ(link.strLen, 7);
  EXPECT_EQ(link.colourDelay, 2);
  EXPECT_EQ(link.type, 0u);
  EXPECT_EQ(links().itemPayloadsInUse(), 1u);
  EXPECT_EQ(errorLines(""), 0);
}

TEST_F(ChatLinkEditTest, ASixthLinkIsRefusedWithTheHintAndTheBoxUnchanged) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(addSword()) << i;
  const std::string before = boxText();
  // The refusal has to leave everything at five, the payloads in use as well as the links, and
  // give one hint.
  EXPECT_FALSE(addSword());
  EXPECT_EQ(boxText(), before);
  EXPECT_EQ(links().editLinks().size(), 5u);
  EXPECT_EQ(links().itemPayloadsInUse(), 5u);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].find("STRING_CHAT_LINK_MAX"), std::string::npos) << hints[0];
}

TEST_F(ChatLinkEditTest, AOneLetterNameIsAcceptedAndAnEmptyOneRefusedWithItsPayloadBack) {
  EXPECT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkShortName), newExtra()));
  EXPECT_EQ(boxText(), "[A]");
  // "[]" moves the caret by 2 columns and is refused, while "[A]" moves it by 3 and is accepted.
  EXPECT_FALSE(links().addItemLink(edit_.get(), itemOf(kLinkNoName), newExtra()));
  // The brackets stay; the refused link's payload went back to its pool.
  EXPECT_EQ(boxText(), "[A][]");
  EXPECT_EQ(links().editLinks().size(), 1u);
  EXPECT_EQ(links().itemPayloadsInUse(), 1u);
  EXPECT_EQ(errorLines("[ChatLinkManager::insertLink] insert string<[]> pos change<2> less than 2"),
            1);
}

TEST_F(ChatLinkEditTest, APlaceholderTheBoxCutsIsRefusedAndItsPayloadGoesBack) {
  // "[Wolf]" needs 6 columns, so a box of 5 cuts the closing bracket off.
  edit_->setMaxLength(5);
  EXPECT_FALSE(links().addPetLink(edit_.get(), PetRecord(kLinkWolf, 1)));
  EXPECT_EQ(links().petPayloadsInUse(), 0u);
  EXPECT_TRUE(links().editLinks().empty());
}

TEST_F(ChatLinkEditTest, APetLinkIsNamedFromTheMonsterTable) {
  type("x");
  ASSERT_TRUE(links().addPetLink(edit_.get(), PetRecord(kLinkWolf, 7)));
  EXPECT_EQ(boxText(), "x[Wolf]");
  EXPECT_EQ(links().petPayloadsInUse(), 1u);
  // Dropping the links also returns their payloads, which would otherwise stay in use.
  links().clearLinks();
  EXPECT_EQ(links().petPayloadsInUse(), 0u);
  EXPECT_TRUE(links().editLinks().empty());
}

// Edit sequences on "ab[Sword]cd" (the link at 2 + 7) and what remains.
TEST_F(ChatLinkEditTest, EditsMoveTheLinksOrCutThemOutWhole) {
  // The link covers columns 2 to 8, and its two edges behave differently: a letter typed at 2
  // pushes it to 3, one typed at 9 lies behind it. An edit that touches the placeholder must drop
  // the link and return its payload.
  const struct {
    const char* name;
    std::function<void(ChatLinkEditTest&)> edit;
    std::string text;
    std::string places;
    int32_t caret;
  } cases[] = {
      {"typing at the link's pos moves it", [](ChatLinkEditTest& t) { t.caretTo(2), t.type("x"); },
       "abx[Sword]cd", "3+7", 3},
      {"typing behind it does not", [](ChatLinkEditTest& t) { t.caretTo(9), t.type("x"); },
       "ab[Sword]xcd", "2+7", 10},
      {"Backspace behind it removes it whole",
       [](ChatLinkEditTest& t) { t.caretTo(9), t.backspace(); }, "abcd", "", 2},
      {"Delete in front of it removes it whole",
       [](ChatLinkEditTest& t) {
         t.caretTo(2);
         // False stands for the Delete key, true for Backspace. The rule must come first: the
         // deletion alone would take one bracket and leave a broken placeholder.
         t.links().onEditDeleteKey(t.edit_.get(), false);
         t.edit_->deleteForward();
       },
       "abcd", "", 2},
      {"Backspace in front of it takes one letter and moves it",
       [](ChatLinkEditTest& t) { t.caretTo(2), t.backspace(); }, "a[Sword]cd", "1+7", 1},
      {"a selection over it replaced by typing",
       [](ChatLinkEditTest& t) {
         // The range 1 to 10 takes "b[Sword]c", so "z" ends up between "a" and "d".
         t.edit_->selectRange(1, 10);
         t.type("z");
       },
       "azd", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    links().resetForTests();
    edit_->clearText();
    type("abcd");
    caretTo(2);
    ASSERT_TRUE(addSword());
    c.edit(*this);
    EXPECT_EQ(boxText(), c.text);
    EXPECT_EQ(linkPlaces(), c.places);
    EXPECT_EQ(edit_->caretColumn(), c.caret);
    EXPECT_EQ(links().itemPayloadsInUse(), c.places.empty() ? 0u : 1u);
  }
}

TEST_F(ChatLinkEditTest, TheCaretIsKeptOutOfAPlaceholder) {
  type("abcd");
  caretTo(2);
  ASSERT_TRUE(addSword());  // "ab[Sword]cd", the link at 2 + 7
  // The caret may stand at 2 or 9 but not between them. An arrow leaves on the side it was heading
  // for, a drag on the side away from its anchor, and a press always goes to the end.
  const struct {
    const char* name;
    int32_t from;
    int32_t to;
    std::function<void(ChatLinkEditTest&)> rule;
    int32_t caret;
  } cases[] = {
      {"an arrow to the right goes to the end", 2, 3,
       [](ChatLinkEditTest& t) { t.links().onEditCaretMoved(t.edit_.get()); }, 9},
      {"an arrow to the left goes to the start", 9, 8,
       [](ChatLinkEditTest& t) { t.links().onEditCaretMoved(t.edit_.get()); }, 2},
      {"a press inside goes to the end", 0, 5,
       [](ChatLinkEditTest& t) { t.links().onEditMouseDown(t.edit_.get()); }, 9},
      {"a drag beyond the anchor goes to the end", 0, 4,
       [](ChatLinkEditTest& t) { t.links().onEditMouseDrag(t.edit_.get()); }, 9},
      {"a drag before the anchor goes to the start", 11, 4,
       [](ChatLinkEditTest& t) { t.links().onEditMouseDrag(t.edit_.get()); }, 2},
      {"a column outside stays", 0, 1,
       [](ChatLinkEditTest& t) { t.links().onEditMouseDown(t.edit_.get()); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting column decides the side: from 2 to 3 the caret is heading right and lands on 9,
    // from 9 to 8 it is heading left and lands on 2.
    caretTo(c.from);
    edit_->setCursor(0, c.to, false);
    c.rule(*this);
    EXPECT_EQ(edit_->caretColumn(), c.caret);
  }
}

TEST_F(ChatLinkEditTest, ADragWithASelectionExtendsItPastThePlaceholder) {
  type("abcd");
  caretTo(2);
  ASSERT_TRUE(addSword());
  caretTo(0);
  // The selection runs from 0 into the placeholder. The rule must move its end along with the
  // caret, or it would cover just "ab[S".
  edit_->setCursor(0, 4, true);
  links().onEditMouseDrag(edit_.get());
  EXPECT_EQ(edit_->caretColumn(), 9);
  ASSERT_TRUE(edit_->hasSelection());
  EXPECT_EQ(edit_->anchorColumn(), 0);
  EXPECT_EQ(edit_->selEndColumn(), 9);
  // With a selection, the delete rule leaves it as it is.
  links().onEditDeleteKey(edit_.get(), true);
  EXPECT_EQ(edit_->selEndColumn(), 9);
}

TEST_F(ChatLinkEditTest, ThePlaceholderIsColouredFromTheSecondRefreshOn) {
  type("ab");
  ASSERT_TRUE(addSword());  // rarity 1: colour id 2
  std::vector<orvix::engine::Widget*> labels;
  // The colour is set on character labels, so each character gets one here, with a known starting
  // colour to show which are left alone.
  for (auto& element : edit_->lines()[0].chars) {
    element.label = edit_->acquireCharLabel();
    ASSERT_NE(element.label, nullptr);
    element.label->setColor(1, 2, 3, 4);
    labels.push_back(element.label);
  }
  // Packs the four channels with the first in the top byte, so setColor(1, 2, 3, 4) reads as
  // 0x01020304.
  auto colourOf = [&](size_t column) {
    int32_t c[4] = {};
    labels[column]->getTextColorSlot(0, c);
    return static_cast<uint32_t>(c[0]) << 24 | static_cast<uint32_t>(c[1]) << 16 |
           static_cast<uint32_t>(c[2]) << 8 | static_cast<uint32_t>(c[3]);
  };
  // A new link starts with a colourDelay of 2: this call uses up one frame and colours nothing,
  // the next one colours columns 2 to 8.
  links().refreshLinkColors(edit_.get());
  EXPECT_EQ(colourOf(2), 0x01020304u) << "one frame of delay left";
  links().refreshLinkColors(edit_.get());
  for (size_t column = 2; column < 9; ++column)
    EXPECT_EQ(colourOf(column), LinkColour(2)) << column;
  EXPECT_EQ(colourOf(1), 0x01020304u);
  EXPECT_EQ(colourOf(9), 0x01020304u);
}

TEST_F(ChatLinkEditTest, ARefusedLinkLeavesThePlaceholderButNoLinkAfterItIsSent) {
  // The bracketed name typed by hand is no link: nothing goes out.
  type("[Sword]");
  links().begin(boxText().c_str());
  // Having no links is no failure: the call succeeds and the typed brackets stay in the content.
  EXPECT_TRUE(links().replaceLinkStr(0));
  uint8_t block[64] = {};
  EXPECT_EQ(links().encode(block, sizeof block), 0u);
  EXPECT_EQ(links().getContent(), "[Sword]");
}

TEST_F(ChatLinkEditTest, CharactersCountTheirBytesInTheInternalCodePage) {
  // Code page 65001 is UTF-8, where these three characters take 1, 2 and 3 bytes, giving the
  // running sums 1, 3 and 6. The fixture restores the former code page at the end.
  orvix::kernel::SetInternalCodePage(65001);
  edit_->insertTextMB("a\xc3\xa9\xe2\x82\xac");  // a, e acute, euro sign
  EXPECT_EQ(ChatLinkManager::charsToBytes(edit_.get(), 1), 1);
  EXPECT_EQ(ChatLinkManager::charsToBytes(edit_.get(), 2), 3);
  EXPECT_EQ(ChatLinkManager::charsToBytes(edit_.get(), 3), 6);
  EXPECT_EQ(ChatLinkManager::charsToBytes(nullptr, 3), 0);
  // A link after them keeps its byte place.
  ASSERT_TRUE(addSword());
  // Three characters stand before the link but 6 bytes; using the column as a byte place would cut
  // into the euro sign.
  EXPECT_EQ(links().editLinks().front().pos, 3);
  EXPECT_EQ(links().editLinks().front().strPos, 6);
}

}  // namespace
}  // namespace client::dialogs::test
