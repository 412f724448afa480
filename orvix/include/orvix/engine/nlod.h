#pragma once
// The level-of-detail node and its file. An LOD file ("root" with
// "showfar" and one scene-file "node" element per level, each up to its
// "loddistance") is read by a LodLoader resource, in the background where
// the loader allows; the loader's own level nodes bring the levels' files
// into the resource cache. The Nlod node builds its levels as children from
// the loader's elements and draws one of them per pass: the first level
// whose distance reaches the camera's distance from the node, chosen in the
// main pass and kept in flagged passes.
#include <tinyxml.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class RenderCollector;

class LodLoader : public orvix::kernel::q5Resource {
 public:
  struct Entry {
    float distance = 0.0f;
    std::unique_ptr<TiXmlElement> element;
    orvix::utils::AutoRef<Node> node;
  };

  LodLoader() = default;
  ~LodLoader() override = default;

  bool canLoadAsync() override { return true; }
  // The resource step; once on the device, every entry node not loaded yet
  // is loaded onto "$RenderDevice".
  bool checkLoaded() override;
  // The base read, then parseText of the file.
  bool loadFromSource() override;
  // Builds each entry's node (dropping entries that give none) with the
  // loader's directory, loading it at once when background loading is off.
  bool loadToDevice() override;

  // Reads an LOD file: false, with an Error line, for text that is not XML,
  // nests deeper than the tree limit or has no "root".
  bool parseText(std::string_view text);

  bool showFar() const { return showFar_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  bool showFar_ = false;
  std::vector<Entry> entries_;
};

class Nlod : public Group {
 public:
  class Nlod_ScriptInterface;

  Nlod() = default;
  ~Nlod() override;

  // "file": the LOD file; assigning it makes the node wait for its loader.
  std::string getFile() const { return file_; }
  void setFile(const std::string& file);

  const std::vector<orvix::utils::AutoRef<Node>>& levels() const { return levels_; }
  const std::vector<float>& distances() const { return distances_; }
  int32_t currentLevel() const { return currentLevel_; }
  bool showFar() const { return showFar_; }

  // The levels are the node's children: the group's forwarding of the
  // save step, render callbacks and colour reaches every level.
  // The node's own cull distance, then every level's.
  void setCullDistance(float distance) override;
  // Chooses the level in the main pass (flagged passes keep the last
  // choice) and runs that level's visibility pass.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The node's own visibility pass (its box, its lazy load), not the group's.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // The node's own test, then the current level's.
  void pickRay(PickQuery& query) override;
  // Requests the loader of a new file, then builds the levels once it is
  // ready. False while no levels are built.
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  // The box of the current level (level 0 when none is chosen).
  bool updateBounds() override;

  // The first level whose distance reaches the main camera's distance from
  // the node's world box centre; the last level when none does; 0 without
  // levels.
  virtual int32_t selectLevel(RenderCollector* collector);

 private:
  std::string file_;
  bool fileChanged_ = true;
  orvix::utils::AutoRef<LodLoader> loader_;
  std::vector<orvix::utils::AutoRef<Node>> levels_;
  std::vector<float> distances_;
  int32_t currentLevel_ = -1;
  bool showFar_ = true;
};

// "file" on top of Node's table.
class Nlod::Nlod_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nlod_ScriptInterface& instance();

 private:
  Nlod_ScriptInterface();
};

// The loader has no attributes of its own.
class LodLoaderScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static LodLoaderScriptInterface& instance();

 private:
  LodLoaderScriptInterface();
};

}  // namespace orvix::engine
