/*
 * Holds a keyframe-animated model as one RenderDatas per key and sub-mesh, plus a time per key and
 * a table of named key ranges. Keys are built from source frames by loadKeys or read from stored
 * forms by readOptimised and readOptimisedOld; readKeyframeBytes picks the way from the head of
 * the bytes. writeOptimised goes the other way: it thins the keys with nextKey and canDropKeys and
 * writes version 1. keys_, keyTimes_ and keyActions_ describe the same keys and must change
 * together, and buildActionTable needs keys_ filled first. Key 0 supplies the indices and texture
 * coordinates that a sub-mesh's keys share in the file.
 */
#include "orvix/engine/character/model/core_drawable_keyframe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "model/model_codec.h"
#include "model/optimised_blocks.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {
namespace {

using math::Vector2f;
using math::Vector3f;
using model_codec::ModelReader;
using model_codec::ModelWriter;

constexpr uint32_t kVersionOne = 1;
// A two-bit field in the upper half of the stream flags, the half the file keeps as static flags.
// Either bit set means texture set 0 is stored; kStoredSet1 is the same for set 1, two bits lower.
constexpr uint32_t kStoredSet0 = 3u << 30;
constexpr uint32_t kStoredSet1 = 3u << 28;
// Names are written behind a one-byte length, so 255 is the most that fits. The same limit serves
// the one-byte counts of sub-meshes and skin names.
constexpr size_t kLongestShortText = 255;
constexpr const char* kLoadLabel = "CoreDrawableKeyframe::load";
constexpr const char* kReadLabel = "CoreDrawableKeyframe::readOptimised";
constexpr const char* kOldLabel = "CoreDrawableKeyframe::readOptimisedOld";
constexpr const char* kWriteLabel = "CoreDrawableKeyframe::writeOptimised";

// Keys of an action of n source frames stored every p frames.
uint32_t storedKeys(uint32_t frames, uint32_t step) {
  // Rounds up, so a last partial step still gets its key: 9 frames at step 3 give 3 keys, 10
  // frames give 4. Adding the remainder's key after the division avoids the overflow that frames +
  // step - 1 could have. The step must not be 0, which playable checks first.
  return frames / step + (frames % step != 0 ? 1 : 0);
}

// A step of 0 would divide by zero, a rate of 0 (or one that is no
// positive number) would give endless times.
bool playable(const std::string& name, const KeyframeActionInfo& info, const char* label) {
  // A NaN rate fails the > 0 comparison and an infinite one fails isfinite, so both end in the log
  // below.
  if (info.step != 0 && info.framesPerSecond > 0.0f && std::isfinite(info.framesPerSecond))
    return true;
  kernel::LogError("[%s]: action \"%s\" has step %u and rate %g; it is left out.\r\n", label,
                   name.c_str(), static_cast<unsigned>(info.step),
                   static_cast<double>(info.framesPerSecond));
  return false;
}

// Longer lists pass as well: the build takes its faces from the first frame, so only a shorter
// list could be read past its end.
bool listsCover(const SimpleMesh& mesh, const SimpleMesh& first) {
  return mesh.positions.size() >= first.positions.size() &&
         mesh.normals.size() >= first.normals.size() &&
         mesh.texCoords1.size() >= first.texCoords1.size() &&
         mesh.texCoords2.size() >= first.texCoords2.size();
}

std::string lowerCase(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char can hold for bytes
  // above 127, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void markChanged(RenderDatas& data) {
  data._positionDirty = data._normalDirty = data._indexDirty = true;
  data._texCoordDirty[0] = data._texCoordDirty[1] = true;
  data._ready = false;
}

// The index count is turned into triangles, so 300 indices give 100 primitives. The lists stay
// empty; the caller fills them through setPositions, setNormals and the index list.
std::unique_ptr<RenderDatas> newKeyData(kernel::q5Object* owner, uint32_t indexCount) {
  auto data = std::make_unique<RenderDatas>();
  data->_pNode = owner;
  data->_primitiveType = glrender::PRIMITIVE_TRIANGLES;
  data->_primitiveCount = indexCount / 3;
  return data;
}

void setPositions(RenderDatas& data, std::vector<Vector3f>&& positions) {
  data._positions = std::move(positions);
  // Only these two bits change; normal and texture bits set earlier stay, so the setters can be
  // called in either order.
  data._streamFlags =
      (data._streamFlags | RenderDatas::kPositionFlag) & ~RenderDatas::kWeightedFlag;
  data.releaseBuffers();
  data._positionDirty = true;
}

void setNormals(RenderDatas& data, std::vector<Vector3f>&& normals) {
  data._normals = std::move(normals);
  data._streamFlags |= RenderDatas::kNormalFlag;
  data._normalDirty = true;
}

// A list written at exactly `count` entries: missing ones as zeros.
template <class T>
void writePadded(ModelWriter& writer, const std::vector<T>& list, size_t count) {
  // With count 4 and a list of 3, three entries and one zero entry are written; a list of 6 is cut
  // to 4. The reader sizes its lists by the vertex count alone, so the length must match it
  // exactly.
  const size_t have = std::min(list.size(), count);
  writer.raw(list.data(), have * sizeof(T));
  const T zero{};
  for (size_t i = have; i < count; ++i) writer.raw(&zero, sizeof zero);
}

}  // namespace

