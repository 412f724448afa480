#pragma once
// The mini-map ("smallmap.xml"): a square of the world around the local
// player on a dot map whose background is the tile mosaic of the tile
// node, with dots for players and NPCs (the gathering NPCs filtered by the
// player's professions), a destination pulse, the map name and
// coordinates, zoom buttons, the world-map button, the NPC filter button,
// a fold button, a new-mail button that blinks while unread mail waits,
// the item-mall button (at most one request per 2000 ms) and the
// battlefield button. A left click on the map walks the player there. The
// view follows the player in jumps of the world map's renew distance. It
// reaches the game through the mini-map's world. Scripts know it as the
// class "CDlgSmallMap". A control missing from the layout, or of another
// kind, leaves what would use it undone. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "client/hud/maps/path_dots.h"
#include "client/hud/maps/small_map_node.h"
#include "client/hud/maps/small_map_world.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_script.h"

namespace client::hud {

class CDlgSamllMap : public FamilyDialog<CDlgSamllMap> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSamllMap";
  static constexpr float kBaseView = 128.0f;
  static constexpr float kStartScale = 1.25f;
  static constexpr float kLargestScale = 1.9531f;
  static constexpr float kSmallestScale = 0.64f;
  static constexpr uint32_t kMallInterval = 2000;
  static constexpr int32_t kTargetDot = -2;
  static constexpr float kMailBlink = 2.0f;
  static constexpr int32_t kFirstRouteDot = -10;

  ~CDlgSamllMap() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t /*key*/) override { return 0; }
  int32_t ProcessKeyUp(uint32_t /*key*/) override { return 0; }
  void onInitDlg() override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the frame and the view ----
  // The per-frame step with the frame time in seconds.
  void update(float dt);
  void zoomIn();
  void zoomOut();
  // The tile slots of the view around (lastUserX, lastUserZ).
  void updateDotmapSkin();
  // The map name, and the dot map's picture and world rectangle unless
  // the width or depth is about 0.
  void setMapRect(const char* name, const char* image, float x, float z, float width, float depth);
  void setMapName(const char* name, uint32_t rgb, const char* tooltip);
  void setUserDirAngle(float angle);
  void OnMouseMove(int32_t x, int32_t y);
  // The destination pulse at (x, z), its time from 0.
  void showTargetHint(float x, float z);

  // ---- dots ----
  // The dot of a player or NPC entering the view; null when it gets none.
  orvix::engine::GUI_dot* addChar(const MapCharacter& character);
  void removeChar(int32_t id);

  // ---- the NPC filter ----
  void setNPCTypeFilter(int32_t type);
  int32_t getNPCTypeFilter() const { return npcTypeFilter_; }
  // The player's gathering professions and 0 form a ring; one step on.
  void cycleNPCTypeFilter();

  // ---- the route ----
  // The route dots removed and the path drawn from id -10 on.
  void setPathDots(const std::vector<orvix::math::Vector3f>& path);
  PathDot& getPathDot() { return pathDot_; }

  // ---- mail ----
  void setNewMailCount(int32_t count);
  void readOneMail() { setNewMailCount(newMailCount_ - 1); }
  // Every dot gone, no new mail.
  void clearAll();

  // ---- the script methods ----
  orvix::engine::GUIWidget AddSmallMapDot(int32_t id, float x, float z, int32_t width,
                                          int32_t height, const char* image, const char* tooltip);
  bool DelSmallMapDot(int32_t id);
  orvix::engine::GUI_dot* GetSmallMapDot(int32_t id);
  // Left, top, right and bottom of the visible world rectangle: a negative
  // left or top becomes 0 and the right or bottom the full width or depth.
  void GetSmallMapRect(int32_t rect[4]) const;
  bool SetDotPosition(int32_t id, float x, float z);
  bool ShowDot(int32_t id, bool show);

  // ---- read-outs ----
  float viewScale() const { return viewScale_; }
  float viewWidth() const { return viewWidth_ * viewScale_; }
  float viewDepth() const { return viewDepth_ * viewScale_; }
  float lastUserX() const { return lastUserX_; }
  float lastUserZ() const { return lastUserZ_; }
  int32_t newMailCount() const { return newMailCount_; }
  float mailBlinkTime() const { return mailBlinkTime_; }
  float targetPulseTime() const { return targetPulseTime_; }
  orvix::engine::GUI_dotmap* dotMap() const { return dotMap_.get(); }
  GUIVSmallMap* tileNode() const { return tileNode_.get(); }
  orvix::engine::Widget* newMailButton() const { return newMailButton_.get(); }
  orvix::engine::Widget* itemMallButton() const { return itemMallButton_.get(); }
  orvix::engine::Widget* npcTypeLabel() const { return npcTypeLabel_.get(); }
  orvix::engine::Widget* mapNameLabel() const { return mapNameLabel_.get(); }
  orvix::engine::Widget* coordLabel() const { return coordLabel_.get(); }
  orvix::engine::Widget* shrinkWindow() const { return shrinkWindow_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSamllMap();

  void bindControls();
  // The camera on (lastUserX, lastUserZ) with the scaled view, the
  // player's dot moved there.
  void placeView();
  void pulseTarget();
  void blinkMail(float dt);
  int32_t clickOn(orvix::engine::Widget* widget, uint32_t data2);
  void clickMall();
  void refreshNpcDots();
  void setMailTooltip(const char* key);
  // The tooltip dialog shows the tooltip of this widget.
  bool tooltipOwnedBy(const orvix::engine::Widget* widget) const;

  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> dotMap_;
  orvix::utils::AutoRef<orvix::engine::Widget> itemMallButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> npcTypeLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> npcChangeButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> mapButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> zoomInButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> zoomOutButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> shrinkButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> mapNameLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> coordLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> shrinkWindow_;
  orvix::utils::AutoRef<orvix::engine::Widget> gridLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> coverWindow_;
  orvix::utils::AutoRef<orvix::engine::Widget> newMailButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> battlefieldButton_;
  orvix::utils::AutoRef<GUIVSmallMap> tileNode_;
  float lastUserX_ = -1.0f, lastUserZ_ = -1.0f;
  float viewWidth_ = kBaseView, viewDepth_ = kBaseView;
  float viewScale_ = kStartScale;
  int32_t npcTypeFilter_ = 0;
  float targetPulseTime_ = 0.0f;
  int32_t newMailCount_ = 0;
  float mailBlinkTime_ = kMailBlink;
  PathDot pathDot_;
  // The tick of the last mall request; none yet.
  bool mallAsked_ = false;
  uint32_t lastMallTick_ = 0;
};

// The string-table key of an NPC filter's name.
const char* NpcFilterKey(int32_t filter);

}  // namespace client::hud
