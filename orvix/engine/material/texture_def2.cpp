// Texture definitions: fields, copies, the script methods, texture-map
// take-over and the per-frame update of the animation and texture matrix.
#include "orvix/engine/material/texture_def2.h"

#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexture;
using orvix::glrender::TexMap;

namespace {

FrameIntervalSource g_frameIntervalSource = nullptr;

// Null when no object has that name or when the object is not a render device.
orvix::utils::AutoRef<IRenderDevice> findRenderDevice() {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  return orvix::utils::AutoRef<IRenderDevice>(dynamic_cast<IRenderDevice*>(object.get()));
}

}  // namespace

void SetFrameIntervalSource(FrameIntervalSource source) { g_frameIntervalSource = source; }

// An installed source takes the place of the kernel's frame interval; setting it to null brings
// the kernel's value back.
uint32_t MaterialFrameInterval() {
  return g_frameIntervalSource ? g_frameIntervalSource() : q5Kernel_GetFrameInterval();
}

TextureDef2::TextureDef2() = default;

TextureDef2::TextureDef2(const TextureDef2& other) { *this = other; }

// The copy shares the textures by holding its own references to them, and it also takes over the
// loaded flag and the point reached in the animation.
TextureDef2& TextureDef2::operator=(const TextureDef2& other) {
  if (this == &other) return *this;
  // The old textures have to go through releaseTextures before the list is overwritten, or the
  // device would not get the shared ones back.
  releaseTextures();
  _texturePriority = other._texturePriority;
  _files = other._files;
  _textures = other._textures;
  copyFields(other);
  _AutoTransform = other._AutoTransform;
  // The other matrix is read as a copy under its own lock, which is free again before this
  // object's lock is taken. The two locks are never held together, so two definitions assigned to
  // each other cannot deadlock.
  setCurrentMatrix(other.currentMatrix());
  _loaded = other._loaded;
  _lastUpdateTime = other._lastUpdateTime;
  return *this;
}

TextureDef2::~TextureDef2() { releaseTextures(); }

// The fields from _nGetTextureMode to _matTexTransManual.
void TextureDef2::copyFields(const TextureDef2& other) {
  // The priority, files, textures, automatic transform, current matrix, loaded flag and last
  // update time are not covered here; callers that need them copy them separately.
  _nGetTextureMode = other._nGetTextureMode;
  _nType = other._nType;
  _nDesireFormat = other._nDesireFormat;
  _bAnimate = other._bAnimate;
  _nAniInterval = other._nAniInterval;
  _frameIntervals = other._frameIntervals;
  _frameTime = other._frameTime;
  _frame = other._frame;
  _bMipmap = other._bMipmap;
  _bCompressed = other._bCompressed;
  _bNormalMap = other._bNormalMap;
  _bBumpMapping_HeightMap = other._bBumpMapping_HeightMap;
  _nAddressMode = other._nAddressMode;
  _nFilterMin = other._nFilterMin;
  _nFilterMag = other._nFilterMag;
  _nFilterMip = other._nFilterMip;
  _bAnisotropic = other._bAnisotropic;
  _bEnableProjective = other._bEnableProjective;
  _bEnableCubemapMatrixTracking = other._bEnableCubemapMatrixTracking;
  _v4CoordPlaneS = other._v4CoordPlaneS;
  _v4CoordPlaneT = other._v4CoordPlaneT;
  _v4CoordPlaneR = other._v4CoordPlaneR;
  _v4CoordPlaneQ = other._v4CoordPlaneQ;
  _nTransformFlag = other._nTransformFlag;
  _nTexTransSource = other._nTexTransSource;
  _nTextureCoordIndex = other._nTextureCoordIndex;
  _matTexTransManual = other._matTexTransManual;
}

void TextureDef2::addFile(const char* name) {
  if (name != nullptr) _files.emplace_back(name);
}

// Splits the names at semicolons and drops empty ones, so "a;;b;" gives the two files a and b.
// Clearing the per-frame intervals makes update use the one interval for all frames. Null names
// leave an animated definition without files.
void TextureDef2::addAnimFiles(int32_t interval, const char* names) {
  _bAnimate = true;
  _nAniInterval = interval;
  _frameIntervals.clear();
  _files.clear();
  if (names == nullptr) return;
  std::string name;
  for (const char* c = names;; ++c) {
    // The terminating zero is handled like a separator, so the last name is stored before the loop
    // ends.
    if (*c == ';' || *c == '\0') {
      if (!name.empty()) _files.push_back(name);
      name.clear();
      if (*c == '\0') break;
    } else {
      name += *c;
    }
  }
}

