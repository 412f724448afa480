#pragma once
// The 3D portrait: one model, or any scene node, inside a GUI widget's own
// 3D view, seen by an orthographic camera that orbits its target. The
// model of a look comes from the look table's entry, whose "camerapos"
// text places the camera. The look table and the models come through
// PortraitServices; a point nobody filled answers nothing, with one Info
// line per run. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace client::characters {
class CClientCharBase;
}
namespace orvix::engine {
class Node;
class NodeContainerV;
class Widget;
}  // namespace orvix::engine

namespace client::shell {

// The camera values of a portrait that "camerapos" sets.
struct PortraitCamera {
  double height = 1.0;        // "H": the target's height
  double distance = 1.0;      // "D": the eye's distance from the target
  double baseAngle = 0.5236;  // "R": the orbit angle, radians
  double viewWidth = 0.3;     // "W": the orthographic view's width
  double targetX = 0.0;       // "X": the target's x
};

// Reads a "camerapos" text: items separated by ";", each a letter (H, D,
// R, W or X, either case) and a number; R is in degrees, and the angle is
// (R / 180 + 0.5) x pi. A 0 for H, D or R keeps the value there. An item
// whose number does not parse whole, is not finite, or whose letter is
// none of these, is ignored with an Info line. Answers the items taken.
int ApplyCameraPos(std::string_view text, PortraitCamera& camera);

// Where the portrait's camera stands and what it sees.
struct PortraitView {
  orvix::math::Vector3f eye;
  orvix::math::Vector3f target;
  float left = 0, right = 0, bottom = 0, top = 0;
  float nearPlane = 0.1f, farPlane = 300.0f;
};

struct PortraitServices {
  // The "camerapos" text of the look table's entry; false when there is
  // no entry for the look.
  std::function<bool(uint32_t lookId, std::string& camerapos)> lookEntry;
  // The model of a look, as a scene node (null: none).
  std::function<orvix::utils::AutoRef<orvix::engine::Node>(uint32_t lookId)> makeModel;
};

class CPortrait3d {
 public:
  static void SetServices(PortraitServices services);

  CPortrait3d();
  ~CPortrait3d();
  CPortrait3d(const CPortrait3d&) = delete;
  CPortrait3d& operator=(const CPortrait3d&) = delete;

  // Attaches the view to the widget's own 3D view (null detaches).
  void SetParentNode(orvix::engine::Widget* widget);
  void SetSize(int32_t x, int32_t y, int32_t width, int32_t height);
  // Recomputes the camera when it is due.
  void UpdateFrame(bool turned);
  // Shows the bare model of a look, its camera from the look's entry.
  void Reset(uint32_t lookId, bool turned);
  // Shows a character by its look; nothing for a null character or one
  // without a look record. The worn equipment is not dressed on the
  // portrait's model yet; step is taken for the callers' form.
  void Reset(client::characters::CClientCharBase* character, bool turned, bool step);
  void ResetViewport() {}
  // Shows the character's own model node (as the character holds it; none
  // shows nothing), its camera from the look entry's "camerapos" over the
  // model defaults; the entry's W is the view's width, and a W of 0 frames
  // the model by its bounds. A look without an entry keeps the defaults.
  void showCharacter(client::characters::CClientCharBase* character);
  // Shows a node instead of a model: a size below 0.001 frames it by its
  // bounds, any other size is the view's width.
  void setNode(orvix::engine::Node* node, float size);
  // Turns the simple orbit by the angle.
  void turn(float radians);
  // The model of a look entry with the entry's "camerapos".
  void setupModel(uint32_t lookId, std::string_view camerapos);

  // ---- read-outs ----
  const PortraitCamera& camera() const { return camera_; }
  const PortraitView& view() const { return view_; }
  bool framePending() const { return needsFrame_; }
  uint32_t lookId() const { return lookId_; }
  orvix::engine::Node* shownNode() const { return shownNode_.get(); }
  orvix::engine::Widget* parentWidget() const { return parentWidget_.get(); }
  const int32_t* viewport() const { return viewport_; }

 private:
  orvix::engine::NodeContainerV* widgetNode() const;
  // The camera of a model: its defaults with the entry's text over them.
  void modelCamera(std::string_view camerapos);
  void showNode(orvix::engine::Node* node);
  void dropNode();
  void applyView();

  int32_t viewport_[4] = {0, 0, 64, 64};
  uint32_t lookId_ = UINT32_MAX;
  orvix::utils::AutoRef<orvix::engine::Node> shownNode_;
  orvix::utils::AutoRef<orvix::engine::Widget> parentWidget_;
  bool needsFrame_ = false;
  float turnAngle_ = 0.0f;
  float turnRadius_ = 0.65f;
  float turnHeight_ = 1.0f;
  PortraitCamera camera_;
  bool autoFit_ = false;
  PortraitView view_;
};

// Registers the script functions "SendGuardPwdResult" and
// "SetSelectCamera" and the script class "CPortrait3d" in the manager's
// main state.
void RegisterSelectScreenScripts();
// Puts that registration into the master registration's step of the
// selection camera.
void InstallSelectScreenBindings();

}  // namespace client::shell
