// The wire forms of the mailbox's fixed requests and results, and the
// writers of the title list, the mail content and the new mail.
#include "client/game/messages/mail_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the mailbox messages in two ways. The fixed requests and results have a read
// and write pair and are reached by id through reencodeMail. The title list, the mail content and
// the new mail are built in one direction, from the zephrin library's structures into a fresh
// Bytes. Padding and tail bytes are stored on reading and written back as they were, so they
// survive a round trip.
template <size_t N>
bool readArray(MessageReader& r, std::array<uint8_t, N>& bytes) {
  return r.bytes(bytes.data(), N, N);
}
template <size_t N>
void writeArray(MessageWriter& w, const std::array<uint8_t, N>& bytes) {
  w.bytes(bytes.data(), N);
}

// A text up to its zero byte (read with it) or, when none comes, to the
// message's end.
bool readZeroEnded(MessageReader& r, std::string& text, bool& terminated) {
  // With nothing left the search is skipped, and the result is an empty text with terminated
  // false, which still counts as a success.
  const uint32_t available = r.remaining();
  const void* zero = available == 0 ? nullptr : std::memchr(r.here(), 0, available);
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  const uint8_t* where = nullptr;
  // The view takes in the zero so that the reader moves past it, while the text leaves it out:
  // "Bob" with its zero views four bytes and keeps three. Without a zero, the same three letters
  // view three bytes.
  if (!r.view(where, size + (terminated ? 1 : 0))) return false;
  text.assign(reinterpret_cast<const char*>(where), size);
  return true;
}

// A text of at most `most` bytes in a zero-filled field.
template <size_t N>
void setCutField(char (&field)[N], std::string_view text, size_t most) {
  // Two limits apply, and the smaller wins: the text is first cut to most bytes, then setFieldText
  // cuts it to N - 1 so that a closing zero remains.
  setFieldText(field, N, text.substr(0, most));
}

}  // namespace

// ---- the user's requests ----

bool MailGetList::read(MessageReader&) { return true; }
void MailGetList::write(MessageWriter&) const {}

// Defines read and write for the requests whose whole body is the padding and a 64-bit mail id. A
// type used with it must have members named padding and mailId.
#define CVGAME_MAIL_ID_REQUEST(Type)                                                   \
  bool Type::read(MessageReader& r) { return readArray(r, padding) && r.u64(mailId); } \
  void Type::write(MessageWriter& w) const {                                           \
    writeArray(w, padding);                                                            \
    w.u64(mailId);                                                                     \
  }
CVGAME_MAIL_ID_REQUEST(MailRead)
CVGAME_MAIL_ID_REQUEST(MailDelete)
CVGAME_MAIL_ID_REQUEST(MailReturn)
#undef CVGAME_MAIL_ID_REQUEST

bool MailTake::read(MessageReader& r) {
  return readArray(r, padding) && r.u64(mailId) && r.u8(number) && readArray(r, tail);
}
// The tail follows the single number byte and has to be written even though it carries no named
// value, or the message would come out too short for MailTake::read.
void MailTake::write(MessageWriter& w) const {
  writeArray(w, padding);
  w.u64(mailId);
  w.u8(number);
  writeArray(w, tail);
}

// Setting the text here rather than in the array clears the rest of the field as well, and
// MailForward::write sends the field whole.
void MailForward::setReceiver(std::string_view text) { setCutField(receiver, text, kMostReceiver); }
void MailForward::setTitle(std::string_view text) { setCutField(title, text, kMostTitle); }

bool MailForward::read(MessageReader& r) {
  return readArray(r, padding) && r.u64(mailId) && readField(r, receiver) && readField(r, title) &&
         readArray(r, tail);
}
void MailForward::write(MessageWriter& w) const {
  writeArray(w, padding);
  w.u64(mailId);
  // The full field goes out, zero filling included, so the title starts at the same place however
  // short the receiver is.
  w.bytes(receiver, sizeof receiver);
  w.bytes(title, sizeof title);
  writeArray(w, tail);
}

// ---- server to client ----

bool MailSendResult::read(MessageReader& r) {
  // The name has to be the last field: without a closing zero it runs to the end of the message
  // and leaves nothing for a field behind it.
  return r.u8(result) && readZeroEnded(r, name, terminated);
}
void MailSendResult::write(MessageWriter& w) const {
  w.u8(result);
  w.bytes(name.data(), name.size());
  // The zero is written back just when one was read, so a name that ended with the message does
  // not grow by a byte.
  if (terminated) w.u8(0);
}

bool MailTakeResult::read(MessageReader& r) {
  return r.i8(result) && readArray(r, padding) && r.u64(mailId) && r.i8(number);
}
void MailTakeResult::write(MessageWriter& w) const {
  // The writer has no signed form in use here, so the cast carries the bits: -1 goes out as 0xFF,
  // and i8 reads it back as -1.
  w.u8(static_cast<uint8_t>(result));
  writeArray(w, padding);
  w.u64(mailId);
  w.u8(static_cast<uint8_t>(number));
}

// Like the id requests above, but with a result byte in front of the padding.
#define CVGAME_MAIL_ID_RESULT(Type)                                \
  bool Type::read(MessageReader& r) {                              \
    return r.u8(result) && readArray(r, padding) && r.u64(mailId); \
  }                                                                \
  void Type::write(MessageWriter& w) const {                       \
    w.u8(result);                                                  \
    writeArray(w, padding);                                        \
    w.u64(mailId);                                                 \
  }
