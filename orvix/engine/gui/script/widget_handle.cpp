// The script class "GUIWidget": the members every widget answers, and those
// that view the widget as one control class. A handle that is empty, whose
// widget has died, or whose widget is of another class gives the neutral
// answers (0, false, "", nil, an empty handle, a zero record) and changes
// nothing.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <cstdint>
#include <string>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/node.h"
#include "orvix/math/vector4i.h"
#include "script/lua_manager.h"

#include "direct_property.h"

namespace orvix::engine {

using orvix::math::Vector4i;
using orvix::utils::AutoRef;

// Binds the "GUIWidget" handle to scripts as one flat class, whose prefixed members each act on
// one kind of control. A typical function locks the handle's widget, casts it where a control
// class is needed, and forwards one call; the local reference keeps the widget alive meanwhile.
// Rectangles, borders and colour records cross the border as four-integer vectors, packed colours
// as one number. Layout changes go through the owner dialog's record and are followed by a
// relayout. Registration collects the members in parts, commits the class, and only then installs
// the direct properties. Equality compares the widgets, so two empty or dead handles are equal.
bool GUIWidget::operator==(const GUIWidget& other) const {
  return widget().get() == other.widget().get();
}

namespace {

// The handle's widget viewed as class T: empty when the handle names no
// living widget or one of another class.
template <class T>
AutoRef<T> as(const GUIWidget& handle) {
  const AutoRef<Widget> widget = handle.widget();
  // A failed cast gives an empty reference, which the callers treat just like a dead handle. The
  // result holds its own reference, so the widget stays alive after the local one ends.
  return AutoRef<T>(dynamic_cast<T*>(widget.get()));
}

// Together with fill this fixes the order used throughout: x, y, z, w stand for elements 0, 1, 2,
// 3. Changing one without the other would mix up values on a read followed by a write.
Vector4i record(const int32_t values[4]) {
  return Vector4i(values[0], values[1], values[2], values[3]);
}
Vector4i zeroRecord() { return Vector4i(0, 0, 0, 0); }
void fill(const Vector4i& source, int32_t values[4]) {
  values[0] = source.x;
  values[1] = source.y;
  values[2] = source.z;
  values[3] = source.w;
}

// Text of a script value that may be nil: "" for anything but a string or
// a number.
std::string textOf(const luabind::object& value) {
  const int type = luabind::type(value);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
  // The conversion works on a pushed copy because lua_tolstring turns a number into a string in
  // its stack slot. The text is copied with its length before the pop, since Lua may free it
  // afterwards and it may contain zero bytes.
  value.push(value.interpreter());
  size_t length = 0;
  const char* text = lua_tolstring(value.interpreter(), -1, &length);
  std::string result = text != nullptr ? std::string(text, length) : std::string();
  lua_pop(value.interpreter(), 1);
  return result;
}

// A script value made in the state the scripts run in (nil without one).
template <class T>
luabind::object scriptValue(const T& value) {
  // Property getters receive no Lua state, so the value is made in the manager's current one.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  return L != nullptr ? luabind::object(L, value) : luabind::object();
}

// Takes one byte out of a packed colour: for 0xFF8000FF, shift 24 gives 255, shift 16 gives 128,
// shift 8 gives 0 and shift 0 gives 255.
uint8_t byteOf(uint32_t packed, int shift) {
  return static_cast<uint8_t>((packed >> shift) & 0xFF);
}
// Red is the highest byte and alpha the lowest, so (255, 128, 0, 255) becomes 0xFF8000FF. Each
// part keeps only its low eight bits, so 300 would become 44. The cast comes before the shift
// because a byte of 128 or more moved up by 24 does not fit a signed integer.
uint32_t pack(int32_t r, int32_t g, int32_t b, int32_t a) {
  return (static_cast<uint32_t>(r & 0xFF) << 24) | (static_cast<uint32_t>(g & 0xFF) << 16) |
         (static_cast<uint32_t>(b & 0xFF) << 8) | static_cast<uint32_t>(a & 0xFF);
}

// ---- common members ----

void setOwnerPromptDirty(GUIWidget& self, bool dirty) {
  const AutoRef<Widget> widget = self.widget();
  // A widget outside any dialog has no prompt state to mark, so the call then does nothing.
  if (widget && widget->getOwnerDialog() != nullptr)
    widget->getOwnerDialog()->setPromptDirty(dirty);
}

std::string caption(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return std::string();
  // The widget gets the chance to prepare its caption before it is read; reading first could
  // return text from before that step.
  widget->prepareCaption();
  return widget->getCaption();
}
void setCaption(GUIWidget& self, const std::string& text) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setCaption(text.c_str());
}

std::string prompt(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getPrompt() : std::string();
}
void setPrompt(GUIWidget& self, const std::string& text) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setPrompt(text.c_str());
}

std::string exInfo(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getExInfo() : std::string();
}
// Takes a raw script value instead of a string so that nil is accepted: textOf turns it into "",
// which clears the text.
void setExInfo(GUIWidget& self, const luabind::object& text) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setExInfo(textOf(text));
}

std::string styleName(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  // A widget may have no style at all, which reads as "" just like a dead handle.
  return widget && widget->getStyle() != nullptr ? widget->getStyle()->name : std::string();
}
void setStyleName(GUIWidget& self, const std::string& name) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setStyle(name.c_str());
}

std::string fontName(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getFont() : std::string();
}
void setFontName(GUIWidget& self, const std::string& name) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setFont(name.c_str());
}

// Red, green, blue and alpha are packed with red on top, the same layout setColour takes apart, so
// a value read here can be written back unchanged.
uint32_t colour(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return 0;
  int32_t r = 0, g = 0, b = 0, a = 0;
  widget->getColor(&r, &g, &b, &a);
  return pack(r, g, b, a);
}
void setColour(GUIWidget& self, uint32_t packed) {
  if (const AutoRef<Widget> widget = self.widget())
    widget->setColor(byteOf(packed, 24), byteOf(packed, 16), byteOf(packed, 8), byteOf(packed, 0));
}
// Dropping the lowest byte removes alpha: 0xFF8000FF reads as 0xFF8000. The shifts in setColourRGB
// are therefore 8 lower than those in setColour.
uint32_t colourRGB(const GUIWidget& self) { return colour(self) >> 8; }
// Writes alpha as 255 each time. Reading this property and writing it back is thus no round trip
// for a translucent widget: 0xFF800040 reads as 0xFF8000 and comes back as 0xFF8000FF.
void setColourRGB(GUIWidget& self, uint32_t packed) {
  if (const AutoRef<Widget> widget = self.widget())
    widget->setColor(byteOf(packed, 16), byteOf(packed, 8), byteOf(packed, 0), 255);
}
// Uses the same packing as the main colour, alpha included, so the two can be copied from one to
// the other.
uint32_t outlineColour(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return 0;
  int32_t r = 0, g = 0, b = 0, a = 0;
  widget->getOutlineColor(&r, &g, &b, &a);
  return pack(r, g, b, a);
}
void setOutlineColour(GUIWidget& self, uint32_t packed) {
  if (const AutoRef<Widget> widget = self.widget())
    widget->setOutlineColor(byteOf(packed, 24), byteOf(packed, 16), byteOf(packed, 8),
                            byteOf(packed, 0));
}

