#pragma once
// The base of every interface control: its logic and look as plain data
// (rectangle, caption, colours per visual state, image, font, flags) and the
// mouse handling of a plain clickable control. A widget never draws; its
// scene node reads these fields once a frame and clears the change flags.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"

namespace orvix::engine {

class Container;
class Manager;
class CDlgBase;
struct GUIStyle;

// Visual states.
enum WidgetState : int32_t {
  kStateNormal = 0,
  kStateMouseOn = 1,
  kStatePressed = 2,
  kStateDisabled = 3,
};

// Colour slots: the four states, 4 checked; kAllColourSlots in the setters
// means all five.
constexpr int32_t kColourSlotCount = 5;
constexpr int32_t kCheckedColourSlot = 4;
constexpr int32_t kAllColourSlots = 6;

// Image modes.
enum ImageMode : int32_t {
  kImageStyle = 0,
  kImageFile = 1,
  kImageTexture = 2,
  kImageFileRects = 3,
  kImageNone = 4,
};

constexpr int32_t kLayerCount = 7;

class Widget : public orvix::kernel::q5Object {
 public:
  class Widget_ScriptInterface;
  using ClickCallback = std::function<void(Widget*)>;

  Widget();
  ~Widget() override;

  // ---- virtual operations, in slot order ----
  // Called by the manager's destroyWidget; controls that own extra widgets
  // destroy them here.
  virtual void onDestroy() {}
  virtual void setCaption(const char16_t* caption);
  virtual void setCaption(const char* caption);
  virtual void setBorder(const int32_t border[4]);
  virtual void onCaptionChanged() {}
  virtual void prepareCaption() {}
  virtual void onFocusChanged(bool /*focused*/) {}
  virtual void setRect(const int32_t rect[4]);
  virtual void requestLayout();
  virtual void setPosition(int32_t x, int32_t y);
  virtual void moveBy(const int32_t delta[2]);
  virtual void setZDepth(float depth);
  virtual void setStyle(const char* name);
  // The class name without its "GUI_" prefix.
  virtual const char* getTypeName() const;
  virtual void setState(int32_t state);
  virtual void setVisible(bool show);
  virtual void setDirty(bool dirty) { dirty_ = dirty; }
  virtual void setMoved(bool moved) { moved_ = moved; }
  virtual int32_t getDragData() { return dragData_; }
  virtual void scrollTo(int32_t /*position*/, bool /*notify*/) {}
  // -1 means the current state; any other slot outside 0..4 is refused
  // with an Info line.
  virtual void applyStateColor(int32_t slot);
  virtual void setAlpha(int32_t alpha);
  virtual int32_t processMouse(const MouseInput& input, Manager* manager);
  virtual int32_t onButtonUp(const MouseInput& input, Manager* manager);
  virtual int32_t onDropTest(const MouseInput& input, Manager* manager);
  virtual int32_t onHover(const MouseInput& input, Manager* manager);
  virtual int32_t onButtonDown(const MouseInput& input, Manager* manager);
  virtual int32_t processKey(const MouseInput& /*input*/, Manager* /*manager*/) {
    return kNotHandled;
  }
  virtual void onFontChanged() {}
  virtual void onTextColorChanged() {}
  virtual void setOwnerDialog(CDlgBase* dialog) { ownerDialog_ = dialog; }
  virtual Widget* getScrollBar() { return nullptr; }
  virtual void onScrollBarShown(bool /*shown*/) {}
  virtual void setCanvasX(int32_t x) { canvasX_ = x; }
  virtual void setCanvasY(int32_t y) { canvasY_ = y; }

  // ---- captions and tooltips ----
  // printf-style into one shared buffer of 2047 characters (cut beyond).
  void setCaptionF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void setCaptionString(const std::string& caption) { setCaption(caption.c_str()); }
  const std::string& getCaption() const { return caption_; }
  const std::u16string& getCaptionW() const { return captionW_; }
  std::string getPrompt() const;
  void setPrompt(const char* prompt);
  void setPrompt(const std::string& prompt) { setPrompt(prompt.c_str()); }
  const std::u16string& getPromptW() const { return promptW_; }

