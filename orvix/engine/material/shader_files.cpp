// Shader files (".shader") read into the render device by name, one at a
// time or every one of a folder.
#include <cstring>
#include <string>

#include "orvix/engine/material/skin.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::IShader;
using orvix::kernel::FileStream;

namespace {

// Finds shader text on disk and hands it to the render device, which builds the shader. loadShader
// asks the device first, then resolves a path through the shared skin file search or by plain
// joining, reads the stream and closes it again. loadShadersInDirectory scans one folder and calls
// loadShader for each matching file, so shaders the device already knows are not read twice.
constexpr const char* kShaderExtension = ".shader";
// Counts the characters of kShaderExtension without its terminator. The two must change together,
// since the folder scan cuts this many characters off a file name.
constexpr size_t kShaderExtensionLength = 7;

// The search's compose-only mode: an absolute name as it is, else the
// directory, a "/" unless it ends in one, and the name.
bool composeShaderPath(const char* directory, const std::string& file, std::string& path) {
  if (orvix::kernel::KernelConfig* search = GetSkinFileSearch())
    return search->seekFilePath("shader", directory, file.c_str(), path, false, false);
  // Without a search object, "fx" and "water.shader" give "fx/water.shader", while a null or empty
  // directory leaves the name relative to the current directory.
  if (file[0] == '/' || directory == nullptr || directory[0] == '\0') {
    path = file;
  } else {
    path = directory;
    if (path.back() != '/') path += '/';
    path += file;
  }
  return true;
}

}  // namespace

IShader* loadShader(IRenderDevice* device, const char* directory, const char* name) {
  if (device == nullptr || name == nullptr) return nullptr;
  // A shader the device finds under this name is returned before any path work, so a changed file
  // is not read again here.
  if (IShader* shader = device->LookupShader(name)) return shader;
  const std::string file = std::string(name) + kShaderExtension;
  std::string path;
  FileStream* stream = nullptr;
  orvix::kernel::KernelConfig* search = GetSkinFileSearch();
  if (search != nullptr &&
      search->seekFilePath("shader", directory, file.c_str(), path, false, true) && !path.empty()) {
    stream = q5Kernel_OpenStream(path.c_str(), 1, false, 0);
    // The path the search found could not be opened, so the composed path gets one more try. path
    // is overwritten, and the failure message below then names the last path tried.
    if (stream == nullptr && composeShaderPath(directory, file, path))
      stream = q5Kernel_OpenStream(path.c_str(), 1, false, 0);
  } else {
    if (!composeShaderPath(directory, file, path) || path.empty()) {
      orvix::kernel::LogInfo("[IShader *loadShader]%s NOT FOUND.\r\n", file.c_str());
      return nullptr;
    }
    stream = q5Kernel_OpenStream(path.c_str(), 1, true, 0);
  }
  if (stream == nullptr) {
    orvix::kernel::LogInfo("[IShader *loadShader]Open file <%s> failed.\r\n", path.c_str());
    return nullptr;
  }
  // Read to the end here, unless a loader thread already did.
  if (stream->getState() != orvix::kernel::STREAM_LOADED) stream->load();
  if (stream->getState() != orvix::kernel::STREAM_LOADED) {
    orvix::kernel::LogInfo("[IShader *loadShader]wait Openning file <%s> failed.\r\n",
                           path.c_str());
    q5Kernel_CloseStream(stream);
    return nullptr;
  }
  const uint8_t* bytes = stream->getBuffer();
  // The copy supplies the terminating zero that LoadShader's plain C string needs, as the stream
  // gives only bytes and a size. A null buffer becomes empty text.
  const std::string text(bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "",
                         bytes != nullptr ? stream->size() : 0);
  IShader* shader = device->LoadShader(text.c_str(), nullptr);
  q5Kernel_CloseStream(stream);
  return shader;
}

void loadShadersInDirectory(IRenderDevice* device, const char* directory) {
  if (directory == nullptr || !q5Kernel_IsDirectory(directory)) return;
  // Each push needs its pop at the end, so the loop must skip entries with continue and never
  // return early.
  q5Kernel_PushCurrentDirectory();
  q5Kernel_SetCurrentDirectory(directory);
  std::string folder = directory;
  if (folder.empty() || folder.back() != '/') folder += '/';
  uint32_t handle = 0;
  for (const char* entry = q5Kernel_FindFirstFile(directory, &handle); entry != nullptr;
       entry = q5Kernel_FindNextFile(handle)) {
    const std::string name = entry;
    if (name.size() < kShaderExtensionLength ||
        name.compare(name.size() - kShaderExtensionLength, kShaderExtensionLength,
                     kShaderExtension) != 0)
      continue;
    if (q5Kernel_IsDirectory((folder + name).c_str())) continue;
    // "water.shader" has 12 characters, so the first 5, "water", are passed on. loadShader appends
    // the extension again.
    const std::string shaderName = name.substr(0, name.size() - kShaderExtensionLength);
    loadShader(device, directory, shaderName.c_str());
  }
  if (handle != 0) q5Kernel_FindClose(handle);
  q5Kernel_PopCurrentDirectory();
}

}  // namespace orvix::engine
