// Character selection: the role list, the choice of a role, the per-frame
// keep-alive, idle action and turning, the enter-world request and the
// failures of the stage.
#include "client/shell/select_screen.h"

#include <algorithm>
#include <cstring>

#include "client/game/handlers/message_handlers.h"
#include "client/game/net/client_net_io.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/shell/login_screen.h"
#include "client/shell/role_rows.h"
#include "client/shell/select_dialogs.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/mac_address.h"
#include "zephrin/server_events.h"

namespace client::shell {

using orvix::engine::CDlgMgr;
using orvix::engine::CMsgBox;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

constexpr uint32_t kWaitStyle = 0x101;
constexpr uint32_t kNoticeStyle = 0x100;
constexpr float kTurnSpeed = 3.0f;  // radians per second

// State that outlives a single CSelect: the services, the camera and the last choice. Since
// lastSlot survives the stage, OnS2CPlayerLogin can select the same role again when the player
// returns; -1 stands for no choice.
struct SelectGlobals {
  SelectServices services;
  int32_t lastSlot = -1;
  int32_t lastRow = -1;
  orvix::math::Vector3f cameraEye{-0.54f, 1.0f, 3.2f};
  orvix::math::Vector3f cameraTarget{0.0f, 0.7f, 0.0f};
};

SelectGlobals& selectGlobals() {
  static SelectGlobals g;
  return g;
}

// Without the getString service, or when it has no text for the key, the key itself comes back, so
// a box shows the key instead of receiving a null pointer.
const char* textOf(const char* key) {
  const SelectServices& s = selectGlobals().services;
  const char* text = s.getString ? s.getString(key) : nullptr;
  return text != nullptr ? text : key;
}

// The result codes whose box leads back to the login when it closes.
bool backToLoginCode(uint32_t code) {
  return code == 13 || code == 36 || code == 148 || code == 150 || code == 151;
}

// The box a handle holds while it lives.
CMsgBox* liveBox(const orvix::engine::DialogHandle& handle) {
  // The cast is unchecked, so a handle passed here must hold a CMsgBox; waitBox_ and
  // backToLoginBox_ are filled from CMsgBox::Show.
  return static_cast<CMsgBox*>(handle.get());
}

// data is the CSelect that opened the box, passed as this with both callbacks of CMsgBox::Show.
// The stage must therefore live as long as the box can still call back.
void backToLoginClosed(void* data) {
  // The box frees itself after this: the stage forgets it first, so that
  // no later box at the same address passes for it.
  static_cast<CSelect*>(data)->forgetBackToLoginBox();
  const SelectServices& s = selectGlobals().services;
  if (s.connection != nullptr) s.connection->Disconnect();
  if (s.postClientEvent) s.postClientEvent(zephrin::CLIENTEVENT_STARTLOGIN);
}

}  // namespace

// Replaces the whole set. Callbacks stored earlier through services(), such as those of
// WireSelectScene, are lost, so such wiring has to come after this call.
void CSelect::SetServices(SelectServices services) {
  selectGlobals().services = std::move(services);
}
SelectServices& CSelect::services() { return selectGlobals().services; }
int32_t CSelect::lastSlot() { return selectGlobals().lastSlot; }
int32_t CSelect::lastRow() { return selectGlobals().lastRow; }
void CSelect::SetSelectCamera(const orvix::math::Vector3f& eye,
                              const orvix::math::Vector3f& target) {
  selectGlobals().cameraEye = eye;
  selectGlobals().cameraTarget = target;
}
orvix::math::Vector3f CSelect::selectCameraEye() { return selectGlobals().cameraEye; }
orvix::math::Vector3f CSelect::selectCameraTarget() { return selectGlobals().cameraTarget; }
// After this the next role list finds no remembered slot and falls back to the first usable role.
void CSelect::resetLastChoice() {
  selectGlobals().lastSlot = -1;
  selectGlobals().lastRow = -1;
}

CSelect::CSelect() { clearRoles(); }

