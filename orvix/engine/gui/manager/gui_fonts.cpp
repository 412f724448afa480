// The GUI manager's fonts: the system fonts folder at "/fontsys", font files
// handed to the font system, the internal font, the configured fonts and the
// default system font that stands in for a font that cannot be loaded.
#include <set>
#include <vector>

#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "platform/fonts.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Font files are read whole; larger files are refused as unreadable.
constexpr int32_t kFontFileLimit = 64 * 1024 * 1024;

// Succeeds only when the complete file was read; an empty file or a short read counts as failure.
// On failure the content of bytes is not to be used, as it may already have been resized.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return false;
  const int32_t size = file->GetSize();
  // The size is checked before the buffer grows, so a negative or huge size never reaches resize.
  bool ok = size > 0 && size <= kFontFileLimit;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = q5Kernel_ReadFile(file, bytes.data(), static_cast<uint32_t>(size)) ==
         static_cast<uint32_t>(size);
  }
  // Reached on success and failure alike, so the handle is closed on both paths.
  q5Kernel_CloseFile(file);
  return ok;
}

}  // namespace

bool GUIManager::LoadFont(const char* path) {
  std::vector<uint8_t> bytes;
  if (path == nullptr || !q5Kernel_IsFileReady(path) || !readWholeFile(path, bytes)) {
    LogInfo("GUIManager::LoadFont]: Can't seek the font file <%s>.\r\n", path ? path : "");
    return false;
  }
  // The path goes along with the bytes; createFonts later passes the same string to
  // ovFont_CreateFont.
  if (!ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), path)) {
    LogInfo("GUIManager::LoadFont]:invalid font file <%s>.\r\n", path);
    return false;
  }
  return true;
}

bool GUIManager::mountSystemFonts() {
  q5Kernel_CreateDirectory("/fontsys");
  platform::FontMatch serif;
  if (!platform::findSystemFont(platform::SystemFont::Serif, serif)) return false;
  // Remembered so that chooseDefaultSystemFont can tell whether its face already lies under
  // "/fontsys".
  mountedFolder_ = serif.folder;
  return q5Kernel_MountVFS("/fontsys", 2, serif.folder.c_str());
}

// The first face found is kept and returned to all later callers, whatever their code page: if a
// call with 0 settled on the sans face, a later call with a nonzero code page gets that one too. A
// failed search is not kept, returns an empty string and is repeated next time.
std::string GUIManager::chooseDefaultSystemFont(int32_t codePage) {
  if (defaultChosen_) return defaultSystemFont_;
  platform::FontMatch chosen;
  bool found = false;
  if (codePage != 0) {
    if (platform::findSystemFont(platform::SystemFont::LocalChinese, chosen)) {
      found = true;
      LogInfo("find sys font: %s\r\n", chosen.family.c_str());
    } else {
      LogInfo("can't find default local font \r\n");
      for (const std::string& family : platform::installedFontFamilies())
        LogInfo("sys font: %s\r\n", family.c_str());
    }
  }
  // Also reached when a nonzero code page found no local face, so the sans face is the last resort
  // for both cases.
  if (!found) found = platform::findSystemFont(platform::SystemFont::Sans, chosen);
  if (!found) return {};
  defaultChosen_ = true;
  // "/fontsys" shows one folder (a mount below it would be hidden by it):
  // a face elsewhere gets a mount point of its own beside it.
  if (chosen.folder == mountedFolder_) {
    // A face a.ttf in the mounted folder becomes "/fontsys/a.ttf"; from another folder it becomes
    // "/fontsys_default/a.ttf".
    defaultSystemFont_ = "/fontsys/" + chosen.fileName;
  } else {
    q5Kernel_CreateDirectory("/fontsys_default");
    q5Kernel_MountVFS("/fontsys_default", 2, chosen.folder.c_str());
    defaultSystemFont_ = "/fontsys_default/" + chosen.fileName;
  }
  return defaultSystemFont_;
}

