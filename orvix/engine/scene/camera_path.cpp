// Camera paths: their three tracks and copies.
#include "orvix/engine/camera_path.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstdlib>

#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// A new "Path" made through the object factory, holding its one reference.
utils::AutoRef<Path> newPath() {
  // The result is null when the factory cannot make the object, so callers test it before use.
  kernel::AutorefObject object = q5Kernel_CreateObject("Path");
  return utils::AutoRef<Path>(object);
}

void logNoRoot() {
  kernel::LogError("[Path::loadFromSource]: This camerapath is invalid. no root item.\r\n");
}

}  // namespace

bool CameraPath::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  // A missing stream or buffer is read as empty text, which has no root element, so the load fails
  // with the same log line as a broken file.
  if (stream == nullptr || stream->getBuffer() == nullptr) return readText(std::string());
  return readText(std::string(reinterpret_cast<const char*>(stream->getBuffer()), stream->size()));
}

// Tracks are read straight into the members, so when a later track fails, those read before it
// keep their new content.
bool CameraPath::readText(const std::string& text) {
  TiXmlDocument document;
  kernel::ParseXmlText(document, text, "[Path::loadFromSource]camera path");
  if (kernel::XmlTextRefused(document)) return logNoRoot(), false;
  const TiXmlElement* root = document.FirstChildElement("path");
  if (root == nullptr) return logNoRoot(), false;
  const char* ignore = root->Attribute("ignoreparentrotation");
  // The value is read as a number: "1" sets the flag, while "0" or a word such as "true", which
  // atoi reads as 0, leaves it as it was.
  if (ignore != nullptr && std::atoi(ignore) != 0) ignoreParentRotation_ = true;
  for (const TiXmlElement* track = root->FirstChildElement(); track != nullptr;
       track = track->NextSiblingElement()) {
    const char* name = track->Value();
    // Names match in any letter case, and elements with other names are skipped.
    utils::AutoRef<Path>* slot = strcasecmp(name, "eye") == 0  ? &eye_
                                 : strcasecmp(name, "at") == 0 ? &target_
                                 : strcasecmp(name, "up") == 0 ? &up_
                                                               : nullptr;
    if (slot == nullptr) continue;
    const TiXmlElement* first = track->FirstChildElement();
    if (first == nullptr) {
      // Just the eye track must have keys. An empty "at" or "up" is passed over and its slot stays
      // as it was.
      if (slot != &eye_) continue;
      kernel::LogError("[Path::read]: This camerapath is invalid.There is no key in eye.\r\n");
      return false;
    }
    // A path that already exists is reused, so a Path is created just for a slot that is still
    // null.
    if (!*slot) *slot = newPath();
    if (!*slot) {
      kernel::LogError("[CameraPath::readText] cannot create a Path.\r\n");
      return false;
    }
    if (!(*slot)->readTrack(first)) return false;
  }
  return true;
}

CameraPath::CameraPath_ScriptInterface& CameraPath::CameraPath_ScriptInterface::instance() {
  // Built on the first call and shared from then on; the language makes this first construction
  // thread-safe.
  static CameraPath_ScriptInterface table;
  return table;
}

CameraPath::CameraPath_ScriptInterface::CameraPath_ScriptInterface()
    : ScriptInterfaceTable(&kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

// All three new paths are created and filled before any member changes, so a failure leaves this
// camera path as it was. Copying from itself works too, because the old tracks are read before
// they are replaced. Afterwards all three tracks exist, even where the source had none.
bool CameraPath::copyFrom(const CameraPath* source) {
  if (source == nullptr) return false;
  utils::AutoRef<Path> tracks[3] = {newPath(), newPath(), newPath()};
  // Plain pointers are enough here, since the source holds its tracks until the moves below.
  const Path* sources[3] = {source->eye_.get(), source->target_.get(), source->up_.get()};
  for (const utils::AutoRef<Path>& track : tracks) {
    if (track) continue;
    kernel::LogError("[CameraPath::copyFrom] cannot create a Path.\r\n");
    return false;
  }
  // A missing source track copies nothing: its new path stays empty.
  for (int i = 0; i < 3; ++i) tracks[i]->copyFrom(sources[i]);
  eye_ = std::move(tracks[0]);
  target_ = std::move(tracks[1]);
  up_ = std::move(tracks[2]);
  ignoreParentRotation_ = source->ignoreParentRotation_;
  return true;
}

}  // namespace orvix::engine
