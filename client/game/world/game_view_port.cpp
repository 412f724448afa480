// The main view as the game object's port.
#include "client/game/world/game_view_port.h"

#include <string>

#include "client/characters/client_char_base.h"
#include "client/game/world/game.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/glrender/render_window.h"
#include "zephrin/server_events.h"

namespace cvgame::world {

orvix::engine::Node* MyViewPort::sceneRoot() { return view_.getRootNode(); }
orvix::engine::Node* MyViewPort::effectRoot() { return view_.getRootEffect(); }
// A map's level brings its music: the view's default playlist is the
// level's now, and it plays unless battle music does.
void MyViewPort::setLevel(orvix::engine::Node* level) {
  view_.setLevel(level);
  // A null level still reaches the view but leaves the music as it is.
  if (level != nullptr) view_.switchBgmMusic(nullptr, true);
}
void MyViewPort::setCameraLookAt(const orvix::math::Vector3f& eye,
                                 const orvix::math::Vector3f& target,
                                 const orvix::math::Vector3f& up) {
  view_.setCameraLookAt(eye, target, up);
}

void MyViewPort::enterGame() { view_.enterGame(); }
void MyViewPort::quit() { view_.quit(); }

bool MyViewPort::pickRay(orvix::math::Vector3f& origin, orvix::math::Vector3f& direction,
                         float& length) {
  // The ray has to be rebuilt first, since the reference below reads what the view holds. On a
  // length of zero or less the three outputs keep the caller's values.
  view_.buildPickRay();
  const client::view::Ray& ray = view_.pickRay();
  if (ray.length <= 0.0f) return false;
  origin = ray.origin;
  direction = ray.direction;
  length = ray.length;
  return true;
}

bool MyViewPort::guiRootShown() { return orvix::engine::DialogGuiRoot().isShown(); }
void MyViewPort::showGuiRoot(bool shown) { orvix::engine::DialogGuiRoot().setVisible(shown); }

void MyViewPort::warpCursor(int32_t x, int32_t y) { view_.setMousePos(x, y); }
void MyViewPort::endDrag() {
  if (orvix::glrender::IRenderWindow* window = view_.getWindow()) window->ReleaseCapture();
}
bool MyViewPort::keyHeld(uint32_t key) {
  orvix::glrender::IRenderWindow* window = view_.getWindow();
  // Without a window a key counts as not held.
  return window != nullptr && window->IsKeyDown(static_cast<int>(key));
}

bool MyViewPort::headProjection(client::characters::HeadScreenProjection& projection) {
  projection.viewProjection = view_.getViewProjection();
  int32_t x = 0, y = 0;
  // The viewport's corner is fetched only because the call returns it. A width or height of zero
  // gives false, yet the projection has been written by then, so callers must go by the result.
  view_.getMainCamera().getViewport(x, y, projection.width, projection.height);
  return projection.width > 0 && projection.height > 0;
}

void MyViewPort::boxBackToLogin(const char* key) {
  client::view::ViewServices& services = view_.services();
  const char* text = services.getString ? services.getString(key) : nullptr;
  // The key itself is shown when there is no string lookup, no text for the key or an empty text,
  // so the box is never blank for a key that has characters.
  const std::string shown = text != nullptr && *text != '\0' ? text : key;
  if (!services.messageBoxOk) return;
  // The callback holds the view and not this port, so the view has to outlive the box. Whether
  // events can be posted is asked when the callback runs.
  services.messageBoxOk(shown, [&view = view_] {
    if (view.services().postClientEvent)
      view.services().postClientEvent(zephrin::CLIENTEVENT_STARTLOGIN);
  });
}

GamePoints& gamePoints() {
  // Built on the first call and shared by every game object made through onView.
  static GamePoints points;
  return points;
}

std::unique_ptr<client::view::GameObject> CGame::onView(client::view::MyView& view) {
  return onView(view, GameServices{});
}

std::unique_ptr<client::view::GameObject> CGame::onView(client::view::MyView& view,
                                                        GameServices services) {
  auto port = std::make_unique<MyViewPort>(view);
  // The raw pointer is taken before the port is moved into the game below. Moving the unique_ptr
  // keeps the port's address, so the pointer stays good while the game owns it. View, points and
  // connection overwrite what the caller passed; the other services are kept.
  services.view = port.get();
  services.points = &gamePoints();
  services.connection = view.connection();
  auto game = std::make_unique<CGame>(std::move(services));
  game->ownedView_ = std::move(port);
  return game;
}

}  // namespace cvgame::world
