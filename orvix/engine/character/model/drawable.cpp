/*
 * Ties a model instance to its shared core, with one entry per skin reference whose flags mark
 * what must be redone.
 */
#include "orvix/engine/character/model/drawable.h"

#include <utility>

#include "orvix/kernel/logger.h"

namespace orvix::engine {

Drawable::~Drawable() {
  entries_.clear();
  core_ = nullptr;
}

bool Drawable::setCore(glrender::IRenderDevice*, CoreDrawableModel* core) {
  if (core == nullptr) {
    kernel::LogError("[Drawable::setCore]: a model instance needs a model core.\r\n");
    return false;
  }
  if (core != core_.get()) core_ = core;
  entries_.resize(core->skinRefs().size());
  // Entries that survive the resize still hold state from before, so each is marked for renewal,
  // even when the core is unchanged.
  for (Entry& entry : entries_) {
    entry.rebuild = true;
    entry.fetchSkin = true;
    entry.skinApplied = false;
  }
  return true;
}

bool Drawable::setSkin(size_t index, Skin::Ref skin) {
  if (index >= entries_.size()) return false;
  Entry& entry = entries_[index];
  if (entry.skin.get() != skin.get()) entry.skin = std::move(skin);
  entry.skinApplied = false;
  return true;
}

}  // namespace orvix::engine