// False can mean a hidden widget or a dead handle; a script that needs to tell them apart asks
// IsValid.
bool shown(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget && widget->isVisible();
}
void setShown(GUIWidget& self, bool show) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setVisible(show);
}
bool enabled(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  // Any state but the disabled one counts as enabled. A dead handle reads as not enabled.
  return widget && widget->getState() != kStateDisabled;
}
void setEnabled(GUIWidget& self, bool enable) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setEnable(enable);
}
bool acceptDrag(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget && widget->acceptsDrag();
}
void setAcceptDrag(GUIWidget& self, bool accept) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setAcceptDrag(accept);
}
int32_t windowZ(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getWindowZ() : 0;
}
void setWindowZ(GUIWidget& self, int32_t z) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setWindowZ(z);
}
int32_t capAlignH(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getCapAlignH() : 0;
}
void setCapAlignH(GUIWidget& self, int32_t align) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setCapAlignH(align);
}
int32_t capAlignV(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getCapAlignV() : 0;
}
void setCapAlignV(GUIWidget& self, int32_t align) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setCapAlignV(align);
}

Vector4i border(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? record(widget->getBorder()) : zeroRecord();
}
void setBorder(GUIWidget& self, const Vector4i& value) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return;
  int32_t values[4];
  fill(value, values);
  const int32_t* current = widget->getBorder();
  // An unchanged border returns early, so a script that sets the same border over and over does
  // not mark the widget dirty each time.
  if (values[0] == current[0] && values[1] == current[1] && values[2] == current[2] &&
      values[3] == current[3])
    return;
  widget->setBorder(values);
  // The redraw mark is set here, by the binding, after the new border is in place.
  widget->setDirty(true);
}
Vector4i clipRegion(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? record(widget->getClipRect()) : zeroRecord();
}
// Unlike setBorder this compares nothing and marks nothing itself; each write goes straight to the
// widget.
void setClipRegion(GUIWidget& self, const Vector4i& value) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return;
  int32_t values[4];
  fill(value, values);
  widget->setClipRect(values);
}

// The priority is kept on the scene node, not the widget. A widget without a node, or with a node
// of another kind, gives null; reading then answers 0 and writing is dropped.
Node* sceneNode(const Widget& widget) { return dynamic_cast<Node*>(widget.getNode()); }
int32_t priority(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  const Node* node = widget ? sceneNode(*widget) : nullptr;
  return node != nullptr ? node->attribPriority() : 0;
}
void setPriority(GUIWidget& self, int32_t value) {
  const AutoRef<Widget> widget = self.widget();
  if (Node* node = widget ? sceneNode(*widget) : nullptr) node->setAttribPriority(value);
}

std::string hyperText(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getHyperText() : std::string();
}

// The layout record of the widget in its owner dialog, or null.
DlgCtrlDetail* layoutRecord(const AutoRef<Widget>& widget) {
  if (!widget || widget->getOwnerDialog() == nullptr) return nullptr;
  return widget->getOwnerDialog()->GetDlgCtrlDetail(widget.get());
}
// Answers nil, not a zero record, when there is no layout record, so a script can tell that apart
// from a control whose rectangle is all zeros. The vector is a copy; writing to it moves nothing.
luabind::object ctrlRect(const GUIWidget& self) {
  const DlgCtrlDetail* entry = layoutRecord(self.widget());
  return entry != nullptr ? scriptValue(record(entry->rect)) : luabind::object();
}
// The flags are unsigned in the record and signed in the vector, so a full mask of 0xFFFFFFFF
// shows as -1. applyCtrlRect casts it back to the same bits.
luabind::object ctrlAlign(const GUIWidget& self) {
  const DlgCtrlDetail* entry = layoutRecord(self.widget());
  if (entry == nullptr) return luabind::object();
  return scriptValue(
      Vector4i(static_cast<int32_t>(entry->align[0]), static_cast<int32_t>(entry->align[1]),
               static_cast<int32_t>(entry->align[2]), static_cast<int32_t>(entry->align[3])));
}
// Common path of both SetCtrlRect forms: it stores the rectangle, then the flags if there are any,
// and lays the control out last. A null align leaves the stored flags alone.
void applyCtrlRect(GUIWidget& self, const Vector4i& rect, const Vector4i* align) {
  const AutoRef<Widget> widget = self.widget();
  DlgCtrlDetail* entry = layoutRecord(widget);
  if (entry == nullptr) return;
  fill(rect, entry->rect);
  if (align != nullptr) {
    entry->align[0] = static_cast<uint32_t>(align->x);
    entry->align[1] = static_cast<uint32_t>(align->y);
    entry->align[2] = static_cast<uint32_t>(align->z);
    entry->align[3] = static_cast<uint32_t>(align->w);
  }
  // Must come after the record is written, because the layout is made from the record. The owner
  // needs no null test: layoutRecord has returned an entry only by way of that dialog.
  widget->getOwnerDialog()->relayoutCtrl(entry, true);
}
// The anchoring record may be nil (the flags stay) or absent.
void setCtrlRect(GUIWidget& self, const Vector4i& rect, const luabind::object& align) {
  // A value of any other type than the vector also gives null here, so it is treated like nil and
  // raises no error.
  applyCtrlRect(self, rect,
                luabind::object_cast_nothrow<const Vector4i*>(align).get_value_or(nullptr));
}
void setCtrlRectOnly(GUIWidget& self, const Vector4i& rect) { applyCtrlRect(self, rect, nullptr); }
// Lays the control out again by its name and changes no stored rectangle or flags here. True means
// that the widget has an owner dialog, not that the layout changed anything.
bool resetCtrlRect(GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget || widget->getOwnerDialog() == nullptr) return false;
  widget->getOwnerDialog()->relayoutCtrlByName(widget->GetObjectName(), true);
  return true;
}
bool setImage(GUIWidget& self, const luabind::object& file, int32_t x, int32_t y, int32_t w,
              int32_t h) {
  const AutoRef<Widget> widget = self.widget();
  // Only nil is refused as a file name. A table or boolean gets through this test and reaches the
  // dialog as an empty name, because textOf gives "" for it.
  if (!widget || widget->getOwnerDialog() == nullptr || luabind::type(file) == LUA_TNIL)
    return false;
  const std::string name = textOf(file);
  widget->getOwnerDialog()->setCtrlImage(widget->GetObjectName(), name.c_str(), x, y, w, h);
  // True says that the request reached the owner dialog; whether the image could be set is not
  // reported.
  return true;
}

