// The sample's mailbox and item mall pictures read back: the mall's three
// badge icons and the three mail icons the string table names are rows of
// icon.xml whose pictures the set serves, each picture of a colour no other
// of the six has; and the texts the mail and mall dialogs ask the string
// table for are served, each with the conversions its caller formats in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "mounted_config.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::sample {
namespace {

class SampleMailMallIconsTest : public test::SampleIconsTest {
 protected:
  void SetUp() override {
    SampleIconsTest::SetUp();
    if (HasFatalFailure()) return;
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
  }

  // The colour in the middle of the icon's rectangle, 0xRRGGBBAA; 0 when
  // the picture does not decode or the rectangle leaves it.
  uint32_t middleColour(int32_t id) {
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(id);
    std::string bytes = tree_.served(entry.file);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!image.Init(&source, orvix::basic::IMAGE_PNG) || image.getData() == nullptr) {
      ADD_FAILURE() << entry.file << " does not decode";
      return 0;
    }
    const int32_t x = entry.left + entry.width / 2;
    const int32_t y = entry.top + entry.height / 2;
    EXPECT_LE(entry.left + entry.width, image.getWidth()) << entry.file;
    EXPECT_LE(entry.top + entry.height, image.getHeight()) << entry.file;
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return 0;
    const uint8_t* p =
        image.getData() + (static_cast<size_t>(y) * static_cast<size_t>(image.getWidth()) + x) * 4;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
  }
};

TEST_F(SampleMailMallIconsTest, TheBadgesAndMailIconsAreServedPicturesOfTheirOwnColours) {
  auto strings = std::make_unique<cvdata::StringRes>();
  strings->load();
  std::vector<int32_t> ids;
  for (uint32_t badge : client::dialogs::CItemMall::kBadgeIcons)
    ids.push_back(static_cast<int32_t>(badge));
  for (const char* key : {"MAIL_NORMAL_ICON", "MAIL_MONEY_ICON", "MAIL_ITEM_ICON"}) {
    ASSERT_NE(strings->findEntry(key), nullptr) << key;
    char* end = nullptr;
    const char* text = strings->getString(key);
    const long id = std::strtol(text, &end, 10);
    EXPECT_TRUE(end != text && *end == '\0' && id > 0) << key << " = \"" << text << "\"";
    ids.push_back(static_cast<int32_t>(id));
  }
  std::map<uint32_t, int32_t> byColour;
  for (int32_t id : ids) {
    ASSERT_NO_FATAL_FAILURE(expectIconOfTheSet(id));
    const uint32_t colour = middleColour(id);
    EXPECT_EQ(colour & 0xFFu, 0xFFu) << id << " is see-through";
    const auto [at, fresh] = byColour.emplace(colour, id);
    EXPECT_TRUE(fresh) << id << " has the colour of " << at->second;
  }
  EXPECT_EQ(byColour.size(), 6u);
}

// The printf conversions of a text in order, each with its length
// modifier ("d", "lld", "s"); "%%" is none.
std::vector<std::string> conversions(const std::string& text) {
  std::vector<std::string> found;
  size_t at = text.find('%');
  while (at != std::string::npos) {
    if (at + 1 < text.size() && text[at + 1] == '%') {
      at = text.find('%', at + 2);
      continue;
    }
    const size_t modifier =
        std::min(text.find_first_not_of("-+ #0123456789.", at + 1), text.size());
    const size_t letter = std::min(text.find_first_not_of("hl", modifier), text.size());
    // A text that ends inside a conversion gives "%".
    found.push_back(letter < text.size() ? text.substr(modifier, letter + 1 - modifier) : "%");
    at = letter < text.size() ? text.find('%', letter + 1) : std::string::npos;
  }
  return found;
}

using SampleMailMallTextsTest = test::SampleConfigTest;

