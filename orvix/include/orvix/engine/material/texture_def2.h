#pragma once
// Where a pass stage's texture comes from (files, the drawing node, a
// texture map, a named device texture, nothing), how its device textures
// are made, how an animated sequence advances, and how its coordinates are
// generated and transformed.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/glrender/dynamic_transform.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {

class MaterialSource;

enum GETTEXTURE_MODE : int32_t {
  GETTEXTURE_FILES = 0,
  GETTEXTURE_SOURCE_NODE = 1,
  GETTEXTURE_TEXMAP_TEXTURES = 2,
  GETTEXTURE_TEXMAP_BY_NAME = 3,
  GETTEXTURE_NONE = 4,
};

// The longest texture path a file name may resolve to against its folder.
constexpr uint32_t kMaxTexturePath = 260;

// The frame interval in milliseconds that animations and scrolling advance
// by (null: the kernel's). Tests set their own.
using FrameIntervalSource = uint32_t (*)();
void SetFrameIntervalSource(FrameIntervalSource source);
uint32_t MaterialFrameInterval();

class TextureDef2 {
 public:
  using Matrix44f = orvix::math::Matrix44f;
  using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;

  TextureDef2();
  // Every field; the device textures are shared (one more reference each).
  TextureDef2(const TextureDef2& other);
  TextureDef2& operator=(const TextureDef2& other);
  // Hands the device textures back first.
  ~TextureDef2();

  // Script methods.
  void addFile(const char* name);
  void addAnimFiles(int32_t interval, const char* names);
  void copyFrom(const TextureDef2* other);
  void copyFromTexmap(const char* mapName);
  void setTransform(float a, float b, float c, float d, float e, float f);
  bool ifEnableTransform() const { return _nTransformFlag != 0; }

  // Takes over a texture map's textures and settings (null: defaults).
  void copyFromTexMap(orvix::glrender::TexMap* map);
  // Load state: 3 ready, 4 failed, 0 to 2 (or 1 waiting for a source) not
  // yet. Every call also advances the animation (once per frame tick).
  uint32_t loadToDevice(orvix::glrender::IRenderDevice* device, MaterialSource* source,
                        const char* folder);
  // Advances the animation and the texture matrix once per frame tick.
  void update();
  // Hands every texture back to "$RenderDevice" and empties the list.
  void releaseTextures();

  // The texture of the current frame (null when none yet).
  orvix::glrender::ITexture* currentTexture() const;
  // The texture matrix in effect, read whole (the draw thread reads it while
  // the main thread updates it).
  Matrix44f currentMatrix() const;
  void setCurrentMatrix(const Matrix44f& matrix);

  int32_t _texturePriority = 0;
  std::vector<std::string> _files;
  std::vector<TextureRef> _textures;
  int32_t _nGetTextureMode = GETTEXTURE_FILES;
  int32_t _nType = 1;
  int32_t _nDesireFormat = -1;
  bool _bAnimate = false;
  int32_t _nAniInterval = 100;
  std::vector<int32_t> _frameIntervals;
  int32_t _frameTime = 0;
  int32_t _frame = 0;
  bool _bMipmap = true;
  bool _bCompressed = false;
  bool _bNormalMap = false;
  bool _bBumpMapping_HeightMap = false;
  int32_t _nAddressMode = 0;
  int32_t _nFilterMin = 1;
  int32_t _nFilterMag = 1;
  int32_t _nFilterMip = 1;
  bool _bAnisotropic = true;
  bool _bEnableProjective = false;
  bool _bEnableCubemapMatrixTracking = false;
  orvix::math::Vector4f _v4CoordPlaneS{1, 0, 0, 0};
  orvix::math::Vector4f _v4CoordPlaneT{0, 1, 0, 0};
  orvix::math::Vector4f _v4CoordPlaneR{0, 0, 1, 0};
  orvix::math::Vector4f _v4CoordPlaneQ{0, 0, 0, 1};
  int32_t _nTransformFlag = 0;
  uint32_t _nTexTransSource = 0;
  int32_t _nTextureCoordIndex = 0;
  Matrix44f _matTexTransManual;
  orvix::glrender::DynamicTransform _AutoTransform;
  bool _loaded = false;
  int32_t _lastUpdateTime = 0;

 private:
  void copyFields(const TextureDef2& other);
  void resetToDefaults();
  uint32_t loadNamedDeviceTextures(orvix::glrender::IRenderDevice* device);
  uint32_t loadFiles(orvix::glrender::IRenderDevice* device, const char* folder);
  uint32_t loadCubeMap(orvix::glrender::IRenderDevice* device, const char* folder);
  void advanceTransform(uint32_t intervalMs);

  mutable std::mutex matrixLock_;
  Matrix44f _currentMatrix;
};

}  // namespace orvix::engine
