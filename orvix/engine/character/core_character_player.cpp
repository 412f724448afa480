// The player core: the description file's reader and the look-ups.
#include "orvix/engine/character/core_character_player.h"

#include <tinyxml.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "orvix/engine/character/equip_look.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"
#include "xml_attributes.h"

namespace orvix::engine {
namespace {

// Room for a joined path: 259 characters and the terminator.
constexpr uint32_t kJoinedPathSize = 260;

// The group elements of "components" by slot.
constexpr const char* kComponentGroups[kBodyPartSlotCount] = {
    "tous", "toushis", "mianjus", "shentis", "shous", "jiaos", "tuis", "pifengs"};

// "scale" when present (not a number gives 0).
void readScale(const TiXmlElement* element, float& scale) {
  if (const char* text = element->Attribute("scale")) scale = static_cast<float>(std::atof(text));
}

// The value joined to the directory; false, with an Error line, for a path
// that does not fit: a cut path would name another file.
bool joinPath(const char* value, const std::string& base, std::string& out) {
  char joined[kJoinedPathSize];
  if (CombinePath(value, base.c_str(), joined, sizeof joined) == nullptr) {
    kernel::LogError("[CoreCharacterPlayer]path too long, left out: %s%s\r\n", base.c_str(), value);
    return false;
  }
  out = joined;
  return true;
}

}  // namespace

// Ready only when the description, the skeleton and the shared EquipLook table have all loaded.
bool CoreCharacterPlayer::checkLoaded() {
  if (!kernel::ovRes::checkLoaded() || !CoreCharacter::checkLoaded()) return false;
  EquipLook* table = EquipLook::instance();
  return table != nullptr && table->checkLoaded();
}

bool CoreCharacterPlayer::loadFromSource() {
  q5Resource::loadFromSource();
  kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->size() == 0 || stream->getBuffer() == nullptr) return false;
  std::string directory = getPath();
  // readText puts names directly behind the directory, so it must end in a slash: "chars" becomes
  // "chars/".
  if (directory.empty() || directory.back() != '/') directory += '/';
  setBaseDirectory(directory);
  return readText(reinterpret_cast<const char*>(stream->getBuffer()), stream->size());
}

// Only a missing root element makes this fail. An absent section is logged and leaves its members
// as they were, so a partial description still loads.
bool CoreCharacterPlayer::readText(const char* text, size_t size) {
  const char* name = getFileName();
  TiXmlDocument document;
  kernel::ParseXmlText(document, std::string_view(text, size), name);
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr) {
    kernel::LogError("%s doest have root element.\r\n", name);
    return false;
  }
  const std::string& base = baseDirectory();

  if (const TiXmlElement* skeleton = root->FirstChildElement("skeleton")) {
    // A path starting with a slash is taken as it stands; others follow the directory, so "chars/"
    // and "a.skel" give "chars/a.skel".
    if (const char* file = skeleton->Attribute("file"))
      setSkeletonFile(file[0] == '/' ? std::string(file) : base + file);
  } else {
    kernel::LogInfo("%s dones't have element<skeleton>\r\n", name);
  }
  readBoneDef(root);

  if (const TiXmlElement* components = root->FirstChildElement("components")) {
    ReadIntAttribute(components, "rendertype", renderType_);
    readComponents(components);
  } else {
    kernel::LogInfo("%s dones't have element<components>\r\n", name);
  }
  if (const TiXmlElement* skins = root->FirstChildElement("skins"))
    readSkins(skins);
  else
    kernel::LogInfo("%s dones't have element<skins>\r\n", name);
  // The two elements are read alike, so a table of names and targets replaces two copies of the
  // code. An element without "scale" leaves the member unchanged.
  struct Scale {
    const char* element;
    float* scale;
  };
  const Scale before[] = {{"weapons", &weaponScale_}, {"offhands", &offhandScale_}};
  for (const Scale& s : before) {
    if (const TiXmlElement* e = root->FirstChildElement(s.element))
      readScale(e, *s.scale);
    else
      kernel::LogInfo("%s dones't have element<%s>\r\n", name, s.element);
  }
  if (const TiXmlElement* backs = root->FirstChildElement("pifengs"))
    readBacks(backs);
  else
    kernel::LogInfo("%s dones't have element<pifengs>\r\n", name);
  if (const TiXmlElement* helms = root->FirstChildElement("helms"))
    readScale(helms, helmScale_);
  else
    kernel::LogInfo("%s dones't have element<helms>\r\n", name);

  const TiXmlElement* group = root->FirstChildElement("actiongroup");
  if (group == nullptr) kernel::LogInfo("%s dones't have element<actiongroup>\r\n", name);
  // The element may occur several times, and each one is read.
  for (; group != nullptr; group = group->NextSiblingElement("actiongroup")) readActionGroup(group);
  return true;
}