// Each key the inbox, the reader, the writer, the friend list and the mall
// give the string table, with the conversions of what their call formats
// in, in order.
TEST_F(SampleMailMallTextsTest, TheStringTableServesTheMailAndMallTextsWithTheirConversions) {
  auto strings = std::make_unique<cvdata::StringRes>();
  strings->load();
  struct Key {
    const char* id;
    std::vector<std::string> conversions;
  };
  using V = std::vector<std::string>;
  const Key keys[] = {
      // The inbox: days; hours and minutes; days and hours left.
      {"MAIL_INBOX_REDAY", V{"d"}},
      {"MAIL_INBOX_REDAY_MINUTE", V{"d", "d"}},
      {"MAIL_INBOX_REDAY_HOUR", V{"d", "d"}},
      {"MAILBOX_MORE", V{}},
      {"MAIL_ID_ERROR", V{}},
      {"MAIL_INBOX_GET_MAIL_LIST_ERROR", V{}},
      {"MAIL_INBOX_GET_MAIL_LIST_UNKNOW_ERROR", V{}},
      {"MAIL_INBOX_DEL_MAIL_UNKNOW_ERROR", V{}},
      {"MAIL_INBOX_DEL_MAIL_NOT_EXIST", V{}},
      {"MAIL_INBOX_DEL_MAIL_CANNOT_DELETE", V{}},
      // The sender of the mail sent back.
      {"MAIL_INBOX_BACKTOMAIL_OK", V{"s"}},
      {"MAIL_INBOX_BACKTOMAIL_MAIL_FULL", V{"s"}},
      {"MAIL_INBOX_BACKTOMAIL_UNKNOW_ERROR", V{}},
      // The reader: the money's coin text, the pet's and the item's names.
      {"MAIL_INBOX_GETMALLCONTEXT_ERROR", V{}},
      {"MAIL_INBOX_GETMALLCONTEXT_NOT_EXIST", V{}},
      {"MAIL_INBOX_GETITEM_FROM_MALL_NOT_EXIST", V{}},
      {"MAIL_INBOX_GETITEM_FROM_MALL_NO_MONEY", V{}},
      {"MAIL_INBOX_GET_MONEY_SUCCESS", V{"s"}},
      {"MAIL_INBOX_GET_PET_SUCCESS", V{"s"}},
      {"MAIL_INBOX_GET_ITEM_SUCCESS", V{"s"}},
      {"MAIL_INBOX_GETITEM_FROM_MALL_BAG_FULL", V{}},
      {"MAIL_INBOX_GETPET_FROM_MALL_BAG_FULL", V{}},
      {"MAIL_MAX_MENORY", V{}},
      {"MAIL_INBOX_NOTENOUGH_MONEY", V{}},
      // The attachments left and the payment's coin text.
      {"MAIL_INBOX_PAYMONEY_WARRRING", V{"d", "s"}},
      {"MAIL_INBOX_TO_BAKC_WARRRING", V{"s"}},
      {"MAIL_INBOX_PROMPT_MONEY", V{"s"}},
      {"PET_SHOW_LEVEL", V{"d"}},
      {"PET_SHOW_RACE", V{"s"}},
      {"STRING_STAR0", V{}},
      {"MAIL_RECEIVE_BACK", V{}},
      {"MAIL_RECEIVE_DELETE", V{}},
      {"MAIL_RECEIVE_REVERT", V{}},
      {"MAIL_RECEIVE_TRANS", V{}},
      {"MAIL_RECEIVE_NOT_BACK_GM_MAIL", V{}},
      {"MAIL_RECEIVE_NOT_BACK_SYSTEM_MAIL", V{}},
      {"MAIL_RECEIVE_BACK_TO_SELF", V{}},
      {"MAIL_RECEIVE_NOT_REVERT_GM_MAIL", V{}},
      {"MAIL_RECEIVE_NOT_REVERT_SYSTEM_MAIL", V{}},
      {"MAIL_RECEIVE_NOT_TRANS_NEED_MONEY", V{}},
      {"MAIL_RECEIVE_NOT_TRANS_GM_MAIL", V{}},
      {"MAIL_RECEIVE_NOT_TRANS_SYSTEM_MAIL", V{}},
      // The writer: the field's name and its limit (the keyword check's
      // text takes the name only, as the new character's does).
      {"MAIL_INBOX_SEND_MONEY_TITLE", V{}},
      {"MAIL_INBOX_PAY_MONEY_TITLE", V{}},
      {"NAME_LEN_VALID", V{"s", "d"}},
      {"MAIL_RECEIVE_NAME", V{}},
      {"MAIL_TITLE", V{}},
      {"NAME", V{}},
      {"NEW_NAME_FIND_KEYWORD", V{"s"}},
      {"NORMAL_MAIL_CONTEXT_MAX_LEN", V{"d"}},
      {"MAIL_SEND_NEGATIVE_MONEY", V{}},
      {"MAIL_SEND_OVERFLOW_MONEY", V{}},
      {"MAIL_SEND_TO_SELF", V{}},
      {"STRING_TITLE_VALID", V{}},
      {"STRING_CONTENT_VALID", V{}},
      {"MAIL_SEND_NEEDNOTPAYMONEY_WARRING", V{}},
      {"MAIL_SEND_NOTENOUGH_MONEY", V{}},
      // The money's coin text and the receiver; the receiver and the coins.
      {"MAIL_SEND_MONEY_WARRRING", V{"s", "s"}},
      {"MAIL_SEND_PAYMONEY_WARRING", V{"s", "s"}},
      {"SEND_MAIL_NAME_OVER_LENGTH", V{}},
      {"SEND_MAIL_TITLE_OVER_LENGTH", V{}},
      {"SEND_MAIL_CONTENT_OVER_LENGTH", V{}},
      {"MAIL_SEND_OK", V{"s"}},
      {"MAIL_SEND_UNKNOW_ERROR", V{}},
      {"MAIL_SEND_NAME_NOT_EXIST", V{}},
      {"MAIL_SEND_NO_MONEY", V{}},
      {"MAIL_SEND_NO_ITEM", V{}},
      {"MAIL_SEND_RECVBOX_FULLL", V{}},
      {"MAIL_DISABLE_SEND_ITEM", V{}},
      {"GIVE_ITEM_NOTMAILSEND", V{}},
      {"FRIEND_LIST_EMPTY", V{}},
      // The mall: the good's name; the 64-bit sums of the purchase; the
      // time text of a limited good.
      {"STRING_NEED_SEX", V{}},
      {"STRING_NEED_TARGET_JOB", V{}},
      {"MALL_AMOUNT_NOT_ENOUGH", V{"s"}},
      {"MALL_POINT_NOT_ENOUGH", V{}},
      {"MALL_BONUS_NOT_ENOUGH", V{}},
      {"MALL_CART_FULL", V{}},
      {"MALL_COUNT_ZERO", V{}},
      {"MALL_NO_EMPTY_SPACE", V{}},
      {"MALL_BUY_ITEM_MAKESURE_STR", V{"lld", "lld", "lld"}},
      {"MALL_INPUT_A_NUM", V{}},
      // The game core's answers to a purchase: the two values of a
      // purchase that went through.
      {"MALL_SHOPPING_OK", V{"u", "u"}},
      {"MALL_CLOSED", V{}},
      {"UNKONWN_MALL_ITEM", V{}},
      {"MALL_ERROR_WHEN_SQL", V{}},
      {"MALL_TRADE_FAILED_FOR_NUM", V{}},
      {"INCREASE_POINT_SUCCEED", V{}},
      {"INCREASE_BONUS_SUCCEED", V{}},
      {"STRING_ITEM_TIME_LIMITE", V{"s"}},
      {"STRING_ITEM_TIME_LIMITE_online", V{"s"}},
  };
  for (const Key& key : keys) {
    const cvdata::StringResEntry* entry = strings->findEntry(key.id);
    ASSERT_NE(entry, nullptr) << key.id;
    EXPECT_FALSE(entry->text.empty()) << key.id;
    EXPECT_EQ(conversions(entry->text), key.conversions) << key.id << ": " << entry->text;
  }
}

// The reading of conversions itself: flags, widths and length modifiers
// belong to a conversion, a doubled percent sign is none.
TEST(ClientSampleMailMallTexts, ConversionsAreReadWithTheirLengthModifiers) {
  using V = std::vector<std::string>;
  const std::pair<const char*, V> cases[] = {{"plain", V{}},
                                             {"100%% sure", V{}},
                                             {"%d / %d", V{"d", "d"}},
                                             {"%-8s|%05.2f", V{"s", "f"}},
                                             {"%lld and %hhu", V{"lld", "hhu"}},
                                             {"ends in %", V{"%"}}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(conversions(text), expected) << text;
}

}  // namespace
}  // namespace orvix::sample
