// The link block: a typed line's links written behind its text (each in
// the room left, one that does not fit left out whole), received blocks
// read back into link texts (cut, over-long, bad-type and six-link
// blocks), another player's markup made inert, the looted item's link, and
// the item payload's colour and fresh extra table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chat_link_fixture.h"

namespace client::dialogs::test {
namespace {

// Drives the link manager through both directions of a chat line. Sending opens a line with begin,
// takes the placeholders out with replaceLinkStr, which fixes each link's sendPos, and writes the
// block with encode. Receiving opens the line with beginReceived, then decode inserts the link
// texts and files a numbered line. The manager with its payload pools and line numbers is shared,
// so loops that compare ids or log counts reset them per case. A block is a 2-byte total that
// counts itself, then for each link a type byte, a 2-byte place and the payload: one 32-byte pet
// record makes 2 + 3 + 32 = 37.
constexpr const char* kEleven = "hello world";

class ChatLinkBlockTest : public ChatLinkTest {
 public:
  // Decodes the block into the received text; the bytes left.
  uint32_t receive(const std::string& text, const Bytes& block, int32_t& line) {
    links().beginReceived(text);
    // A refused block leaves line alone, so the -1 set here tells it from a block read to its end;
    // both return 0.
    line = -1;
    return links().decode(block.data(), static_cast<uint32_t>(block.size()), line);
  }

  // The pet link and the sword link in the box, the pet first: "[Wolf][Sword]".
  void typePetAndSword() {
    ASSERT_TRUE(links().addPetLink(edit_.get(), PetRecord(kLinkWolf, 3)));
    ASSERT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra(1)));
    links().begin(boxText().c_str());
    // Both links end up at place 0: the sword's placeholder starts at byte 6, behind "[Wolf]", and
    // those 6 bytes are gone when its sendPos is set.
    ASSERT_TRUE(links().replaceLinkStr(0));
  }
};

TEST_F(ChatLinkBlockTest, ATypedLineGoesOutWithItsBlockAndComesBackAsALinkText) {
  edit_->insertTextMB("/1 ab");
  ASSERT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra(1)));
  type("cd");
  // The chat input strips the prefix "/1 " before it begins the line.
  links().begin(boxText().substr(3).c_str());
  // The argument is the number of bytes stripped before begin: the sword was placed at byte 5 of
  // "/1 ab[Sword]cd", and 5 - 3 gives place 2 in "abcd".
  ASSERT_TRUE(links().replaceLinkStr(3));
  EXPECT_EQ(links().getContent(), "abcd");
  EXPECT_EQ(links().editLinks().front().sendPos, 2);
  uint8_t buffer[256] = {};
  const uint32_t written = links().encode(buffer, sizeof buffer);
  const Bytes expected = LinkBlock({{0, 2, itemPayload(kLinkSword, 1)}});
  EXPECT_EQ(Bytes(buffer, buffer + written), expected);
  links().end();
  // Gives the typed link's payload back, so the one payload counted after receiving belongs to the
  // received link.
  links().clearLinks();

  int32_t line = -1;
  EXPECT_EQ(receive("abcd", expected, line), 0u);
  EXPECT_EQ(links().getContent(), "ab" + receivedText(LinkColour(2), 1, "Sword") + "cd");
  EXPECT_EQ(line, 1);
  ASSERT_EQ(links().linkLines().count(1), 1u);
  EXPECT_EQ(links().linkLines().at(1).ids, std::vector<int32_t>{1});
  EXPECT_EQ(links().linkLines().at(1).type, 2u);
  EXPECT_EQ(links().itemPayloadsInUse(), 1u);
  EXPECT_EQ(errorLines(""), 0);
}

TEST_F(ChatLinkBlockTest, WithoutLinksOrOutsideALineNothingIsWritten) {
  uint8_t buffer[64] = {};
  // No begin has run, so encode and replaceLinkStr each refuse with an error of their own. After
  // begin, a line without links also gives 0 bytes, not a block holding just its total.
  EXPECT_EQ(links().encode(buffer, sizeof buffer), 0u);
  EXPECT_EQ(errorLines("[ChatLinkManager::encode] not activity. please use begin."), 1);
  EXPECT_FALSE(links().replaceLinkStr(0));
  EXPECT_EQ(errorLines("[ChatLinkManager::replaceLinkStr] not activity. please use begin."), 1);
  links().begin("plain");
  EXPECT_EQ(links().encode(buffer, sizeof buffer), 0u);
  // A null text does not replace the line already open: its content stays "plain".
  links().begin(nullptr);
  EXPECT_EQ(errorLines("[ChatLinkManager::begin] sContent is NULL"), 1);
  EXPECT_EQ(links().getContent(), "plain");
}

