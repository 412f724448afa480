#pragma once
// Texture maps: how one texture layer of a pass is fed. A map names the
// texture it samples (one file, a sequence played as an animation, a shared
// normalization cube or none), how often it steps (by rendered frames or by
// milliseconds), its addressing, filtering and coordinate generation, and an
// optional animated coordinate transform. Textures are looked up by name
// lazily; when the device has none, the map fetches the texture script
// "<name>.texture" through the virtual file system and lets the device build
// it once the stream has arrived. Maps are made by the device's texture-map
// registry by class name and live on the rendering thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvix/glrender/binary_form.h"
#include "orvix/glrender/device_objects.h"
#include "orvix/glrender/dynamic_transform.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"

namespace orvix::kernel {
class FileStream;
}

namespace orvix::glrender {

enum TexMapUpdate : uint32_t { TEXMAP_UPDATE_FRAME = 0, TEXMAP_UPDATE_TIME = 1 };

enum TexCoordSource : uint32_t {
  TEXCOORD_IDENTITY = 0,
  TEXCOORD_OBJECTSPACE = 1,
  TEXCOORD_EYESPACE = 2,
  TEXCOORD_SPHEREMAP = 3,
  TEXCOORD_REFLECTIONMAP = 4,
  TEXCOORD_NORMALMAP = 5,
  TEXCOORD_USETEX1 = 6,
};

// Load states a map reports (those of kernel resources).
enum : uint32_t { TEXMAP_LOADING = 1, TEXMAP_READY = 3, TEXMAP_FAILED = 4 };

// The common part of every kind.
class TexMap : public ITexMap {
 public:
  TexMap(TexMapType kind, const char* className);
  ~TexMap() override;

  // Binary record (little-endian): read takes the fields after the name,
  // write puts out the whole record. The kinds add their part.
  virtual void read(StreamBuffer* stream, uint32_t loadOptions);
  virtual void write(q5File* file);
  // Steps the map for a time in milliseconds; start (when not 0) sets the
  // origin of the elapsed time. True when something changed.
  virtual bool Update(uint32_t time, uint32_t start);
  // Binds the current texture on the device's active layer: 1 bound, 0 no
  // texture (-1 for a cube map that cannot be made).
  virtual int Bind() = 0;
  virtual void Reset();
  // The text form, "!!Q5TM" first: returns its length plus one whatever
  // size is; copies as much as fits (always zero-terminated when size > 0).
  virtual uint32_t WriteToText(char* buffer, uint32_t size) = 0;
  // The texture to sample now (no reference added); null when none.
  virtual ITexture* GetTexture() = 0;
  virtual void SetTexture(orvix::utils::AutoRef<ITexture> texture) {}
  virtual bool Advance(uint32_t elapsed) { return false; }
  virtual uint32_t UpdateLoadState() { return TEXMAP_READY; }

  // The maps read from a record: one record, or null with an Error line
  // and the stream unmoved when it is damaged or longer than the bytes
  // left; a record of a name the device already knows gives the known map
  // and is skipped. Without a device "$RenderDevice" the record is skipped.
  static orvix::utils::AutoRef<ITexMap> ReadTexMap(StreamBuffer* stream, const char* directory,
                                                   uint32_t loadOptions);
  // Moves past one record; false (Error line, no move) when it is damaged.
  static bool seek(StreamBuffer* stream);

  void SetDirectory(const char* directory) { directory_ = directory ? directory : ""; }
  const std::string& GetDirectory() const { return directory_; }
  const char* GetName() const { return name_.c_str(); }
  IRenderDevice* GetDevice() const { return device_.get(); }
  TexMapType GetKind() const { return kind_; }
  // The texture-script path of a texture name: itself when it begins with
  // "/", else the directory, the name and ".texture".
  std::string ScriptPath(const char* textureName) const;

  // The fields, for the readers and writers of the text form and passes.
  uint32_t update = TEXMAP_UPDATE_FRAME;
  uint32_t interval = 1;
  uint32_t lastFrame = 0;
  uint32_t lastTime = 0;
  uint32_t startTime = 0;
  uint32_t address[3] = {WRAP_REPEAT, WRAP_REPEAT, WRAP_REPEAT};
  uint32_t minFilter = FILTER_LINEAR;
  uint32_t magFilter = FILTER_LINEAR;
  uint32_t coordSource = TEXCOORD_IDENTITY;
  float texGenPlanes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  bool mipmap = true;
  bool anisotropic = true;
  bool animatedTransform = false;
  bool projected = false;
  bool useWorldRotation = true;
  DynamicTransform transform;
  orvix::math::Matrix44f currentMatrix;
  orvix::math::Matrix44f projectionMatrix;
  uint32_t loadState = 0;
  // The texture-flag overrides in force when the map was made.
  uint32_t flagsOn = 0;
  uint32_t flagsOff = 0;

