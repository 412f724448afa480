// The server's profession messages applied to the user's records: the
// whole list (392), one profession learned (394), the learning refused
// (395), one forgotten (417), and the values the game hands on (415, 418,
// 420, 421); and the message table's link of the first four.
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/craft_messages.h"
#include "orvix/kernel/logger.h"
#include "zephrin/profession.h"

namespace client::dialogs {

namespace {

// Decodes the server's profession messages, changes m_list and brings the rows up to date.
// LinkProfessionMessages installs the handler, which picks out the four ids and passes the bytes
// to the matching method; each of these answers -1 for a message it cannot decode, before changing
// anything. Messages that change which professions are held redraw through refresh, while setExp
// and setExpLimit update just the row concerned.
constexpr char kMissingTypeLine[] = "[Profession::setExpLimit]: ID=%d专业技能不存在\r\n";

int handleProfessionMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  using namespace cvgame::msg;
  // Foreign ids are turned away before the dialog is asked for, and this also leaves the removal
  // as the only id that can reach the default case below.
  if (id != kProfessionList && id != kProfessionAdd && id != kProfessionFull &&
      id != kProfessionRemove)
    return -1;
  CDlgProfession* dialog = CDlgProfession::Instance();
  if (dialog == nullptr) return -1;
  switch (id) {
    case kProfessionList: return dialog->onA2CProfessionList(message, length);
    case kProfessionAdd: return dialog->onA2CAddProfession(message, length);
    case kProfessionFull: return dialog->onA2CProfessionFull(message, length);
    default: return dialog->onA2CRemoveProfession(message, length);
  }
}

}  // namespace

void LinkProfessionMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    // An empty handler takes the link away again.
    cvgame::handlers::setTargetHandler(Target::CDlgProfession, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgProfession,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handleProfessionMessage(id, message, length);
      });
}

int32_t CDlgProfession::onA2CProfessionList(const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionList list;
  if (cvgame::msg::decode(message, length, list) < 0) return -1;
  // Cleared only after the message has been decoded, so a broken one leaves the old list and rows
  // in place.
  clearBars();
  m_list.clear();
  // The records may come in any order, as insert sorts them. If a type comes twice, the later
  // record wins.
  for (const zephrin::ProfessionRecord& record : list.records) m_list.insert(record, false);
  refresh();
  return 0;
}

int32_t CDlgProfession::onA2CAddProfession(const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionAdd added;
  if (cvgame::msg::decode(message, length, added) < 0) return -1;
  const uint16_t type = added.record.wProfessionType;
  // Learning a profession already held replaces its whole record, recipe bits included, with the
  // one sent.
  m_list.insert(added.record, false);
  refresh();
  profession_services::RefreshNpcQuestMarks();
  profession_services::ShowHint("STRING_PROFESSION_LEARN",
                                ProfessionDB::getInstance().getProfessionName(type, 0), nullptr);
  profession_services::PostCustomEvent(kProfessionEvent, type, 1);
  return 0;
}

int32_t CDlgProfession::onA2CProfessionFull(const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionFull full;
  if (cvgame::msg::decode(message, length, full) < 0) return -1;
  profession_services::ShowHint("STRING_PROFESSION_FULL", nullptr, nullptr);
  return 0;
}

int32_t CDlgProfession::onA2CRemoveProfession(const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionRemove removed;
  if (cvgame::msg::decode(message, length, removed) < 0) return -1;
  // The rows are redrawn only if the profession was held. The quest marks and the forgotten notice
  // follow in either case.
  if (m_list.remove(removed.profession)) refresh();
  profession_services::RefreshNpcQuestMarks();
  profession_services::ProfessionForgotten(removed.profession);
  return 0;
}

bool CDlgProfession::setExp(uint16_t type, uint32_t exp) {
  zephrin::ProfessionRecord* record = m_list.get(type);
  if (record == nullptr) {
    orvix::kernel::LogError(kMissingTypeLine, type);
    return false;
  }
  // Read before the overwrite, because the hint below depends on the change.
  const uint32_t old = record->exp;
  record->exp = exp;
  const int32_t row = rowOfType(type);
  showBarValues(row, *record);
  // A record beyond the drawn rows has row -1. The test keeps that from indexing m_rows, and the
  // record is still updated.
  if (row >= 0 && m_rows[static_cast<size_t>(row)].level)
    m_rows[static_cast<size_t>(row)].level->setCaptionF("%d",
                                                        zephrin::Profession::exp2Level(type, exp));
  // The hint is left out when the old value was 0 or nothing changed. Going from 0 to 50 is
  // silent; going from 50 to 80 shows 80, the new total and not the gain of 30.
  if (old != 0 && exp != old) {
    const int32_t shown = static_cast<int32_t>(exp);
    profession_services::ShowHint(
        "STRING_PROFESSION_ADDEXP",
        ProfessionDB::getInstance().getProfessionName(type, static_cast<int32_t>(record->subType)),
        &shown);
  }
  return true;
}

// The bar is redrawn with the new limit and the level label is left alone, since that follows exp.
// The hint names the level that expUpper2Level gives for the limit, and appears even when the
// limit is the same as before.
bool CDlgProfession::setExpLimit(uint16_t type, uint32_t limit) {
  zephrin::ProfessionRecord* record = m_list.get(type);
  if (record == nullptr) {
    orvix::kernel::LogError(kMissingTypeLine, type);
    return false;
  }
  record->expLimit = limit;
  showBarValues(rowOfType(type), *record);
  const int32_t level = zephrin::Profession::expUpper2Level(type, limit);
  profession_services::ShowHint("STRING_PROFESSION_ADDEXPLIMIT",
                                ProfessionDB::getInstance().getProfessionName(type, 0), &level);
  return true;
}

// Only the record changes here. The row's icon follows at the next refresh, while
// getProfessionIcon uses the new sub type at once.
bool CDlgProfession::setSubType(uint16_t type, uint32_t subType) {
  zephrin::ProfessionRecord* record = m_list.get(type);
  if (record == nullptr) {
    orvix::kernel::LogError(kMissingTypeLine, type);
    return false;
  }
  record->subType = subType;
  return true;
}

}  // namespace client::dialogs
