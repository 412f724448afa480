// The cell item (its children, set-up and badge) and the cool-down overlay
// that keeps the time of an item's cool-down.
#include <charconv>
#include <cmath>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// ---- cool-down ----

GUI_cooldown::GUI_cooldown() { enable_ = 0; }

GUI_cooldown::~GUI_cooldown() = default;

void GUI_cooldown::start(float total, float elapsed) {
  // Written as a negated comparison so that a NaN total is refused as well. A refused call hides
  // the overlay but leaves the stored times alone.
  if (!(total > 0.0f) || !std::isfinite(total) || !std::isfinite(elapsed)) {
    setVisible(false);
    return;
  }
  setVisible(true);
  total_ = total;
  elapsed_ = elapsed;
}

void GUI_cooldown::update(float seconds) {
  // A finished cool-down returns here, so the hiding below happens once, on the update that
  // crosses the end: with a total of 3, 2.5 plus 0.6 gives 3.1 and the overlay goes.
  if (elapsed_ >= total_) return;
  elapsed_ += seconds;
  if (elapsed_ >= total_) setVisible(false);
}

// ---- cell item ----

GUI_cell_data::GUI_cell_data() { autoLayout_ = 0; }

GUI_cell_data::~GUI_cell_data() {
  badge_.reset();
  shade_.reset();
  lockImage_.reset();
  highlight_.reset();
  plainOverlay_.reset();
  labelRT_.reset();
  labelRB_.reset();
  cooldown_.reset();
}

void GUI_cell_data::onDestroy() {
  GUI_window::onDestroy();
  if (manager_ == nullptr) return;
  // The list holds the addresses of the members, not copies, so that reset() clears the item's own
  // references.
  for (auto* child : {&badge_, &shade_, &highlight_, &plainOverlay_, &labelRB_, &labelRT_}) {
    if (*child) manager_->destroyWidget(child->get());
    child->reset();
  }
  // The lock image and the overlay are dropped by the destructor; they go
  // through the manager too, so that no node outlives its widget's tree.
  if (lockImage_) manager_->destroyWidget(lockImage_.get());
  if (cooldown_) manager_->destroyWidget(cooldown_.get());
}

// Null when the parent is not a cell grid; makeChildren() then goes without style pictures and
// label fonts.
GUI_cell* GUI_cell_data::getGrid() const { return dynamic_cast<GUI_cell*>(getParent()); }

// Children are placed relative to the item, hence the zero origin. An item of 34 by 34 gets labels
// 30 wide at y 2 and y 24. The badge is left out and keeps the placement it was made with.
void GUI_cell_data::setRect(const int32_t rect[4]) {
  GUI_window::setRect(rect);
  const int32_t w = rect_[2], h = rect_[3];
  const int32_t whole[4] = {0, 0, w, h};
  const int32_t top[4] = {2, 2, w - 4, 10};
  const int32_t bottom[4] = {2, h - 10, w - 4, 10};
  for (Widget* child : {shade_.get(), lockImage_.get(), highlight_.get(), plainOverlay_.get(),
                        static_cast<Widget*>(cooldown_.get())})
    if (child != nullptr) child->setRect(whole);
  if (labelRT_) labelRT_->setRect(top);
  if (labelRB_) labelRB_->setRect(bottom);
}

// An item hidden in mid-drag, by scrolling or recycling for instance, has its drag cancelled.
void GUI_cell_data::setVisible(bool show) {
  GUI_window::setVisible(show);
  if (!show) cancelDrag();
}

void GUI_cell_data::cancelDrag() {
  if (!dragging_) return;
  // Holds the item for the length of the call, in case giving up the capture drops the last other
  // reference.
  orvix::utils::AutoRef<Widget> keep(this);
  // Cleared before the calls below, so that a nested cancelDrag() returns at once.
  dragging_ = false;
  setRect(savedRect_);
  // Back to layer 3, the one that the grid creates its items on.
  setWindowZ(3);
  if (manager_ != nullptr && manager_->getCapture() == this) manager_->setCapture(nullptr);
}

// The name is ignored: an item takes the null style whatever is asked for, and its picture comes
// from setup(). It is marked dirty only when something changes.
void GUI_cell_data::setStyle(const char* /*name*/) {
  const GUIStyle& style = GUIStyleMgr::instance().nullStyle();
  if (style_ != &style || imageMode_ != kImageStyle) setDirty(true);
  style_ = &style;
  imageMode_ = kImageStyle;
  imageName_ = "null";
}

// Reading takes the value away, so a second call returns 0 until new data is stored.
int32_t GUI_cell_data::getDragData() {
  const int32_t data = dragData_;
  dragData_ = 0;
  return data;
}

// Gives null without a manager, which is why each child is tested as it is made.
orvix::utils::AutoRef<Widget> GUI_cell_data::makeChild(int32_t layer, const int32_t rect[4]) {
  if (manager_ == nullptr) return {};
  return manager_->createWidget("label", "", nullptr, this, rect, layer);
}