// Converts the script's own vector in place and returns nothing. Only x and y change; z and w keep
// what the script had in them.
void client2Screen(GUIWidget& self, Vector4i& point) {
  if (const AutoRef<Widget> widget = self.widget()) widget->clientToScreen(&point.x, &point.y);
}
void screen2Client(GUIWidget& self, Vector4i& point) {
  if (const AutoRef<Widget> widget = self.widget()) widget->screenToClient(&point.x, &point.y);
}
// Fills the vector passed in. With a dead handle it is left untouched, so a script that reuses a
// vector still sees the old numbers and should check the handle first.
void getScreenRect(GUIWidget& self, Vector4i& rect) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return;
  int32_t values[4];
  widget->getScreenRect(values);
  rect = record(values);
}

// States 0 to 4, or 6 for all five; the widget refuses any other with an
// Info line.
void setWidgetColour(GUIWidget& self, const Vector4i& value, int32_t state) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return;
  int32_t values[4];
  // The vector's x, y, z, w go into the array in that order, and widgetColour returns them in the
  // same order.
  fill(value, values);
  widget->setWidgetColor(values, state);
}
// A state outside 0 to 4 answers a zero record.
Vector4i widgetColour(const GUIWidget& self, int32_t state) {
  const AutoRef<Widget> widget = self.widget();
  // Starts at zero because the widget leaves the array alone for a state it does not know, and
  // because it is not called at all for a dead handle.
  int32_t values[4] = {0, 0, 0, 0};
  if (widget) widget->getWidgetColor(state, values);
  return record(values);
}

float angle(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getAngle() : 0.0f;
}
void setAngle(GUIWidget& self, float value) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setAngle(value);
}
void setAlpha(GUIWidget& self, int32_t alpha) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setAlpha(alpha);
}
void setWidgetAlpha(GUIWidget& self, int32_t alpha) {
  if (const AutoRef<Widget> widget = self.widget()) widget->setWidgetAlpha(alpha);
}
std::string shader(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget ? widget->getShader() : std::string();
}
// An empty name restores the default shader rather than naming none.
void setShader(GUIWidget& self, const std::string& name) {
  if (const AutoRef<Widget> widget = self.widget())
    widget->setShader(name.empty() ? nullptr : name.c_str());
}

// ---- shared forms of the class views ----

template <class T>
void showScrollBar(GUIWidget& self, bool show) {
  // These templates work for any control class with the matching member. Each instance checks the
  // class again, so Window_ShowScrollBar called on a list box does nothing, although both kinds
  // have a scroll bar.
  if (const AutoRef<T> control = as<T>(self)) control->showScrollBar(show);
}
template <class T>
GUIWidget scrollBarOf(GUIWidget& self) {
  // The bar is itself a widget and comes back as an ordinary handle, on which the ScrollBar_
  // members work. It is empty when the control has no bar.
  const AutoRef<T> control = as<T>(self);
  return GUIWidget(control ? control->getScrollBar() : nullptr);
}
template <class T>
bool autoScroll(const GUIWidget& self) {
  const AutoRef<T> control = as<T>(self);
  return control && control->getAutoScroll();
}
template <class T>
void setAutoScroll(GUIWidget& self, bool value) {
  if (const AutoRef<T> control = as<T>(self)) control->setAutoScroll(value);
}
template <class T>
int32_t canvasX(const GUIWidget& self) {
  // The canvas position is read per control class, so a window and an edit log share this body but
  // are bound under different names.
  const AutoRef<T> control = as<T>(self);
  return control ? control->getCanvasX() : 0;
}
template <class T>
void setCanvasX(GUIWidget& self, int32_t x) {
  if (const AutoRef<T> control = as<T>(self)) control->setCanvasX(x);
}
template <class T>
int32_t canvasY(const GUIWidget& self) {
  const AutoRef<T> control = as<T>(self);
  return control ? control->getCanvasY() : 0;
}
template <class T>
void setCanvasY(GUIWidget& self, int32_t y) {
  if (const AutoRef<T> control = as<T>(self)) control->setCanvasY(y);
}

// ---- GUI_checkbox ----

bool checked(const GUIWidget& self) {
  // False stands both for an unchecked box and for a widget that is no checkbox.
  const AutoRef<GUI_checkbox> box = as<GUI_checkbox>(self);
  return box && box->isChecked();
}
void setChecked(GUIWidget& self, bool value) {
  if (const AutoRef<GUI_checkbox> box = as<GUI_checkbox>(self)) box->setChecked(value);
}
bool autoCheck(const GUIWidget& self) {
  const AutoRef<GUI_checkbox> box = as<GUI_checkbox>(self);
  return box && box->getAutoCheck();
}
void setAutoCheck(GUIWidget& self, bool value) {
  if (const AutoRef<GUI_checkbox> box = as<GUI_checkbox>(self)) box->setAutoCheck(value);
}

// ---- GUI_listbox ----

using ListRef = AutoRef<GUI_listbox>;

