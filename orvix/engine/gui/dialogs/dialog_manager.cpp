// The dialog manager: lists, event and key routing, closing, the popup,
// the destroy operations and the script dialogs' files.
#include "orvix/engine/gui/dialog_manager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "layout_file.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

bool isClass(const Widget* widget, const char* name) {
  const char* className = widget->GetClassName();
  return className != nullptr && std::strcmp(className, name) == 0;
}

}  // namespace

CDlgMgr& CDlgMgr::instance() {
  static CDlgMgr manager;
  return manager;
}

CDlgMgr::~CDlgMgr() = default;

CDlgMgr::BusyScope::BusyScope(CDlgMgr& manager) : manager_(manager) { ++manager_.busyDepth_; }

CDlgMgr::BusyScope::~BusyScope() {
  if (--manager_.busyDepth_ == 0) manager_.freePending();
}

void CDlgMgr::freePending() {
  // Freeing one dialog may run code that destroys another: hold the
  // deletions back again until the list is empty.
  while (!pendingDelete_.empty()) {
    std::vector<CDlgBase*> pending;
    pending.swap(pendingDelete_);
    ++busyDepth_;
    for (CDlgBase* dialog : pending) delete dialog;
    --busyDepth_;
  }
}

bool CDlgMgr::isRegistered(const CDlgBase* dialog) const {
  if (dialog == nullptr) return false;
  return std::find(topMostDialogs_.begin(), topMostDialogs_.end(), dialog) !=
             topMostDialogs_.end() ||
         std::find(normalDialogs_.begin(), normalDialogs_.end(), dialog) != normalDialogs_.end();
}

CDlgBase* CDlgMgr::liveDialog(CDlgBase* dialog, uint64_t serial) const {
  if (!isRegistered(dialog)) return nullptr;
  return dialog->serial() == serial ? dialog : nullptr;
}

void CDlgMgr::registerDialog(CDlgBase* dialog, bool topMost) {
  if (dialog == nullptr) return;
  (topMost ? topMostDialogs_ : normalDialogs_).push_back(dialog);
}

void CDlgMgr::removeDialog(CDlgBase* dialog) {
  if (dialog == nullptr) return;
  if (popupDialog_ == dialog) popupDialog_ = nullptr;
  auto& list = dialog->isTopMost() ? topMostDialogs_ : normalDialogs_;
  const auto found = std::find(list.begin(), list.end(), dialog);
  if (found != list.end()) list.erase(found);
}

void CDlgMgr::dropName(CDlgBase* dialog) {
  for (auto it = namedDialogs_.begin(); it != namedDialogs_.end();)
    it = it->second == dialog ? namedDialogs_.erase(it) : std::next(it);
}

void CDlgMgr::forgetDialog(CDlgBase* dialog) {
  if (popupDialog_ == dialog) popupDialog_ = nullptr;
  std::erase(topMostDialogs_, dialog);
  std::erase(normalDialogs_, dialog);
  std::erase(pendingDelete_, dialog);
  dropName(dialog);
}

void CDlgMgr::dispose(CDlgBase* dialog) {
  if (dialog == nullptr) return;
  if (std::find(pendingDelete_.begin(), pendingDelete_.end(), dialog) != pendingDelete_.end())
    return;
  // Out of every list at once; freed when no manager call is running.
  forgetDialog(dialog);
  if (busyDepth_ > 0)
    pendingDelete_.push_back(dialog);
  else
    delete dialog;
}

void CDlgMgr::destroyDialog(CDlgBase* dialog) {
  if (dialog == nullptr) return;
  BusyScope busy(*this);
  removeDialog(dialog);
  dropName(dialog);
  dispose(dialog);
}

void CDlgMgr::destroyDialogByName(const char* name) {
  if (name == nullptr) return;
  BusyScope busy(*this);
  const auto found = namedDialogs_.find(name);
  if (found == namedDialogs_.end()) return;
  CDlgBase* dialog = found->second;
  dialog->OnDestroy();
  destroyDialog(dialog);
  namedDialogs_.erase(name);
}

CDlgBase* CDlgMgr::findDialogByName(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto found = namedDialogs_.find(name);
  return found != namedDialogs_.end() ? found->second : nullptr;
}

void CDlgMgr::registerName(CDlgBase* dialog) {
  if (dialog == nullptr || dialog->getWindow() == nullptr) return;
  const char* name = dialog->getWindow()->GetObjectName();
  namedDialogs_[name != nullptr ? name : ""] = dialog;
}

void CDlgMgr::setPopupDialog(CDlgBase* dialog) {
  if (dialog == popupDialog_) return;
  BusyScope busy(*this);
  if (popupDialog_ != nullptr && popupDialog_->isShow()) {
    CDlgBase* old = popupDialog_;
    popupDialog_ = nullptr;
    old->Show(false, false);
  }
  popupDialog_ = dialog;
}

