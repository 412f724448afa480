/*
 * Parses the text of a sample manifest into entries and holds the word checks this needs. Each
 * line is cut into words and its field count is settled from its kind before the other fields are
 * read, so the order of these checks matters. A terrain line becomes many entries, a line of
 * another kind just one. File names are compared in lower case over the whole text, and the first
 * fault empties the list and reports its line number.
 */
#include "sample_manifest.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

namespace orvix::sample {

namespace {

// Only A to Z change, whatever the locale; other bytes pass through as they are.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool knownGroup(const std::string& group) {
  return group == "initial" || group == "login" || group == "selchar" || group == "-" ||
         group == "game";
}

// Leaves kind alone for an unknown word. TerrainLightMap has no word here, because the parser
// makes such entries only while expanding a terrain line.
bool kindOf(const std::string& word, MakeKind& kind) {
  static const std::pair<const char*, MakeKind> kKinds[] = {
      {"copy", MakeKind::Copy},           {"fill", MakeKind::Fill},
      {"draw", MakeKind::Draw},           {"font", MakeKind::Font},
      {"model", MakeKind::Model},         {"keyframe", MakeKind::Keyframe},
      {"charparam", MakeKind::CharParam}, {"pack", MakeKind::Pack},
      {"figure", MakeKind::Figure},       {"terrain", MakeKind::TerrainPatch},
      {"navmesh", MakeKind::NavMesh},     {"make", MakeKind::Made},
      {"include", MakeKind::Include}};
  for (const auto& [name, value] : kKinds)
    if (word == name) {
      kind = value;
      return true;
    }
  return false;
}

// The fields a line of whole floors from field `first` on has: its own
// count when those words are none (with `optional`) or one to
// kMaxSampleNavFloors floors of four corners, each sloped one followed by
// "rise" and four heights; one more otherwise.
size_t floorFields(const std::vector<std::string>& fields, size_t first, bool optional) {
  // For a mesh line of 12 fields with first 3, four corners bring at to 7, "rise" there brings it
  // to 12, and the line is whole. With one height missing there are 11 fields but at still ends at
  // 12, so the count fails.
  size_t at = first, floors = 0;
  while (at + 4 <= fields.size()) {
    at += 4;
    ++floors;
    if (at < fields.size() && fields[at] == "rise") at += 5;
  }
  const bool whole = at == fields.size() && floors <= kMaxSampleNavFloors &&
                     (floors >= 1 || (optional && first >= fields.size()));
  // One more than the line has can never equal its size, so the caller's plain comparison refuses
  // the line.
  return whole ? fields.size() : fields.size() + 1;
}

// The floors' words from field `first` on, which floorFields counted:
// corners that are whole numbers from 0 to `side`, the second corner
// beyond the first, and rises that IsSampleRise takes; the reason of the
// first fault, or empty.
std::string floorsFault(const std::vector<std::string>& fields, size_t first, int side) {
  for (size_t at = first; at < fields.size(); at += 4) {
    int corner[4] = {};
    for (size_t k = 0; k < 4; ++k) {
      const std::string& word = fields[at + k];
      // The length and digit tests come before std::stoi, which throws on text without a number;
      // three digits also cannot overflow an int.
      if (word.empty() || word.size() > 3 ||
          word.find_first_not_of("0123456789") != std::string::npos || std::stoi(word) > side)
        return "not a floor corner in the square of " + std::to_string(side) + ": " + word;
      corner[k] = std::stoi(word);
    }
    if (corner[0] >= corner[2] || corner[1] >= corner[3]) return "an empty floor";
    if (at + 4 == fields.size() || fields[at + 4] != "rise") continue;
    for (size_t k = 0; k < 4; ++k)
      if (!IsSampleRise(fields[at + 5 + k])) return "not a corner's rise: " + fields[at + 5 + k];
    at += 5;
  }
  return "";
}

}  // namespace

