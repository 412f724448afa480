// The wire forms of the quest log's messages and of the delete request.
#include "client/game/messages/quest_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {
// Copies one task record of kTaskRecordBytes without interpreting its fields. The full list and
// the single update share this helper, so both use the same record layout.
bool readRecord(MessageReader& r, TaskRecordBytes& record) {
  return r.bytes(record.data(), kTaskRecordBytes, kTaskRecordBytes);
}
void writeRecord(MessageWriter& w, const TaskRecordBytes& record) {
  w.bytes(record.data(), record.size());
}
}  // namespace

// The byte count is tested against the remaining bytes before the resize, so a short message fails
// with records untouched. A count of zero succeeds and leaves the list empty. If a record fails
// later, the list already has its new size.
bool QuestTaskList::read(MessageReader& r) {
  uint8_t count = 0;
  if (!r.u8(count) || !r.fits(uint64_t{count} * kTaskRecordBytes)) return false;
  records.resize(count);
  for (TaskRecordBytes& record : records)
    if (!readRecord(r, record)) return false;
  return true;
}
void QuestTaskList::write(MessageWriter& w) const {
  // One byte holds the count, which limits a message to 255 records.
  w.u8(static_cast<uint8_t>(records.size()));
  for (const TaskRecordBytes& record : records) writeRecord(w, record);
}

bool QuestTaskUpdate::read(MessageReader& r) { return readRecord(r, record); }
void QuestTaskUpdate::write(MessageWriter& w) const { writeRecord(w, record); }

// The notice carries the completed byte after the task; the delete request below sends the task
// alone.
bool QuestTaskDelete::read(MessageReader& r) { return r.u16(task) && r.u8(completed); }
void QuestTaskDelete::write(MessageWriter& w) const {
  w.u16(task);
  w.u8(completed);
}

bool QuestTaskDeleteRequest::read(MessageReader& r) { return r.u16(task); }
void QuestTaskDeleteRequest::write(MessageWriter& w) const { w.u16(task); }

// Each word takes four bytes, so a count of 3 needs 12 bytes after the count byte. The
// multiplication is done in 64 bits and checked before the resize.
bool QuestFinishedList::read(MessageReader& r) {
  uint8_t count = 0;
  if (!r.u8(count) || !r.fits(uint64_t{count} * 4)) return false;
  words.resize(count);
  for (uint32_t& word : words)
    if (!r.u32(word)) return false;
  return true;
}
void QuestFinishedList::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(words.size()));
  for (uint32_t word : words) w.u32(word);
}

bool QuestFinishedAdd::read(MessageReader& r) { return r.u16(task); }
void QuestFinishedAdd::write(MessageWriter& w) const { w.u16(task); }
// The body is the same single task number as in QuestFinishedAdd. The bytes alone do not tell
// adding from deleting; the message type does.
bool QuestFinishedDelete::read(MessageReader& r) { return r.u16(task); }
void QuestFinishedDelete::write(MessageWriter& w) const { w.u16(task); }

// The result precedes the task it belongs to, so changing the order here means changing write()
// too.
bool QuestTaskExecute::read(MessageReader& r) {
  return r.u16(result) && r.u16(task) && r.u16(widget);
}
void QuestTaskExecute::write(MessageWriter& w) const {
  w.u16(result);
  w.u16(task);
  w.u16(widget);
}

// The message has no body, so reading takes nothing and succeeds. Its arrival is the whole
// content.
bool QuestClearAll::read(MessageReader&) { return true; }
void QuestClearAll::write(MessageWriter&) const {}

// The operation is read first because it settles which body follows: two ids for a range, a count
// and ids for a list, and nothing for other operations. A range from 7 to 9 takes 4 + 2 + 2 = 8
// bytes; a list of 7 and 9 takes 4 + 1 + 4 = 9.
bool QuestFinishedBatch::read(MessageReader& r) {
  if (!r.u32(operation)) return false;
  if (isRange()) return r.u16(first) && r.u16(last);
  // An operation that is neither a range nor a list is complete here. first, last and ids keep
  // what they held before.
  if (!isList()) return true;
  uint8_t count = 0;
  if (!r.u8(count) || !r.fits(uint64_t{count} * 2)) return false;
  ids.resize(count);
  for (uint16_t& id : ids)
    if (!r.u16(id)) return false;
  return true;
}
// The branches mirror read(). Fields that the operation does not use are not sent, even if the
// object still holds values in them.
void QuestFinishedBatch::write(MessageWriter& w) const {
  w.u32(operation);
  if (isRange()) {
    w.u16(first);
    w.u16(last);
  } else if (isList()) {
    w.u8(static_cast<uint8_t>(ids.size()));
    for (uint16_t id : ids) w.u16(id);
  }
}

bool QuestTaskDefeat::read(MessageReader& r) { return r.u16(task) && r.u8(defeated); }
void QuestTaskDefeat::write(MessageWriter& w) const {
  w.u16(task);
  w.u8(defeated);
}

// No count is sent. The loop fills the slots that tasks already has, so their number is part of
// the wire form, and a message that ends early fails with the first slots already overwritten.
bool QuestTrackedTasks::read(MessageReader& r) {
  for (uint16_t& task : tasks)
    if (!r.u16(task)) return false;
  return true;
}
void QuestTrackedTasks::write(MessageWriter& w) const {
  for (uint16_t task : tasks) w.u16(task);
}

bool QuestTrackRequest::read(MessageReader& r) { return r.u16(task); }
void QuestTrackRequest::write(MessageWriter& w) const { w.u16(task); }
bool QuestUntrackRequest::read(MessageReader& r) { return r.u16(task); }
void QuestUntrackRequest::write(MessageWriter& w) const { w.u16(task); }

namespace {

using QuestMessages =
    MessageList<QuestTaskList, QuestTaskUpdate, QuestTaskDelete, QuestTaskDeleteRequest,
                QuestFinishedList, QuestFinishedAdd, QuestFinishedDelete, QuestTaskExecute,
                QuestClearAll, QuestFinishedBatch, QuestTaskDefeat, QuestTrackedTasks,
                QuestTrackRequest, QuestUntrackRequest>;

}  // namespace

// Hands the message to the list above, which has to name a quest type before this function can
// handle it.
bool reencodeQuest(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return QuestMessages::reencode(id, data, length, out, read, known);
}

// Emits decode and encode for the quest types in this file, so callers elsewhere link to these
// copies. A new message needs a line below as well as a place in QuestMessages.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(QuestTaskList)
CVGAME_MESSAGE(QuestTaskUpdate)
CVGAME_MESSAGE(QuestTaskDelete)
CVGAME_MESSAGE(QuestTaskDeleteRequest)
CVGAME_MESSAGE(QuestFinishedList)
CVGAME_MESSAGE(QuestFinishedAdd)
CVGAME_MESSAGE(QuestFinishedDelete)
CVGAME_MESSAGE(QuestTaskExecute)
CVGAME_MESSAGE(QuestClearAll)
CVGAME_MESSAGE(QuestFinishedBatch)
CVGAME_MESSAGE(QuestTaskDefeat)
CVGAME_MESSAGE(QuestTrackedTasks)
CVGAME_MESSAGE(QuestTrackRequest)
CVGAME_MESSAGE(QuestUntrackRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