  // ---- colours ----
  void setColor(int32_t r, int32_t g, int32_t b, int32_t a);
  // Slot 0..4, or kAllColourSlots; other slots are refused with an Info line.
  void setTextColor(int32_t r, int32_t g, int32_t b, int32_t a, int32_t slot);
  void setTextColourChanged(bool changed);
  void getColor(int32_t* r, int32_t* g, int32_t* b, int32_t* a) const;
  void getColorF(float* r, float* g, float* b, float* a) const;
  void setOutlineColor(int32_t r, int32_t g, int32_t b, int32_t a);
  void getOutlineColor(int32_t* r, int32_t* g, int32_t* b, int32_t* a) const;
  // Slot 0..4, or kAllColourSlots; other slots are refused with an Info line.
  void setWidgetColor(const int32_t colour[4], int32_t slot);
  // The colour of slot 0..4 into colour; false (Info line, colour
  // untouched) for any other slot.
  bool getWidgetColor(int32_t slot, int32_t colour[4]) const;
  bool getTextColorSlot(int32_t slot, int32_t colour[4]) const;
  void setWidgetAlpha(int32_t alpha);
  const float* textColour() const { return textColour_; }
  const int32_t* currentWidgetColour() const { return currentWidgetColour_; }

  // ---- state and flags ----
  void setEnable(bool enable);
  bool isEnabled() const { return enable_ != 0; }
  int32_t getState() const { return state_; }
  bool isShown() const { return show_ != 0; }
  // show of the widget and of every ancestor.
  bool isVisible() const;
  void setAutoCutCaption(bool autoCut);
  void setMirrorR2L(bool mirror);
  void setTopMost(bool topMost);
  bool isTopMost() const { return topMost_ != 0; }
  bool topMostRequest() const { return topMostRequest_ != 0; }
  void adoptTopMostRequest() { topMost_ = topMostRequest_; }
  void bringToFront();
  void setWindowZ(int32_t z);
  int32_t getWindowZ() const { return windowz_; }
  void setTabStop(bool tabStop) { tabStop_ = tabStop; }
  bool isTabStop() const { return tabStop_ != 0; }
  void setAcceptDrag(bool accept) { acceptDrag_ = accept; }
  bool acceptsDrag() const { return acceptDrag_ != 0; }
  void setCanBeFront(bool canBeFront) { canBeFront_ = canBeFront; }
  void setTextInput(bool textInput) { isTextInput_ = textInput; }
  void setDragData(int32_t data) { dragData_ = data; }
  void setClickCallback(ClickCallback callback) { clickCallback_ = std::move(callback); }
  void setClickSound(int32_t sound) { clickSound_ = sound; }
  int32_t getClickSound() const { return clickSound_; }
  bool isDirty() const { return dirty_ != 0; }
  bool isMoved() const { return moved_ != 0; }
  bool isCaptionChanged() const { return captionChanged_ != 0; }
  void setCaptionChanged(bool changed) { captionChanged_ = changed; }
  bool isFontChanged() const { return fontChanged_ != 0; }
  void setFontChanged(bool changed) { fontChanged_ = changed; }
  bool isTextColourChanged() const { return textColourChanged_ != 0; }
  bool isWidgetColourChanged() const { return widgetColourChanged_ != 0; }
  void setWidgetColourChanged(bool changed) { widgetColourChanged_ = changed; }
  void setUseStateColours(bool use) { useStateColours_ = use; }
  void setInUse(bool inUse) { inUse_ = inUse; }
  bool isInUse() const { return inUse_ != 0; }
  uint32_t getLastClickTime() const { return lastClickTime_; }
  int32_t getCapAlignH() const { return capalignH_; }
  int32_t getCapAlignV() const { return capalignV_; }
  void setCapAlignH(int32_t align) { capalignH_ = align; }
  void setCapAlignV(int32_t align) { capalignV_ = align; }
  bool getAutoCutCaption() const { return autoCutCaption_ != 0; }
  void setExInfo(const std::string& text) { exInfo_ = text; }
  const std::string& getExInfo() const { return exInfo_; }
  const int32_t* getBorder() const { return border_; }
  // The angle of the widget's look, a plain value its node animates.
  float getAngle() const { return angle_; }
  void setAngle(float angle) { angle_ = angle; }
  // The scale factor of the widget's look, a plain value its node reads.
  float getScale() const { return scale_; }
  void setScale(float scale) { scale_ = scale; }

