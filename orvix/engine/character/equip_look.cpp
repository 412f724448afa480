// The equipment look table: the reader of "equiplook.xml", the look-ups,
// and the weapon and shoulder pieces it builds into an avatar's groups.
#include "orvix/engine/character/equip_look.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/config.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"
#include "xml_attributes.h"

namespace orvix::engine {
namespace {

// Function-local, so the reference is built on first use and does not depend on the order in which
// other files' statics start.
orvix::utils::AutoRef<EquipLook>& sharedTable() {
  static orvix::utils::AutoRef<EquipLook> table;
  return table;
}

// Up to three reals "%f,%f,%f"; numbers that are missing keep their value.
void readTriple(const TiXmlElement* element, const char* name, std::array<float, 3>& out) {
  // Parsing stops at the first gap, so "1,,3" changes only the first number and the 3 is not
  // reached.
  if (const char* text = element->Attribute(name))
    std::sscanf(text, "%f,%f,%f", &out[0], &out[1], &out[2]);
}

// A scene node of the look's element with the avatar's distances.
orvix::utils::AutoRef<Node> buildPiece(orvix::glrender::IRenderDevice* device,
                                       const TiXmlElement& element, float viewDistance) {
  orvix::utils::AutoRef<Node> node =
      SceneIO::instance().load(device, const_cast<TiXmlElement*>(&element), nullptr, nullptr);
  if (node) {
    node->setCullDistance(-1.0f);
    node->setLodDistance(viewDistance);
  }
  return node;
}

void setVec3(Node* node, const char* key, const std::array<float, 3>& v, float factor) {
  kernel::AttribVec3 value;
  for (int i = 0; i < 3; ++i) value.v[i] = v[static_cast<size_t>(i)] * factor;
  q5Kernel_SetObjectAttrib(node, key, kernel::AttribValue(value));
}

// The effect holder of the previous weapon: the group's second of exactly
// two children, when it is a transform whose first child is its particle
// system.
Ntransform* previousHolder(Group* group, Node*& particles) {
  particles = nullptr;
  if (group->children().size() != 2) return nullptr;
  auto* holder = dynamic_cast<Ntransform*>(group->children().back().get());
  if (holder == nullptr || holder->children().empty()) return nullptr;
  Node* first = holder->children().front().get();
  if (first == nullptr || std::string(first->GetClassName()) != "Nparticlesys") return nullptr;
  particles = first;
  return holder;
}

}  // namespace

void EquipLook::AttachmentInfo::load(const TiXmlElement* element) {
  ReadIntAttribute(element, "id", id);
  readTriple(element, "effpos", effectPosition);
  readTriple(element, "effsize", effectSize);
  // Copies the whole element, because the XML document in readText() is gone once the table is
  // read, while buildPiece() needs the element later.
  node = *element;
}

void EquipLook::HelmInfo::load(const TiXmlElement* element) {
  cutHair = ReadFlagAttribute(element, "cuthair");
  AttachmentInfo::load(element);
}

void EquipLook::WeaponInfo::load(const TiXmlElement* element) {
  AttachmentInfo::load(element);
  ReadIntAttribute(element, "actiongroup", actionGroup);
  // A magic ball ends the read here, so pack, isDouble and claw keep their defaults even when the
  // element gives those attributes.
  if (ReadFlagAttribute(element, "magicball")) {
    magicBall = true;
    return;
  }
  int32_t value = 0;
  // A "pack" that can be read shuts out "packonback" even when its value is out of range: pack="5"
  // together with "packonback" leaves the default, while "packonback" alone gives 1.
  if (ReadIntAttribute(element, "pack", value)) {
    if (value >= 0 && value <= 2) pack = value;
  } else if (ReadFlagAttribute(element, "packonback")) {
    pack = 1;
  }
  if (ReadFlagAttribute(element, "double")) isDouble = true;
  if (ReadFlagAttribute(element, "claw")) claw = true;
}

bool EquipLook::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  const char* bytes = nullptr;
  size_t size = 0;
  if (stream != nullptr && stream->getBuffer() != nullptr) {
    bytes = reinterpret_cast<const char*>(stream->getBuffer());
    size = stream->size();
  }
  // Without a buffer the text is empty, so readText() finds no root element and the load fails
  // instead of giving an empty table.
  return readText(bytes != nullptr ? bytes : "", size);
}

