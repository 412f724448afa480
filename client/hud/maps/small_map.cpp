// The mini-map's controls, its frame step, the view with its zoom and tile
// mosaic, the destination pulse and the map name.
#include "client/hud/maps/small_map.h"

#include <cmath>
#include <cstdint>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/common/dialog_controls.h"
#include "client/hud/maps/map_region_area.h"
#include "client/hud/maps/small_map_tiles.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

using orvix::engine::Widget;

// Steps the mini-map each frame: update reads the local player's position and, once it has moved
// far enough, re-centres the camera and works out the tile mosaic again. onInitDlg has to run
// first, as it binds the controls and creates the tile node; the methods skip whatever control is
// absent. The stored player position and viewScale_ feed both the camera and the tiles, so each
// zoom step refreshes the two together. The target pulse and the mail blink run on the dt handed
// to update.
const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

void setEnabled(Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

void toFront(Widget* widget) {
  if (widget != nullptr) widget->bringToFront();
}

}  // namespace

CDlgSamllMap::CDlgSamllMap() = default;

CDlgSamllMap::~CDlgSamllMap() {
  // Members are destroyed after this body, so the dots go while dotMap_, tileNode_ and pathDot_
  // still exist.
  if (dotMap_) dotMap_->removeAllDots();
}

// ---- the controls ----

void CDlgSamllMap::bindControls() {
  BindControl(*this, dotMap_, "smallmap.dotmap.smallmap");
  BindControl(*this, itemMallButton_, "smallmap.button.itemmall");
  BindControl(*this, npcTypeLabel_, "smallmap.label.npctype");
  BindControl(*this, npcChangeButton_, "smallmap.btn.npcchange");
  BindControl(*this, mapButton_, "smallmap.btn.map");
  BindControl(*this, zoomInButton_, "smallmap.btn.zoomin");
  BindControl(*this, zoomOutButton_, "smallmap.btn.zoomout");
  BindControl(*this, shrinkButton_, "smallmap.btn.shrinksmall");
  BindControl(*this, mapNameLabel_, "smallmap.label.mapname");
  BindControl(*this, coordLabel_, "smallmap.label.coord");
  BindControl(*this, shrinkWindow_, "smallmap.window.shrink");
  BindControl(*this, gridLabel_, "smallmap.label.grid");
  BindControl(*this, coverWindow_, "smallMap.window.cover");
  BindControl(*this, newMailButton_, "smallmap.btn.newmail");
  BindControl(*this, battlefieldButton_, "smallmap.btn.battlefield");
  // Buttons and labels of another kind count as absent.
  for (orvix::utils::AutoRef<Widget>* button :
       {&itemMallButton_, &npcChangeButton_, &mapButton_, &zoomInButton_, &zoomOutButton_,
        &shrinkButton_, &newMailButton_, &battlefieldButton_})
    if (*button && dynamic_cast<orvix::engine::GUI_button*>(button->get()) == nullptr)
      button->reset();
  // Resetting a label of the wrong kind lets one null test elsewhere cover both cases, missing and
  // mistyped.
  for (orvix::utils::AutoRef<Widget>* label :
       {&npcTypeLabel_, &mapNameLabel_, &coordLabel_, &gridLabel_})
    if (*label && dynamic_cast<orvix::engine::GUI_label*>(label->get()) == nullptr) label->reset();
}

void CDlgSamllMap::onInitDlg() {
  bindControls();
  if (dotMap_) {
    dotMap_->setCanBeFront(false);
    // tileNode_ keeps a reference of its own because updateDotmapSkin goes on writing tiles into
    // the node after the dot map has been given it.
    tileNode_ = MakeSmallMapNode();
    if (tileNode_) dotMap_->setRenderNode(tileNode_.get());
  }
  // Filter 0 matches no profession, so the label opens with PROFESSION_NAME_NORMAL.
  if (npcTypeLabel_) npcTypeLabel_->setCaption(text(NpcFilterKey(0)));
  if (orvix::engine::GUI_window* window = getWindow()) {
    window->setCloseButtonVisible(false);
    window->setHelpButtonVisible(false);
  }
  setEnabled(gridLabel_.get(), false);
  setEnabled(coordLabel_.get(), false);
  setEnabled(coverWindow_.get(), false);
  toFront(mapNameLabel_.get());
  toFront(coordLabel_.get());
  if (battlefieldButton_) battlefieldButton_->setClickSound(15);
  if (dotMap_) pathDot_.init(dotMap_.get(), -1, 0);
}

