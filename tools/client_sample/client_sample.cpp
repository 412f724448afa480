/*
 * Makes a client data set from a manifest and its templates, then writes it below the output
 * folder. GenerateClientSample has LoadSampleManifest flatten the manifests into one ordered list,
 * and makeBytes turns each entry that is not a pack into bytes held in memory. Only when all of
 * them are made does it write files, so a bad template or argument stops a run before the output
 * folder is touched. Packs and filelist.bin follow, as both are computed from those bytes. The
 * files written here go through writeBelow, which has targetBelow check the path. Failures travel
 * as false with a text in error.
 */
#include "client_sample.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "orvix/kernel/vfs/file_verify.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "platform/files.h"
#include "png_raster.h"
#include "sample_figures.h"
#include "sample_floors.h"
#include "sample_kit/pack_writers.h"
#include "sample_kit/template_fill.h"
#include "sample_makers.h"
#include "sample_models.h"
#include "sample_tables.h"
#include "sample_terrain.h"

namespace orvix::sample {

namespace {

namespace fs = std::filesystem;

// Ties made bytes to their manifest line. The pointer leads into the entries vector of
// GenerateClientSample, so that vector must not grow, shrink or be reordered while MadeFile
// objects are in use.
struct MadeFile {
  const ManifestEntry* entry = nullptr;
  Bytes bytes;
};

bool readFile(const fs::path& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Through the stream's buffer in blocks: a character at a time through
  // the iterator's templates was most of a sample set's writing.
  std::ostringstream copy;
  // Inserting an empty buffer sets the fail bit of copy, not of in, so an empty file is read with
  // success and gives no bytes. A caller that cannot use an empty file has to test for it, as the
  // font case does.
  copy << in.rdbuf();
  // Calling str on an rvalue stream lets the text be moved out instead of copied once more.
  const std::string text = std::move(copy).str();
  bytes.assign(text.begin(), text.end());
  return !in.bad();
}

// The target of a checked relative name below root: every folder on the way
// that exists must be a real folder, not a link, and the file itself must
// not be a link.
bool targetBelow(const fs::path& root, const std::string& name, fs::path& target,
                 std::string& error) {
  // The walk below looks only for links and for files standing where folders should be, so the
  // form of the name has to be settled before it starts.
  if (!IsSafeRelativeName(name)) {
    error = "refused name " + name;
    return false;
  }
  // Only the parts added to root are tested, not root itself. A caller whose root could be a link
  // has to test that on its own, as GenerateClientSample does for the patch folder.
  fs::path at = root;
  std::error_code code;
  const fs::path relative(name);
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    at /= *part;
    // symlink_status describes the link itself, where status would follow it and hide it. A part
    // that does not exist yet passes both tests, which lets writeBelow use this for folders it has
    // still to create. The error code is not read, because the returned status decides.
    const fs::file_status status = fs::symlink_status(at, code);
    if (fs::is_symlink(status)) {
      error = "a link stands in the way: " + at.string();
      return false;
    }
    // The last part is left out of the folder test: for data/gui/map.xml, data and data/gui must
    // be folders if they exist, while map.xml is only tested for being a link.
    if (std::next(part) != relative.end() && fs::exists(status) && !fs::is_directory(status)) {
      error = "not a folder: " + at.string();
      return false;
    }
  }
  target = at;
  return true;
}

// Replaces the file whole if it exists. The path is checked before any folder is created, so a
// refused name leaves nothing behind on disk.
bool writeBelow(const fs::path& root, const std::string& name, const Bytes& bytes, bool setTime,
                std::string& error) {
  fs::path target;
  if (!targetBelow(root, name, target, error)) return false;
  std::error_code code;
  // A folder that is already there is no error here, so many files can share one and a run can be
  // repeated over an earlier one.
  fs::create_directories(target.parent_path(), code);
  if (code) {
    error = "cannot make the folder of " + target.string() + ": " + code.message();
    return false;
  }
  {
    // The inner block closes the stream before the time is set. Bytes still in the buffer are
    // flushed on closing, and a write after setFileTime would move the modification time to the
    // present.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + target.string();
      return false;
    }
  }
  // The set's own files carry the fixed time, since filelist.bin states it for each of them; seeds
  // are written with setTime false and keep the time of writing.
  if (setTime && !platform::setFileTime(target.string().c_str(), kSampleFileTime)) {
    error = "cannot set the time of " + target.string();
    return false;
  }
  return true;
}

