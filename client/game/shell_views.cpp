// The shell's views for those below the shell: the functions in force.
#include "client/game/shell_views.h"

#include <utility>

namespace cvgame {

namespace {
// Keeps one process-wide set of view factories and builds character previews and portraits through
// it. SetShellViews replaces the whole set at once; the two Make functions return null while their
// factory is not installed or when a control or character they need is null.
ShellViews& views() {
  static ShellViews installed;
  return installed;
}
}  // namespace

void SetShellViews(ShellViews set) { views() = std::move(set); }

const ShellViews& GetShellViews() { return views(); }

std::unique_ptr<CharPreviewView> MakeCharPreview(orvix::engine::Widget* control,
                                                 client::characters::CClientCharBase* character) {
  if (!views().charPreview || control == nullptr || character == nullptr) return nullptr;
  return views().charPreview(control, character);
}

std::unique_ptr<CharPortraitView> MakePortrait(orvix::engine::Widget* control) {
  if (!views().portrait || control == nullptr) return nullptr;
  return views().portrait(control);
}

}  // namespace cvgame