void CDlgSamllMap::setPathDots(const std::vector<orvix::math::Vector3f>& path) {
  if (!dotMap_) return;
  // The previous route goes first; otherwise a shorter new path could leave old dots behind.
  pathDot_.removeDots();
  pathDot_.setPath(path, kFirstRouteDot);
}

// ---- the frame ----

void CDlgSamllMap::update(float dt) {
  // This clock also runs while the map is hidden, so a pulse that expires meanwhile is removed on
  // the next visible frame. The mail blink sits below the isShow test and pauses instead.
  targetPulseTime_ += dt;
  if (!isShow()) return;
  SmallMapWorld& world = smallMapWorld();
  int32_t id = 0;
  float x = 0.0f, z = 0.0f;
  if (world.localPlayer(id, x, z)) {
    const float renew = world.dotRenewDiff();
    // The threshold applies to each axis, not to the distance: with renew at 2, a step of 1.9 on
    // both axes changes nothing. Small steps still add up, since the stored position moves only
    // when the test passes.
    if (std::fabs(x - lastUserX_) > renew || std::fabs(z - lastUserZ_) > renew) {
      lastUserX_ = x;
      lastUserZ_ = z;
      placeView();
      updateDotmapSkin();
    }
    // The label uses the fresh x and z every visible frame, so it can run ahead of the camera,
    // which waits for the threshold.
    if (coordLabel_) {
      std::string caption;
      cvdata::FormatChecked(caption, 255, text("SMALL_MAP_LABEL_COORDINATE_CAPTION"),
                            {static_cast<double>(x), static_cast<double>(z)});
      coordLabel_->setCaption(caption.c_str());
    }
  }
  pulseTarget();
  blinkMail(dt);
}

void CDlgSamllMap::placeView() {
  if (!dotMap_) return;
  dotMap_->setCamera(lastUserX_, lastUserZ_, viewWidth(), viewDepth());
  int32_t id = 0;
  float x = 0.0f, z = 0.0f;
  // localPlayer is asked for the id alone; the dot is put at the stored position so that it
  // coincides with the camera's centre.
  if (smallMapWorld().localPlayer(id, x, z)) dotMap_->setDotPosition(id, lastUserX_, lastUserZ_);
}

void CDlgSamllMap::pulseTarget() {
  if (!dotMap_) return;
  orvix::engine::GUI_dot* pulse = dotMap_->getDot(kTargetDot);
  if (pulse == nullptr) return;
  const float t = targetPulseTime_;
  // Ending at 1.0 also keeps the alpha below from turning negative. Once the dot is removed, later
  // frames stop at the null test above.
  if (t >= 1.0f) {
    dotMap_->removeDot(kTargetDot);
    return;
  }
  // The dot grows from 1 to 3 times its size while fading: at t = 0.5 the scale is 2.0 and the
  // alpha 127.
  pulse->setScale(2.0f * t + 1.0f);
  const int32_t colour[4] = {255, 255, 255, static_cast<int32_t>((1.0f - t) * 255.0f)};
  pulse->setWidgetColor(colour, orvix::engine::kAllColourSlots);
}

void CDlgSamllMap::blinkMail(float dt) {
  if (newMailCount_ <= 0) return;
  mailBlinkTime_ -= dt;
  // The countdown restarts at kMailBlink; the button shows mail_button while at least 1.0 is left
  // and mail_button2 for the rest.
  if (mailBlinkTime_ <= 0.0f) mailBlinkTime_ = kMailBlink;
  if (newMailButton_)
    newMailButton_->setStyle(mailBlinkTime_ >= 1.0f ? "mail_button" : "mail_button2");
}

void CDlgSamllMap::showTargetHint(float x, float z) {
  if (!dotMap_) return;
  if (orvix::engine::GUI_dot* pulse = dotMap_->addDot(kTargetDot, x, z, 12, 12, "userhint", ""))
    pulse->setScale(1.0f);
  // Without this reset, a clock already past 1.0 would make pulseTarget remove the new dot on the
  // next visible frame.
  targetPulseTime_ = 0.0f;
}