CVGAME_MAIL_ID_RESULT(MailDeleteResult)
CVGAME_MAIL_ID_RESULT(MailReturnResult)
CVGAME_MAIL_ID_RESULT(MailForwardResult)
#undef CVGAME_MAIL_ID_RESULT

// ---- the library's messages ----

namespace {

// Writes a one-byte length and then the text without its zero: "Ann" becomes 3 and three letters.
// The search for the end stops at room, so a field with no zero is taken whole. The room must not
// exceed 255, or the length would not fit its byte.
void writeLengthText(MessageWriter& w, const char* text, size_t room) {
  const size_t length = strnlen(text, room);
  w.u8(static_cast<uint8_t>(length));
  w.bytes(text, length);
}
// The library holds the id as two 32-bit words, sent with index 0 first; together they take eight
// bytes, as the u64 mailId of the requests does.
void writeMailId(MessageWriter& w, const uint32_t (&id)[2]) {
  w.u32(id[0]);
  w.u32(id[1]);
}

}  // namespace

// The order of these writes is the layout of one title. Both texts vary in length, so the four
// values behind them have no fixed offset and can be found only by walking the lengths.
void WriteMailTitle(MessageWriter& w, const zephrin::CMailTitleData& title) {
  writeMailId(w, title.mailId);
  w.u8(title.flags);
  writeLengthText(w, title.sender, sizeof title.sender);
  writeLengthText(w, title.title, sizeof title.title);
  w.u32(title.value1);
  w.u32(title.value2);
  w.u32(static_cast<uint32_t>(title.value3));
  w.u32(static_cast<uint32_t>(title.value4));
}

Bytes EncodeMailTitleList(const zephrin::GMA2C_Mail_GetMailTitleListResult& list) {
  Bytes out;
  MessageWriter w(out);
  // The result is a complete message, so the id is written here by hand in front of the body.
  w.u16(kMailListResult);
  w.u8(list.result);
  w.u8(list.more);
  // The count is one byte, so a list must hold no more than 255 titles. An empty list is still a
  // whole message with a count of 0.
  w.u8(static_cast<uint8_t>(list.titles.size()));
  for (const zephrin::CMailTitleData& title : list.titles) WriteMailTitle(w, title);
  return out;
}

void WriteMailAttachment(MessageWriter& w, const zephrin::CMailAttachData& attachment) {
  w.u32(attachment.itemTypeId);
  w.u8(attachment.kind);
  w.u8(attachment.cellIndex);
  w.u8(attachment.blockLength);
  // Without a block the count and the unused word stand in its place.
  w.bytes(attachment.block, attachment.blockLength != 0 ? attachment.keptBlockLength() : 8);
  // The prefix and the copy below both use keptExtraLength(), so the stated length and the bytes
  // sent agree.
  w.u16(static_cast<uint16_t>(attachment.keptExtraLength()));
  w.bytes(attachment.extra, attachment.keptExtraLength());
}

Bytes EncodeMailContent(const zephrin::GMA2C_Mail_GetMailContextResult& content) {
  Bytes out;
  MessageWriter w(out);
  w.u16(kMailContentResult);
  w.u8(content.result);
  writeMailId(w, content.mailId);
  // The mail text has a 16-bit length where the sender and title have 8 bits. The search is held
  // to the array's size, so a text that fills it without a zero is sent whole.
  const size_t length = strnlen(content.text, sizeof content.text);
  w.u16(static_cast<uint16_t>(length));
  w.bytes(content.text, length);
  // As with the titles, one byte holds the count, so 255 attachments are the most it can state.
  w.u8(static_cast<uint8_t>(content.attachments.size()));
  for (const zephrin::CMailAttachData& attachment : content.attachments)
    WriteMailAttachment(w, attachment);
  return out;
}

// The library does the whole layout: SerializeTo fills a fixed buffer and returns how much of it
// is in use, and just that front part is copied out.
Bytes EncodeMailSend(const zephrin::GMC2A_Mail_SendMail& mail) {
  zephrin::GMC2A_Mail_SendMail::Output bytes{};
  const uint32_t length = mail.SerializeTo(bytes);
  return Bytes(bytes.begin(), bytes.begin() + length);
}

namespace {

using MailMessages = MessageList<MailGetList, MailRead, MailTake, MailDelete, MailReturn,
                                 MailForward, MailSendResult, MailTakeResult, MailDeleteResult,
                                 MailReturnResult, MailForwardResult>;

}  // namespace

// Serves the types in MailMessages; the messages built by the Encode functions above are not in
// that list and do not take this path.
bool reencodeMail(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return MailMessages::reencode(id, data, length, out, read, known);
}

// A new mailbox message with a read and write pair needs a line here for other source files to
// link against, and a place in MailMessages to be found by id.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(MailGetList)
CVGAME_MESSAGE(MailRead)
CVGAME_MESSAGE(MailTake)
CVGAME_MESSAGE(MailDelete)
CVGAME_MESSAGE(MailReturn)
CVGAME_MESSAGE(MailForward)
CVGAME_MESSAGE(MailSendResult)
CVGAME_MESSAGE(MailTakeResult)
CVGAME_MESSAGE(MailDeleteResult)
CVGAME_MESSAGE(MailReturnResult)
CVGAME_MESSAGE(MailForwardResult)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
