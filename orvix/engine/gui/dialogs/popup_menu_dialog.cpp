// The context menu dialog: entries, popping up at a point, the choice and
// its callbacks, tooltips per entry, and the entry template.
#include "orvix/engine/gui/popup_menu_dialog.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstring>

#include "layout_file.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::kernel::LogError;

// Constant initialization puts the zero here before any dynamic initializer runs, so it cannot
// overwrite what the allocation below stores through the pointer.
uint32_t CDlgPopMenu::slot = 0;

namespace {

// The bool carries no information; initializing it is what runs the slot allocation during static
// initialization.
const bool g_popMenuSlot = [] {
  CDlgSingleton::allocRegistrySlot(&CDlgPopMenu::slot);
  return true;
}();

}  // namespace

CDlgPopMenu::CDlgPopMenu() = default;

CDlgPopMenu::~CDlgPopMenu() {
  items_.clear();
  luaCallback_.reset();
}

CDlgPopMenu* CDlgPopMenu::instance() { return instanceOf<CDlgPopMenu>(); }

bool CDlgPopMenu::OnCreate(bool /*show*/, bool /*topMost*/) {
  // The window is only 1 by 1 at the origin. Popup later moves it but leaves its size alone, since
  // the entries bring their own rectangles.
  const int32_t one[4] = {0, 0, 1, 1};
  const uint32_t none[4] = {0, 0, 0, 0};
  createCtrl("window", "", "", "", one, none, nullptr, 5);
  if (GUI_window* window = getWindow()) {
    window->setCloseButtonVisible(false);
    window->setHelpButtonVisible(false);
    window->setStyle("null");
  }
  setTopMostFlag(true);
  CDlgMgr::instance().registerDialog(this, true);
  return true;
}

void CDlgPopMenu::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  // Hiding gives up the popup place only when the menu holds it.
  CDlgMgr& manager = CDlgMgr::instance();
  // Showing takes the popup place over without asking who holds it.
  if (show)
    manager.setPopupDialog(this);
  else if (manager.getPopupDialog() == this)
    manager.setPopupDialog(nullptr);
}

// Builds one entry from the loaded template and falls back to a plain button with the "list" style
// when there is no template or readCtrl gives no widget. Null comes back only when the fallback
// fails too.
Widget* CDlgPopMenu::makeEntryButton(const char* caption, int32_t y, int32_t width) {
  if (templateRoot_ != nullptr) {
    // Each entry is a fresh control of its own automatic name: a name in
    // the template would give every entry the same control and key.
    TiXmlElement copy(*templateRoot_);
    copy.RemoveAttribute("id");
    if (DlgCtrlDetail* entry = readCtrl(&copy, nullptr); entry != nullptr && entry->widget) {
      Widget* button = entry->widget.get();
      button->setCaption(caption);
      const int32_t rect[4] = {0, y, width, kEntryHeight};
      button->setRect(rect);
      return button;
    }
  }
  const int32_t values[4] = {0, y, width, kEntryHeight};
  const uint32_t flags[4] = {0, 0, 0, 0};
  DlgCtrlDetail* entry = createCtrl("button", caption, "", "", values, flags, nullptr, 3);
  if (entry == nullptr || !entry->widget) return nullptr;
  entry->widget->setStyle("list");
  return entry->widget.get();
}

// Drops entries, width and both callbacks but keeps the template, so one loadTemplate serves every
// later menu. The controls must be deleted before items_ is cleared, because the loop finds them
// through the items.
void CDlgPopMenu::reset() {
  // Out of the interface and out of the dialog's control table, which
  // would otherwise keep every old entry of every use alive.
  for (auto& [name, item] : items_)
    if (item.button) delCtrl(item.button.get());
  items_.clear();
  maxWidth_ = 0;
  callback_ = nullptr;
  luaCallback_.reset();
}

void CDlgPopMenu::Reset() { instance()->reset(); }

