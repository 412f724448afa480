#pragma once
// OpenGL textures: one texture object of target 1D, 2D, 3D or cube map,
// filled from memory in the engine's pixel formats, from image files
// decoded by the codecs (the source steps may run on a loader thread; the
// upload runs on the render thread), from DDS data, or from the frame
// buffer. TextureDDS is filled from a DDS file in memory; Pbuffer is a
// render target whose pixel buffer nothing creates, so it takes its
// "not created" paths.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/basic/image_codec.h"
#include "orvix/glrender/texture.h"

namespace orvix::kernel {
class FileStream;
}

namespace orvix::glrender {

class IGLTextureManager;
struct GLTextureCalls;
struct DDSLevelPlan;
struct ProcessorCopy;
struct ProcessorLevels;
struct LevelRect;

// Textures made with all of these flags (the atlas renderers' layer
// textures) keep their decoded level chain on the processor instead of
// uploading it; copies from them into a merge target (engine format 30)
// read that chain.
constexpr uint32_t kLayerSourceFlags = 0x280090;

class IGLTexture : public ITexture {
 public:
  IGLTexture();
  // Deletes the OpenGL texture and frees everything the faces still own.
  ~IGLTexture() override;
  // The last reference, dropped on a thread without the context (the main
  // thread while the render thread draws, a loader), goes to the manager,
  // which drops it on the context's thread: the texture dies where no draw
  // can be binding it. Elsewhere as for every resource.
  int32_t release() override;

  // The source steps: open each face's file (a same-named ".dds" file in
  // the file system is preferred) and decode it; no OpenGL call. A face
  // that does not decode fails the load.
  bool canLoadAsync() override { return true; }
  bool openSource() override;
  bool loadFromSource() override;
  // Uploads each face (or keeps the pixels of a keep-in-memory texture).
  bool loadToDevice() override;

