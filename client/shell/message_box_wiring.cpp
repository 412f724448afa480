#include "client/shell/message_box_wiring.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/bindings/binding_steps.h"
#include "client/data/text_outputs.h"
#include "client/hud/common/mission_text.h"
#include "client/hud/common/script_msg_boxes.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/shell/hint_dialog_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/lua_manager.h"

namespace client::shell {
namespace {

using orvix::engine::CMsgBox;

// The callbacks of open boxes by id. A box closed by its button or its
// window's close button runs and drops its callback; one destroyed with
// its screen leaves it here, never to run.
std::map<uintptr_t, std::function<void()>>& pendingCloses() {
  static std::map<uintptr_t, std::function<void()>> pending;
  return pending;
}

void runClose(void* data) {
  auto& pending = pendingCloses();
  const auto found = pending.find(reinterpret_cast<uintptr_t>(data));
  if (found == pending.end()) return;
  std::function<void()> onClose = std::move(found->second);
  pending.erase(found);
  if (onClose) onClose();
}

}  // namespace

void WireMessageBoxes(client::view::MyView& view) {
  view.services().installMessageBoxHooks = [](const client::view::MessageBoxHooks& hooks) {
    client::hud::InstallMessageBoxCaptions();
    CMsgBox::SetShownHook([beforeShow = hooks.beforeShow](CMsgBox*) {
      if (beforeShow) beforeShow();
    });
  };
  // The scripts' boxes and timed dialogs among the client's functions.
  cvbind::setBindingStep(13, [] {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    client::hud::CLuaMsgBoxEx::registerScripts(L);
    client::hud::RegisterTimedDialogScripts(L);
    client::hud::RegisterMissionTextScripts(L);
    RegisterHintScripts(L);
  });
  cvdata::GetTextOutputs().messageBox = [](const char* text) {
    CMsgBox::Show(text, nullptr, 0, nullptr, nullptr, nullptr, nullptr, false, 0);
  };
  view.services().messageBoxOk = [](const std::string& text,
                                    std::function<void()> onClose) -> uint32_t {
    static uintptr_t lastId = 0;
    const uintptr_t id = ++lastId;
    pendingCloses()[id] = std::move(onClose);
    void* data = reinterpret_cast<void*>(id);
    if (CMsgBox::Show(text.c_str(), nullptr, 0, runClose, data, runClose, data, false, 0) ==
        nullptr) {
      pendingCloses().erase(id);
      return 0;
    }
    return static_cast<uint32_t>(id);
  };
}

}  // namespace client::shell