 protected:
  // Device and name of the initialisers.
  void Init(IRenderDevice* device, const char* name);
  // The lookup by name on the device; null without a name or device.
  orvix::utils::AutoRef<ITexture> FindTexture(const char* textureName) const;
  // Opens the texture script of a name (null without a name or on failure).
  orvix::kernel::FileStream* OpenScript(const char* textureName) const;
  // The texture a ready script stream describes, built by the device inside
  // the brackets of the map's directory and flag overrides; the stream is
  // closed.
  orvix::utils::AutoRef<ITexture> BuildFromScript(orvix::kernel::FileStream* stream);
  // Closes every pending stream and empties the list.
  void DropPendingStreams();
  // Binds a texture on the device: 1, or 0 without texture or device.
  int BindTexture(ITexture* texture) const;
  // The common block's text, the kind lines and the closing lines.
  uint32_t FinishText(const std::string& kindLines, char* buffer, uint32_t size) const;

  std::vector<orvix::kernel::FileStream*> pendingStreams_;

 private:
  TexMapType kind_;
  std::string name_;
  std::string directory_;
  orvix::utils::AutoRef<IRenderDevice> device_;
};

// One texture named by file.
class INormalTexMap : public TexMap {
 public:
  INormalTexMap() : TexMap(TEXMAP_NORMAL, "INormalTexMap") {}
  ~INormalTexMap() override;
  bool InitTexMap(IRenderDevice* device, const char* name) override;
  void Init(IRenderDevice* device, const char* textureName, const char* name);

  void read(StreamBuffer* stream, uint32_t loadOptions) override;
  void write(q5File* file) override;
  int Bind() override;
  uint32_t WriteToText(char* buffer, uint32_t size) override;
  ITexture* GetTexture() override;
  void SetTexture(orvix::utils::AutoRef<ITexture> texture) override;
  uint32_t UpdateLoadState() override;
  virtual void SetTextureName(const char* name);

  const char* GetTextureName() const { return textureName_ ? textureName_.get() : nullptr; }
  bool IsTexturePending() const { return texturePending_; }

 private:
  void LookUp();

  std::unique_ptr<char[]> textureName_;
  orvix::utils::AutoRef<ITexture> texture_;
  bool texturePending_ = false;
};

// A sequence of textures, each shown for its interval.
class IAnimatedTexMap : public TexMap {
 public:
  struct Frame {
    std::unique_ptr<char[]> textureName;
    uint32_t interval = 0;
    orvix::utils::AutoRef<ITexture> texture;
    bool pending = false;
  };

  IAnimatedTexMap() : TexMap(TEXMAP_ANIMATED, "IAnimatedTexMap") {}
  ~IAnimatedTexMap() override;
  bool InitTexMap(IRenderDevice* device, const char* name) override;

  void read(StreamBuffer* stream, uint32_t loadOptions) override;
  void write(q5File* file) override;
  int Bind() override;
  void Reset() override { currentFrame_ = 0; }
  uint32_t WriteToText(char* buffer, uint32_t size) override;
  ITexture* GetTexture() override;
  bool Advance(uint32_t elapsed) override;
  uint32_t UpdateLoadState() override;
  virtual void SetTextureName(uint32_t frame, const char* name);
  virtual void SetTexture(uint32_t frame, orvix::utils::AutoRef<ITexture> texture);
  virtual void SetInterval(uint32_t frame, uint32_t milliseconds);
  virtual void SetFrameCount(uint32_t count);
  using TexMap::SetTexture;

  // A frame's texture, looked up first while the frame is pending; null
  // for a frame out of range.
  ITexture* GetFrameTexture(uint32_t frame);
  uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames_.size()); }
  const Frame& GetFrame(uint32_t frame) const { return frames_[frame]; }
  uint32_t GetCurrentFrame() const { return currentFrame_; }
  void SetCurrentFrame(uint32_t frame) { currentFrame_ = frame; }
  uint32_t GetTotalInterval() const { return totalInterval_; }

 private:
  void LookUp(Frame& frame);

  std::vector<Frame> frames_;
  uint32_t currentFrame_ = 0;
  uint32_t totalInterval_ = 0;
};

// A generated cube of unit directions, one texture per size for the
// whole process.
class INormalizationCubeMap : public TexMap {
 public:
  INormalizationCubeMap() : TexMap(TEXMAP_NORMALIZATION_CUBE, "INormalizationCubeMap") {}
  bool InitTexMap(IRenderDevice* device, const char* name) override;
  void Init(IRenderDevice* device, const char* name, uint32_t size);
  // The edge of the cube in texels; 0 gives the default, 256.
  void SetSize(uint32_t size) { size_ = size == 0 ? kDefaultSize : size; }

  int Bind() override;
  uint32_t WriteToText(char* buffer, uint32_t size) override;
  ITexture* GetTexture() override;
  // The index of the shared texture of this size, made when missing; -1
  // when the device cannot make or fill it.
  int RealizeTexture();
  uint32_t GetSize() const { return size_; }

  // The shared textures (tests reset it between devices).
  static void ClearSharedCubes();
  static size_t SharedCubeCount();

 private:
  static constexpr uint32_t kDefaultSize = 256;
  uint32_t size_ = kDefaultSize;
};

// A map without texture, kept for light-map skins.
class ILightingTexMap : public TexMap {
 public:
  ILightingTexMap();
  bool InitTexMap(IRenderDevice* device, const char* name) override;
  int Bind() override { return 0; }
  uint32_t WriteToText(char* buffer, uint32_t size) override;
  ITexture* GetTexture() override { return nullptr; }
};

// Registers the four kinds and TexMapGroup with the object factory.
bool RegisterTexMapClasses();

}  // namespace orvix::glrender
