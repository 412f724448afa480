#pragma once
// The fonts installed in the system, found through fontconfig: the families
// there are, and the best face for a family and a language with its file.
// The game names its fonts by the file names of another system ("simsun.ttc",
// "arial.ttf", "times.ttf"); `findSystemFont` gives the installed face that
// stands in for each. Every function is safe to call from any thread and
// answers false or an empty list when fontconfig cannot be set up.
#include <string>
#include <vector>

namespace platform {

struct FontMatch {
  std::string family;    // the face's first family name
  std::string file;      // full path of the font file
  std::string folder;    // the file's folder, without a trailing "/"
  std::string fileName;  // the file's name alone
  int faceIndex = 0;     // face inside a collection (".ttc")
  // The face's languages include the asked language (territory aside).
  bool coversLanguage = false;
};

// Makes the catalogue read only the given fonts.conf from now on (tests name
// the font folders they rely on); null or empty returns to the system's own
// configuration. False when the file cannot be read or names no fonts; the
// catalogue then stays as it was.
bool useFontConfiguration(const char* configFile);

// The family names of every installed face, sorted, each once.
std::vector<std::string> installedFontFamilies();

// The best installed face for a family and a language ("zh-cn", "en"; null
// or empty for no language), after the configuration's substitutions. False
// when nothing matches or the match has no file.
bool matchFont(const char* family, const char* language, FontMatch& out);

// The stand-ins for the fonts the game asks for by another system's names.
enum class SystemFont {
  LocalChinese,  // "simsun.ttc": the match for "SimSun" in zh-cn, only a face covering it
  Sans,          // "arial.ttf": the match for "Arial"
  Serif,         // "times.ttf": the match for "Times New Roman"
};

// False when there is no such face (for `LocalChinese` also when the match
// does not cover Chinese).
bool findSystemFont(SystemFont which, FontMatch& out);

}  // namespace platform