// Each link gets the room left; one that does not fit is left out whole
// and the total counts what was written.
TEST_F(ChatLinkBlockTest, ALinkThatDoesNotFitIsLeftOutWhole) {
  typePetAndSword();
  const Bytes pet = LinkBlock({{1, 0, PetPayload(PetRecord(kLinkWolf, 3))}});
  const Bytes sword = LinkBlock({{0, 0, itemPayload(kLinkSword, 1)}});
  const Bytes both =
      LinkBlock({{1, 0, PetPayload(PetRecord(kLinkWolf, 3))}, {0, 0, itemPayload(kLinkSword, 1)}});
  // The rooms sit just below the next larger result. With 36 bytes the pet's 37 do not fit, yet
  // the sword behind it is still tried and written, so one dropped link must not end the loop.
  // Room 4 cannot hold even the total and one link's head (2 + 3) and gives 0 bytes.
  const struct {
    const char* name;
    size_t room;
    Bytes block;
    int dropped;
  } cases[] = {
      {"room for both", both.size(), both, 0},
      {"room for the pet only", both.size() - 1, pet, 1},
      {"room for the sword only", pet.size() - 1, sword, 1},
      {"room for neither", 4, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // Exactly the room, so a write past it is caught.
    std::vector<uint8_t> buffer(c.room, 0xEE);
    // The same open line is encoded once per room, so encode must not use up the links it writes.
    const uint32_t written = links().encode(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + written), c.block);
    EXPECT_EQ(errorLines("is left out"), c.dropped);
  }
}

TEST_F(ChatLinkBlockTest, TheCompactItemFormIsWrittenOnlyWhereItFits) {
  ASSERT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra(1)));
  links().begin(boxText().c_str());
  ASSERT_TRUE(links().replaceLinkStr(0));
  // Ten bytes hold the total and the link's head, 5 together, but leave just 5 for the item.
  std::vector<uint8_t> buffer(10, 0xEE);
  EXPECT_EQ(links().encode(buffer.data(), static_cast<uint32_t>(buffer.size())), 0u);
  // The refusal leaves no trace: even the two bytes of the total keep their fill.
  EXPECT_EQ(buffer, std::vector<uint8_t>(10, 0xEE));
  EXPECT_EQ(errorLines("[ItemChatLinkData::encode] no room for the item."), 1);
}

// The game takes its own prefix ("/a ") off the front of the content:
// the link's place follows.
TEST_F(ChatLinkBlockTest, TheGamesOwnPrefixMovesTheLinksPlaces) {
  type("/a ab");
  ASSERT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra(1)));
  links().begin(boxText().c_str());
  // Nothing was stripped before begin, so the offset is 0 and the place still counts the 5 bytes
  // of "/a ab".
  ASSERT_TRUE(links().replaceLinkStr(0));
  EXPECT_EQ(links().editLinks().front().sendPos, 5);
  // Cuts the content and moves the place together, 5 - 3 = 2. If the text alone were cut, the
  // receiver would look for the link 3 bytes too far on.
  links().dropFront(3);
  EXPECT_EQ(links().getContent(), "ab");
  EXPECT_EQ(links().editLinks().front().sendPos, 2);
  uint8_t buffer[256] = {};
  const uint32_t written = links().encode(buffer, sizeof buffer);
  EXPECT_EQ(Bytes(buffer, buffer + written), LinkBlock({{0, 2, itemPayload(kLinkSword, 1)}}));
  links().dropFront(1);
  EXPECT_EQ(links().getContent(), "b");
  EXPECT_EQ(links().editLinks().front().sendPos, 1);
  links().end();
  links().dropFront(1);
  EXPECT_EQ(links().getContent(), "") << "outside a line nothing changes";
}

