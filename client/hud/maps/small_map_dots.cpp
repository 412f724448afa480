// The mini-map's dots: characters entering the view, the NPC filter with
// its ring of gathering professions, and the dot methods the scripts call.
#include <cstdint>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/maps/small_map.h"

namespace client::hud {

namespace {

constexpr int32_t kCharPlayer = 1;
constexpr int32_t kCharNpc = 3;

// A finite coordinate toward zero, held inside 32 bits.
int32_t truncated(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (!(value < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

bool isGathering(int32_t type) { return type >= 101 && type <= 107; }

// NPC types that get a dot only while the filter names them.
bool isFilterOnly(int32_t type) { return type == 4 || type == 212 || type == 214; }

// NPC types whose dot shows the quest state.
bool isQuestGiver(int32_t type) { return type == 2 || type == 14 || type == 15 || type == 40; }

const char* questDotImage(int32_t state) {
  switch (state) {
    case 6: return "npc_quest_complete";
    case 5: return "npc_quest_accept";
    case 9: return "npc_quest_complete_re";
    case 8: return "npc_quest_accept_re";
    default: return nullptr;
  }
}

}  // namespace

const char* NpcFilterKey(int32_t filter) {
  switch (filter) {
    case 101: return "PROFESSION_NAME_MINE";
    case 102: return "PROFESSION_WOOD";
    case 103: return "PROFESSION_COLLECT";
    case 104: return "PROFESSION_HERB";
    case 105: return "PROFESSION_HARVEST";
    case 106: return "PROFESSION_HUNT";
    case 107: return "PROFESSION_FISH";
    default: return "PROFESSION_NAME_NORMAL";
  }
}

// ---- characters ----

orvix::engine::GUI_dot* CDlgSamllMap::addChar(const MapCharacter& c) {
  if (!dotMap_) return nullptr;
  if (c.kind == kCharPlayer)
    return dotMap_->addDot(c.id, c.x, c.z, 12, 12, "user_r", c.name.c_str());
  if (c.kind != kCharNpc) return nullptr;
  SmallMapWorld& world = smallMapWorld();
  const int32_t t = c.npcType;
  if (isFilterOnly(t) && t != npcTypeFilter_) return nullptr;
  if (isGathering(t) && !world.hasProfession(t)) return nullptr;
  if (t == 211 && !(c.hasNpcRecord && c.displayByte >= 4)) return nullptr;
  const std::string image = world.npcDotImage(c.databaseId, t, t == 211 ? c.displayByte : 0);
  return dotMap_->addDot(c.id, c.x, c.z, 10, 10, image.c_str(), c.name.c_str());
}

void CDlgSamllMap::removeChar(int32_t id) {
  if (dotMap_) dotMap_->removeDot(id);
}

// ---- the NPC filter ----

void CDlgSamllMap::setNPCTypeFilter(int32_t type) {
  if (type == npcTypeFilter_) return;
  npcTypeFilter_ = type;
  if (npcTypeLabel_)
    npcTypeLabel_->setCaption(cvdata::StringRes::instance().getString(NpcFilterKey(type)));
  refreshNpcDots();
}

void CDlgSamllMap::refreshNpcDots() {
  if (!dotMap_) return;
  for (const MapNpc& npc : smallMapWorld().activeNpcs()) {
    if (isQuestGiver(npc.npcType)) {
      if (const char* image = questDotImage(npc.questState)) dotMap_->setDotStyle(npc.id, image);
    } else if (isGathering(npc.npcType)) {
      dotMap_->setDotVisible(npc.id, npc.npcType == npcTypeFilter_);
    }
  }
}

// The ring: 0, then the player's gathering professions in list order. A
// filter that is not in the ring (a profession lost) goes back to 0.
void CDlgSamllMap::cycleNPCTypeFilter() {
  std::vector<int32_t> ring{0};
  for (int32_t id : smallMapWorld().professions())
    if (isGathering(id)) ring.push_back(id);
  size_t next = 0;
  for (size_t i = 0; i < ring.size(); ++i)
    if (ring[i] == npcTypeFilter_) next = (i + 1) % ring.size();
  setNPCTypeFilter(ring[next]);
}

// ---- the scripts' dots ----

orvix::engine::GUIWidget CDlgSamllMap::AddSmallMapDot(int32_t id, float x, float z, int32_t width,
                                                      int32_t height, const char* image,
                                                      const char* tooltip) {
  if (!dotMap_) return orvix::engine::GUIWidget();
  return orvix::engine::GUIWidget(
      dotMap_->addDot(id, x, z, width, height, image != nullptr ? image : "", tooltip));
}

bool CDlgSamllMap::DelSmallMapDot(int32_t id) { return dotMap_ && dotMap_->removeDot(id); }

orvix::engine::GUI_dot* CDlgSamllMap::GetSmallMapDot(int32_t id) {
  return dotMap_ ? dotMap_->getDot(id) : nullptr;
}

bool CDlgSamllMap::SetDotPosition(int32_t id, float x, float z) {
  if (dotMap_) dotMap_->setDotPosition(id, x, z);
  return true;
}

bool CDlgSamllMap::ShowDot(int32_t id, bool show) {
  return dotMap_ && dotMap_->setDotVisible(id, show);
}

void CDlgSamllMap::GetSmallMapRect(int32_t rect[4]) const {
  rect[0] = rect[1] = rect[2] = rect[3] = 0;
  if (!dotMap_) return;
  const double cx = dotMap_->getEffectiveX(), cz = dotMap_->getEffectiveY();
  const double w = dotMap_->getViewWidth(), d = dotMap_->getViewHeight();
  rect[0] = truncated(cx - w / 2);
  rect[1] = truncated(cz - d / 2);
  rect[2] = truncated(cx + w / 2);
  rect[3] = truncated(cz + d / 2);
  // Kept as the map has always reported it: the full size after a clamp.
  if (rect[0] < 0) {
    rect[0] = 0;
    rect[2] = truncated(w);
  }
  if (rect[1] < 0) {
    rect[1] = 0;
    rect[3] = truncated(d);
  }
}

}  // namespace client::hud
