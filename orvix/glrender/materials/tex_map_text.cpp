// The text form of every texture-map kind ("!!Q5TM"), and the hook that
// holds its reader.
#include <string>

#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/logger.h"
#include "text_numbers.h"

namespace orvix::glrender {

namespace {

// One hook for the whole program, null until a reader is set.
TexMapTextReader textReader = nullptr;

// The word of an enumerated value; the number itself for a value without
// one (no reader makes such a value).
std::string Word(uint32_t value, std::initializer_list<const char*> words) {
  // The value is the position in the list, so the order of the words is part of the format. A
  // value equal to the list's size already falls through to the number.
  if (value < words.size()) return words.begin()[value];
  return std::to_string(value);
}

std::string WrapWord(uint32_t mode) {
  // Mode 0 is REPEAT and mode 2 is CLAMPTOEDGE; new words can only go at the end.
  return Word(mode, {"REPEAT", "CLAMP", "CLAMPTOEDGE", "CLAMPTOBORDER", "MIRROREDREPEAT"});
}

std::string FilterWord(uint32_t mode) {
  return Word(mode, {"NEAREST", "LINEAR", "NEAREST_MIPMAP_NEAREST", "LINEAR_MIPMAP_NEAREST",
                     "NEAREST_MIPMAP_LINEAR", "LINEAR_MIPMAP_LINEAR"});
}

const char* Truth(bool value) { return value ? "TRUE" : "FALSE"; }

void AppendTrack(std::string& out, const DynamicFloat& channel) {
  out += "\t\t\t\t{\n\t\t\t\t\ttype = ";
  // The cast turns a negative type into a huge number, which fails the range check instead of
  // indexing before the list.
  out += Word(static_cast<uint32_t>(channel.GetInterpType()), {"STEP", "LINEAR", "SPLINE"});
  out += "\n\t\t\t\t\trepeat = ";
  out += Word(static_cast<uint32_t>(channel.GetRepeatMode()), {"LOOPED", "CLAMPED", "IDENTITY"});
  out += "\n\t\t\t\t\tkeypoints = (\n";
  for (int i = 0; i < channel.GetKeyCount(); ++i) {
    const auto& key = channel.GetKey(i);
    // Key times are whole thousandths and are written as units: 1500 becomes 1.5.
    out += "\t\t\t\t\t\t(" + FormatFloat(static_cast<float>(key.time) / 1000.0f) + ", " +
           FormatFloat(key.value) + ")";
    // The comma separates and does not end, so the last key has none; a track without keys leaves
    // an empty list.
    out += i + 1 < channel.GetKeyCount() ? ",\n" : "\n";
  }
  out += "\t\t\t\t\t)\n\t\t\t\t}\n";
}

void AppendTransform(std::string& out, const DynamicTransform& transform) {
  out += "\t\ttransform = {\n";
  for (int i = 0; i < transform.GetActionCount(); ++i) {
    const DynamicTransformAction& action = transform.GetAction(i);
    // An action that is not a DynamicVector still gets its named block, but with no tracks inside,
    // as the loop below tests this pointer first.
    const auto* channels = dynamic_cast<const DynamicVector*>(&action);
    const int type = action.GetType();
    // Whatever is neither scale nor rotation is written as a translation.
    out += type == DYNAMIC_SCALE      ? "\t\t\tscale {\n"
           : type == DYNAMIC_ROTATION ? "\t\t\trotation {\n"
                                      : "\t\t\ttranslation {\n";
    const int count = DynamicActionChannelCount(type);
    for (int c = 0; channels != nullptr && c < count; ++c) AppendTrack(out, (*channels)[c]);
    out += "\t\t\t}\n";
  }
  out += "\t\t}\n";
}

// Null becomes an empty pair of quotes, since a std::string may not be built from null.
std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

}  // namespace

// Replaces the previous reader; passing null removes it.
void SetTexMapTextReader(TexMapTextReader reader) { textReader = reader; }

TexMapTextReader GetTexMapTextReader() { return textReader; }

// Builds the frame the kinds share: a first block of common settings, then a second block holding
// kindLines, which must bring its own tabs and line ends. Texture planes, matrices, projected and
// useWorldRotation do not appear in the text, though the binary record holds them.
uint32_t TexMap::FinishText(const std::string& kindLines, char* buffer, uint32_t size) const {
  // Must come before the update line, which writes TIME for whatever is not FRAME and would hide a
  // bad value.
  if (update > TEXMAP_UPDATE_TIME) {
    orvix::kernel::LogInfo("[IAnimatedTexMap::WriteToText] Invalid TexMap update method: %d.\n",
                           update);
    return 0;
  }
  std::string out = "!!Q5TM\nTexMap " + Quoted(name_.c_str()) + " {\n\t{\n";
  out += update == TEXMAP_UPDATE_FRAME ? "\t\tupdate = FRAME\n" : "\t\tupdate = TIME\n";
  out += "\t\tinterval = " + std::to_string(interval) + "\n";
  out += "\t\tcoordsrc = " +
         Word(coordSource, {"IDENTITY", "OBJECTSPACE", "EYESPACE", "SPHEREMAP", "REFLECTIONMAP",
                            "NORMALMAP", "USETEX1"}) +
         "\n";
  out += "\t\taddress = (" + WrapWord(address[0]) + ", " + WrapWord(address[1]) + ", " +
         WrapWord(address[2]) + ")\n";
  out += "\t\tfilter = (" + FilterWord(minFilter) + ", " + FilterWord(magFilter) + ")\n";
  out += std::string("\t\tmipmap = ") + Truth(mipmap) + "\n";
  out += std::string("\t\tanisotropic = ") + Truth(anisotropic) + "\n";
  // The block is left out altogether for a map without an animated transform.
  if (animatedTransform) AppendTransform(out, transform);
  out += "\t}\n\t{\n" + kindLines + "\t}\n}\n";
  // The text is complete before the buffer is touched; PutText alone deals with the buffer and its
  // size, and its result is returned.
  return PutText(out, buffer, size);
}

uint32_t INormalTexMap::WriteToText(char* buffer, uint32_t size) {
  // Only the name is written, not the texture's description; a map without a name gives an empty
  // string.
  return FinishText("\t\ttype = NORMAL\n\t\ttexture = " + Quoted(GetTextureName()) + "\n", buffer,
                    size);
}

uint32_t IAnimatedTexMap::WriteToText(char* buffer, uint32_t size) {
  std::string lines = "\t\ttype = ANIMATED\n\t\ttextures = (\n";
  for (size_t i = 0; i < frames_.size(); ++i) {
    // One pair per frame, name first and then its own interval, such as ("fire1", 100). Unlike the
    // binary writer, this does not look the frame's texture up first.
    lines += "\t\t\t(" + Quoted(frames_[i].textureName.get()) + ", " +
             std::to_string(frames_[i].interval) + ")";
    lines += i + 1 < frames_.size() ? ",\n" : "\n";
  }
  lines += "\t\t)\n";
  return FinishText(lines, buffer, size);
}

uint32_t INormalizationCubeMap::WriteToText(char* buffer, uint32_t size) {
  return FinishText(
      "\t\ttype = NCUBEMAP\n\t\tsize = " + std::to_string(static_cast<int32_t>(size_)) + "\n",
      buffer, size);
}

uint32_t ILightingTexMap::WriteToText(char* buffer, uint32_t size) {
  // This kind has no settings of its own, so its block is the type line alone.
  return FinishText("\t\ttype = LIGHTMAP\n", buffer, size);
}

}  // namespace orvix::glrender