bool EquipLook::readText(const char* text, size_t size) {
  TiXmlDocument document;
  kernel::ParseXmlText(document, std::string_view(text, size), "equiplook.xml");
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr) {
    kernel::LogError("[EquipLook::loadFromSource]equiplook.xml doest have root element.\r\n");
    return false;
  }
  for (const TiXmlElement* e = root->FirstChildElement("weapon"); e != nullptr;
       e = e->NextSiblingElement("weapon")) {
    WeaponInfo record;
    record.load(e);
    // A later element with the same id replaces the earlier record; offhands, helms and effects
    // follow the same rule.
    weapons_[record.id] = record;
  }
  for (const TiXmlElement* e = root->FirstChildElement("offhand"); e != nullptr;
       e = e->NextSiblingElement("offhand")) {
    AttachmentInfo record;
    record.load(e);
    offhands_[record.id] = record;
  }
  for (const TiXmlElement* e = root->FirstChildElement("helm"); e != nullptr;
       e = e->NextSiblingElement("helm")) {
    HelmInfo record;
    record.load(e);
    helms_[record.id] = record;
  }
  for (const TiXmlElement* e = root->FirstChildElement("shoulder"); e != nullptr;
       e = e->NextSiblingElement("shoulder")) {
    int32_t id = 0;
    ReadIntAttribute(e, "id", id);
    // Left and right are separate elements that share an id, so the record is looked up or made,
    // not replaced. Two elements with id 7, one of them flagged "left", end as one record with
    // hasLeft and hasRight set; a second element for the same side replaces that side's node.
    ShoulderInfo& record = shoulders_[id];
    record.id = id;
    if (ReadFlagAttribute(e, "left")) {
      record.hasLeft = true;
      record.leftNode = *e;
    } else {
      record.hasRight = true;
      record.node = *e;
    }
  }
  for (const TiXmlElement* e = root->FirstChildElement("effect"); e != nullptr;
       e = e->NextSiblingElement("effect")) {
    EffectInfo record;
    ReadIntAttribute(e, "id", record.id);
    record.element = *e;
    effects_[record.id] = record;
  }
  return true;
}

// Falls back to a default record, as getShoulderInfo() does, so callers can read the result
// without a test. The offhand, helm and effect look-ups return null instead.
const EquipLook::WeaponInfo& EquipLook::findWeapon(int32_t id) {
  if (!ready()) return defaultWeapon_;
  auto found = weapons_.find(id);
  if (found != weapons_.end()) return found->second;
  // Ids below 1 get the default without a log line; only a positive id that the table lacks is
  // reported.
  if (id >= 1) kernel::LogInfo("[EquipLook::WeaponInfo]: can't find weapon <%d>.\r\n", id);
  return defaultWeapon_;
}

const EquipLook::WeaponInfo& EquipLook::getWeaponInfo(int32_t id) { return findWeapon(id); }

const EquipLook::AttachmentInfo* EquipLook::getOffhandInfo(int32_t id) {
  if (!ready()) return nullptr;
  auto found = offhands_.find(id);
  return found == offhands_.end() ? nullptr : &found->second;
}

const EquipLook::EffectInfo* EquipLook::getEffect(int32_t id) {
  if (!ready()) return nullptr;
  auto found = effects_.find(id);
  return found == effects_.end() ? nullptr : &found->second;
}

const EquipLook::HelmInfo* EquipLook::getHelmInfo(int32_t id) {
  if (!ready()) return nullptr;
  auto found = helms_.find(id);
  return found == helms_.end() ? nullptr : &found->second;
}

const EquipLook::ShoulderInfo& EquipLook::getShoulderInfo(int32_t id) {
  if (!ready()) return defaultShoulder_;
  auto found = shoulders_.find(id);
  if (found != shoulders_.end()) return found->second;
  kernel::LogInfo("[EquipLook::ShoulderInfo]: can't find Shoulder <%d>.\r\n", id);
  return defaultShoulder_;
}

