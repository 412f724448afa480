#pragma once
// A camera's recorded flight ("CameraPath"): three paths for the eye, the
// target and the up vector (target and up may be missing) and whether the
// camera ignores its parent's rotation.
#include <string>

#include "orvix/engine/path.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class CameraPath : public kernel::q5Resource {
 public:
  class CameraPath_ScriptInterface;

  Path* getEyePath() const { return eye_.get(); }
  Path* getTargetPath() const { return target_.get(); }
  Path* getUpPath() const { return up_.get(); }
  // Each holds a reference of the new path and releases the old one;
  // setting the path already held changes nothing.
  void setEyePath(Path* path) { eye_ = path; }
  void setTargetPath(Path* path) { target_ = path; }
  void setUpPath(Path* path) { up_ = path; }
  bool getIgnoreParentRotation() const { return ignoreParentRotation_; }
  void setIgnoreParentRotation(bool ignore) { ignoreParentRotation_ = ignore; }

  // Makes three new "Path" objects the eye, target and up tracks, each a
  // copy of the source's (empty where the source has none), and copies the
  // flag. False, nothing changed, for no source or when the paths cannot be
  // made (Error line).
  bool copyFrom(const CameraPath* source);

  // The resource step: the file read by q5Resource, then readText.
  bool loadFromSource() override;
  // Reads a camera path file: the first "path" element (in lower case) is
  // the root, its "ignoreparentrotation" sets the flag when not 0, and its
  // "eye", "at" and "up" children (any case) add keys to their tracks;
  // other elements are skipped, as are "at" and "up" without children.
  // False with an Error line for no root, an "eye" without children or a
  // track the path reader refuses.
  bool readText(const std::string& text);

 private:
  utils::AutoRef<Path> eye_;
  utils::AutoRef<Path> target_;
  utils::AutoRef<Path> up_;
  bool ignoreParentRotation_ = false;
};

// A camera path has no attributes of its own.
class CameraPath::CameraPath_ScriptInterface : public kernel::ScriptInterfaceTable {
 public:
  static CameraPath_ScriptInterface& instance();

 private:
  CameraPath_ScriptInterface();
};

}  // namespace orvix::engine
