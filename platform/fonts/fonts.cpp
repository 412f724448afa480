/*
 * Answers font queries through a fontconfig configuration private to the process. Queries take the
 * catalogue's lock, fetch the configuration, which loads on first need, and copy their results out
 * before letting go. useFontConfiguration can swap in another configuration at run time; it builds
 * the new one before it takes the lock, so a failed build leaves the current one in use. The lock
 * is not recursive, so code that holds it must not call a public function here.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

// One configuration for the process, built on first use. fontconfig's own
// current configuration is never touched, so other users of the library in
// the process (GTK) keep theirs.
struct Catalogue {
  // Guards the two fields below and must be held for as long as the configuration is used, since
  // useFontConfiguration destroys the one it replaces.
  std::mutex lock;
  FcConfig* config = nullptr;  // owned; null until first use or after a failure
  // Keeps a failed load from being repeated at every query; after one, get() answers null until
  // useFontConfiguration installs a configuration.
  bool tried = false;

  ~Catalogue() {
    if (config != nullptr) FcConfigDestroy(config);
  }

  // Called with the lock held.
  FcConfig* get() {
    if (config == nullptr && !tried) {
      tried = true;
      config = FcInitLoadConfigAndFonts();
    }
    return config;
  }
};

// Built on the first call, which C++ makes safe between threads, and destroyed at process exit.
Catalogue& catalogue() {
  static Catalogue instance;
  return instance;
}

// Takes the first value of the property. The text belongs to the pattern, so it is copied before
// the pattern can be destroyed; a missing property gives an empty string.
std::string stringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
    return {};
  return reinterpret_cast<const char*>(value);
}

// A face without a file is refused before out is touched. The path is split at its last slash:
// /fonts/cjk/a.ttc gives the folder /fonts/cjk and the name a.ttc, and a path without a slash gets
// the folder ".".
bool fillMatch(FcPattern* face, const char* language, FontMatch& out) {
  const std::string file = stringOf(face, FC_FILE);
  if (file.empty()) return false;
  out = FontMatch{};
  out.family = stringOf(face, FC_FAMILY);
  out.file = file;
  const size_t slash = file.find_last_of('/');
  out.folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  out.fileName = slash == std::string::npos ? file : file.substr(slash + 1);
  int index = 0;
  if (FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch) out.faceIndex = index;
  FcLangSet* languages = nullptr;
  if (language != nullptr && language[0] != '\0' &&
      FcPatternGetLangSet(face, FC_LANG, 0, &languages) == FcResultMatch) {
    const FcLangResult result =
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language));
    // Only an exact match counts. A face for the same language in another territory gives a
    // different result, so zh-tw does not cover zh-cn. The language set belongs to the face and is
    // not freed here.
    out.coversLanguage = result == FcLangEqual;
  }
  return true;
}

}  // namespace

// A null or empty path brings back the system's configuration. Otherwise the file must load and
// yield at least one font, or the current configuration stays and the answer is false.
bool useFontConfiguration(const char* configFile) {
  Catalogue& c = catalogue();
  if (configFile == nullptr || configFile[0] == '\0') {
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (system == nullptr) return false;
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.config != nullptr) FcConfigDestroy(c.config);
    c.config = system;
    c.tried = true;
    return true;
  }
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return false;
  }
  // The set belongs to the configuration, so it is not destroyed separately.
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  if (fonts == nullptr || fonts->nfont == 0) {
    FcConfigDestroy(config);
    return false;
  }
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.config != nullptr) FcConfigDestroy(c.config);
  c.config = config;
  c.tried = true;
  return true;
}

std::vector<std::string> installedFontFamilies() {
  std::vector<std::string> families;
  Catalogue& c = catalogue();
  std::lock_guard<std::mutex> guard(c.lock);
  FcConfig* config = c.get();
  if (config == nullptr) return families;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set =
      (all != nullptr && objects != nullptr) ? FcFontList(config, all, objects) : nullptr;
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* name = nullptr;
      // A face can carry several family names, for example one per language, so the index runs
      // until there are no more.
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
        families.emplace_back(reinterpret_cast<const char*>(name));
    }
    FcFontSetDestroy(set);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (all != nullptr) FcPatternDestroy(all);
  // Many faces share a family, and unique removes only neighbours, so the names are sorted first.
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

// True means that fontconfig found some usable face, not that the family is installed: it answers
// with the nearest one. Callers that care must look at out.family or out.coversLanguage.
bool matchFont(const char* family, const char* language, FontMatch& out) {
  Catalogue& c = catalogue();
  std::lock_guard<std::mutex> guard(c.lock);
  FcConfig* config = c.get();
  if (config == nullptr) return false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  if (family != nullptr && family[0] != '\0')
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (language != nullptr && language[0] != '\0')
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  bool found = false;
  // FcFontMatch expects both substitutions to have been made, the configuration's rules first and
  // then the defaults for what is still unset.
  if (FcConfigSubstitute(config, pattern, FcMatchPattern)) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* face = FcFontMatch(config, pattern, &result);
    if (face != nullptr) {
      found = fillMatch(face, language, out);
      // The matched face is a new pattern owned by the caller, so it is destroyed once fillMatch
      // has copied from it.
      FcPatternDestroy(face);
    }
  }
  FcPatternDestroy(pattern);
  return found;
}

bool findSystemFont(SystemFont which, FontMatch& out) {
  switch (which) {
    case SystemFont::LocalChinese: {
      // The nearest face may lack Chinese altogether, so coverage is required here, while the
      // other two cases accept any match. The local result keeps out unchanged when the answer is
      // false.
      FontMatch match;
      if (!matchFont("SimSun", "zh-cn", match) || !match.coversLanguage) return false;
      out = match;
      return true;
    }
    case SystemFont::Sans: return matchFont("Arial", nullptr, out);
    case SystemFont::Serif: return matchFont("Times New Roman", nullptr, out);
  }
  return false;
}

}  // namespace platform