// The figures are dropped before releaseScene, which empties the group of figures and lets go of
// the scene.
CSelect::~CSelect() {
  closeWaitBox();
  backToLoginBox_.destroy();
  clearRoles();
  if (services().releaseScene) services().releaseScene();
}

CMsgBox* CSelect::waitBox() const { return liveBox(waitBox_); }
CMsgBox* CSelect::backToLoginBox() const { return liveBox(backToLoginBox_); }

// The higher threshold is tested first, because a time beyond it has usually passed the lower one
// too. With timeDE at 100 and timeNO at 200, 99 seconds give 0, 150 give 1 and 200 give 2.
int32_t CSelect::fatigueLevel(uint32_t onlineSeconds) {
  const zephrin::FatigueRules& rules = zephrin::fatigueRules();
  if (onlineSeconds >= static_cast<uint32_t>(rules.timeNO)) return 2;
  if (onlineSeconds >= static_cast<uint32_t>(rules.timeDE)) return 1;
  return 0;
}

namespace {

// A free slot's record: the first four bytes 0xFF, the rest 0.
void clearRecord(cvgame::msg::RoleRecord& record) {
  // The fresh record has roleId 0, and that is what marks a slot as free in the loops below; the
  // 0xFF bytes are not tested there.
  record = cvgame::msg::RoleRecord{};
  record.slot = 0xFF;
  std::memset(record.name, 0xFF, 3);
}

}  // namespace

// Leaves selected_ alone: enterSelect resets it on entering, and OnS2CPlayerLogin chooses anew
// after the call.
void CSelect::clearRoles() {
  for (int slot = 0; slot < kSlots; ++slot) {
    clearRecord(roles_[slot]);
    figures_[slot].reset();
  }
  roleCount_ = 0;
}

// Entering while the stage is already the selection does nothing, so a repeated call keeps the
// loaded roles. Leaving hides the scene, closes the wait box and drops the roles, but does not set
// another game stage; that is left to the caller.
void CSelect::enterSelect(bool enter) {
  if (enter) {
    if (client::view::GetGameStage() == client::view::GAMESTAGE_SELECT) return;
    client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
    if (services().showScene) services().showScene(true);
    clearRoles();
    selected_ = -1;
    loginWords_[0] = loginWords_[1] = 0;
    if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) bar->updateReturnButton();
    return;
  }
  if (services().showScene) services().showScene(false);
  closeWaitBox();
  clearRoles();
  loginWords_[0] = loginWords_[1] = 0;
}

void CSelect::closeWaitBox() { waitBox_.destroy(); }

// A list that names a slot twice, or a free slot, counts each occupied
// slot once.
void CSelect::countRoles() {
  roleCount_ = 0;
  for (const cvgame::msg::RoleRecord& role : roles_) roleCount_ += role.roleId != 0 ? 1 : 0;
}

void CSelect::hideRoleRows() {
  if (CDlgSelect_Operate::isCreated()) CDlgSelect_Operate::Instance()->hideRows();
}

void CSelect::showBox(const char* key, uint32_t style) {
  CMsgBox::Show(textOf(key), nullptr, style, nullptr, nullptr, nullptr, nullptr, false, 0);
}

// Rows are packed while slots may have gaps: roles in slots 0, 2 and 4 fill rows 0, 1 and 2.
// selectRole maps a row back by the same count, so both must skip free slots in the same way.
void CSelect::refillRows() {
  SelectServices& s = services();
  if (s.hideRows) s.hideRows();
  int32_t row = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (roles_[slot].roleId == 0) continue;
    if (s.setRow) s.setRow(row, roles_[slot]);
    ++row;
  }
}

