// Matrices on the OpenGL device: the engine keeps row-major matrices for
// column vectors and hands OpenGL their transposes. Derived matrices are
// recomputed only when asked for and stale; projection and texture pushes
// use OpenGL's own stacks first.
#include <GL/glu.h>

#include <algorithm>

#include "gl_device/gl_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Sends a row-major matrix to OpenGL's column-major order: a translation in elements 3, 7 and 11
// arrives in 12, 13 and 14. The caller's matrix is copied first and stays as it is. The matrix
// mode is left at the given one, so other code must set its own.
void LoadTransposed(GLenum mode, const IGLDevice::Matrix& matrix) {
  IGLDevice::Matrix transposed = matrix;
  transposed.transpose();
  glMatrixMode(mode);
  glLoadMatrixf(transposed.data());
}

// The way back from LoadTransposed, for a matrix that OpenGL's own stack has restored.
IGLDevice::Matrix ReadTransposed(GLenum which) {
  IGLDevice::Matrix matrix;
  glGetFloatv(which, matrix.data());
  matrix.transpose();
  return matrix;
}

// Reads sixteen floats without a null check; callers turn null away first.
IGLDevice::Matrix FromRows(const float* rows) {
  IGLDevice::Matrix matrix;
  std::copy(rows, rows + 16, matrix.data());
  return matrix;
}