// These names must stay the same as the ones templateValues loops over: a group known only here
// would get a placeholder only once a file uses it.
bool isResourceGroup(const std::string& group) {
  return group == "initial" || group == "login" || group == "selchar";
}

// This has to agree with the branch in GenerateClientSample that sends game files to their own
// folder and adds the rest to the file list. Templates and packs select their files with it, so a
// difference would make them name files the list lacks.
bool isListed(const ManifestEntry& entry) {
  return entry.kind != MakeKind::Pack && entry.group != "game";
}

// "@FILES:group@" for each resource group: one <file/> line per listed
// file of the group.
TemplateValues templateValues(const std::vector<ManifestEntry>& entries,
                              const std::string& version) {
  std::map<std::string, std::string> files;
  // Indexing creates an empty text for each group, so a group without files still gets a value and
  // its placeholder is replaced by nothing. Without this the placeholder would have no entry in
  // values.
  for (const char* group : {"initial", "login", "selchar"}) files[group];
  for (const ManifestEntry& entry : entries)
    if (isListed(entry) && isResourceGroup(entry.group))
      files[entry.group] += "    <file name=\"/" + entry.name + "\"/>\n";
  TemplateValues values = {{"@VERSION@", version}};
  for (const auto& [group, lines] : files) values.emplace_back("@FILES:" + group + "@", lines);
  return values;
}

