// Reading the controls of a layout file in its two forms: the element form
// (settings in child elements with a "value" attribute) and the attribute
// form (settings as attributes of the control's element), with the per-type
// readers looked up by element name.
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "cell_layout_readers.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_layout.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_listwindow.h"
#include "orvix/engine/gui/gui_pagebar.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_tree.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// A type's own reader: (dialog, control element, control entry).
using TypeReader = void (*)(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry);

// Turns the elements of a parsed layout document into controls, along two parallel paths.
// readChildren and readCtrl walk the attribute form, readCtrlList and readElementControl the
// element form. Both paths look the element name up in their own table, create the control, apply
// the common keys and then call the type's reader, if it has one. The window readers call back
// into the walk of their own form, so nested windows are read by recursion, and readDepth_ in the
// dialog counts how deep it has gone.
struct LayoutReaders {
  // Known types of one form: a null reader means the type has no keys of
  // its own, or that the element is no control ("font", "rect" below).
  struct Type {
    TypeReader reader = nullptr;
    bool control = true;
  };
  std::map<std::string, Type> elementForm;
  std::map<std::string, Type> attributeForm;

  static LayoutReaders& instance();
  static void windowA(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry);
  static void windowB(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry);

  // Runs a nested read one level deeper; false (with the Error line) when
  // the element lies beyond the nesting bound.
  static bool enter(CDlgBase& dialog, const TiXmlElement& element);
  // Pairs with an enter that returned true. After a refusal the depth was not raised, so calling
  // this would make the count too low.
  static void leave(CDlgBase& dialog) { --dialog.readDepth_; }
};

namespace {

// One level deeper while it lives, when the element lies within the bound.
class ReadDepthScope {
 public:
  ReadDepthScope(CDlgBase& dialog, const TiXmlElement& element)
      : dialog_(dialog), entered_(LayoutReaders::enter(dialog, element)) {}
  ~ReadDepthScope() {
    if (entered_) LayoutReaders::leave(dialog_);
  }
  // A copy would lower the depth a second time when it is destroyed.
  ReadDepthScope(const ReadDepthScope&) = delete;
  ReadDepthScope& operator=(const ReadDepthScope&) = delete;
  bool entered() const { return entered_; }