TEST_F(ChatLinkBlockTest, ALinkWhosePlaceWasCutFromTheTextIsNotSent) {
  type("ab");
  ASSERT_TRUE(links().addItemLink(edit_.get(), itemOf(kLinkSword), newExtra()));
  // The placeholder starts at byte 2, beyond this 1-byte text, so the erase fails. The link then
  // stays out of the block, while the text itself is kept.
  links().begin("a");
  EXPECT_FALSE(links().replaceLinkStr(0));
  EXPECT_EQ(errorLines("[ChatLinkManager::replaceLinkStr] erase failed! pos more than string len."),
            1);
  uint8_t buffer[128] = {};
  EXPECT_EQ(links().encode(buffer, sizeof buffer), 0u);
  EXPECT_EQ(links().getContent(), "a");
}

// Blocks behind "hello world" and the text and return they give.
TEST_F(ChatLinkBlockTest, ReceivedBlocksBecomeLinkTextsAndTheBytesLeftAreReturned) {
  const Bytes wolf = PetPayload(PetRecord(kLinkWolf, 3));
  const std::string wolfText = receivedText(0xFFFFFFFF, 1, "Wolf");
  Bytes six;
  // Six links of 35 bytes each and the total make 2 + 6 * 35 = 212 bytes; with five read, 35 are
  // left.
  std::vector<BlockLink> sixLinks(6, BlockLink{1, 0, wolf});
  six = LinkBlock(sixLinks);
  Bytes badType = LinkBlock({{1, 0, wolf}});
  // Index 2 is the first type byte. The stray 7 is skipped by itself and the link behind it is
  // still read whole, so the total has to grow from 37 to 38 to cover it.
  badType.insert(badType.begin() + 2, 7);
  badType[0] = static_cast<uint8_t>(badType.size());
  // A pet link whose record runs past the block's total: it gets only the
  // block's bytes (20 of 0xFF, each then read as a bad type byte).
  Bytes pastTotal = LinkBlock({{1, 0, Bytes(20, 0xFF)}});
  // With these 12 zeros the message holds 32 bytes behind the link's head, a full pet record. A
  // decoder that measured by the message instead of the total would accept it. The bytes left are
  // also counted within the total, so 3 are expected, not 15.
  pastTotal.insert(pastTotal.end(), 12, 0);
  // Places refer to the plain text, so each insertion shifts the later ones: the wolf's link text
  // is 29 bytes long, and the sword meant for place 5 goes in at 34. A link whose payload or place
  // is bad still keeps its id in the line, hence one id beside an unchanged text.
  const struct {
    const char* name;
    Bytes block;
    uint32_t left;
    std::string text;
    size_t ids;
    const char* error;
  } cases[] = {
      {"a total of 2 gives an empty line", LinkBlock({}), 0, kEleven, 0, nullptr},
      {"links at 0 and 5 land at 0 and 5 + the first text",
       LinkBlock({{1, 0, wolf}, {0, 5, itemPayload(kLinkSword, 2)}}), 0,
       wolfText + "hello" + receivedText(LinkColour(3), 2, "Sword") + " world", 2, nullptr},
      {"a sixth link is not read", six, 35,
       wolfText + receivedText(0xFFFFFFFF, 2, "Wolf") + receivedText(0xFFFFFFFF, 3, "Wolf") +
           receivedText(0xFFFFFFFF, 4, "Wolf") + receivedText(0xFFFFFFFF, 5, "Wolf") + kEleven,
       5, "[ChatLinkManager::decode] n_item_size not zero. value is<35>"},
      {"a bad type byte is skipped", badType, 0, wolfText + kEleven, 1,
       "[ChatLinkManager::decode] invalid type<7>"},
      {"a payload gets only the block's bytes", pastTotal, 3,
       receivedText(0xFFFFFFFF, 1, "") + kEleven, 1,
       "[PetChatLinkData::encode::decode] size not enough!"},
      {"a link beyond the text", LinkBlock({{1, 12, wolf}}), 0, kEleven, 1,
       "[ChatLinkManager::decode] Error insert string! pos error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected texts contain link ids and the line is expected to be 1, so both counts must
    // restart for each case.
    links().resetForTests();
    log_.clear();
    int32_t line = -1;
    EXPECT_EQ(receive(kEleven, c.block, line), c.left);
    EXPECT_EQ(links().getContent(), c.text);
    EXPECT_EQ(line, 1);
    ASSERT_EQ(links().linkLines().count(1), 1u);
    EXPECT_EQ(links().linkLines().at(1).ids.size(), c.ids);
    if (c.error != nullptr) {
      EXPECT_EQ(errorLines(c.error), 1);
    }
  }
}

TEST_F(ChatLinkBlockTest, ABlockThatCannotBeReadMakesNoLine) {
  const Bytes wolf = LinkBlock({{1, 0, PetPayload(PetRecord(kLinkWolf, 3))}});
  Bytes longer = wolf;
  // The total now claims 38 bytes of a 37-byte message; sizes below 256 need just the low byte
  // changed.
  longer[0] = static_cast<uint8_t>(wolf.size() + 1);
  // No refusal may leave a line or a pet payload behind. An empty message logs nothing, as encode
  // gives 0 bytes for a line without links; a single byte cannot hold the 2-byte total, and a
  // total of 1 is less than its own size.
  const struct {
    const char* name;
    Bytes block;
    bool active;
    const char* error;
  } cases[] = {
      {"outside a line", wolf, false, "[ChatLinkManager::decode] not activity. please use begin."},
      {"no bytes", {}, true, nullptr},
      {"one byte", {4}, true, "[ChatLinkManager::decode] size error!"},
      {"a total beyond the message", longer, true,
       "[ChatLinkManager::decode] nSize is too small. nSize<37> n_item_size<38>"},
      {"a total below its own size word",
       {1, 0, 1, 0},
       true,
       "[ChatLinkManager::decode] size error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    links().end();
    // Each case starts from a closed line; decode also accepts one opened with begin instead of
    // beginReceived.
    if (c.active) links().begin(kEleven);
    int32_t line = -1;
    EXPECT_EQ(links().decode(c.block.data(), static_cast<uint32_t>(c.block.size()), line), 0u);
    EXPECT_EQ(line, -1);
    EXPECT_TRUE(links().linkLines().empty());
    EXPECT_EQ(links().petPayloadsInUse(), 0u);
    if (c.error != nullptr) {
      EXPECT_EQ(errorLines(c.error), 1) << c.error;
    }
  }
}

TEST_F(ChatLinkBlockTest, AnotherPlayersMarkupMakesNoLink) {
  // Place 8 lies behind "[#12:1]x". Swapping "[" for "(" keeps the length, so a place counted on
  // the sender's text still fits.
  const Bytes block = LinkBlock({{1, 8, PetPayload(PetRecord(kLinkWolf, 3))}});
  int32_t line = -1;
  EXPECT_EQ(receive("[#12:1]x[^c=ff0000ff]y[^]", block, line), 0u);
  // The swap has to come before the links go in: run afterwards, it would also hit the "[^c=" that
  // opens the manager's own link text.
  EXPECT_EQ(links().getContent(),
            "(#12:1]x" + receivedText(0xFFFFFFFF, 1, "Wolf") + "(^c=ff0000ff]y(^]");
  EXPECT_EQ(links().decodeReceived(nullptr, 0), -1);
  links().end();
  // Brackets without # or ^ behind them stay as they are, including the last one, which has no
  // next character to look at.
  links().beginReceived("[x] [ [");
  EXPECT_EQ(links().getContent(), "[x] [ [");
}

TEST_F(ChatLinkBlockTest, ALootedItemGetsALinkTextOnANewLine) {
  std::string text;
  int32_t line = 0;
  // This call needs no open line. The temporary vector behind data() lives until the whole
  // expression ends, so the pointer holds for the length of the call.
  EXPECT_TRUE(links().addItemLootLink(itemPayload(kLinkSword, 2).data(),
                                      static_cast<uint32_t>(itemPayload(kLinkSword, 2).size()),
                                      text, line));
  EXPECT_EQ(text, receivedText(LinkColour(3), 1, "Sword"));
  EXPECT_EQ(line, 1);
  EXPECT_EQ(links().itemPayloadsInUse(), 1u);
  EXPECT_EQ(errorLines(""), 0);

  Bytes longer = itemPayload(kLinkSword, 2);
  longer.push_back(9);
  // One byte too many is logged, yet the item still gets its link, on the next line number.
  EXPECT_TRUE(
      links().addItemLootLink(longer.data(), static_cast<uint32_t>(longer.size()), text, line));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(errorLines("[ChatLinkManager::addItemLootLink] size error."), 1);

  const uint8_t nothing[3] = {};
  // Three bytes are too few for an item: the outputs are overwritten with "" and -1, and neither a
  // payload nor a line is added to the two from before.
  EXPECT_FALSE(links().addItemLootLink(nothing, sizeof nothing, text, line));
  EXPECT_EQ(text, "");
  EXPECT_EQ(line, -1);
  EXPECT_FALSE(links().addItemLootLink(nullptr, 0, text, line));
  EXPECT_EQ(links().itemPayloadsInUse(), 2u);
  EXPECT_EQ(links().linkLines().size(), 2u);
}

TEST_F(ChatLinkBlockTest, TheItemColourFollowsTheRarityOfItsExtraTable) {
  // The colour id is the rarity plus 1, and the fixture's table lists ids 1 to 3. A missing table
  // or rarity gives id 1, as rarity 0 does; rarity 40 asks for id 41, which is not listed, and
  // gets the default.
  const struct {
    const char* name;
    int rare;
    bool table;
    uint32_t colour;
  } cases[] = {
      {"rarity 0", 0, true, LinkColour(1)},
      {"rarity 2", 2, true, LinkColour(3)},
      {"no rarity", -1, true, LinkColour(1)},
      {"no table", 0, false, LinkColour(1)},
      {"an unlisted colour id", 40, true, cvdata::ItemDBClient::kDefaultColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemChatLinkData data;
    data.item = itemOf(kLinkSword);
    if (c.table) data.extra = newExtra(c.rare);
    EXPECT_EQ(data.getNameColor(), c.colour);
    EXPECT_STREQ(data.getName(), "Sword");
  }
}

// The scripts' fresh extra table: good, missing, of the wrong type and
// raising. Without one the item still shows, in the colour of id 1.
TEST_F(ChatLinkBlockTest, DecodingAnItemAsksTheScriptsForAFreshExtraTable) {
  const struct {
    const char* name;
    const char* chunk;
    uint32_t colour;
    const char* error;
  } cases[] = {
      {"good", kNewExtraFunction, LinkColour(3), nullptr},
      {"missing", "ItemManager.getItemExtraNewObj = nil", LinkColour(1),
       "[ItemChatLinkData::decode] ItemManager.getItemExtraNewObj is not a function"},
      {"of the wrong type", "ItemManager.getItemExtraNewObj = 5", LinkColour(1),
       "[ItemChatLinkData::decode] ItemManager.getItemExtraNewObj is not a function"},
      {"raising", "function ItemManager.getItemExtraNewObj() error('broken') end", LinkColour(1),
       "[LUA]error occurred when call ItemChatLinkData::decode"},
  };
  // Rarity 2 makes the colour a proof: id 3 appears if the extra block was read, id 1 if it was
  // not.
  const Bytes payload = itemPayload(kLinkSword, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.chunk);
    // The kept function has to be renewed after each chunk; otherwise decode would go on with the
    // one from the case before.
    keepNewExtraFunction();
    log_.clear();
    ItemChatLinkData data;
    const uint32_t read = data.decode(payload.data(), static_cast<uint32_t>(payload.size()));
    EXPECT_EQ(data.item.nID, kLinkSword);
    EXPECT_EQ(data.getNameColor(), c.colour);
    if (c.error == nullptr) {
      EXPECT_EQ(read, payload.size());
    } else {
      // Just the compact item was taken in, so the count falls short of the payload by the unread
      // extra block.
      EXPECT_LT(read, payload.size());
      EXPECT_EQ(errorLines(c.error), 1);
    }
  }
}

TEST_F(ChatLinkBlockTest, APetRecordNeedsItsThirtyTwoBytes) {
  PetChatLinkData pet;
  uint8_t bytes[32] = {};
  EXPECT_EQ(pet.encode(bytes, 31), 0u);
  EXPECT_EQ(errorLines("[PetChatLinkData::encode] size not enough!"), 1);
  EXPECT_EQ(pet.decode(bytes, 31), 0u);
  EXPECT_EQ(errorLines("[PetChatLinkData::encode::decode] size not enough!"), 1);
  // The first four bytes hold the monster id, from which getName finds "Wolf"; all 32 bytes must
  // come through decode and encode unchanged.
  const PetLinkRecord record = PetRecord(kLinkWolf, 9);
  EXPECT_EQ(pet.decode(record.data(), 32), 32u);
  EXPECT_EQ(pet.record, record);
  EXPECT_EQ(pet.encode(bytes, 32), 32u);
  EXPECT_EQ(PetLinkRecord(std::to_array(bytes)), record);
  EXPECT_STREQ(pet.getName(), "Wolf");
  EXPECT_EQ(pet.getNameColor(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace client::dialogs::test