void CDlgSamllMap::setUserDirAngle(float angle) {
  int32_t id = 0;
  float x = 0.0f, z = 0.0f;
  if (!dotMap_ || !smallMapWorld().localPlayer(id, x, z)) return;
  // The angle is not stored, so a call made before the player's dot exists has no effect.
  if (orvix::engine::GUI_dot* dot = dotMap_->getDot(id)) dot->setAngle(angle);
}

// ---- zoom and tiles ----

void CDlgSamllMap::zoomIn() {
  // Single precision, as the steps 1.25, 1.5625, 1.953125 are meant.
  const float next = viewScale_ * 1.25f;
  viewScale_ = next >= kLargestScale ? kLargestScale : next;
  updateDotmapSkin();
  placeView();
}

void CDlgSamllMap::zoomOut() {
  const float next = viewScale_ * 0.8f;
  // 0.8 undoes one 1.25 step, so 1.0 goes to 1.25 and back. After a step cut short by either
  // limit, the scales no longer fall on the same series.
  viewScale_ = next <= kSmallestScale ? kSmallestScale : next;
  updateDotmapSkin();
  placeView();
}

void CDlgSamllMap::updateDotmapSkin() {
  if (!tileNode_) return;
  SmallMapWorld& world = smallMapWorld();
  int32_t id = 0;
  float x = 0.0f, z = 0.0f;
  std::string folder;
  if (!world.localPlayer(id, x, z) || !world.regionTileFolder(folder)) return;
  if (!IsSafeMiniMapFolder(folder)) {
    orvix::kernel::LogError("[CDlgSamllMap::updateDotmapSkin] tile folder \"%s\" refused\r\n",
                            folder.c_str());
    // The refused name must not reach MiniMapTilePicture; the crops and shares are still updated
    // below.
    folder.clear();
  }
  std::array<MiniMapTileSlot, 4> slots;
  // The stored position is used here, not x and z, so the tiles match the camera set by placeView.
  if (!ComputeMiniMapTiles(lastUserX_, lastUserZ_, viewWidth(), viewDepth(), slots)) return;
  for (int k = 0; k < 4; ++k) {
    const MiniMapTileSlot& slot = slots[static_cast<size_t>(k)];
    if (!slot.needed) {
      // A share of zero on both axes switches the slot off in the node.
      tileNode_->setTileShare(k, 0.0f, 0.0f);
      continue;
    }
    // The minimum has to be set before the maximum, because setTileTexMin puts the maximum back to
    // 1.0.
    tileNode_->setTileTexMin(k, slot.texMin[0], slot.texMin[1]);
    tileNode_->setTileTexMax(k, slot.texMax[0], slot.texMax[1]);
    tileNode_->setTileShare(k, slot.share[0], slot.share[1]);
    tileNode_->setTilePicture(k, MiniMapTilePicture(folder, slot.tileX, slot.tileZ).c_str());
  }
}

void CDlgSamllMap::setMapRect(const char* name, const char* image, float x, float z, float width,
                              float depth) {
  if (mapNameLabel_) mapNameLabel_->setCaption(name != nullptr ? name : "");
  auto aboutZero = [](float v) { return -1e-7f < v && v < 1e-7f; };
  // The name above is already changed by now; a region without area only leaves the previous map
  // region in place.
  if (aboutZero(width) || aboutZero(depth) || !dotMap_) return;
  SetDotMapRegion(*dotMap_, image, x, z, width, depth);
}

void CDlgSamllMap::setMapName(const char* name, uint32_t rgb, const char* tooltip) {
  if (!mapNameLabel_) return;
  mapNameLabel_->setCaption(name != nullptr ? name : "");
  // The colour is packed as red, green, blue from bit 23 down: 0xFF8000 gives 255, 128, 0. Higher
  // bits are ignored and alpha is fixed at 255.
  mapNameLabel_->setTextColor(static_cast<int32_t>((rgb >> 16) & 255),
                              static_cast<int32_t>((rgb >> 8) & 255),
                              static_cast<int32_t>(rgb & 255), 255, orvix::engine::kAllColourSlots);
  mapNameLabel_->setPrompt(tooltip != nullptr ? tooltip : "");
}

}  // namespace client::hud