// Takes over the description but not the textures, loaded flag, priority or current matrix, unlike
// assignment. With a null source the file list ends up empty and the other fields stay.
void TextureDef2::copyFrom(const TextureDef2* other) {
  _files.clear();
  if (other == nullptr || other == this) return;
  _files = other->_files;
  copyFields(*other);
  _AutoTransform = other->_AutoTransform;
}

// With a device the map is looked up and copied at once, and a name that finds no map resets the
// definition. Without one just the name is kept, in the mode that makes loadToDevice do the lookup
// later.
void TextureDef2::copyFromTexmap(const char* mapName) {
  orvix::utils::AutoRef<IRenderDevice> device = findRenderDevice();
  if (device) {
    orvix::utils::AutoRef<orvix::glrender::ITexMap> map =
        device->LookupTexMap(mapName ? mapName : "");
    copyFromTexMap(dynamic_cast<TexMap*>(map.get()));
    return;
  }
  _files.clear();
  if (mapName != nullptr) _files.emplace_back(mapName);
  _nGetTextureMode = GETTEXTURE_TEXMAP_BY_NAME;
}

// The values fill the first three used columns of two rows: a, b, c go to 0, 1, 3 and d, e, f to
// 4, 5, 7. Source 2 makes advanceTransform read c and f as speeds per second, and resetting the
// current matrix restarts the movement.
void TextureDef2::setTransform(float a, float b, float c, float d, float e, float f) {
  _nTransformFlag = 2;
  _nTexTransSource = 2;
  _matTexTransManual = Matrix44f();
  float* m = _matTexTransManual.data();
  m[0] = a;
  m[1] = b;
  m[3] = c;
  m[4] = d;
  m[5] = e;
  m[7] = f;
  setCurrentMatrix(Matrix44f());
}

void TextureDef2::resetToDefaults() {
  const TextureDef2 defaults;
  // These two settings outlive the reset, so they are saved before copyFields overwrites them.
  const bool compressed = _bCompressed;
  const bool tracking = _bEnableCubemapMatrixTracking;
  copyFields(defaults);
  _bCompressed = compressed;
  _bEnableCubemapMatrixTracking = tracking;
  _bMipmap = false;
  _files.clear();
  _frameIntervals.clear();
  releaseTextures();
  _AutoTransform.Clear();
  _matTexTransManual = Matrix44f();
  setCurrentMatrix(Matrix44f());
  _lastUpdateTime = 0;
}

// Rebuilds the definition from the map. Files and textures are filled in step, so one index serves
// both lists, and loadNamedDeviceTextures can look up a missing texture by the name beside it.
void TextureDef2::copyFromTexMap(TexMap* map) {
  if (map == nullptr) {
    resetToDefaults();
    return;
  }
  _nGetTextureMode = GETTEXTURE_TEXMAP_TEXTURES;
  _nType = 1;
  _bAnimate = false;
  _frameTime = 0;
  _frame = 0;
  _nDesireFormat = -1;
  _files.clear();
  _frameIntervals.clear();
  // The old textures have to go before the map's are added, because this call empties the whole
  // list.
  releaseTextures();
  if (map->GetKind() == orvix::glrender::TEXMAP_NORMAL) {
    auto* normal = static_cast<orvix::glrender::INormalTexMap*>(map);
    ITexture* texture = normal->GetTexture();
    const char* file = normal->GetTextureName();
    // A texture's own name comes first, then the file name stored in the map, then an empty
    // string, so there is an entry in either case.
    _files.emplace_back(texture ? texture->GetName() : (file ? file : ""));
    _textures.emplace_back(texture);
  } else if (map->GetKind() == orvix::glrender::TEXMAP_ANIMATED) {
    auto* animated = static_cast<orvix::glrender::IAnimatedTexMap*>(map);
    _bAnimate = true;
    for (uint32_t i = 0; i < animated->GetFrameCount(); ++i) {
      const auto& frame = animated->GetFrame(i);
      ITexture* texture = frame.texture.get();
      const char* file = frame.textureName.get();
      _files.emplace_back(texture ? texture->GetName() : (file ? file : ""));
      _textures.emplace_back(texture);
      // Every frame brings its own interval, which update prefers to the common _nAniInterval.
      _frameIntervals.push_back(static_cast<int32_t>(frame.interval));
    }
  }
  _nAddressMode = static_cast<int32_t>(map->address[0]);
  _nFilterMin = static_cast<int32_t>(map->minFilter);
  _nFilterMag = static_cast<int32_t>(map->magFilter);
  _nFilterMip = 1;
  _bMipmap = false;
  _bAnisotropic = map->anisotropic;
  _bNormalMap = _bBumpMapping_HeightMap = _bEnableProjective = false;
  _nTransformFlag = map->animatedTransform ? 2 : 0;
  _nTextureCoordIndex = static_cast<int32_t>(map->coordSource);
  // Bit 4 makes advanceTransform use _AutoTransform. A map with coordinate source 1 and an
  // animated transform gives 1 | 4 = 5; with coordinate source 0 it gives 4.
  _nTexTransSource = _nTextureCoordIndex != 0 ? 1 : 0;
  if (map->animatedTransform) _nTexTransSource |= 4;
  _matTexTransManual = Matrix44f();
  _AutoTransform = map->transform;
  setCurrentMatrix(Matrix44f());
  orvix::math::Vector4f* planes[4] = {&_v4CoordPlaneS, &_v4CoordPlaneT, &_v4CoordPlaneR,
                                      &_v4CoordPlaneQ};
  for (int i = 0; i < 4; ++i) {
    const float* p = map->texGenPlanes[i];
    *planes[i] = orvix::math::Vector4f(p[0], p[1], p[2], p[3]);
  }
}

