#pragma once
// One scene file as a resource: the loader reads and parses it (on a loader
// thread when loading is queued) into an XML document the resource owns,
// and stamps every successful parse with a new load stamp, so that an
// owner can tell a reloaded document from the one it already built.
#include <tinyxml.h>

#include <cstdint>

#include "orvix/kernel/resource.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class SceneResource : public orvix::kernel::q5Resource {
 public:
  class SceneResource_ScriptInterface;

  SceneResource() = default;
  ~SceneResource() override = default;

  bool canLoadAsync() override { return true; }
  // The base read, then the text parsed into the document (emptied first).
  // False, with an Error line, for a text nested deeper than the tree limit
  // or one that is not XML.
  bool loadFromSource() override;
  // Parses the text as loadFromSource does; the stamp grows on success.
  bool parseText(std::string_view text);

  TiXmlDocument& document() { return document_; }
  // 0 before the first successful parse; then a process-wide counter's
  // value, different for every parse.
  uint32_t loadStamp() const { return loadStamp_; }

 private:
  TiXmlDocument document_;
  uint32_t loadStamp_ = 0;
};

// A scene resource has no attributes of its own.
class SceneResource::SceneResource_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static SceneResource_ScriptInterface& instance();

 private:
  SceneResource_ScriptInterface();
};

}  // namespace orvix::engine
