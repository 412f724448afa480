#pragma once
// The manifest of the client's sample set (data/client-sample/manifest.txt):
// one file a line, saying how it is made, its resource group, the name it is
// served under and what it is made from. Every name is checked before
// anything is written: a name or template that is empty, absolute, holds
// "..", "\" or an empty segment, or names the same file as another once
// lower-cased, refuses the whole manifest.
#include <cstddef>
#include <string>
#include <vector>

namespace orvix::sample {

// A "terrain" line of the manifest stands for the files of a packed
// large-format terrain: TerrainPatch for each "t<c>.<r>.p", TerrainLightMap
// for each "lm<c>.<r>.dds", their arguments the column, the row and the
// served name of the patches' one detail texture; a patch's then the
// words of the line's raised floors, if any.
enum class MakeKind {
  Copy,
  Fill,
  Draw,
  Font,
  Model,
  Keyframe,
  CharParam,
  Pack,
  Figure,
  TerrainPatch,
  TerrainLightMap,
  NavMesh,
  // "make GROUP NAME MAKER WORDS...": a file of one of the makers of
  // sample_makers.h, which reads the words itself.
  Made,
  // "include FILE": the lines of another manifest of the templates' folder
  // stand here (an included manifest includes no other).
  Include
};

// The side of the square a "navmesh" line's floor lies in: the mesh's
// tiles cover x and z from 0 to this.
constexpr int kSampleNavMeshSide = 32;
// Floors a "navmesh" line may give.
constexpr size_t kMaxSampleNavFloors = 8;
// The highest rise above y = 0 a sloped floor's corner may have.
constexpr float kMaxSampleRise = 16.0f;

// Patches per side a "terrain" line may ask for.
constexpr int kMaxSampleTerrainSide = 16;

struct ManifestEntry {
  MakeKind kind = MakeKind::Copy;
  std::string group;                   // "initial", "login", "selchar", "-" (none) or "game"
  std::string name;                    // served name, relative, lower-cased
  std::string source;                  // template, font file, the drawing's or model's kind
  std::vector<std::string> arguments;  // the drawing's size and colours; the model's side and skin
  int line = 0;
  std::string manifest;  // the included manifest the line stands in; empty for manifest.txt
};

// True for a relative name of plain segments: not empty, no leading "/",
// no "\", no empty, "." or ".." segment, no control byte.
bool IsSafeRelativeName(const std::string& name);

// True for a corner's rise of a sloped floor: a number of one or two
// digits, with up to three decimals after a ".", not above kMaxSampleRise;
// its value goes to rise.
bool IsSampleRise(const std::string& word, float* rise = nullptr);

// The font files the generator may read, by the name the manifest gives:
// the two faces of DejaVu Sans and the package's copyright file.
bool FontFilePath(const std::string& fontName, const std::string& fontFolder,
                  const std::string& copyrightFile, std::string& path);

// Parses the manifest text; false with the reason (and its line) on the
// first fault.
bool ParseSampleManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                         std::string& error);

}  // namespace orvix::sample