void CDlgPopMenu::AddMenuItem(const char* caption, uint32_t id, bool enabled, bool /*flag*/,
                              const SuPrompt* prompt) {
  CDlgPopMenu* menu = instance();
  const char* text = caption != nullptr ? caption : "";
  // Entries stack downwards by count: with two already present, the third starts at 2 *
  // kEntryHeight.
  const int32_t y = kEntryHeight * static_cast<int32_t>(menu->items_.size());
  // The width comes from the byte count, not from measured text: a 10-byte caption gets 10 *
  // kPixelsPerByte even if those bytes encode fewer characters.
  const int32_t width = kPixelsPerByte * static_cast<int32_t>(std::strlen(text));
  if (width > menu->maxWidth_) menu->maxWidth_ = width;
  Widget* button = menu->makeEntryButton(text, y, width);
  if (button == nullptr) return;
  const char* name = button->GetObjectName();
  const std::string key = name != nullptr ? name : "";
  MenuItem item;
  item.button = button;
  item.enabled = enabled;
  item.id = id;
  if (prompt != nullptr) item.prompt = *prompt;
  // The control's name is the key by which ProcessMsg and OnPrompt find the entry again. A second
  // control of the same name would replace the first item instead of adding one.
  menu->items_[key] = std::move(item);
}

// Places the menu at the point and shows it; a menu without entries is not shown at all.
void CDlgPopMenu::Popup(int32_t x, int32_t y) {
  CDlgPopMenu* menu = instance();
  if (menu->items_.empty()) return;
  const int64_t height = static_cast<int64_t>(kEntryHeight) * menu->items_.size();
  const GUIManager& root = GUIManager::instance();
  const int64_t screenWidth = root.getWidth(), screenHeight = root.getHeight();
  // The sums are done in 64 bits so that a point near the int32_t limit plus the menu's size
  // cannot overflow.
  int64_t left = x, top = y;
  // A menu that would cross the right edge opens to the left of the point. With a screen 800 wide,
  // a menu 120 wide and x at 750, 870 exceeds 800 and left becomes 630. The vertical case below
  // works the same way with the height.
  if (left < 0)
    left = 0;
  else if (left + menu->maxWidth_ > screenWidth)
    left -= menu->maxWidth_;
  if (top < 0)
    top = 0;
  else if (top + height > screenHeight)
    top -= height;
  menu->SetPosition(static_cast<int32_t>(left), static_cast<int32_t>(top));
  for (auto& [name, item] : menu->items_) {
    Widget* button = item.button.get();
    if (button == nullptr) continue;
    button->setEnable(item.enabled);
    // The widest caption is known only once all entries are added, so the narrower buttons are
    // stretched to it here and not in AddMenuItem.
    if (menu->maxWidth_ > button->getWidth()) {
      const int32_t rect[4] = {button->getX(), button->getY(), menu->maxWidth_,
                               button->getHeight()};
      button->setRect(rect);
    }
  }
  menu->Show(true, true);
}

// Any Lua value is accepted here; ProcessMsg checks that it is a function just before calling it.
// It stays set over several popups until reset or another call replaces it.
void CDlgPopMenu::SetLuaCallback(const luabind::adl::object& function) {
  instance()->luaCallback_ = std::make_unique<luabind::adl::object>(function);
}

void CDlgPopMenu::setCallback(Callback callback) { instance()->callback_ = std::move(callback); }

bool CDlgPopMenu::isShown() { return isShowOf<CDlgPopMenu>(); }

// Looks the dialog up by its slot and does nothing when the slot holds none.
void CDlgPopMenu::hide() {
  if (CDlgSingleton* menu = slotDialog(slot)) menu->Show(false, true);
}

