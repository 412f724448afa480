#pragma once
// The dot map: a window onto a map picture that covers a world rectangle,
// panned by a camera that stays inside the map, with small sign widgets
// (dots) placed at world positions and shown while they lie in the view.
// Clicks on a dot are reported with the dot's id. Main thread only.
#include <cstdint>
#include <map>

#include "orvix/engine/gui/container.h"

namespace orvix::engine {

class GUI_dot : public Widget {
 public:
  // A second click within this time is a double click.
  static constexpr uint32_t kDoubleClickLimit = 400;

  GUI_dot();
  ~GUI_dot() override;

  int32_t processMouse(const MouseInput& input, Manager* manager) override;

  int32_t getId() const { return id_; }
  float getWorldX() const { return worldX_; }
  float getWorldY() const { return worldY_; }
  bool isWanted() const { return wanted_; }

 private:
  friend class GUI_dotmap;
  int32_t processCaptured(const MouseInput& input, Manager* manager);
  int32_t press(const MouseInput& input, Manager* manager);

  int32_t id_ = -1;
  float worldX_ = 0.0f, worldY_ = 0.0f;
  bool wanted_ = true;
};

class GUI_dotmap : public Container {
 public:
  GUI_dotmap();
  ~GUI_dotmap() override;

  void onDestroy() override;
  void setRect(const int32_t rect[4]) override;

  // The picture spans world 0 .. x1 and 0 .. y1; the camera stays inside
  // (x0, y0) .. (x1, y1). False, nothing changed, unless every value is
  // finite and x1, y1 are positive.
  bool setMap(const char* imageFile, float x0, float y0, float x1, float y1);
  // False, nothing changed, unless every value is finite and the view's
  // width and height are positive.
  bool setCamera(float centreX, float centreY, float viewWidth, float viewHeight);
  // A dot centred on its world position; an older dot of the same id is
  // destroyed first. Null when the dot widget could not be made.
  GUI_dot* addDot(int32_t id, float worldX, float worldY, int32_t width, int32_t height,
                  const char* styleName, const char* tooltip);
  bool removeDot(int32_t id);
  void removeAllDots();
  void setDotPosition(int32_t id, float worldX, float worldY);
  bool setDotVisible(int32_t id, bool wanted);
  void setDotStyle(int32_t id, const char* styleName);
  GUI_dot* getDot(int32_t id) const;
  bool containsDot(const GUI_dot* dot) const;
  size_t dotCount() const { return dots_.size(); }
  void widgetToWorld(float* x, float* y) const;
  void screenToWorld(float* x, float* y) const;

  // The world point lies in the view (left and top edges in, right and
  // bottom out).
  bool inView(float worldX, float worldY) const;
  // The dot rectangle centred on the world point; false when the widget
  // has no area or the position does not map to a pixel.
  bool mapToWidget(float worldX, float worldY, int32_t width, int32_t height,
                   int32_t rect[4]) const;
  const float* getMapArea() const { return area_; }
  float getEffectiveX() const { return effectiveX_; }
  float getEffectiveY() const { return effectiveY_; }
  float getViewWidth() const { return viewW_; }
  float getViewHeight() const { return viewH_; }

 private:
  void applyCamera();
  // Places, shows or hides one dot by the current view.
  void placeDot(GUI_dot* dot);

  float area_[4] = {0.0f, 0.0f, 256.0f, 256.0f};
  float centreX_ = 0.0f, centreY_ = 0.0f;
  float viewW_ = 64.0f, viewH_ = 64.0f;
  float effectiveX_ = 0.0f, effectiveY_ = 0.0f;
  std::map<int32_t, orvix::utils::AutoRef<GUI_dot>> dots_;
};

}  // namespace orvix::engine
