// The world map's dots (script dots, NPC dots, character dots) and its
// NPC tree.
#include <string>

#include "client/characters/client_char_base.h"
#include "client/data/npc_map_dots.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/world_map.h"
#include "zephrin/game_records.h"

namespace client::hud {
namespace {

using orvix::engine::GUI_dot;

// Keeps the world map's dots and its tree of NPCs. Script, NPC and character dots share the one id
// space of dotMap_: an NPC's dot uses its NPC id, a character's its MPID key and the local
// player's the fixed kPlayerDot. The tree is built from folders that tree_ maps from NPC types,
// and nodeToNpc_ remembers which NPC a node stands for, so that a click on it can be resolved.
// Calls made without the bound control change nothing.
constexpr int32_t kCharacterDotSize = 10;
constexpr int32_t kPlayerDotSize = 12;

}  // namespace

GUI_dot* CDlgMap::AddMapDot(int32_t id, float x, float z, int32_t width, int32_t height,
                            const char* image, const char* tooltip) {
  if (!dotMap_) return nullptr;
  // Only a null image is replaced by an empty string; the tooltip is passed on as it comes, null
  // included.
  return dotMap_->addDot(id, x, z, width, height, image != nullptr ? image : "", tooltip);
}

bool CDlgMap::DelMapDot(int32_t id) { return dotMap_ && dotMap_->removeDot(id); }

GUI_dot* CDlgMap::GetMapDot(int32_t id) { return dotMap_ ? dotMap_->getDot(id) : nullptr; }

bool CDlgMap::SetDotPosition(int32_t id, float x, float z) {
  if (dotMap_) dotMap_->setDotPosition(id, x, z);
  return true;
}

// False means that the id has no record; a dotless NPC or a missing dot map still answers true.
// Repeated calls move the one dot kept under the NPC id.
bool CDlgMap::updateNPCDot(int32_t npcId, bool show, int32_t size, float x, float z) {
  const zephrin::NPC_In_Map* npc = mapWorld().npcInfo(npcId);
  if (npc == nullptr) return false;
  if (cvdata::NpcHasNoMapDot(*npc) || !dotMap_) return true;
  if (dotMap_->getDot(npcId) != nullptr) {
    dotMap_->setDotPosition(npcId, x, z);
    dotMap_->setDotVisible(npcId, show);
    return true;
  }
  // Hiding a dot that does not exist needs no work, so none is created just to be invisible.
  if (!show) return true;
  // One negative coordinate is enough to take both from the record: (-1, 40) gives fPosX and
  // fPosZ, not fPosX and 40.
  if (x < 0 || z < 0) {
    x = npc->fPosX;
    z = npc->fPosZ;
  }
  const std::string image = mapWorld().npcDotImage(*npc);
  dotMap_->addDot(npcId, x, z, size, size, image.c_str(), cvdata::NpcMapTooltip(*npc).c_str());
  return true;
}

GUI_dot* CDlgMap::AddChar(client::characters::CClientCharBase* character) {
  if (character == nullptr || !dotMap_) return nullptr;
  const float x = character->_vPosition.x, z = character->_vPosition.z;
  if (character != mapWorld().localPlayer()) {
    return dotMap_->addDot(static_cast<int32_t>(character->MPID.key), x, z, kCharacterDotSize,
                           kCharacterDotSize, "npc_bank", character->Name.c_str());
  }
  // The player's dot is built afresh, so the stored heading has to be applied to the new one
  // below.
  dotMap_->removeDot(kPlayerDot);
  GUI_dot* dot = dotMap_->addDot(kPlayerDot, x, z, kPlayerDotSize, kPlayerDotSize, "user_r",
                                 character->Name.c_str());
  if (dot != nullptr) dot->setAngle(userDirAngle_);
  return dot;
}

void CDlgMap::RemoveChar(client::characters::CClientCharBase* character) {
  if (character == nullptr || !dotMap_) return;
  if (character == mapWorld().localPlayer())
    dotMap_->removeDot(kPlayerDot);
  else
    dotMap_->removeDot(static_cast<int32_t>(character->MPID.key));
}

void CDlgMap::ClearChar() {
  // Removes NPC dots, route dots and pulses as well as characters; update adds the player's dot
  // again on the next shown frame.
  if (dotMap_) dotMap_->removeAllDots();
}

void CDlgMap::showDotMap(bool shown) {
  if (dotMap_) dotMap_->setVisible(shown);
}

void CDlgMap::setDotMapEnable(bool enabled) {
  if (dotMap_) dotMap_->setEnable(enabled);
}

void CDlgMap::clearNPCTree() {
  if (!npcTree_) return;
  // Both tables hold handles of the nodes being cleared. A folder handle left behind would make
  // addToFolder skip creating the folder and use a node that is gone.
  folderNodes_.clear();
  nodeToNpc_.clear();
  npcTree_->clearNodes();
}

void CDlgMap::insertNPCToTree(int32_t npcId) {
  if (!npcTree_) return;
  const zephrin::NPC_In_Map* npc = mapWorld().npcInfo(npcId);
  if (npc == nullptr) return;
  const auto folder = tree_.typeToFolder.find(npc->nNPCType);
  // A type without a folder is left out of the tree; addNPCListCustom avoids this test by naming
  // the folder itself.
  if (folder == tree_.typeToFolder.end()) return;
  addToFolder(folder->second, npcId);
}

void CDlgMap::addNPCListCustom(int32_t folderIndex, int32_t npcId) {
  if (!npcTree_) return;
  addToFolder(folderIndex, npcId);
}

void CDlgMap::addToFolder(int32_t folderIndex, int32_t npcId) {
  const zephrin::NPC_In_Map* npc = mapWorld().npcInfo(npcId);
  if (npc == nullptr) return;
  // A folder's node is made when its first NPC arrives, so folders without NPCs do not appear. An
  // index without a caption adds nothing.
  if (folderNodes_.count(folderIndex) == 0) {
    const auto caption = tree_.folderCaptions.find(folderIndex);
    if (caption == tree_.folderCaptions.end()) return;
    const orvix::engine::TreeHandle node = npcTree_->addNode(
        caption->second.c_str(), orvix::engine::kTreeFolder, orvix::engine::kNoTreeNode, -1);
    if (node == orvix::engine::kNoTreeNode) return;
    folderNodes_[folderIndex] = node;
  }
  const orvix::engine::TreeHandle node =
      npcTree_->addNode(npc->sName.c_str(), 0, folderNodes_[folderIndex], -1);
  if (node != orvix::engine::kNoTreeNode) nodeToNpc_[node] = static_cast<uint32_t>(npcId);
}

int32_t CDlgMap::getNPCTypeFolder(int32_t npcType) const {
  const auto folder = tree_.typeToFolder.find(npcType);
  // An unlisted type answers 0.
  return folder != tree_.typeToFolder.end() ? folder->second : 0;
}

}  // namespace client::hud