// Cuts the pointer to 32 bits to fit the %08X of the log lines. It serves only for messages.
unsigned AddressOf(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace

// With column vectors the world matrix applies first, hence view times world. Each change of
// camera or world must pass through here, or the matrices derived from the modelview would be
// served stale. Lights are marked dirty because OpenGL transforms a light's position by the
// modelview in force when it is set.
void IGLDevice::UpdateModelview() {
  Matrix::Multiply(modelviewMatrix_, viewMatrix_, worldMatrix_);
  wvpStale_ = inverseModelviewStale_ = inverseWvpStale_ = true;
  LoadTransposed(GL_MODELVIEW, modelviewMatrix_);
  lightsDirty_ = true;
}

namespace {

// The matrix with its second row negated: clip-space y turned round.
IGLDevice::Matrix FlippedY(const IGLDevice::Matrix& matrix) {
  IGLDevice::Matrix flipped = matrix;
  // Elements 4 to 7 are the second row: a y scale of 1.5 in element 5 becomes -1.5. Flipping twice
  // gives the first matrix back, which PopMatrix relies on.
  for (int col = 0; col < 4; ++col) flipped.data()[4 + col] = -flipped.data()[4 + col];
  return flipped;
}

}  // namespace

// Only OpenGL's copy is flipped. The kept projection stays unflipped, so GetTransform and the
// derived matrices do not depend on the target.
void IGLDevice::LoadProjection() {
  LoadTransposed(GL_PROJECTION, targetFlip_ ? FlippedY(projectionMatrix_) : projectionMatrix_);
}

// The flag is set before the reloads because LoadProjection reads it. Mirroring y also reverses
// the winding of triangles, so the front face has to be applied again with it. No derived matrix
// becomes stale, as the kept projection does not change.
void IGLDevice::SetTargetFlip(bool on) {
  if (on == targetFlip_) return;
  targetFlip_ = on;
  LoadProjection();
  ApplyFrontFace();
  SendTargetFlip();
  ApplyViewportAndScissor();
}

void IGLDevice::SetTransform(TransformType type, const float* matrix16) {
  // Only the texture matrix has a meaning for "no matrix": the identity.
  const int requested = type;
  // An impossible type sends a null matrix to the default case, which logs it; the type asked for
  // was saved above for that message.
  if (matrix16 == nullptr && type != TRANSFORM_TEXTURE) type = static_cast<TransformType>(-1);
  switch (type) {
    case TRANSFORM_CAMERA:
      // The caller gives the camera's placement in the world, and the view matrix is its inverse.
      // The affine inversion requires a last row of 0, 0, 0, 1. Clip planes are reloaded last,
      // once the new modelview is in OpenGL.
      cameraMatrix_ = FromRows(matrix16);
      viewMatrix_ = cameraMatrix_;
      viewMatrix_.invertAffine();
      UpdateModelview();
      ReloadClipPlanes();
      return;
    case TRANSFORM_WORLD:
      worldMatrix_ = FromRows(matrix16);
      inverseWorldStale_ = true;
      UpdateModelview();
      return;
    case TRANSFORM_PROJECTION:
      // Every batch of a pass sets its projection, as a rule the same one:
      // only a change reaches OpenGL (the kept matrix is what it holds; a
      // pop reads it back).
      if (std::equal(matrix16, matrix16 + 16, projectionMatrix_.data())) return;
      projectionMatrix_ = FromRows(matrix16);
      // The modelview and its inverse do not depend on the projection and stay valid; everything
      // that includes the projection becomes stale.
      wvpStale_ = inverseProjectionStale_ = inverseWvpStale_ = true;
      programClipPlanesStale_ = true;
      LoadProjection();
      return;
    case TRANSFORM_TEXTURE: {
      Matrix& texture = textureMatrices_[ActiveLayer() % kMaxLayers];
      texture = matrix16 != nullptr ? FromRows(matrix16) : Matrix::Identity;
      // OpenGL keeps a texture matrix for each unit, so the switch to the asked layer has to
      // happen before the load.
      FlushLayer();
      LoadTransposed(GL_TEXTURE, texture);
      return;
    }
    default:
      // Derived types also end here: a modelview or an inverse can be read but not set.
      LogInfo("[IGLDevice::SetTransform] Invalid arguments: %d, 0x%08X.\n", requested,
              AddressOf(matrix16));
  }
}

// Returns a reference to the kept matrix, which later transform changes may overwrite, so callers
// copy what they need. Repeated requests without a change between them cost no new product or
// inversion.
const IGLDevice::Matrix& IGLDevice::Derived(TransformType type) {
  auto refresh = [](bool& stale, Matrix& out, const Matrix& source, bool affine) {
    if (!stale) return;
    out = source;
    if (affine)
      out.invertAffine();
    else
      out.invert();
    stale = false;
  };
  switch (type) {
    case TRANSFORM_MODELVIEW_PROJECTION:
      if (wvpStale_) Matrix::Multiply(wvpMatrix_, projectionMatrix_, modelviewMatrix_);
      wvpStale_ = false;
      return wvpMatrix_;
    case TRANSFORM_INVERSE_WORLD:
      refresh(inverseWorldStale_, inverseWorldMatrix_, worldMatrix_, true);
      return inverseWorldMatrix_;
    case TRANSFORM_INVERSE_PROJECTION:
      // A perspective projection is not affine, so this and the inverse of the full product take
      // the general inversion; world and modelview take the affine one.
      refresh(inverseProjectionStale_, inverseProjectionMatrix_, projectionMatrix_, false);
      return inverseProjectionMatrix_;
    case TRANSFORM_INVERSE_MODELVIEW:
      refresh(inverseModelviewStale_, inverseModelviewMatrix_, modelviewMatrix_, true);
      return inverseModelviewMatrix_;
    case TRANSFORM_INVERSE_MODELVIEW_PROJECTION:
      if (inverseWvpStale_) {
        // The recursive call brings the product up to date first; inverting wvpMatrix_ directly
        // could use a stale one.
        const Matrix wvp = Derived(TRANSFORM_MODELVIEW_PROJECTION);
        refresh(inverseWvpStale_, inverseWvpMatrix_, wvp, false);
      }
      return inverseWvpMatrix_;
    default: return *MatrixOf(type);
  }
}

// Gives the matrices that are stored rather than computed on request, and null for other types.
// Push, pop and the multiplications check for the four settable types before they dereference the
// result.
IGLDevice::Matrix* IGLDevice::MatrixOf(TransformType type) {
  switch (type) {
    case TRANSFORM_CAMERA: return &cameraMatrix_;
    case TRANSFORM_WORLD: return &worldMatrix_;
    case TRANSFORM_PROJECTION: return &projectionMatrix_;
    case TRANSFORM_TEXTURE: return &textureMatrices_[ActiveLayer() % kMaxLayers];
    case TRANSFORM_MODELVIEW: return &modelviewMatrix_;
    case TRANSFORM_VIEW: return &viewMatrix_;
    default: return nullptr;
  }
}

void IGLDevice::GetTransform(TransformType type, float* matrix16) {
  if (type < TRANSFORM_CAMERA || type > TRANSFORM_INVERSE_MODELVIEW_PROJECTION) {
    LogInfo("[IGLDevice::GetTransform] Invalid arguments: %d, 0x%08X.\n", static_cast<int>(type),
            AddressOf(matrix16));
    return;
  }
  // A null destination is ignored without a message, while a bad type is logged above. The result
  // is written row by row.
  if (matrix16 == nullptr) return;
  const Matrix& matrix = Derived(type);
  std::copy(matrix.data(), matrix.data() + 16, matrix16);
}

// Camera and world go on the device's own stacks, since OpenGL holds only their product.
// Projection and texture fill OpenGL's stack until the count reaches the start value, then the
// device's. With a start of 2, pushes one and two go to OpenGL and the third to the deque.
void IGLDevice::PushMatrix(TransformType type) {
  if (type < TRANSFORM_CAMERA || type > TRANSFORM_TEXTURE) {
    LogInfo("[IGLDevice::PushMatrix] Invalid argments: %d.\n", static_cast<int>(type));
    return;
  }
  if (type == TRANSFORM_CAMERA) return cameraStack_.push_back(cameraMatrix_);
  if (type == TRANSFORM_WORLD) return worldStack_.push_back(worldMatrix_);
  const int layer = ActiveLayer() % kMaxLayers;
  const bool projection = type == TRANSFORM_PROJECTION;
  int& pushes = projection ? projectionPushes_ : texturePushes_[layer];
  const int start = projection ? projectionStackStart_ : textureStackStart_;
  if (pushes != start) {
    FlushLayer();
    glMatrixMode(projection ? GL_PROJECTION : GL_TEXTURE);
    glPushMatrix();
    ++pushes;
    // Kept in step with OpenGL's projection stack, one entry for each push, so that the pop knows
    // whether the returned matrix is flipped.
    if (projection) projectionPushFlips_.push_back(targetFlip_);
    return;
  }
  (projection ? projectionStack_ : textureStacks_[layer]).push_back(*MatrixOf(type));
}

void IGLDevice::PopMatrix(TransformType type) {
  if (type < TRANSFORM_CAMERA || type > TRANSFORM_TEXTURE) {
    LogInfo("[IGLDevice::PopMatrix] Invalid argments: %d.\n", static_cast<int>(type));
    return;
  }
  const int layer = ActiveLayer() % kMaxLayers;
  std::deque<Matrix>& stack = type == TRANSFORM_CAMERA       ? cameraStack_
                              : type == TRANSFORM_WORLD      ? worldStack_
                              : type == TRANSFORM_PROJECTION ? projectionStack_
                                                             : textureStacks_[layer];
  // The device's own stack holds the latest pushes, so it must be emptied before OpenGL's is
  // popped. The copy is needed because the element is gone by the time SetTransform reads it.
  if (!stack.empty()) {
    const Matrix top = stack.back();
    stack.pop_back();
    SetTransform(type, top.data());
    return;
  }
  const bool projection = type == TRANSFORM_PROJECTION;
  int* pushes = type == TRANSFORM_PROJECTION ? &projectionPushes_
                : type == TRANSFORM_TEXTURE  ? &texturePushes_[layer]
                                             : nullptr;
  // Camera and world have no OpenGL stack to fall back on, so for them an empty deque already
  // means an empty stack.
  if (pushes == nullptr || *pushes == 0) {
    LogInfo("[IGLDevice::PopMatrix] Matrix stack is empty.\n");
    return;
  }
  FlushLayer();
  glMatrixMode(projection ? GL_PROJECTION : GL_TEXTURE);
  glPopMatrix();
  --*pushes;
  *MatrixOf(type) = ReadTransposed(projection ? GL_PROJECTION_MATRIX : GL_TEXTURE_MATRIX);
  if (!projection) return;
  // This path does not go through SetTransform, so it has to mark the same matrices stale itself.
  wvpStale_ = inverseProjectionStale_ = inverseWvpStale_ = true;
  programClipPlanesStale_ = true;
  // OpenGL gives back the matrix as it was loaded at the push: flipped if a
  // target was bound then. The kept one is unflipped, and OpenGL's follows
  // the flip in force now.
  bool pushedFlipped = false;
  if (!projectionPushFlips_.empty()) {
    pushedFlipped = projectionPushFlips_.back();
    projectionPushFlips_.pop_back();
  }
  if (pushedFlipped) projectionMatrix_ = FlippedY(projectionMatrix_);
  // If the matrix was pushed flipped and no flip is in force now, OpenGL holds the wrong one and
  // gets the unflipped matrix; the opposite case loads the flipped one. When both agree, the
  // popped matrix already fits.
  if (pushedFlipped != targetFlip_) LoadProjection();
}

void IGLDevice::PostMultiply(TransformType type, const float* matrix16) {
  if (matrix16 == nullptr || type < TRANSFORM_CAMERA || type > TRANSFORM_TEXTURE) {
    LogInfo("[IGLDevice::PostMultiply] Invalid arguments: %d, 0x%08X.\n", static_cast<int>(type),
            AddressOf(matrix16));
    return;
  }
  // The product is built in a copy and set through SetTransform. Changing the kept projection in
  // place would make the comparison there find no change, and OpenGL would keep the old matrix.
  Matrix product = *MatrixOf(type);
  product.PostMultiply(FromRows(matrix16));
  SetTransform(type, product.data());
}

void IGLDevice::PreMultiply(TransformType type, const float* matrix16) {
  if (matrix16 == nullptr || type < TRANSFORM_CAMERA || type > TRANSFORM_TEXTURE) {
    LogInfo("[IGLDevice::PreMultiply] Invalid arguments: %d, 0x%08X.\n", static_cast<int>(type),
            AddressOf(matrix16));
    return;
  }
  // Works on a copy for the same reason as PostMultiply; only the side on which the given matrix
  // is multiplied differs.
  Matrix product = *MatrixOf(type);
  product.PreMultiply(FromRows(matrix16));
  SetTransform(type, product.data());
}

void IGLDevice::LoadIdentity(TransformType type) {
  if (type < TRANSFORM_CAMERA || type > TRANSFORM_TEXTURE) {
    LogInfo("[IGLDevice::LoadIdentity] Invalid arguments: %d, 0x%08X.\n", static_cast<int>(type),
            0u);
    return;
  }
  SetTransform(type, Matrix::Identity.data());
}

namespace {

// Both matrices in OpenGL's element order, as doubles for GLU.
void ToGLU(const IGLDevice::Matrix& matrix, double* out) {
  // Row 0, column 3 moves from element 3 to element 12, the transposition that LoadTransposed does
  // for OpenGL itself.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out[col * 4 + row] = matrix.data()[row * 4 + col];
}

// Works from its arguments alone and leaves the device's matrices as they are. It returns false
// for a null matrix or viewport, and when GLU fails, as it does in the inverse direction if the
// combined matrix cannot be inverted.
bool ProjectThrough(bool inverse, float x, float y, float z, double* ox, double* oy, double* oz,
                    const float* world, const float* camera, const float* projection,
                    const int* viewport) {
  if (world == nullptr || camera == nullptr || projection == nullptr || viewport == nullptr)
    return false;
  // As in SetTransform, the camera matrix is a placement and is inverted to get the view.
  IGLDevice::Matrix view = FromRows(camera);
  view.invertAffine();
  IGLDevice::Matrix modelview;
  IGLDevice::Matrix::Multiply(modelview, view, FromRows(world));
  double mv[16], proj[16];
  ToGLU(modelview, mv);
  ToGLU(FromRows(projection), proj);
  const GLint vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
  return (inverse ? gluUnProject(x, y, z, mv, proj, vp, ox, oy, oz)
                  : gluProject(x, y, z, mv, proj, vp, ox, oy, oz)) == GL_TRUE;
}

}  // namespace

// Gives window coordinates as GLU defines them: y counts upwards from the viewport's lower edge,
// and depth runs from 0 to 1 between the near and far planes.
bool IGLDevice::Project(float x, float y, float z, double* wx, double* wy, double* wz,
                        const float* world, const float* camera, const float* projection,
                        const int* viewport) {
  return ProjectThrough(false, x, y, z, wx, wy, wz, world, camera, projection, viewport);
}

bool IGLDevice::UnProject(float wx, float wy, float wz, double* x, double* y, double* z,
                          const float* world, const float* camera, const float* projection,
                          const int* viewport) {
  // The window point goes in first and the object-space point comes out, the reverse of Project
  // for the same matrices and viewport.
  return ProjectThrough(true, wx, wy, wz, x, y, z, world, camera, projection, viewport);
}

}  // namespace orvix::glrender