// Makes the content of one entry without writing to the output folder. The arguments are checked
// here against what each kind needs, and bytes is to be used only when the result is true.
bool makeBytes(const ClientSampleOptions& options, const ManifestEntry& entry,
               const TemplateValues& values, Bytes& bytes, std::string& error) {
  const std::string where = (entry.manifest.empty() ? "" : entry.manifest + ": ") + "line " +
                            std::to_string(entry.line) + ": ";
  switch (entry.kind) {
    case MakeKind::Copy:
    case MakeKind::Fill:
    case MakeKind::CharParam: {
      fs::path source;
      if (!targetBelow(options.templates, entry.source, source, error)) return false;
      if (!readFile(source, bytes)) {
        error = where + "cannot read the template " + source.string();
        return false;
      }
      // Copy leaves the template's bytes as they were read; only Fill replaces placeholders, so a
      // copied file may contain such text unchanged.
      if (entry.kind == MakeKind::Fill) bytes = toBytes(filled(toText(bytes), values));
      if (entry.kind == MakeKind::CharParam) {
        // The text is taken out first because bytes is both the input just read and the place
        // where the records are written.
        const std::string xml = toText(bytes);
        if (!MakeCharParamRecords(xml, bytes, error)) {
          error = where + error;
          return false;
        }
      }
      return true;
    }
    case MakeKind::Font: {
      std::string path;
      // The order matters: FontFilePath has to fill path before readFile uses it. The test for
      // emptiness is needed because readFile accepts an empty file.
      if (!FontFilePath(entry.source, options.fontFolder, options.copyrightFile, path) ||
          !readFile(path, bytes) || bytes.empty()) {
        error = where + "cannot read the font file " + path;
        return false;
      }
      return true;
    }
    case MakeKind::Draw: {
      Rgba fill, border;
      // Text with a character other than a digit, or longer than four characters, becomes 0: "256"
      // gives 256, while "12a" and "12345" give 0. The limit on length also keeps stoul from
      // running out of range.
      const auto number = [](const std::string& text) {
        return text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 4
                   ? static_cast<uint32_t>(std::stoul(text))
                   : 0u;
      };
      Canvas canvas(0, 0);
      // The count is tested first, so the four indexed arguments exist, and both colours are
      // parsed before the drawing uses them. Any step that fails skips the rest and ends in the
      // same error.
      if (entry.arguments.size() != 4 || !ParseColour(entry.arguments[2], fill) ||
          !ParseColour(entry.arguments[3], border) ||
          !DrawSamplePicture(entry.source, number(entry.arguments[0]), number(entry.arguments[1]),
                             fill, border, canvas) ||
          !EncodePng(canvas, bytes)) {
        error = where + "cannot draw " + entry.name;
        return false;
      }
      return true;
    }
    // Both kinds take the same two arguments and share one maker; its last parameter tells it
    // which of the two is wanted.
    case MakeKind::Model:
    case MakeKind::Keyframe:
      if (entry.arguments.size() != 2 ||
          !MakeSampleModel(entry.source, entry.arguments[0], entry.arguments[1], bytes,
                           entry.kind == MakeKind::Keyframe)) {
        error = where + "cannot make the model " + entry.name;
        return false;
      }
      return true;
    case MakeKind::Figure:
      if (entry.arguments.size() != 1 ||
          !MakeSampleFigurePart(entry.source, entry.arguments[0], bytes)) {
        error = where + "cannot make the figure's " + entry.source + " " + entry.name;
        return false;
      }
      return true;
    case MakeKind::TerrainPatch:
    case MakeKind::TerrainLightMap: {
      // The light map is settled before the arguments are looked at, as it uses none; the checks
      // that follow are for patches alone.
      if (entry.kind == MakeKind::TerrainLightMap) {
        bytes = SampleTerrainLightMap();
        return true;
      }
      // The parser wrote the column, the row, the texture and the raised
      // floors' words.
      if (entry.arguments.size() < 3 ||
          !MakeSampleTerrainPatch(std::stoi(entry.arguments[0]), std::stoi(entry.arguments[1]),
                                  entry.arguments[2], bytes,
                                  {entry.arguments.begin() + 3, entry.arguments.end()})) {
        error = where + "cannot make the terrain patch " + entry.name;
        return false;
      }
      return true;
    }
    case MakeKind::NavMesh: {
      const std::vector<orvix::test::NavFloor> floors = SampleNavFloors(entry.arguments);
      // The writer reports failure by throwing. Catching it here turns that into the false and
      // error text that callers of makeBytes expect, so one bad mesh ends the run like any other
      // bad entry.
      try {
        const std::string mesh = orvix::test::WriteNavMesh(floors).bytes;
        bytes.assign(mesh.begin(), mesh.end());
      } catch (const std::exception& failure) {
        error = where + "cannot make the navigation mesh " + entry.name + ": " + failure.what();
        return false;
      }
      return true;
    }
    case MakeKind::Made: {
      // The source field is a maker's name here, not a path. A name without a maker gives a null
      // pointer, which must be caught before the call.
      const SampleMaker maker = FindSampleMaker(entry.source);
      if (maker == nullptr) {
        error = where + "no maker " + entry.source + " for " + entry.name;
        return false;
      }
      std::string why;
      if (!maker(entry, bytes, why)) {
        error = where + "cannot make " + entry.name + " (" + entry.source + "): " + why;
        return false;
      }
      return true;
    }
    // Neither kind should arrive here: LoadSampleManifest replaces includes by their lines, and
    // GenerateClientSample skips packs until the other files are made. If one did, the result
    // would be false with error left as it was.
    case MakeKind::Pack:
    case MakeKind::Include: break;
  }
  return false;
}

}  // namespace

