/*
 * Two dialogs and a sound listener turn what the GUI engine does to them into data a test can
 * compare. Each hook override appends one line of text to the dialog's own hooks vector, then
 * gives a preset answer or the result of a callback the test installed. Because the line is pushed
 * before the callback runs, a callback that triggers further hooks still leaves them in call
 * order. The sound listener hooks itself into the shared dialog manager for as long as it lives.
 */
#pragma once
// A single-instance test dialog that records every hook it gets, and a
// recording sound call-out for the dialog manager.
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace orvix::test {

class RecordingDialog : public orvix::engine::CDlgSingleton {
 public:
  static uint32_t slot;
  // The layout file OnCreate reads (empty: the base OnCreate).
  static std::string& layoutFile() {
    // One string for the whole process: a path set by one test stays in force for later ones until
    // it is cleared, and it has to be set before OnCreate runs.
    static std::string file;
    return file;
  }
  static RecordingDialog* Instance() { return instanceOf<RecordingDialog>(); }
  static bool isShowNow() { return isShowOf<RecordingDialog>(); }

  bool OnCreate(bool show, bool topMost) override {
    hooks.push_back("OnCreate");
    if (layoutFile().empty()) return CDlgBase::OnCreate(show, topMost);
    return Create(layoutFile().c_str(), show, topMost);
  }
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override {
    // Type 5 from a widget named ok gives "ProcessMsg 5 ok"; an event without a widget leaves the
    // trailing space, "ProcessMsg 5 ".
    hooks.push_back("ProcessMsg " + std::to_string(event->type) + " " +
                    (event->widget ? event->widget->GetObjectName() : ""));
    if (onMessage) return onMessage(event);
    return messageAnswer;
  }
  int32_t ProcessKeyDown(uint32_t key) override {
    hooks.push_back("KeyDown " + std::to_string(key));
    // This callback returns nothing, so keyAnswer is still the result, unlike in
    // PlainRecordingDialog, where onKey supplies the answer. Reading keyAnswer afterwards lets the
    // callback change it for the current key.
    if (onKey) onKey(key);
    return keyAnswer;
  }
  int32_t ProcessKeyUp(uint32_t key) override {
    hooks.push_back("KeyUp " + std::to_string(key));
    return keyAnswer;
  }
  // Records only; the base OnDismiss is not called.
  void OnDismiss() override { hooks.push_back("OnDismiss"); }
  bool onDragItemFromHere(orvix::engine::Widget* source, orvix::engine::Widget* target,
                          uint16_t low, uint16_t high) override {
    hooks.push_back(std::string("Drag ") + source->GetObjectName() + " " + target->GetObjectName() +
                    " " + std::to_string(low) + " " + std::to_string(high));
    return true;
  }
  void onInitDlg() override { hooks.push_back("onInitDlg"); }
  void onXmlLoad(TiXmlElement* window) override {
    hooks.push_back(std::string("onXmlLoad ") + (window != nullptr ? window->Value() : ""));
  }

  std::vector<std::string> hooks;
  int32_t messageAnswer = 0;
  int32_t keyAnswer = 0;
  std::function<int32_t(orvix::engine::GUIEvent*)> onMessage;
  std::function<void(uint32_t)> onKey;
};

// Being inline, the variable is one object across all sources that include the header, so they
// agree on the slot.
inline uint32_t RecordingDialog::slot =
    *orvix::engine::CDlgSingleton::allocRegistrySlot(&RecordingDialog::slot);

// A plain dialog that records hooks too, for tests that need several.
class PlainRecordingDialog : public orvix::engine::CDlgBase {
 public:
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override {
    hooks.push_back("ProcessMsg " + std::to_string(event->type));
    if (onMessage) return onMessage(event);
    return messageAnswer;
  }
  int32_t ProcessKeyDown(uint32_t key) override {
    hooks.push_back("KeyDown " + std::to_string(key));
    // With a callback set, keyAnswer is ignored for key-down but still answers key-up.
    if (onKey) return onKey(key);
    return keyAnswer;
  }
  int32_t ProcessKeyUp(uint32_t key) override {
    hooks.push_back("KeyUp " + std::to_string(key));
    return keyAnswer;
  }
  void OnDismiss() override { hooks.push_back("OnDismiss"); }
  void OnResize(bool applyPosition) override {
    hooks.push_back(applyPosition ? "OnResize 1" : "OnResize 0");
    // Runs before the base resize, so the callback sees the dialog as it was before
    // CDlgBase::OnResize and its changes are in place when that runs.
    if (onResize) onResize();
    CDlgBase::OnResize(applyPosition);
  }
  bool onDragItemFromHere(orvix::engine::Widget* source, orvix::engine::Widget* target,
                          uint16_t low, uint16_t high) override {
    hooks.push_back(std::string("Drag ") + source->GetObjectName() + " " + target->GetObjectName() +
                    " " + std::to_string(low) + " " + std::to_string(high));
    return true;
  }

  std::vector<std::string> hooks;
  int32_t messageAnswer = 0;
  int32_t keyAnswer = 0;
  std::function<int32_t(orvix::engine::GUIEvent*)> onMessage;
  std::function<int32_t(uint32_t)> onKey;
  std::function<void()> onResize;
};

// The sound ids the manager played, in order.
class RecordingSounds {
 public:
  RecordingSounds() {
    // The lambda holds this object's address, which is why the destructor clears the call-out and
    // copying is deleted. Keep one alive at a time, since destroying either passes null to the
    // shared manager.
    orvix::engine::CDlgMgr::instance().setSoundCallout(
        [this](int32_t id) { played.push_back(id); });
  }
  ~RecordingSounds() { orvix::engine::CDlgMgr::instance().setSoundCallout(nullptr); }
  RecordingSounds(const RecordingSounds&) = delete;
  RecordingSounds& operator=(const RecordingSounds&) = delete;
  std::vector<int32_t> played;
};

}  // namespace orvix::test
