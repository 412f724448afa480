// The stored texture description: written by WriteDescription, read back
// (by finding or loading the texture) and skipped. Stored bytes come from
// outside, so a description is measured whole before anything is read.
#include <cstring>
#include <string>

#include "binary_io.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::glrender {

namespace {

// Saves a texture's description as length-prefixed texts and fixed-size fields, and turns such a
// description back into a texture. Both readers first walk the stored lengths against the bytes
// left, and move the stream only when the whole description fits. Reading then asks the render
// device for the name and loads the files only if no such texture is found; either way the stream
// ends just past the description.
constexpr const char* kLightMapPrefix = "$LM-";
// width, height, depth, current face, render flag, keep time
constexpr uint32_t kTailBytes = 21;
constexpr const char* kOrigin = "ReadTextureDescription";

// The length includes the terminator, so "abc" is stored as 4 and four bytes, and an empty text as
// 1 and a single zero byte.
void writeText(q5File* file, const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size() + 1);
  binary::WriteValue(file, length);
  binary::Write(file, text.c_str(), length);
}

std::string withDdsExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot) + ".dds";
}

// The byte offsets of the parts of one description, measured against the
// bytes left.
struct DescriptionLayout {
  uint32_t nameLength = 0;
  uint32_t faceLength[6] = {};
  uint64_t size = 0;
};

bool measureText(binary::Extent& extent, uint32_t& length) {
  int32_t stored = 0;
  if (!extent.readInt(stored)) return false;
  length = static_cast<uint32_t>(stored);
  return extent.skip(length);
}

bool measure(const StreamBuffer& stream, DescriptionLayout& layout) {
  binary::Extent extent(stream);
  // The 4 bytes after the name are the type flags.
  if (!measureText(extent, layout.nameLength) || !extent.skip(4)) return false;
  for (uint32_t& length : layout.faceLength)
    if (!measureText(extent, length)) return false;
  // The 21 bytes are four 4-byte integers, one byte for the render flag and 4 for the keep time.
  if (!extent.skip(kTailBytes)) return false;
  layout.size = extent.used();
  return true;
}

// A stored text of the measured length; a missing terminator is supplied.
std::string takeText(StreamBuffer* stream) {
  // The length is not checked again, so measure must have accepted the description first. The text
  // is cut at its first zero byte, but the stream still moves on by the full length.
  const uint32_t length = binary::Take<uint32_t>(stream);
  std::string text(length, '\0');
  if (length > 0) stream->read(text.data(), length);
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string inDirectory(const std::string& file, const char* directory) {
  // An empty name stays empty, so an unnamed face does not become the bare directory. "a.dds" in
  // "tex" gives "tex/a.dds".
  if (file.empty() || file[0] == '/' || directory == nullptr || directory[0] == '\0') return file;
  const char last = directory[std::strlen(directory) - 1];
  const char* separator = (last == '/' || last == '\\') ? "" : "/";
  return std::string(directory) + separator + file;
}

}  // namespace

// Saving changes the texture itself. A light map drops everything up to and including its prefix,
// so "map$LM-3.tga" becomes "3.dds" as both name and first face, and named faces keep their new
// extension too.
void ITexture::WriteDescription(q5File* file) {
  const size_t lightMap = name_.find(kLightMapPrefix);
  if (lightMap != std::string::npos) {
    name_ = withDdsExtension(name_.substr(lightMap + std::strlen(kLightMapPrefix)));
    faceNames_[0] = name_;
  }
  writeText(file, name_);
  binary::WriteValue(file, typeFlags_);
  for (std::string& face : faceNames_) {
    if (!face.empty()) face = withDdsExtension(face);
    writeText(file, face);
  }
  const uint32_t size[4] = {width_, height_, depth_, currentFace_};
  binary::Write(file, size, sizeof(size));
  binary::WriteBool(file, renderActive_);
  binary::WriteValue(file, keepSeconds_);
}

bool SkipTextureDescription(StreamBuffer* stream) {
  DescriptionLayout layout;
  if (!measure(*stream, layout)) return binary::Refuse("SkipTextureDescription", *stream);
  // Measuring left the stream position alone, so this relative seek covers the whole description.
  stream->seek(static_cast<int32_t>(layout.size), 1);
  return true;
}

orvix::utils::AutoRef<ITexture> ReadTextureDescription(StreamBuffer* stream, const char* directory,
                                                       uint32_t extra) {
  DescriptionLayout layout;
  if (!measure(*stream, layout)) {
    binary::Refuse(kOrigin, *stream);
    return nullptr;
  }
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<IRenderDevice*>(object.get());
  if (device == nullptr) return nullptr;
  const std::string name = takeText(stream);
  if (orvix::utils::AutoRef<ITexture> found = device->FindTexture(name.c_str())) {
    // The name and its 4-byte length are already consumed: of 100 bytes with a name length of 10,
    // 86 remain to be skipped.
    stream->seek(static_cast<int32_t>(layout.size - 4 - layout.nameLength), 1);
    return found;
  }
  const uint32_t flags = binary::Take<uint32_t>(stream);
  TextureLoadParams params = LoadParamsFromFlags(flags, extra);
  TextureFiles& files = *params.files;
  std::string faces[6];
  // All six texts are taken even when only the first is used, which keeps the stream in step for
  // the tail.
  for (std::string& face : faces) face = inDirectory(takeText(stream), directory);
  if (flags & TEXTURE_CUBEMAP) {
    for (int face = 0; face < 6; ++face) files.faces[face] = faces[face];
  } else {
    files.file = faces[0];
  }
  // The saved size, face, render flag and keep time are passed over and not applied to the loaded
  // texture.
  stream->seek(static_cast<int32_t>(kTailBytes), 1);
  orvix::utils::AutoRef<ITexture> texture = device->LoadTexture(name.c_str(), &params);
  if (texture) texture->setPath(directory);
  return texture;
}

}  // namespace orvix::glrender
