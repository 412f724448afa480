// The item mall's preview and recharge page: the figure made through the
// shell's preview slot, its camera at binding and each frame, the look
// put back, the try-on entry, and the recharge address from the scripts
// opened by the desktop.
#include <chrono>
#include <string>

#include <luabind/luabind.hpp>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/world/game.h"
#include "client/scripts/cached_functions.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"
#include "platform/web_address.h"
#include "script/script_call.h"

namespace client::dialogs {

using orvix::engine::Widget;

namespace {

// Drives the figure in the mall's preview and opens the recharge page. Binding makes the preview
// from the player's character and sets up the camera; without a control or a player it stays
// empty, and the other preview methods do nothing. Each frame the camera works out the view and
// the turn, and the preview applies them. The recharge address comes from a script function and is
// handed to the desktop only after passing a check.
constexpr uint32_t kEquipmentKinds = 0x20000fff;
constexpr uint8_t kMallSexCondition = 3;

std::function<uint32_t()>& previewClock() {
  // A static inside the function is made on first use, so it is ready even if a clock is set
  // during start-up.
  static std::function<uint32_t()> clock;
  return clock;
}

uint32_t previewNowMs() {
  if (previewClock()) return previewClock()();
  // Cut to 32 bits, the time starts again from 0 after about 49.7 days, so only differences
  // between two readings mean anything.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

std::function<int32_t()>& serverIndexSource() {
  static std::function<int32_t()> source;
  return source;
}

int32_t mallServerIndex() {
  if (serverIndexSource()) return serverIndexSource()();
  const client::view::MyView* view = client::view::GetMainView();
  // Without a main view the script is asked for server index 0.
  return view != nullptr ? view->getServerIndex() : 0;
}

}  // namespace

void CItemMall::SetPreviewClock(std::function<uint32_t()> clock) {
  previewClock() = std::move(clock);
}

void CItemMall::SetServerIndexSource(std::function<int32_t()> source) {
  serverIndexSource() = std::move(source);
}

// ---- the preview ----

void CItemMall::bindPreview() {
  Widget* control = findCtrl("mall.window.preview");
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharBase* user = game != nullptr ? game->getUser() : nullptr;
  if (control == nullptr || user == nullptr) return;
  preview_ = cvgame::MakeCharPreview(control, user);
  if (!preview_) return;
  const int32_t* rect = control->getRect();
  // The camera takes the control's width and height, and must be bound before bindBox and the eye
  // and target are read from it.
  camera_.bind(rect[2], rect[3], preview_->modelValues()[1]);
  const MallOrthoBox box = camera_.bindBox();
  preview_->setOrthoBox(box.left, box.right, box.bottom, box.top, box.nearPlane, box.farPlane);
  preview_->lookFrom(camera_.eye(), camera_.target());
}

void CItemMall::recomputePreviewScale() {
  if (preview_) camera_.recomputeScale(preview_->modelValues());
}

void CItemMall::resetPreview() {
  if (!preview_) return;
  preview_->putOwnLook();
  // The camera is told that the look changed, so it can take account of it in its later steps.
  camera_.lookChanged();
}

void CItemMall::tryOnItem(uint32_t mallId) {
  if (tryOnTold_) return;
  tryOnTold_ = true;
  orvix::kernel::LogInfo("[CItemMall::tryOnItem] trying goods %u on is not built yet.\r\n", mallId);
}

bool CItemMall::canTryOn(const cvgame::msg::MallGood& good) const {
  CDlgItem* items = CDlgItem::Instance();
  for (const cvgame::msg::MallContained& contained : good.contained) {
    const zephrin::ItemInfoClient* type =
        cvdata::ItemDBClient::instance().getItemInfo(contained.itemId);
    if (type == nullptr) continue;
    // One item outside the equipment kinds rules out the whole good, since all its items are tried
    // together; unknown items are passed over.
    if ((type->nType & kEquipmentKinds) == 0) return false;
    for (size_t i = 0; i < std::size(type->useCondition); ++i) {
      // Only conditions of kind 3 count here. Other unmet conditions, which may stop a purchase,
      // don't stop trying on.
      if (type->useCondition[i] != kMallSexCondition || items == nullptr) continue;
      if (!items->testCondition(kMallSexCondition, type->useConditionValue[i], 0, 0,
                                CDlgItem::kUserPlayer, CDlgItem::kTargetSelf, CDlgItem::UseTarget{},
                                type))
        return false;
    }
  }
  return true;
}

void CItemMall::update(float elapsedSeconds) {
  if (!preview_) return;
  // The turn flags come from the held buttons in ProcessMsg. The camera keeps the state of the
  // movement and returns what to do this frame.
  const MallPreviewCamera::Step step =
      camera_.step(elapsedSeconds, previewNowMs(), preview_->lookChanging(),
                   preview_->modelValues(), turningLeft_, turningRight_);
  if (step.playAction) preview_->playAction(MallPreviewCamera::kIdleAction);
  preview_->setOrthoBox(step.box.left, step.box.right, step.box.bottom, step.box.top,
                        step.box.nearPlane, step.box.farPlane);
  preview_->advance(elapsedSeconds);
  // The turn is applied after the figure has been advanced, and skipped when the step is zero.
  if (step.turn != 0) preview_->turnBy(step.turn);
}

// ---- the recharge page ----

void CItemMall::openRechargePage() {
  const int32_t index = mallServerIndex();
  std::string address;
  // Set only after a text has been read, so a failed script, no function or a result of another
  // type all end without opening anything.
  bool answered = false;
  orvix::script::ScriptCall("[CItemMall::openRechargePage]", [&](lua_State*) {
    const luabind::object& function =
        client::scripts::cachedFunction("Global_Config_GameUrl.getGameUrl");
    if (luabind::type(function) != LUA_TFUNCTION) return;
    const luabind::object result =
        luabind::call_function<luabind::object>(function, "MALL_RECHARGE_URL", index);
    if (luabind::type(result) != LUA_TSTRING) {
      orvix::kernel::LogInfo("[CItemMall::openRechargePage] the recharge address is no text.\r\n");
      return;
    }
    // The text is copied into a string outside the call, so it is still there when the Lua objects
    // are gone.
    address = luabind::object_cast<std::string>(result);
    answered = true;
  });
  if (!answered) return;
  // The address is script output about to be passed to another program, so this check must stay
  // ahead of the start below.
  if (!platform::IsOpenableWebAddress(address)) {
    orvix::kernel::LogError(
        "[CItemMall::openRechargePage] the recharge address is not a web address: not opened\r\n");
    return;
  }
  const auto& start = cvbind::itemScriptPoints().startProcess;
  // The function that starts programs is set from outside and may be empty; calling an empty
  // std::function would throw.
  if (!start) {
    orvix::kernel::LogInfo("[CItemMall::openRechargePage] nothing starts programs.\r\n");
    return;
  }
  // The program and the address are separate entries, so the address isn't joined into a command
  // line here.
  start({"xdg-open", address});
}

}  // namespace client::dialogs