// Takes one or two digits, then optionally a dot and one to three digits. "1.25" has the right
// form, while "5.", ".5", "-1" and "1.2.3" fail, the last because its second dot lands in the
// fraction. rise is written only on success and may be null when just the check is wanted.
bool IsSampleRise(const std::string& word, float* rise) {
  const size_t dot = word.find('.');
  const std::string whole = word.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : word.substr(dot + 1);
  if (whole.empty() || whole.size() > 2 ||
      whole.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (dot != std::string::npos && (fraction.empty() || fraction.size() > 3 ||
                                   fraction.find_first_not_of("0123456789") != std::string::npos))
    return false;
  const float value = std::stof(word);
  if (value > kMaxSampleRise) return false;
  if (rise != nullptr) *rise = value;
  return true;
}

bool IsSafeRelativeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  size_t at = 0;
  // The loop also runs with at equal to the size, so "a/" gives an empty last segment and is
  // refused, as "a//b" is.
  while (at <= name.size()) {
    size_t end = name.find('/', at);
    if (end == std::string::npos) end = name.size();
    const std::string segment = name.substr(at, end - at);
    if (segment.empty() || segment == "." || segment == "..") return false;
    at = end + 1;
  }
  return true;
}

// Builds the path without looking at the disk and leaves path alone for an unknown name; the
// parser calls it with empty places just to test a font's name.
bool FontFilePath(const std::string& fontName, const std::string& fontFolder,
                  const std::string& copyrightFile, std::string& path) {
  if (fontName == "DejaVuSans.ttf" || fontName == "DejaVuSans-Bold.ttf") {
    path = fontFolder + "/" + fontName;
    return true;
  }
  if (fontName == "copyright") {
    path = copyrightFile;
    return true;
  }
  return false;
}