// Takes over the role list in a fixed order: stage, clock, seed, login words, notices, records and
// figures, then the choice and the rows. The choice needs the records in place, and the row number
// needs the choice.
int CSelect::OnS2CPlayerLogin(orvix::netio::NetInfo* info, const uint8_t* message,
                              uint32_t length) {
  // The decoder refuses a count outside 0 to 5 and blocks that run past
  // the message: nothing of the stage changes then.
  cvgame::msg::RoleList list;
  if (cvgame::msg::decode(message, length, list) < 0) {
    LogInfo("[CSelect::OnS2CPlayerLogin] role list of %u bytes refused.\r\n", length);
    return -1;
  }
  SelectServices& s = services();
  if (s.saveAccount) s.saveAccount();
  if (s.enterSelectStage) s.enterSelectStage();
  // The service above may have entered the stage already. This has to happen before the login
  // words are stored further down, because enterSelect sets them to 0.
  if (client::view::GetGameStage() != client::view::GAMESTAGE_SELECT) enterSelect(true);
  if (s.setServerIndex) s.setServerIndex(static_cast<int32_t>(list.serverIndex));
  // Needed although enterSelect clears too: when the stage was already showing, enterSelect was
  // not run and the roles of an earlier list are still there.
  clearRoles();
  if (s.startServerClock) s.startServerClock(list.serverTime);

  // The cast gives null for a missing connection or one of another type, and the seed is then
  // skipped.
  auto* net = dynamic_cast<cvgame::net::CClientNetIO_M*>(s.connection);
  if (net != nullptr) net->TakeLoginSeed(info, list.seed, list.token);
  if (s.connection != nullptr) {
    // The login has ended: the digest is no longer needed.
    WipeText(s.connection->sPassword);
  }
  loginWords_[0] = list.loginWords[0];
  loginWords_[1] = list.loginWords[1];

  // States 2 and 3 both suppress the notice and hide the bar's fatigue info; they differ below,
  // where 3 alone passes false to armFatigue.
  const bool fatigueNotice = list.fatigueState != 2 && list.fatigueState != 3;
  if (fatigueNotice) {
    const int32_t level = fatigueLevel(list.onlineSeconds);
    const int32_t refusing = zephrin::fatigueRules().kickRule;
    // A kickRule of 0 switches the refusal off, so level 0 is never refused. With kickRule 2, a
    // player at level 2 gets the countdown box, while one at level 1 gets the ordinary notice. The
    // rest of the list is still processed after the countdown box opens.
    if (refusing != 0 && refusing == level) {
      if (s.countdownBox)
        s.countdownBox(textOf("STRING_FATIGUE_LOGIN_CANT"), list.countdownSeconds, [] {
          if (CSelect::services().quitGame) CSelect::services().quitGame();
        });
    } else if (level == 0) {
      showBox("FATIGUE_SELECT_LOG", kNoticeStyle);
    } else if (level == 1) {
      showBox("FATIGUE_SELECT_LOG1", kNoticeStyle);
    }
  }

  // An empty list goes straight to role creation. The remembered slot and row keep their values,
  // since the choice below is not reached.
  if (list.roles.empty()) {
    showBox("SELECT_NOROLE", 0);
    if (s.startCreateRole) s.startCreateRole();
    return 0;
  }

  // A first proposal, which may be -1 or name a slot that is now free; it is checked once the
  // records are in place.
  selected_ = selectGlobals().lastSlot;
  int32_t firstSlot = -1;
  for (const cvgame::msg::RoleEntry& entry : list.roles) {
    const uint8_t slot = entry.record.slot;
    // The slot comes from the message and indexes both roles_ and figures_, so it is checked
    // before the first write.
    if (slot >= kSlots) {
      LogError("[CSelect::OnS2CPlayerLogin]: index 不符 数组越级写入 客户端可能崩溃 \r\n");
      countRoles();
      return -1;
    }
    if (firstSlot < 0) firstSlot = slot;
    roles_[slot] = entry.record;
    if (s.makeFigure) figures_[slot] = s.makeFigure(entry);
    // Every new figure starts hidden; the chosen one is shown after the loop, so the figures do
    // not stand on top of each other.
    if (figures_[slot]) figures_[slot]->setShown(false);
  }
  countRoles();
  // If the remembered slot holds no role, the first occupied slot with a figure is taken. With
  // slot 3 remembered and roles in 1 and 2, slot 1 wins, or slot 2 if the figure for 1 could not
  // be made. Without a makeFigure service, being occupied is enough.
  if (selected_ < 0 || selected_ >= kSlots || roles_[selected_].roleId == 0) {
    selected_ = -1;
    for (int slot = 0; slot < kSlots; ++slot)
      if (roles_[slot].roleId != 0 && (figures_[slot] || !s.makeFigure)) {
        selected_ = slot;
        break;
      }
  }
  if (selected_ >= 0 && figures_[selected_]) figures_[selected_]->setShown(true);
  if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) {
    bar->setFatigueInfoVisible(fatigueNotice);
    bar->armFatigue(list.fatigueState != 3);
    bar->enableEnterDelete(roleCount_ > 0);
  }
  refillRows();
  // The row of the chosen slot.
  int32_t row = 0;
  // The row is the number of occupied slots before the chosen one: with roles in slots 1 and 3,
  // slot 3 is row 1. With selected_ at -1 the loop does not run.
  for (int slot = 0; slot < selected_; ++slot)
    if (roles_[slot].roleId != 0) ++row;
  if (selected_ >= 0) {
    selectGlobals().lastSlot = selected_;
    selectGlobals().lastRow = row;
    if (s.selectRow) s.selectRow(row);
  }
  return 0;
}