  // ---- font, shader and image ----
  void setFont(const char* font);
  void setFont(const char16_t* font);
  const std::string& getFont() const { return font_; }
  void setShader(const char* shader);
  const std::string& getShader() const { return shader_; }
  float getZDepth() const { return zDepth_; }
  void setImageFile(const char* file);
  void setImageTextureName(const char* name);
  // The name of a texture the caller holds; null (no texture) sets image
  // mode kImageNone.
  void setImageTexture(const char* textureName);
  void setImage(const char* file, const float rect0[4], const float rect1[4], const float rect2[4],
                const float rect3[4]);
  void setImageTexels(const int32_t texels[4]);
  // The same texel rectangle for all five colour slots.
  void setImageTexelsAllSlots(const int32_t texels[4]);
  void setImageUV(const float rect[4]);
  int32_t getImageMode() const { return imageMode_; }
  const std::string& getImageName() const { return imageName_; }
  const GUIStyle* getStyle() const { return style_; }
  const float* getImageRect(int32_t slot) const { return imageRects_[slot]; }
  bool getUVMode() const { return uvMode_ != 0; }
  void setHyperText(const char* text);
  const std::string& getHyperText() const { return hyperText_; }
  bool hasHyperText() const { return hasHyperText_ != 0; }
  void setClipRect(const int32_t rect[4]);
  const int32_t* getClipRect() const { return clipRect_; }
  void setScrollStep(int32_t step) { scrollStep_ = step; }
  int32_t getScrollStep() const { return scrollStep_; }
  void setSceneFile(const char* file);
  void setCameraPathFile(const char* file);
  void setIgnoreMouseWheel(bool ignore) { ignoreMouseWheel_ = ignore; }
  void setFitHeight(bool fit) { fitHeight_ = fit; }

  // ---- tree, node and manager ----
  Container* getParent() const { return parent_.get(); }
  // For the containers' addChild and removeChild only.
  void setParentLink(Container* parent);
  Manager* getManager() const { return manager_; }
  void setManager(Manager* manager) { manager_ = manager; }
  CDlgBase* getOwnerDialog() const { return ownerDialog_; }
  orvix::kernel::q5Object* getNode() const { return node_.get(); }
  // Asks the manager to put the node in place of the current one.
  void setRenderNode(orvix::kernel::q5Object* node);
  // Stores the node (counted); used by the node's setWidget.
  void attachNode(orvix::kernel::q5Object* node) { node_ = node; }
  void releaseNode() { node_.reset(); }
  bool hasFocus() const;
  // isTextInput is set and the class name is exactly "GUI_edit".
  bool isEditWidget() const;
  // A process-unique number of this widget, never 0, that events hand to
  // scripts in place of the widget's address.
  uint32_t getSerial() const { return serial_; }

  // ---- geometry ----
  const int32_t* getRect() const { return rect_; }
  int32_t getX() const { return rect_[0]; }
  int32_t getY() const { return rect_[1]; }
  int32_t getWidth() const { return rect_[2]; }
  int32_t getHeight() const { return rect_[3]; }
  const int32_t* getLayoutRect() const { return layoutRect_; }
  int32_t getCanvasX() const { return canvasX_; }
  int32_t getCanvasY() const { return canvasY_; }
  // Screen point (edges inclusive).
  bool hitTest(int32_t x, int32_t y) const;
  void screenToClient(int32_t* x, int32_t* y) const;
  void clientToScreen(int32_t* x, int32_t* y) const;
  void getScreenRect(int32_t rect[4]) const;
  // The point of the input inside this widget (hitTest).
  bool contains(const MouseInput& input) const { return hitTest(input.x(), input.y()); }

