#pragma once
// The start of a fuzz target that drives dialogs without a display: the
// kernel with its log kept private, the interface's widget classes and a
// 640 x 480 screen. Dialogs whose layouts are not there have no window.
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

inline void startHeadlessGui() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::RegisterGUIClasses();
  const int32_t screen[4] = {0, 0, 640, 480};
  orvix::engine::GUIManager::instance().setRect(screen);
}