 private:
  CDlgBase& dialog_;
  bool entered_;
};

// The default applies only when the attribute is missing. Text that does not start with a number
// reads as 0, so enable="yes" disables a control although a missing "enable" means 1.
int32_t intAttribute(const TiXmlElement& element, const char* name, int32_t absent) {
  const char* text = element.Attribute(name);
  return text != nullptr ? std::atoi(text) : absent;
}

// Lets a reader tell a missing key, which leaves the widget's setting alone, from one that is
// present with the value 0.
bool hasAttribute(const TiXmlElement& element, const char* name) {
  return element.Attribute(name) != nullptr;
}

void readColour(const char* text, int32_t colour[4]) {
  // Callers pass uninitialised arrays, so the zeros give a defined value to each component that is
  // not read.
  colour[0] = colour[1] = colour[2] = colour[3] = 0;
  ReadFourInts(text, colour);
}

// True when every number read from the key's text is a finite float. A NaN
// or an infinity would reach the widget's texture coordinates or camera;
// the caller then skips the key, after this Error line.
bool finiteKeyNumbers(const std::string& file, const char* key, const char* text,
                      std::initializer_list<double> values) {
  if (orvix::kernel::AllFiniteFloats(values)) return true;
  LogError("CDlgBase::readCtrl(%s), %s \"%s\" holds a number that is not finite, skipped.\r\n",
           file.c_str(), key, text);
  return false;
}

// "%f,%f,%f,%f" with missing numbers 0; false when a number is not finite.
bool readFourFloats(const std::string& file, const char* key, const char* text, float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  // A missing key counts as four zeros and is no error, so the caller goes on and applies them.
  if (text == nullptr) return true;
  std::sscanf(text, "%f,%f,%f,%f", &out[0], &out[1], &out[2], &out[3]);
  // The %f conversion also accepts "nan" and "inf", so a successful scan does not prove that the
  // numbers are usable.
  return finiteKeyNumbers(file, key, text, {out[0], out[1], out[2], out[3]});
}

// Null when no object has that name or when it is not a render device. The result is borrowed: the
// reference held here ends on return.
orvix::glrender::IRenderDevice* renderDevice() {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  return dynamic_cast<orvix::glrender::IRenderDevice*>(object.get());
}

// ---- the common keys of the attribute form ----

void applyFontChild(Widget& widget, const TiXmlElement& font) {
  if (const char* name = font.Attribute("name")) widget.setFont(name);
  int32_t colour[4];
  // The general colour goes into all slots first and the state colours then overwrite single ones.
  // In the other order "color" would wipe them out. With a white "color" and a grey
  // "colordisable", slot 3 ends up grey and the other slots white.
  if (const char* text = font.Attribute("color")) {
    readColour(text, colour);
    widget.setTextColor(colour[0], colour[1], colour[2], colour[3], kAllColourSlots);
  }
  // The position of a name in this array is the slot number given to setTextColor, so the order
  // must not change: "colorchecked" sets slot 4.
  static const char* const kStateColours[5] = {"colorenable", "colormouseon", "colormousedown",
                                               "colordisable", "colorchecked"};
  for (int32_t slot = 0; slot < 5; ++slot) {
    if (const char* text = font.Attribute(kStateColours[slot])) {
      readColour(text, colour);
      widget.setTextColor(colour[0], colour[1], colour[2], colour[3], slot);
    }
  }
  if (const char* text = font.Attribute("outlinecolor")) {
    readColour(text, colour);
    widget.setOutlineColor(colour[0], colour[1], colour[2], colour[3]);
  }
}

void applyImageChild(const std::string& file, Widget& widget, const TiXmlElement& image,
                     DlgCtrlDetail& entry) {
  const char* texture = image.Attribute("texture");
  const char* texid = image.Attribute("texid");
  // An image comes either from a texture with a rectangle in whole texels or from a skin with
  // float coordinates. The texture wins when both are given, and "texture" wins over "texid".
  if (texture != nullptr || texid != nullptr) {
    int32_t texels[4] = {0, 0, 0, 0};
    ReadFourInts(image.Attribute("rect"), texels);
    widget.setImageTexels(texels);
    // With only a "texid" the entry's name stays empty, although its rectangle is still recorded.
    entry.imageName = texture != nullptr ? texture : "";
    for (int i = 0; i < 4; ++i) entry.imageRect[i] = static_cast<float>(texels[i]);
    if (texture != nullptr)
      widget.setImageFile(texture);
    else
      widget.setImageTextureName(texid);
    return;
  }
  if (const char* skin = image.Attribute("skin")) {
    float uv[4];
    // Checked before the widget and the entry are touched, so a bad "uv" leaves both as they were.
    // A missing "uv" passes as four zeros.
    if (!readFourFloats(file, "uv", image.Attribute("uv"), uv)) return;
    widget.setImage(skin, uv, uv, uv, uv);
    entry.imageName = skin;
    for (int i = 0; i < 4; ++i) entry.imageRect[i] = uv[i];
  }
}

void applySceneChild(const std::string& layoutFile, Widget& widget, const TiXmlElement& scene) {
  const char* file = scene.Attribute("file");
  // The camera keys depend on the scene: without a "file" they are not read at all.
  if (file == nullptr) return;
  widget.setSceneFile(file);
  if (const char* path = scene.Attribute("camera_path"))
    widget.setCameraPathFile(path);
  else
    widget.setLookAtView();
  if (const char* text = scene.Attribute("camera_proj")) {
    int perspective = 1;
    float values[6] = {0, 0, 0, 0, 0, 0};
    const int read = std::sscanf(text, "%d,%f,%f,%f,%f,%f,%f", &perspective, &values[0], &values[1],
                                 &values[2], &values[3], &values[4], &values[5]);
    if (read < 1) perspective = 1;
    // Only the projection is given up here; the scene file and the camera choice above are already
    // in place.
    if (!finiteKeyNumbers(layoutFile, "camera_proj", text,
                          {values[0], values[1], values[2], values[3], values[4], values[5]}))
      return;
    // The last four numbers go over as one array: "1,45,10,0,0,800,600" gives true, 45, 10 and the
    // array 0, 0, 800, 600. Numbers missing at the end are 0.
    widget.setCameraProjection(perspective != 0, values[0], values[1], &values[2]);
  }
}

void applyDisplayKeys(Widget& widget, const TiXmlElement& display) {
  static const char* const kTracks[4] = {"angle", "scale", "offsetx", "offsety"};
  // The index in kTracks is the track number the widget receives. A track without an element is
  // left as it is.
  for (int32_t track = 0; track < 4; ++track) {
    const TiXmlElement* keys = display.FirstChildElement(kTracks[track]);
    if (keys == nullptr) continue;
    if (hasAttribute(*keys, "type"))
      widget.setDisplayTrackType(track, intAttribute(*keys, "type", 0));
    if (hasAttribute(*keys, "repeat"))
      widget.setDisplayTrackRepeat(track, intAttribute(*keys, "repeat", 0));
    // Child elements of any name count as keys and are added in document order; one without a
    // "value" is passed over.
    for (const TiXmlElement* key = keys->FirstChildElement(); key != nullptr;
         key = key->NextSiblingElement()) {
      const char* value = key->Attribute("value");
      if (value == nullptr) continue;
      int time = 0;
      float amount = 0.0f;
      // The time is read as a whole number: "500,0.5" gives 500 and 0.5. In "500.7,2" the scan
      // stops at the point, which leaves time 500 and amount 0.
      std::sscanf(value, "%d,%f", &time, &amount);
      widget.addDisplayKey(track, static_cast<float>(time), amount);
    }
  }
}

void applyScrollBarChild(Widget& widget, const TiXmlElement& bar) {
  auto* container = dynamic_cast<Container*>(&widget);
  // Widgets that are no containers ignore the whole element, including "scrollstep", which is set
  // through the plain widget below.
  if (container == nullptr) return;
  if (const char* style = bar.Attribute("style")) container->setScrollStyle(style);
  if (const char* kind = bar.Attribute("kind")) {
    if (std::strcmp(kind, "horizontal") == 0) container->setScrollKind(0);
    if (std::strcmp(kind, "vertical") == 0) container->setScrollKind(1);
  }
  // Left and top share one placement value, right and bottom the other. The side is not compared
  // with "kind", and an unknown word changes nothing.
  if (const char* side = bar.Attribute("stopside")) {
    if (std::strcmp(side, "left") == 0 || std::strcmp(side, "top") == 0)
      container->setScrollPlacement(2);
    else if (std::strcmp(side, "right") == 0 || std::strcmp(side, "bottom") == 0)
      container->setScrollPlacement(1);
  }
  if (hasAttribute(bar, "offsetx")) container->setScrollOffsetX(intAttribute(bar, "offsetx", 0));
  if (hasAttribute(bar, "offsety")) container->setScrollOffsetY(intAttribute(bar, "offsety", 0));
  if (hasAttribute(bar, "width")) container->setScrollThickness(intAttribute(bar, "width", 0));
  if (hasAttribute(bar, "height")) container->setScrollLength(intAttribute(bar, "height", 0));
  if (hasAttribute(bar, "autohide"))
    container->setScrollAutoHide(intAttribute(bar, "autohide", 0) != 0);
  if (hasAttribute(bar, "scrollstep")) widget.setScrollStep(intAttribute(bar, "scrollstep", 0));
  if (hasAttribute(bar, "autoscroll"))
    container->setAutoScroll(intAttribute(bar, "autoscroll", 0) != 0);
}

// Returns 0 for the first word, 1 for the second, 2 for "middle" and -1 for anything else. Callers
// skip -1, so capalignH="right" sets 1, while a missing or misspelt value keeps the widget's own
// alignment.
int32_t captionAlign(const char* text, const char* first, const char* second) {
  if (text == nullptr) return -1;
  if (std::strcmp(text, first) == 0) return 0;
  if (std::strcmp(text, second) == 0) return 1;
  if (std::strcmp(text, "middle") == 0) return 2;
  return -1;
}

// ---- the element form ----

void applyElementImage(Widget& widget, const TiXmlElement& control, DlgCtrlDetail& entry) {
  const TiXmlElement* image = control.FirstChildElement("image");
  if (image == nullptr) return;
  const char* file = image->Attribute("file");
  if (file == nullptr) return;
  int32_t uv[4] = {0, 0, 0, 0};
  // The source rectangle is in a "uv" element next to "image", not inside it; without one it stays
  // all zeros.
  if (const TiXmlElement* rect = control.FirstChildElement("uv"))
    ReadFourInts(rect->Attribute("value"), uv);
  // Recorded before the device and the texture are checked, so the entry keeps the image name even
  // when the widget cannot be given the picture.
  entry.imageName = file;
  for (int i = 0; i < 4; ++i) entry.imageRect[i] = static_cast<float>(uv[i]);
  orvix::glrender::IRenderDevice* device = renderDevice();
  if (device == nullptr) return;
  auto texture = orvix::glrender::GetOrCreateTexture(device, file, 0, 0, 0);
  // Without a texture the widget keeps the look that its style gave it earlier in
  // readElementControl.
  if (!texture) return;
  widget.setImageTexture(file);
  widget.setImageTexels(uv);
}

// The list view's keys of the element form: "columnsize" (repeating),
// "lineheight", "linespacing", "colspacing" (a missing "value" reads 0),
// "frameleave" and "captionimage".
void readListViewElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* view = dynamic_cast<GUI_listview*>(entry.widget.get());
  if (view == nullptr) return;
  // Columns are appended in document order, so the order of the elements is the order of the
  // columns.
  for (const TiXmlElement* column = element.FirstChildElement("columnsize"); column != nullptr;
       column = column->NextSiblingElement("columnsize"))
    view->addColumn(intAttribute(*column, "value", 0));
  if (const TiXmlElement* height = element.FirstChildElement("lineheight"))
    view->setLineHeight(intAttribute(*height, "value", 0));
  if (const TiXmlElement* spacing = element.FirstChildElement("linespacing"))
    view->setLineSpacing(intAttribute(*spacing, "value", 0));
  if (const TiXmlElement* spacing = element.FirstChildElement("colspacing"))
    view->setColumnSpacing(intAttribute(*spacing, "value", 0));
  if (const TiXmlElement* frame = element.FirstChildElement("frameleave")) {
    int32_t margins[4] = {0, 0, 0, 0};
    ReadFourInts(frame->Attribute("value"), margins);
    view->setFrame(margins);
  }
  const TiXmlElement* image = element.FirstChildElement("captionimage");
  const char* file = image != nullptr ? image->Attribute("file") : nullptr;
  if (file == nullptr) return;
  int32_t rect[4] = {0, 0, 0, 0};
  ReadFourInts(image->Attribute("rect"), rect);
  orvix::glrender::IRenderDevice* device = renderDevice();
  // The texture is fetched here only to find out whether it can be had; the view itself is given
  // the file name.
  if (device == nullptr || !orvix::glrender::GetOrCreateTexture(device, file, 0, 0, 0)) return;
  view->setSelectedRowImage(file, rect);
}

