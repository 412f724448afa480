// The stand-in's MallAndMail script: the inbox (700) with kGuideMailId
// and kSystemMailId (mall_mail_items.h), which opens the client's
// mailbox, and the account's balances (654), which open its mall. A page request for the first page
// (647 of category 0, page 0) gets the page (650) with kMallScriptGoods;
// reading one of the two mails (694) gets its content (702), taking from
// it (695) the take's result (703, success), and a purchase (657) the
// purchase notice (30, kMallBoughtCode) with the cart's points and bonus.
// The mall's and the mailbox's requests, the new mail too, are recorded
// by field.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "mall_mail_items.h"
#include "request_fields.h"
#include "zephrin/mail.h"
#include "zephrin/message_reader.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The title flags the inbox reads: not read yet, attachments present, a
// system mail.
constexpr uint8_t kUnreadFlag = 2;
constexpr uint8_t kItemsFlag = 4;
constexpr uint8_t kSystemFlag = 8;
constexpr uint8_t kItemKind = 0;

template <typename Record>
bool whole(const Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) ==
         static_cast<int>(message.size());
}

void copyText(char* field, size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

zephrin::CMailTitleData title(uint64_t id, uint8_t flags, int32_t order, const char* sender,
                              const char* subject, uint32_t money) {
  zephrin::CMailTitleData t;
  msg::SetMailId(t.mailId, id);
  t.flags = flags;
  t.setOrderValue(order);
  t.setSecondsLeft(kScriptMailSeconds);
  t.setMoney(money);
  copyText(t.sender, sizeof t.sender, sender);
  copyText(t.title, sizeof t.title, subject);
  return t;
}

Bytes inbox() {
  zephrin::GMA2C_Mail_GetMailTitleListResult list;
  list.titles = {title(kGuideMailId, kUnreadFlag | kItemsFlag, 2, kGuideMailSender, kGuideMailTitle,
                       kGuideMailMoney),
                 title(kSystemMailId, kSystemFlag, 1, kSystemMailSender, kSystemMailTitle, 0)};
  return msg::EncodeMailTitleList(list);
}

// The guide's potions as a whole item: the compact record in the block.
zephrin::CMailAttachData potionsAttached() {
  zephrin::Item item;
  item.nID = kPotionType.id;
  item.wCountOrEndure = kPotionCount;
  item.wCurrEndureMax = kPotionType.maximum;
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  zephrin::CMailAttachData attachment;
  attachment.itemTypeId = kPotionType.id;
  attachment.kind = kItemKind;
  attachment.cellIndex = kGuideMailAttachment;
  attachment.blockLength = static_cast<uint8_t>(length);
  std::memcpy(attachment.block, compact.data(), static_cast<size_t>(length));
  return attachment;
}

// The content of one of the two mails; empty for any other id.
Bytes content(uint64_t id) {
  zephrin::GMA2C_Mail_GetMailContextResult mail;
  msg::SetMailId(mail.mailId, id);
  if (id == kGuideMailId) {
    copyText(mail.text, sizeof mail.text, kGuideMailText);
    mail.attachments = {potionsAttached()};
  } else if (id == kSystemMailId) {
    copyText(mail.text, sizeof mail.text, kSystemMailText);
  } else {
    return {};
  }
  return msg::EncodeMailContent(mail);
}

Bytes firstPage() {
  msg::MallPage page;
  page.category = kMallScriptCategory;
  page.page = kMallScriptPage;
  page.lastPage = kMallScriptPage;
  for (const MallScriptGood& g : kMallScriptGoods) {
    msg::MallGood good;
    good.mallId = g.mallId;
    good.listPrice = g.price;
    good.price = g.price;
    good.bonusPrice = g.bonusPrice;
    good.icon = g.icon;
    good.badge = g.badge;
    good.stock = g.stock;
    good.timeLimit = g.timeLimit;
    good.name = g.type.name;
    good.description = g.type.name;
    good.contained = {{g.type.id, g.countPerUnit}};
    const Bytes record = msg::encodeMallGood(good);
    page.data.insert(page.data.end(), record.begin(), record.end());
  }
  page.dataLength = static_cast<uint32_t>(page.data.size());
  page.recordCount = static_cast<uint32_t>(std::size(kMallScriptGoods));
  return encoded(page);
}

// A cart text is lines "<id>,<count>;" of digits.
bool cartText(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != ';') return false;
  return text.back() == ';';
}

// The points and bonus a cart costs at the page's prices; goods the page
// does not hold cost nothing.
void cartCost(const std::string& text, uint32_t& points, uint32_t& bonus) {
  points = bonus = 0;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line, ';')) {
    unsigned id = 0, count = 0;
    if (std::sscanf(line.c_str(), "%u,%u", &id, &count) != 2) continue;
    for (const MallScriptGood& g : kMallScriptGoods)
      if (g.mallId == id) points += g.price * count, bonus += g.bonusPrice * count;
  }
}

