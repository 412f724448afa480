// Arbitrary bytes as a dialog layout file in the in-memory file system. The
// first byte picks the path: 0 a dialog's Create (either form, by the
// root's "version"), 1 the dialog manager's LoadGUI of a dialog file, 2
// LoadGUI of a file whose elements name parent controls of a host dialog
// that is already there; the rest is the file. The host dialog's own hooks
// destroy dialogs on events, so that a file that merges into it runs them
// too. After every input, while the dialogs live and once they are all
// destroyed, no widget of the tree may name a dialog that the manager does
// not hold: no control is left with a freed owner.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"
#include "support/gui_style_writer.h"
#include "support/layout_writer.h"

namespace {

using namespace orvix::engine;

constexpr const char* kLayoutPath = "/tmp/fuzz_layout.xml";
constexpr const char* kHostPath = "/tmp/fuzz_host.xml";

void fail(const char* what, const Widget* widget) {
  std::fprintf(
      stderr, "layout invariant broken: %s (%s)\n", what,
      widget != nullptr && widget->GetObjectName() != nullptr ? widget->GetObjectName() : "");
  std::abort();
}

bool writeMemoryFile(const char* path, const uint8_t* data, size_t size) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 2);
  if (file == nullptr) return false;
  q5Kernel_WriteFile(file, data, static_cast<uint32_t>(size));
  q5Kernel_CloseFile(file);
  return true;
}

// Every widget of the tree: its owner is null or a dialog the manager holds.
void checkOwners(const Container& container, const CDlgBase* allowed, int depth) {
  if (depth > 200) fail("tree deeper than the nesting bound", &container);
  auto check = [&](const Widget* widget) {
    CDlgBase* owner = widget->getOwnerDialog();
    if (owner != nullptr && owner != allowed && !CDlgMgr::instance().isRegistered(owner))
      fail("a control names a dialog the manager does not hold", widget);
    if (const auto* child = dynamic_cast<const Container*>(widget))
      checkOwners(*child, allowed, depth + 1);
  };
  for (int32_t z = 0; z < kLayerCount; ++z)
    for (const auto& widget : container.getLayer(z)) check(widget.get());
  if (const auto* manager = dynamic_cast<const Manager*>(&container))
    for (const auto& widget : manager->getTopMost()) check(widget.get());
}

// A host whose event hook destroys the dialog it is told to.
class HostDialog : public CDlgBase {
 public:
  int32_t ProcessMsg(GUIEvent*) override {
    CDlgMgr::instance().destroyAll();
    return 2;
  }
};

std::string hostLayout() {
  orvix::test::LayoutControl window{"window", "fzHost", {0, 0, 300, 200}, {0, 0, 8, 8}};
  window.children.push_back({"window", "fzPanel", {10, 10, 100, 100}, {0, 0, 8, 8}});
  window.children.push_back({"button", "fzButton", {10, 150, 40, 20}, {0, 0, 8, 8}});
  return orvix::test::WriteAttributeLayout({window});
}

void drainEvents(Manager& root) {
  GUIEvent event;
  int32_t count = 0;
  while (root.takeEvent(&event) && ++count < 64) CDlgMgr::instance().onGUIEvent(&event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    GUIStyleMgr::instance().loadGUIStyleText(
        orvix::test::WriteGuiStyleXml(orvix::test::FirstGuiStyleFixture()));
    const std::string host = hostLayout();
    writeMemoryFile(kHostPath, reinterpret_cast<const uint8_t*>(host.data()), host.size());
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 3;
  if (!writeMemoryFile(kLayoutPath, data + 1, size - 1)) return 0;

  GUIManager& root = GUIManager::instance();
  const int32_t screen[4] = {0, 0, 800, 600};
  root.setRect(screen);
  CDlgMgr& manager = CDlgMgr::instance();

  auto* host = new HostDialog();
  if (!host->Create(kHostPath, true, false)) fail("the host layout did not load", nullptr);

  if (mode == 0) {
    auto* dialog = new CDlgBase();
    if (!dialog->Create(kLayoutPath, true, false)) delete dialog;
  } else if (mode == 1) {
    manager.LoadGUI(kLayoutPath, (data[0] & 4) != 0);
  } else {
    manager.LoadGUI(kLayoutPath, false);
  }
  checkOwners(root, nullptr, 0);
  // Events of the loaded controls: the host's hook destroys every dialog.
  if (Widget* button = host->findCtrl("fzButton")) button->post(kEventClick, 0, 0);
  for (int32_t z = 0; z < kLayerCount; ++z)
    for (const auto& widget : root.getLayer(z)) widget->post(kEventRightClick, 0, 0);
  drainEvents(root);
  checkOwners(root, nullptr, 0);
  manager.relayoutAll();
  manager.destroyAll();
  checkOwners(root, nullptr, 0);
  if (manager.dialogCount() != 0) fail("dialogs left after destroyAll", nullptr);
  GUIManager::destroyInstance();
  return 0;
}