// Turns a list row into a slot by counting occupied slots, the reverse of refillRows. With roles
// in slots 0, 2 and 4, row 1 skips the free slot 1 and stops at slot 2.
void CSelect::selectRole(int32_t row) {
  int32_t slot = -1;
  for (int i = 0, seen = 0; i < kSlots; ++i) {
    if (roles_[i].roleId == 0) continue;
    if (seen++ == row) {
      slot = i;
      break;
    }
  }
  if (selected_ >= 0 && selected_ < kSlots && figures_[selected_])
    figures_[selected_]->setShown(false);
  if (slot < 0) return;
  selected_ = slot;
  // Slot and row are remembered together: the slot serves the next role list, the row serves the
  // arrow keys in onRoleListKey.
  selectGlobals().lastSlot = slot;
  selectGlobals().lastRow = row;
  if (RoleFigure* figure = figures_[slot].get()) {
    figure->setShown(true);
    figure->setDirection(-1.0f, 0.0f, 1.0f);
    figure->update(0.0f);
  }
}

void CSelect::enterGame() {
  SelectServices& s = services();
  // A missing service counts as confirmed; one that answers false stops the request without a box
  // from here.
  if (s.fatigueConfirmed && !s.fatigueConfirmed()) return;
  if (selected_ < 0) {
    showBox("ERROR_SELECT2GAME", 0);
    return;
  }
  // The wait box itself is the mark of a pending request. It opens after the send below and goes
  // through closeWaitBox on an error answer, a failed connection or leaving the stage, after which
  // a new request is possible.
  if (waitBox() != nullptr) return;  // a second request is never sent
  if (s.connection == nullptr) return;
  cvgame::msg::EnterWorld request;
  // These words came with the role list and go back with the request. enterSelect zeroes them, so
  // a request belongs to the list last received.
  request.loginWords[0] = loginWords_[0];
  request.loginWords[1] = loginWords_[1];
  request.slot = static_cast<uint8_t>(selected_);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  s.connection->SendVia1019(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
  waitBox_ = orvix::engine::DialogHandle(CMsgBox::Show(
      textOf("LOGIN_WAIT"), nullptr, kWaitStyle, nullptr, nullptr, nullptr, nullptr, false, 0));
}

void CSelect::OnConfirmDeleteChar_Yes() {
  if (selected_ < 0 || selected_ >= kSlots) {
    LogError("[CSelect::OnConfirmDeleteChar_Yes]: index 不符 数组越级写入 客户端可能崩溃 \r\n");
    return;
  }
  SelectServices& s = services();
  if (s.connection == nullptr) return;
  cvgame::msg::DeleteRole request;
  // For a role from the list this equals selected_, because OnS2CPlayerLogin stores a record under
  // its own slot number.
  request.slot = roles_[selected_].slot;
  zephrin::GetFirstEthernetPhysicalAddress(request.mac, sizeof request.mac);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  s.connection->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  // Delete and create stay off until OnS2CPlayerDeleteRole turns them on again, so a second
  // request cannot be started from the bar meanwhile.
  if (CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing()) bar->disableDeleteCreate();
}

// Applies the server's answer to the local list: the record and figure go, the rows are packed
// anew and the first remaining role is selected, even when the deleted role was not the chosen
// one.
int CSelect::OnS2CPlayerDeleteRole(const uint8_t* message, uint32_t length) {
  cvgame::msg::DeleteRoleResult result;
  if (cvgame::msg::decode(message, length, result) < 0) return -1;
  CDlgSelect_RoleShow* bar = CDlgSelect_RoleShow::existing();
  // The request has its answer either way: delete and create work again.
  if (bar != nullptr) bar->enableDeleteCreate();
  const uint8_t slot = result.slot;
  if (slot >= kSlots) {
    LogInfo("[CSelect::OnS2CPlayerDeleteRole] a deletion of slot %u is ignored.\r\n", slot);
    return -1;
  }
  figures_[slot].reset();
  // The count must be lowered before clearRecord wipes roleId. The test keeps a deletion of an
  // already free slot from counting twice.
  if (roles_[slot].roleId != 0) --roleCount_;
  clearRecord(roles_[slot]);
  if (selected_ == slot) selected_ = -1;
  refillRows();
  SelectServices& s = services();
  if (roleCount_ > 0) {
    selectRole(0);
    if (s.selectRow) s.selectRow(0);
  }
  // Without a role left, enter and delete stay off.
  if (bar != nullptr) bar->enableEnterDelete(roleCount_ > 0);
  return 0;
}

// Hands the gateway's seed to the connection and its tick to the ping sampler. A message that does
// not decode changes neither.
int CSelect::OnGW2CPlayerConnect(orvix::netio::NetInfo* info, const uint8_t* message,
                                 uint32_t length) {
  cvgame::msg::GatewayConnect gateway;
  if (cvgame::msg::decode(message, length, gateway) < 0) return -1;
  SelectServices& s = services();
  if (auto* net = dynamic_cast<cvgame::net::CClientNetIO_M*>(s.connection))
    net->TakeGatewaySeed(info, gateway.seed);
  if (s.pingSample) s.pingSample(gateway.tick);
  return 0;
}

// Moves one row and wraps at both ends: with 3 rows, down from 2 gives 0 and up from 0 gives 2. A
// current row outside the list, such as -1, gives row 0 in either direction; an empty list gives
// -1.
int32_t StepRow(int32_t current, int32_t count, bool down) {
  if (count <= 0) return -1;
  if (current < 0 || current >= count) return 0;
  if (down) return current + 1 < count ? current + 1 : 0;
  return current > 0 ? current - 1 : count - 1;
}

// Returns 1 for a key it takes, even when nothing follows from it, and 0 for a key left to others.
int32_t CSelect::onRoleListKey(uint32_t key) {
  switch (key) {
    case kLoginKeyEnter:
      // Enter starts no request while a message box is open, but the key still counts as taken.
      if (CMsgBox::openCount() == 0) enterGame();
      return 1;
    case kLoginKeyEscape:
      if (services().postClientEvent)
        services().postClientEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN);
      return 1;
    case kSelectKeyUp:
    case kSelectKeyDown: {
      const int32_t row = StepRow(selectGlobals().lastRow, roleCount_, key == kSelectKeyDown);
      if (row < 0) return 1;
      selectRole(row);
      // selectRole changes the figure and the stored choice; the highlighted row in the list has
      // to be moved separately.
      if (services().selectRow) services().selectRow(row);
      return 1;
    }
    default: return 0;
  }
}

