// The pet information window and the pet record it shows.
#include <string>

#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/common/dialog_controls.h"
#include "client/hud/common/info_dialogs.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

// Unpacks a pet record from raw bytes and shows it as a name line followed by five attribute
// lines. ShowPetPublicInfo decodes the record before it touches the dialog, so a record that is
// too short leaves the window as it was and returns -1. The window closes through its own button.
constexpr const char* kDescription = "pet_info.editlog.desc";
constexpr const char* kClose = "pet_info.button.close";
// Offsets in the pet record.
constexpr size_t kFirstValuesAt = 12;
// The first group holds five 16-bit values, so it ends at 12 + 5 * 2 = 22, where the second
// begins.
constexpr size_t kSecondValuesAt = 22;
// An attribute line fills a 128-byte buffer with its zero byte.
constexpr size_t kLineBytes = 127;

// The low byte comes first: 0x34 followed by 0x12 gives 0x1234. The caller must make sure that
// both bytes exist.
uint16_t u16At(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

bool DecodePetRecord(const char* label, const uint8_t* bytes, size_t length,
                     PetPublicRecord& record) {
  // This check covers all the reads below, which do not test the length again. On failure the
  // record is left untouched; bytes beyond kBytes are ignored.
  if (bytes == nullptr || length < PetPublicRecord::kBytes) {
    orvix::kernel::LogError("[%s] a pet record needs %u bytes, %u came\r\n", label,
                            static_cast<unsigned>(PetPublicRecord::kBytes),
                            static_cast<unsigned>(bytes == nullptr ? 0 : length));
    return false;
  }
  record.monsterId = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  for (size_t i = 0; i < 5; ++i) {
    // For i = 2 the pair is read from offsets 16 and 26.
    record.first[i] = u16At(bytes, kFirstValuesAt + 2 * i);
    record.second[i] = u16At(bytes, kSecondValuesAt + 2 * i);
  }
  return true;
}

DlgPetInfo::DlgPetInfo() = default;
DlgPetInfo::~DlgPetInfo() = default;

void DlgPetInfo::onInitDlg() {
  BindControl(*this, description_, kDescription);
  if (description_) description_->showScrollBar(false);
  close_ = findCtrl(kClose);
  if (close_) close_->setWindowZ(kCloseButtonZ);
}

int32_t DlgPetInfo::ProcessMsg(orvix::engine::GUIEvent* event) {
  // Only a click on the close button is handled and answered with 2; everything else returns 0.
  if (event == nullptr || event->type != orvix::engine::kEventClick || !close_ ||
      event->widget.get() != close_.get())
    return 0;
  hide();
  return 2;
}

void DlgPetInfo::showPet(const PetPublicRecord& pet) {
  if (!description_) return;
  // The dialog is used again for the next pet, so the lines of the previous one have to go first.
  description_->clear();
  description_->addLine(cvdata::CMobDB::instance().getMobInfo(pet.monsterId).name, true);
  std::string line;
  for (size_t i = 0; i < 5; ++i) {
    const char* format = cvdata::StringRes::instance().getString(kAttributeKeys[i]);
    // Both values of an attribute go into one line, limited to kLineBytes. A missing string
    // resource is replaced by an empty format.
    cvdata::FormatChecked(
        line, kLineBytes, format != nullptr ? format : "",
        {static_cast<uint32_t>(pet.first[i]), static_cast<uint32_t>(pet.second[i])});
    description_->addLine(line.c_str(), true);
  }
}

int32_t ShowPetPublicInfo(const uint8_t* bytes, size_t length) {
  PetPublicRecord pet;
  if (!DecodePetRecord("DlgPetInfo::showPet", bytes, length, pet)) return -1;
  DlgPetInfo* dialog = DlgPetInfo::Instance();
  dialog->showPet(pet);
  dialog->Show(true, true);
  return 0;
}

}  // namespace client::hud
