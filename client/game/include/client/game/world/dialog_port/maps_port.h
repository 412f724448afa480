#pragma once
// The world map's and the small map's operations on the dialog port: the
// world map's dot map and the image of an NPC's dot on the small map.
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
};

}  // namespace cvgame::world
