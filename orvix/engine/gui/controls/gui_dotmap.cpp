// The dot map: the camera kept inside the map area, the picture window in
// texture coordinates, the dots by id placed by the world-to-widget
// mapping, and a dot's presses and clicks reported with its id.
#include "orvix/engine/gui/gui_dotmap.h"

#include <cmath>
#include <limits>

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

// A single NaN or infinity refuses the whole set, before it can spread through the camera
// arithmetic.
bool allFinite(std::initializer_list<float> values) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

// A finite value within i32, truncated toward zero; false otherwise.
bool toPixel(double value, int32_t* pixel) {
  // The limits lie one beyond the range of int32_t because the cast truncates: 2147483647.9 still
  // becomes 2147483647. Converting a value outside the range would be undefined behaviour, hence
  // the test before the cast.
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return false;
  *pixel = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// ---- dot ----

GUI_dot::GUI_dot() = default;
GUI_dot::~GUI_dot() = default;

int32_t GUI_dot::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  // The capture is checked first, so that the release of a pressed dot reaches processCaptured and
  // is not taken by the drop or hover code.
  if (manager->getCapture() == this) return processCaptured(input, manager);
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (onHover(input, manager) == kHandled) return kHandled;
  if (input.action == kActionButtonDown && contains(input)) return press(input, manager);
  return Widget::processMouse(input, manager);
}

// The dot reports the press as its own event, and then again in the name of the map with its id,
// so a listener on the map need not know the single dots.
int32_t GUI_dot::press(const MouseInput& input, Manager* manager) {
  setState(kStatePressed);
  manager->setCapture(this);
  manager->setFocus(this);
  post(kEventPressed, input.value, input.position);
  Widget* map = getParent();
  const uint32_t id = static_cast<uint32_t>(id_);
  if (input.value == kButtonLeft) {
    manager->postEvent(kEventLeftDown, id, input.position, map);
    // The callback runs on the press of the left button, not on a completed click.
    if (clickCallback_) clickCallback_(this);
  } else if (input.value == kButtonRight) {
    manager->postEvent(kEventRightDown, id, input.position, map);
  }
  return kHandled;
}

int32_t GUI_dot::processCaptured(const MouseInput& input, Manager* manager) {
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  manager->setCapture(nullptr);
  // Letting go outside the dot ends the press without a click.
  if (!contains(input)) return kHandled;
  Widget* map = getParent();
  const uint32_t id = static_cast<uint32_t>(id_);
  const uint32_t now = GuiTickMs();
  if (now - lastClickTime_ <= kDoubleClickLimit) {
    manager->postEvent(kEventDoubleClick, id, input.position, map);
    // Clearing the time keeps a third quick click from forming a second double click with this
    // one.
    lastClickTime_ = 0;
    return kHandled;
  }
  if (input.value & kButtonLeft)
    manager->postEvent(kEventClick, id, input.position, map);
  else if (input.value & kButtonRight)
    manager->postEvent(kEventRightClick, id, input.position, map);
  lastClickTime_ = now;
  return kHandled;
}

// ---- map ----

GUI_dotmap::GUI_dotmap() { ignoresPointerOutside_ = 0; }

GUI_dotmap::~GUI_dotmap() {
  // Does nothing if onDestroy ran before, since removeAllDots leaves the list empty.
  removeAllDots();
  dots_.clear();
}

void GUI_dotmap::onDestroy() { removeAllDots(); }

void GUI_dotmap::setRect(const int32_t rect[4]) {
  Widget::setRect(rect);
  // The size of the widget sets the scale from world units to pixels, so the dots have to be
  // placed anew.
  applyCamera();
}

bool GUI_dotmap::setMap(const char* imageFile, float x0, float y0, float x1, float y1) {
  // x1 and y1 become divisors in applyCamera and must be positive; the negated test catches zero
  // too. A refused call leaves the former area and image untouched.
  if (!allFinite({x0, y0, x1, y1}) || !(x1 > 0.0f) || !(y1 > 0.0f)) {
    orvix::kernel::LogInfo("[GUI_dotmap::setMap]<%s> map area refused.\r\n", GetObjectName());
    return false;
  }
  area_[0] = x0;
  area_[1] = y0;
  area_[2] = x1;
  area_[3] = y1;
  setImageFile(imageFile);
  applyCamera();
  return true;
}