// ---- the edit box, the list box and the tree ----

void readEditElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* edit = dynamic_cast<GUI_edit*>(entry.widget.get());
  if (edit == nullptr) return;
  // The mere presence of the element turns multi-line on, whatever value it holds. The attribute
  // form reads a number instead, where "0" means off.
  const TiXmlElement* multiLine = element.FirstChildElement("multiline");
  edit->setMultiLine(multiLine != nullptr);
  if (multiLine != nullptr) edit->setRowSpace(intAttribute(*multiLine, "rowspace", 1));
  // This key can only disable: a missing or non-zero "editable" leaves the box's state alone.
  if (intAttribute(element, "editable", 1) == 0) edit->setEnable(false);
  if (intAttribute(element, "password", 0) != 0) edit->setEditMode(kEditModePassword);
  // Zero and negative limits are dropped here and the box keeps its own. The attribute form passes
  // on whatever number is written.
  if (const int32_t limit = intAttribute(element, "maxlength", 0); limit > 0)
    edit->setMaxLength(limit);
  if (const int32_t limit = intAttribute(element, "maxbytes", 0); limit > 0)
    edit->setMaxBytes(limit);
  // Read after "password", so number mode is set last when a control asks for both.
  if (intAttribute(element, "numonly", 0) >= 1) edit->setEditMode(kEditModeNumber);
}

