/*
 * Reads level.xml into a table of MapInfo by id and answers lookups about levels, their loading
 * pictures and their regions. The load runs on a thread begun by startLoadThread or, failing that,
 * inside the first lookup. Two flags tie the sides together: the loader fills the table before it
 * raises loaded_, and lookups pass through waitLoaded before they touch the table. Unknown ids are
 * served by one shared default level, which exists from construction, so GetLevel has something to
 * return even after a failed load.
 */
#include "client/data/maps/level_res.h"

#include <tinyxml.h>

#include <chrono>
#include <exception>
#include <system_error>

#include "client/data/mob_db.h"
#include "maps/number_list.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/random.h"
#include "orvix/math/vector3f.h"

namespace cvdata {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::ParseIntegerText;

// absent is used only when the attribute is missing; a present but empty one still goes through
// the number parser.
int32_t integerAttribute(const TiXmlElement& element, const char* name, int32_t absent) {
  const char* text = element.Attribute(name);
  return text != nullptr ? ParseIntegerText(text) : absent;
}

std::string textAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

CLevelRes& CLevelRes::instance() {
  static CLevelRes table;
  return table;
}

CLevelRes::CLevelRes() : default_(std::make_unique<MapInfo>()) {
  starter_ = [](std::function<void()> body) { return std::thread(std::move(body)); };
  random_ = [](uint32_t range) { return orvix::kernel::Random(range); };
}

// Destroying a std::thread that is still joinable ends the process.
CLevelRes::~CLevelRes() {
  if (loader_.joinable()) loader_.join();
}

void CLevelRes::startLoadThread() {
  // Calls made during or after a load do nothing; forgetLevels has to come first for a reload.
  if (isLoaded() || isLoading()) return;
  // Raised before the thread exists, so a lookup made right after this call waits for the loader
  // instead of reading the file a second time beside it.
  loading_.store(true, std::memory_order_release);
  loaded_.store(false, std::memory_order_release);
  // Assigning to a std::thread that is still joinable would end the process.
  if (loader_.joinable()) loader_.join();
  try {
    loader_ = starter_([this] { loadThreadProc(); });
  } catch (const std::exception& error) {
    LogError("[CLevelRes::startLoadThread]cannot start the loader thread: %s\r\n", error.what());
    // With both flags down again, the next lookup loads the levels on its own thread.
    loading_.store(false, std::memory_order_release);
  }
}

int CLevelRes::loadThreadProc() {
  // An exception leaving the thread would end the process, and a thread that
  // ended without clearing loading would hold every lookup forever.
  try {
    if (loaderHook_) loaderHook_();
    LoadLevels();
  } catch (int) {
    // A Fatal line raised while loading; it has been written.
  } catch (const std::exception& error) {
    LogError("[CLevelRes::loadThreadProc]loading level.xml failed: %s\r\n", error.what());
  } catch (...) {
    LogError("[CLevelRes::loadThreadProc]loading level.xml failed\r\n");
  }
  // Loaded goes up before loading goes down. The other way round there would be a moment with both
  // down, which startLoadThread takes for a table that was never loaded. It is raised after a
  // failure too, so the load is not repeated.
  loaded_.store(true, std::memory_order_release);
  loading_.store(false, std::memory_order_release);
  return 0;
}

void CLevelRes::LoadLevels() {
  TiXmlDocument document;
  LoadDataXml("level.xml", document, levelLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    try {
      orvix::kernel::LogFatal("[CLevelRes::GetLevel]Load level.xml failed\r\n");
    } catch (int) {
    }
    // A missing or broken file counts as loaded: it is reported once, and lookups then get the
    // default level.
    loaded_.store(true, std::memory_order_release);
    return;
  }
  levelLog_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("level"); element != nullptr;
       element = element->NextSiblingElement("level")) {
    auto level = std::make_unique<MapInfo>();
    readLevel(*element, *level);
    const int32_t id = level->id;
    // Levels with the same id replace each other and the last in the file stays; a level without
    // an id is stored under 0.
    levels_[id] = std::move(level);
  }
  // The reset has to come before the read, because readLevel keeps the present flagPK and
  // battlefield when their attributes are missing.
  resetDefault();
  if (const TiXmlElement* fallback = root->FirstChildElement("default"))
    readLevel(*fallback, *default_);
  // After a successful load the default level has at least one picture, so GetRandomLoadingPicture
  // can always fall back on it.
  if (default_->loadingPictures.empty()) default_->loadingPictures = {"loading1", "loading2"};
  loaded_.store(true, std::memory_order_release);
}

