#pragma once
// What the game object needs of the main view: its scene and effect roots,
// the level it draws, the camera it looks through, the interface root and
// its frame clock. The main view's adapter is MyViewPort; tests give a
// recording one.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace orvix::engine {
class Node;
}
namespace client::view {
class MyView;
}
namespace client::characters {
struct HeadScreenProjection;
}

namespace cvgame::world {

class GameViewPort {
 public:
  virtual ~GameViewPort() = default;
  virtual orvix::engine::Node* sceneRoot() = 0;
  virtual orvix::engine::Node* effectRoot() = 0;
  // The level the view draws (null: none).
  virtual void setLevel(orvix::engine::Node* level) = 0;
  virtual void setCameraLookAt(const orvix::math::Vector3f& eye,
                               const orvix::math::Vector3f& target,
                               const orvix::math::Vector3f& up) = 0;
  virtual bool guiRootShown() = 0;
  virtual void showGuiRoot(bool shown) = 0;
  virtual void stopCameraPath() = 0;
  // Leaves the login or selection screen for the game stage.
  virtual void enterGame() = 0;
  // The load time does not count as frame time.
  virtual void resetFrameTimer() = 0;
  // The client quits (the main view's quit: the end of the frame ends it).
  virtual void quit() = 0;
  // A message box with the string table's text of the key (the key itself
  // when the table has none); its close takes the client back to the login.
  virtual void boxBackToLogin(const char* key) = 0;
  // The ray under the mouse now (origin, unit direction and length);
  // false when there is none.
  virtual bool pickRay(orvix::math::Vector3f& /*origin*/, orvix::math::Vector3f& /*direction*/,
                       float& /*length*/) {
    return false;
  }
  // The render window's services for the mouse and the keys: the cursor
  // put at a client point, the end of a drag (the capture released), and
  // whether an engine key is held now.
  virtual void warpCursor(int32_t /*x*/, int32_t /*y*/) {}
  virtual void endDrag() {}
  virtual bool keyHeld(uint32_t /*key*/) { return false; }
  // The main camera's view-projection and viewport size, which the head
  // layout projects with; false when there is no camera to project with.
  virtual bool headProjection(client::characters::HeadScreenProjection& /*projection*/) {
    return false;
  }
};

// The main view as the game object's port.
class MyViewPort : public GameViewPort {
 public:
  explicit MyViewPort(client::view::MyView& view) : view_(view) {}
  orvix::engine::Node* sceneRoot() override;
  orvix::engine::Node* effectRoot() override;
  // The view's level; a level shown starts its music (the view's default
  // playlist, which the level's configuration gave).
  void setLevel(orvix::engine::Node* level) override;
  void setCameraLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                       const orvix::math::Vector3f& up) override;
  // The interface's root widget: shown or hidden whole.
  bool guiRootShown() override;
  void showGuiRoot(bool shown) override;
  void stopCameraPath() override {}
  void enterGame() override;
  void resetFrameTimer() override {}
  void quit() override;
  void boxBackToLogin(const char* key) override;
  bool pickRay(orvix::math::Vector3f& origin, orvix::math::Vector3f& direction,
               float& length) override;
  void warpCursor(int32_t x, int32_t y) override;
  void endDrag() override;
  bool keyHeld(uint32_t key) override;
  bool headProjection(client::characters::HeadScreenProjection& projection) override;

 private:
  client::view::MyView& view_;
};

}  // namespace cvgame::world
