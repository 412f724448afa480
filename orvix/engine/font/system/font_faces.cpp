// Starting and stopping the font system, installing font files and finding
// faces and sizes through the FreeType cache manager.
#include <hb-ft.h>
#include <strings.h>

#include <cstdint>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "system/charmap_encoding.h"
#include "system/font_state.h"

namespace orvix::font {

using orvix::kernel::LogError;

// Never destroyed: a shutdown from another static destructor or an exit
// handler still finds the state.
FontState& fontState() {
  static FontState* state = new FontState;
  return *state;
}

// Recursive, so a thread that already holds it may enter another ovFont_ call without blocking on
// itself. The functions of orvix::font take no lock of their own; the ovFont_ entry points and
// q5Font_Init hold it around them.
std::recursive_mutex& fontLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

// Only the low 32 bits, to fit the %08X of the log lines, so two 64-bit handles can print alike.
unsigned handleBits(const void* handle) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle) & 0xFFFFFFFFu);
}

// Compares addresses without reading through the handle, so a released handle can be tested. Null
// is refused first because released slots in the list hold null and would match it.
bool validHandle(const void* handle) {
  if (handle == nullptr) return false;
  for (FontRecord* record : fontState().fonts)
    if (record == handle) return true;
  return false;
}

namespace {

// Face ids given to the cache manager are the face table index plus one, so
// that no id is null.
FTC_FaceID toCacheId(int faceId) {
  // Face 0 becomes id 1; requestFace takes the one off again.
  return reinterpret_cast<FTC_FaceID>(static_cast<intptr_t>(faceId) + 1);
}

// A face without a Unicode map takes the locale's fallback map, else its
// first one.
void selectCharMap(FT_Face face) {
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return;
  if (FT_Select_Charmap(face, static_cast<FT_Encoding>(get_charmap_encoding())) == 0) return;
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
}

// The cache manager calls this when it needs a face it does not have open. The face opened here
// belongs to the manager and is separate from the entry's ownFace, but both read the same file
// bytes, so the entry has to outlive the manager.
FT_Error requestFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* out) {
  const intptr_t faceId = reinterpret_cast<intptr_t>(id) - 1;
  FontState& state = fontState();
  if (faceId < 0 || faceId >= static_cast<intptr_t>(state.faces.size()))
    return FT_Err_Invalid_Argument;
  const FaceEntry& entry = *state.faces[faceId];
  // Each entry opens its own face of a collection, not the file's first.
  const FT_Error error = FT_New_Memory_Face(
      library, entry.file->data(), static_cast<FT_Long>(entry.file->size()), entry.faceIndex, out);
  if (error == 0) selectCharMap(*out);
  return error;
}

}  // namespace

// A repeated call changes nothing. Each failure undoes what was built before it and leaves started
// false, so a later call can try again from the beginning; the shaping buffer is kept and reused.
bool startFontSystem() {
  FontState& state = fontState();
  if (state.started) return true;
  if (state.buffer == nullptr) state.buffer = hb_buffer_create();
  FT_Error error = FT_Init_FreeType(&state.library);
  if (error != 0) {
    state.lastError = error;
    state.library = nullptr;
    return false;
  }
  // The three zeros ask FreeType for its default limits on open faces, sizes and cached bytes.
  error = FTC_Manager_New(state.library, 0, 0, 0, &requestFace, nullptr, &state.cache);
  if (error != 0) {
    state.lastError = error;
    FT_Done_FreeType(state.library);
    state.library = nullptr;
    state.cache = nullptr;
    return false;
  }
  state.started = true;
  return true;
}

void stopFontSystem() {
  FontState& state = fontState();
  if (!state.started) return;
  // The order matters from here on: glyphs are freed while their library lives, then the manager
  // closes its faces while the file bytes exist, and the library goes last.
  freeGlyphCaches();
  FTC_Manager_Done(state.cache);
  state.cache = nullptr;
  for (auto& entry : state.faces) {
    // The shaping font reads from ownFace without owning it, so it is destroyed before the face is
    // closed.
    hb_font_destroy(entry->shaping);
    FT_Done_Face(entry->ownFace);
  }
  state.faces.clear();
  FT_Done_FreeType(state.library);
  state.library = nullptr;
  state.current = nullptr;
  state.currentSize = nullptr;
  state.currentFaceId = -1;
  state.fallbackFaceId = -1;
  state.started = false;
  // Records are deleted whatever their reference count, so no handle survives a shutdown. Emptied
  // slots are null, which delete accepts.
  for (FontRecord* record : state.fonts) delete record;
  state.fonts.clear();
}

