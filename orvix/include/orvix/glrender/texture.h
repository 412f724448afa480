#pragma once
// The base of every texture: a named, loadable resource with type flags, a
// size, a format, six face image names and the render-target bracket. The
// kinds (OpenGL textures and their DDS and pixel-buffer forms) fill the
// upload operations; the device, the cursor and the texture maps use the
// operations declared here.
#include <array>
#include <cstdint>
#include <string>

#include "orvix/glrender/binary_form.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

namespace orvix::glrender {

class ITexture : public orvix::kernel::q5Resource {
 public:
  // Takes the next process-wide serial number.
  ITexture();
  // Unless detached, tells "$RenderDevice" (OnTextureDestroyed) so that its
  // manager drops the name.
  ~ITexture() override;

  // Writes the description (name, flags, six face names, size, face,
  // render flag, keep time). A light-map name ("$LM-" inside) is renamed
  // first, and face names get the ".dds" extension; the texture keeps the
  // new names.
  virtual void WriteDescription(q5File* file);
  virtual const char* GetName();
  virtual uint32_t GetTypeFlags();
  virtual uint32_t GetWidth();
  virtual uint32_t GetHeight();
  virtual uint32_t GetDepth();
  virtual int32_t GetFormat();
  virtual uint32_t GetCurrentFace();
  // Makes a cube-map face (0 to 5) the one that uploads and copies address.
  virtual void ActivateFace(uint32_t face);
  // Fills the six faces with unit directions (size x size, three bytes a
  // pixel). False when an upload fails.
  virtual bool GenNormalizationCubeMap(uint32_t size);
  // Loads six face images of one format; false (logged) for a texture that
  // is not a cube map, a null face, differing width and height, or the first
  // failing upload (earlier faces stay loaded).
  virtual bool GenCubeMap(const void* faces[6], uint32_t width, uint32_t height, int32_t format);
  virtual void SetFaceName(uint32_t face, const char* name);
  // Null for a face never named (or out of range).
  virtual const char* GetFaceName(uint32_t face);
  // The render-target bracket: false (logged) when the texture is not a
  // render target or already active.
  virtual bool BeginRender();
  virtual void EndRender();

  // The kinds' operations.
  virtual bool LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                            int32_t format) = 0;
  virtual bool LoadTexImageFromDDS(const void* data, uint32_t size) = 0;
  virtual bool UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width,
                              int height, int sx, int sy) = 0;
  virtual bool UpdateTexImage(const void* pixels, int x, int y, int z, int width, int height,
                              int depth, int format) = 0;
  virtual bool CopyTexImage(int format, int x, int y, int width, int height) = 0;
  virtual bool CopySubTexImage(int xoffset, int yoffset, int x, int y, int width, int height) = 0;
  // The kept decoded pixels (owned by the texture).
  virtual bool GetPixelFromSource(int* format, int* width, int* height, void** pixels) = 0;
  virtual bool GetTexImage(int format, void* destination, int level) = 0;
  virtual void SetFilter(int target, int mode) = 0;
  virtual void SetWrapping(int axis, int mode) = 0;
  virtual bool Bind() = 0;
  // colour: red, green, blue, alpha.
  virtual bool UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                   int height, int sx, int sy, const float* colour, int mode) = 0;
  virtual bool ReadDepthData(void* destination, int* depthFormat, int* pitch, int* rows) = 0;
  virtual uint32_t GetLevelCount() { return 0; }
  virtual int SetLOD(int) { return 0; }
  virtual bool SaveToDiskFile(const char*) { return false; }

  // The purge clock: MarkUnused stamps the texture clock in seconds,
  // MarkUsed clears it; expired once unused for more than the keep time.
  void MarkUnused();
  void MarkUsed() { unusedSince_ = 0.0f; }
  bool IsExpired() const;
  float GetUnusedSince() const { return unusedSince_; }
  float GetKeepSeconds() const { return keepSeconds_; }
  void SetKeepSeconds(float seconds) { keepSeconds_ = seconds; }

  // What the managers set when they make a texture.
  void SetName(const char* name) { name_ = name ? name : ""; }
  void SetTypeFlags(uint32_t flags) { typeFlags_ = flags; }
  void SetSize(uint32_t width, uint32_t height, uint32_t depth);
  void SetFormat(int32_t format) { format_ = format; }
  // The word after the load state: the load value of the request.
  uint32_t GetLoadValue() const { return loadValue_; }
  void SetLoadValue(uint32_t value) { loadValue_ = value; }
  // Set when the device is gone: the destructor then tells nobody.
  void Detach() { detached_ = true; }
  bool IsRenderActive() const { return renderActive_; }
  // The texture's identity for ordering draws: a process-wide serial number
  // of 32 bits, never 0, fixed for the texture's life.
  uint32_t GetSerial() const { return serial_; }

 protected:
  uint32_t typeFlags_ = 0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t depth_ = 0;
  int32_t format_ = -1;
  uint32_t currentFace_ = 0;
  bool renderActive_ = false;
  std::string name_;
  std::array<std::string, 6> faceNames_;

 private:
  uint32_t serial_ = 0;
  uint32_t loadValue_ = 0;
  float unusedSince_ = 0.0f;
  float keepSeconds_ = 10.0f;
  bool detached_ = false;
};

// The clock of the purge (milliseconds). Null restores the kernel's tick.
using TextureClock = uint32_t (*)();
void SetTextureClock(TextureClock clock);
uint32_t TextureClockMs();

// Normal maps from height images: three bytes a pixel out; in is four bytes
// a pixel (the height in alpha when useAlpha, else in the first byte) or
// three bytes a pixel (height in the first byte).
void MakeNormalMapFromRGBA(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height,
                           bool useAlpha);
void MakeNormalMapFromRGB(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height);

// One face (0 to 5) of the normalization cube map, size x size pixels of
// three bytes (x, y, z of the unit direction, each 127c + 128 truncated).
void FillNormalizationCubeFace(uint8_t* rgb, uint32_t size, uint32_t face);

// Reads one description: the texture of that name when "$RenderDevice"
// has it (the rest skipped), else the device's LoadTexture of the stored
// files (relative names resolved against directory). Null, with an Error
// line and the stream unmoved, when the description does not fit the bytes
// left or its lengths are damaged; null without a device.
orvix::utils::AutoRef<ITexture> ReadTextureDescription(StreamBuffer* stream, const char* directory,
                                                       uint32_t extra);
// Moves past one description; false (Error line, stream unmoved) when it
// does not fit.
bool SkipTextureDescription(StreamBuffer* stream);

}  // namespace orvix::glrender
