// The world map's controls, opening and closing, and its frame step: the
// pulses, the player's dot and coordinates.
#include "client/hud/maps/world_map.h"

#include "client/hud/maps/small_map.h"

#include <cmath>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/common/dialog_controls.h"
#include "client/hud/maps/map_heading.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/small_map.h"
#include "world_map_scripts.h"

namespace client::hud {
namespace {

using orvix::engine::GUI_dot;
using orvix::engine::Widget;

// Opens, closes and animates the world map dialog. bindControls fetches the controls by name, and
// later code tests a control before using it, so a layout may lack some. Show starts the opening
// pulse and the requests for faction positions, while update ages both pulses and moves and turns
// the player's dot. The game is reached through mapWorld(), and the dots live in dotMap_ under
// integer ids, so the ids for pulses, player and route must stay distinct.
constexpr const char* kPulseImage = "userhint";
constexpr int32_t kPulseSize = 12;
// The custom script event of the automatic walk's state.
constexpr uint32_t kAutoMoveEvent = 23;

void keepBehind(Widget* widget) {
  if (widget != nullptr) widget->setCanBeFront(false);
}

}  // namespace

// Filled once the map window is bound; the picture code reads entries 2 and 3 as width and height
// and refuses a height of zero.
std::array<int32_t, 4>& WorldMapWindowRect() {
  static std::array<int32_t, 4> rect = {0, 0, 0, 0};
  return rect;
}

CDlgMap::CDlgMap() = default;

CDlgMap::~CDlgMap() = default;

void CDlgMap::bindControls() {
  BindControl(*this, mapWindow_, "map.window");
  BindControl(*this, fineMap_, "map.window.fine_map");
  BindControl(*this, nameLabel_, "map.label.name");
  BindControl(*this, coordLabel_, "map.label.coordinate");
  BindControl(*this, mouseCoordLabel_, "map.label.mousecoordinate");
  BindControl(*this, mouseRectLabel_, "map.label.mouserect0");
  BindControl(*this, mouseLabel_, "map.label.mouse0");
  BindControl(*this, npcTree_, "map.tree.npclist");
  BindControl(*this, dotMap_, "map.dotmap.map");
}

void CDlgMap::onInitDlg() {
  bindControls();
  keepBehind(mapWindow_.get());
  keepBehind(fineMap_.get());
  keepBehind(dotMap_.get());
  if (mapWindow_) {
    const int32_t* rect = mapWindow_->getRect();
    WorldMapWindowRect() = {rect[0], rect[1], rect[2], rect[3]};
  }
  if (mouseRectLabel_) {
    mouseRectLabel_->setEnable(true);
    mouseRectLabel_->setVisible(false);
  }
  if (mouseLabel_) {
    mouseLabel_->setVisible(false);
    mouseLabel_->setEnable(true);
  }
  // Needs dotMap_ bound already, because the route dots are given its raw pointer here.
  pathDot_.init(dotMap_.get(), -1, 0);
  tree_ = LoadNpcTreeConfig();
}

void CDlgMap::Show(bool shown, bool withSound) {
  MapWorld& world = mapWorld();
  float x = 0.0f, z = 0.0f;
  const bool player = world.localPlayerPosition(x, z);
  if (shown) {
    // The stored position changes only together with a new pulse, so update does not move the dots
    // again until the player has walked far enough from it.
    if (dotMap_ && dotMap_->getDot(kOpeningPulse) == nullptr && player) {
      lastUserX_ = x;
      lastUserZ_ = z;
      dotMap_->addDot(kOpeningPulse, x, z, kPulseSize, kPulseSize, kPulseImage, nullptr);
      writeCoordinates(x, z);
    }
    // A pulse left from an earlier opening is restarted at normal size instead of being added
    // twice.
    if (GUI_dot* pulse = GetMapDot(kOpeningPulse)) pulse->setScale(1.0f);
    pulseTime_ = 0.0f;
    CDlgSamllMap::Instance();
    if (player) world.requestFactionMemberPos();
  } else if (player) {
    world.stopFactionMemberPos();
  }
  CDlgBase::Show(shown, withSound);
}

void CDlgMap::writeCoordinates(float x, float z) {
  if (!coordLabel_) return;
  const char* format = cvdata::StringRes::instance().getString("MAP_LABEL_COORDINATE_CAPTION");
  coordLabel_->setCaption(
      cvdata::FormatText(format != nullptr ? format : "", {double{x}, double{z}}).c_str());
}

void CDlgMap::update(float seconds) {
  // Both clocks also run while the map is hidden, so a target pulse set a second or more before
  // opening is removed on the first shown frame.
  pulseTime_ += seconds;
  targetPulseTime_ += seconds;
  if (!isShow() || !dotMap_) return;
  growPulse(kOpeningPulse, pulseTime_);
  growPulse(kTargetPulse, targetPulseTime_);
  MapWorld& world = mapWorld();
  // This also brings the player's dot back after ClearChar has emptied the map.
  if (dotMap_->getDot(kPlayerDot) == nullptr) AddChar(world.localPlayer());
  float x = 0.0f, z = 0.0f;
  // The distance is measured per axis from the last drawn position, not the last frame, so slow
  // walking adds up: with a threshold of 2, steps of 0.5 cause a redraw on the fifth.
  if (world.localPlayerPosition(x, z) &&
      (std::fabs(x - lastUserX_) > dotRenewDiff_ || std::fabs(z - lastUserZ_) > dotRenewDiff_)) {
    dotMap_->setDotPosition(kPlayerDot, x, z);
    dotMap_->setDotPosition(kOpeningPulse, x, z);
    dotMap_->setDotVisible(kPlayerDot, true);
    writeCoordinates(x, z);
    lastUserX_ = x;
    lastUserZ_ = z;
  }
  applyUserDirAngle();
}

void CDlgMap::growPulse(int32_t id, float time) {
  GUI_dot* pulse = dotMap_->getDot(id);
  if (pulse == nullptr) return;
  if (time >= 1.0f) {
    dotMap_->removeDot(id);
    return;
  }
  // At 0.25 s the scale is 1.5 and the alpha 191; the removal at 1 s keeps the alpha from going
  // below zero.
  pulse->setScale(2 * time + 1);
  const int32_t colour[4] = {255, 255, 255, static_cast<int32_t>((1 - time) * 255)};
  pulse->setWidgetColor(colour, orvix::engine::kAllColourSlots);
}

// Only stores the angle; the dot takes it on the next shown frame or when AddChar makes it.
void CDlgMap::setUserDirAngle(float x, float z) { userDirAngle_ = MapHeading(x, z); }

void CDlgMap::applyUserDirAngle() {
  if (GUI_dot* dot = GetMapDot(kPlayerDot)) dot->setAngle(userDirAngle_);
}

void CDlgMap::setAutoMoveState(uint8_t state, uint32_t data, bool raise) {
  autoMoveState_ = state;
  // The state is kept either way; raise only decides whether the event is posted.
  if (raise) mapWorld().postCustomEvent(kAutoMoveEvent, state, static_cast<int32_t>(data));
}

void CDlgMap::showTargetHint(float x, float z) {
  if (!dotMap_) return;
  // The old pulse goes first, so repeated hints leave a single one at the newest place.
  dotMap_->removeDot(kTargetPulse);
  if (GUI_dot* pulse =
          dotMap_->addDot(kTargetPulse, x, z, kPulseSize, kPulseSize, kPulseImage, nullptr))
    pulse->setScale(1.0f);
  targetPulseTime_ = 0.0f;
}

void CDlgMap::setPathDots(const std::vector<orvix::math::Vector3f>& path) {
  if (dotMap_) pathDot_.removeDots();
  pathDot_.setPath(path, kFirstRouteDot);
}

void CDlgMap::luaShowMap(bool a, bool b) { CallShowPlayerCurrentMap(a, b); }

}  // namespace client::hud