// The actions and kept keys writeOptimised writes.
struct CoreDrawableKeyframe::Plan {
  struct Action {
    std::string name;
    // Indices into keys_, in playing order. The file does not keep these numbers: there the kept
    // keys are renumbered one after another across the actions.
    std::vector<uint32_t> keys;
    // Parallel to keys: the seconds from a key to the next kept one, 0 for the last.
    std::vector<float> times;
  };
  std::vector<Action> actions;
  // The sum over the actions, so a key that two actions keep counts twice and is written twice.
  uint32_t keyCount = 0;
};

CoreDrawableKeyframe::CoreDrawableKeyframe() = default;

CoreDrawableKeyframe::~CoreDrawableKeyframe() { clearKeys(); }

// The three members go together because keyTimes_ is indexed by key and keyActions_ holds ranges
// of keys; leaving one behind would point at keys that are gone. The action records, boxes and
// skin references stay.
void CoreDrawableKeyframe::clearKeys() {
  keys_.clear();
  keyTimes_.clear();
  keyActions_.clear();
}

// Returns null for a key or sub-mesh out of range and for an empty slot, so callers need no range
// check of their own. Keys may differ in length, which is why the key's own size is tested. The
// pointer is borrowed and ends with clearKeys.
const RenderDatas* CoreDrawableKeyframe::keyData(size_t key, size_t m) const {
  if (key >= keys_.size() || m >= keys_[key].size()) return nullptr;
  return keys_[key][m].get();
}

bool CoreDrawableKeyframe::load(const SimpleModel& model) {
  const auto* keyframes = dynamic_cast<const KeyframeModel*>(&model);
  if (keyframes == nullptr) {
    kernel::LogInfo("q5Error[CoreDrawableKeyframe::load]: Invalid params.\r\n");
    return false;
  }
  // sourceModel_ may stay only if it is the very model being loaded; otherwise it would no longer
  // match the keys.
  if (sourceModel_.get() != keyframes) sourceModel_.reset();
  return loadKeys(*keyframes);
}

// The old keys are cleared before the checks, so a model refused here leaves the drawable without
// keys, unlike the two stream readers, which replace members only at their end.
bool CoreDrawableKeyframe::loadKeys(const KeyframeModel& model) {
  clearKeys();
  clearBuilt();
  boxCentre_ = model.boxCentre;
  boxSize_ = model.boxSize;
  skinRefs_ = model.skinRefs;
  sizeSkins();
  if (skinRefs_.empty()) return false;
  // Copied even when there are no frames, because buildActionTable and later writeOptimised take
  // their ranges and rates from these records.
  actionRecords_ = model.actions;
  if (model.frames.empty()) {
    buildActionTable();
    return true;
  }
  // Faces and mesh structure come from frame 0; a frame that cannot give
  // every mesh of frame 0 its lists would leave the build reading outside
  // them.
  const std::vector<SimpleMesh>& first = model.frames[0];
  for (size_t k = 1; k < model.frames.size(); ++k) {
    const auto& frame = model.frames[k];
    bool covers = frame.size() >= first.size();
    for (size_t j = 0; covers && j < first.size(); ++j) covers = listsCover(frame[j], first[j]);
    if (covers) continue;
    kernel::LogError(
        "[%s]: frame %zu has fewer meshes or shorter lists than frame 0; the model is "
        "refused.\r\n",
        kLoadLabel, k);
    return false;
  }
  keys_.resize(model.frames.size());
  for (Key& key : keys_) key.resize(skinRefs_.size());
  // A copy of frame 0 whose faces stay while the four vertex lists are swapped per frame. The keys
  // of a sub-mesh are thus built from the same faces, which lets the file store one index list for
  // them.
  std::vector<SimpleMesh> working = first;
  for (size_t i = 0; i < skinRefs_.size(); ++i) {
    for (size_t k = 0; k < model.frames.size(); ++k) {
      // Runs over frame 0's meshes; further meshes in a later frame are ignored, and the check
      // above made sure none is missing.
      for (size_t j = 0; j < working.size(); ++j) {
        const SimpleMesh& from = model.frames[k][j];
        working[j].positions = from.positions;
        working[j].normals = from.normals;
        working[j].texCoords1 = from.texCoords1;
        working[j].texCoords2 = from.texCoords2;
      }
      auto data = std::make_unique<RenderDatas>();
      data->_pNode = this;
      BuildIndexedSubMesh(working, static_cast<uint16_t>(i), *data);
      keys_[k][i] = std::move(data);
    }
  }
  // Must follow the filling of keys_, whose size decides which actions fit.
  buildActionTable();
  return true;
}