// A negative "maxlength" or "maxbytes" is refused by the edit box, which
// keeps its limit.
void readEditAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* edit = dynamic_cast<GUI_edit*>(entry.widget.get());
  if (edit == nullptr) return;
  const bool multiLine = intAttribute(element, "multiline", 0) != 0;
  edit->setMultiLine(multiLine);
  if (multiLine && hasAttribute(element, "rowspace"))
    edit->setRowSpace(intAttribute(element, "rowspace", 0));
  if (hasAttribute(element, "maxlength")) edit->setMaxLength(intAttribute(element, "maxlength", 0));
  if (hasAttribute(element, "maxbytes")) edit->setMaxBytes(intAttribute(element, "maxbytes", 0));
  if (const char* mode = element.Attribute("editmode")) {
    if (std::strcmp(mode, "password") == 0) edit->setEditMode(kEditModePassword);
    if (std::strcmp(mode, "number") == 0) edit->setEditMode(kEditModeNumber);
  }
  // Written even when the key is missing, which turns the switch off, unlike the limits above,
  // which are touched only when present.
  edit->setAutoReturn(intAttribute(element, "autoreturn", 0) != 0);
}

// A null text means the key was missing, and that colour then stays as the list has it. The two
// forms find the texts in different places and share this step.
void readListBoxColours(GUI_listbox& list, const char* selected, const char* unselected) {
  int32_t colour[4];
  if (selected != nullptr) {
    readColour(selected, colour);
    list.setSelectColor(colour);
  }
  if (unselected != nullptr) {
    readColour(unselected, colour);
    list.setUnselectColor(colour);
  }
}

void readListBoxElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* list = dynamic_cast<GUI_listbox*>(entry.widget.get());
  if (list == nullptr) return;
  // Without this element the list keeps its item size; with it, a missing width or height counts
  // as 10.
  if (const TiXmlElement* size = element.FirstChildElement("itemsize"))
    list->setItemSize(intAttribute(*size, "width", 10), intAttribute(*size, "height", 10));
  const TiXmlElement* selected = element.FirstChildElement("selectcolor");
  const TiXmlElement* unselected = element.FirstChildElement("unselectcolor");
  readListBoxColours(*list, selected != nullptr ? selected->Attribute("value") : nullptr,
                     unselected != nullptr ? unselected->Attribute("value") : nullptr);
  // Can only switch selection on. The attribute form always writes the switch and takes a missing
  // key as on.
  if (element.FirstChildElement("enableselect") != nullptr) list->setEnableSelect(true);
}

void readListBoxAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* list = dynamic_cast<GUI_listbox*>(entry.widget.get());
  if (list == nullptr) return;
  // Always applied, so an element that names neither size gets items of 10 by 10.
  list->setItemSize(intAttribute(element, "itemwidth", 10),
                    intAttribute(element, "itemheight", 10));
  readListBoxColours(*list, element.Attribute("selectcolor"), element.Attribute("unselectcolor"));
  list->setEnableSelect(intAttribute(element, "enableselect", 1) != 0);
}

void readTreeAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* tree = dynamic_cast<GUI_tree*>(entry.widget.get());
  if (tree == nullptr) return;
  if (hasAttribute(element, "itemheight"))
    tree->setItemHeight(intAttribute(element, "itemheight", 0));
  if (hasAttribute(element, "tabstop")) tree->setLevelIndent(intAttribute(element, "tabstop", 0));
  if (const char* style = element.Attribute("selstyle")) tree->setSelStyle(style);
  if (const char* style = element.Attribute("mouseonstyle")) tree->setMouseOnStyle(style);
  const char* open = element.Attribute("folderstyleopen");
  const char* close = element.Attribute("folderstyleclose");
  // One of the two may still be null here: giving only "folderstyleopen" passes null as the closed
  // style.
  if (open != nullptr || close != nullptr) tree->setFolderStyles(open, close);
  if (hasAttribute(element, "showfoldertext") && intAttribute(element, "showfoldertext", 1) == 0)
    tree->setShowFolderText(false);
}

// ---- the check box, the scroll bar and the rich text log ----

void readCheckBoxAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* box = dynamic_cast<GUI_checkbox*>(entry.widget.get());
  if (box == nullptr) return;
  // Dragging is refused only when "drop" is present and reads as 0. A missing key or drop="1"
  // accepts it.
  box->setAcceptDrag(!(hasAttribute(element, "drop") && intAttribute(element, "drop", 1) == 0));
}

// The element form names both kinds; the attribute form only the
// horizontal one, vertical being the bar's own default.
void readScrollBarKind(const TiXmlElement& element, DlgCtrlDetail& entry, bool vertical) {
  auto* bar = dynamic_cast<GUI_scrollbar*>(entry.widget.get());
  const char* kind = element.Attribute("kind");
  if (bar == nullptr || kind == nullptr) return;
  if (std::strcmp(kind, "horizontal") == 0) bar->setKind(0);
  if (vertical && std::strcmp(kind, "vertical") == 0) bar->setKind(1);
}

void readScrollBarElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  readScrollBarKind(element, entry, true);
}

void readScrollBarAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  readScrollBarKind(element, entry, false);
}

// Both forms. A negative "rowspace" is refused by the log (0); missing
// numbers of "hyper_color" stay 255.
void readEditLog(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* log = dynamic_cast<GUI_editlog*>(entry.widget.get());
  if (log == nullptr) return;
  if (hasAttribute(element, "rowspace")) log->setRowSpace(intAttribute(element, "rowspace", 0));
  if (const char* text = element.Attribute("hyper_color")) {
    int32_t colour[4] = {255, 255, 255, 255};
    std::sscanf(text, "%d,%d,%d,%d", &colour[0], &colour[1], &colour[2], &colour[3]);
    log->setHyperColor(colour[0], colour[1], colour[2], colour[3]);
  }
  if (hasAttribute(element, "wordbreak"))
    log->setWordBreak(intAttribute(element, "wordbreak", 0) != 0);
}

// Element form: "customcaption" (on without a "value"), "max", "min".
void readPageBarElement(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* bar = dynamic_cast<GUI_pagebar*>(entry.widget.get());
  if (bar == nullptr) return;
  if (const TiXmlElement* custom = element.FirstChildElement("customcaption"))
    bar->setCustomCaption(intAttribute(*custom, "value", 1) != 0);
  // The current limit is the default, so a "max" or "min" element without a "value" writes back
  // what the bar already has.
  if (const TiXmlElement* max = element.FirstChildElement("max"))
    bar->setMax(intAttribute(*max, "value", bar->getMax()));
  if (const TiXmlElement* min = element.FirstChildElement("min"))
    bar->setMin(intAttribute(*min, "value", bar->getMin()));
}

// Attribute form: "customcaption" only turns the switch on.
void readPageBarAttributes(CDlgBase& /*dialog*/, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* bar = dynamic_cast<GUI_pagebar*>(entry.widget.get());
  if (bar == nullptr) return;
  if (intAttribute(element, "customcaption", 0) != 0) bar->setCustomCaption(true);
  if (hasAttribute(element, "max")) bar->setMax(intAttribute(element, "max", 0));
  if (hasAttribute(element, "min")) bar->setMin(intAttribute(element, "min", 0));
}

void readListWindowAttributes(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* list = dynamic_cast<GUI_listwindow*>(entry.widget.get());
  if (list == nullptr) return;
  if (const TiXmlElement* items = element.FirstChildElement("itemtemplate"))
    if (const TiXmlElement* window = items->FirstChildElement("window")) {
      // The rows are read in this file's form: a template without its own
      // "version" would be taken for the element form.
      TiXmlElement copy(*window);
      // The "version" is set on the copy, so the document being read keeps its own text unchanged.
      if (copy.Attribute("version") == nullptr) copy.SetAttribute("version", 2);
      list->setTemplate(copy);
    }
  if (const char* style = element.Attribute("selstyle")) list->setSelStyle(style);
  // A dialog created with its creation flag starts its list windows with
  // three rows; a reload keeps the rows the list already has.
  if (dialog.getCreationFlag() && !dialog.isReloading())
    for (int row = 0; row < 3; ++row) list->insertRow(-1);
}

}  // namespace