  // The render-target bracket. With framebuffer objects a 2D texture is
  // drawn into directly, through a framebuffer with a depth buffer of its
  // size (so it may be larger than the window, and of a float format);
  // otherwise EndRender copies the back buffer into it.
  bool BeginRender() override;
  void EndRender() override;
  // Whether the bracket now open draws into the texture's framebuffer.
  bool RendersToFramebuffer() const { return drawingToFramebuffer_; }
  bool LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                    int32_t format) override;
  bool LoadTexImageFromDDS(const void* data, uint32_t size) override;
  bool UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                      int sx, int sy) override;
  bool UpdateTexImage(const void* pixels, int x, int y, int z, int width, int height, int depth,
                      int format) override;
  bool CopyTexImage(int format, int x, int y, int width, int height) override;
  bool CopySubTexImage(int xoffset, int yoffset, int x, int y, int width, int height) override;
  bool GetPixelFromSource(int* format, int* width, int* height, void** pixels) override;
  bool GetTexImage(int format, void* destination, int level) override;
  void SetFilter(int target, int mode) override;
  void SetWrapping(int axis, int mode) override;
  bool Bind() override;
  bool UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                           int sx, int sy, const float* colour, int mode) override;
  bool ReadDepthData(void*, int*, int*, int*) override { return false; }

  // What the manager sets.
  void SetGL(IGLTextureManager* manager, uint32_t name, uint32_t target);
  // The manager and target of a texture whose OpenGL name is made by its
  // first upload, on the thread that then holds the context: a texture may
  // be asked for on a thread without it (the main thread while the render
  // thread draws), where no name can be made.
  void SetGLDeferred(IGLTextureManager* manager, uint32_t target);
  // The manager is gone: the texture no longer calls it (nor OpenGL).
  void DetachManager() { manager_ = nullptr; }
  // Deletes a framebuffer and its depth buffer (either may be 0) on the
  // thread that holds the context.
  static void DeleteFramebufferNames(uint32_t framebuffer, uint32_t depthBuffer);
  void SetKeepInMemory(bool keep) { keepInMemory_ = keep; }
  uint32_t GetGLName() const { return glName_; }
  // The name is still to be made by the first upload.
  bool IsNameDeferred() const { return nameDeferred_; }
  uint32_t GetGLTarget() const { return glTarget_; }
  bool IsUploaded() const { return uploaded_; }
  // Makes the uploads and updates from memory that were asked for on a
  // thread without the context, in their order; on the context's thread
  // (the manager's bind runs it). They leave the texture bound. Whether
  // there were any.
  bool RunDeferredUploads();
  // The upload target: the current face's for a cube map (0, logged, for a
  // face above 5), else the texture's target.
  uint32_t GetFaceTarget();
  // The internal format of the last upload (0 before one).
  uint32_t GetInternalFormat() const { return internalFormat_; }

  // A mipmapped 2D render target keeps its smaller levels lazily: drawing
  // into it, a copy into it or an upload changes level 0 and marks the
  // chain stale, and the chain is made again only when the texture is
  // sampled with a minifying filter that reads levels (or a level below 0
  // is read back). Other textures build their levels with each change.
  bool HasLazyMipChain() const;
  bool IsMipChainStale() const { return mipChainStale_; }
  // Level 0 changed: marks the lazy chain stale; false for a texture
  // without one (whose levels are the caller's to build).
  bool MarkMipChainStale();
  // Makes the chain of a stale lazy texture again; the texture must be
  // bound on the active layer.
  void RefreshMipChain();
  // The minifying filter last set (a TextureFilterMode; OpenGL's default
  // reads levels) and whether it reads levels below 0.
  void NoteMinFilter(int mode) { minFilter_ = mode; }
  bool MinFilterReadsLevels() const { return minFilter_ >= 2 && minFilter_ <= 5; }
  // How many times the chain was made again (tests count it).
  uint32_t MipChainBuilds() const { return mipChainBuilds_; }

  // Merge targets (engine format 30: RGBA8 on OpenGL) and layer sources
  // keep their level chain on the processor. Copies between such textures
  // (UpdateTexImage and UpdateTexImageColor with a source texture) run on
  // these copies from any thread without an OpenGL call, and queue the
  // changed rectangles for the context's thread, which uploads them at the
  // texture's next bind (RunDeferredUploads).
  bool HasProcessorCopy() const { return processor_ != nullptr; }
  // A level of the processor copy as blue-first work pixels (a dropped
  // copy of a layer source is decoded again); false without one.
  bool ReadProcessorLevel(uint32_t level, std::vector<uint8_t>* pixels, uint32_t* width,
                          uint32_t* height);
  uint32_t GetProcessorLevelCount();

 protected:
  struct UploadRecord {
    const void* pixels;
    int32_t width, height, depth;
    uint32_t internalFormat, format;
    uint32_t type = 0x1401;  // GL_UNSIGNED_BYTE
  };
  struct Face {
    orvix::basic::ImageCodecRef codec;
    orvix::kernel::FileStream* stream = nullptr;
    orvix::basic::ImageCodecInfo info;
    std::vector<uint8_t> pixels;
    bool decoded = false;
  };

  // An upload (whole) or update from memory asked for where no context is
  // current, with a copy of its pixels.
  struct DeferredUpload {
    bool whole = false;
    uint32_t face = 0;
    int32_t x = 0, y = 0, z = 0, width = 0, height = 0, depth = 0;
    int32_t format = 0;
    std::vector<uint8_t> pixels;
  };

  const GLTextureCalls& gl() const;
  // Whether OpenGL calls made on this thread reach a context.
  bool contextHere() const;
  // Keeps the upload or update for RunDeferredUploads; false (logged as the
  // direct call logs) for a format OpenGL does not take.
  bool deferUpload(DeferredUpload upload, const void* pixels, const char* caller);
  bool updateNow(const void* pixels, int x, int y, int z, int width, int height, int depth,
                 int format);
  // The OpenGL name, made now for a texture whose name was deferred; false
  // (nothing made) where none can be made on this thread.
  bool ensureGLName();
  void upload(const UploadRecord& record);
  void setPackDefaults();
  // Mipmaps for an update or copy: automatic with the extension; otherwise
  // the warning and level 0 only.
  void prepareMipmaps(const char* warning);
  // Plans and uploads DDS data to the texture's name; logs a refusal when
  // asked to.
  bool uploadDDS(const void* data, uint32_t size, bool logRefusal);
  void uploadDDSLevels(const DDSLevelPlan& plan, const uint8_t* data);
  // Base level = the smaller of the manager's texture level and the last.
  void applyTextureLOD();
  uint32_t faceCount() const;
  void releaseFace(Face& face);
  // One face's file opened and decoded (the source steps' work).
  bool openFace(const std::string& file, Face& face);
  bool decodeFace(uint32_t index, Face& face);

  // The processor copy: a merge target made from its pixels, a layer
  // source from its decoded face; the chain now or decoded again.
  bool loadProcessorTarget(const void* pixels, uint32_t width, uint32_t height);
  bool keepLayerSourceLevels(Face& face);
  std::shared_ptr<ProcessorLevels> processorLevels();
  bool decodeLevelsFromFile(ProcessorLevels& chain);
  bool copyOnProcessor(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                       int sx, int sy, const float* colour, int mode, const char* caller);
  // Queued for the context's thread under the deferred lock.
  void queueProcessorUpload(bool whole, const std::vector<LevelRect>& changed);
  void runProcessorUploads(bool whole, const std::vector<std::vector<LevelRect>>& changed);

  uint32_t glName_ = 0;
  uint32_t glTarget_ = 0;
  // The name is still to be made, by the first upload.
  bool nameDeferred_ = false;
  IGLTextureManager* manager_ = nullptr;
  bool uploaded_ = false;
  // Uploads and updates waiting for the context's thread; the main thread
  // adds while the render thread draws.
  std::mutex deferredLock_;
  std::vector<DeferredUpload> deferred_;
  std::unique_ptr<ProcessorCopy> processor_;
  // Processor-copy uploads waiting: the whole chain, and changed rectangles
  // (one entry a level) in their order.
  bool processorWhole_ = false;
  std::vector<std::vector<LevelRect>> processorRects_;
  // Whether deferred_ may hold any: a bind finds none without the lock.
  std::atomic<bool> anyDeferred_{false};
  // Set while they are made: an update binds through the manager, whose
  // bind must not start on the later ones.
  bool runningDeferred_ = false;
  std::array<Face, 6> faces_;
  bool keepInMemory_ = false;
  uint32_t internalFormat_ = 0;
  // Levels of the last upload; set for textures loaded from files, whose
  // base level follows the manager's texture level.
  uint32_t loadedLevels_ = 0;
  bool fromFile_ = false;
  // Level 0 changed since the lazy chain was last made.
  bool mipChainStale_ = false;
  int minFilter_ = 4;  // GL_NEAREST_MIPMAP_LINEAR
  uint32_t mipChainBuilds_ = 0;

  friend class IGLTextureManager;

 private:
  // Makes (or remakes for a new size) and binds the framebuffer; false,
  // with nothing bound, where there is none or it is incomplete.
  bool bindFramebuffer();
  void deleteFramebuffer();

  uint32_t framebuffer_ = 0;
  uint32_t depthBuffer_ = 0;
  uint32_t framebufferWidth_ = 0;
  uint32_t framebufferHeight_ = 0;
  bool drawingToFramebuffer_ = false;
};