// Turns the action records into key ranges and per-key times. For 10 frames at step 3 and 30
// frames per second it makes 4 keys with times 0.1, 0.1, 0.1 and 0, and a duration of 10 / 30,
// about 0.33 seconds.
void CoreDrawableKeyframe::buildActionTable() {
  // Keys that no action reaches keep time 0.
  keyTimes_.assign(keys_.size(), 0.0f);
  keyActions_.clear();
  for (const auto& [name, info] : actionRecords_) {
    if (!playable(name, info, kLoadLabel)) continue;
    const uint32_t count = storedKeys(info.frameCount, info.step);
    // Summed in 64 bits, so a start near the top of the 32-bit range cannot wrap round and pass
    // the test.
    if (static_cast<uint64_t>(info.startFrame) + count > keys_.size()) {
      kernel::LogError("[%s]: action \"%s\" takes keys %u to %u of only %zu; it is left out.\r\n",
                       kLoadLabel, name.c_str(), static_cast<unsigned>(info.startFrame),
                       static_cast<unsigned>(info.startFrame + count), keys_.size());
      continue;
    }
    keyActions_[name] = {name, info.startFrame, count,
                         static_cast<float>(info.frameCount) / info.framesPerSecond};
    // An action without keys stays in the table, but the code below would then write to startFrame
    // - 1.
    if (count == 0) continue;
    for (uint32_t k = info.startFrame; k + 1 < info.startFrame + count; ++k)
      keyTimes_[k] = static_cast<float>(info.step) / info.framesPerSecond;
    // The last key has no following key to move towards, so it takes no time.
    keyTimes_[info.startFrame + count - 1] = 0.0f;
  }
}

const CoreDrawableKeyframe::KeyAction* CoreDrawableKeyframe::findAction(
    const std::string& name) const {
  const auto found = keyActions_.find(name);
  return found == keyActions_.end() ? nullptr : &found->second;
}

// Fills target from key 0 with copies, so later changes to target do not reach the stored key. If
// key 0 lacks sub-mesh m, target is left untouched and false is returned.
bool CoreDrawableKeyframe::copyKeyMesh(size_t m, RenderDatas& target) const {
  const RenderDatas* source = keyData(0, m);
  if (source == nullptr) return false;
  target._primitiveType = glrender::PRIMITIVE_TRIANGLES;
  target._usage = 1;
  target._primitiveCount = source->_primitiveCount;
  setPositions(target, std::vector<Vector3f>(source->_positions));
  setNormals(target, std::vector<Vector3f>(source->_normals));
  target._texCoords2[0] = source->_texCoords2[0];
  // The stage bits are cleared before the new ones are set, since or-ing alone would mix the old
  // size with the new. The size comes from target, not from the source.
  target._streamFlags = (target._streamFlags & ~RenderDatas::stageMask(0)) |
                        RenderDatas::stageBits(0, static_cast<uint32_t>(target._texCoordSize[0]));
  target._texCoordDirty[0] = true;
  target._indices = source->_indices;
  target._indexed = true;
  target._indexDirty = true;
  return true;
}

// Tells whether key c can be replaced by the straight blend between keys a and b, judged on
// positions and, where present, normals. One vertex out of tolerance is enough to keep the key.
bool CoreDrawableKeyframe::canDropKeys(uint32_t a, uint32_t b, uint32_t c) const {
  if (a >= keys_.size() || b >= keys_.size() || c >= keys_.size() || a == b) return false;
  // The share of the way from a to b: for a 4, b 8 and c 6 it is 2 / 4 = 0.5. The numerator is
  // taken in double because an unsigned c - a would wrap if c lay before a. The test above has
  // excluded a equal to b, which would divide by zero.
  const float t = static_cast<float>(static_cast<double>(c) - a) / (static_cast<float>(b) - a);
  // The tolerance: a share of the largest side of key c's box.
  bool any = false;
  Vector3f low;
  Vector3f high;
  for (const auto& data : keys_[c]) {
    if (!data) continue;
    for (const Vector3f& p : data->_positions) {
      if (!any) {
        low = high = p;
        any = true;
      }
      low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
  }
  // The box spans the sub-meshes of key c together, so a small part is judged by the size of the
  // whole model, not by its own.
  const float tolerance =
      std::max({high.x - low.x, high.y - low.y, high.z - low.z}) * kPositionTolerance;
  for (size_t m = 0; m < keys_[0].size(); ++m) {
    const RenderDatas* first = keyData(0, m);
    const RenderDatas* da = keyData(a, m);
    const RenderDatas* db = keyData(b, m);
    const RenderDatas* dc = keyData(c, m);
    // Sub-meshes that key 0 lacks, or has without vertices, have no say in the result.
    if (first == nullptr) continue;
    const size_t count = first->_positions.size();
    if (count == 0) continue;
    // A key without all of key 0's vertices cannot be judged: it is kept.
    if (da == nullptr || db == nullptr || dc == nullptr || da->_positions.size() < count ||
        db->_positions.size() < count || dc->_positions.size() < count)
      return false;
    // Normals count only when the three keys have them for the compared vertices; otherwise
    // positions decide alone.
    const bool normals = da->_normals.size() >= count && db->_normals.size() >= count &&
                         dc->_normals.size() >= count;
    for (size_t v = 0; v < count; ++v) {
      const Vector3f& pa = da->_positions[v];
      const Vector3f& pb = db->_positions[v];
      const Vector3f& pc = dc->_positions[v];
      const float dx = pa.x + (pb.x - pa.x) * t - pc.x;
      const float dy = pa.y + (pb.y - pa.y) * t - pc.y;
      const float dz = pa.z + (pb.z - pa.z) * t - pc.z;
      // Written as a negated <= so that a NaN distance fails too and the key is kept. The normal
      // test below uses the same form.
      if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= tolerance)) return false;
      if (!normals) continue;
      const Vector3f& na = da->_normals[v];
      const Vector3f& nb = db->_normals[v];
      const Vector3f& nc = dc->_normals[v];
      // The blended normal is not brought back to length 1, so ends that differ much make the test
      // stricter: two unit normals 90 degrees apart blend at the middle to length 0.707, and even
      // a perfectly aligned unit normal then gives only 0.707.
      const float dot = (na.x + (nb.x - na.x) * t) * nc.x + (na.y + (nb.y - na.y) * t) * nc.y +
                        (na.z + (nb.z - na.z) * t) * nc.z;
      if (!(dot >= kNormalTolerance)) return false;
    }
  }
  return true;
}