int32_t listSelect(const GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  // A handle that is no list box answers 0 as well, so the number alone does not show that the
  // widget is a list.
  return list ? list->getSelect() : 0;
}
// The second argument is the only difference between this and the no-scroll form. Assigning the
// ListBox_Select property comes through here, so it lets the list scroll; a script that must keep
// the scroll position calls ListBox_SetSelectNoScroll.
void listSetSelect(GUIWidget& self, int32_t index) {
  if (const ListRef list = as<GUI_listbox>(self)) list->setSelect(index, true);
}
void listSetSelectNoScroll(GUIWidget& self, int32_t index) {
  if (const ListRef list = as<GUI_listbox>(self)) list->setSelect(index, false);
}
int32_t listItemCount(GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  return list ? list->getItemCount() : 0;
}
void listAdd(GUIWidget& self, const std::string& text) {
  if (const ListRef list = as<GUI_listbox>(self)) list->addItem(text.c_str());
}
void listDelete(GUIWidget& self, int32_t index) {
  if (const ListRef list = as<GUI_listbox>(self)) list->deleteItem(index);
}
void listChange(GUIWidget& self, int32_t index, const std::string& text) {
  if (const ListRef list = as<GUI_listbox>(self)) list->changeItem(index, text.c_str());
}
void listInsert(GUIWidget& self, int32_t index, const std::string& text) {
  if (const ListRef list = as<GUI_listbox>(self)) list->insertItem(index, text.c_str());
}
void listClear(GUIWidget& self) {
  if (const ListRef list = as<GUI_listbox>(self)) list->clearItems();
}
std::string listText(GUIWidget& self, int32_t index) {
  const ListRef list = as<GUI_listbox>(self);
  // The list may answer null for an index, which must not reach the string constructor; it becomes
  // "" instead.
  const char* text = list ? list->getItemText(index) : nullptr;
  return text != nullptr ? text : std::string();
}
// Passes the selected index through listText, so a selection without text gives "" by the same
// null test. The local reference keeps the list alive across both calls.
std::string listSelectCap(GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  return list ? listText(self, list->getSelect()) : std::string();
}
void listScrollTo(GUIWidget& self, int32_t row) {
  if (const ListRef list = as<GUI_listbox>(self)) list->scrollTo(row, true);
}
bool listAutoSelColour(const GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  return list && list->getAutoChangeSelColor();
}
void listSetAutoSelColour(GUIWidget& self, bool value) {
  if (const ListRef list = as<GUI_listbox>(self)) list->setAutoChangeSelColor(value);
}
Vector4i listSelColour(const GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  // The list hands out four integers, which are copied into a new vector. Changing a component of
  // that vector in a script has no effect until it is assigned to the property again.
  return list ? record(list->getSelectColor()) : zeroRecord();
}
void listSetSelColour(GUIWidget& self, const Vector4i& value) {
  const ListRef list = as<GUI_listbox>(self);
  if (!list) return;
  int32_t values[4];
  fill(value, values);
  list->setSelectColor(values);
}
Vector4i listUnselColour(const GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  return list ? record(list->getUnselectColor()) : zeroRecord();
}
void listSetUnselColour(GUIWidget& self, const Vector4i& value) {
  const ListRef list = as<GUI_listbox>(self);
  if (!list) return;
  int32_t values[4];
  fill(value, values);
  list->setUnselectColor(values);
}
std::string listSelStyle(const GUIWidget& self) {
  const ListRef list = as<GUI_listbox>(self);
  return list ? list->getSelectStyle() : std::string();
}
// Accepts nil as well as a string, since textOf gives "" for nil; the list then receives an empty
// style name, not a null one.
void listSetSelStyle(GUIWidget& self, const luabind::object& name) {
  if (const ListRef list = as<GUI_listbox>(self)) list->setSelectStyle(textOf(name).c_str());
}
void listSetItemColour(GUIWidget& self, int32_t index, const Vector4i& value) {
  // Here the list wants four separate numbers instead of an array, in the same x, y, z, w order as
  // its other colours.
  if (const ListRef list = as<GUI_listbox>(self))
    list->setItemColor(index, value.x, value.y, value.z, value.w);
}
Vector4i listItemColour(GUIWidget& self, int32_t index) {
  // The list writes straight into the fields of this vector. The zeros are what the script sees
  // when the widget is no list box.
  Vector4i value = zeroRecord();
  if (const ListRef list = as<GUI_listbox>(self))
    list->getItemColor(index, &value.x, &value.y, &value.z, &value.w);
  return value;
}

// ---- GUI_edit ----

using EditRef = AutoRef<GUI_edit>;

bool editMultiLine(const GUIWidget& self) {
  const EditRef edit = as<GUI_edit>(self);
  return edit && edit->isMultiLine();
}
void editSetMultiLine(GUIWidget& self, bool value) {
  if (const EditRef edit = as<GUI_edit>(self)) edit->setMultiLine(value);
}
bool editAutoReturn(const GUIWidget& self) {
  const EditRef edit = as<GUI_edit>(self);
  return edit && edit->getAutoReturn();
}
void editSetAutoReturn(GUIWidget& self, bool value) {
  if (const EditRef edit = as<GUI_edit>(self)) edit->setAutoReturn(value);
}
// Length and bytes are two separate limits with a property each, and setting one here leaves the
// other alone. They matter separately for text in which a character takes more than one byte.
int32_t editMaxLength(const GUIWidget& self) {
  const EditRef edit = as<GUI_edit>(self);
  return edit ? edit->getMaxLength() : 0;
}
void editSetMaxLength(GUIWidget& self, int32_t value) {
  if (const EditRef edit = as<GUI_edit>(self)) edit->setMaxLength(value);
}
int32_t editMaxBytes(const GUIWidget& self) {
  const EditRef edit = as<GUI_edit>(self);
  return edit ? edit->getMaxBytes() : 0;
}
void editSetMaxBytes(GUIWidget& self, int32_t value) {
  if (const EditRef edit = as<GUI_edit>(self)) edit->setMaxBytes(value);
}
void editSelectAll(GUIWidget& self, bool select) {
  const EditRef edit = as<GUI_edit>(self);
  // Only true does something. False is accepted but does not remove an existing selection.
  if (edit && select) edit->selectAll();
}
// The number goes to the control unchanged; the names for it are in the EDITMODE table that
// registerGUIWidgetScripts creates.
void editSetMode(GUIWidget& self, int32_t mode) {
  if (const EditRef edit = as<GUI_edit>(self)) edit->setEditMode(mode);
}

// A widget that has no manager of its own is served by the root one for dialogs, so the result is
// never null and callers use it without a test.
Manager* managerOf(const Widget& widget) {
  return widget.getManager() != nullptr ? widget.getManager() : &DialogGuiRoot();
}
// Despite the Edit_ prefix of the property there is no cast to an edit control, so this works for
// any living widget.
bool editFocus(const GUIWidget& self) {
  const AutoRef<Widget> widget = self.widget();
  return widget && managerOf(*widget)->getFocus() == widget.get();
}
void editSetFocus(GUIWidget& self, bool focus) {
  const AutoRef<Widget> widget = self.widget();
  if (!widget) return;
  // Focus is kept by the manager, not the widget, so giving it up means handing the manager null.
  managerOf(*widget)->setFocus(focus ? widget.get() : nullptr);
}