bool LoadSampleManifest(const std::string& templates, std::vector<ManifestEntry>& entries,
                        std::string& error) {
  ClientSampleOptions options;
  options.templates = templates;
  Bytes text;
  if (!readFile(fs::path(options.templates) / "manifest.txt", text)) {
    error = "cannot read " + options.templates + "/manifest.txt";
    return false;
  }
  std::vector<ManifestEntry> top;
  if (!ParseSampleManifest(toText(text), top, error)) return false;
  // The list is emptied once the top manifest has parsed and is then filled step by step, so after
  // a later failure it holds the entries before the fault. Use it only when the result is true.
  entries.clear();
  std::set<std::string> names;
  for (ManifestEntry& entry : top) {
    std::vector<ManifestEntry> lines;
    // An include line is not moved from, so its source and line stay valid for the messages below;
    // any other line is moved into lines as a list of one.
    if (entry.kind == MakeKind::Include) {
      fs::path path;
      if (!targetBelow(options.templates, entry.source, path, error)) return false;
      Bytes included;
      if (!readFile(path, included)) {
        error =
            "line " + std::to_string(entry.line) + ": cannot read the manifest " + path.string();
        return false;
      }
      if (!ParseSampleManifest(toText(included), lines, error)) {
        error = entry.source + ": " + error;
        return false;
      }
      for (ManifestEntry& line : lines) {
        // Notes the origin of the line, so that later errors, including those of makeBytes, can
        // name the manifest its line number belongs to.
        line.manifest = entry.source;
        // Includes go one level deep. This also means that a manifest naming itself ends in an
        // error and not in endless reading.
        if (line.kind == MakeKind::Include) {
          error = entry.source + ": line " + std::to_string(line.line) +
                  ": an included manifest includes no other";
          return false;
        }
      }
    } else {
      lines.push_back(std::move(entry));
    }
    for (ManifestEntry& line : lines) {
      // One set of names serves all manifests, packs and game files included, so a clash is found
      // wherever the two lines stand. The insert copies the name, which leaves the line whole for
      // the move below.
      if (!names.insert(line.name).second) {
        error = (line.manifest.empty() ? "" : line.manifest + ": ") + "line " +
                std::to_string(line.line) + ": name " + line.name +
                " is given twice (letter case aside)";
        return false;
      }
      // Top lines A, an include of B and C, and then D end up as A, B, C, D. The order is kept
      // from here on and becomes the order of the file list and of each pack's entries.
      entries.push_back(std::move(line));
    }
  }
  return true;
}