  // A widget that answers 2 to every pointer action (moves, presses,
  // releases, wheel, drops) at a point outside its rectangle while it does
  // not hold the capture; the layers then pass it over without calling it.
  // Plain widgets and the basic controls do; containers (whose children may
  // lie outside them) and controls that react outside themselves do not.
  bool ignoresPointerOutside() const { return ignoresPointerOutside_ != 0; }

  // Adds a key to the track of angle (0), scale (1), offset x (2) or
  // offset y (3), in time order before the keys of the same time. A track
  // takes at most kMaxDisplayKeys keys: the first key beyond is logged once
  // per track and every key beyond is dropped (false). A key whose time or
  // value is not a finite number is refused with an Error line (false).
  static constexpr size_t kMaxDisplayKeys = 1024;
  bool addDisplayKey(int32_t track, float time, float value);
  void setDisplayTrackType(int32_t track, int32_t type) { keyTrackType_[track & 3] = type; }
  void setDisplayTrackRepeat(int32_t track, int32_t repeat) { keyTrackRepeat_[track & 3] = repeat; }
  int32_t displayTrackType(int32_t track) const { return keyTrackType_[track & 3]; }
  int32_t displayTrackRepeat(int32_t track) const { return keyTrackRepeat_[track & 3]; }
  // The 3D view's camera: a look-at view from (0, 0, 5) to the origin with
  // up (0, 1, 0), marked changed; and the projection values.
  void setLookAtView();
  void setCameraProjection(bool perspective, float nearPlane, float farPlane,
                           const float projection[4]);
  const float* viewMatrix() const { return viewMatrix_; }
  bool isPerspective() const { return perspective_ != 0; }
  const float* projectionValues() const { return projection_; }
  const std::vector<std::pair<float, float>>& displayKeys(int32_t track) const {
    return keyTracks_[static_cast<size_t>(track) & 3];
  }

  // Posts an event about this widget through its manager (nothing without).
  void post(uint32_t type, uint32_t data1, uint32_t data2);

 protected:
  // The colour slot outside 0..4 (and not kAllColourSlots where allowed):
  // true after the Info line.
  bool refuseColourSlot(const char* operation, int32_t slot, bool allowAll) const;
  // Plain widget click handling shared by controls (steps of onButtonUp
  // after the capture is released): event 5, 3 or 4 and the click callback.
  void postClicks(const MouseInput& input, uint32_t doubleClickData1, uint32_t doubleClickLimit);

