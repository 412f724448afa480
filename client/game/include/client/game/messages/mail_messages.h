#pragma once
// The mail messages that are fixed records: the user's requests of the
// mailbox (the list, reading, taking, deleting, returning and forwarding a
// mail) and the server's results of sending, taking, deleting, returning
// and forwarding. The title list (700), a mail's content (702) and the new
// mail (693) are the game-logic library's (zephrin/mail.h); the encoders
// below write the first two from its records, for tests and the stand-in.
// Shared by the client and the game-server stand-in, like the login
// road's (login_messages.h).
//
// Requests are exact. The results name their least length: a shorter one
// is refused with "[<name>] bad length <n>", bytes after the last field
// are left unread. A mail id is the 64-bit field at offset 8, after six
// bytes that requests send as zero.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/game/messages/login_messages.h"
#include "zephrin/mail.h"

namespace cvgame::msg {

enum MailMessageId : uint16_t {
  kMailGetList = 692,
  kMailSend = 693,
  kMailRead = 694,
  kMailTake = 695,
  kMailDelete = 696,
  kMailReturn = 697,
  kMailForward = 698,
  kMailListResult = 700,
  kMailSendResult = 701,
  kMailContentResult = 702,
  kMailTakeResult = 703,
  kMailDeleteResult = 704,
  kMailReturnResult = 705,
  kMailForwardResult = 706,
};

// The library's two 32-bit halves of a mail id as one number, and back.
inline uint64_t MailIdOf(const uint32_t (&id)[2]) { return uint64_t{id[1]} << 32 | id[0]; }
inline void SetMailId(uint32_t (&id)[2], uint64_t value) {
  id[0] = static_cast<uint32_t>(value);
  id[1] = static_cast<uint32_t>(value >> 32);
}

// ---- the user's requests ----

// Ask for the title list (2 bytes).
struct MailGetList {
  CVGAME_MESSAGE_HEAD(kMailGetList, "GMC2A_MAIL_GETMAILTITLELIST", true)
};

// The requests that name one mail (16 bytes): six zero bytes, the id.
#define CVGAME_MAIL_ID_REQUEST(Type, id, name) \
  struct Type {                                \
    CVGAME_MESSAGE_HEAD(id, name, true)        \
    std::array<uint8_t, 6> padding{};          \
    uint64_t mailId = 0;                       \
  };
CVGAME_MAIL_ID_REQUEST(MailRead, kMailRead, "GMC2A_MAIL_GETMAILCONTEXT")
CVGAME_MAIL_ID_REQUEST(MailDelete, kMailDelete, "GMC2A_MAIL_DELMAIL")
CVGAME_MAIL_ID_REQUEST(MailReturn, kMailReturn, "GMC2A_MAIL_BACKTOMAIL")
#undef CVGAME_MAIL_ID_REQUEST

// Take the money (number 0) or one attachment out of a mail (24 bytes):
// the number at offset 16, seven zero bytes after it.
struct MailTake {
  CVGAME_MESSAGE_HEAD(kMailTake, "GMC2A_MAIL_GETITEMFROMMAIL", true)
  std::array<uint8_t, 6> padding{};
  uint64_t mailId = 0;
  uint8_t number = 0;
  std::array<uint8_t, 7> tail{};
};

// Forward a mail with its attachments (80 bytes): the receiver in a
// 31-byte field at 16 (at most 29 bytes of text), the title in a 31-byte
// field at 47 (at most 30), two zero bytes.
struct MailForward {
  CVGAME_MESSAGE_HEAD(kMailForward, "GMC2A_MAIL_TRANSMITMAIL", true)
  static constexpr size_t kField = 31;
  static constexpr size_t kMostReceiver = 29;
  static constexpr size_t kMostTitle = 30;
  std::array<uint8_t, 6> padding{};
  uint64_t mailId = 0;
  char receiver[kField] = {};
  char title[kField] = {};
  std::array<uint8_t, 2> tail{};
  // The texts cut to their most and zero-filled.
  void setReceiver(std::string_view text);
  void setTitle(std::string_view text);
  std::string receiverText() const { return fieldText(receiver, sizeof receiver); }
  std::string titleText() const { return fieldText(title, sizeof title); }
};

// ---- server to client ----

// The result of sending a mail (at least 3 bytes): the receiver's name
// from offset 3 to its zero byte or to the message's end.
struct MailSendResult {
  CVGAME_MESSAGE_HEAD(kMailSendResult, "GMA2C_MAIL_SENDMAILRESULT", false)
  uint8_t result = 0;
  std::string name;
  bool terminated = true;  // a zero byte ended the name
};

// The result of taking from a mail (at least 17 bytes): a signed result,
// the mail id at 8 and the signed number taken at 16 (0 the money).
struct MailTakeResult {
  CVGAME_MESSAGE_HEAD(kMailTakeResult, "GMA2C_MAIL_GETITEMFROMMAILRESULT", false)
  int8_t result = 0;
  std::array<uint8_t, 5> padding{};
  uint64_t mailId = 0;
  int8_t number = 0;
};

// The results that name one mail (at least 16 bytes): the result at 2,
// five bytes not read, the mail id at 8.
#define CVGAME_MAIL_ID_RESULT(Type, id, name) \
  struct Type {                               \
    CVGAME_MESSAGE_HEAD(id, name, false)      \
    uint8_t result = 0;                       \
    std::array<uint8_t, 5> padding{};         \
    uint64_t mailId = 0;                      \
  };
CVGAME_MAIL_ID_RESULT(MailDeleteResult, kMailDeleteResult, "GMA2C_MAIL_DELMAILRESULT")
CVGAME_MAIL_ID_RESULT(MailReturnResult, kMailReturnResult, "GMA2C_MAIL_BACKTOMAILRESULT")
CVGAME_MAIL_ID_RESULT(MailForwardResult, kMailForwardResult, "GMA2C_MAIL_TRANSMITMAILRESULT")
#undef CVGAME_MAIL_ID_RESULT

// The wire forms of the library's title list and mail content, as the
// server sends them: counts, lengths and texts written as the records hold
// them (a text to its zero byte), so a decoder reads back what was put in.
Bytes EncodeMailTitleList(const zephrin::GMA2C_Mail_GetMailTitleListResult& list);
void WriteMailTitle(MessageWriter& w, const zephrin::CMailTitleData& title);
Bytes EncodeMailContent(const zephrin::GMA2C_Mail_GetMailContextResult& content);
void WriteMailAttachment(MessageWriter& w, const zephrin::CMailAttachData& attachment);

// The new mail (693) as the library writes it.
Bytes EncodeMailSend(const zephrin::GMC2A_Mail_SendMail& mail);

// reencode's part for the records above (see login_messages.h).
bool reencodeMail(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
