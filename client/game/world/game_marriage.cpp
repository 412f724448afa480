// Marriage and weddings on the game object: the confirmation a proposal
// asks of the user and its answer, the other player's answer, a wedding's
// date, a wedding gift, and the bride's or groom's announcement, asked
// for, sent and shown to everyone as a GM hint.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/messages/marriage_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

// The confirmation box: yes and no, with the extra flag.
constexpr uint32_t kConfirmStyle = 5;
// No answer is collected here, unlike with kConfirmStyle: OnA2CWeddingRequest passes this style
// without a callback.
constexpr uint32_t kDateBoxStyle = 0;
// The date of a wedding in local time: year, month, day and hour.
constexpr const char kWeddingDateFormat[] = "%d年%d月%d日%d点";
// The keys of the gift levels 0-3; a higher level has no text.
constexpr const char* kGiftLevelKeys[] = {"WEDDING_GIFT_NULL", "WEDDING_GIFT_SMALL",
                                          "WEDDING_GIFT_MIDDLING", "WEDDING_GIFT_BIG"};
// The role value that picks the groom's text in OnA2CChangeWeddingEnounce; every other value picks
// the bride's.
constexpr uint8_t kGroom = 1;
// Full red and blue with no green, so it is magenta whichever end the red byte is on.
constexpr uint32_t kAnnouncementColour = 0xFF00FF;
constexpr float kAnnouncementSeconds = 120.0f;
// The room of a shown text (a box keeps 511 characters).
constexpr size_t kShownBytes = 1024;

// A name that fills its field has no terminating zero, so the length is bounded by size. "Li"
// padded with zeros gives 2 characters; a full 32-byte field gives 32.
std::string fieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// Minutes and seconds are dropped. tm_year counts from 1900 and tm_mon from 0, hence the two
// additions: 0 seconds in a UTC zone has 70, 0, 1 and 0 and prints 1970, 1, 1 and 0. A failed
// conversion gives an empty string, and the request's box is then still shown with no date in it.
std::string weddingDate(uint32_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return {};
  return cvdata::FormatText(kWeddingDateFormat,
                            {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour});
}

// Only the key half of the id is logged, not its index.
void logPlayerMissing(const char* handler, const bxMPID& id) {
  orvix::kernel::LogError("[%s] :Player(MPID: %d) not find!\r\n", handler,
                          static_cast<int>(id.key));
}

}  // namespace

// Returns -1 only for a message that does not decode. A proposer who cannot be found is reported
// to the user and still returns 0, and no answer is sent.
int CGame::onA2CMarriageConfirm(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::MarriageConfirm record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.proposer);
  CClientCharPlayer* proposer = LookupPlayer(id);
  GameNotices& shown = notices();
  if (proposer == nullptr) {
    logPlayerMissing("CGame::onA2CMarriageConfirm", id);
    shown.hint("MARRIAGE_PLAYER_NOT_FIND");
    return 0;
  }
  std::string text;
  // The name goes in as an argument, not as part of the format, so a percent sign in it is printed
  // as it stands.
  cvdata::FormatChecked(text, kShownBytes, shown.text("MARRIAGE_CONFIRM").c_str(),
                        {proposer->Name.c_str()});
  // The box is given the id rather than the proposer pointer, because the player may be gone by
  // the time the user answers. The id comes back as other and addresses the reply. The callback
  // captures this, so it must not run after the game object is destroyed.
  m_answerBoxes.ask(
      text, id,
      [this](uint8_t yes, const bxMPID& other) {
        cvgame::msg::Bytes bytes;
        cvgame::msg::encode(
            cvgame::msg::MarriageAnswer{.proposer = toWireMpid(other), .answer = yes}, bytes);
        sendPlayerRequest(bytes);
        // Both answers are sent, but only a refusal closes the quest dialog.
        if (yes == 0 && dialogPort().questDialogShown()) dialogPort().hideQuestDialog();
      },
      kConfirmStyle, true);
  return 0;
}

