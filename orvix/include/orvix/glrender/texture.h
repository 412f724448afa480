#pragma once
// The base of every texture: a named, loadable resource with type flags, a
// size and a format. The texture layer builds the fields and the kinds; the
// device and the cursor use the operations declared here.
#include <cstdint>

#include "orvix/glrender/binary_form.h"
#include "orvix/kernel/resource.h"

namespace orvix::glrender {

class ITexture : public orvix::kernel::q5Resource {
 public:
  ~ITexture() override = default;

  // Writes the texture's description to the file.
  virtual void WriteDescription(q5File* file) = 0;
  virtual const char* GetName() = 0;
  virtual uint32_t GetTypeFlags() = 0;
  virtual uint32_t GetWidth() = 0;
  virtual uint32_t GetHeight() = 0;
  virtual uint32_t GetDepth() = 0;
  virtual int32_t GetFormat() = 0;
  virtual uint32_t GetCurrentFace() = 0;
  // Makes a cube-map face (0 to 5) the one that uploads and copies address.
  virtual void ActivateFace(uint32_t face) = 0;
  virtual bool GenNormalizationCubeMap(uint32_t size) = 0;
  virtual bool GenCubeMap(const void* faces[6], uint32_t width, uint32_t height,
                          int32_t format) = 0;
  virtual void SetFaceName(uint32_t face, const char* name) = 0;
  // Null for a face never named.
  virtual const char* GetFaceName(uint32_t face) = 0;
  // The render-target bracket.
  virtual bool BeginRender() = 0;
  virtual void EndRender() = 0;
};

}  // namespace orvix::glrender
