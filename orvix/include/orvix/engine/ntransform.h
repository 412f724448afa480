#pragma once
// The transform node: a group with a local matrix (local-to-parent) of its
// own that places its children relative to itself. Every change of the
// local matrix pushes new world matrices to the subtree and grows the
// ancestors' boxes (they never shrink on a transform change). Picking
// carries the ray into local space; the visibility pass carries the camera
// and the frustum planes there instead of carrying every child's box out.
#include "orvix/engine/frustum.h"
#include "orvix/engine/group.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/geometry/transform.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {

class Ntransform : public Group, public orvix::geometry::Transform {
 public:
  class Ntransform_ScriptInterface;

  Ntransform() = default;
  ~Ntransform() override = default;

  // Writes "class", "name" and the attribute tables, and no "refaabb".
  bool saveAttribute(TiXmlElement* element) override;

  // Node and group operations.
  // Keeps the parent's matrix; the world matrix becomes parent × local.
  void setMatrices(const Matrix44& parentWorld, const Matrix44& parentInverse,
                   bool notify) override;
  // Tests this node's box and the children's in local space. The hits keep
  // their distances in the caller's units.
  void pickRay(PickQuery& query) override;
  // The box as the parent sees it (the box through the local matrix),
  // refreshed first when asked and dirty.
  const Box& getParentSpaceBox(bool refresh) override;
  bool updateBounds() override;
  void expandBounds(Node* child) override;
  // Visits this node and its subtree with the collector's world matrix,
  // cameras and own frustum in this node's space; the collector is left
  // exactly as it was, whatever the subtree did.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;

  // Saves the collector's world matrix and makes this node's its own.
  virtual void pushTransform(RenderCollector& collector);
  // Gives the collector back the world matrix pushTransform saved.
  virtual void popTransform(RenderCollector& collector);
  // Recomputes the subtree's world matrices from the unchanged parent
  // matrix and grows the ancestors' boxes to hold this node's new box.
  virtual void transformChanged();

  // Transform operations: each changes the local matrix, then calls
  // transformChanged.
  void identity() override;
  void setMatrix(const float* m) override;
  void setInverseMatrix(const float* m) override;
  // Puts the position into the matrix's translation (rotation kept).
  void setTranslation(const orvix::math::Vector3f& t) override;
  // Adds the vector to the matrix's translation, in the parent's frame.
  void translate(const orvix::math::Vector3f& t) override;
  void reserved10(int32_t a, int32_t b, int32_t c) override;
  void rotateByInversePost(const orvix::math::Vector3f& axis, float angle) override;
  void reserved12(int32_t a, int32_t b, int32_t c) override;
  void rotate(const orvix::math::Vector3f& axis, float angle) override;
  void reserved14(int32_t a, int32_t b, int32_t c) override;
  void rotateByInversePre(const orvix::math::Vector3f& axis, float angle) override;
  void lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
              float upX, float upY, float upZ) override;
  void setPose(const orvix::math::Vector3f& position, const orvix::math::Vector3f& axis,
               float angle) override;
  void setPoseEx(const orvix::math::Vector3f& position, int32_t a, int32_t b, int32_t c) override;

  // What the visibility pass needs of the node, as plain matrices.
  // The matrix that carries world space into this node's space (the
  // inverse world matrix), or, for a pass drawn relative to the camera at
  // cameraToWorld, the one that first takes the camera's position off.
  Matrix44 worldToLocal(bool cameraRelative, const Matrix44& cameraToWorld) const;
  // A camera's camera-to-world matrix as seen from this node's space.
  // Computed from the node's absolute matrices, so nested nodes do not
  // compound.
  Matrix44 localCameraToWorld(const Matrix44& cameraToWorld, bool cameraRelative) const;
  // A plane (a, b, c, d) of the parent's space in this node's space.
  orvix::math::Vector4f planeToLocal(const orvix::math::Vector4f& plane) const;

  // The collector's cameras before pushCameraSpace replaced them.
  struct SavedCameras {
    PassCamera* overrideCamera = nullptr;
    PassCamera* cullCamera2 = nullptr;
    bool frustumCarried = false;
  };
  // Makes the collector's active camera (and, when it culls with its cull
  // camera, that one) a copy of its main (cull) camera seen from this
  // node's space, and carries its own frustum here when it culls with it.
  // Every node starts again from the collector's own cameras and its own
  // absolute matrix, so nested nodes do not compound. A collector without
  // a main camera keeps its cameras.
  SavedCameras pushCameraSpace(RenderCollector& collector);
  // Restores what pushCameraSpace changed.
  void popCameraSpace(RenderCollector& collector, const SavedCameras& saved);

  const Matrix44& getParentWorld() const { return parentWorld_; }
  const Box& parentSpaceBox() const { return parentSpaceBox_; }

  // The "matrix" attribute: the local matrix.
  orvix::kernel::AttribMat44 attribMatrix() const;
  void setAttribMatrix(const orvix::kernel::AttribMat44& matrix);

 protected:
  // The box as the parent sees it, computed again from the local box.
  void refreshParentSpaceBox() { parentSpaceBox_ = box().transformed(matrix_); }

 private:
  // Meaningful only while this node's subtree is visited.
  PassCamera localCamera_;
  PassCamera localSecondCamera_;
  Matrix44 savedWorldMatrix_;
  Frustum savedFrustum_;
  Matrix44 parentWorld_;
  Box parentSpaceBox_;
};

// Moves a plane (a, b, c, d) into the space that localToParent maps into
// the plane's space: points p of that space lie on the new plane exactly
// when localToParent × p lies on the old one. Exact for any affine matrix,
// scaled ones included; the normal is not renormalised.
orvix::math::Vector4f transformPlaneToLocal(const orvix::math::Vector4f& plane,
                                            const Matrix44& localToParent);

// The transform node's attribute table: "matrix", then Group's.
class Ntransform::Ntransform_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ntransform_ScriptInterface& instance();

 private:
  Ntransform_ScriptInterface();
};

}  // namespace orvix::engine