// Built once, on the first call, and then shared by all dialogs; the lookups in this code only
// read it.
LayoutReaders& LayoutReaders::instance() {
  static LayoutReaders readers = [] {
    LayoutReaders table;
    // Readers of the other types join with their controls.
    for (const char* type :
         {"button", "label", "cell", "statictext", "scrollbar", "listbox", "listview", "checkbox",
          "edit", "editlog", "dotmap", "pagebar", "progressbar"})
      table.elementForm[type] = Type{};
    // These assignments replace the empty entries made by the loop above, so they must stay below
    // it. Types not named again, such as "button", keep a null reader and get only the common
    // keys.
    table.elementForm["window"] = Type{&LayoutReaders::windowA, true};
    table.elementForm["listview"] = Type{&readListViewElement, true};
    table.elementForm["edit"] = Type{&readEditElement, true};
    table.elementForm["listbox"] = Type{&readListBoxElement, true};
    table.elementForm["scrollbar"] = Type{&readScrollBarElement, true};
    table.elementForm["editlog"] = Type{&readEditLog, true};
    table.elementForm["pagebar"] = Type{&readPageBarElement, true};
    table.elementForm["cell"] = Type{&ReadCellElement, true};
    // The two forms do not know the same types: "listview" exists only in the element form, while
    // "editgold", "tree" and "listwindow" exist only here. A "listview" in this form ends at the
    // invalid type line of readCtrl.
    for (const char* type :
         {"button", "label", "cell", "statictext", "scrollbar", "listbox", "checkbox", "edit",
          "editlog", "dotmap", "pagebar", "progressbar", "editgold", "tree", "listwindow"})
      table.attributeForm[type] = Type{};
    table.attributeForm["window"] = Type{&LayoutReaders::windowB, true};
    table.attributeForm["edit"] = Type{&readEditAttributes, true};
    table.attributeForm["listbox"] = Type{&readListBoxAttributes, true};
    table.attributeForm["tree"] = Type{&readTreeAttributes, true};
    table.attributeForm["checkbox"] = Type{&readCheckBoxAttributes, true};
    table.attributeForm["scrollbar"] = Type{&readScrollBarAttributes, true};
    table.attributeForm["editlog"] = Type{&readEditLog, true};
    table.attributeForm["pagebar"] = Type{&readPageBarAttributes, true};
    table.attributeForm["listwindow"] = Type{&readListWindowAttributes, true};
    table.attributeForm["cell"] = Type{&ReadCellAttributes, true};
    // A window's children are walked without sorting settings from controls. Listing these two
    // names lets readCtrl pass over them without logging an invalid type.
    table.attributeForm["font"] = Type{nullptr, false};
    table.attributeForm["rect"] = Type{nullptr, false};
    return table;
  }();
  return readers;
}

bool LayoutReaders::enter(CDlgBase& dialog, const TiXmlElement& element) {
  // Tested before counting up, so with a bound of 3 three nested elements are read and the fourth
  // is refused. A refused element is skipped together with everything inside it.
  if (dialog.readDepth_ >= kMaxLayoutDepth) {
    LogError("CDlgBase::readCtrl(%s), element <%s> nested deeper than %d levels, skipped.\r\n",
             dialog.getFileName().c_str(), element.Value(), kMaxLayoutDepth);
    return false;
  }
  ++dialog.readDepth_;
  return true;
}

void LayoutReaders::windowA(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* window = dynamic_cast<GUI_window*>(entry.widget.get());
  if (window == nullptr) return;
  // Three outcomes: no element leaves the window as it is, an element without a "value" makes it
  // movable, and value="0" fixes it in place.
  if (const TiXmlElement* movable = element.FirstChildElement("movable"))
    window->setMovable(!hasAttribute(*movable, "value") || intAttribute(*movable, "value", 0) != 0);
  window->setHelpButtonVisible(intAttribute(element, "helpbutton", 0) != 0);
  window->setCloseButtonVisible(intAttribute(element, "closebutton", 1) != 0);
  // Child controls are read with this window as parent, in the same form and one level deeper than
  // the window's own element.
  dialog.readCtrlList(&element, window);
}

void LayoutReaders::windowB(CDlgBase& dialog, TiXmlElement& element, DlgCtrlDetail& entry) {
  auto* window = dynamic_cast<GUI_window*>(entry.widget.get());
  if (window == nullptr) return;
  // Always written, so a window that does not mention "movable" is fixed in this form.
  window->setMovable(intAttribute(element, "movable", 0) != 0);
  window->setHelpButtonVisible(intAttribute(element, "helpbutton", 0) != 0);
  window->setCloseButtonVisible(intAttribute(element, "closebutton", 1) != 0);
  dialog.readChildren(&element, window);
}

