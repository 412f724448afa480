#pragma once
// The world map's and the small map's operations on the dialog port: the
// world map's dot map, the image of an NPC's dot and the region row of
// the small map.
#include <cstdint>
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "orvix/kernel/bx_mpid.h"

namespace orvix::engine {
class GUI_dotmap;
}

namespace cvgame::world {

// The calls of the world map (CDlgMap) and the small map (CDlgSamllMap).
class MapsPort : public DialogPortGroup {
 public:
  // The world map's dot map, which the game fills with the NPCs of the
  // current map; null while no world map answers. The dialog owns it.
  virtual orvix::engine::GUI_dotmap* worldDotMap() {
    absent("CDlgMap", "worldDotMap");
    return nullptr;
  }
  // The small map's dot of the NPC shows the image.
  virtual void smallMapDotImage(const orvix::kernel::bxMPID& npc, const std::string& image) {
    (void)npc, (void)image;
    absent("CDlgSamllMap", "setDotImage");
  }
  // The world map's automatic movement: its state, whether the route dots
  // stay and whether the target is forgotten (0, 0, 1 switches it off).
  virtual void setAutoMoveState(int32_t state, int32_t keepDots, int32_t forget) {
    (void)state, (void)keepDots, (void)forget;
    absent("CDlgMap", "setAutoMoveState");
  }
  // The small map's region row: the region's name and the PK prompt in
  // the colour 0xRRGGBB.
  virtual void smallMapRegion(const std::string& name, const std::string& prompt, uint32_t colour) {
    (void)name, (void)prompt, (void)colour;
    absent("CDlgSamllMap", "setRegionName");
  }
  // Removes the small map's dot of the character.
  virtual void removeSmallMapDot(const orvix::kernel::bxMPID& id) {
    (void)id;
    absent("CDlgSamllMap", "removeDot");
  }
  // The small map's mail button: the no-new-mail state below 1, else the
  // new-mail state with the count.
  virtual void smallMapMailState(int32_t newMails) {
    (void)newMails;
    absent("CDlgSamllMap", "setMailState");
  }
};

}  // namespace cvgame::world