// Builds the new weapon before it touches the group, so a piece that fails to load leaves the old
// weapon and effect in place. The result is never null and points to a record of this table, so it
// does not tell whether the weapon was built. With a null group the call is only a look-up.
const EquipLook::WeaponInfo* EquipLook::loadWeapon(orvix::glrender::IRenderDevice* device,
                                                   Group* group, int32_t lookId, int32_t effectId,
                                                   float viewDistance) {
  const WeaponInfo& record = findWeapon(lookId);
  if (group == nullptr) return &record;
  // A record with a negative id has nothing to show: the group is emptied, the old effect
  // included.
  if (record.id < 0) {
    group->clear();
    return &record;
  }
  orvix::utils::AutoRef<Node> weapon = buildPiece(device, record.node, viewDistance);
  if (!weapon) {
    kernel::LogError("[EquipLook::loadWeapon]: Load the weapon <%d> (lookId=%d) failed.\r\n",
                     lookId, record.id);
    return &record;
  }

  // The effect: the previous weapon's holder is reused when an effect is
  // shown again, and dropped when none is, so no old effect stays behind
  // at its old place.
  Node* particles = nullptr;
  // Taken before group->clear() further down, since this reference has to keep the old holder
  // alive when the group drops its children.
  orvix::utils::AutoRef<Node> holder(previousHolder(group, particles));
  // A negative effectId asks for no effect; an id the table lacks ends the same way.
  const EffectInfo* effect = effectId >= 0 ? getEffect(effectId) : nullptr;
  if (effect == nullptr) {
    holder.reset();
  } else {
    // A reused holder already carries its particle system, so particles is set here exactly when
    // holder is; otherwise both are made new below.
    orvix::utils::AutoRef<Node> ownParticles(particles);
    if (!holder) {
      holder = orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Ntransform"));
      ownParticles = orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Nparticlesys"));
      auto* transform = dynamic_cast<Ntransform*>(holder.get());
      if (transform == nullptr || !ownParticles) {
        holder.reset();
      } else {
        transform->append(ownParticles);
      }
    }
    if (auto* transform = dynamic_cast<Ntransform*>(holder.get())) {
      transform->setTranslation(orvix::math::Vector3f(
          record.effectPosition[0], record.effectPosition[1], record.effectPosition[2]));
      // The element's attributes go in first, so that the three values set from the weapon's
      // effsize win over them. With effsize "4,2,6" the emit range runs from (-2,-1,-3) to (2,1,3)
      // and AABBWidth is (8,4,12). The load comes last, when all values are in place.
      ownParticles->loadAttribute(const_cast<TiXmlElement*>(&effect->element));
      setVec3(ownParticles.get(), "EmitRangeMin", record.effectSize, -0.5f);
      setVec3(ownParticles.get(), "EmitRangeMax", record.effectSize, 0.5f);
      setVec3(ownParticles.get(), "AABBWidth", record.effectSize, 2.0f);
      ownParticles->load(device, nullptr);
    }
  }
  group->clear();
  // The order counts: on the next call previousHolder() looks for the holder as the second of two
  // children.
  group->append(weapon);
  if (holder) group->append(holder);
  return &record;
}

// Empties both groups before the look-up, so, unlike with a weapon, a shoulder that fails to load
// leaves its side empty. Each side is built on its own: a failure on the right is logged and the
// left still goes on.
const EquipLook::ShoulderInfo* EquipLook::loadShoulder(orvix::glrender::IRenderDevice* device,
                                                       Group* left, Group* right, int32_t lookId,
                                                       float viewDistance) {
  if (left != nullptr) left->clear();
  if (right != nullptr) right->clear();
  const ShoulderInfo& record = getShoulderInfo(lookId);
  // A record id of 0 or less means no pieces, and both sides stay empty.
  if (record.id <= 0) return &record;
  struct Side {
    bool present;
    const TiXmlElement& element;
    Group* group;
    const char* failure;
  };
  const Side sides[] = {
      {record.hasRight, record.node, right,
       "[EquipLook::loadShoulder]: Load <%d> (lookId=%d) right failed.\r\n"},
      {record.hasLeft, record.leftNode, left,
       "[EquipLook::loadShoulder]: Load <%d> (lookId=%d) left failed.\r\n"},
  };
  for (const Side& side : sides) {
    if (!side.present) continue;
    orvix::utils::AutoRef<Node> piece = buildPiece(device, side.element, viewDistance);
    if (!piece) {
      kernel::LogError(side.failure, lookId, record.id);
      continue;
    }
    if (side.group != nullptr) side.group->append(piece);
  }
  return &record;
}

EquipLook* EquipLook::instance() {
  orvix::utils::AutoRef<EquipLook>& table = sharedTable();
  // A failed load or a resource of another class leaves the reference empty, so the caller gets
  // null and the next call tries again.
  if (!table) {
    const std::string path = Config::instance().getConfigPath() + "equiplook.xml";
    orvix::utils::AutoRef<kernel::q5Resource> resource =
        q5Kernel_LoadResource("EquipLook", path.c_str(), true, 0, false);
    table = orvix::utils::AutoRef<EquipLook>(dynamic_cast<EquipLook*>(resource.get()));
  }
  return table.get();
}

// A later instance() call asks for the resource again. Records handed out earlier may go with the
// table, so callers must not keep them past this call.
void EquipLook::releaseInstance() { sharedTable().reset(); }

}  // namespace orvix::engine