// A greedy search for the furthest key that can follow k with the keys between them dropped. With
// k 0 and last 4, if key 1 fits between 0 and 2 but key 2 does not fit between 0 and 3, the answer
// is 2. It stops at the first span that fails and tries no longer one.
int32_t CoreDrawableKeyframe::nextKey(int32_t k, int32_t last) const {
  // The end mark for the loop in writeOptimised: once k has reached last, no key follows.
  if (last <= k) return -1;
  if (last == k + 1) return last;
  int32_t candidate = k + 1;
  for (int32_t span = 2; span <= last - k; ++span) {
    // The inner keys are all tested again for each span, because the blend between k and the new
    // end differs from the one tested before.
    for (int32_t j = 1; j < span; ++j)
      if (!canDropKeys(static_cast<uint32_t>(k), static_cast<uint32_t>(k + span),
                       static_cast<uint32_t>(k + j)))
        return candidate;
    candidate = k + span;
  }
  return candidate;
}

// Plans the actions and kept keys, builds the whole output in memory and hands it to the file in
// the last step, so a refusal on the way writes nothing. The layout is head, box, counts and
// flags, key times, action entries, then one block per sub-mesh; readOptimised takes them in the
// same order.
bool CoreDrawableKeyframe::writeOptimised(kernel::q5File* file) {
  if (file == nullptr) {
    kernel::LogError("[%s]: You must appoint a VFS file to write.\r\n", kWriteLabel);
    return false;
  }
  Plan plan;
  if (actionRecords_.empty()) {
    // Read from version 1: the actions and keys as they were loaded.
    for (const auto& [name, action] : keyActions_) {
      Plan::Action out{name, {}, {}};
      for (uint32_t j = 0; j < action.keyCount; ++j) {
        const uint32_t k = action.firstKey + j;
        out.keys.push_back(k);
        out.times.push_back(k < keyTimes_.size() ? keyTimes_[k] : 0.0f);
      }
      plan.actions.push_back(std::move(out));
    }
  } else {
    for (const auto& [name, info] : actionRecords_) {
      if (!playable(name, info, kWriteLabel)) continue;
      Plan::Action out{name, {}, {}};
      const uint32_t count = storedKeys(info.frameCount, info.step);
      const uint32_t start = info.startFrame;
      if (count > 0 && static_cast<uint64_t>(start) + count <= keys_.size()) {
        // The last key is s + n / p, the key that ends the last step. When n
        // is a multiple of p it lies after the action's own keys; only a key
        // past every stored one is held at the last stored key.
        const uint32_t stored = static_cast<uint32_t>(keys_.size());
        // For start 0 and step 3, 9 frames own keys 0 to 2 and give last 3, or 2 if only three
        // keys are stored; 10 frames give 3, which is their own last key.
        const uint32_t last = info.frameCount == 1
                                  ? start
                                  : std::min(start + info.frameCount / info.step, stored - 1);
        for (int32_t k = static_cast<int32_t>(start); k != -1;
             k = nextKey(k, static_cast<int32_t>(last)))
          out.keys.push_back(static_cast<uint32_t>(k));
        // Seconds between neighbouring stored keys. At step 3 and 30 frames per second it is 0.1,
        // so kept keys 0, 2 and 3 get the times 0.2, 0.1 and 0: a dropped key's time passes to the
        // kept key before it.
        const float perKey = static_cast<float>(info.step) / info.framesPerSecond;
        for (size_t i = 0; i < out.keys.size(); ++i)
          out.times.push_back(i + 1 < out.keys.size()
                                  ? static_cast<float>(out.keys[i + 1] - out.keys[i]) * perKey
                                  : 0.0f);
      } else if (count > 0) {
        kernel::LogError("[%s]: action \"%s\" takes keys past the %zu stored; it is left out.\r\n",
                         kWriteLabel, name.c_str(), keys_.size());
        continue;
      }
      plan.actions.push_back(std::move(out));
    }
  }
  for (const Plan::Action& action : plan.actions) {
    plan.keyCount += static_cast<uint32_t>(action.keys.size());
    if (action.name.size() > kLongestShortText) {
      kernel::LogError(
          "[%s]: action name \"%.32s...\" is longer than 255 bytes; nothing is "
          "written.\r\n",
          kWriteLabel, action.name.c_str());
      return false;
    }
  }
  // The sub-mesh count is written in one byte and the action count in two; a larger value would be
  // cut and the reader would lose its place.
  if (skinRefs_.size() > kLongestShortText || plan.actions.size() > 0xffff) {
    kernel::LogError(
        "[%s]: %zu sub-meshes or %zu actions do not fit their counts; nothing is "
        "written.\r\n",
        kWriteLabel, skinRefs_.size(), plan.actions.size());
    return false;
  }

  // The lists every key shares come from key 0; without kept keys, none.
  const RenderDatas* format = plan.keyCount > 0 ? keyData(0, 0) : nullptr;
  const uint32_t streamFlags = format != nullptr ? format->_streamFlags : 0;
  const uint32_t keyFlags = streamFlags & (RenderDatas::kPositionFlag | RenderDatas::kNormalFlag);
  const uint32_t staticFlags = streamFlags & 0xffff0000u;
  ModelWriter writer;
  model_codec::WriteOptimisedHead(writer, kVersionOne);
  const float box[6] = {boxCentre_.x, boxCentre_.y, boxCentre_.z,
                        boxSize_.x,   boxSize_.y,   boxSize_.z};
  writer.raw(box, sizeof box);
  writer.value(static_cast<uint8_t>(skinRefs_.size()));
  writer.value(plan.keyCount);
  writer.value(keyFlags);
  writer.value(staticFlags);
  writer.value(static_cast<uint16_t>(plan.actions.size()));
  // The times are written twice: here as a table and again in front of each key in every sub-mesh
  // block.
  for (const Plan::Action& action : plan.actions)
    for (float time : action.times) writer.value(time);
  // A running sum in the file's own numbering: actions with 3 and 2 kept keys start at 0 and 3,
  // wherever their keys lie in keys_.
  uint32_t firstKey = 0;
  for (const Plan::Action& action : plan.actions) {
    writer.value(static_cast<uint8_t>(action.name.size()));
    writer.raw(action.name.data(), action.name.size());
    writer.value(firstKey);
    writer.value(static_cast<uint32_t>(action.keys.size()));
    firstKey += static_cast<uint32_t>(action.keys.size());
  }
  // Both the path and the skin names are lowered so that the prefix test below ignores case. With
  // the path "a/b/", the skin "A/B/Body.x" is stored as "body.x".
  const std::string directory = lowerCase(getPath());
  // Collects what goes out so that the marking can wait until the bytes are complete; an earlier
  // refusal leaves the data unmarked. An entry may appear twice, which does no harm.
  std::vector<RenderDatas*> written;
  for (size_t m = 0; m < skinRefs_.size(); ++m) {
    const auto& names = skinRefs_[m].skinNames;
    if (names.size() > kLongestShortText) {
      kernel::LogError(
          "[%s]: sub-mesh %zu has %zu skin names, more than 255; nothing is "
          "written.\r\n",
          kWriteLabel, m, names.size());
      return false;
    }
    writer.value(static_cast<uint8_t>(names.size()));
    for (const std::string& name : names) {
      std::string lower = lowerCase(name);
      if (!directory.empty() && lower.compare(0, directory.size(), directory) == 0)
        lower.erase(0, directory.size());
      if (lower.size() > kLongestShortText) {
        kernel::LogError(
            "[%s]: skin name \"%.32s...\" is longer than 255 bytes; nothing is "
            "written.\r\n",
            kWriteLabel, lower.c_str());
        return false;
      }
      writer.value(static_cast<uint8_t>(lower.size()));
      writer.raw(lower.data(), lower.size());
    }
    // Without kept keys the block still carries its names and counts, with 0 vertices and 0
    // indices, so the reader finds the same layout.
    const RenderDatas* base = plan.keyCount > 0 ? keyData(0, m) : nullptr;
    const uint32_t vertices = base != nullptr ? static_cast<uint32_t>(base->_positions.size()) : 0;
    const uint32_t indices = base != nullptr ? static_cast<uint32_t>(base->_indices.size()) : 0;
    writer.value(vertices);
    writer.value(indices);
    if (base != nullptr) {
      if ((staticFlags & kStoredSet0) != 0) writePadded(writer, base->_texCoords2[0], vertices);
      if ((staticFlags & kStoredSet1) != 0) writePadded(writer, base->_texCoords2[1], vertices);
      writer.raw(base->_indices.data(), indices * sizeof(uint16_t));
    }
    static const std::vector<Vector3f> kNone;
    for (const Plan::Action& action : plan.actions) {
      for (size_t i = 0; i < action.keys.size(); ++i) {
        writer.value(action.times[i]);
        // A key without this sub-mesh is written as zeros of full length, because the reader
        // computes the block size from the counts and cannot skip a key.
        const RenderDatas* data = keyData(action.keys[i], m);
        if ((keyFlags & RenderDatas::kPositionFlag) != 0)
          writePadded(writer, data != nullptr ? data->_positions : kNone, vertices);
        if ((keyFlags & RenderDatas::kNormalFlag) != 0)
          writePadded(writer, data != nullptr ? data->_normals : kNone, vertices);
        if (data != nullptr) written.push_back(keys_[action.keys[i]][m].get());
      }
    }
    if (base != nullptr) written.push_back(keys_[0][m].get());
  }
  std::vector<uint8_t> bytes;
  if (!model_codec::TakeWritten(writer, bytes, kWriteLabel)) return false;
  for (RenderDatas* data : written) markChanged(*data);
  return model_codec::WriteAll(file, bytes, kWriteLabel);
}