bool installFont(const uint8_t* bytes, size_t length, const char* name) {
  FontState& state = fontState();
  const std::string installName = name ? name : "";
  // A name that is already installed, in any letter case, counts as success and the new bytes are
  // not looked at.
  for (const auto& entry : state.faces)
    if (strcasecmp(entry->name.c_str(), installName.c_str()) == 0) return true;
  // FreeType reads from this memory for as long as a face is open, so the bytes are copied, and
  // all faces of a collection share the one copy.
  auto file = std::make_shared<std::vector<uint8_t>>(bytes, bytes + length);
  FT_Face first = nullptr;
  if (length == 0 || FT_New_Memory_Face(state.library, file->data(), static_cast<FT_Long>(length),
                                        0, &first) != 0) {
    LogError("[install_font] Couldn't open font.\n");
    return false;
  }
  // Read before the loop, since the first face may be closed in its first round.
  const FT_Long faceCount = first->num_faces;
  for (FT_Long i = 0; i < faceCount; ++i) {
    FT_Face face = first;
    if (i > 0 && FT_New_Memory_Face(state.library, file->data(), static_cast<FT_Long>(length), i,
                                    &face) != 0) {
      LogError("[install_font] Open font face failed.\n");
      continue;
    }
    if (!FT_IS_SCALABLE(face)) {
      LogError("[install_font] Font is not scalable.\n");
      FT_Done_Face(face);
      continue;
    }
    selectCharMap(face);
    // The shaping font reads sizes from its face; glyph indices are all it
    // is asked for, so any size does.
    FT_Set_Pixel_Sizes(face, 0, 16);
    auto entry = std::make_unique<FaceEntry>();
    entry->file = file;
    // The id is the entry's index in the table, which requestFace and getGlyph rely on. In a
    // collection of three whose second face is skipped, an empty table gets ids 0 and 1 for
    // faceIndex 0 and 2.
    entry->faceId = static_cast<int>(state.faces.size());
    entry->faceIndex = i;
    entry->family = face->family_name ? face->family_name : "";
    entry->name = installName;
    entry->style = face->style_name ? face->style_name : "";
    entry->ownFace = face;
    entry->shaping = hb_ft_font_create(face, nullptr);
    state.faces.push_back(std::move(entry));
  }
  return true;
}

int findFace(const char* file, const char* family, const char* style) {
  const bool byFile = file != nullptr && file[0] != '\0';
  const bool byFamily = family != nullptr && family[0] != '\0';
  if (!byFile && !byFamily) return -1;
  for (const auto& entry : fontState().faces) {
    // A file name takes precedence and the family is then ignored. An empty style matches any, so
    // the face installed first wins.
    const std::string& key = byFile ? entry->name : entry->family;
    if (strcasecmp(key.c_str(), byFile ? file : family) != 0) continue;
    if (style != nullptr && style[0] != '\0' && strcasecmp(entry->style.c_str(), style) != 0)
      continue;
    return entry->faceId;
  }
  return -1;
}

FT_Size lookupSize(int faceId, int pixelSize) {
  FTC_ScalerRec scaler{};
  scaler.face_id = toCacheId(faceId);
  scaler.width = static_cast<FT_UInt>(pixelSize);
  scaler.height = static_cast<FT_UInt>(pixelSize);
  // Makes width and height count as whole pixels instead of fractional points.
  scaler.pixel = 1;
  FT_Size size = nullptr;
  const FT_Error error = FTC_Manager_LookupSize(fontState().cache, &scaler, &size);
  if (error != 0) {
    fontState().lastError = error;
    return nullptr;
  }
  // The size stays the property of the cache manager and may be flushed by later lookups, so it is
  // not to be freed or kept for long.
  return size;
}

}  // namespace orvix::font