void GUIManager::createFonts() {
  if (fontsCreated_) return;
  // Set before the work, so a second call does nothing even if some fonts failed to load.
  fontsCreated_ = true;
  mountSystemFonts();
  // Holds the paths already given to the font system, so a file shared by several configured fonts
  // is read only once.
  std::set<std::string> loaded;

  const char* configured = orvix::kernel::CoreConfig::instance().getStringVar("sys_internal_font");
  internalFont_ = configured != nullptr && configured[0] != '\0' ? configured : "times.ttf";
  // The internal name is the other system's; the stand-in is the system's
  // serif face in the mounted folder.
  platform::FontMatch serif;
  // Only the name "times.ttf" is exchanged for the serif face; another configured name is looked
  // for in "/fontsys" as it stands.
  const std::string internalFile =
      internalFont_ == "times.ttf" && platform::findSystemFont(platform::SystemFont::Serif, serif)
          ? serif.fileName
          : internalFont_;
  const std::string internalPath = "/fontsys/" + internalFile;
  if (loaded.count(internalPath) == 0 && LoadFont(internalPath.c_str())) {
    loaded.insert(internalPath);
    set_fallback_font(internalPath.c_str());
  }

  Config& config = Config::instance();
  for (size_t i = 0; i < config.fontCount(); ++i) {
    // A copy, because the steps below clear or rewrite its family, style and replacement without
    // changing the configuration.
    FontConfig entry = *config.getFont(i);
    std::string path = "/font/" + entry.file;
    // The program's own "/font/" folder wins over a system font of the same file name.
    if (!q5Kernel_IsFileReady(path.c_str())) path = "/fontsys/" + entry.file;
    if (loaded.count(path) == 0) {
      if (LoadFont(path.c_str())) {
        loaded.insert(path);
      } else {
        const std::string fallback = chooseDefaultSystemFont(entry.codePage);
        if (!fallback.empty() && loaded.count(fallback) == 0 && LoadFont(fallback.c_str()))
          loaded.insert(fallback);
        path = fallback;
        entry.family.clear();
        entry.style.clear();
      }
    }
    // The replacement font is searched like the main one. It ends up as a full path, or is cleared
    // when it cannot be loaded; the font is then created with a null replacement.
    if (!entry.replaceAscii.empty()) {
      std::string replacement = "/font/" + entry.replaceAscii;
      if (!q5Kernel_IsFileReady(replacement.c_str()))
        replacement = "/fontsys/" + entry.replaceAscii;
      if (loaded.count(replacement) == 0) {
        if (LoadFont(replacement.c_str()))
          loaded.insert(replacement);
        else
          entry.replaceAscii.clear();
      }
      if (!entry.replaceAscii.empty()) entry.replaceAscii = replacement;
    }
    orvix::font::FontSubfamily subfamily;
    subfamily.type = static_cast<uint32_t>(entry.subFamily);
    subfamily.boldSize = entry.boldSize;
    subfamily.italicLean = entry.italicLean;
    subfamily.outlineSize = entry.outlineSize;
    subfamily.shadowX = entry.shadowOffsetX;
    subfamily.shadowY = entry.shadowOffsetY;
    orvix::font::FontHandle font = ovFont_CreateFont(
        path.c_str(), entry.style.c_str(), entry.size, static_cast<uint32_t>(entry.codePage),
        entry.replaceAscii.empty() ? nullptr : entry.replaceAscii.c_str(),
        entry.replaceAsciiStyle.c_str(), entry.renderMode, &subfamily);
    // A font that cannot be created is logged and left out of fonts_, and the loop goes on. Asking
    // findFont for its name then yields another font.
    if (font != nullptr) {
      fonts_[entry.name] = font;
      ovFont_SetUseAdvance(font, entry.advance);
    } else {
      LogError(
          "[GUIManager::initialize]: Create font(%s) failed,file=%s, style=%s, rendermode=%d, "
          "subfamily type=%d!\r\n",
          entry.name.c_str(), path.c_str(), entry.style.c_str(), entry.renderMode, entry.subFamily);
    }
  }
}

}  // namespace orvix::engine
