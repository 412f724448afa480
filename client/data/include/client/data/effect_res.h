#pragma once
// The effect table of "texiao.xml": named effects with their timing and
// motion values and a copy of their XML element, turned into effects of
// the effects manager on positions, directions, characters and their
// attachment points. Every placing operation answers the manager's effect
// id, or -1 when no effect was made. The table reads its file at the first
// request that names an effect while it is empty. Main thread only.
//
// The table reaches the effects manager and the characters through two
// points that their owners fill at start-up (and tests fake). While the
// effects manager's point is empty no effect node is built and every
// placing operation answers -1, with one Info line per run; while the
// characters' point is empty no attachment point resolves.
#include <tinyxml.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace client::characters {
class CClientCharBase;
}

namespace orvix::engine {
class Character;
class Group;
class Node;
}  // namespace orvix::engine

namespace orvix::kernel {
class RandomGenerator;
}

namespace cvdata {

using client::characters::CClientCharBase;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;

// The attachment points 0 to 13 of a character.
inline constexpr int32_t kAttachPointCount = 14;

struct EffectEntry {
  std::string name;
  // Lifetime in seconds of placed and attached effects (0: until removed);
  // the move-to-target speed of flying effects.
  float duration = 0.0f;
  float acceleration = 0.0f;
  Vector3f muzzleVelocity{0.0f, 0.0f, 0.0f};
  float accelerateDelay = 0.0f;
  int32_t needRemove = 0;
  TiXmlElement element{"node"};  // a deep copy of the entry's element
  bool arriveStick = true;
  std::string arriveEffect;
  std::string collidedEffect;
  float collidedDuration = 0.0f;
};

// The effects manager's operations that the table uses.
class EffectManager {
 public:
  using Node = orvix::engine::Node;
  virtual ~EffectManager() = default;
  // An effect node built from an element of the table; empty on failure.
  virtual NodeRef LoadEffectNode(const TiXmlElement& element) = 0;
  virtual int32_t insertEffect(Node* node, const Matrix44f& world, float life,
                               orvix::engine::Group* parent, Node* follow, float followSpeed) = 0;
  virtual int32_t AddAttach(Node* node, Node* link, const std::string& bone, float scale,
                            float life, const Matrix44f* offset, bool attach, int32_t second) = 0;
  virtual int32_t AddEmission(Node* node, Node* sourceLink, const std::string& sourceBone,
                              Node* targetLink, const std::string& targetBone, float speed,
                              float scale, float life, float acceleration,
                              const Vector3f& muzzleVelocity, float accelerateDelay,
                              orvix::engine::Character* sourceModel,
                              orvix::engine::Character* targetModel) = 0;
  virtual int32_t AddEmissionToDir(Node* node, Node* link, const std::string& bone,
                                   const Vector3f& dir, float speed, float scale, float life,
                                   float value, bool flag) = 0;
  virtual int32_t AddEmissionToPos(Node* node, Node* link, const std::string& bone,
                                   const Vector3f& pos, float speed, float scale, float life,
                                   float value) = 0;
  virtual int32_t AddChannel(Node* node, Node* sourceLink, const std::string& sourceBone,
                             Node* targetLink, const std::string& targetBone, float scale,
                             float life) = 0;
  virtual int32_t AddChannelToPos(Node* node, Node* link, const std::string& bone,
                                  const Vector3f& vector, float speed, float scale, float life,
                                  float value, bool flag) = 0;
  virtual bool CalcCollidePosition(int32_t id, Node* link, const std::string& bone,
                                   Vector3f& position, float a, float b, bool flag,
                                   int32_t zero) = 0;
  virtual void SetArriveEffect(int32_t id, Node* node, float scale, float life, bool stick) = 0;
  virtual void SetCollideEffect(int32_t id, const std::string& name, float life) = 0;
  virtual void Remove(int32_t id, float fade) = 0;
  virtual void SetEffectMatrix(int32_t id, const Matrix44f& world) = 0;
  virtual void SetEffectLife(int32_t id, float seconds) = 0;
};

// What the effect and sound tables read of a character.
class EffectCharacters {
 public:
  using Node = orvix::engine::Node;
  virtual ~EffectCharacters() = default;
  // The link node (possibly null) and bone name of attachment point 0..13;
  // false when the point does not resolve.
  virtual bool getBone(CClientCharBase* character, int32_t point, Node*& link,
                       std::string& bone) = 0;
  // The character's model when it is an animated character, else null.
  virtual orvix::engine::Character* animatedModel(CClientCharBase* character) = 0;
  virtual Vector3f position(CClientCharBase* character) = 0;
  virtual Vector3f direction(CClientCharBase* character) = 0;
  virtual Matrix44f worldMatrix(CClientCharBase* character) = 0;
  // The look record's first and second scale factor (1, 1 without one).
  virtual void lookScales(CClientCharBase* character, float& first, float& second) = 0;
  // The length of the extent vector of the character's model block.
  virtual float modelExtent(CClientCharBase* character) = 0;
  // The transform node that an effect following the character follows.
  virtual Node* transformNode(CClientCharBase* character) = 0;
  // The world matrix of a bone of the link node (the bone's transform
  // times the link node's matrix); false when it has none.
  virtual bool boneWorldMatrix(Node* link, const std::string& bone, Matrix44f& out) = 0;
};

// The points in force (null: empty). Setting replaces; null empties.
void SetEffectManager(EffectManager* manager);
EffectManager* GetEffectManager();
void SetEffectCharacters(EffectCharacters* characters);
EffectCharacters* GetEffectCharacters();

// The orientation matrix of the horizontal part of dir at pos.
Matrix44f EffectOrientation(const Vector3f& pos, const Vector3f& dir);

class CEffectRes {
 public:
  using Node = orvix::engine::Node;
  // The millisecond clock of the slow-load line.
  using TickSource = std::function<uint32_t()>;
  // A load slower than this (milliseconds) writes an Info line.
  static constexpr uint32_t kSlowLoadMs = 33;