// A text of the new mail: its length (a byte or, for the text, two) and
// its bytes, at most `most` of them, as hex.
bool readSentText(zephrin::MessageReader& r, bool wide, uint32_t most, std::string& hex) {
  uint32_t length = 0;
  if (wide) {
    uint16_t value = 0;
    if (!r.u16(value)) return false;
    length = value;
  } else {
    uint8_t value = 0;
    if (!r.u8(value)) return false;
    length = value;
  }
  const uint8_t* text = nullptr;
  if (length > most || !r.view(text, length)) return false;
  hex = hexText(Bytes(text, text + length));
  return true;
}

// The new mail's fields (693): the receiver, title and text as hex, the
// money, the payment on delivery, the postage and the attachments' bag
// cells; empty unless it reads whole.
std::string newMailFields(const Bytes& message) {
  using Mail = zephrin::GMC2A_Mail_SendMail;
  zephrin::MessageReader r(message.data(), static_cast<uint32_t>(message.size()));
  uint16_t id = 0;
  std::string receiver, subject, body;
  uint32_t money = 0, payment = 0, postage = 0;
  uint8_t count = 0;
  const uint8_t* cells = nullptr;
  if (!r.u16(id) || !readSentText(r, false, Mail::kMaxName, receiver) ||
      !readSentText(r, false, Mail::kMaxName, subject) ||
      !readSentText(r, true, Mail::kMaxText, body) || !r.u32(money) || !r.u32(payment) ||
      !r.u32(postage) || !r.u8(count) || count > Mail::kMaxAttachments || !r.view(cells, count) ||
      r.remaining() != 0)
    return {};
  char numbers[96];
  std::snprintf(numbers, sizeof numbers,
                "\",\"money\":%u,\"payment\":%u,\"postage\":%u,\"cells\":[", money, payment,
                postage);
  std::string text = ",\"fields\":{\"receiver\":\"" + receiver + "\",\"title\":\"" + subject +
                     "\",\"text\":\"" + body + numbers;
  for (uint8_t k = 0; k < count; ++k) text += (k != 0 ? "," : "") + std::to_string(cells[k]);
  return text + "]}";
}

// The fields of a request that names one mail.
template <typename Record>
std::string mailIdFields(const Bytes& message) {
  Record r;
  if (!whole(message, r)) return {};
  char text[64];
  std::snprintf(text, sizeof text, ",\"fields\":{\"mail\":%llu}",
                static_cast<unsigned long long>(r.mailId));
  return text;
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::mallAndMailMessages() const {
  // The mall opens last, so that it stands above the inbox.
  return {inbox(),
          encoded(msg::MallAccount{.points = kMallScriptPoints, .bonus = kMallScriptBonus})};
}

std::vector<Bytes> LoginRoadPeer::mallAndMailAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kMallAskPage: {
      msg::MallAskPage r;
      if (!whole(message, r) || r.category != kMallScriptCategory || r.page != kMallScriptPage)
        return {};
      return {firstPage()};
    }
    case msg::kMallBuy: {
      msg::MallBuy r;
      if (!whole(message, r) || !cartText(r.text)) return {};
      uint32_t points = 0, bonus = 0;
      cartCost(r.text, points, bonus);
      return {encoded(
          msg::PlayerErrorNotice{.code = kMallBoughtCode, .value1 = points, .value2 = bonus})};
    }
    case msg::kMailRead: {
      msg::MailRead r;
      if (!whole(message, r)) return {};
      Bytes answer = content(r.mailId);
      if (answer.empty()) return {};
      return {answer};
    }
    case msg::kMailTake: {
      msg::MailTake r;
      if (!whole(message, r) || (r.mailId != kGuideMailId && r.mailId != kSystemMailId)) return {};
      msg::MailTakeResult result;
      result.mailId = r.mailId;
      result.number = static_cast<int8_t>(r.number);
      return {encoded(result)};
    }
    default: return {};
  }
}

std::string MallMailRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[96];
  switch (inner) {
    case msg::kMallAskPage: {
      msg::MallAskPage r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"category\":%u,\"page\":%u}", r.category,
                    r.page);
      return text;
    }
    case msg::kMallBuy: {
      msg::MallBuy r;
      if (!whole(message, r) || !cartText(r.text)) return {};
      return ",\"fields\":{\"cart\":\"" + r.text + "\"}";
    }
    case msg::kMailGetList: {
      msg::MailGetList r;
      if (!whole(message, r)) return {};
      return ",\"fields\":{}";
    }
    case msg::kMailSend: return newMailFields(message);
    case msg::kMailRead: return mailIdFields<msg::MailRead>(message);
    case msg::kMailDelete: return mailIdFields<msg::MailDelete>(message);
    case msg::kMailReturn: return mailIdFields<msg::MailReturn>(message);
    case msg::kMailTake: {
      msg::MailTake r;
      if (!whole(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"mail\":%llu,\"number\":%u}",
                    static_cast<unsigned long long>(r.mailId), r.number);
      return text;
    }
    case msg::kMailForward: {
      msg::MailForward r;
      if (!whole(message, r)) return {};
      const std::string receiver = r.receiverText(), subject = r.titleText();
      std::snprintf(text, sizeof text, ",\"fields\":{\"mail\":%llu,\"receiver\":\"",
                    static_cast<unsigned long long>(r.mailId));
      return text + hexText(Bytes(receiver.begin(), receiver.end())) + "\",\"title\":\"" +
             hexText(Bytes(subject.begin(), subject.end())) + "\"}";
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