bool CDlgMgr::isTopMostShown() const {
  return std::any_of(topMostDialogs_.begin(), topMostDialogs_.end(),
                     [](const CDlgBase* dialog) { return dialog->isShow(); });
}

void CDlgMgr::playSound(int32_t sound) const {
  if (soundCallout_) soundCallout_(sound);
}

int32_t CDlgMgr::onGUIEvent(GUIEvent* event) {
  if (event == nullptr || !event->widget) return 0;
  BusyScope busy(*this);
  orvix::utils::AutoRef<Widget> widget(event->widget);
  const char* name = widget->GetObjectName();
  if (orvix::kernel::getScriptListenerRegistry().onGUIEvent(name != nullptr ? name : "", event))
    return 2;
  CDlgBase* dialog = live(widget->getOwnerDialog());
  const uint32_t type = event->type;
  if (type == kEventMouseLeave || type == kEventDragStart) CDlgPrompt::hidePrompt();
  switch (type) {
    case kEventClick:
    case kEventRightClick:
    case kEventDoubleClick:
    case kEventDrop:
    case kEventDragStart:
    case kEventDragReleased:
    case kEventRightDown:
    case kEventLeftDown:
      if (popupDialog_ != nullptr && popupDialog_ != dialog) popupDialog_->Show(false, false);
      break;
    default: break;
  }
  if (type == kEventClick && isClass(widget.get(), "GUI_button"))
    playSound(widget->getClickSound() != 0 ? widget->getClickSound() : buttonClickSound);
  if (type == kEventClick && isClass(widget.get(), "GUI_cell")) playSound(cellClickSound);
  if (type == kEventMouseEnter) {
    if (isClass(widget.get(), "GUI_button")) playSound(buttonHoverSound);
    if (dialog == nullptr) {
      if (widget->getPromptW().empty()) {
        CDlgPrompt::hidePrompt();
        return 0;
      }
      SuPrompt content;
      widget->getScreenRect(content.rect);
      content.addWString(widget->getPromptW());
      CDlgPrompt::showPrompt(content, CDlgPrompt::kHoverDelay);
      return 0;
    }
    dialog->setPromptTarget(widget.get(), static_cast<int32_t>(event->data1),
                            static_cast<int32_t>(event->data2));
    CDlgPrompt::schedulePrompt(widget.get(), CDlgPrompt::kHoverDelay);
    return 2;
  }
  if (dialog == nullptr) return 0;
  if (dialog->ProcessMsg(event) == 2) return 2;
  if ((type == kEventRightClick || type == kEventDoubleClick) &&
      widget.get() == dialog->getWindow() && !dialog->getAlwaysShow() && live(dialog)) {
    dialog->Show(false, true);
    return 2;
  }
  if (type == kEventDrop && event->data1Widget) {
    if (CDlgBase* source = live(event->data1Widget->getOwnerDialog()))
      source->onDragItemFromHere(event->data1Widget.get(), widget.get(),
                                 static_cast<uint16_t>(event->data2 & 0xFFFFu),
                                 static_cast<uint16_t>(event->data2 >> 16));
  }
  return 2;
}

int32_t CDlgMgr::keyWalk(uint32_t key, bool down) {
  if (!DialogGuiRoot().isShown()) return 0;
  BusyScope busy(*this);
  const std::vector<CDlgBase*> topMost(topMostDialogs_.rbegin(), topMostDialogs_.rend());
  bool anyShown = false;
  for (CDlgBase* dialog : topMost) {
    if (!isRegistered(dialog) || !dialog->isShow()) continue;
    anyShown = true;
    const int32_t answer = down ? dialog->ProcessKeyDown(key) : dialog->ProcessKeyUp(key);
    if (answer != 0) return answer;
  }
  if (anyShown) return 2;
  const std::vector<CDlgBase*> normal(normalDialogs_);
  for (CDlgBase* dialog : normal) {
    if (!isRegistered(dialog) || !dialog->isShow() || !dialog->isKeyInput()) continue;
    const int32_t answer = down ? dialog->ProcessKeyDown(key) : dialog->ProcessKeyUp(key);
    if (answer != 0) return answer;
  }
  return 0;
}

int32_t CDlgMgr::onKeyDown(uint32_t key) { return keyWalk(key, true); }
int32_t CDlgMgr::onKeyUp(uint32_t key) { return keyWalk(key, false); }