bool ParseSampleManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                         std::string& error) {
  entries.clear();
  std::set<std::string> names;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Returns false so that a fault can leave the parser in one statement; clearing the list keeps
  // the entries read before the fault from being used.
  auto refuse = [&](const std::string& why) {
    error = "manifest line " + std::to_string(number) + ": " + why;
    entries.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A # cuts the line even inside a word. The line is already counted, so comments and blank
    // lines keep the reported numbers right.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty()) continue;
    ManifestEntry entry;
    entry.line = number;
    if (!kindOf(fields[0], entry.kind)) return refuse("unknown way to make a file: " + fields[0]);
    // An include has no group, so it is handled before the checks below. It is only recorded at
    // its place in the list; nothing is opened here.
    if (entry.kind == MakeKind::Include) {
      if (fields.size() != 2) return refuse("wrong number of fields");
      if (!IsSafeRelativeName(fields[1])) return refuse("unsafe manifest name " + fields[1]);
      entry.source = fields[1];
      entries.push_back(std::move(entry));
      continue;
    }
    // A navigation mesh takes one or more floors of four corners each, a
    // sloped one followed by "rise" and its corners' four heights.
    // A terrain may raise its ground by floors of the same form after its
    // texture, in its own coordinates.
    const size_t wanted = entry.kind == MakeKind::NavMesh        ? floorFields(fields, 3, false)
                          : entry.kind == MakeKind::TerrainPatch ? floorFields(fields, 5, true)
                          : entry.kind == MakeKind::Pack         ? 3
                          : entry.kind == MakeKind::Draw         ? 8
                          : entry.kind == MakeKind::Model || entry.kind == MakeKind::Keyframe ? 6
                          : entry.kind == MakeKind::Figure                                    ? 5
                                                                                              : 4;
    // A made file needs at least four fields and may have more words for its maker. This check
    // must stay ahead of the reads of single fields below.
    if (entry.kind == MakeKind::Made ? fields.size() < 4 : fields.size() != wanted)
      return refuse("wrong number of fields");
    entry.group = fields[1];
    if (!knownGroup(entry.group)) return refuse("unknown group " + entry.group);
    // Narrower than knownGroup, which also lets "-" and "game" through.
    if (entry.kind == MakeKind::Pack && entry.group != "initial" && entry.group != "login" &&
        entry.group != "selchar")
      return refuse("a pack belongs to a resource group");
    if (!IsSafeRelativeName(fields[2])) return refuse("unsafe name " + fields[2]);
    if (entry.kind == MakeKind::TerrainPatch) {
      // The folder, the patches per side and the detail texture's name.
      const std::string& side = fields[3];
      // Anything but one or two digits becomes 0, which the range test then refuses, so std::stoi
      // cannot throw.
      const int count =
          side.size() <= 2 && side.find_first_not_of("0123456789") == std::string::npos
              ? std::stoi(side)
              : 0;
      if (count < 1 || count > kMaxSampleTerrainSide) return refuse("not a terrain side: " + side);
      if (!IsSafeRelativeName(fields[4])) return refuse("unsafe texture name " + fields[4]);
      // Raised ground inside the terrain's square of 32 units a patch.
      if (const std::string fault = floorsFault(fields, 5, 32 * count); !fault.empty())
        return refuse(fault);
      const std::string folder = lowerCase(fields[2]);
      // A count of 2 gives four patches and eight entries. With the folder "Land", column 1 of row
      // 0 becomes "land/t1.0.p" and "land/lm1.0.dds".
      for (int row = 0; row < count; ++row)
        for (int column = 0; column < count; ++column)
          for (const MakeKind kind : {MakeKind::TerrainPatch, MakeKind::TerrainLightMap}) {
            ManifestEntry file = entry;
            file.kind = kind;
            const std::string at = std::to_string(column) + "." + std::to_string(row);
            file.name =
                folder + (kind == MakeKind::TerrainPatch ? "/t" + at + ".p" : "/lm" + at + ".dds");
            file.source = fields[4];
            file.arguments = {std::to_string(column), std::to_string(row), fields[4]};
            // Only the patch gets the floor words, after its column, row and texture; the light
            // map keeps just those three.
            if (kind == MakeKind::TerrainPatch)
              file.arguments.insert(file.arguments.end(), fields.begin() + 5, fields.end());
            // Generated names share the set with the files of other lines, so a clash between a
            // patch and a file named elsewhere is caught too.
            if (!names.insert(file.name).second)
              return refuse("name " + file.name + " is given twice (letter case aside)");
            entries.push_back(std::move(file));
          }
      continue;
    }
    if (entry.kind == MakeKind::NavMesh) {
      // Each floor's corners: whole numbers in the mesh's square, the
      // second corner beyond the first.
      if (const std::string fault = floorsFault(fields, 3, kSampleNavMeshSide); !fault.empty())
        return refuse(fault);
    }
    entry.name = lowerCase(fields[2]);
    if (!names.insert(entry.name).second)
      return refuse("name " + fields[2] + " is given twice (letter case aside)");
    if (fields.size() > 3) {
      entry.source = fields[3];
      const bool isTemplate = entry.kind == MakeKind::Copy || entry.kind == MakeKind::Fill ||
                              entry.kind == MakeKind::CharParam;
      if (isTemplate && !IsSafeRelativeName(entry.source))
        return refuse("unsafe template name " + entry.source);
      std::string ignored;
      if (entry.kind == MakeKind::Font && !FontFilePath(entry.source, "", "", ignored))
        return refuse("not one of the fonts: " + entry.source);
    }
    // The bound keeps the start within the vector for a pack, whose three fields leave its
    // arguments empty.
    entry.arguments.assign(fields.begin() + std::min<size_t>(4, fields.size()), fields.end());
    // A mesh has no source: its fourth field is already the first corner, so the arguments start
    // there, in the form SampleNavFloors reads.
    if (entry.kind == MakeKind::NavMesh) {
      entry.source.clear();
      entry.arguments.assign(fields.begin() + 3, fields.end());
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace orvix::sample
