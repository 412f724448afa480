#pragma once
// DlgTabControl: a group of a dialog's check boxes used as tabs. Each box
// stands for one selection id, exactly one is checked, and a click on one
// selects its id. A plain member of its dialog, fed with the dialog's GUI
// events; it holds no references: the dialog's controls outlive it. Main
// thread only.
#include <cstdint>
#include <map>
#include <string>

namespace orvix::engine {
class GUI_checkbox;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::hud {

class DlgTabControl {
 public:
  using Callback = void (*)(int32_t selectedId);

  explicit DlgTabControl(std::string dialogName);
  ~DlgTabControl();
  DlgTabControl(const DlgTabControl&) = delete;
  DlgTabControl& operator=(const DlgTabControl&) = delete;

  // A null box is refused with an Error line; an id already there gets a
  // Warn line and the new box.
  void addTab(int32_t id, orvix::engine::GUI_checkbox* box);
  // Called with the selected id after a selection changes (null: none).
  void setCallback(Callback callback) { callback_ = callback; }
  // Checks the id's box and unchecks the others; -1 selects the default
  // id. The same id again only checks its box again. An id without a tab
  // is stored with every box unchecked, without the callback.
  void select(int32_t id);
  // 2 when the event was a left click on one of the tabs (then selected),
  // else 0.
  int32_t processMsg(const orvix::engine::GUIEvent* event);

  int32_t selectedId() const { return selectedId_; }
  // The id that selecting -1 selects; the owner sets it.
  int32_t defaultId = -1;

 private:
  int32_t selectedId_ = -1;
  std::string dialogName_;
  std::map<int32_t, orvix::engine::GUI_checkbox*> tabs_;
  Callback callback_ = nullptr;
};

}  // namespace client::hud