void editSetTextChangeCallback(GUIWidget& self, const luabind::object& function) {
  const EditRef edit = as<GUI_edit>(self);
  if (!edit) return;
  // The type is checked when the callback is set, with the script name of this function for the
  // message. A refused value returns before the assignment, so the earlier callback stays in
  // place.
  if (!LuaManager::getInstance()->checkObjType(function, LUA_TFUNCTION, true,
                                               "GUIWidget::Edit_SetTestChangeLuaCallback"))
    return;
  edit->setTextChangeLuaCallback(function);
}

// ---- GUI_editlog ----

using LogRef = AutoRef<GUI_editlog>;

void logAddLine(GUIWidget& self, const std::string& text) {
  if (const LogRef log = as<GUI_editlog>(self)) log->addLine(text.c_str(), true);
}
int32_t logMaxLine(const GUIWidget& self) {
  const LogRef log = as<GUI_editlog>(self);
  return log ? log->getMaxLines() : 0;
}
void logSetMaxLine(GUIWidget& self, int32_t lines) {
  if (const LogRef log = as<GUI_editlog>(self)) log->setMaxLines(lines);
}
bool logWordwrap(const GUIWidget& self) {
  const LogRef log = as<GUI_editlog>(self);
  return log && log->getAutoWordwrap();
}
void logSetWordwrap(GUIWidget& self, bool wrap) {
  if (const LogRef log = as<GUI_editlog>(self)) log->setAutoWordwrap(wrap);
}
// The measured size of the lines is kept on the log's node, not on the control. The pointer is
// good only while the caller holds its log reference, which is why both callers keep it in a
// local.
const GUIVNode_editlog* logNode(const LogRef& log) {
  return log ? dynamic_cast<const GUIVNode_editlog*>(log->getNode()) : nullptr;
}
int32_t logLinesWidth(const GUIWidget& self) {
  const LogRef log = as<GUI_editlog>(self);
  const GUIVNode_editlog* node = logNode(log);
  // A log that has no node of this kind answers 0, the same as a handle that is no log.
  return node != nullptr ? node->linesWidth() : 0;
}
int32_t logLinesHeight(const GUIWidget& self) {
  const LogRef log = as<GUI_editlog>(self);
  const GUIVNode_editlog* node = logNode(log);
  return node != nullptr ? node->linesHeight() : 0;
}

// ---- GUI_scrollbar ----

int32_t barPosition(const GUIWidget& self) {
  const AutoRef<GUI_scrollbar> bar = as<GUI_scrollbar>(self);
  return bar ? bar->getPosition() : 0;
}
void barSetPosition(GUIWidget& self, int32_t position) {
  // A position set by a script takes the same route as any other: the bar's own setter, with both
  // of its switches on.
  if (const AutoRef<GUI_scrollbar> bar = as<GUI_scrollbar>(self))
    bar->setPosition(position, true, true);
}
int32_t barMax(const GUIWidget& self) {
  const AutoRef<GUI_scrollbar> bar = as<GUI_scrollbar>(self);
  return bar ? bar->getMax() : 0;
}
void barSetMax(GUIWidget& self, int32_t max) {
  if (const AutoRef<GUI_scrollbar> bar = as<GUI_scrollbar>(self)) bar->setMax(max);
}

// ---- GUI_progressbar ----

using BarRef = AutoRef<GUI_progressbar>;

void progressSetMax(GUIWidget& self, int32_t max) {
  // The control takes minimum, maximum and value together, so each setter reads the other two back
  // and passes them along. With a range of 0 to 100 and value 40, setting the maximum to 50 calls
  // setRange(0, 50, 40).
  if (const BarRef bar = as<GUI_progressbar>(self))
    bar->setRange(bar->getMin(), max, bar->getValue());
}
void progressSetMin(GUIWidget& self, int32_t min) {
  if (const BarRef bar = as<GUI_progressbar>(self))
    bar->setRange(min, bar->getMax(), bar->getValue());
}
void progressSetPosition(GUIWidget& self, int32_t value) {
  // The value is passed together with the current limits, so a script should set minimum and
  // maximum before the position they apply to.
  if (const BarRef bar = as<GUI_progressbar>(self))
    bar->setRange(bar->getMin(), bar->getMax(), value);
}
int32_t progressMax(GUIWidget& self) {
  const BarRef bar = as<GUI_progressbar>(self);
  return bar ? bar->getMax() : 0;
}
int32_t progressPosition(GUIWidget& self) {
  const BarRef bar = as<GUI_progressbar>(self);
  return bar ? bar->getValue() : 0;
}

// ---- GUI_cell ----

using CellRef = AutoRef<GUI_cell>;

// The grid's item at a slot of 0 .. count - 1, or null.
GUI_cell_data* itemAt(const CellRef& grid, int32_t slot) {
  // Gives callers one null test for two cases: a handle that is no grid, and a slot without an
  // item. The item belongs to the grid, so the pointer is for use within the call.
  return grid ? grid->getItemAt(slot) : nullptr;
}

bool cellCanDrag(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid && grid->getCanDrag();
}
void cellSetCanDrag(GUIWidget& self, bool value) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->setCanDrag(value);
}
// A handle of anything but a grid answers locked.
bool cellIsLocked(GUIWidget& self, int32_t slot) {
  const CellRef grid = as<GUI_cell>(self);
  // The test is turned round compared with the other getters: without a grid the answer is true. A
  // script that asks before it moves an item then leaves the slot alone.
  return !grid || grid->isLocked(slot);
}
void cellLock(GUIWidget& self, int32_t slot, bool lock, bool canDrag) {
  const CellRef grid = as<GUI_cell>(self);
  if (!grid) return;
  // canDrag matters only when locking. Unlocking ignores it, so Cell_Lock(slot, false, true) is
  // the same as Cell_Lock(slot, false, false).
  if (lock)
    grid->lockItem(slot, canDrag);
  else
    grid->unlockItem(slot);
}
void cellLockAll(GUIWidget& self, bool lock, bool canDrag) {
  const CellRef grid = as<GUI_cell>(self);
  if (!grid) return;
  // Follows the same rule as the single slot: canDrag is read only when lock is true.
  if (lock)
    grid->lockAll(canDrag);
  else
    grid->unlockAll();
}
bool cellItemCanDrag(GUIWidget& self, int32_t slot) {
  const GUI_cell_data* item = itemAt(as<GUI_cell>(self), slot);
  return item != nullptr && item->canDrag();
}
void cellSetItemCanDrag(GUIWidget& self, int32_t slot, bool value) {
  // An empty slot has nothing to store the setting in, so it is dropped, and an item placed there
  // later does not take it over.
  if (GUI_cell_data* item = itemAt(as<GUI_cell>(self), slot)) item->setCanDrag(value);
}