// Every MapInfo reference and region pointer handed out earlier is invalid after this. The loader
// is joined first, since it may still be writing to the table; with both flags down the next
// lookup reads the file again.
void CLevelRes::forgetLevels() {
  if (loader_.joinable()) loader_.join();
  levels_.clear();
  default_ = std::make_unique<MapInfo>();
  levelLog_ = FileFailureLog();
  loading_.store(false, std::memory_order_release);
  loaded_.store(false, std::memory_order_release);
}

// Resets only these fields; texts and lists are left as they are.
void CLevelRes::resetDefault() {
  MapInfo& level = *default_;
  level.id = 0;
  level.base = 0;
  level.battlefield = {0, 0};
  level.flagPK = 0;
  level.mountQuality = 0;
  level.canAutoMove = true;
  level.allowMercenary = true;
  level.purpose = 0;
}

// Expects a fresh level: battle maps, battle music and loading pictures are appended to what is
// already there.
void CLevelRes::readLevel(const TiXmlElement& element, MapInfo& level) {
  level.id = integerAttribute(element, "id", 0);
  level.name = textAttribute(element, "name");
  level.tree = textAttribute(element, "tree");
  level.levelFile = textAttribute(element, "lvl");
  if (element.Attribute("lvl") == nullptr) {
    // Only a level without an lvl file takes its range from the XML, and it starts from a square
    // of 400 by 400 around the origin.
    level.range = {-200.0f, -200.0f, 200.0f, 200.0f};
    maps::ReadFloatList(element.Attribute("range"), level.range.data(), 4, "CLevelRes::LoadLevels");
  }
  level.minimap = textAttribute(element, "minimap");
  level.navMeshFile = textAttribute(element, "navmesh");
  if (const char* battlefield = element.Attribute("battlefield"))
    ReadIntegerList(battlefield, level.battlefield.data(), 2);
  for (const TiXmlElement* child = element.FirstChildElement("battlemap"); child != nullptr;
       child = child->NextSiblingElement("battlemap"))
    level.battleMaps.push_back(textAttribute(*child, "name"));
  if (const char* music = element.Attribute("battleBGM")) level.battleMusic.push_back(music);
  level.flagPK = integerAttribute(element, "flag_pk", level.flagPK);
  const uint32_t noTeleport = static_cast<uint32_t>(integerAttribute(element, "No_Teleport", 0));
  // The flags are stored highest bit first: flag k is bit 15 - k, so 32768 sets noTeleport[0]
  // alone. kNoTeleportFlags may not exceed 16, or the shift would be negative.
  for (int k = 0; k < MapInfo::kNoTeleportFlags; ++k)
    level.noTeleport[k] = static_cast<int32_t>((noTeleport >> (15 - k)) & 1u);
  level.mountQuality = integerAttribute(element, "mountquality", 0);
  level.canAutoMove = integerAttribute(element, "canautomove", 1) != 0;
  level.allowMercenary = integerAttribute(element, "allowmercenary", 1) != 0;
  level.purpose = integerAttribute(element, "purpose", 0);
  for (const TiXmlElement* child = element.FirstChildElement("loading"); child != nullptr;
       child = child->NextSiblingElement("loading"))
    level.loadingPictures.push_back(textAttribute(*child, "stylename"));
  level.base = integerAttribute(element, "base", 0);
  // A region file that fails to open costs the level only its regions; the level itself is still
  // stored.
  if (const char* region = element.Attribute("region")) {
    if (!level.regions.initFormConfig(DataFilePath(region).c_str()))
      LogError("[MapInfo::load]open region failed in map %s\n", level.name.c_str());
  }
  // Only 1 makes an island, whereas canautomove and allowmercenary accept any number but 0.
  level.island = integerAttribute(element, "island", 0) == 1;
  level.friendTeleport = integerAttribute(element, "friend_teleport", 0);
  level.friendSummon = integerAttribute(element, "friend_summon", 0);
}

// Only waits for the thread to end; unlike waitLoaded it never loads anything itself.
void CLevelRes::joinLoader() {
  if (loader_.joinable()) loader_.join();
}