// Reads one control of the attribute form. The order matters: create, common look, the type's
// reader, then the caption and the remaining keys. Null comes back for a null element, an unknown
// type, a name that is no control, too deep a nesting or a failed creation. The returned entry can
// move once further controls are added, so it is no pointer to keep.
DlgCtrlDetail* CDlgBase::readCtrl(TiXmlElement* element, Container* parent) {
  if (element == nullptr) return nullptr;
  const auto& types = LayoutReaders::instance().attributeForm;
  const auto type = types.find(element->Value());
  if (type == types.end()) {
    LogInfo("CDlgBase::readCtrl(%s), invalid type %s\r\n", fileName_.c_str(), element->Value());
    return nullptr;
  }
  if (!type->second.control) return nullptr;
  // Lives until the function returns, so children read by the type's reader are counted below this
  // element.
  const ReadDepthScope depth(*this, *element);
  if (!depth.entered()) return nullptr;

  const char* name = element->Attribute("id");
  const char* caption = element->Attribute("caption");
  const char* prompt = element->Attribute("prompt");
  int32_t values[4] = {0, 0, 0, 0};
  int32_t flagValues[4] = {0, 0, 0, 0};
  // Position and alignment flags both come from the "rect" child; without it all eight numbers are
  // 0.
  if (const TiXmlElement* rect = element->FirstChildElement("rect")) {
    ReadFourInts(rect->Attribute("value"), values);
    ReadFourInts(rect->Attribute("align"), flagValues);
  }
  uint32_t flags[4];
  for (int i = 0; i < 4; ++i) flags[i] = static_cast<uint32_t>(flagValues[i]);
  int32_t windowz = intAttribute(*element, "windowz", 3);
  // Out of range layers fall back to 3, the layer the element form uses throughout: windowz="-1"
  // gives 3.
  if (windowz < 0 || windowz >= kLayerCount) windowz = 3;

  // No caption is passed here; it is set after the type's reader has run, when settings such as
  // multi-line are already in place.
  DlgCtrlDetail* entry =
      createCtrl(type->first.c_str(), nullptr, name, prompt, values, flags, parent, windowz);
  if (entry == nullptr) return nullptr;
  // The entry may move when the reader below adds controls: keep the widget.
  orvix::utils::AutoRef<Widget> widgetRef(entry->widget);
  Widget& widget = *widgetRef;

  if (const char* text = element->Attribute("border")) {
    int32_t border[4] = {0, 0, 0, 0};
    ReadFourInts(text, border);
    widget.setBorder(border);
  }
  const int32_t alignH = captionAlign(element->Attribute("capalignH"), "left", "right");
  if (alignH >= 0) widget.setCapAlignH(alignH);
  const int32_t alignV = captionAlign(element->Attribute("capalignV"), "top", "bottom");
  if (alignV >= 0) widget.setCapAlignV(alignV);
  if (const TiXmlElement* font = element->FirstChildElement("font")) applyFontChild(widget, *font);
  // An image child replaces the style: when both are given, the "style" attribute is not read.
  if (const TiXmlElement* image = element->FirstChildElement("image"))
    applyImageChild(fileName_, widget, *image, *entry);
  else if (const char* style = element->Attribute("style"))
    widget.setStyle(style);
  const int32_t enable = intAttribute(*element, "enable", 1);
  widget.setEnable(enable != 0);
  // The entry carries its own copy of the state, so it has to change together with the widget. The
  // pointer is still good here, because no control has been added since createCtrl.
  entry->enabled = enable != 0;
  if (hasAttribute(*element, "autoCutCaption"))
    widget.setAutoCutCaption(intAttribute(*element, "autoCutCaption", 0) != 0);
  widget.setVisible(intAttribute(*element, "show", 1) != 0);

  if (type->second.reader != nullptr) type->second.reader(*this, *element, *entry);
  // The reader may have replaced or removed records; look the entry up again.
  entry = GetDlgCtrlDetail(&widget);
  if (caption != nullptr) widget.setCaption(caption);

  if (const TiXmlElement* scene = element->FirstChildElement("scene"))
    applySceneChild(fileName_, widget, *scene);
  if (intAttribute(*element, "mirror_r2l", 0) != 0) widget.setMirrorR2L(true);
  if (const TiXmlElement* display = element->FirstChildElement("dyna_display"))
    applyDisplayKeys(widget, *display);
  if (const TiXmlElement* bar = element->FirstChildElement("scrollbar"))
    applyScrollBarChild(widget, *bar);
  if (auto* container = dynamic_cast<Container*>(&widget)) {
    // Always written, so a container shows its scroll bar only when the "scrollbar" attribute is
    // non-zero, whatever a "scrollbar" child element has set up before.
    container->showScrollBar(intAttribute(*element, "scrollbar", 0) != 0);
    // Read after the "scrollbar" child, so this attribute wins when both give an "autoscroll".
    if (hasAttribute(*element, "autoscroll"))
      container->setAutoScroll(intAttribute(*element, "autoscroll", 0) != 0);
    if (hasAttribute(*element, "autochangeheight"))
      container->setFitHeight(intAttribute(*element, "autochangeheight", 0) != 0);
  }
  if (hasAttribute(*element, "ignoremousewheel"))
    widget.setIgnoreMouseWheel(intAttribute(*element, "ignoremousewheel", 0) != 0);
  if (const char* text = element->Attribute("exinfo")) widget.setExInfo(text);
  return entry;
}