// A number of the grid read and written through its own getter and setter.
template <int32_t (GUI_cell::*Get)() const>
int32_t cellNumber(const GUIWidget& self) {
  // The getter is a template argument, so each grid number gets its own bindable function without
  // a body of its own. The method must return int32_t, take no arguments and be const, or the
  // instance does not compile.
  const CellRef grid = as<GUI_cell>(self);
  return grid ? (grid.get()->*Get)() : 0;
}
template <void (GUI_cell::*Set)(int32_t)>
void cellSetNumber(GUIWidget& self, int32_t value) {
  // The counterpart for writing. The value is passed on as it is, so any limit on it is up to the
  // grid's setter.
  if (const CellRef grid = as<GUI_cell>(self)) (grid.get()->*Set)(value);
}
int32_t cellRows(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  // Rows and columns are bound without a setter, so scripts can read them but an assignment is an
  // error.
  return grid ? grid->getRowCount() : 0;
}
int32_t cellColumns(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid ? grid->getColCount() : 0;
}
int32_t cellItemWidth(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid ? grid->getItemWidth() : 0;
}
void cellSetItemWidth(GUIWidget& self, int32_t width) {
  // The grid sets width and height in one call, so the other one is read back first: a 32 by 48
  // item with the width set to 40 becomes 40 by 48.
  if (const CellRef grid = as<GUI_cell>(self)) grid->setItemSize(width, grid->getItemHeight());
}
int32_t cellItemHeight(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid ? grid->getItemHeight() : 0;
}
void cellSetItemHeight(GUIWidget& self, int32_t height) {
  // Mirrors the width setter, keeping the current width. Setting both from a script therefore
  // makes two size changes, with a mixed size in between.
  if (const CellRef grid = as<GUI_cell>(self)) grid->setItemSize(grid->getItemWidth(), height);
}
bool cellShowSelect(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid && grid->isShowSelect();
}
void cellSetShowSelect(GUIWidget& self, bool show) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->setShowSelect(show);
}
int32_t cellSelect(const GUIWidget& self) {
  const CellRef grid = as<GUI_cell>(self);
  return grid ? grid->getSelect() : 0;
}
void cellSetSelect(GUIWidget& self, int32_t slot) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->setSelect(slot);
}

void cellSetItem(GUIWidget& self, int32_t slot, int32_t icon) {
  // Goes through a shared function of the GUI code instead of a method of the grid. The local
  // reference keeps the grid alive while the plain pointer is in use.
  if (const CellRef grid = as<GUI_cell>(self)) SetCellItemIcon(grid.get(), slot, icon);
}
void cellRemoveItem(GUIWidget& self, int32_t slot) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->removeItem(slot);
}
void cellClearItems(GUIWidget& self) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->clearItems();
}
// The top-left label is kept per slot even without an item, so a slot
// outside the grid would only pile up labels that never show.
void cellSetTextLT(GUIWidget& self, int32_t slot, const std::string& text) {
  const CellRef grid = as<GUI_cell>(self);
  // With 20 slots this lets 0 to 19 through; -1 and 20 are dropped without a message.
  if (grid && slot >= 0 && slot < grid->getItemCount()) grid->setItemTextLT(slot, text.c_str());
}
// Unlike the top-left text this has no range test of its own; the slot goes to the grid as given.
void cellSetTextRT(GUIWidget& self, int32_t slot, const std::string& text) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->setItemTextRT(slot, text.c_str());
}
void cellSetTextRB(GUIWidget& self, int32_t slot, const std::string& text) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->setItemTextRB(slot, text.c_str());
}
GUIWidget cellItem(GUIWidget& self, int32_t slot) {
  // The item is a widget too, so the script can use the common members on it. An empty slot gives
  // an empty handle.
  return GUIWidget(itemAt(as<GUI_cell>(self), slot));
}
GUIWidget cellIcon(GUIWidget& self, int32_t slot) {
  const GUI_cell_data* item = itemAt(as<GUI_cell>(self), slot);
  // What scripts get as the icon is the item's highlight widget, the same one whose shader
  // cellSetShine changes.
  return GUIWidget(item != nullptr ? item->getHighlight() : nullptr);
}
void cellSetShine(GUIWidget& self, int32_t slot, bool shine) {
  const GUI_cell_data* item = itemAt(as<GUI_cell>(self), slot);
  // Shine is only a shader on the highlight widget. Null goes back to the default shader, so a
  // shader that a script set on that widget before is not brought back when the shine ends.
  if (Widget* highlight = item != nullptr ? item->getHighlight() : nullptr)
    highlight->setShader(shine ? "gui_teambutton" : nullptr);
}
void cellCooldownStart(GUIWidget& self, int32_t slot, float total, float elapsed) {
  // Both times go to the grid in the order total, elapsed. A script that swaps them gets no error,
  // as both are plain numbers.
  if (const CellRef grid = as<GUI_cell>(self)) grid->cooldownStart(slot, total, elapsed);
}
void cellCooldownEnd(GUIWidget& self, int32_t slot) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->cooldownEnd(slot);
}
void cellCooldownClear(GUIWidget& self) {
  if (const CellRef grid = as<GUI_cell>(self)) grid->cooldownClearAll();
}

// ---- GUI_dotmap ----

using MapRef = AutoRef<GUI_dotmap>;