// Runs on every setup(), but makes only the children that are still absent. An item that is filled
// again therefore keeps its widgets and their settings.
void GUI_cell_data::makeChildren() {
  const int32_t w = rect_[2], h = rect_[3];
  const int32_t whole[4] = {0, 0, w, h};
  const GUI_cell* grid = getGrid();
  const GUIStyle* style = grid != nullptr ? grid->getStyle() : nullptr;
  // Parts 2 and 3 of the cell style are "lock" and "active".
  auto stylePicture = [style](Widget* child, int part) {
    if (style == nullptr) return;
    if (!style->imageFile.empty()) child->setImageFile(style->imageFile.c_str());
    child->setImageTexelsAllSlots(style->parts[part]);
  };
  // Made before the lock so that the lock sign shows over the shade.
  if (!shade_ && (shade_ = makeChild(3, whole))) {
    // The item's own picture (set with it) in translucent black.
    static const int32_t kShadeColour[4] = {0, 0, 0, 160};
    shade_->setEnable(false);
    shade_->setWidgetColor(kShadeColour, kAllColourSlots);
    shade_->setVisible(false);
  }
  if (!lockImage_ && (lockImage_ = makeChild(3, whole))) {
    lockImage_->setEnable(false);
    stylePicture(lockImage_.get(), 2);
  }
  if (!highlight_ && (highlight_ = makeChild(3, whole))) {
    highlight_->setEnable(false);
    stylePicture(highlight_.get(), 3);
    highlight_->setVisible(false);
  }
  if (!plainOverlay_ && (plainOverlay_ = makeChild(4, whole))) {
    plainOverlay_->setEnable(false);
    plainOverlay_->setVisible(false);
  }
  // The same rectangles as in setRect(), which moves the labels later; the two places have to
  // agree.
  const int32_t bottom[4] = {2, h - 10, w - 4, 10};
  if (!labelRB_ && (labelRB_ = makeChild(5, bottom))) {
    if (grid != nullptr) labelRB_->setFont(grid->getLabelFont(GUI_cell::kCornerRB).c_str());
    labelRB_->setCapAlignH(1);
    labelRB_->setEnable(false);
  }
  const int32_t top[4] = {2, 2, w - 4, 10};
  if (!labelRT_ && (labelRT_ = makeChild(5, top))) {
    if (grid != nullptr) labelRT_->setFont(grid->getLabelFont(GUI_cell::kCornerRT).c_str());
    labelRT_->setCapAlignH(1);
    labelRT_->setEnable(false);
    labelRT_->setVisible(false);
  }
}

void GUI_cell_data::setup(const char* texture, const int32_t imageRect[4], int32_t slot,
                          int32_t count, int32_t cellWidth, int32_t cellHeight) {
  slot_ = slot;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  setImageTexture(texture);
  setImageTexelsAllSlots(imageRect);
  // Has to come before the shade and the count label are filled, as the first setup() creates them
  // here.
  makeChildren();
  if (shade_) {
    shade_->setImageTexture(texture);
    shade_->setImageTexelsAllSlots(imageRect);
  }
  if (labelRB_) {
    // to_chars writes no terminator, so the buffer is zeroed and its last byte held back. The
    // longest count, -2147483648, takes 11 characters.
    char text[16] = {};
    std::to_chars(text, text + sizeof text - 1, count);
    // Grids are set up again on every refresh: the same count is left as it is.
    if (labelRB_->getCaption() != text) labelRB_->setCaption(text);
  }
  dirty_ = 1;
}

void GUI_cell_data::setBadge(const char* texture, const int32_t sourceRect[4],
                             const int32_t placement[4]) {
  // The placement counts only when the badge is first made; later calls change its picture but not
  // its position.
  if (!badge_ && (badge_ = makeChild(4, placement))) badge_->setCaption("");
  if (badge_) {
    // A null texture hides the badge and keeps the widget for the next call.
    if (texture != nullptr) {
      badge_->setImageTexture(texture);
      badge_->setImageTexelsAllSlots(sourceRect);
      badge_->setEnable(false);
      badge_->setVisible(true);
    } else {
      badge_->setVisible(false);
    }
  }
  dirty_ = 1;
}

// Made on first request and hidden until start() shows it. The result is null when there is no
// manager or the widget could not be made.
GUI_cooldown* GUI_cell_data::getCooldown() {
  if (cooldown_ || manager_ == nullptr) return cooldown_.get();
  const int32_t whole[4] = {0, 0, rect_[2], rect_[3]};
  orvix::utils::AutoRef<Widget> made =
      manager_->createWidget("cooldown", "", nullptr, this, whole, 4);
  cooldown_ = orvix::utils::AutoRef<GUI_cooldown>(dynamic_cast<GUI_cooldown*>(made.get()));
  // A widget of another type cannot serve as the overlay, so it is destroyed instead of staying
  // behind as a child of the item.
  if (made && !cooldown_) manager_->destroyWidget(made.get());
  if (cooldown_) cooldown_->setVisible(false);
  return cooldown_.get();
}

}  // namespace orvix::engine
