// The chat shortcut page: the texts, their edit boxes and "chatconfig".
#include "client/hud/settings/chat_config.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <utility>

#include "client/config/config_document.h"
#include "client/data/string_res.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "platform/codepage.h"
#include "settings_text.h"

namespace client::hud {
namespace {

// A local static is built at first use, so the hook can be set during start-up regardless of
// initialisation order. All instances of the page share it.
std::function<void()>& saveHook() {
  static std::function<void()> save;
  return save;
}

}  // namespace

// Replaces the former hook. An empty function is allowed and turns the call off, since
// ProcessMsg() tests the hook before calling it.
void CDlgSystem_ChatConfig::setSaveUserConfig(std::function<void()> save) {
  saveHook() = std::move(save);
}

CDlgSystem_ChatConfig::~CDlgSystem_ChatConfig() = default;

void CDlgSystem_ChatConfig::onInitDlg() {
  btnDefault_ = findCtrl("chatconfig.button.default");
  btnBack_ = findCtrl("chatconfig.button.back");
  btnSave_ = findCtrl("chatconfig.button.save");
  for (int i = 0; i < kTexts; ++i) {
    const std::string name = "chatconfig.edit.key" + std::to_string(i);
    // A missing control, or one that is not an edit box, leaves a null entry, which the later
    // loops skip.
    keyEdits_[static_cast<size_t>(i)] =
        dynamic_cast<orvix::engine::GUI_edit*>(findCtrl(name.c_str()));
  }
}

const std::string& CDlgSystem_ChatConfig::getChatText(int index) const {
  // Returned by reference for an index out of range, so it has to outlive the call.
  static const std::string none;
  return index >= 0 && index < kTexts ? chatTexts_[static_cast<size_t>(index)] : none;
}

// Overwrites whatever is typed in the boxes with the stored texts.
void CDlgSystem_ChatConfig::showTexts() {
  for (int i = 0; i < kTexts; ++i) {
    orvix::engine::GUI_edit* edit = keyEdits_[static_cast<size_t>(i)].get();
    if (edit == nullptr) continue;
    edit->setCaption(chatTexts_[static_cast<size_t>(i)].c_str());
    edit->setLayoutDirty(true);
  }
}

void CDlgSystem_ChatConfig::Show(bool show, bool withSound) {
  // Filling the boxes at each opening drops edits that were left unsaved the last time.
  if (show)
    showTexts();
  else
    OnResize(true);
  CDlgSingleton::Show(show, withSound);
}

void CDlgSystem_ChatConfig::readConfig(const TiXmlElement* element) {
  if (element == nullptr) return;
  // Starts at 0, so a first child without an id is text 0. With the ids "2", none and "x", the
  // first two children both set text 2, and the third makes id -1 and is skipped, as are children
  // without an id after it.
  int id = 0;
  for (const TiXmlElement* chat = element->FirstChildElement("chat"); chat != nullptr;
       chat = chat->NextSiblingElement("chat")) {
    // A child without an id takes the previous child's.
    const char* idText = chat->Attribute("id");
    if (idText != nullptr && !config::parseInteger(idText, id)) id = -1;
    const char* value = chat->Attribute("value");
    if (id < 0 || id >= kTexts) {
      orvix::kernel::LogInfo(
          "[CDlgSystem_ChatConfig::readConfig] chat id %d outside 0..%d, skipped.\r\n", id,
          kTexts - 1);
      continue;
    }
    // A child without a value leaves its text as it was, but its id still counts for the next
    // child.
    if (value == nullptr) continue;
    // The same code page goes through the conversion too: bytes invalid
    // in it become replacement characters instead of text that the next
    // save would write out as a different text.
    bool cut = false;
    // A text over the limit is stored in its cut form; the flag serves only the log line.
    chatTexts_[static_cast<size_t>(id)] = textFromElement(*chat, value, kMaxTextUnits, &cut);
    if (cut)
      orvix::kernel::LogInfo(
          "[CDlgSystem_ChatConfig::readConfig] chat %d longer than %zu characters, cut.\r\n", id,
          kMaxTextUnits);
  }
  showTexts();
}

// Appends one child per text with its id written out. Children already in the element are not
// removed, so it should hold no "chat" yet. InsertEndChild() stores a copy, which is why a local
// element will do.
void CDlgSystem_ChatConfig::writeConfig(TiXmlElement* element) const {
  if (element == nullptr) return;
  for (int i = 0; i < kTexts; ++i) {
    TiXmlElement chat("chat");
    chat.SetAttribute("id", i);
    chat.SetAttribute("value", textForFile(chatTexts_[static_cast<size_t>(i)]).c_str());
    element->InsertEndChild(chat);
  }
}

int32_t CDlgSystem_ChatConfig::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  const orvix::engine::Widget* closeButton =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  // The clicked control is known to be non-null here, so a button missing from the layout matches
  // nothing.
  if ((closeButton != nullptr && control == closeButton) || control == btnBack_.get()) {
    Show(false, true);
    return 2;
  }
  if (control == btnSave_.get()) {
    // The boxes are copied before the hook runs, so that a writeConfig() made from it sees the new
    // texts. A text without a box keeps its value.
    for (int i = 0; i < kTexts; ++i)
      if (const orvix::engine::GUI_edit* edit = keyEdits_[static_cast<size_t>(i)].get())
        chatTexts_[static_cast<size_t>(i)] = edit->getCaption();
    if (saveHook()) saveHook()();
    Show(false, true);
    return 2;
  }
  if (control == btnDefault_.get()) {
    // Only the boxes: the texts change on "save".
    for (int i = 0; i < kTexts; ++i) {
      orvix::engine::GUI_edit* edit = keyEdits_[static_cast<size_t>(i)].get();
      if (edit == nullptr) continue;
      char key[32];
      std::snprintf(key, sizeof key, "DEFAULT_CHAT_%d", i);
      // Leaving with "back" afterwards undoes this, because Show() refills the boxes from the
      // stored texts.
      edit->setCaption(cvdata::StringRes::instance().getString(key));
      edit->setLayoutDirty(true);
    }
    return 2;
  }
  return 0;
}

}  // namespace client::hud
