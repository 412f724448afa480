// The start of a benchmark of dialogs without a window: the kernel with its
// run log kept private, the widget classes, the first style fixture and
// the GUI manager at 640 x 480.
#pragma once

#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/gui_style_writer.h"

namespace orvix::bench {

inline void StartHeadlessDialogs() {
  KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::RegisterGUIClasses();
  orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(
      orvix::test::WriteGuiStyleXml(orvix::test::FirstGuiStyleFixture()));
  const int32_t screen[4] = {0, 0, 640, 480};
  orvix::engine::GUIManager::instance().setRect(screen);
}

}  // namespace orvix::bench