class TextureDDS : public IGLTexture {
 public:
  // Makes the texture's own OpenGL 2D texture and fills it from the DDS
  // data (all stored levels; levels past `size` get storage only). False
  // for a refused header or pixel format.
  bool LoadFromMemory(const void* data, uint32_t size);
  bool Bind() override;
  bool IsLoaded() const { return loaded_; }

 private:
  uint32_t headerWidth_ = 0;
  uint32_t headerHeight_ = 0;
  bool loaded_ = false;
  uint32_t ownName_ = 0;
};

class Pbuffer : public IGLTexture {
 public:
  bool BeginRender() override;
  void EndRender() override;
  void ActivateFace(uint32_t face) override;
  bool Bind() override;
  // A pixel buffer counts as created while its context word is set; nothing
  // here creates one.
  bool IsCreated() const { return record_.context != 0; }

 private:
  // The buffer's device context, handle and context, and the device
  // context and context to return to after rendering; all 0 until created.
  struct PixelBufferRecord {
    uintptr_t deviceContext, buffer, context, savedDeviceContext, savedContext;
  };
  PixelBufferRecord record_{};
  bool boundAsTexture_ = false;
};

// The twelve unpack and pack pixel-store values: row length, alignment,
// image height, skip rows, skip images, skip pixels, unpacking then packing.
struct PixelStoreRecord {
  int32_t values[12] = {};
};
// Read and set back with glGetIntegerv and glPixelStorei; the image-height
// and skip-image values only with three-dimensional textures.
void SavePixelStore(const GLTextureCalls& gl, PixelStoreRecord& record);
void RestorePixelStore(const GLTextureCalls& gl, const PixelStoreRecord& record);

// Saves the pixel store at construction and restores it at destruction.
class PixelStoreGuard {
 public:
  explicit PixelStoreGuard(const GLTextureCalls& gl) : gl_(gl) { SavePixelStore(gl_, record_); }
  ~PixelStoreGuard() { RestorePixelStore(gl_, record_); }
  PixelStoreGuard(const PixelStoreGuard&) = delete;
  PixelStoreGuard& operator=(const PixelStoreGuard&) = delete;

 private:
  const GLTextureCalls& gl_;
  PixelStoreRecord record_;
};

// The DDS loader of TextureDDS: at most min(size, bound) bytes are read.
bool LoadTextureDDS(TextureDDS* texture, const void* data, uint32_t size, uint32_t bound);

}  // namespace orvix::glrender