// On return from a normal load the table is filled and no loader is running. Code run by the
// loader must not come through here: it would wait for loading_ to drop, which happens only after
// that code returns.
void CLevelRes::waitLoaded() {
  // A loader that has finished is joined even when the levels were in
  // before the first wait: the program may end at any later point, and a
  // finished thread must not be left behind unjoined.
  if (isLoaded() && !isLoading() && loader_.joinable()) loader_.join();
  if (!isLoaded()) {
    while (isLoading()) {
      if (waitHook_) waitHook_();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (loader_.joinable()) loader_.join();
    // Reached with loaded_ still down when no loader was started or its thread could not be
    // created, so the levels are read here.
    if (!isLoaded()) {
      try {
        LoadLevels();
      } catch (int) {
      }
      loaded_.store(true, std::memory_order_release);
    }
  }
}

// The reference stays good until forgetLevels. All unknown ids share the same default level, so a
// change made through one of them shows for the others.
MapInfo& CLevelRes::GetLevel(int mapId) {
  waitLoaded();
  const auto found = levels_.find(mapId);
  if (found != levels_.end()) return *found->second;
  LogError("CLevelRes::GetLevel]Can't find level %d \r\n", mapId);
  return *default_;
}

const std::string& CLevelRes::GetLevelName(int mapId) {
  MapInfo& level = GetLevel(mapId);
  // The default level's name is rewritten on each call: after asking for unknown ids 7 and 9, both
  // references read "Map:9". Copy the text if it must last.
  if (level.name.empty() || &level == default_.get()) level.name = "Map:" + std::to_string(mapId);
  return level.name;
}

// The remainder keeps the index inside the list: with two pictures a draw of 5 picks index 1. The
// pointer is into the level's own string.
const char* CLevelRes::pickPicture(const MapInfo& level) {
  const auto& pictures = level.loadingPictures;
  if (pictures.empty()) return nullptr;
  return pictures[random_(65536) % pictures.size()].c_str();
}

// Null only when neither the level nor the default has a picture, as after a failed load.
const char* CLevelRes::GetRandomLoadingPicture(int mapId) {
  const char* picture = pickPicture(GetLevel(mapId));
  return picture != nullptr ? picture : pickPicture(*default_);
}

// Null both for no region and for one of another class, so callers need a single test.
zephrin::CClientRegion* CLevelRes::deepestRegion(int mapId, const float point[3]) {
  orvix::kernel::CRegion* found = GetLevel(mapId).regions.findRegion(point, -1);
  return dynamic_cast<zephrin::CClientRegion*>(found);
}

zephrin::CClientRegion* CLevelRes::FindRegion(int mapId, int depth,
                                              const orvix::math::Vector3f* position) {
  if (position == nullptr) return nullptr;
  const float point[3] = {position->x, position->y, position->z};
  zephrin::CClientRegion* region = deepestRegion(mapId, point);
  // A depth at or below the region found returns that region. Otherwise the parents are climbed:
  // from a region at depth 4, a request for 2 returns the ancestor that reports 2, or null if none
  // does.
  if (region == nullptr || depth >= region->depth()) return region;
  for (zephrin::CClientRegion* up = region->getClientParent(); up != nullptr;
       up = up->getClientParent())
    if (up->depth() == depth) return up;
  return nullptr;
}

void CLevelRes::GetRegionName(int mapId, std::string& name, float x, float y, float z) {
  const float point[3] = {x, y, z};
  const zephrin::CClientRegion* region = deepestRegion(mapId, point);
  // Uses the region's own name and not its parents'. Outside all regions, or with an empty name,
  // the level's name is given.
  if (region != nullptr && !region->name().empty()) {
    name = region->name();
    return;
  }
  name = GetLevelName(mapId);
}

bool CLevelRes::setBookPointFlag(uint16_t questId, uint32_t condition) {
  LogBookEntry* entry =
      CMobDB::instance().findBookPoint([&](int32_t, const LogBookEntry& candidate) {
        // Condition 3 also matches an entry by quest2, whatever that entry's condition1 is; other
        // conditions need both quest1 and condition1 to match.
        return (candidate.quest1 == questId && candidate.condition1 == condition) ||
               (condition == 3 && candidate.quest2 == questId);
      });
  if (entry == nullptr) return false;
  // Changes the entry held by CMobDB itself, so other readers of that table see the flag.
  entry->flag = 1;
  return true;
}

// Gives -1 when no entry has this id.
int32_t CLevelRes::getBookPointMap(int32_t entryId) {
  const LogBookEntry* entry = CMobDB::instance().findBookPoint(
      [entryId](int32_t id, const LogBookEntry&) { return id == entryId; });
  return entry != nullptr ? entry->mapId : -1;
}

}  // namespace cvdata
