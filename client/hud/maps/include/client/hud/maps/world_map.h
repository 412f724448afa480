#pragma once
// The world map ("map.xml"): the current region's picture under a dot map
// with the local player's turned dot, a pulse where the player stood when
// the map opened and one at a clicked destination, NPC dots, characters
// and script dots, and the player's route; beside it the region's name,
// the player's and the mouse's coordinates and a tree of NPCs in the
// folders of "npctree.xml". A click on the map walks the player there; a
// click on an NPC of the tree asks the scripts to walk to it and talk.
// The game reaches it through MapWorld. A control missing from the layout,
// or of another kind, leaves what would use it undone. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "client/hud/maps/npc_tree_config.h"
#include "client/hud/maps/path_dots.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_tree.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::characters {
class CClientCharBase;
}
namespace zephrin {
class CClientRegion;
}

namespace client::hud {

// The rectangle of "map.window" (x, y, width, height), recorded when the
// world map binds its controls.
std::array<int32_t, 4>& WorldMapWindowRect();

// A point of the world on the map (world x and z).
struct MapPoint {
  float x = 0.0f;
  float z = 0.0f;
};

class CDlgMap : public FamilyDialog<CDlgMap> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgMap";
  // The fixed dot ids; route dots start at kFirstRouteDot and go down.
  static constexpr int32_t kOpeningPulse = -1;
  static constexpr int32_t kTargetPulse = -2;
  static constexpr int32_t kPlayerDot = -3;
  static constexpr int32_t kFirstRouteDot = -10;

  ~CDlgMap() override;

  void onInitDlg() override;
  // Showing: the opening pulse at the player, the small map made and the
  // faction members' positions asked for; hiding stops them.
  void Show(bool show, bool withSound) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the frame ----
  // The pulses' clocks (also while hidden), then, while shown, the pulses
  // grown and faded, the player's dot made when missing, moved and its
  // coordinates written once it moved beyond dotRenewDiff, and turned.
  void update(float seconds);
  // The heading of the player's dot from a movement direction.
  void setUserDirAngle(float x, float z);
  void applyUserDirAngle();
  float getUserDirAngle() const { return userDirAngle_; }
  // Stores the state and, with raise, posts the custom event 23 (state,
  // data).
  void setAutoMoveState(uint8_t state, uint32_t data, bool raise);
  uint8_t getAutoMoveState() const { return autoMoveState_; }
  // The walk to a map point: where the player stood as it started and
  // where it goes, recorded by the walk's start.
  void setAutoMoveStart(float x, float z) { autoMoveStart_ = {x, z}; }
  void setAutoMoveTarget(float x, float z) { autoMoveTarget_ = {x, z}; }
  const MapPoint& getAutoMoveStart() const { return autoMoveStart_; }
  const MapPoint& getAutoMoveTarget() const { return autoMoveTarget_; }
  // The destination pulse at (x, z), its clock started.
  void showTargetHint(float x, float z);
  // The screen mouse position, while the tooltip follows the dot map.
  void OnMouseMove(int32_t x, int32_t y);
  // "WorldMap.showPlayerCurrentMap" (a, b).
  void luaShowMap(bool a, bool b);

  // ---- the route ----
  void setPathDots(const std::vector<orvix::math::Vector3f>& path);
  PathDot& getPathDot() { return pathDot_; }
  float getDotRenewDiff() const { return dotRenewDiff_; }
  void setDotRenewDiff(float difference) { dotRenewDiff_ = difference; }

  // ---- the picture ----
  // The picture and the region's world rectangle on the dot map, then the
  // player's route drawn again.
  void setMap(const char* image, zephrin::CClientRegion* region);
  // The whole region of the level in view, its picture fitted into the
  // window, its name written; nothing for a missing level or region, a
  // window without height or a region without depth.
  void setMapCamera(int32_t levelId, int32_t regionIndex);

  // ---- dots ----
  orvix::engine::GUI_dot* AddMapDot(int32_t id, float x, float z, int32_t width, int32_t height,
                                    const char* image, const char* tooltip);
  bool DelMapDot(int32_t id);
  orvix::engine::GUI_dot* GetMapDot(int32_t id);
  bool SetDotPosition(int32_t id, float x, float z);
  // Moves, hides or makes the NPC's dot; false without an NPC record. NPCs
  // of kinds the map does not show get no dot (true).
  bool updateNPCDot(int32_t npcId, bool show, int32_t size, float x, float z);
  // A character's dot (the local player's is the turned dot -3).
  orvix::engine::GUI_dot* AddChar(client::characters::CClientCharBase* character);
  void RemoveChar(client::characters::CClientCharBase* character);
  void ClearChar();
  void showDotMap(bool shown);
  void setDotMapEnable(bool enabled);

  // ---- the NPC tree ----
  void clearNPCTree();
  // The NPC under the folder of its type; nothing for an unlisted type.
  void insertNPCToTree(int32_t npcId);
  // The NPC under the given folder.
  void addNPCListCustom(int32_t folderIndex, int32_t npcId);
  // The type's folder, 0 when the type is in none.
  int32_t getNPCTypeFolder(int32_t npcType) const;

  // ---- read-outs ----
  orvix::engine::GUI_dotmap* dotMap() const { return dotMap_.get(); }
  orvix::engine::GUI_tree* npcTree() const { return npcTree_.get(); }
  orvix::engine::GUI_label* nameLabel() const { return nameLabel_.get(); }
  orvix::engine::GUI_label* coordLabel() const { return coordLabel_.get(); }
  orvix::engine::GUI_label* mouseCoordLabel() const { return mouseCoordLabel_.get(); }
  orvix::engine::Widget* fineMap() const { return fineMap_.get(); }
  float pulseTime() const { return pulseTime_; }
  float targetPulseTime() const { return targetPulseTime_; }
  const std::map<orvix::engine::TreeHandle, uint32_t>& nodeToNpc() const { return nodeToNpc_; }
  const std::map<int32_t, orvix::engine::TreeHandle>& folderNodes() const { return folderNodes_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgMap();

  void bindControls();
  void growPulse(int32_t id, float time);
  void writeCoordinates(float x, float z);
  void fitPicture(float width, float depth);
  void addToFolder(int32_t folderIndex, int32_t npcId);
  int32_t clickOnMap(const orvix::engine::GUIEvent& event);
  int32_t clickOnTree(const orvix::engine::GUIEvent& event);
  bool isOwnDot(const orvix::engine::Widget* widget) const;

  orvix::utils::AutoRef<orvix::engine::GUI_window> mapWindow_;
  orvix::utils::AutoRef<orvix::engine::Widget> fineMap_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> nameLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> coordLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> mouseCoordLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> mouseRectLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> mouseLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_tree> npcTree_;
  float lastUserX_ = -1.0f, lastUserZ_ = -1.0f;
  float dotRenewDiff_ = 0.0f;
  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> dotMap_;
  float userDirAngle_ = 0.0f;
  float pulseTime_ = 0.0f;
  float targetPulseTime_ = 0.0f;
  uint8_t autoMoveState_ = 0;
  MapPoint autoMoveStart_;
  MapPoint autoMoveTarget_;
  PathDot pathDot_;
  std::map<orvix::engine::TreeHandle, uint32_t> nodeToNpc_;
  std::map<int32_t, orvix::engine::TreeHandle> folderNodes_;
  NpcTreeConfig tree_;
};

}  // namespace client::hud
