#pragma once
// The vertex-animated model resource, made by the resource loader under the
// class name "CoreDrawableKeyframe": one finished render data per key and
// sub-mesh, named actions (a run of consecutive keys and a duration) and
// one time per key (seconds to the next key of its action, 0 at an
// action's last key). The file is a KeyframeModel or an optimised form
// after "OPT_PGS":
//
// Version 1 (the u32 1), written by writeOptimised after key reduction:
//   box centre, box size (3 floats each), u8 N sub-meshes, u32 F keys,
//   u32 key flags (bit 0 positions, bit 1 normals per key), u32 static
//   flags (bits 30-31: first texture coordinates stored, 28-29: second),
//   u16 K actions, F key times, K entries (u8 name length, name, u32 first
//   key, u32 key count), then N sub-mesh blocks: u8 C and C skin names
//   (u8 length and bytes), u32 V, u32 I, V uv pairs per stored set, I u16
//   indices, and per action and key the key time, V positions and V
//   normals as the key flags say.
// The old forms ("FILE" and "EXT0", read only): the box axis by axis, u32 N
// and N skin references, a whole KeyframeModel, u32 F and per key a u32
// block count and render-data blocks of the static model's optimised form.
//
// Every count and length is checked against the bytes left and every index
// and key range against its list before anything is made from it: a file
// that does not fit is refused with an Error line and the resource fails.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/render_datas.h"

namespace orvix::kernel {
class StreamBuffer;
}

namespace orvix::engine {

class CoreDrawableKeyframe : public CoreDrawableModel {
 public:
  struct KeyAction {
    std::string name;
    uint32_t firstKey = 0;
    uint32_t keyCount = 0;
    float duration = 0.0f;  // seconds
  };
  // Key k: one render data per sub-mesh, owned by the resource.
  using Key = std::vector<std::unique_ptr<RenderDatas>>;

  // The version word after an old optimised file: the bytes "FILE".
  static constexpr uint32_t kVersionFile = 0x454c4946u;
  // A key is dropped when interpolation misses none of its positions by
  // more than this share of its largest box side...
  static constexpr float kPositionTolerance = 0.03f;
  // ...and no interpolated normal's dot product with its own falls below
  // this.
  static constexpr float kNormalTolerance = 0.95f;

  CoreDrawableKeyframe();
  ~CoreDrawableKeyframe() override;

  // Reads the source stream in either form; false (Error line) when the
  // file is refused. No collision meshes.
  bool loadFromSource() override;
  // Builds keys, key times and actions from a KeyframeModel; false (no
  // keys) for another model, a model without skin references, or frames
  // with fewer meshes or shorter lists than frame 0.
  bool load(const SimpleModel& model) override;
  bool loadFromStream(kernel::q5File* file) override;
  // The version 1 form after key reduction of every action record; a
  // resource read from version 1 (no action records) writes its actions and
  // keys as loaded. False (Error line, nothing written) without a file, for
  // texts or counts too long for their length fields, and when the file
  // takes fewer bytes. The version word is left as it is.
  bool writeOptimised(kernel::q5File* file) override;
  bool isOptimisedForm() override { return isOptimised(); }

  // Everything after the 11 header bytes of version 1 or of an old form;
  // false (Error line, the resource as it was) when it does not fit.
  bool readOptimised(kernel::StreamBuffer* buffer);
  bool readOptimisedOld(kernel::StreamBuffer* buffer);

  // Key reduction: the next key to keep after key k up to key `last`, or
  // -1 when k is the last.
  int32_t nextKey(int32_t k, int32_t last) const;
  // True when linear interpolation between keys a and b reproduces key c.
  bool canDropKeys(uint32_t a, uint32_t b, uint32_t c) const;

  // Exact, case-sensitive; null when absent.
  const KeyAction* findAction(const std::string& name) const;
  // Copies sub-mesh m of key 0 into the caller's render data (positions,
  // normals, first texture coordinates, indices); false past the
  // sub-meshes.
  bool copyKeyMesh(size_t m, RenderDatas& target) const;

  const std::vector<Key>& keys() const { return keys_; }
  const std::vector<float>& keyTimes() const { return keyTimes_; }
  const std::map<std::string, KeyAction>& keyActions() const { return keyActions_; }
  const std::map<std::string, KeyframeActionInfo>& actionRecords() const { return actionRecords_; }
  const KeyframeModel* sourceModel() const { return sourceModel_.get(); }

 private:
  struct Plan;
  bool readKeyframeBytes(kernel::StreamBuffer* buffer, const char* fileName);
  bool loadKeys(const KeyframeModel& model);
  // The key actions and key times from the action records; a record with a
  // step or rate of 0, or whose keys lie past the stored keys, is left out
  // with an Error line.
  void buildActionTable();
  void clearKeys();
  const RenderDatas* keyData(size_t key, size_t m) const;

  // Held after the raw and old optimised reads; a model passed to load is
  // the caller's.
  std::shared_ptr<KeyframeModel> sourceModel_;
  std::map<std::string, KeyframeActionInfo> actionRecords_;
  std::vector<Key> keys_;
  std::map<std::string, KeyAction> keyActions_;
  std::vector<float> keyTimes_;
};

}  // namespace orvix::engine
