// Character creation entered from the selection and left again, and the
// selection's body of the creation result.
#include "client/shell/new_char_entry.h"

#include <memory>

#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/shell/new_char_dialog.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Switches the client between the character selection and the creation scene, and takes in the
// creation result message. One static record holds the service callbacks, the scene and the slot
// for the new role. start() picks a slot, hides the selection and enters the scene; back() and
// finish() both undo that through leaveCreation(). The CSelect subclass made here gives the frame
// update to the scene while it is active, and OnS2CPlayerCreateRole stores the new role before it
// calls finish().
struct EntryGlobals {
  NewCharEntryServices services;
  std::unique_ptr<NewChar_Scene> scene;
  int32_t newRoleSlot = -1;
};

EntryGlobals& entryGlobals() {
  static EntryGlobals g;
  return g;
}

// Falls back to the key itself when the string service is unset or has no text, so the result is
// null only for a null key.
const char* selectText(const char* key) {
  const SelectServices& s = CSelect::services();
  const char* text = s.getString ? s.getString(key) : nullptr;
  return text != nullptr ? text : key;
}

void leaveCreation() {
  EntryGlobals& g = entryGlobals();
  if (CDlgSelect_NewChar::isCreated()) {
    CDlgSelect_NewChar::Instance()->enableButtons();
    CDlgSelect_NewChar::Instance()->Show(false, false);
  }
  // The scene object outlives this call; only release() destroys it, so a later entry can reuse
  // what it has built.
  if (g.scene && g.scene->active()) g.scene->leave();
  if (g.services.showSelection) g.services.showSelection();
}

}  // namespace

void NewCharEntry::SetServices(NewCharEntryServices services) {
  entryGlobals().services = std::move(services);
}
NewCharEntryServices& NewCharEntry::services() { return entryGlobals().services; }

NewChar_Scene* NewCharEntry::scene() {
  EntryGlobals& g = entryGlobals();
  if (!g.scene) g.scene = std::make_unique<NewChar_Scene>();
  return g.scene.get();
}

bool NewCharEntry::sceneExists() { return entryGlobals().scene != nullptr; }
int32_t NewCharEntry::newRoleSlot() { return entryGlobals().newRoleSlot; }

void NewCharEntry::release() {
  EntryGlobals& g = entryGlobals();
  // An active scene must leave first, since leave() is what clears the level and takes the
  // character group out.
  if (g.scene && g.scene->active()) g.scene->leave();
  g.scene.reset();
  g.newRoleSlot = -1;
}

bool NewCharEntry::start(CSelect& select) {
  EntryGlobals& g = entryGlobals();
  g.newRoleSlot = -1;
  for (int slot = 0; slot < CSelect::kSlots; ++slot) {
    if (RoleFigure* figure = select.figure(slot)) figure->setShown(false);
    // The first slot with roleId 0 wins: with roles in slots 0 and 2, the new role gets slot 1.
    // The loop still runs on, to hide the remaining figures.
    if (g.newRoleSlot < 0 && select.role(slot).roleId == 0) g.newRoleSlot = slot;
  }
  if (g.newRoleSlot < 0) {
    orvix::engine::CMsgBox::Show(selectText("ERROR_ROLEFULL"), nullptr, 0, nullptr, nullptr,
                                 nullptr, nullptr, false, 0);
    return false;
  }
  if (g.services.hideSelection) g.services.hideSelection();
  if (!scene()->enter()) {
    // The scene does not open: the selection stays.
    if (g.services.showSelection) g.services.showSelection();
    return false;
  }
  return true;
}

void NewCharEntry::finish() { leaveCreation(); }

void NewCharEntry::back(CSelect& select) {
  leaveCreation();
  // selectRole() takes a row of the list, not a slot; a negative last row means there is nothing
  // to select again.
  if (CSelect::lastRow() >= 0) select.selectRole(CSelect::lastRow());
}

namespace {

class SelectWithCreation : public CSelect {
 public:
  void update(float seconds) override {
    // sceneExists() is asked first because scene() would build the scene on demand.
    NewChar_Scene* creation = NewCharEntry::sceneExists() ? NewCharEntry::scene() : nullptr;
    if (creation == nullptr || !creation->active()) {
      CSelect::update(seconds);
      return;
    }
    // CSelect::update() is skipped during creation, so the connection is kept alive from here. The
    // cast gives null for another connection type or none.
    if (auto* net = dynamic_cast<cvgame::net::CClientNetIO_M*>(services().connection))
      net->KeepAlive(seconds);
    creation->update(seconds);
  }
  void end() override {
    NewCharEntry::release();
    CSelect::end();
  }
};

}  // namespace

std::unique_ptr<CSelect> MakeSelectWithCreation() { return std::make_unique<SelectWithCreation>(); }

int CSelect::OnS2CPlayerCreateRole(const uint8_t* message, uint32_t length) {
  constexpr uint32_t kLeast = 2 + 1 + cvgame::msg::RoleRecord::kSize + 2;
  if (message == nullptr || length < kLeast) {
    LogError("[CSlect::OnS2CPlayerCreateRole]:数据包大小错误!\r\n");
    return -1;
  }
  cvgame::msg::CreateRoleResult result;
  if (cvgame::msg::decode(message, length, result) < 0) {
    LogInfo("[CSelect::OnS2CPlayerCreateRole] creation result of %u bytes refused.\r\n", length);
    return -1;
  }
  SelectServices& s = services();
  const uint8_t slot = result.record.slot;
  // A slot out of range stores nothing, yet the rows are still refilled and creation is still
  // left.
  if (slot < kSlots) {
    if (selected_ >= 0 && selected_ < kSlots && figures_[selected_])
      figures_[selected_]->setShown(false);
    selected_ = slot;
    // Counts only a slot that was empty, so a result that overwrites a role leaves the count
    // unchanged. The test must come before the record is replaced.
    if (roles_[slot].roleId == 0) ++roleCount_;
    roles_[slot] = result.record;
    cvgame::msg::RoleEntry entry;
    entry.record = result.record;
    entry.equip = result.equip;
    figures_[slot] = s.makeFigure ? s.makeFigure(entry) : nullptr;
    if (figures_[slot]) figures_[slot]->setDirection(0.0f, 0.0f, 0.0f);
  }
  refillRows();
  // Turns the selected slot into its row by counting the filled slots before it. With roles in
  // slots 0 and 2 and slot 2 selected, the row is 1.
  int32_t row = -1;
  for (int i = 0, seen = 0; i < kSlots; ++i) {
    if (roles_[i].roleId == 0) continue;
    if (i == selected_) row = seen;
    ++seen;
  }
  if (row >= 0) {
    selectRole(row);
    if (s.selectRow) s.selectRow(row);
  }
  NewCharEntry::finish();
  return 0;
}

}  // namespace client::shell
