#pragma once
// The scene nodes that draw the widgets. Every widget owns one node (the
// widget holds it counted, the node points back plainly); the nodes form a
// tree beside the widget tree, hung in the scene under the view's GUI group.
// Once a frame each node reads its widget, rebuilds only what changed (quads
// in normalised device coordinates, the caption through its text-segment
// base) and hands one batch to the pass's collector. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/camera.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class Widget;
class Manager;
class NodeContainerV;
class Group;

// The font of a name for captions and measurements (the GUI manager's
// fonts); also installed as the text segments' lookup. Null: no fonts.
using GUIFontLookup = orvix::font::FontHandle (*)(const char* name);
void SetGUIFontLookup(GUIFontLookup lookup);
orvix::font::FontHandle FindGUIFont(const char* name);

// Each of r, g, b, a clamped to 0..255 and packed in the order of
// packColour: 0xAARRGGBB with the Direct3D order, else 0xAABBGGRR.
uint32_t packColourBytes(int32_t r, int32_t g, int32_t b, int32_t a, bool d3dOrder);
uint32_t packColourBytes(const int32_t rgba[4]);

// The caption cut to fit: the longest prefix of at most length - 1 units
// followed by "..." whose measured width is at most areaWidth, or "..."
// alone when the caption has fewer than 4 units or no prefix of 3 units or
// more fits. The widths of prefixes grow with their length, so the prefix
// is found by halving rather than by removing one unit at a time: at most
// about 2 log2(length) + 2 measurements. measure answers the width of a text.
std::u16string cutCaption(const std::u16string& caption, int32_t areaWidth,
                          const std::function<int32_t(const std::u16string&)>& measure);

// Where a caption starts inside its area on one axis: 2 centred (plus one
// pixel), 1 at the far end, anything else at the start.
int32_t captionAlignOffset(int32_t align, int32_t space, int32_t used);

// A skin shared by every node that shows one texture with one shader: the
// device shader of that name and one texture-map group whose layer 0 maps
// the texture. Built in memory, so always ready. Registered under its name
// ("GUISkin_" + shader + texture name).
class GUISkin : public RenderSkin {
 public:
  GUISkin();
  ~GUISkin() override;
  uint32_t updateLoadState() override { return 3; }
  const char* shaderName() const override { return shader_.c_str(); }
  const TexMapGroupList& texMapGroups() const override { return groups_; }
  // The texture of layer 0 of group 0, or null.
  orvix::glrender::ITexture* texture() const;

 private:
  friend class NodeContainerV;
  std::string shader_;
  TexMapGroupList groups_;
};

// A clock for reloadAndWait: milliseconds and a pause between polls.
struct ReloadClock {
  uint32_t (*now)() = nullptr;
  void (*pause)(uint32_t milliseconds) = nullptr;
};
// Null members restore the platform clock and sleep.
void SetReloadClock(const ReloadClock& clock);

class WidgetV : public Ntextsegment {
 public:
  WidgetV() = default;
  ~WidgetV() override = default;

  virtual NodeContainerV* getParentNode() const = 0;
  virtual void setParentNode(NodeContainerV* node) = 0;
  // Stores the widget and makes it hold this node; true.
  virtual bool setWidget(Widget* widget);
  // The UTF-16 text measured with the GUI manager's font of that name:
  // x, y, width, height, or four zeros without such a font.
  virtual void measureText(const char16_t* text, int32_t length, const char* fontName,
                           int32_t out[4]);
  Widget* getWidget() const { return widget_; }

 protected:
  Widget* widget_ = nullptr;
};

class ContainerV : public WidgetV {
 public:
  virtual void addChildNode(WidgetV* child) = 0;
  virtual bool removeChildNode(WidgetV* child) = 0;
  virtual void bringChildToFront(WidgetV* child) = 0;
};

// The own 3D view of a widget: a camera (render flags 16) with its own scene
// root, an "Ntransform" that updates every frame. Drawn as the render hook
// of the widget's batch, under an ambient light of 0xDDDDDDDD.
class RenderCallbackCamera : public RenderCallback {
 public:
  static constexpr uint32_t kViewAmbient = 0xDDDDDDDDu;

  RenderCallbackCamera();
  ~RenderCallbackCamera() override;
  const char* name() const override { return "camera"; }
  // Saves the device's ambient light, draws the camera's collected frame
  // under kViewAmbient, and restores it.
  void begin(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2* pass,
             PassDrawStates* states, RenderQueue* queue) override;
  // Collects the root for the device and swaps the camera's collectors.
  void prepareFrame(orvix::glrender::IRenderDevice* device);
  Camera& camera() { return camera_; }
  Group* root() const;

 private:
  Camera camera_;
  orvix::kernel::AutorefObject root_;
};

class NodeContainerV : public ContainerV, public RenderDatas {
 public:
  class NodeContainerV_ScriptInterface;
  static constexpr int kLayers = 7;

  NodeContainerV();
  ~NodeContainerV() override;

  // ---- Node ----
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Interface nodes are never culled by layer, frustum or distance.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override {
    collectRenderDatas(device, collector);
  }
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  bool needsUpdate() override { return false; }

  // ---- WidgetV and ContainerV ----
  NodeContainerV* getParentNode() const override { return parentNode_; }
  void setParentNode(NodeContainerV* node) override { parentNode_ = node; }
  void addChildNode(WidgetV* child) override;
  bool removeChildNode(WidgetV* child) override;
  void bringChildToFront(WidgetV* child) override;