bool dotSetMap(GUIWidget& self, const std::string& file, float x0, float y0, float x1, float y1) {
  const MapRef map = as<GUI_dotmap>(self);
  // False means either that the widget is no dot map or that the map refused the file or its
  // bounds; the script cannot tell which.
  return map && map->setMap(file.c_str(), x0, y0, x1, y1);
}
bool dotSetCamera(GUIWidget& self, float x, float y, float width, float height) {
  const MapRef map = as<GUI_dotmap>(self);
  return map && map->setCamera(x, y, width, height);
}
GUIWidget dotAdd(GUIWidget& self, int32_t id, float x, float y, int32_t width, int32_t height,
                 const std::string& image, const std::string& tooltip) {
  const MapRef map = as<GUI_dotmap>(self);
  // The new dot comes back as a handle, empty if none was made. Later calls find the dot by the id
  // given here, so the script has to keep that number.
  return GUIWidget(map ? map->addDot(id, x, y, width, height, image.c_str(), tooltip.c_str())
                       : nullptr);
}
bool dotDelete(GUIWidget& self, int32_t id) {
  const MapRef map = as<GUI_dotmap>(self);
  // False covers a widget that is no dot map as well as a removal the map did not carry out.
  return map && map->removeDot(id);
}
void dotSetPosition(GUIWidget& self, int32_t id, float x, float y) {
  if (const MapRef map = as<GUI_dotmap>(self)) map->setDotPosition(id, x, y);
}

// ---- registration in parts ----

using Class = luabind::class_<GUIWidget>;
using Direct = direct_property::DirectProperties<GUIWidget>;

// Defines what works on any widget, whatever its class. The two SetCtrlRect entries are told apart
// by argument count: with the second vector or nil the first one runs, without it the second. Both
// end in applyCtrlRect.
void commonMembers(Class& c, Direct& direct) {
  c.def(luabind::constructor<>())
      .def(luabind::constructor<const GUIWidget&>())
      .def(luabind::const_self == luabind::const_self)
      .def("SetOwnerDlgPromptDirty", &setOwnerPromptDirty)
      .def("IsValid", &GUIWidget::IsValid)
      .def("GetName", &GUIWidget::GetName)
      .property("ExInfo", &exInfo, &setExInfo)
      .property("Border", &border, &setBorder)
      .property("ClipRegion", &clipRegion, &setClipRegion)
      .def("GetHyperText", &hyperText)
      .def("GetCtrlRect", &ctrlRect)
      .def("GetCtrlAlign", &ctrlAlign)
      .def("SetCtrlRect", &setCtrlRect)
      .def("SetCtrlRect", &setCtrlRectOnly)
      .def("ResetCtrlRect", &resetCtrlRect)
      .def("SetImage", &setImage)
      .def("Client2Screen", &client2Screen)
      .def("Screen2Client", &screen2Client)
      .def("setWidgetColor", &setWidgetColour)
      .def("getWidgetColor", &widgetColour)
      .def("GetScreenRect", &getScreenRect)
      .def("setAlpha", &setAlpha)
      .def("setWidgetAlpha", &setWidgetAlpha);
  // The plain values, which scripts read and write the most.
  direct.add<&caption, &setCaption>(c, "Caption");
  // The getter and setter are template arguments here, not function arguments, so they are fixed
  // at compile time. These properties are only collected now; they reach Lua with direct.install.
  direct.add<&prompt, &setPrompt>(c, "Prompt");
  direct.add<&styleName, &setStyleName>(c, "Style");
  direct.add<&fontName, &setFontName>(c, "Font");
  direct.add<&colour, &setColour>(c, "Color");
  // Color and ColorRGB are two views of the same widget colour, so writing one changes what the
  // other reads.
  direct.add<&colourRGB, &setColourRGB>(c, "ColorRGB");
  direct.add<&outlineColour, &setOutlineColour>(c, "OutlineColor");
  direct.add<&shown, &setShown>(c, "Show");
  direct.add<&enabled, &setEnabled>(c, "Enable");
  direct.add<&acceptDrag, &setAcceptDrag>(c, "AcceptDrag");
  direct.add<&windowZ, &setWindowZ>(c, "WindowZ");
  direct.add<&capAlignH, &setCapAlignH>(c, "CapAlignH");
  direct.add<&capAlignV, &setCapAlignV>(c, "CapAlignV");
  direct.add<&priority, &setPriority>(c, "Priority");
  direct.add<&angle, &setAngle>(c, "fAngel");
  direct.add<&shader, &setShader>(c, "Shader");
}

// The class prefix in the names is needed because every control shares one script class: without
// it the scroll bar members of windows, lists, edits, logs and grids would collide.
void windowAndBoxMembers(Class& c) {
  c.def("Window_ShowScrollBar", &showScrollBar<GUI_window>)
      .def("Window_GetScrollBar", &scrollBarOf<GUI_window>)
      .property("Window_AutoScroll", &autoScroll<GUI_window>, &setAutoScroll<GUI_window>)
      .property("Window_CanvasX", &canvasX<GUI_window>, &setCanvasX<GUI_window>)
      .property("Window_CanvasY", &canvasY<GUI_window>, &setCanvasY<GUI_window>)
      .property("CheckBox_Checked", &checked, &setChecked)
      .property("CheckBox_AutoCheck", &autoCheck, &setAutoCheck);
}

// ListBox_Select is a property while the no-scroll form is a method, since a property can have
// only one setter.
void listBoxMembers(Class& c) {
  c.property("ListBox_Select", &listSelect, &listSetSelect)
      .def("ListBox_SetSelectNoScroll", &listSetSelectNoScroll)
      .def("ListBox_GetItemCount", &listItemCount)
      .def("ListBox_AddItem", &listAdd)
      .def("ListBox_DelItem", &listDelete)
      .def("ListBox_ChangeItem", &listChange)
      .def("ListBox_InsertItem", &listInsert)
      .def("ListBox_ClearItem", &listClear)
      .def("ListBox_SelectCap", &listSelectCap)
      .def("ListBox_GetText", &listText)
      .def("ListBox_SetScrollBarOn", &showScrollBar<GUI_listbox>)
      .def("ListBox_GetScrollBar", &scrollBarOf<GUI_listbox>)
      .def("ListBox_SetScrollPos", &listScrollTo)
      .property("ListBox_AutoChangeSelColor", &listAutoSelColour, &listSetAutoSelColour)
      .property("ListBox_SelColor", &listSelColour, &listSetSelColour)
      .property("ListBox_UnselColor", &listUnselColour, &listSetUnselColour)
      .property("ListBox_SelStyle", &listSelStyle, &listSetSelStyle)
      .def("ListBox_SetItemColor", &listSetItemColour)
      .def("ListBox_GetItemColor", &listItemColour);
}

