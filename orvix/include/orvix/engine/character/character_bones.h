#pragma once
// Bones as the engine sees them: a bone's absolute transform turned into
// the engine's axes, and the entries of the "bind" attribute, each a bone
// name, a colon and the file of a node to carry on that bone.
#include <array>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "cal3d/quaternion.h"
#include "cal3d/vector.h"
#include "orvix/engine/node.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/autoref.h"

class CalModel;

namespace orvix::engine {

// A 4 x 4 matrix in row order, the translation in the fourth column.
using BoneMatrix = std::array<float, 16>;

// The transform of a bone with the absolute rotation and translation in the
// character library's axes, in the engine's axes (library y becomes engine
// -z, library z becomes engine y).
BoneMatrix BoneTransformMatrix(const CalQuaternion& rotation, const CalVector& translation);

// One entry of the "bind" attribute.
struct BoneBindEntry {
  std::string bone;
  std::string file;
  // "N" and the file's extension: the class of the node to load.
  std::string className;
};

enum class BoneBindParse {
  kOk,
  kNoColon,      // nothing taken: the entry stays empty
  kNoExtension,  // the bone is taken, no node can be loaded
};

// Splits an entry at its first ":" and takes the class from the text after
// the file's last "."; a malformed entry is the Error line
// "Invalid BoneBind <entry>".
BoneBindParse ParseBoneBind(const std::string& text, BoneBindEntry& entry);

// The bone transform of the model's bone of that name as of the last model
// update; false, the matrix untouched, without model or for a name that is
// no bone of the skeleton.
bool GetBoneTransform(CalModel* model, const std::string& bone, BoneMatrix& out);

// The nodes a character carries on its bones. Attach and detach requests
// wait for the next model update; each bone that carries nodes has one bind
// node (an "Ntransform" whose children are the nodes) that follows the bone.
class BoneBinds {
 public:
  explicit BoneBinds(Node& owner) : owner_(owner) {}

  // False for an empty bone name or a null node; otherwise queued.
  bool attach(const std::string& bone, Node* node);
  bool detach(const std::string& bone, Node* node);
  // After a model update: carries out the requests in order (those naming
  // no bone of the skeleton are dropped), then gives every bind node its
  // bone's transform. Nothing without model.
  void update(CalModel* model);
  // The bind node of the bone; null without model, for no bone, or for a
  // bone that carries nothing.
  Ntransform* getEquipment(CalModel* model, const std::string& bone) const;
  // The owner's matrices, passed on to every bind node and given to new
  // ones.
  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify);
  // Applies the "bind" attribute: the nodes loaded from the earlier entries
  // are detached, then each entry's node is loaded through the scene loader
  // (class "N" and the file's extension) and attached to its bone. A
  // malformed entry or a node that does not load is an Error line.
  void applyBindAttribute(orvix::glrender::IRenderDevice* device,
                          const std::vector<std::string>& entries, const char* baseDirectory);
  // A request waiting for the next model update.
  struct Request {
    bool detach = false;
    std::string bone;
    orvix::utils::AutoRef<Node> node;
  };

  size_t pendingCount() const { return requests_.size(); }
  // The waiting requests, oldest first.
  const std::list<Request>& pendingRequests() const { return requests_; }
  const std::map<int, orvix::utils::AutoRef<Ntransform>>& binds() const { return binds_; }
  void clear();

 private:
  struct BindObject {
    std::string bone;
    orvix::utils::AutoRef<Node> node;
  };

  Node& owner_;
  std::list<Request> requests_;
  std::vector<BindObject> bindObjects_;
  std::map<int, orvix::utils::AutoRef<Ntransform>> binds_;
  bool notify_ = false;
};

}  // namespace orvix::engine
