#include "client/shell/interface_input.h"

#include <memory>

#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_view_input.h"
#include "orvix/engine/gui/gui_view_teardown.h"

namespace client::shell {

void ConnectInterfaceInput(client::view::MyView& view) {
  orvix::engine::InstallGuiViewInput();
  // The view's clear takes the interface down before its device goes.
  orvix::engine::InstallGuiViewTeardown();
  // The event the frame pass looks at is the one it delivers: it is held
  // here, with its widgets, from the take to the delivery.
  auto taken = std::make_shared<orvix::engine::GUIEvent>();
  client::view::ViewServices& services = view.services();
  services.nextGuiEvent = [taken](client::view::GuiEvent& event) {
    *taken = orvix::engine::GUIEvent{};
    if (!orvix::engine::GUIManager::instance().takeEvent(taken.get())) return false;
    event.type = static_cast<int32_t>(taken->type);
    event.widget = taken->widget.get();
    event.data1 = static_cast<int32_t>(taken->data1);
    event.data2 = static_cast<int32_t>(taken->data2);
    return true;
  };
  services.deliverGuiEvent = [taken](const client::view::GuiEvent&) {
    orvix::engine::CDlgMgr::instance().onGUIEvent(taken.get());
  };
  services.tooltipUpdate = [](float interval) { orvix::engine::CDlgPrompt::update(interval); };
  // Every move of the pointer goes to the interface first (hover, a held
  // thumb or window), which answers whether the pointer is over a control.
  services.mouseOverGui = [](uint32_t buttons, int32_t x, int32_t y) {
    return orvix::engine::GUIManager::instance().inputMouseMove(buttons, x, y);
  };
  // A control with the keyboard focus (an edit box) keeps the keys that
  // it does not take itself from the game's hot keys.
  services.guiHasFocus = [] { return orvix::engine::GUIManager::instance().getFocus() != nullptr; };
}

}  // namespace client::shell