namespace {

// Does nothing without a seed folder or once a seed has failed. The first failed seed therefore
// keeps its text in error while the set itself goes on being written, and the caller learns of it
// through ok at the end.
void addSeed(const ClientSampleOptions& options, const std::string& target, const std::string& name,
             const Bytes& bytes, std::string& error, bool& ok) {
  if (!ok || options.seeds.empty()) return;
  ok = writeBelow(options.seeds, target + "/" + name, bytes, false, error);
}

// The fuzz targets that read each kind of file the set holds, and the
// byte that chooses the reader where a target reads several kinds.
struct SeedTarget {
  // Null says that no fuzz target reads the file; callers test this before using the other fields.
  const char* target = nullptr;
  const char* prefix = "";
  // The length is kept apart because a prefix may be a single zero byte, which a search for the
  // end of the string would count as no bytes at all.
  size_t prefixSize = 0;
};

// Full names are tried before the endings, and the first match wins, so a file with a reader of
// its own belongs in the table. The comparison heeds letter case. The result is a copy whose
// pointers lead to string literals, so it stays valid after the call.
SeedTarget seedTargetOf(const std::string& name) {
  static const std::pair<const char*, SeedTarget> kTargets[] = {
      {"data/config/engine.xml", {"fuzz_engine_xml"}},
      {"data/config/vfsex.xml", {"fuzz_vfsex"}},
      {"data/config/stringres.xml", {"fuzz_data_xml", "\0", 1}},
      {"data/config/level.xml", {"fuzz_level_xml"}},
      {"data/config/skillbase.xml", {"fuzz_skill_table", "\x01", 1}},
      {"data/config/skillbase.bin", {"fuzz_skill_table", "\0", 1}},
      {"data/config/skillres.xml", {"fuzz_data_xml", "\x0b", 1}},
      {"data/config/item.xml", {"fuzz_data_xml", "\x02", 1}},
      {"data/config/item.bin", {"fuzz_item_bin"}},
      {"data/config/tips.xml", {"fuzz_loading_tips"}},
      {"data/config/guistyle.xml", {"fuzz_gui_style"}},
      {"data/gui/login.xml", {"fuzz_gui_layout"}},
      {"data/gui/loading.xml", {"fuzz_gui_layout"}},
      {"data/gui/resloadstatus.xml", {"fuzz_gui_layout"}},
      {"data/gui/msgbox_cancel.xml", {"fuzz_gui_layout"}},
      {"data/gui/message_on_user.xml", {"fuzz_gui_layout"}},
      {"data/gui/dlgcount.xml", {"fuzz_gui_layout"}},
      {"data/gui/wait.xml", {"fuzz_gui_layout"}},
      {"data/gui/item.xml", {"fuzz_gui_layout"}},
      {"data/gui/equip.xml", {"fuzz_gui_layout"}},
      {"data/gui/skill.xml", {"fuzz_gui_layout"}},
      {"data/gui/npcdialog.xml", {"fuzz_gui_layout"}},
      {"data/gui/resurrentselect.xml", {"fuzz_gui_layout"}},
      {"data/gui/returnresurrentpoint.xml", {"fuzz_gui_layout"}},
      {"data/gui/speedbarh.xml", {"fuzz_gui_layout"}},
      {"data/gui/speedbarh0.xml", {"fuzz_gui_layout"}},
      {"data/gui/speedbarv.xml", {"fuzz_gui_layout"}},
      {"data/gui/speedbarv0.xml", {"fuzz_gui_layout"}},
      {"data/gui/speedbarh_mirror.xml", {"fuzz_gui_layout"}},
      {"data/gui/select_newchar.xml", {"fuzz_gui_layout"}},
      {"data/gui/system.xml", {"fuzz_gui_layout"}},
      {"data/gui/systemDisplayConfig.xml", {"fuzz_gui_layout"}},
      {"data/gui/systemGameConfig.xml", {"fuzz_gui_layout"}},
      {"data/gui/systemChatConfig.xml", {"fuzz_gui_layout"}},
      {"data/gui/systemSoundConfig.xml", {"fuzz_gui_layout"}},
      {"data/gui/chat.xml", {"fuzz_gui_layout"}},
      {"data/gui/chatface.xml", {"fuzz_gui_layout"}},
      {"data/gui/world_speak_hint.xml", {"fuzz_gui_layout"}},
      {"data/gui/chatlog.xml", {"fuzz_gui_layout"}},
      {"data/gui/chat_filter.xml", {"fuzz_gui_layout"}},
      {"data/gui/questmanage.xml", {"fuzz_gui_layout"}},
      // The team portraits.
      {"data/gui/teamportrait.xml", {"fuzz_gui_layout"}},
      {"data/config/charlook.xml", {"fuzz_char_look"}},
      {"data/config/newchar.xml", {"fuzz_new_char"}},
      // The player core after the byte that picks its folder's length.
      {"data/char/avatar/avatar.xml", {"fuzz_player_core", "\4", 1}},
      {"data/config/equiplook.xml", {"fuzz_equiplook"}},
      {"system/coreconfig.xml", {"fuzz_coreconfig"}},
      {"system/launcher_config.xml", {"fuzz_coreconfig"}},
      // The showcase's tables (manifest-others.txt): the NPCs, their state
      // effects, and the monsters after the data-table target's byte 7.
      {"data/config/npc.xml", {"fuzz_npc_information"}},
      // The maps' route dots and NPC tree after the map configs' byte.
      {"data/config/pathdot.xml", {"fuzz_map_configs", "\0", 1}},
      {"data/config/npctree.xml", {"fuzz_map_configs", "\1", 1}},
      {"data/gui/map.xml", {"fuzz_gui_layout"}},
      {"data/gui/smallmap.xml", {"fuzz_gui_layout"}},
      {"data/config/objectstate.xml", {"fuzz_object_state"}},
      {"data/config/mob.xml", {"fuzz_data_xml", "\7", 1}},
      // The chat's channel colours and faces after the data-table target's
      // bytes 12 and 13, and its word filters after the filter target's
      // code-page byte (1: UTF-8), the chat words before the name words.
      {"data/config/channelcolor.xml", {"fuzz_data_xml", "\x0c", 1}},
      {"data/config/face.xml", {"fuzz_data_xml", "\x0d", 1}},
      {"data/config/filterchatkeyword.xml", {"fuzz_keyword_filter", "\x01", 1}}};
  for (const auto& [file, target] : kTargets)
    if (name == file) return target;
  // Both the folder and the ending must match; a .shader file elsewhere meets none of the later
  // tests and gets no seed.
  if (name.starts_with("data/skin/shader/") && name.ends_with(".shader"))
    return {"fuzz_shader_text"};
  if (name.ends_with(".3sg")) return {"fuzz_scene_xml"};
  if (name.ends_with(".nav")) return {"fuzz_navmesh_file"};
  if (name.ends_with(".ogg")) return {"fuzz_music_ogg"};
  if (name.ends_with(".wav")) return {"fuzz_wav"};
  if (name.ends_with(".skin")) return {"fuzz_skin_script"};
  if (name.ends_with(".texmap")) return {"fuzz_tex_map_script"};
  if (name.ends_with("charparam.xml")) return {"fuzz_charparam_xml"};
  if (name.ends_with("charparam.bin")) return {"fuzz_charparam_bin"};
  // The character library's files, after the byte that picks their kind.
  if (name.ends_with(".csf")) return {"fuzz_cal3d_files", "\0", 1};
  if (name.ends_with(".cmf")) return {"fuzz_cal3d_files", "\1", 1};
  if (name.ends_with(".caf")) return {"fuzz_cal3d_files", "\2", 1};
  // The tiled terrain's description, its height image (after the byte that
  // picks a PNG) and the environment texture.
  if (name.ends_with(".landscape")) return {"fuzz_landscape_xml"};
  if (name.ends_with("/height.png")) return {"fuzz_height_field", "\0", 1};
  if (name.ends_with("/reflection/env.dds")) return {"fuzz_dds"};
  return {};
}

// Flattens a path into one file name, so a target's folder holds its seeds without subfolders:
// data/gui/map.xml becomes sample_data_gui_map.xml.
std::string seedName(const std::string& name) {
  std::string flat = "sample_" + name;
  for (char& c : flat)
    if (c == '/') c = '_';
  return flat;
}

}  // namespace

