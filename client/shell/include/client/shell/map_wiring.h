#pragma once
// The world map and the mini-map inside the client: the game object, the
// local player and the level table as both maps' world, the game's dialog
// rows of "CDlgMap" and "CDlgSamllMap", and the operations of the dialog
// port's map group. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "orvix/kernel/bx_mpid.h"

namespace orvix::engine {
class GUI_dotmap;
}

namespace client::shell {

// The game's dialog rows of the two maps. "CDlgMap": "setUserDirAngle"
// and "showTargetHint" (x and z packed as a float pair), "setAutoMoveStart"
// and "setAutoMoveTarget" (the walk's start and target recorded on the
// map, packed alike), "setAutoMoveState" (the state, the event raised),
// "region" (the loaded level: the region under the packed x and z given
// to both maps), "update" (the frame time in ms), "shown", "show", "hide"
// and "mouse" (x in the value's high, y in its low 32 bits).
// "CDlgSamllMap": the same "update", "shown", "show", "hide" and "mouse",
// "showTargetHint", "reset" (every dot gone, the local player's back),
// "addChar" (the character of the MPID value) and "removeDot" (the MPID's
// key). False for any other name or operation; answer is what the point
// hands back.
bool MapDialogCall(std::string_view name, std::string_view operation, int64_t value,
                   int64_t& answer);

// The dialog port's map group, answered by the two maps.
orvix::engine::GUI_dotmap* WorldMapDotMap();
// state, data, raise of the world map's automatic movement.
void SetWorldMapAutoMoveState(int32_t state, int32_t data, int32_t raise);
void SetSmallMapDotImage(const orvix::kernel::bxMPID& npc, const std::string& image);
void SetSmallMapRegion(const std::string& name, const std::string& prompt, uint32_t colour);
void RemoveSmallMapDot(const orvix::kernel::bxMPID& id);
void SetSmallMapMail(int32_t newMails);
// A profession forgotten: a mini-map that shows this type's gathering
// resources chooses again.
void SmallMapProfessionForgotten(uint16_t type);
bool WorldMapShown();
void OpenWorldMapAtPlayer(int32_t first, int32_t second);
void HideWorldMap();
// A factor above 1 zooms in one step, any other out; the mini-map keeps
// its own steps and bounds.
void ZoomMiniMap(float factor);

// Sets both maps' world and fills their points.
void WireMaps();

}  // namespace client::shell
