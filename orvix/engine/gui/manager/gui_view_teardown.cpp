// The interface's teardown steps in the main view's clear.
#include "orvix/engine/gui/gui_view_teardown.h"

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/view.h"

namespace orvix::engine {

// The view runs the three in this order: the manager releases its fonts
// while the font system still runs, and the pages free their texture maps
// on the device, which the view shuts down after them.
void InstallGuiViewTeardown() {
  SetTeardownStep(TeardownStep::kGuiManager, &GUIManager::destroyInstance);
  SetTeardownStep(TeardownStep::kTextTextures,
                  [] { orvix::font::TextMapRegistry::instance().clearPages(); });
  SetTeardownStep(TeardownStep::kGlyphFonts, &ovFont_Shutdown);
}

}  // namespace orvix::engine