// The connection's keep-alive comes first and runs whether or not a role is selected. The idle
// action and turning need a figure.
void CSelect::update(float seconds) {
  SelectServices& s = services();
  if (auto* net = dynamic_cast<cvgame::net::CClientNetIO_M*>(s.connection)) net->KeepAlive(seconds);
  // The pause between idle actions is 10 seconds plus the value from the random service, or
  // exactly 10 without it. A new pause is drawn after each idle action.
  auto draw = [&] { return 10.0f + static_cast<float>(s.random ? s.random(10) : 0); };
  // A negative threshold means that none has been drawn yet.
  if (idleThreshold_ < 0.0f) idleThreshold_ = draw();
  RoleFigure* figure = selected_ >= 0 && selected_ < kSlots ? figures_[selected_].get() : nullptr;
  if (figure != nullptr) {
    // Time counts only while a figure is selected, and changing the role does not restart it.
    idleSeconds_ += seconds;
    if (idleSeconds_ >= idleThreshold_) {
      idleSeconds_ = 0.0f;
      idleThreshold_ = draw();
      figure->playIdle();
    }
  }
  // Updated before the return below, so that an open box keeps running when no figure is selected.
  if (client::hud::Msgbox_Cancel* box = client::hud::Msgbox_Cancel::existing())
    box->update(seconds);
  if (figure == nullptr) return;
  figure->update(seconds);
  // The step scales with the frame time, so the speed does not depend on the frame rate: 0.02
  // seconds turn the figure by 0.06 radians. With both flags set the two turns cancel out.
  if (rotateLeft_) figure->turn(-kTurnSpeed * seconds);
  if (rotateRight_) figure->turn(kTurnSpeed * seconds);
}