// Reads the version 1 form after its head. Everything is parsed into locals and moved into the
// members only once the whole input has passed, so a refused buffer leaves the drawable as it was.
bool CoreDrawableKeyframe::readOptimised(kernel::StreamBuffer* buffer) {
  if (buffer == nullptr) return false;
  StreamSource source(buffer);
  ModelReader<StreamSource> reader(source);
  float box[6];
  uint8_t subMeshes = 0;
  uint32_t keyCount = 0;
  uint32_t keyFlags = 0;
  uint32_t staticFlags = 0;
  uint16_t actionCount = 0;
  std::vector<float> times;
  bool read =
      reader.take(box, sizeof box, "the box") && reader.value(subMeshes, "the sub-mesh count") &&
      reader.count(keyCount, sizeof(float), "the key times") &&
      reader.value(keyFlags, "the key flags") && reader.value(staticFlags, "the static flags") &&
      reader.value(actionCount, "the action count");
  if (read) {
    times.resize(keyCount);
    read = reader.take(times.data(), keyCount * sizeof(float), "the key times");
  }
  std::vector<KeyAction> entries;
  for (uint32_t a = 0; read && a < actionCount; ++a) {
    uint8_t length = 0;
    KeyAction entry;
    read = reader.value(length, "an action name");
    if (!read) break;
    entry.name.resize(length);
    read = reader.take(entry.name.data(), length, "an action name") &&
           reader.value(entry.firstKey, "an action's first key") &&
           reader.value(entry.keyCount, "an action's key count");
    if (!read) break;
    // Checked before times is indexed below, in 64 bits so that a large first key cannot wrap past
    // the limit.
    if (static_cast<uint64_t>(entry.firstKey) + entry.keyCount > keyCount) {
      kernel::LogError(
          "[%s]: action \"%s\" takes keys %u to %llu of only %u; the file is "
          "refused.\r\n",
          kReadLabel, entry.name.c_str(), entry.firstKey,
          static_cast<unsigned long long>(entry.firstKey) + entry.keyCount, keyCount);
      source.rewind();
      return false;
    }
    // Summed from the table at the head. The times repeated in the blocks later overwrite the
    // table, but not this sum.
    for (uint32_t k = 0; k < entry.keyCount; ++k) entry.duration += times[entry.firstKey + k];
    entries.push_back(std::move(entry));
  }
  // Ranges that overlap can pass the single checks and still be too many together: with 4 keys,
  // two actions of 4 keys each make 8 and are refused. The block loop counts through the keys in
  // sequence and relies on this limit.
  uint64_t keysInActions = 0;
  for (const KeyAction& entry : entries) keysInActions += entry.keyCount;
  if (read && keysInActions > keyCount) {
    kernel::LogError("[%s]: the actions hold %llu keys of only %u; the file is refused.\r\n",
                     kReadLabel, static_cast<unsigned long long>(keysInActions), keyCount);
    source.rewind();
    return false;
  }
  std::vector<MeshSkinRef> refs(read ? subMeshes : 0);
  // A key gets its sub-mesh slots when the file fills it: keys no action
  // reaches cost no more than the four bytes of their time.
  std::vector<Key> keys(read ? keyCount : 0);
  // Needs k below the key count and m below the sub-mesh count. The slot it returns may be empty,
  // so callers test it and create the data themselves.
  auto slot = [&](size_t k, size_t m) -> std::unique_ptr<RenderDatas>& {
    if (keys[k].size() < refs.size()) keys[k].resize(refs.size());
    return keys[k][m];
  };
  const bool positions = (keyFlags & RenderDatas::kPositionFlag) != 0;
  const bool normals = (keyFlags & RenderDatas::kNormalFlag) != 0;
  const bool sets[2] = {(staticFlags & kStoredSet0) != 0, (staticFlags & kStoredSet1) != 0};
  for (size_t m = 0; read && m < refs.size(); ++m) {
    uint8_t names = 0;
    read = reader.value(names, "the skin names");
    for (uint8_t n = 0; read && n < names; ++n) {
      uint8_t length = 0;
      std::string name;
      read = reader.value(length, "a skin name");
      if (!read) break;
      name.resize(length);
      read = reader.take(name.data(), length, "a skin name");
      refs[m].skinNames.push_back(std::move(name));
    }
    uint32_t vertices = 0;
    uint32_t indexCount = 0;
    if (!read || !(read = reader.value(vertices, "the vertex count") &&
                          reader.count(indexCount, sizeof(uint16_t), "the indices")))
      break;
    // Every list of the block must fit before any is made.
    const uint64_t perKey =
        4 + (positions ? 12ull * vertices : 0) + (normals ? 12ull * vertices : 0);
    const uint64_t need = (sets[0] ? 8ull * vertices : 0) + (sets[1] ? 8ull * vertices : 0) +
                          2ull * indexCount + perKey * keysInActions;
    if (need > source.left()) {
      model_codec::LogDoesNotFit(kReadLabel, "a sub-mesh block", source.left());
      source.rewind();
      return false;
    }
    if (vertices > 0 && !positions) {
      kernel::LogError(
          "[%s]: sub-mesh %zu has %u vertices but no positions; the file is "
          "refused.\r\n",
          kReadLabel, m, vertices);
      source.rewind();
      return false;
    }
    // Without keys the shared lists have no key 0 to go to.
    RenderDatas scratch;
    // The shared lists must be read even if there is nowhere to keep them, or the next block would
    // start at the wrong place.
    RenderDatas* base = &scratch;
    if (keyCount > 0) {
      if (!slot(0, m)) slot(0, m) = newKeyData(this, indexCount);
      base = slot(0, m).get();
    }
    for (int stage = 0; stage < 2; ++stage) {
      if (!sets[stage]) continue;
      base->_texCoords2[stage].resize(vertices);
      reader.take(base->_texCoords2[stage].data(), vertices * sizeof(Vector2f), "a texture set");
      base->_streamFlags |=
          RenderDatas::stageBits(stage, static_cast<uint32_t>(base->_texCoordSize[stage]));
      base->_texCoordDirty[stage] = true;
    }
    base->_indices.resize(indexCount);
    reader.take(base->_indices.data(), indexCount * sizeof(uint16_t), "the indices");
    base->_indexed = true;
    base->_indexDirty = true;
    // Done before the data can be drawn, as an index past the vertices would read outside the
    // lists. With 0 vertices any index is refused.
    for (uint16_t index : base->_indices) {
      if (index < vertices) continue;
      kernel::LogError(
          "[%s]: sub-mesh %zu has index %u of only %u vertices; the file is "
          "refused.\r\n",
          kReadLabel, m, static_cast<unsigned>(index), vertices);
      source.rewind();
      return false;
    }
    // Keys lie in the block in action order, one after another, so a running counter picks the
    // slot rather than firstKey. In files from writeOptimised the two agree.
    uint32_t counter = 0;
    for (const KeyAction& entry : entries) {
      for (uint32_t j = 0; j < entry.keyCount; ++j, ++counter) {
        reader.value(times[counter], "a key time");
        // For counter 0 the slot already exists, holding the shared lists read above; the
        // positions and normals are added to that same data.
        if (!slot(counter, m)) slot(counter, m) = newKeyData(this, indexCount);
        RenderDatas& data = *slot(counter, m);
        std::vector<Vector3f> list;
        if (positions) {
          list.resize(vertices);
          reader.take(list.data(), vertices * sizeof(Vector3f), "the positions");
          setPositions(data, std::move(list));
        }
        if (normals) {
          // The list was moved from if positions were read; assign gives it a known size and
          // content again.
          list.assign(vertices, Vector3f());
          reader.take(list.data(), vertices * sizeof(Vector3f), "the normals");
          setNormals(data, std::move(list));
        }
      }
    }
    // The takes above are not tested one by one: the reader remembers a failure, and this picks it
    // up before the next block.
    read = reader.failure() == nullptr;
    // Key 0 draws its indices from the first kept key's positions.
    if (read && keyCount > 0 && indexCount > 0 && slot(0, m)->_positions.size() < vertices) {
      kernel::LogError(
          "[%s]: sub-mesh %zu has indices but key 0 has no positions; the file is "
          "refused.\r\n",
          kReadLabel, m);
      source.rewind();
      return false;
    }
  }
  if (!read) {
    model_codec::LogDoesNotFit(kReadLabel, reader.failure(), reader.leftAtFailure());
    source.rewind();
    return false;
  }
  // The point of no return: the input has passed its checks and the members are replaced from here
  // on.
  clearKeys();
  clearBuilt();
  sourceModel_.reset();
  // Empty records are the sign by which writeOptimised knows to take the actions and times as
  // loaded instead of thinning the keys again.
  actionRecords_.clear();
  boxCentre_ = Vector3f(box[0], box[1], box[2]);
  boxSize_ = Vector3f(box[3], box[4], box[5]);
  skinRefs_ = std::move(refs);
  sizeSkins();
  keys_ = std::move(keys);
  keyTimes_ = std::move(times);
  for (KeyAction& entry : entries) {
    // The name is copied first because the entry that holds it is moved on the next line. If a
    // name occurs twice, the later entry wins.
    std::string name = entry.name;
    keyActions_[name] = std::move(entry);
  }
  return true;
}