// Results are ignored on purpose of the walk: one child that cannot be read does not keep its
// siblings from being read. The element form stops instead.
void CDlgBase::readChildren(TiXmlNode* node, Container* parent) {
  if (node == nullptr) return;
  for (TiXmlElement* child = node->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    readCtrl(child, parent);
}

// Reads one control of the element form. Unknown names are passed over without a log line, since
// settings such as "rect" and "style" are children of a window just like its controls. Neither
// they nor a too deep element set stop; only a failed creation does.
void CDlgBase::readElementControl(TiXmlElement* element, Container* parent, bool* stop) {
  const auto& types = LayoutReaders::instance().elementForm;
  const auto type = types.find(element->Value());
  if (type == types.end()) return;
  const ReadDepthScope depth(*this, *element);
  if (!depth.entered()) return;

  const char* name = element->Attribute("id");
  const char* caption = element->Attribute("caption");
  const char* prompt = element->Attribute("prompt");
  int32_t rect[4] = {0, 0, 0, 0};
  if (const TiXmlElement* pixels = element->FirstChildElement("rect")) {
    ReadFourInts(pixels->Attribute("value"), rect);
  } else if (const TiXmlElement* percent = element->FirstChildElement("percentrect")) {
    int32_t thousandths[4] = {0, 0, 0, 0};
    ReadFourInts(percent->Attribute("value"), thousandths);
    PercentRect(thousandths, rect);
  }
  const Manager& root = DialogGuiRoot();
  const int64_t screenWidth = root.getWidth(), screenHeight = root.getHeight();
  // Adds in 64 bits and clamps, because a layout may hold any 32-bit offset and signed overflow is
  // undefined: 2147483647 plus 1024 stays 2147483647.
  auto clampAdd = [](int32_t value, int64_t add) {
    const int64_t sum = static_cast<int64_t>(value) + add;
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
  };
  // With "right" or "middle" the position is an offset from the screen's edge or centre, for
  // nested controls too. On a 1024 wide screen, x -200 becomes 824 with "right" and 312 with
  // "middle"; other words leave it alone.
  if (const char* alignH = element->Attribute("alignH")) {
    if (std::strcmp(alignH, "right") == 0) rect[0] = clampAdd(rect[0], screenWidth);
    if (std::strcmp(alignH, "middle") == 0) rect[0] = clampAdd(rect[0], screenWidth / 2);
  }
  if (const char* alignV = element->Attribute("alignV")) {
    if (std::strcmp(alignV, "bottom") == 0) rect[1] = clampAdd(rect[1], screenHeight);
    if (std::strcmp(alignV, "middle") == 0) rect[1] = clampAdd(rect[1], screenHeight / 2);
  }
  // A width or height of 0, which is also what a missing rectangle gives, stands for the full size
  // of the screen.
  if (rect[2] == 0) rect[2] = static_cast<int32_t>(screenWidth);
  if (rect[3] == 0) rect[3] = static_cast<int32_t>(screenHeight);

  // The element form places its controls once, with flags 0.
  static const uint32_t kNoFlags[4] = {0, 0, 0, 0};
  DlgCtrlDetail* entry =
      createCtrl(type->first.c_str(), caption, name, prompt, rect, kNoFlags, parent, 3);
  // Ends the walk of the current list only. A list further out has its own flag and goes on with
  // its next element.
  if (entry == nullptr) {
    *stop = true;
    return;
  }
  // Keeps the widget alive while the settings and the type's reader run, even if its entry moves
  // or goes away.
  orvix::utils::AutoRef<Widget> widgetRef(entry->widget);
  Widget& widget = *widgetRef;
  if (const TiXmlElement* font = element->FirstChildElement("font"))
    if (const char* fontName = font->Attribute("name")) widget.setFont(fontName);
  if (const TiXmlElement* colour = element->FirstChildElement("fontcolor")) {
    int32_t rgba[4];
    readColour(colour->Attribute("value"), rgba);
    widget.setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  if (const TiXmlElement* style = element->FirstChildElement("style"))
    if (const char* styleName = style->Attribute("name")) widget.setStyle(styleName);
  // Applied after the style, so an image that can be loaded is set on top of the styled look.
  applyElementImage(widget, *element, *entry);
  // Comes last and entry is not used again, so unlike readCtrl there is no need to look it up
  // afresh.
  if (type->second.reader != nullptr) type->second.reader(*this, *element, *entry);
}

void CDlgBase::readCtrlList(TiXmlNode* node, Container* parent) {
  if (node == nullptr) return;
  // One flag for each list: a nested window starts with its own, so a failure inside it does not
  // stop the window's siblings.
  bool stop = false;
  for (TiXmlElement* child = node->FirstChildElement(); child != nullptr && !stop;
       child = child->NextSiblingElement())
    readElementControl(child, parent, &stop);
}

}  // namespace orvix::engine
