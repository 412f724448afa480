#pragma once
// The turning figure of a character inside a dialog's control: a private
// figure that copies the look and the shown equipment of a source
// character, stands in the control's own 3D view, is framed by an
// orthographic camera while its look settles, and turns while a turn flag
// is set. The dialogs own one holder each; it never talks to the server.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "orvix/math/vector3f.h"
#include "zephrin/item.h"

namespace orvix::engine {
class Node;
class NodeContainerV;
class RenderCallbackCamera;
class Widget;
}  // namespace orvix::engine

namespace client::shell {

inline constexpr int kPreviewEquipCount = 28;

// What the preview reads of its source and does to its figure: the
// character operations it uses.
class PreviewCharacter {
 public:
  virtual ~PreviewCharacter() = default;
  virtual uint32_t charId() const = 0;
  virtual void setCharId(uint32_t id) = 0;
  // The own look, and the cosplay look worn over it (0 none).
  virtual int32_t ownLook() const = 0;
  virtual int32_t cosplayLook() const = 0;
  virtual void setLook(int32_t look, int32_t reload) = 0;
  virtual const uint8_t* lookInfo() const = 0;  // 7 bytes
  virtual void setLookInfo(const uint8_t* info) = 0;
  virtual zephrin::Item* equipRecords() = 0;  // kPreviewEquipCount records
  virtual uint8_t shownSet() const = 0;
  virtual void setEquipShowSet(uint8_t set, int32_t refresh, int32_t flag, uint32_t id) = 0;
  virtual void refreshEquip(int32_t position, int32_t refresh, uint32_t id) = 0;
  virtual int32_t displayForm() const = 0;
  virtual void setDisplayForm(int32_t form) = 0;
  virtual int32_t charType() const = 0;
  virtual void resetLookState() = 0;
  virtual void cosplay(int32_t look, int32_t flag) = 0;
  virtual orvix::engine::Node* modelNode() = 0;
  virtual orvix::math::Vector3f direction() const = 0;
  virtual void setDirection(const orvix::math::Vector3f& direction) = 0;
  virtual void SetDir(const orvix::math::Vector3f& direction) = 0;
  virtual void setAction(int32_t action, int32_t flag) = 0;
  // The look-change flag is set or its timer still runs.
  virtual bool lookChanging() const = 0;
  virtual float widthValue() const = 0;
  virtual float heightValue() const = 0;
  virtual void update(float dt, int32_t flag) = 0;
  virtual void setAnimationTime(double seconds) = 0;
};

class CCharPreview {
 public:
  using Maker = std::function<std::unique_ptr<PreviewCharacter>()>;

  // The maker gives the figure (a player character of creation kind 2);
  // without one the maker set for every holder does. The clock gives the
  // kernel's current time in seconds.
  explicit CCharPreview(Maker maker = nullptr, std::function<double()> clock = nullptr);
  ~CCharPreview();
  CCharPreview(const CCharPreview&) = delete;
  CCharPreview& operator=(const CCharPreview&) = delete;

  // The maker of the holders made without one (the program's wiring sets
  // it); an empty one leaves them without a figure.
  static void SetDefaultMaker(Maker maker);

  // Nothing happens when either is null.
  void attach(orvix::engine::NodeContainerV* control, PreviewCharacter* source);
  void refresh();
  void copyEquipPosition(int32_t position);
  void copyEquipSet(uint8_t set);
  // The figure, after giving it the source's display form when it differs.
  PreviewCharacter* getPreview();
  // The figure as it is (null before an attach could make one).
  const PreviewCharacter* figure() const { return preview_.get(); }
  void update(float dt);

  // For an owner that frames and turns the figure itself: the source's
  // look put on anew, facing +z; the view's projection as an orthographic
  // box (left, right, bottom, top, near, far), after which the holder's own
  // framing stops; the view's camera looking from an eye at a point with
  // up +y; the facing turned about the vertical axis; an action played.
  void putSourceLook();
  void setOrthoBox(const std::array<float, 6>& box);
  void lookFrom(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& at);
  void turnBy(float radians);
  void playAction(int32_t action);
  bool ownerFrames() const { return ownerFrames_; }

  void setTurn(bool left, bool right) {
    turnLeft_ = left ? 1 : 0;
    turnRight_ = right ? 1 : 0;
  }
  float aspect() const { return aspect_; }
  bool fitPending() const { return fitPending_ != 0; }
  orvix::engine::RenderCallbackCamera* view() const { return view_; }

 private:
  void copyLook();
  void fit();

  std::unique_ptr<PreviewCharacter> preview_;
  PreviewCharacter* source_ = nullptr;
  orvix::engine::RenderCallbackCamera* view_ = nullptr;
  // The control whose own view holds the figure: its projection values
  // are what its view's camera takes every frame.
  orvix::engine::Widget* control_ = nullptr;
  float aspect_ = 1.0f;
  uint8_t turnLeft_ = 0;
  uint8_t turnRight_ = 0;
  uint8_t fitPending_ = 1;
  bool ownerFrames_ = false;
  Maker maker_;
  std::function<double()> clock_;
};

}  // namespace client::shell