// Reads the older form: box and skin references, a complete keyframe model, then the built blocks
// of each key. The model and the reader draw from the same buffer, so these three parts must be
// read in this order. Members change only after the last part has been read.
bool CoreDrawableKeyframe::readOptimisedOld(kernel::StreamBuffer* buffer) {
  if (buffer == nullptr) return false;
  StreamSource source(buffer);
  ModelReader<StreamSource> reader(source);
  float box[6];
  uint32_t count = 0;
  std::vector<MeshSkinRef> refs;
  bool read = optimised_blocks::readBoxAndSkinRefs(reader, box, refs);
  if (!read) {
    model_codec::LogDoesNotFit(kOldLabel, reader.failure(), reader.leftAtFailure());
    source.rewind();
    return false;
  }
  auto model = std::make_shared<KeyframeModel>();
  if (!model->load(buffer)) {
    kernel::LogError("[%s]: the keyframe model inside does not read; the file is refused.\r\n",
                     kOldLabel);
    source.rewind();
    return false;
  }
  std::vector<Key> keys;
  read = reader.count(count, sizeof(uint32_t), "the keys");
  if (read) keys.resize(count);
  for (size_t k = 0; read && k < keys.size(); ++k) {
    uint32_t blocks = 0;
    if (!(read = reader.count(blocks, optimised_blocks::kPresenceBytes, "a key's blocks"))) break;
    for (uint32_t b = 0; b < blocks; ++b) {
      optimised_blocks::Block block;
      if (!(read = optimised_blocks::readBlock(reader, block))) break;
      // The check comes before the block is moved into render data; b is passed as the sub-mesh
      // number for the log.
      if (!optimised_blocks::indicesFit(block, b, kOldLabel)) {
        source.rewind();
        return false;
      }
      // A block's place in the key is its sub-mesh number. Nothing ties the number of blocks to
      // the skin references, so access goes through the range check in keyData.
      keys[k].push_back(optimised_blocks::renderDataOf(std::move(block), this));
    }
  }
  if (!read) {
    model_codec::LogDoesNotFit(kOldLabel, reader.failure(), reader.leftAtFailure());
    source.rewind();
    return false;
  }
  clearKeys();
  clearBuilt();
  // This form stores centre and size alternately per axis, whereas version 1 stores the three
  // centre values and then the three sizes.
  boxCentre_ = Vector3f(box[0], box[2], box[4]);
  boxSize_ = Vector3f(box[1], box[3], box[5]);
  skinRefs_ = std::move(refs);
  sizeSkins();
  // Taken before the next line moves the model pointer away. With records present, writeOptimised
  // can thin these keys.
  actionRecords_ = model->actions;
  sourceModel_ = std::move(model);
  keys_ = std::move(keys);
  buildActionTable();
  return true;
}