bool CDlgMgr::closeTopDialog() {
  BusyScope busy(*this);
  Manager& root = DialogGuiRoot();
  for (int32_t z = kLayerCount - 1; z >= 0; --z) {
    const Container::Layer layer = root.getLayer(z);
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
      CDlgBase* dialog = live((*it)->getOwnerDialog());
      if (dialog == nullptr || !dialog->isShow() || dialog->getAlwaysShow()) continue;
      dialog->OnDismiss();
      if (live(dialog)) dialog->Show(false, true);
      return true;
    }
  }
  return false;
}

void CDlgMgr::relayoutAll() {
  BusyScope busy(*this);
  std::vector<CDlgBase*> all(topMostDialogs_);
  all.insert(all.end(), normalDialogs_.begin(), normalDialogs_.end());
  for (CDlgBase* dialog : all)
    if (isRegistered(dialog)) dialog->OnResize(true);
}

void CDlgMgr::destroyAll() {
  BusyScope busy(*this);
  // Dialogs that hooks create meanwhile are registered too: go on until
  // both lists are empty.
  while (!normalDialogs_.empty() || !topMostDialogs_.empty()) {
    std::vector<CDlgBase*> all(normalDialogs_);
    all.insert(all.end(), topMostDialogs_.begin(), topMostDialogs_.end());
    for (CDlgBase* dialog : all) {
      if (!isRegistered(dialog)) continue;
      dialog->OnDestroy();
      dispose(dialog);
    }
  }
}

void CDlgMgr::destroyShownTopMost() {
  BusyScope busy(*this);
  const std::vector<CDlgBase*> topMost(topMostDialogs_);
  for (CDlgBase* dialog : topMost) {
    if (!isRegistered(dialog) || !dialog->isShow()) continue;
    dialog->OnDestroy();
    dispose(dialog);
  }
}

CDlgBase* CDlgMgr::LoadGUI(const char* file, bool multiInstance) {
  const char* path = file != nullptr ? file : "";
  BusyScope busy(*this);
  TiXmlDocument document;
  if (ReadLayoutDocument(file, document) == LayoutRead::kOpenFailed) {
    LogError("CDlgMgr::LoadGUI(%s),open failed.\r\n", path);
    return nullptr;
  }
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) {
    LogError("CDlgMgr::LoadGUI(%s),no root element.\r\n", path);
    return nullptr;
  }
  if (root->Attribute("parent") == nullptr) {
    LayoutFolderScope folder(file);
    CDlgBase* dialog = nullptr;
    bool created = false;
    const char* id = root->Attribute("id");
    if (!multiInstance && id != nullptr) dialog = live(findDialogByName(id));
    if (dialog != nullptr) {
      dialog->setReloading(true);
    } else {
      dialog = new CDlgLua();
      created = true;
      if (multiInstance) dialog->setMultiInstance(true);
    }
    const bool loaded = dialog->loadFromDocument(document);
    // The merge is over: later controls of the same name take the GUI
    // manager's path again.
    dialog->setReloading(false);
    if (loaded) return dialog;
    if (created) dispose(dialog);
    return nullptr;
  }
  for (TiXmlElement* element = root; element != nullptr; element = element->NextSiblingElement()) {
    const char* parentName = element->Attribute("parent");
    const char* shownName = parentName != nullptr ? parentName : "";
    orvix::kernel::AutorefObject object;
    if (parentName != nullptr) object = q5Kernel_FindObject(parentName);
    auto* parent = dynamic_cast<Container*>(object.get());
    if (parent == nullptr) {
      LogError("CDlgMgr::LoadGUI(%s), can't find parent<%s>\r\n", path, shownName);
      continue;
    }
    CDlgBase* owner = live(parent->getOwnerDialog());
    if (owner == nullptr) {
      LogError("CDlgMgr::LoadGUI(%s), parent<%s> ownerdlg is null.\r\n", path, shownName);
      continue;
    }
    owner->setReloading(true);
    owner->readCtrl(element, parent);
    owner->setReloading(false);
  }
  return nullptr;
}

CDlgBase* CDlgMgr::createDlgLua(const char* name, const char* caption, const char* prompt,
                                const int32_t values[4], const uint32_t flags[4], int32_t windowz,
                                bool movable, bool topMost) {
  BusyScope busy(*this);
  auto* dialog = new CDlgLua();
  dialog->setTopMostFlag(topMost);
  DlgCtrlDetail* entry =
      dialog->createCtrl("window", caption, name, prompt, values, flags, nullptr, windowz);
  if (entry == nullptr || dialog->getWindow() == nullptr) {
    delete dialog;
    return nullptr;
  }
  dialog->getWindow()->setMovable(movable);
  registerDialog(dialog, topMost);
  registerName(dialog);
  return dialog;
}

void CDlgMgr::report() const {
  LogInfo("CDlgMgr::Dialog count=%d.\r\n", static_cast<int32_t>(dialogCount()));
}

}  // namespace orvix::engine
