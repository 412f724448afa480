// The received links' lines: typed and counted by the chat log, kept while
// among the newest of their type or referenced, released with their
// payloads after that; and a click on a received link.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chat_link_fixture.h"
#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs::test {
namespace {

// The tests use the link store the way the chat log does: a decoded block yields a line index, the
// line gets a type, and each line counted for that type ages the earlier ones. They watch the
// line, its link infos and its pet payload together, because a release has to take all three.
class ChatLinkLinesTest : public ChatLinkTest {
 public:
  // A received line with one pet link, typed; its index.
  int32_t receiveTypedLine(uint32_t type) {
    const Bytes block = LinkBlock({{1, 0, PetPayload(PetRecord(kLinkWolf, 3))}});
    // The received block is decoded between beginReceived() and end(), and decode() replaces the
    // -1 with the index of the new line.
    links().beginReceived("x");
    int32_t line = -1;
    links().decode(block.data(), static_cast<uint32_t>(block.size()), line);
    links().end();
    // The type is set before the line is counted, the same order in which the chat log makes the
    // two calls ("type 4 1", then "count 1").
    links().setLinkLineType(line, type);
    links().addLinkLine(type);
    return line;
  }
};

TEST_F(ChatLinkLinesTest, TheNewestLinesOfATypeKeepTheirLinksAndOlderOnesGo) {
  links().setMaxLinkLine(1, 100);
  std::vector<int32_t> lines;
  // One hundred lines fill the limit exactly, so nothing has been released yet; the 101st is the
  // first to push one out.
  for (int i = 0; i < 100; ++i) lines.push_back(receiveTypedLine(1));
  EXPECT_EQ(links().linkLines().size(), 100u);
  EXPECT_EQ(links().petPayloadsInUse(), 100u);
  receiveTypedLine(1);
  EXPECT_EQ(links().linkLines().count(lines[0]), 0u) << "the oldest line went";
  // The first line's link info has to go with it, or processLink() would still find a link whose
  // line is gone.
  EXPECT_EQ(links().linkInfos().count(1), 0u);
  EXPECT_EQ(links().linkLines().size(), 100u);
  EXPECT_EQ(links().petPayloadsInUse(), 100u);
  // Lines of the other type are not aged by these.
  links().setMaxLinkLine(0, 1);
  const int32_t other = receiveTypedLine(0);
  // The limit of type 0 is 1, so a count shared between the types would push `other` out at once.
  // These five counts add no line; they only age type 1.
  for (int i = 0; i < 5; ++i) links().addLinkLine(1);
  EXPECT_EQ(links().linkLines().count(other), 1u);
}

// A reference outweighs age: two newer lines put `held` past its limit of 1, yet it stays through
// the first release. The second release erases it on the spot, with no further addLinkLine()
// needed.
TEST_F(ChatLinkLinesTest, AReferencedLineSurvivesUntilItsLastReferenceIsReleased) {
  links().setMaxLinkLine(0, 1);
  const int32_t held = receiveTypedLine(0);
  links().addLinkRef(held);
  links().addLinkRef(held);
  receiveTypedLine(0);
  receiveTypedLine(0);
  EXPECT_EQ(links().linkLines().count(held), 1u);
  links().releaseLinkRef(held);
  EXPECT_EQ(links().linkLines().count(held), 1u);
  links().releaseLinkRef(held);
  EXPECT_EQ(links().linkLines().count(held), 0u);
  EXPECT_EQ(links().linkInfos().count(1), 0u);
}

// Cleaning ignores the limit: both lines are well within 10, but the one without a reference goes
// at once. The referenced one goes with its last release, and its payload with it.
TEST_F(ChatLinkLinesTest, CleaningATypeReleasesItsUnreferencedLines) {
  links().setMaxLinkLine(1, 10);
  const int32_t kept = receiveTypedLine(1);
  const int32_t held = receiveTypedLine(1);
  links().addLinkRef(held);
  links().cleanLinkLine(1);
  EXPECT_EQ(links().linkLines().count(kept), 0u);
  EXPECT_EQ(links().linkLines().count(held), 1u);
  links().releaseLinkRef(held);
  EXPECT_TRUE(links().linkLines().empty());
  EXPECT_EQ(links().petPayloadsInUse(), 0u);
}

TEST_F(ChatLinkLinesTest, AnUntypedLineIsNeverReleasedByAgeing) {
  // A block without links still produces a line, so there is something for the ageing to miss.
  const Bytes block = LinkBlock({});
  links().begin("x");
  int32_t line = -1;
  links().decode(block.data(), static_cast<uint32_t>(block.size()), line);
  // These are the two valid types. A line that was never given one matches neither, so neither
  // counting nor cleaning reaches it.
  for (uint32_t type : {0u, 1u}) {
    links().addLinkLine(type);
    links().cleanLinkLine(type);
  }
  EXPECT_EQ(links().linkLines().count(line), 1u);
}

TEST_F(ChatLinkLinesTest, BadTypesAndMissingLinesAreLoggedAndChangeNothing) {
  links().setMaxLinkLine(0, 5);
  const int32_t line = receiveTypedLine(0);
  // Each row pairs one refused call with the exact error it logs. The last row relies on `line`
  // holding no reference: the release is refused and the count stays at 0 instead of dropping to
  // -1.
  const struct {
    const char* name;
    std::function<void()> call;
    const char* error;
  } cases[] = {
      {"setMaxLinkLine", [] { links().setMaxLinkLine(2, 5); },
       "[ChatLinkManager::setMaxLinkLine] invalid type<2>"},
      {"setLinkLineType", [line] { links().setLinkLineType(line, 3); },
       "[ChatLinkManager::setLinkLineType] invalid type<3>"},
      {"setLinkLineType of a missing line", [] { links().setLinkLineType(77, 0); },
       "[ChatLinkManager::setLinkLineType] LinkLine not found! index<77>"},
      {"addLinkLine", [] { links().addLinkLine(2); },
       "[ChatLinkManager::addLinkLine] invalid type<2>"},
      {"cleanLinkLine", [] { links().cleanLinkLine(5); },
       "[ChatLinkManager::cleanLinkLine] invalid type<5>"},
      {"addLinkRef", [] { links().addLinkRef(-1); },
       "[ChatLinkManager::addLinkRef] LinkLine not found! index<-1>"},
      {"releaseLinkRef", [] { links().releaseLinkRef(-1); },
       "[ChatLinkManager::releaseLinkRef] LinkLine not found! index<-1>"},
      {"releaseLinkRef without a reference", [line] { links().releaseLinkRef(line); },
       "[ChatLinkManager::releaseLinkRef] no reference held!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without clearing the log, a message from an earlier row could be counted for this one.
    log_.clear();
    c.call();
    EXPECT_EQ(errorLines(c.error), 1);
    EXPECT_EQ(links().linkLines().count(line), 1u);
    EXPECT_EQ(links().linkLines().at(line).type, 0u);
    EXPECT_EQ(links().linkLines().at(line).refs, 0);
    EXPECT_EQ(links().maxLinkLine(0), 5);
  }
  log_.clear();
  // Only setLinkLineType() accepts -1 quietly; addLinkRef() and releaseLinkRef() log it as a
  // missing line. A chat line without links is passed with index -1.
  links().setLinkLineType(-1, 0);
  EXPECT_EQ(errorLines(""), 0) << "index -1 is no line, silently";
}

TEST_F(ChatLinkLinesTest, AClickShowsTheLinkOrWithCopyPutsItIntoTheFocusedInput) {
  std::vector<std::string> shown;
  // The neighbour gets the pet as raw payload bytes, so the record keeps their length and the
  // first byte.
  Neighbours().petInfo.show = [&shown](const uint8_t* bytes, size_t length) {
    shown.push_back(std::to_string(length) + " bytes of monster " + std::to_string(bytes[0]));
  };
  links().setMaxLinkLine(0, 5);
  const int32_t line = receiveTypedLine(0);
  const int32_t id = links().linkLines().at(line).ids.front();
  EXPECT_TRUE(links().processLink(id, false));
  EXPECT_EQ(shown, std::vector<std::string>{"32 bytes of monster 5"});

  // A copy with nowhere to go still counts as handled: processLink() returns true and the box
  // stays empty.
  EXPECT_TRUE(links().processLink(id, true));
  EXPECT_EQ(boxText(), "") << "no input has the focus";
  // The focused input is given as a function that returns it, not as a fixed pointer.
  links().setFocusedInput([this] { return edit_.get(); });
  EXPECT_TRUE(links().processLink(id, true));
  EXPECT_EQ(boxText(), "[Wolf]");
  EXPECT_EQ(links().editLinks().size(), 1u);
  // One payload belongs to the received line and the other to the link now in the input, so
  // releasing one leaves the other usable.
  EXPECT_EQ(links().petPayloadsInUse(), 2u);

  // An unknown id is logged, yet the click is still reported as handled. The single entry in
  // `shown` comes from the first click; the copies opened no window.
  EXPECT_TRUE(links().processLink(99, false));
  EXPECT_EQ(errorLines("[ChatLinkManager::processLink] Link info not found! id<99>"), 1);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ChatLinkLinesTest, AnItemClickShowsTheItemWithItsExtraTable) {
  std::vector<std::string> shown;
  Neighbours().itemInfo.show = [&shown](const zephrin::Item& item, const luabind::object& extra) {
    shown.push_back(std::to_string(item.nID) + " rarity " +
                    std::to_string(luabind::object_cast<int>(extra["_nRareLevel"])));
  };
  std::string text;
  int32_t line = -1;
  const Bytes payload = itemPayload(kLinkSword, 2);
  // This has to be fatal: on failure `line` could still be -1, and the at() calls below would
  // throw.
  ASSERT_TRUE(
      links().addItemLootLink(payload.data(), static_cast<uint32_t>(payload.size()), text, line));
  EXPECT_TRUE(links().processLink(links().linkLines().at(line).ids.front(), false));
  EXPECT_EQ(shown, std::vector<std::string>{"1004 rarity 2"});
  links().setFocusedInput([this] { return edit_.get(); });
  // The same link can be clicked again: showing it did not use it up, and this time its name goes
  // into the input.
  EXPECT_TRUE(links().processLink(links().linkLines().at(line).ids.front(), true));
  EXPECT_EQ(boxText(), "[Sword]");
}

}  // namespace
}  // namespace client::dialogs::test