bool GUI_dotmap::setCamera(float centreX, float centreY, float viewWidth, float viewHeight) {
  // The view size is a divisor in mapToWidget, so zero is refused. The requested centre is stored
  // as given; applyCamera derives the one in use, so a later change of area starts from the
  // request again.
  if (!allFinite({centreX, centreY, viewWidth, viewHeight}) || !(viewWidth > 0.0f) ||
      !(viewHeight > 0.0f)) {
    orvix::kernel::LogInfo("[GUI_dotmap::setCamera]<%s> camera refused.\r\n", GetObjectName());
    return false;
  }
  centreX_ = centreX;
  centreY_ = centreY;
  viewW_ = viewWidth;
  viewH_ = viewHeight;
  applyCamera();
  return true;
}

// Derives everything that depends on area, camera or size: the effective centre, the picture
// window and the dot positions. setRect, setMap and setCamera all end here.
void GUI_dotmap::applyCamera() {
  auto clampCentre = [](float centre, float half, float low, float high) {
    // Pushes the centre inward until the view fits. With an area from 0 to 1000 and a view of 200,
    // a centre of 50 becomes 100 and one of 950 becomes 900. A view larger than the area is
    // aligned to the low edge, because that test comes first.
    if (low > centre - half) return low + half;
    if (centre + half > high) return high - half;
    return centre;
  };
  effectiveX_ = clampCentre(centreX_, viewW_ / 2, area_[0], area_[2]);
  effectiveY_ = clampCentre(centreY_, viewH_ / 2, area_[1], area_[3]);
  // Texture coordinates are fractions of the area's far edge: for the centre 900 above, the window
  // runs from 0.8 to 1.0.
  const float left = (effectiveX_ - viewW_ / 2) / area_[2];
  const float top = (effectiveY_ - viewH_ / 2) / area_[3];
  const float window[4] = {left, top, left + viewW_ / area_[2], top + viewH_ / area_[3]};
  setImageUV(window);
  dirty_ = 1;
  for (auto& [id, dot] : dots_) placeDot(dot.get());
}

bool GUI_dotmap::inView(float worldX, float worldY) const {
  // The low edges belong to the view and the high edges do not: in a view from 0 to 200, a point
  // at 0 is inside and one at 200 is outside.
  return effectiveX_ - viewW_ / 2 <= worldX && worldX < effectiveX_ + viewW_ / 2 &&
         effectiveY_ - viewH_ / 2 <= worldY && worldY < effectiveY_ + viewH_ / 2;
}

// Gives the rectangle that centres a dot on a world point. With a view of 200 around 100 and a
// widget 400 wide, world x 50 lies at pixel 100, and a dot 8 wide starts at 96. It fails for a
// widget without area or a result beyond int32_t.
bool GUI_dotmap::mapToWidget(float worldX, float worldY, int32_t width, int32_t height,
                             int32_t rect[4]) const {
  if (rect_[2] <= 0 || rect_[3] <= 0) return false;
  const double x =
      ((static_cast<double>(worldX) - effectiveX_) + viewW_ / 2.0) * rect_[2] / viewW_ -
      width / 2.0;
  const double y =
      ((static_cast<double>(worldY) - effectiveY_) + viewH_ / 2.0) * rect_[3] / viewH_ -
      height / 2.0;
  if (!toPixel(x, &rect[0]) || !toPixel(y, &rect[1])) return false;
  rect[2] = width;
  rect[3] = height;
  return true;
}

// Hides a dot that is out of view and leaves wanted_ alone, so the dot comes back by itself when
// the camera returns, unless setDotVisible had turned it off.
void GUI_dotmap::placeDot(GUI_dot* dot) {
  int32_t rect[4];
  if (!inView(dot->worldX_, dot->worldY_) ||
      !mapToWidget(dot->worldX_, dot->worldY_, dot->getWidth(), dot->getHeight(), rect)) {
    dot->setVisible(false);
    return;
  }
  dot->setRect(rect);
  dot->setVisible(dot->wanted_);
}