// Sends the bytes to the matching reader and records the form in version_, which stays unchanged
// when the reader refuses. Bytes without an optimised head are tried as a plain keyframe model.
// The file name serves only the log.
bool CoreDrawableKeyframe::readKeyframeBytes(kernel::StreamBuffer* buffer, const char* fileName) {
  uint32_t version = 0;
  if (model_codec::TakeOptimisedHead(buffer, &version)) {
    if (version == kVersionOne) {
      if (!readOptimised(buffer)) return false;
      // Version 1 is the optimised form: it counts as such, so that it is
      // not written out again from its (absent) action records.
      version_ = kVersionOptimised;
      return true;
    }
    if (version == kVersionFile || version == kVersionExt0) {
      if (!readOptimisedOld(buffer)) return false;
      if (version == kVersionExt0) kernel::LogError("Version Old1. %s\r\n", fileName);
    }
    version_ = kVersionFile;
    return true;
  }
  auto model = std::make_shared<KeyframeModel>();
  if (!model->load(buffer)) return false;
  version_ = 0;
  // The model stays alive with the drawable, and loadKeys is called directly because the type is
  // already known.
  sourceModel_ = model;
  loadKeys(*model);
  return true;
}

bool CoreDrawableKeyframe::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  // No stream counts as success: there is simply nothing to parse and the keys stay as they are.
  if (stream == nullptr) return true;
  const uint8_t* bytes = stream->getBuffer();
  // A null buffer is given length 0, so the reader sees empty input instead of a size without data
  // behind it.
  kernel::MemoryStreamBuffer buffer(bytes, bytes != nullptr ? stream->size() : 0);
  if (!readKeyframeBytes(&buffer, getFileName())) {
    kernel::LogError("[CoreDrawableKeyframe::loadFromSource]: %s%s is refused.\r\n", getPath(),
                     getFileName());
    return false;
  }
  return true;
}

bool CoreDrawableKeyframe::loadFromStream(kernel::q5File* file) {
  if (file == nullptr) {
    kernel::LogError(
        "[CoreDrawableKeyframe::loadFromStream]: You must appoint a VFS file to load.\r\n");
    return false;
  }
  // Declared before the buffer that is built on its pointer, so it is destroyed after it and the
  // bytes stay valid while they are read.
  const std::vector<uint8_t> bytes = model_codec::ReadWholeFile(file);
  kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return readKeyframeBytes(&buffer, file->name());
}

}  // namespace orvix::engine