int CGame::onA2CMarriageOtherDisagree(orvix::netio::NetInfo*, const uint8_t* message,
                                      uint32_t length) {
  cvgame::msg::MarriageOtherDisagree record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.other);
  CClientCharPlayer* other = LookupPlayer(id);
  GameNotices& shown = notices();
  if (other == nullptr) {
    logPlayerMissing("CGame::onA2CMarriageOtherDisagree", id);
    shown.hint("MARRIAGE_PLAYER_NOT_FIND");
    return 0;
  }
  // Reached only when the other player was found; the early return above leaves the quest dialog
  // open.
  if (dialogPort().questDialogShown()) dialogPort().hideQuestDialog();
  const char* name = other->Name.c_str();
  // hintWith takes two arguments, so the one name fills both.
  shown.hintWith("MARRIAGE_OTHER_DISAGREE", name, name);
  shown.hintWith("MARRIAGE_OTHER_DISAGREE_SYS", name, name);
  return 0;
}

int CGame::onA2CMarriageOtherAgree(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::MarriageOtherAgree record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.other);
  // Agreement itself shows nothing here; only a missing player is reported.
  if (LookupPlayer(id) != nullptr) return 0;
  logPlayerMissing("CGame::onA2CMarriageOtherAgree", id);
  notices().hint("MARRIAGE_PLAYER_NOT_FIND");
  return 0;
}

int CGame::OnA2CWeddingRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::WeddingRequest record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GameNotices& shown = notices();
  const std::string date = weddingDate(record.time);
  const std::string first = fieldText(record.first, sizeof record.first);
  const std::string second = fieldText(record.second, sizeof record.second);
  std::string text;
  cvdata::FormatChecked(text, kShownBytes, shown.text("WEDDING_REQUEST").c_str(),
                        {date.c_str(), first.c_str(), second.c_str()});
  shown.messageBox(text, kDateBoxStyle, true, 0);
  return 0;
}

int CGame::OnA2CWeddingGift(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::WeddingGift record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // The gift is added only when the user is one of the couple, while the notice below is shown
  // regardless.
  if (m_pUser != nullptr && dialogPort().weddingCoupleHas(m_pUser->getDBID()))
    dialogPort().addWeddingGift(record.giver, record.level);
  GameNotices& shown = notices();
  // The bound is tested before the index is used: level 2 reads WEDDING_GIFT_MIDDLING, level 4
  // gives an empty text.
  const std::string level =
      record.level < std::size(kGiftLevelKeys) ? shown.text(kGiftLevelKeys[record.level]) : "";
  shown.hintWith("WEDDING_GIFT_NOTIFY", record.giver.c_str(), level.c_str());
  return 0;
}

int CGame::OnA2CWeddingEnounce(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::WeddingEnounce record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // Nothing is sent by this handler; sendWeddingEnounce runs when the input hands its text back.
  dialogPort().showTextInput(notices().text("WEDDING_ENOUNCE"),
                             static_cast<int32_t>(cvgame::msg::kWeddingEnounceMost),
                             [this](const std::string& text) { sendWeddingEnounce(text); });
  return 0;
}

bool CGame::sendWeddingEnounce(const std::string& text) {
  // The limit is in bytes and must be checked before the copy into the request's field. A rejected
  // text sends nothing, and the input's callback ignores the result.
  if (text.empty() || text.size() > cvgame::msg::kWeddingEnounceMost) return false;
  cvgame::msg::WeddingEnounceSend request;
  std::memcpy(request.text, text.data(), text.size());
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  sendPlayerRequest(bytes);
  return true;
}

int CGame::OnA2CChangeWeddingEnounce(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  cvgame::msg::ChangeWeddingEnounce record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GameNotices& shown = notices();
  const std::string announcement(record.text.begin(), record.text.end());
  const char* key = record.role == kGroom ? "WEDDING_BRIDEGROOM_ENOUNCE" : "WEDDING_BRIDE_ENOUNCE";
  std::string text;
  // c_str() ends at the first zero byte, so any padding after the announcement is not shown.
  cvdata::FormatChecked(text, kShownBytes, shown.text(key).c_str(), {announcement.c_str()});
  dialogPort().showGMHint(text, kAnnouncementColour, kAnnouncementSeconds);
  return 0;
}

}  // namespace cvgame::world