  static CEffectRes& instance();
  CEffectRes();

  void LoadTeXiaoConfig();
  bool IsEffectAutoStop(const char* name);
  bool IsNeedRemove(const char* name);
  const EffectEntry* LoadEffect(const char* name, NodeRef& node);
  EffectEntry* FindEffect(const char* name);
  TiXmlElement* GetEffectNode(const char* name);
  float GetMoveTargetSpeed(const char* name);

  int32_t AddEffect(const char* name, const Vector3f* pos, float scale,
                    orvix::engine::Group* parent, Node* follow, CClientCharBase* character);
  int32_t AddEffectAtMatrix(const char* name, const Matrix44f& world);
  int32_t AddEffectPosDir(const char* name, const Vector3f& pos, const Vector3f& dir);
  int32_t AddEffectOffsetOnDirection(const char* name, CClientCharBase* character, int32_t mode,
                                     float distance);
  int32_t AddEffectOnBone(const char* name, CClientCharBase* character, int32_t point, bool attach);
  int32_t AddWeaponEffectOnTarget(const char* name, CClientCharBase* caster, int32_t point,
                                  CClientCharBase* target, int32_t targetPoint);
  int32_t AddEffectEmission(const char* name, CClientCharBase* caster, int32_t point,
                            CClientCharBase* target, int32_t targetPoint);
  int32_t AddEffectEmissionToDir(const char* name, CClientCharBase* caster, int32_t point,
                                 const Vector3f& dir, float value, bool flag);
  int32_t AddEffectEmissionToPos(const char* name, CClientCharBase* caster, int32_t point,
                                 const Vector3f& pos, float value);
  int32_t AddEffectChannel(const char* name, CClientCharBase* caster, int32_t point,
                           CClientCharBase* target, int32_t targetPoint);
  int32_t AddEffectChannelToDir(const char* name, CClientCharBase* caster, uint32_t point,
                                const Vector3f& dir, float speed, float value, bool flag);
  int32_t AddEffectChannelToPos(const char* name, CClientCharBase* caster, uint32_t point,
                                const Vector3f& pos, float speed, float value);
  bool CalcCollidePosition(int32_t id, const char* name, CClientCharBase* character, int32_t point,
                           Vector3f& position, float a, float b, bool flag);
  void DelEffect(int32_t id, float fade);
  void SetEffectMatrix(int32_t id, const Matrix44f& world);
  void SetEffectTransform(int32_t id, const Vector3f& pos, const Vector3f& dir);
  void SetEffectLife(int32_t id, float seconds);
  // count flying effects from caster to target, each with a scattered
  // muzzle velocity and accelerate delay drawn from the effect random
  // source; the entry's own values are restored afterwards.
  void AddGetSoulEffectEx(int32_t count, const char* name, int32_t min, int32_t max,
                          CClientCharBase* caster, int32_t point, CClientCharBase* target,
                          int32_t targetPoint);

  const std::map<std::string, EffectEntry>& entries() const { return entries_; }
  void setTickSource(TickSource ticks) { ticks_ = std::move(ticks); }
  // The generator of AddGetSoulEffectEx; null: the process-wide one.
  void setRandom(orvix::kernel::RandomGenerator* random) { random_ = random; }

 private:
  void loadWhenEmpty();
  // Loads when empty; the entry, or null after the Error line of label.
  const EffectEntry* findLoaded(const char* name, const char* label);
  // The caster's link node, bone and (for a null link node) animated model.
  bool resolve(CClientCharBase* character, int32_t point, Node*& link, std::string& bone);
  // The entry when the load and the point both succeed, in that order or
  // the other; null otherwise.
  const EffectEntry* loadThenResolve(const char* name, CClientCharBase* character, int32_t point,
                                     NodeRef& node, Node*& link, std::string& bone);
  const EffectEntry* resolveThenLoad(const char* name, CClientCharBase* character, int32_t point,
                                     NodeRef& node, Node*& link, std::string& bone);
  void addArrivalAndCollision(int32_t id, const EffectEntry& entry);
  uint32_t draw(uint32_t range);

  std::map<std::string, EffectEntry> entries_;
  FileFailureLog log_;
  TickSource ticks_;
  orvix::kernel::RandomGenerator* random_ = nullptr;
};

}  // namespace cvdata