void CoreCharacterPlayer::readComponents(const TiXmlElement* components) {
  const std::string& base = baseDirectory();
  for (const TiXmlElement* group = components->FirstChildElement(); group != nullptr;
       group = group->NextSiblingElement()) {
    uint32_t slot = kBodyPartSlotCount;
    // The slot is the position in kComponentGroups, compared without regard to case: "Shous" gives
    // slot 4. Unknown groups are skipped, so the order of groups in the file does not matter.
    for (uint32_t s = 0; s < kBodyPartSlotCount; ++s)
      if (strcasecmp(group->Value(), kComponentGroups[s]) == 0) slot = s;
    if (slot == kBodyPartSlotCount) continue;
    for (const TiXmlElement* entry = group->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
      int32_t id = 0;
      // An entry without a usable id is still kept here, unlike in readSkins, which skips it.
      ReadIntAttribute(entry, "id", id);
      ComponentInfo part;
      part.skin.load(entry, base.c_str());
      if (const char* mesh = entry->Attribute("mesh")) {
        // The whole joined path is put in lower case, directory included. If it does not fit, the
        // mesh stays unset but the part is still stored. The cast to unsigned char matters because
        // tolower is undefined for negative values.
        if (joinPath(mesh, base, part.mesh))
          std::transform(part.mesh.begin(), part.mesh.end(), part.mesh.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        part.robe = ReadFlagAttribute(entry, "robe");
        part.bigSleeve = ReadFlagAttribute(entry, "bigsleeve");
        part.bigTrousering = ReadFlagAttribute(entry, "bigtrousering");
      }
      ReadIntAttribute(entry, "skinhairid", part.skinHairId);
      // A repeated id in the same slot replaces the earlier part.
      parts_[slot][id] = part;
    }
  }
}

void CoreCharacterPlayer::readSkins(const TiXmlElement* skins) {
  struct Group {
    const char* name;
    std::map<int32_t, SkinInfo>* map;
  };
  // Ties each group name to the map it fills, so the loop below serves all four; a name not listed
  // here is passed over.
  const Group groups[] = {
      {"toufas", &hairs_}, {"pifus", &skins_}, {"yanjings", &eyes_}, {"head", &heads_}};
  const std::string& base = baseDirectory();
  for (const TiXmlElement* group = skins->FirstChildElement(); group != nullptr;
       group = group->NextSiblingElement()) {
    std::map<int32_t, SkinInfo>* map = nullptr;
    for (const Group& g : groups)
      if (strcasecmp(group->Value(), g.name) == 0) map = g.map;
    if (map == nullptr) continue;
    for (const TiXmlElement* entry = group->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
      int32_t id = 0;
      // Skins need an id of their own; without one the entry would be filed under 0 and could
      // replace a real skin.
      if (!ReadIntAttribute(entry, "id", id)) continue;
      SkinInfo skin;
      skin.load(entry, base.c_str());
      (*map)[id] = skin;
    }
  }
}

void CoreCharacterPlayer::readBacks(const TiXmlElement* backs) {
  const std::string& base = baseDirectory();
  for (const TiXmlElement* entry = backs->FirstChildElement(); entry != nullptr;
       entry = entry->NextSiblingElement()) {
    int32_t id = 0;
    ReadIntAttribute(entry, "id", id);
    BackInfo back;
    if (const char* mesh = entry->Attribute("mesh")) {
      // A value starting with "<" is the node's text itself, not a path, so it is stored unjoined
      // and no skin is read for it.
      if (mesh[0] == '<') {
        back.inlineNode = true;
        back.mesh = mesh;
      } else {
        back.skin.load(entry, base.c_str());
        joinPath(mesh, base, back.mesh);
      }
    }
    // Stored in all cases, even with no mesh attribute or with a path too long to join, so the id
    // can still be looked up.
    backs_[id] = back;
  }
}

// Actions are filed by weapon and then by id. Two groups with the same weapon end up in one map,
// where a later action replaces an earlier one with the same id.
void CoreCharacterPlayer::readActionGroup(const TiXmlElement* group) {
  int32_t weapon = 0;
  ReadIntAttribute(group, "weapon", weapon);
  const std::string& base = baseDirectory();
  for (const TiXmlElement* entry = group->FirstChildElement(); entry != nullptr;
       entry = entry->NextSiblingElement()) {
    Action action;
    // One bad entry is logged and skipped; the rest of the group is still read.
    if (!action.load(entry, base.c_str())) {
      kernel::LogError("[CoreCharacterPlayer::loadXMLActionGroup]: load action failed.\n");
      continue;
    }
    actionGroups_[weapon][action.id] = action;
  }
}

const CoreCharacterPlayer::ComponentInfo* CoreCharacterPlayer::getComponent(uint32_t slot,
                                                                            int32_t id) const {
  // Null covers both a slot out of range and an id that was never read.
  return slot < kBodyPartSlotCount ? find(parts_[slot], id) : nullptr;
}

std::map<int32_t, Action>* CoreCharacterPlayer::getActionGroup(int32_t group) {
  // find is used because operator[] would create an empty group for each unknown number asked for.
  auto found = actionGroups_.find(group);
  return found == actionGroups_.end() ? nullptr : &found->second;
}

// Returns a pointer into the core's own map, so a change made through it is seen by later callers.
Action* CoreCharacterPlayer::getAction(int32_t group, int32_t id) {
  std::map<int32_t, Action>* actions = getActionGroup(group);
  if (actions == nullptr) return nullptr;
  auto found = actions->find(id);
  if (found == actions->end()) return nullptr;
  Action& action = found->second;
  // Fills in the duration on demand. While the animation is still loading the time stays 0, so
  // each later call tries again. A tiny non-zero time such as 0.000005 also gets here, but
  // getActionDuration returns it unchanged because it tests for exactly 0.
  if (action.time <= 0.00001f) action.time = getActionDuration(action);
  return &action;
}

}  // namespace orvix::engine