GUI_dot* GUI_dotmap::addDot(int32_t id, float worldX, float worldY, int32_t width, int32_t height,
                            const char* styleName, const char* tooltip) {
  if (manager_ == nullptr) return nullptr;
  // The older dot of this id would stay drawn and clickable as an orphan.
  removeDot(id);
  int32_t rect[4] = {0, 0, width, height};
  // A failed mapping does not stop the creation. The dot is made and hidden, and the next
  // applyCamera tries to place it again.
  const bool placed = mapToWidget(worldX, worldY, width, height, rect);
  orvix::utils::AutoRef<GUI_dot> dot(manager_->createWidget("dot", "", "", this, rect, 3));
  if (!dot) return nullptr;
  dot->setStyle(styleName);
  dot->setPrompt(tooltip != nullptr ? tooltip : "");
  dot->worldX_ = worldX;
  dot->worldY_ = worldY;
  dot->id_ = id;
  dots_[id] = dot;
  if (!placed || !inView(worldX, worldY)) dot->setVisible(false);
  return dot.get();
}

bool GUI_dotmap::removeDot(int32_t id) {
  const auto found = dots_.find(id);
  if (found == dots_.end()) return false;
  // The local reference keeps the dot alive between its removal from the list and the call to
  // destroyWidget.
  orvix::utils::AutoRef<GUI_dot> dot = found->second;
  dots_.erase(found);
  if (manager_ != nullptr) manager_->destroyWidget(dot.get());
  return true;
}

void GUI_dotmap::removeAllDots() {
  if (manager_ != nullptr)
    for (auto& [id, dot] : dots_) manager_->destroyWidget(dot.get());
  dots_.clear();
}

void GUI_dotmap::setDotPosition(int32_t id, float worldX, float worldY) {
  GUI_dot* dot = getDot(id);
  if (dot == nullptr) return;
  dot->worldX_ = worldX;
  dot->worldY_ = worldY;
  placeDot(dot);
}

bool GUI_dotmap::setDotVisible(int32_t id, bool wanted) {
  GUI_dot* dot = getDot(id);
  if (dot == nullptr) return false;
  // The wish is stored even while the dot is out of view, and placeDot honours it later. An
  // unknown id returns false.
  dot->wanted_ = wanted;
  dot->setVisible(wanted && inView(dot->worldX_, dot->worldY_));
  return true;
}

void GUI_dotmap::setDotStyle(int32_t id, const char* styleName) {
  if (GUI_dot* dot = getDot(id)) dot->setStyle(styleName);
}

GUI_dot* GUI_dotmap::getDot(int32_t id) const {
  const auto found = dots_.find(id);
  return found != dots_.end() ? found->second.get() : nullptr;
}

bool GUI_dotmap::containsDot(const GUI_dot* dot) const {
  // Only addresses are compared and the argument is not dereferenced, so a pointer to a dot that
  // is already gone may be asked about.
  for (const auto& [id, entry] : dots_)
    if (entry.get() == dot) return true;
  return false;
}

void GUI_dotmap::widgetToWorld(float* x, float* y) const {
  // A widget without area maps every point to the view's corner.
  const float width = rect_[2] > 0 ? static_cast<float>(rect_[2]) : 1.0f;
  // This is the inverse of mapToWidget without the dot's size: with a view from 0 to 200 and a
  // widget 400 wide, pixel 100 gives world x 50.
  const float height = rect_[3] > 0 ? static_cast<float>(rect_[3]) : 1.0f;
  *x = effectiveX_ - viewW_ / 2 + *x * viewW_ / width;
  *y = effectiveY_ - viewH_ / 2 + *y * viewH_ / height;
}

void GUI_dotmap::screenToWorld(float* x, float* y) const {
  int32_t originX = 0, originY = 0;
  // Converting the point (0, 0) yields the widget's corner on the screen. Subtracting it as a
  // float keeps fractions of a pixel in the caller's values.
  clientToScreen(&originX, &originY);
  *x -= static_cast<float>(originX);
  *y -= static_cast<float>(originY);
  widgetToWorld(x, y);
}

}  // namespace orvix::engine