  orvix::kernel::AutorefObject node_;
  orvix::utils::AutoRef<Container> parent_;
  Manager* manager_ = nullptr;
  uint8_t useStateColours_ = 1;
  int32_t textColours_[kColourSlotCount][4];
  int32_t widgetColours_[kColourSlotCount][4];
  int32_t currentWidgetColour_[4] = {255, 255, 255, 255};
  uint8_t widgetColourChanged_ = 0;
  float zDepth_ = 0.0f;
  std::string caption_;
  std::u16string captionW_;
  int32_t capalignH_ = 2;
  int32_t capalignV_ = 2;
  uint8_t autoCutCaption_ = 1;
  int32_t border_[4] = {0, 0, 0, 0};
  std::string hyperText_;
  uint8_t hasHyperText_ = 0;
  int32_t state_ = kStateNormal;
  uint8_t show_ = 1;
  uint8_t enable_ = 1;
  uint8_t topMost_ = 0;
  uint8_t topMostRequest_ = 0;
  uint8_t tabStop_ = 0;
  uint8_t acceptDrag_ = 0;
  uint8_t canBeFront_ = 1;
  uint8_t isTextInput_ = 0;
  uint8_t dirty_ = 1;
  uint8_t captionChanged_ = 0;
  uint8_t moved_ = 0;
  uint8_t fontChanged_ = 1;
  uint8_t inUse_ = 0;
  int32_t dragData_ = 0;
  float textColour_[4];
  float outlineColour_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t textColourChanged_ = 1;
  uint8_t showCaption_ = 1;
  uint32_t lastClickTime_ = 0;
  int32_t imageMode_ = kImageStyle;
  std::string imageName_;
  const GUIStyle* style_ = nullptr;
  uint8_t uvMode_ = 1;
  float imageRects_[kColourSlotCount][4];
  uint8_t mirrorR2L_ = 0;
  std::string font_ = "labelfont";
  std::string shader_ = "GUI";
  int32_t rect_[4] = {0, 0, 0, 0};
  int32_t layoutRect_[4] = {0, 0, 0, 0};
  ClickCallback clickCallback_;
  std::u16string promptW_;
  std::string exInfo_;
  int32_t windowz_ = 3;
  int32_t clickSound_ = 0;
  CDlgBase* ownerDialog_ = nullptr;
  float angle_ = 0.0f, scale_ = 1.0f, offsetX_ = 0.0f, offsetY_ = 0.0f;
  // Key tracks of the four animated values (time, value), read by the node.
  std::array<std::vector<std::pair<float, float>>, 4> keyTracks_;
  uint8_t keyOverflowLogged_[4] = {0, 0, 0, 0};
  int32_t keyTrackType_[4] = {0, 0, 0, 0};
  int32_t keyTrackRepeat_[4] = {0, 0, 0, 0};
  std::string sceneFile_;
  uint8_t sceneFileChanged_ = 0;
  float viewMatrix_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::string cameraPathFile_;
  uint8_t perspective_ = 1;
  float projection_[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  float near_ = 0.1f, far_ = 1000.0f;
  uint8_t cameraPathChanged_ = 0;
  int32_t clipRect_[4] = {0, 0, 0, 0};
  std::string scrollStyle_ = "default";
  int32_t scrollKind_ = 1;
  int32_t scrollPlacement_ = 1;
  int32_t scrollOffsetX_ = 0, scrollOffsetY_ = 0, scrollThickness_ = 0, scrollLength_ = 0;
  uint8_t scrollAutoHide_ = 0;
  uint8_t autoScroll_ = 1;
  uint8_t showScrollBar_ = 0;
  int32_t scrollStep_ = 20;
  uint8_t ignoreMouseWheel_ = 0;
  uint8_t fitHeight_ = 0;
  int32_t canvasX_ = 0, canvasY_ = 0;
  uint8_t ignoresPointerOutside_ = 1;

 private:
  // The node that draws the widget reads its look directly.
  friend class NodeContainerV;
  // Forms of the setters and getters for the attribute table.
  void setCaptionText(const std::string& caption) { setCaption(caption.c_str()); }
  std::string captionText() const { return caption_; }
  void setFontText(const std::string& font) { setFont(font.c_str()); }
  std::string fontText() const { return font_; }
  void setPromptText(const std::string& prompt) { setPrompt(prompt.c_str()); }
  void setShow(bool show) { setVisible(show); }

  uint32_t serial_;
};

// The widget attribute table: "caption", "prompt", "capalignH", "capalignV",
// "font", "enable", "autoCutCaption", "show", "windowz", chained to
// q5Object's table.
class Widget::Widget_ScriptInterface : public orvix::kernel::ScriptInterfaceBase {
 public:
  static Widget_ScriptInterface& Instance();
  int32_t GetAttribCount() override;
  orvix::kernel::AttribAccessorBase* GetAttribAccessor(const char* name) override;
  orvix::kernel::AttribAccessorBase* GetAttribAccessorAt(int32_t index) override;

 private:
  static constexpr int32_t kCapacity = 10;
  Widget_ScriptInterface();
  orvix::kernel::AttribAccessorBase* entries_[kCapacity] = {};
  int32_t count_ = 0;
};

}  // namespace orvix::engine