// Covers edit boxes, edit logs, scroll bars and progress bars. The focus property is bound to
// functions without a class check, unlike its neighbours.
void editMembers(Class& c) {
  c.property("Edit_MultiLine", &editMultiLine, &editSetMultiLine)
      .property("Edit_AutoReturn", &editAutoReturn, &editSetAutoReturn)
      .property("Edit_MaxLength", &editMaxLength, &editSetMaxLength)
      .property("Edit_MaxBytes", &editMaxBytes, &editSetMaxBytes)
      .def("Edit_SelectAll", &editSelectAll)
      .def("Edit_ShowScrollBar", &showScrollBar<GUI_edit>)
      .def("Edit_GetScrollBar", &scrollBarOf<GUI_edit>)
      .def("Edit_SetEditMode", &editSetMode)
      .property("Edit_Focus", &editFocus, &editSetFocus)
      .def("Edit_SetTestChangeLuaCallback", &editSetTextChangeCallback)
      .property("EditLog_AutoScroll", &autoScroll<GUI_editlog>, &setAutoScroll<GUI_editlog>)
      .def("EditLog_ShowScrollBar", &showScrollBar<GUI_editlog>)
      .def("EditLog_GetScrollBar", &scrollBarOf<GUI_editlog>)
      .def("EditLog_AddLine", &logAddLine)
      .property("EditLog_MaxLine", &logMaxLine, &logSetMaxLine)
      .property("EditLog_AutoWordwrap", &logWordwrap, &logSetWordwrap)
      .property("EditLog_CanvasX", &canvasX<GUI_editlog>, &setCanvasX<GUI_editlog>)
      .property("EditLog_CanvasY", &canvasY<GUI_editlog>, &setCanvasY<GUI_editlog>)
      .property("EditLog_LinesWidth", &logLinesWidth)
      .property("EditLog_LinesHeight", &logLinesHeight)
      .property("ScrollBar_Position", &barPosition, &barSetPosition)
      .property("ScrollBar_Max", &barMax, &barSetMax)
      .def("Progressbar_setMax", &progressSetMax)
      .def("Progressbar_setMin", &progressSetMin)
      .def("Progressbar_setPosition", &progressSetPosition)
      .def("Progressbar_getMax", &progressMax)
      .def("Progressbar_getPosition", &progressPosition);
}

// Mixes numbers that go through the cellNumber and cellSetNumber templates with members that have
// their own functions, such as the item width and height, which need both sizes for one call.
void cellAndDotMembers(Class& c) {
  using Grid = GUI_cell;
  c.property("Cell_CanDrag", &cellCanDrag, &cellSetCanDrag)
      .def("Cell_IsLocked", &cellIsLocked)
      .def("Cell_Lock", &cellLock)
      .def("Cell_LockAll", &cellLockAll)
      .def("Cell_IsItemCanDrag", &cellItemCanDrag)
      .def("Cell_SetItemCanDrag", &cellSetItemCanDrag)
      .property("Cell_ItemCount", &cellNumber<&Grid::getItemCount>,
                &cellSetNumber<&Grid::setItemCount>)
      .property("Cell_Row", &cellRows)
      .property("Cell_Col", &cellColumns)
      .property("Cell_ItemWidth", &cellItemWidth, &cellSetItemWidth)
      .property("Cell_ItemHeight", &cellItemHeight, &cellSetItemHeight)
      .property("Cell_RowSpacing", &cellNumber<&Grid::getRowSpacing>,
                &cellSetNumber<&Grid::setRowSpacing>)
      .property("Cell_ColSpacing", &cellNumber<&Grid::getColSpacing>,
                &cellSetNumber<&Grid::setColSpacing>)
      .property("Cell_FrameWidth", &cellNumber<&Grid::getFrameWidth>,
                &cellSetNumber<&Grid::setFrameWidth>)
      .property("Cell_FrameHeight", &cellNumber<&Grid::getFrameHeight>,
                &cellSetNumber<&Grid::setFrameHeight>)
      .def("Cell_ShowScrollBar", &showScrollBar<GUI_cell>)
      .def("Cell_GetScrollBar", &scrollBarOf<GUI_cell>)
      .property("Cell_ShowSelect", &cellShowSelect, &cellSetShowSelect)
      .property("Cell_Select", &cellSelect, &cellSetSelect)
      .def("Cell_SetItem", &cellSetItem)
      .def("Cell_RemoveItem", &cellRemoveItem)
      .def("Cell_ClearItem", &cellClearItems)
      .def("Cell_SetItemTextLT", &cellSetTextLT)
      .def("Cell_SetItemTextRT", &cellSetTextRT)
      .def("Cell_SetItemTextRB", &cellSetTextRB)
      .def("Cell_GetItem", &cellItem)
      .def("Cell_GetIcon", &cellIcon)
      .def("Cell_SetShine", &cellSetShine)
      .def("Cell_CooldownStart", &cellCooldownStart)
      .def("Cell_CooldownEnd", &cellCooldownEnd)
      .def("Cell_CooldownClear", &cellCooldownClear)
      .def("Dotmap_SetMap", &dotSetMap)
      .def("Dotmap_SetCamera", &dotSetCamera)
      .def("Dotmap_AddDot", &dotAdd)
      .def("Dotmap_DelDot", &dotDelete)
      .def("Dotmap_SetDotPosition", &dotSetPosition);
}

}  // namespace

// Needs a fresh class object for each state: the parts add members to it by reference, and nothing
// is visible to scripts until it is handed to the module.
void registerGUIWidgetScripts(lua_State* L) {
  Class handle("GUIWidget");
  Direct direct;
  commonMembers(handle, direct);
  windowAndBoxMembers(handle);
  listBoxMembers(handle);
  editMembers(handle);
  cellAndDotMembers(handle);
  luabind::module(L)[handle];
  // Has to follow the module call, because the direct properties are added to a class that must
  // already exist in the state.
  direct.install(L);

  luabind::object modes = luabind::newtable(L);
  modes["EDITMODE_NORMAL"] = 0;
  modes["EDITMODE_ACCOUNT"] = 1;
  modes["EDITMODE_PASSWORD"] = 2;
  modes["EDITMODE_NUMBER"] = 3;
  // Becomes a global table, so scripts write Edit_SetEditMode(EDITMODE.EDITMODE_NUMBER) and 3
  // reaches the control. The numbers must stay equal to the modes the control itself knows, since
  // nothing translates them on the way.
  luabind::globals(L)["EDITMODE"] = modes;
}

}  // namespace orvix::engine