// Returns the empty text for a version it refuses, and writes through packed only on success, so a
// caller's number is unchanged after a refusal.
std::string PatchFolderName(const std::string& version, uint32_t* packed) {
  unsigned parts[4];
  char tail = 0;
  if (std::sscanf(version.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                  &tail) != 4)
    return {};
  uint32_t value = 0;
  for (unsigned part : parts) {
    if (part > 255) return {};
    value = value << 8 | part;
  }
  if (packed != nullptr) *packed = value;
  return "pv_" + version;
}

bool GenerateClientSample(const ClientSampleOptions& options, ClientSampleResult& result,
                          std::string& error) {
  // Drops the names of an earlier run. After a failure the result can hold the names written up to
  // that point.
  result = ClientSampleResult{};
  uint32_t patchVersion = 0;
  const std::string patchFolder = PatchFolderName(options.version, &patchVersion);
  if (patchFolder.empty()) {
    error = "not a version of four numbers: " + options.version;
    return false;
  }
  std::vector<ManifestEntry> entries;
  if (!LoadSampleManifest(options.templates, entries, error)) return false;
  // The values need the complete list, because a template may name files whose entries come later
  // in the manifest.
  const TemplateValues values = templateValues(entries, options.version);

  std::vector<MadeFile> made;
  for (const ManifestEntry& entry : entries) {
    if (entry.kind == MakeKind::Pack) continue;
    MadeFile file{&entry, {}};
    if (!makeBytes(options, entry, values, file.bytes, error)) return false;
    made.push_back(std::move(file));
  }

  const fs::path out = fs::absolute(options.out);
  const fs::path data = out / patchFolder;
  std::error_code code;
  fs::create_directories(out, code);
  // The patch folder is the root handed to writeBelow, and targetBelow does not test its root, so
  // a link is looked for here. On a first run the folder is missing, which does not count as a
  // link.
  if (code || fs::is_symlink(fs::symlink_status(data, code))) {
    error = "cannot use the output folder " + out.string();
    return false;
  }
  std::vector<kernel::RemoteFileListItem> items;
  bool ok = true;
  for (const MadeFile& file : made) {
    const ManifestEntry& entry = *file.entry;
    if (entry.group == "game") {
      if (!writeBelow(out / "game", entry.name, file.bytes, true, error)) return false;
      result.game.push_back(entry.name);
    } else {
      if (!writeBelow(data, entry.name, file.bytes, true, error)) return false;
      kernel::RemoteFileListItem item;
      // The list's path is the manifest name with a leading slash, counted from the patch folder:
      // data/gui/map.xml is listed as /data/gui/map.xml.
      item.path = "/" + entry.name;
      item.size = static_cast<uint32_t>(file.bytes.size());
      // This must be the time writeBelow gave the file, or the list and the disk would disagree.
      item.modifiedTime = kSampleFileTime;
      item.checksum = kernel::Checksum16(file.bytes.data(), file.bytes.size());
      item.patchVersion = patchVersion;
      // The size, checksum and CRC are all taken from the bytes in memory that were just written,
      // so they describe the same content without reading the file back.
      item.crc =
          static_cast<uint32_t>(crc32(0, file.bytes.data(), static_cast<uInt>(file.bytes.size())));
      items.push_back(item);
      result.listed.push_back(item.path);
    }
    // The seed is the prefix followed by the whole file: a .cmf file gets the byte 1 in front.
    // With a prefix size of 0 the input is the file alone.
    if (const SeedTarget seed = seedTargetOf(entry.name); seed.target != nullptr) {
      Bytes input(seed.prefix, seed.prefix + seed.prefixSize);
      input.insert(input.end(), file.bytes.begin(), file.bytes.end());
      addSeed(options, seed.target, seedName(entry.name), input, error, ok);
    }
    // These seeds depend on the kind and not on the name, and come on top of any seed the name has
    // already given.
    if (entry.kind == MakeKind::Model) {
      addSeed(options, "fuzz_static_model", seedName(entry.name), file.bytes, error, ok);
      addSeed(options, "fuzz_simple_model", seedName(entry.name), file.bytes, error, ok);
    }
    if (entry.kind == MakeKind::Keyframe)
      addSeed(options, "fuzz_keyframe_model", seedName(entry.name), file.bytes, error, ok);
    // One patch is enough to seed the packed patch reader.
    if (entry.kind == MakeKind::TerrainPatch && entry.arguments[0] == "0" &&
        entry.arguments[1] == "0")
      addSeed(options, "fuzz_patch_packed", seedName(entry.name), file.bytes, error, ok);
  }

  // Packs need a second pass: a pack line may stand before the files of its group, and by now all
  // of them are made.
  for (const ManifestEntry& entry : entries) {
    if (entry.kind != MakeKind::Pack) continue;
    std::vector<PackFixtureEntry> packed;
    for (const MadeFile& file : made)
      if (file.entry->group == entry.group && isListed(*file.entry))
        packed.push_back(packEntry("/" + file.entry->name, file.bytes, true, kSampleFileTime));
    // A pack holds the listed files that share its group name, under the same slashed names as in
    // the file list. The files also stay on disk singly; packing does not take them out of the
    // list.
    const Bytes pack = makePack(2, packed);
    if (!writeBelow(data, entry.name, pack, true, error)) return false;
    result.packs.push_back(entry.name);
    // The pack file system's target takes a version 1 list and lays it
    // behind a 19-byte head: the seed's entries keep the pack's names and
    // each reads 16 plain bytes of that file.
    std::vector<PackFixtureEntry> seedEntries;
    for (const PackFixtureEntry& file : packed) {
      PackFixtureEntry seed;
      seed.name = file.name;
      seed.offset = 19;
      seed.storedSize = seed.size = 16;
      seedEntries.push_back(seed);
    }
    addSeed(options, "fuzz_bxp_fs", seedName(entry.name) + ".list",
            packFileList(1, seedEntries, {}), error, ok);
  }

  Bytes list;
  // The items cover the single files only. Packs and filelist.bin itself are not among them; the
  // names of the packs reach the caller through result.packs.
  if (!kernel::WriteRemoteFileList(4, items, list)) {
    error = "the file list cannot be written";
    return false;
  }
  if (!writeBelow(data, "filelist.bin", list, true, error)) return false;
  addSeed(options, "fuzz_filelist", "sample_filelist.bin", list, error, ok);
  // False here means that a seed could not be written, with the reason in error; the set, its
  // packs and its list are complete on disk by then.
  return ok;
}

}  // namespace orvix::sample