// A file that cannot be opened leaves the former template in use. A document without a root
// element replaces it, and entries then come from the built-in button.
bool CDlgPopMenu::loadTemplate(const char* path) {
  TiXmlDocument document;
  if (ReadLayoutDocument(path, document) == LayoutRead::kOpenFailed) {
    LogError("CDlgPopMenu::loadTemplate(%s),open failed.\r\n", path != nullptr ? path : "");
    return false;
  }
  CDlgPopMenu* menu = instance();
  menu->templateDoc_ = document;
  // The root must be taken from the member copy: a pointer into the local document would dangle
  // after the return.
  menu->templateRoot_ = menu->templateDoc_.FirstChildElement();
  if (menu->templateRoot_ == nullptr) {
    LogError("CDlgPopMenu::loadTemplate(%s),no root element.\r\n", path);
    return false;
  }
  return true;
}

// Returns 0 for everything but a left press on a known entry, and 2 once the choice has been
// carried out and the menu hidden.
int32_t CDlgPopMenu::ProcessMsg(GUIEvent* event) {
  if (event == nullptr || event->type != kEventLeftDown || !event->widget) return 0;
  const char* name = event->widget->GetObjectName();
  const auto found = items_.find(name != nullptr ? name : "");
  if (found == items_.end()) return 0;
  // Read before the callbacks run, because a Reset inside one of them clears items_ and
  // invalidates the iterator.
  const uint32_t id = found->second.id;
  // The callbacks may change the menu: they run on copies.
  const Callback callback = callback_;
  if (callback) callback(id);
  // Tested after the native callback has returned, so a Reset made there also drops the Lua call.
  if (luaCallback_ && luaCallback_->is_valid() && luabind::type(*luaCallback_) == LUA_TFUNCTION) {
    const luabind::adl::object function = *luaCallback_;
    // A failing script is logged; the menu still hides.
    orvix::script::ScriptCall("CDlgPopMenu::ProcessMsg",
                              [&](lua_State*) { luabind::call_function<void>(function, id); });
  }
  hide();
  return 2;
}

// Hands over only the prompt's lines. False means there is nothing to show: a null argument, a
// control that is no entry, or an entry without lines.
bool CDlgPopMenu::OnPrompt(Widget* control, SuPrompt* content) {
  if (control == nullptr || content == nullptr) return false;
  const char* name = control->GetObjectName();
  const auto found = items_.find(name != nullptr ? name : "");
  if (found == items_.end() || found->second.prompt.lines.empty()) return false;
  content->lines = found->second.prompt.lines;
  return true;
}

namespace {

void scriptAddMenuItem(const char* caption, uint32_t id, bool enabled, bool flag,
                       const SuPrompt* prompt) {
  CDlgPopMenu::AddMenuItem(caption, id, enabled, flag, prompt);
}
// Registered under the same Lua name as the function above, which makes the prompt argument
// optional for scripts: luabind picks the overload that fits the arguments.
void scriptAddMenuItemPlain(const char* caption, uint32_t id, bool enabled, bool flag) {
  CDlgPopMenu::AddMenuItem(caption, id, enabled, flag, nullptr);
}

}  // namespace

void registerPopMenuScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerPopMenuScripts")) return;
  using luabind::def;
  // The functions sit in the class scope, so scripts call them without an object, as in
  // CDlgPopMenu.Reset(). luabind needs the base class CDlgSingleton registered in the state
  // beforehand. Note that loadTemplate goes by the name SetPopMenuTemplate in Lua.
  luabind::module(
      L)[luabind::class_<CDlgPopMenu, CDlgSingleton>("CDlgPopMenu")
             .scope[def("Reset", &CDlgPopMenu::Reset), def("AddMenuItem", &scriptAddMenuItem),
                    def("AddMenuItem", &scriptAddMenuItemPlain), def("Popup", &CDlgPopMenu::Popup),
                    def("SetLuaCallback", &CDlgPopMenu::SetLuaCallback),
                    def("SetPopMenuTemplate", &CDlgPopMenu::loadTemplate)]];
}

}  // namespace orvix::engine
