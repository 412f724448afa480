#pragma once
// The dialog manager: every created dialog in one of two lists, top-most
// and normal; GUI events delivered to the dialog that owns the event's
// widget; keys handed to the shown dialogs in a fixed order; the cancel
// key's close of the front dialog; the one popup dialog; the interface
// sounds through a call-out; and the script dialogs loaded by file and
// known by name.
//
// Dialogs deleted while the manager is using them (a hook that destroys its
// own dialog or another) are taken out of the lists at once and freed only
// when the outermost manager call returns; walks run over a snapshot and
// skip dialogs taken out meanwhile. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {

class CDlgMgr {
 public:
  using SoundCallout = std::function<void(int32_t sound)>;
  // The icon table's lookup: the texture name of an icon (empty: none),
  // its texel rectangle (x, y, width, height) written to rect.
  using IconCallout = std::function<std::string(int32_t iconId, int32_t rect[4])>;

  // The single manager, made on first use.
  static CDlgMgr& instance();

  // Holds deletion of dialogs back while it lives; the outermost scope
  // frees the dialogs destroyed under it.
  class BusyScope {
   public:
    explicit BusyScope(CDlgMgr& manager);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    CDlgMgr& manager_;
  };

  void registerDialog(CDlgBase* dialog, bool topMost);
  void removeDialog(CDlgBase* dialog);
  void destroyDialog(CDlgBase* dialog);
  void destroyDialogByName(const char* name);
  CDlgBase* findDialogByName(const char* name) const;
  void registerName(CDlgBase* dialog);
  void setPopupDialog(CDlgBase* dialog);
  CDlgBase* getPopupDialog() const { return popupDialog_; }
  bool isTopMostShown() const;

  // 2 when the event reached a dialog or a script handler took it, else 0.
  int32_t onGUIEvent(GUIEvent* event);
  int32_t onKeyDown(uint32_t key);
  int32_t onKeyUp(uint32_t key);
  bool closeTopDialog();
  void relayoutAll();
  void destroyAll();
  void destroyShownTopMost();
  // A dialog file, or a file of elements that name their parent control.
  CDlgBase* LoadGUI(const char* file, bool multiInstance);
  CDlgBase* createDlgLua(const char* name, const char* caption, const char* prompt,
                         const int32_t values[4], const uint32_t flags[4], int32_t windowz,
                         bool movable, bool topMost);
  void report() const;

  // The dialog is in one of the lists (and not waiting to be freed).
  bool isRegistered(const CDlgBase* dialog) const;
  // The dialog when it is registered and carries the serial, else null.
  // The address is compared first, so a freed dialog is never read.
  CDlgBase* liveDialog(CDlgBase* dialog, uint64_t serial) const;
  // Called by a dialog's destructor: every trace of it goes.
  void forgetDialog(CDlgBase* dialog);
  size_t dialogCount() const { return topMostDialogs_.size() + normalDialogs_.size(); }
  const std::vector<CDlgBase*>& topMostDialogs() const { return topMostDialogs_; }
  const std::vector<CDlgBase*>& normalDialogs() const { return normalDialogs_; }

  // ---- sounds ----
  void setSoundCallout(SoundCallout callout) { soundCallout_ = std::move(callout); }
  void playSound(int32_t sound) const;
  int32_t hideSound = 7;
  int32_t showSound = 6;
  int32_t buttonClickSound = 8;
  int32_t cellClickSound = 9;
  int32_t buttonHoverSound = 10;

  // ---- icons ----
  void setIconCallout(IconCallout callout) { iconCallout_ = std::move(callout); }
  const IconCallout& iconCallout() const { return iconCallout_; }

 private:
  CDlgMgr() = default;
  ~CDlgMgr();
  int32_t keyWalk(uint32_t key, bool down);
  void dispose(CDlgBase* dialog);
  void freePending();
  void dropName(CDlgBase* dialog);
  // The dialog when it is still registered, else null.
  CDlgBase* live(CDlgBase* dialog) const { return isRegistered(dialog) ? dialog : nullptr; }

  std::vector<CDlgBase*> topMostDialogs_;
  std::vector<CDlgBase*> normalDialogs_;
  CDlgBase* popupDialog_ = nullptr;
  SoundCallout soundCallout_;
  IconCallout iconCallout_;
  std::map<std::string, CDlgBase*> namedDialogs_;
  int32_t busyDepth_ = 0;
  std::vector<CDlgBase*> pendingDelete_;
};

}  // namespace orvix::engine