int CSelect::OnS2CPlayerError(const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerError error;
  if (cvgame::msg::decode(message, length, error) < 0) return -1;
  // The wait box goes first, as enterGame refuses a new request while it is open.
  closeWaitBox();
  const std::string text = ResultText(CLogin::services(), error.code);
  // For these codes the box is given backToLoginClosed, so closing it disconnects and starts the
  // login. Other codes get a plain box and the player stays in the selection.
  if (backToLoginCode(error.code)) {
    backToLoginBox_ = orvix::engine::DialogHandle(CMsgBox::Show(
        text.c_str(), nullptr, 0, backToLoginClosed, this, backToLoginClosed, this, false, 0));
  } else {
    CMsgBox::Show(text.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  }
  return 0;
}

int CSelect::OnBackToLogin(const uint8_t* message, uint32_t length) {
  cvgame::msg::BackToLogin back;
  if (cvgame::msg::decode(message, length, back) < 0) return -1;
  if (services().hideRows) services().hideRows();
  if (client::view::MyView* view = client::view::GetMainView()) view->StartLogin();
  return 0;
}

// A failed connection ends the pending request as well, so the wait box closes before the
// disconnect notice opens.
void CSelect::onConnectFailed() {
  closeWaitBox();
  onDisconnect();
}

// The login does not start here but when the player closes the notice, through backToLoginClosed.
void CSelect::onDisconnect() {
  backToLoginBox_ = orvix::engine::DialogHandle(CMsgBox::Show(textOf("ERROR_CONNECT"), nullptr,
                                                              kNoticeStyle, backToLoginClosed, this,
                                                              backToLoginClosed, this, false, 0));
}

// Routes the messages of the selection to the current stage. The select function is asked for
// every message, so the handler holds no CSelect pointer that could outlive the stage; without a
// stage the message is answered with 0. An empty function takes the handler out again.
void RegisterSelectHandlers(std::function<CSelect*()> select) {
  using cvgame::handlers::Target;
  if (!select) {
    cvgame::handlers::setTargetHandler(Target::CSelect, nullptr);
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CSelect,
      [select](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
        CSelect* stage = select();
        if (stage == nullptr) return 0;
        switch (id) {
          case cvgame::msg::kCreateRoleResult: return stage->OnS2CPlayerCreateRole(message, length);
          case cvgame::msg::kRoleList: return stage->OnS2CPlayerLogin(info, message, length);
          case cvgame::msg::kPlayerError: return stage->OnS2CPlayerError(message, length);
          case cvgame::msg::kBackToLogin: return stage->OnBackToLogin(message, length);
          case cvgame::msg::kDeleteRoleResult: return stage->OnS2CPlayerDeleteRole(message, length);
          case cvgame::msg::kGatewayConnect:
            return stage->OnGW2CPlayerConnect(info, message, length);
          default: return 0;
        }
      });
}

}  // namespace client::shell
