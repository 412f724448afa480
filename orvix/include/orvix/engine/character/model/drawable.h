#pragma once
// The per-instance part of a model in a scene node: the shared model core
// and, per sub-mesh of the core, the node's own render data and the skin it
// is drawn with, with the flags that tell the node what to refresh. The
// node runs the cycle on the main thread: after setCore every entry wants a
// skin and a render data; once the core has loaded the node fetches the
// skin (setSkin), rebuilds the render data and marks the skin applied when
// its material is set.
#include <cstddef>
#include <vector>

#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/material/skin.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine {

class Drawable {
 public:
  struct Entry {
    utils::AutoRef<kernel::q5Object> renderData;  // built and owned by the node
    bool rebuild = true;
    Skin::Ref skin;
    bool fetchSkin = true;
    bool skinApplied = false;
  };

  Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  // Releases every entry's skin and render data, then the core.
  virtual ~Drawable();

  // Binds the core (a reference of its own; the old core released when it
  // differs), sizes the entries to its sub-meshes and asks every entry for
  // a rebuild and a skin. A null core is refused with an Error line and
  // changes nothing. The device is not used.
  bool setCore(glrender::IRenderDevice* device, CoreDrawableModel* core);
  // Replaces the entry's skin and clears its applied flag; false past the
  // entries.
  bool setSkin(size_t index, Skin::Ref skin);

  CoreDrawableModel* core() const { return core_.get(); }
  std::vector<Entry>& entries() { return entries_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  utils::AutoRef<CoreDrawableModel> core_;
  std::vector<Entry> entries_;
};

}  // namespace orvix::engine
