#pragma once
// The font fuzz targets' world: the kernel with a private log, the font
// system started once, and the Debian test fonts installed (DejaVu Sans and
// the WenQuanYi collection, the fallback face); a missing font ends the
// program, since the fuzz run must exercise them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/font/ov_font.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

namespace font_fuzz {

inline void startFontSystemOnce() {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    // Stopped at exit, so that the leak check sees every face released.
    std::atexit(&ovFont_Shutdown);
    return q5Font_Init();
  }();
  if (!started) std::abort();
}

inline void installTestFonts() {
  static const bool installed = [] {
    const std::pair<const char*, const char*> fonts[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "wqy-microhei.ttc"}};
    for (const auto& [path, name] : fonts) {
      const std::string bytes = orvix::test::ReadWholeFile(path);
      if (bytes.empty() ||
          !ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), name)) {
        std::fprintf(stderr, "test font missing (scripts/install-deps): %s\n", path);
        std::abort();
      }
    }
    set_fallback_font("wqy-microhei.ttc");
    return true;
  }();
  (void)installed;
}

}  // namespace font_fuzz
