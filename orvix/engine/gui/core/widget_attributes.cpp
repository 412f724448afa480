// The widget's attribute table: nine entries in front of q5Object's table.
#include <cstring>
#include <memory>

#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {
namespace {

using orvix::kernel::AttribAccessor;
using orvix::kernel::PersistentAttribAccessor;
using orvix::kernel::q5Object;

std::vector<std::unique_ptr<orvix::kernel::AttribAccessorBase>>& ownedEntries() {
  static std::vector<std::unique_ptr<orvix::kernel::AttribAccessorBase>> entries;
  return entries;
}

orvix::kernel::ScriptInterfaceBase& baseTable() {
  return q5Object::q5Object_ScriptInterface::Instance();
}

}  // namespace

Widget::Widget_ScriptInterface& Widget::Widget_ScriptInterface::Instance() {
  static Widget_ScriptInterface table;
  return table;
}

Widget::Widget_ScriptInterface::Widget_ScriptInterface() {
  using Text = std::string;
  auto add = [this](orvix::kernel::AttribAccessorBase* entry) {
    ownedEntries().emplace_back(entry);
    entries_[count_++] = entry;
  };
  add(new AttribAccessor<Widget, Text>("caption", "", &Widget::setCaptionText,
                                       &Widget::captionText));
  add(new PersistentAttribAccessor<Widget, Text>("prompt", "", &Widget::setPromptText,
                                                 &Widget::getPrompt, Text()));
  add(new PersistentAttribAccessor<Widget, int32_t, int32_t, int32_t>(
      "capalignH", "", &Widget::setCapAlignH, &Widget::getCapAlignH, 2));
  add(new PersistentAttribAccessor<Widget, int32_t, int32_t, int32_t>(
      "capalignV", "", &Widget::setCapAlignV, &Widget::getCapAlignV, 2));
  add(new PersistentAttribAccessor<Widget, Text>("font", "", &Widget::setFontText,
                                                 &Widget::fontText, Text("labelfont")));
  add(new PersistentAttribAccessor<Widget, int32_t, bool, bool>("enable", "", &Widget::setEnable,
                                                                &Widget::isEnabled, 1));
  add(new PersistentAttribAccessor<Widget, int32_t, bool, bool>(
      "autoCutCaption", "", &Widget::setAutoCutCaption, &Widget::getAutoCutCaption, 1));
  add(new PersistentAttribAccessor<Widget, int32_t, bool, bool>("show", "", &Widget::setShow,
                                                                &Widget::isShown, 1));
  add(new PersistentAttribAccessor<Widget, int32_t, int32_t, int32_t>(
      "windowz", "", &Widget::setWindowZ, &Widget::getWindowZ, 3));
}

int32_t Widget::Widget_ScriptInterface::GetAttribCount() {
  return count_ + baseTable().GetAttribCount();
}

orvix::kernel::AttribAccessorBase* Widget::Widget_ScriptInterface::GetAttribAccessor(
    const char* name) {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < count_; ++i)
    if (std::strcmp(entries_[i]->name(), name) == 0) return entries_[i];
  return baseTable().GetAttribAccessor(name);
}

orvix::kernel::AttribAccessorBase* Widget::Widget_ScriptInterface::GetAttribAccessorAt(
    int32_t index) {
  if (index < 0) return nullptr;
  if (index < count_) return entries_[index];
  return baseTable().GetAttribAccessorAt(index - count_);
}

}  // namespace orvix::engine
