// The main view as the game object's port.
#include "client/game/world/game_view_port.h"

#include "client/view/my_view.h"

namespace cvgame::world {

orvix::engine::Node* MyViewPort::sceneRoot() { return view_.getRootNode(); }
orvix::engine::Node* MyViewPort::effectRoot() { return view_.getRootEffect(); }
void MyViewPort::setLevel(orvix::engine::Node* level) { view_.setLevel(level); }
void MyViewPort::setCameraLookAt(const orvix::math::Vector3f& eye,
                                 const orvix::math::Vector3f& target,
                                 const orvix::math::Vector3f& up) {
  view_.setCameraLookAt(eye, target, up);
}

void MyViewPort::enterGame() { view_.enterGame(); }

}  // namespace cvgame::world