void TextureDef2::releaseTextures() {
  if (_textures.empty()) return;
  orvix::utils::AutoRef<IRenderDevice> device = findRenderDevice();
  // Without a device nothing can be handed back, and the clear below just drops the references.
  if (device) {
    for (TextureRef& texture : _textures) {
      ITexture* held = texture.get();
      // A texture held here alone goes with this reference; one that others
      // hold too (the device's registry) is handed back to the device, which
      // frees it once nobody else does. Handing it back after the last
      // reference went would touch a destroyed texture.
      const bool shared = held != nullptr && held->getRefCount() > 1;
      texture.reset();
      if (shared) device->FreeTexture(held);
    }
  }
  _textures.clear();
}

ITexture* TextureDef2::currentTexture() const {
  if (_textures.empty()) return nullptr;
  // The cast turns a negative frame into a huge number, so it falls back to the first texture just
  // like a frame past the end.
  const size_t index = static_cast<size_t>(_frame) < _textures.size() ? _frame : 0;
  return _textures[index].get();
}

orvix::math::Matrix44f TextureDef2::currentMatrix() const {
  std::lock_guard<std::mutex> lock(matrixLock_);
  return _currentMatrix;
}

void TextureDef2::setCurrentMatrix(const Matrix44f& matrix) {
  std::lock_guard<std::mutex> lock(matrixLock_);
  _currentMatrix = matrix;
}

// Several callers may ask for an update in one frame; comparing the tick lets the animation and
// matrix move once per tick.
void TextureDef2::update() {
  const int32_t tick = static_cast<int32_t>(orvix::glrender::g_FrameTick);
  if (_lastUpdateTime == tick) return;
  _lastUpdateTime = tick;
  const uint32_t interval = MaterialFrameInterval();
  if (_bAnimate) {
    _frameTime += static_cast<int32_t>(interval);
    const size_t frame = static_cast<size_t>(_frame);
    const int32_t frameInterval =
        frame < _frameIntervals.size() ? _frameIntervals[frame] : _nAniInterval;
    // The interval must be exceeded, not just reached, and the surplus is dropped. With an
    // interval of 100 and steps of 40 the time runs 40, 80, 120; the third step changes the frame
    // and starts again from 0.
    if (_frameTime > frameInterval) {
      ++_frame;
      // Wraps by the number of textures, not files, so an empty texture list also gives frame 0.
      if (static_cast<size_t>(_frame) >= _textures.size()) _frame = 0;
      _frameTime = 0;
    }
  }
  if (_nTransformFlag != 0) advanceTransform(interval);
}

void TextureDef2::advanceTransform(uint32_t intervalMs) {
  Matrix44f current = currentMatrix();
  float* c = current.data();
  if (_nTexTransSource & 2) {
    const float seconds = static_cast<float>(intervalMs) * 0.001f;
    const float* manual = _matTexTransManual.data();
    // Offsets 3, 7 and 11 of the manual matrix are speeds per second, added to the offsets reached
    // so far. A speed of 0.5 over 20 ms adds 0.01. They must be computed before the assignment
    // below, because c points into the matrix it overwrites.
    const float x = manual[3] * seconds + c[3];
    const float y = manual[7] * seconds + c[7];
    const float z = manual[11] * seconds + c[11];
    current = _matTexTransManual;
    c[3] = x;
    c[7] = y;
    c[11] = z;
  }
  // This replaces the whole matrix, so when bits 2 and 4 are both set the automatic transform
  // wins.
  if (_nTexTransSource & 4) current = _AutoTransform.GetMatrix(_lastUpdateTime);
  // For these two coordinate indices the offsets are also written one column to the left, while
  // the originals stay in place.
  if (_nTextureCoordIndex == 0 || _nTextureCoordIndex == 6) {
    c[2] = c[3];
    c[6] = c[7];
  }
  setCurrentMatrix(current);
}

}  // namespace orvix::engine
