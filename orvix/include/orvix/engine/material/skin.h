#pragma once
// The old-style material: a named resource that says which device shader
// draws a surface and which texture maps feed it, as a list of texture-map
// groups (slots may be empty). A skin is read from a skin script ("!!Q5SKIN",
// skin_script.h) or its binary twin (the script's file name with "b"
// appended, preferred when it exists), or filled by code. Its texture maps
// are texture-map scripts read through the virtual file system, or light
// maps ("$LM-" and a path) made on the device at once. Skins are shared by
// path through the object registry. Main (device) thread, except the source
// steps, which the resource loader may run on its threads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/engine/material/skin_view.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

namespace orvix::kernel {
class FileStream;
class KernelConfig;
class StreamBuffer;
}  // namespace orvix::kernel

namespace orvix::glrender {
class IRenderDevice;
class IShader;
}  // namespace orvix::glrender

namespace orvix::engine {

class Skin : public orvix::kernel::q5Resource, public OldSkinView {
 public:
  using Ref = orvix::utils::AutoRef<Skin>;
  using GroupRef = orvix::utils::AutoRef<orvix::glrender::TexMapGroup>;
  using GroupList = std::vector<GroupRef>;

  // Longest composed path of createSkin, without its terminator.
  static constexpr size_t kMaxPathLength = 259;
  // A binary skin's name is shorter than this.
  static constexpr uint32_t kNameLengthLimit = 261;
  // A layer name of a light map: this, then the map's path.
  static constexpr std::string_view kLightMapPrefix = "$LM-";

  Skin() = default;
  ~Skin() override;
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  // The skin of a path, shared: a file name beginning with "/" as it is,
  // else the directory and the name ("/" between them unless the directory
  // ends in one), else the name made full against the current directory;
  // a last "b" or "B" is dropped, so the binary twin names the same skin.
  // A new skin is handed to the resource loader. Null for a missing name,
  // a path longer than kMaxPathLength (Error line) or when no "Skin" can be
  // made. The device is only used during the call.
  static Ref createSkin(orvix::glrender::IRenderDevice* device, const char* directory,
                        const char* fileName, uint32_t textureFlags, uint32_t textureOptionA,
                        uint32_t textureOptionB);

  // Resource steps. openSource prefers the binary twin; loadToDevice reads
  // the script or the binary form and starts the texture step.
  bool canLoadAsync() override { return true; }
  bool openSource() override;
  bool loadToDevice() override;
  // Not ready while the resource is not on the device (the state is then
  // the resource's); afterwards the texture step is polled until it ends.
  bool checkLoaded() override;
  // checkLoaded, then the state: 3 ready, 4 failed, other values loading.
  uint32_t updateLoadState();
  uint32_t state() const { return state_; }

  // The group of a slot, null for an empty one; the index must be below
  // the count.
  orvix::glrender::TexMapGroup* getTexMapGroup(uint32_t index) const {
    return groups_[index].get();
  }
  uint32_t getTexMapGroupCount() const { return static_cast<uint32_t>(groups_.size()); }
  const GroupList& texMapGroups() const { return groups_; }
  // Fewer slots than now: every group goes and count empty slots stay. More:
  // the groups stay and each new slot gets a new empty group.
  void setTexMapGroupCount(uint32_t count);
  void setTexMapGroup(uint32_t index, GroupRef group);
  void clearTexMapGroup(uint32_t index);
  void setShaderName(const char* name) { shaderName_ = name ? name : ""; }
  const char* getShaderName() const { return shaderName_.c_str(); }
  // The next poll binds what code changed since the texture step ended.
  void resetTextureStep() { texturesDone_ = false; }

  // The folder texture maps and light maps are placed in: the resource's
  // directory, or the folder part of the path it was opened by when the
  // file system gave none.
  std::string directory() const;
  const std::string& nameText() const { return nameText_; }
  void setNameText(const char* name) { nameText_ = name ? name : ""; }
  const std::string& secondText() const { return secondText_; }
  uint32_t textureFlags() const { return textureFlags_; }
  uint32_t textureOptionA() const { return textureOptionA_; }
  uint32_t textureOptionB() const { return textureOptionB_; }
  void setTextureFlags(uint32_t flags, uint32_t optionA, uint32_t optionB);

  // The binary body from the shader name's length on. Every length and
  // count is checked against the bytes left: a body that does not fit is
  // an Error line, false, and the skin unchanged.
  bool readBinary(orvix::kernel::StreamBuffer* stream);
  // A skin embedded in an old model file: a u32 length and the name, then
  // the body. The skin of that name when one exists (its body is read
  // past), else a new one filled from the body; ready either way. Null
  // (Error line) when the bytes do not fit.
  static Ref readFromModelStream(orvix::kernel::StreamBuffer* stream);

  // Old-skin view of the Skin2 material.
  const char* skinShaderName() const override { return shaderName_.c_str(); }
  const char* firstGroupLayerName(int layer) const override;

 private:
  friend class SkinTextureStep;
  void loadTextures(orvix::glrender::IRenderDevice* device);
  uint32_t finishTextures();
  void closePendingStreams();

  std::string nameText_;
  std::string openedPath_;
  std::string shaderName_;
  GroupList groups_;
  std::vector<std::vector<orvix::kernel::FileStream*>> pendingStreams_;
  bool texturesDone_ = false;
  bool uploadFailed_ = false;
  uint32_t state_ = 0;
  std::string secondText_;
  uint32_t textureFlags_ = 0;
  uint32_t textureOptionA_ = 0;
  uint32_t textureOptionB_ = 0;
};

// The configuration whose file search places light maps ("texmap") and
// shader files ("shader"); the scene installs the engine configuration.
// Without one no light map is found and shader names are only composed.
void SetSkinFileSearch(orvix::kernel::KernelConfig* config);
orvix::kernel::KernelConfig* GetSkinFileSearch();

// The device's shader of that name, read first from "<name>.shader" (placed
// by the file search below the directory) when the device has none. Null,
// with an Info line, when the file cannot be found, opened or read.
orvix::glrender::IShader* loadShader(orvix::glrender::IRenderDevice* device, const char* directory,
                                     const char* name);
// Loads every "*.shader" file of a directory of the virtual file system.
void loadShadersInDirectory(orvix::glrender::IRenderDevice* device, const char* directory);

}  // namespace orvix::engine