  // ---- the steps, open to derived nodes ----
  virtual void updateTextArea();
  virtual void updateLocalRect();
  virtual void loadImage(orvix::glrender::IRenderDevice* device);
  virtual void rebuild();
  virtual void setupGeometry();
  virtual void buildPositions();
  virtual void buildTexCoords();
  // The texture coordinates of the widget's style: a normal style's part
  // variant, a nine-part style's nine parts, a three-part style's three
  // parts 3 × variant to 3 × variant + 2. Nothing without a style.
  void buildStyleTexCoords(int32_t variant);
  virtual void buildColours();
  virtual void collectSelf(orvix::glrender::IRenderDevice* device, RenderCollector* collector);
  virtual bool syncFromWidget();
  virtual void onStateChanged(int32_t oldState);
  virtual void onTextColourChanged() {}
  virtual void onFontChanged() {}
  virtual void onColourChanged() { coloursDirty_ = true; }
  virtual void onSizeChanged() {
    positionsDirty_ = true;
    textRelayout_ = true;
  }
  virtual void onTextureSizeChanged() { texCoordsDirty_ = true; }
  virtual void updateText();

  // Loads the image and rebuilds when the widget is dirty, then polls the
  // skin or material with the resource loader synchronous until it is ready
  // or failed. Gives up after 10 seconds with an Error line (false).
  bool reloadAndWait(orvix::glrender::IRenderDevice* device);
  void invalidatePositionsRecursive();
  void setQuadRect(uint32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
  void setVertexPoint(uint32_t index, int32_t x, int32_t y);
  void setVertexPoint(uint32_t index, float x, float y);
  void setQuadTexRect(uint32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
  void setQuadTexCoords(uint32_t index, float u0, float v0, float u1, float v1);
  void updatePlacement();
  void measureTextNarrow(const char* text, int32_t length, const char* fontName, int32_t out[4]);

  // The skin of a shader and texture, shared through the object registry;
  // null without a texture.
  static orvix::utils::AutoRef<GUISkin> getGUISkin(orvix::glrender::IRenderDevice* device,
                                                   const char* shaderName,
                                                   orvix::glrender::ITexture* texture);
  static Skin2::Ref createDefaultMaterial();

  // Read-outs for derived nodes and tests.
  const std::vector<orvix::utils::AutoRef<NodeContainerV>>& layer(int z) const {
    return children_[z];
  }
  GUISkin* skin() const { return skin_.get(); }
  Skin2* material() const { return material_.get(); }
  const float* placement() const { return placement_; }
  const int32_t* textArea() const { return textArea_; }
  const int32_t* lastClip() const { return lastClip_; }
  const int32_t* textureSize() const { return textureSize_; }
  uint32_t colour() const { return colour_; }
  int32_t renderClass() const { return renderClass_; }

  // ---- the own 3D view ----
  // On: the camera is made (when there is none) and attached as the
  // node's render callback; off: detached, the camera kept.
  void setOwnCamera(bool on);
  RenderCallbackCamera* ownCamera() const { return ownCamera_.get(); }
  // A derived node that drives its camera itself keeps the scene setting
  // and the view matrix and path to itself.
  virtual bool isCameraDriven() const { return false; }

 protected:
  // The screen (the manager's rectangle) width and height; 0 without one.
  void screenSize(int32_t& width, int32_t& height) const;
  // A node that draws its own quads: the widget's angle as a turn about z
  // into world (left as it is within 0.001 of no turn), its x and y rows
  // held to the pixel proportions of the collector's viewport, else of the
  // screen.
  void turnToWidgetAngle(orvix::math::Matrix44f& world, RenderCollector* collector) const;
  void absolutePosition(int32_t& x, int32_t& y) const;
  void placeText();
  // The frame step's reload: colour, image and geometry of a dirty widget.
  void reloadIfDirty(orvix::glrender::IRenderDevice* device);
  void collectChildren(orvix::glrender::IRenderDevice* device, RenderCollector* collector);
  // The frame step's own 3D view: the scene setting, then the camera update.
  void updateOwnView(orvix::glrender::IRenderDevice* device);
  void updateOwnCamera();

  std::vector<orvix::utils::AutoRef<NodeContainerV>> children_[kLayers];
  NodeContainerV* parentNode_ = nullptr;
  bool textRelayout_ = false;
  int32_t textArea_[4] = {0, 0, 0, 0};
  int32_t localRect_[4] = {0, 0, 0, 0};
  bool transformDirty_ = false;
  bool positionsDirty_ = false;
  bool texCoordsDirty_ = false;
  bool coloursDirty_ = false;
  float placement_[6] = {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f};
  int32_t screenPosition_[2] = {INT32_MIN, INT32_MIN};
  orvix::utils::AutoRef<GUISkin> skin_;
  Skin2::Ref material_;
  bool textureSizePending_ = false;
  int32_t textureSize_[2] = {1, 1};
  uint32_t colour_ = 0xFFFFFFFFu;
  int32_t lastState_ = 0;
  int32_t lastSize_[2] = {0, 0};
  int32_t lastClip_[4] = {0, 0, 0, 0};
  int32_t renderClass_ = 3;
  Matrix44 queuedView_;
  Matrix44 queuedModel_;
  std::unique_ptr<RenderCallbackCamera> ownCamera_;
};

// The desktop: the GUI manager's node. It draws nothing of its own and does
// not clip; it only collects its children.
class GUIVNode_desktop : public NodeContainerV {
 public:
  // Only a Manager is accepted.
  bool setWidget(Widget* widget) override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
};

// Registers "NodeContainerV" and "GUIVNode_desktop" with the object factory
// and installs the widgets' node calls.
void RegisterGUINodeClasses();

// Gives the widget its scene node: a "GUIVNode_" object of the widget's
// type name when such a class is registered, else a plain NodeContainerV.
void AttachWidgetNode(Widget* widget);

class NodeContainerV::NodeContainerV_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static NodeContainerV_ScriptInterface& instance();

 private:
  NodeContainerV_ScriptInterface();
};

}  // namespace orvix::engine
