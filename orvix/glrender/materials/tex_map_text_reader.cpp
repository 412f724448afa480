// The texture-map text reader: the grammar over the shared scanner, the
// settings merged item by item (the later item wins), the kind block in
// either order, and the creation of the map on the device.
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/glrender/render_config.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/logger.h"
#include "text_parser_steps.h"

namespace orvix::glrender {

namespace {

// clang-format off
#define ORVIX_TEX_MAP_WORDS(X)                                                                    \
  X(MAGIC, "!!Q5TM") X(TEXMAP, "TexMap") X(TYPE, "type") X(INTERVAL, "interval") X(SIZE, "size")  \
  X(SCALE, "scale") X(TEXTURE, "texture") X(TEXTURES, "textures") X(UPDATE, "update")             \
  X(MIPMAP, "mipmap") X(FILTER, "filter") X(ADDRESS, "address") X(COORDSRC, "coordsrc")           \
  X(ANISOTROPIC, "anisotropic") X(TRANSFORM, "transform") X(TRANSLATION, "translation")           \
  X(ROTATION, "rotation") X(KEYPOINTS, "keypoints") X(FRAME, "FRAME") X(TIME, "TIME")             \
  X(NORMAL, "NORMAL") X(ANIMATED, "ANIMATED") X(NCUBEMAP, "NCUBEMAP") X(LIGHTMAP, "LIGHTMAP")     \
  X(LINEAR, "LINEAR") X(NEAREST, "NEAREST") X(LINEAR_MIPMAP_LINEAR, "LINEAR_MIPMAP_LINEAR")       \
  X(LINEAR_MIPMAP_NEAREST, "LINEAR_MIPMAP_NEAREST")                                               \
  X(NEAREST_MIPMAP_LINEAR, "NEAREST_MIPMAP_LINEAR")                                               \
  X(NEAREST_MIPMAP_NEAREST, "NEAREST_MIPMAP_NEAREST") X(CLAMP, "CLAMP")                           \
  X(CLAMPTOEDGE, "CLAMPTOEDGE") X(CLAMPTOBORDER, "CLAMPTOBORDER")                                 \
  X(MIRROREDREPEAT, "MIRROREDREPEAT") X(IDENTITY, "IDENTITY") X(OBJECTSPACE, "OBJECTSPACE")       \
  X(EYESPACE, "EYESPACE") X(REFLECTIONMAP, "REFLECTIONMAP") X(NORMALMAP, "NORMALMAP")             \
  X(SPHEREMAP, "SPHEREMAP") X(USETEX1, "USETEX1") X(SPLINE, "SPLINE") X(STEP, "STEP")             \
  X(LOOPED, "LOOPED") X(CLAMPED, "CLAMPED") X(REPEAT, "repeat") X(REPEAT_UPPER, "REPEAT")         \
  X(TRUE, "TRUE") X(FALSE, "FALSE")
// clang-format on

#define ORVIX_TEX_MAP_WORD_ENUM(name, text) W_##name,
// The list macro makes this enum and kWords from the same entries, so a word's enum value is its
// index in kWords. A new word goes into the list once and both follow; a table written by hand
// could drift, and is() would then match the wrong word.
enum Word : int32_t { ORVIX_TEX_MAP_WORDS(ORVIX_TEX_MAP_WORD_ENUM) W_COUNT };
#undef ORVIX_TEX_MAP_WORD_ENUM

// The entries are pasted or quoted, not evaluated, so TRUE or FALSE defined as macros elsewhere
// would not change the names or texts made here.
#define ORVIX_TEX_MAP_WORD_TEXT(name, text) text,
constexpr std::string_view kWords[] = {ORVIX_TEX_MAP_WORDS(ORVIX_TEX_MAP_WORD_TEXT)};
#undef ORVIX_TEX_MAP_WORD_TEXT

// Takes one int, the line. The scanner rules, error() and the out-of-memory path share it, so
// their log lines read alike.
constexpr const char* kErrorFormat = "TexMap parser: Error parsing script at line %d.\n";
// The string holds each punctuation character the grammar asks punct() for; a new one in the
// grammar has to be added here as well.
const text::ScannerRules kRules{kWords, "(),{}=", kErrorFormat, false};

// TextParserSteps is a template over this type and reads the members by the names word and value,
// so both names must stay.
struct WordValue {
  Word word;
  int32_t value;
};

// The numbers go unchanged into TexMap::update, the field that also takes TEXMAP_UPDATE_FRAME as
// its default, so they must agree with those constants.
constexpr WordValue kUpdates[] = {{W_FRAME, 0}, {W_TIME, 1}};
// Stored in TexMap::coordSource as they stand, so IDENTITY has to remain equal to
// TEXCOORD_IDENTITY, the default.
constexpr WordValue kCoordSources[] = {{W_IDENTITY, 0},  {W_OBJECTSPACE, 1},   {W_EYESPACE, 2},
                                       {W_SPHEREMAP, 3}, {W_REFLECTIONMAP, 4}, {W_NORMALMAP, 5},
                                       {W_USETEX1, 6}};
// Both spellings of repeat give 0, the mode create() also uses for an axis when no address item
// was written. For example, address = (CLAMP, REPEAT, CLAMPTOEDGE) gives {1, 0, 2}.
constexpr WordValue kAddressModes[] = {{W_REPEAT, 0},        {W_REPEAT_UPPER, 0},
                                       {W_CLAMP, 1},         {W_CLAMPTOEDGE, 2},
                                       {W_CLAMPTOBORDER, 3}, {W_MIRROREDREPEAT, 4}};
// One table serves both places of a filter item: filter = (LINEAR_MIPMAP_LINEAR, LINEAR) gives
// minFilter 5 and magFilter 1.
constexpr WordValue kFilters[] = {{W_NEAREST, 0},
                                  {W_LINEAR, 1},
                                  {W_NEAREST_MIPMAP_NEAREST, 2},
                                  {W_LINEAR_MIPMAP_NEAREST, 3},
                                  {W_NEAREST_MIPMAP_LINEAR, 4},
                                  {W_LINEAR_MIPMAP_LINEAR, 5}};
// Passed to SetInterpType() and SetRepeatMode() by the shared track step. IDENTITY and LINEAR also
// occur in other tables with other meanings, so a word has a value only together with its table.
constexpr WordValue kInterpolations[] = {{W_STEP, 0}, {W_LINEAR, 1}, {W_SPLINE, 2}};
constexpr WordValue kRepeatModes[] = {{W_LOOPED, 0}, {W_CLAMPED, 1}, {W_IDENTITY, 2}};
constexpr WordValue kBooleans[] = {{W_FALSE, 0}, {W_TRUE, 1}};

// The settings block: each field set by an item, the default otherwise.
struct Settings {
  // Empty means the item was not written. The defaults are not here but in the value_or() calls of
  // create(), so a written value can be told from a missing one.
  std::optional<uint32_t> update, interval, coordSource, minFilter, magFilter;
  std::optional<std::array<uint32_t, 3>> address;
  std::optional<bool> mipmap, anisotropic;
  // Null when there was no transform item; create() derives animatedTransform from that.
  std::unique_ptr<DynamicTransform> transform;
};

// One texture of the map. An animated map gives an interval with each frame; a normal map uses a
// single frame and leaves its interval at 0.
struct Frame {
  std::string textureName;
  uint32_t interval = 0;
};

// The kind block: the map type, the size of a cube and the frames.
struct Kind {
  // kind() sets this in each form it accepts. For TEXMAP_NORMAL it also leaves exactly one frame,
  // which create() relies on when it reads frames[0].
  TexMapType type = TEXMAP_NORMAL;
  // Stays 0 when NCUBEMAP is written without a size, and that 0 is what SetSize() then receives.
  uint32_t size = 0;
  std::vector<Frame> frames;
};

// A recursive-descent parser with one look-ahead token. Each step returns false on failure and its
// callers pass that straight up, so nothing is made from a half-read map. The counts given to
// reduce() are the symbols of the form just read: "update = FRAME" is three. When the grammar of
// an item changes, its count has to change with it.
class TexMapTextParser : public TextParserSteps<WordValue> {
 public:
  TexMapTextParser(IRenderDevice* device, std::string_view text)
      : TextParserSteps(text, kRules), device_(device) {}

  // False when the text failed (logged); the map may still be made when
  // only text after its closing brace failed.
  bool parse();
  AutoRef<ITexMap> result() const { return map_; }

 private:
  // The shared steps report through this override too. It returns false so that a step can end
  // with "return error()".
  bool error() override {
    orvix::kernel::LogInfo(kErrorFormat, scanner_.line());
    return false;
  }
  // Tests the look-ahead and leaves it in place, while word() requires it and moves on. Code that
  // needs to remember the current keyword must call is() before it shifts.
  bool is(Word word) const { return isKeyword(word); }
  bool word(Word w) { return keyword(w); }
  // On failure out is left as it was.
  bool unsignedValue(std::span<const WordValue> set, uint32_t& out) {
    int32_t v = 0;
    if (!value(set, v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
  }
  bool unsignedInteger(uint32_t& out) {
    int32_t v = 0;
    if (!integer(v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
  }

  bool settings(Settings& s);
  bool item(Settings& s);
  bool transform(DynamicTransform& out);
  bool action(DynamicTransform& out);
  bool tracks(DynamicVector& out, int count);
  // The track's "repeat" keyword may be written in either case, like the address mode of the same
  // name.
  bool track(DynamicFloat& out) {
    return TextParserSteps::track(
        out, {W_TYPE, W_REPEAT, W_REPEAT_UPPER, W_KEYPOINTS, kInterpolations, kRepeatModes});
  }
  bool kind(Kind& out);
  bool cubeSize(uint32_t& out);
  bool frames(std::vector<Frame>& out);
  void create(const Settings& s, const Kind& k);

  // Borrowed, not owned: the device has to outlive the parse, and create() is where it is used.
  IRenderDevice* device_;
  std::string name_;
  // Null until create() succeeds, so result() is null for a text that failed before its closing
  // brace.
  AutoRef<ITexMap> map_;
};

// Reads the header, the two blocks and the closing brace, then makes the map. The first advance()
// fills the look-ahead that each later step tests.
bool TexMapTextParser::parse() {
  advance();
  if (!stack_.push()) return overflow();
  if (!word(W_MAGIC) || !word(W_TEXMAP) || !string(name_) || !punct('{')) return false;
  Settings s;
  Kind k;
  if (!punct('{')) return false;
  // The two blocks come in either order: a first block that opens with a
  // kind item is the kind block.
  const bool kindFirst = is(W_TYPE) || is(W_TEXTURE) || is(W_TEXTURES) || is(W_SIZE);
  // One token is enough to decide, since item() has no case for these four words. An empty first
  // block counts as the settings block.
  if (kindFirst) {
    if (!kind(k) || !punct('}') || !punct('{') || !settings(s) || !punct('}')) return false;
  } else {
    if (!settings(s) || !punct('}') || !punct('{') || !kind(k) || !punct('}')) return false;
  }
  // The six symbols are the two blocks, each with its opening and closing brace.
  if (!reduce(6)) return false;
  // The map is complete at its "}": it is made before the text is read on.
  if (!isPunct('}')) return error();
  // The brace is pushed by hand rather than through punct(), which would read the next token
  // first. Text after the map could then fail the parse before create() had run.
  if (!stack_.push()) return overflow();
  create(s, k);
  advance();
  // Anything but the end of the text is an error here, yet map_ is already set and result() still
  // returns it.
  return look_.type == text::TOKEN_END || error();
}

bool TexMapTextParser::settings(Settings& s) {
  // Items stay on the stack until their block closes: the list is
  // reduced from its last item back to its first.
  size_t items = 0;
  // The end of the text cannot keep this loop going: item() refuses a token that is not a keyword.
  while (!isPunct('}')) {
    if (!item(s)) return false;
    ++items;
  }
  stack_.pop(items);
  // An empty block has no items to reduce, so it pushes the entry for the empty list itself.
  return items == 0 ? stack_.push() || overflow() : reduce(1);
}

bool TexMapTextParser::item(Settings& s) {
  // The cast in the switch rests on this test, as the keyword index belongs to keyword tokens.
  if (look_.type != text::TOKEN_KEYWORD) return error();
  uint32_t v = 0;
  bool flag = false;
  switch (static_cast<Word>(look_.keyword)) {
    case W_UPDATE:
      if (!assign() || !unsignedValue(kUpdates, v)) return false;
      s.update = v;
      return reduce(3);
    case W_INTERVAL:
      if (!assign() || !unsignedInteger(v)) return false;
      s.interval = v;
      return reduce(3);
    case W_COORDSRC:
      if (!assign() || !unsignedValue(kCoordSources, v)) return false;
      s.coordSource = v;
      return reduce(3);
    case W_FILTER: {
      uint32_t mag = 0;
      if (!assign() || !punct('(') || !unsignedValue(kFilters, v) || !punct(',') ||
          !unsignedValue(kFilters, mag) || !punct(')'))
        return false;
      // Stored once the whole item has been read. The seven symbols are filter, "=", "(", two
      // values, the comma and ")".
      s.minFilter = v;
      s.magFilter = mag;
      return reduce(7);
    }
    case W_ADDRESS: {
      std::array<uint32_t, 3> modes{};
      if (!assign() || !punct('(')) return false;
      // A comma is wanted before the second and third modes only; exactly three modes are
      // required.
      for (size_t i = 0; i < modes.size(); ++i)
        if ((i > 0 && !punct(',')) || !unsignedValue(kAddressModes, modes[i])) return false;
      if (!punct(')')) return false;
      s.address = modes;
      return reduce(9);
    }
    case W_MIPMAP:
    case W_ANISOTROPIC: {
      // Taken before assign(), which moves the look-ahead off the keyword; asked later, is() would
      // look at the value.
      const bool mipmap = is(W_MIPMAP);
      if (!assign() || !unsignedValue(kBooleans, v)) return false;
      flag = v != 0;
      (mipmap ? s.mipmap : s.anisotropic) = flag;
      return reduce(3);
    }
    case W_TRANSFORM: {
      // Each transform item fills a new object, so a second one replaces the first instead of
      // adding its actions to it.
      auto parsed = std::make_unique<DynamicTransform>();
      if (!assign() || !transform(*parsed)) return false;
      s.transform = std::move(parsed);
      return reduce(3);
    }
    default: return error();
  }
}

bool TexMapTextParser::transform(DynamicTransform& out) {
  if (!punct('{')) return false;
  size_t actions = 0;
  // At least one action is needed: with empty braces action() meets the "}" and fails.
  do {
    if (!action(out)) return false;
    ++actions;
  } while (!isPunct('}'));
  stack_.pop(actions);
  return reduce(1) && punct('}') && reduce(3);
}

bool TexMapTextParser::action(DynamicTransform& out) {
  std::unique_ptr<DynamicTransformAction> made;
  if (is(W_SCALE))
    made = std::make_unique<DynamicScale>();
  else if (is(W_TRANSLATION))
    made = std::make_unique<DynamicTranslation>();
  else if (is(W_ROTATION))
    made = std::make_unique<DynamicRotation>();
  else
    return error();
  // Remembered before shift() consumes the keyword, because the fourth track and the reduce count
  // depend on it.
  const bool rotation = is(W_ROTATION);
  // A reference into *made, so made has to stay alive while the tracks are read into it.
  DynamicVector& channels = ActionChannels(*made);
  if (!shift() || !punct('{') || !tracks(channels, 3)) return false;
  // A rotation has a second braced group with one more track, channel 3, after the three of the
  // first group. That group is the extra symbol that makes its count five instead of four.
  if (rotation && (!punct('{') || !track(channels[3]) || !punct('}') || !reduce(3))) return false;
  if (!punct('}') || !reduce(rotation ? 5 : 4)) return false;
  // made is destroyed on return, so no pointer to it may be kept past this call.
  out.Append(*made);
  return true;
}

// Three tracks, each in its braces.
bool TexMapTextParser::tracks(DynamicVector& out, int count) {
  for (int c = 0; c < count; ++c)
    if (!punct('{') || !track(out[c]) || !punct('}') || !reduce(3)) return false;
  // Each braced track was reduced to one entry in the loop, so count entries are left to join.
  return reduce(static_cast<size_t>(count));
}

// Accepts the type before or after its data. With the data first, "texture = name" is reduced from
// three symbols to one, and the three of "type = NORMAL" make the four reduced at the end. With
// the type first, all six are reduced together.
bool TexMapTextParser::kind(Kind& out) {
  if (is(W_TEXTURE)) {
    // The frame must exist before string() writes the name into it.
    out.frames.resize(1);
    if (!assign() || !string(out.frames[0].textureName) || !reduce(3)) return false;
    out.type = TEXMAP_NORMAL;
    return word(W_TYPE) && punct('=') && word(W_NORMAL) && reduce(4);
  }
  if (is(W_TEXTURES)) {
    if (!assign() || !frames(out.frames) || !reduce(3)) return false;
    out.type = TEXMAP_ANIMATED;
    // The type has to fit the data already read: textures followed by "type = NORMAL" fails here.
    return word(W_TYPE) && punct('=') && word(W_ANIMATED) && reduce(4);
  }
  if (is(W_SIZE)) {
    if (!assign() || !cubeSize(out.size) || !reduce(3)) return false;
    out.type = TEXMAP_NORMALIZATION_CUBE;
    return word(W_TYPE) && punct('=') && word(W_NCUBEMAP) && reduce(4);
  }
  if (!word(W_TYPE) || !punct('=')) return false;
  if (is(W_NORMAL)) {
    out.type = TEXMAP_NORMAL;
    out.frames.resize(1);
    return shift() && word(W_TEXTURE) && punct('=') && string(out.frames[0].textureName) &&
           reduce(6);
  }
  if (is(W_ANIMATED)) {
    out.type = TEXMAP_ANIMATED;
    return shift() && word(W_TEXTURES) && punct('=') && frames(out.frames) && reduce(6);
  }
  if (is(W_NCUBEMAP)) {
    out.type = TEXMAP_NORMALIZATION_CUBE;
    if (!shift()) return false;
    // The size is optional in this order alone; in the other order it is what opened the block.
    if (!is(W_SIZE)) return reduce(3);
    return shift() && punct('=') && cubeSize(out.size) && reduce(6);
  }
  // A light map has no data of its own, and create() sets nothing beyond the common fields for it.
  if (is(W_LIGHTMAP)) {
    out.type = TEXMAP_LIGHTING;
    return shift() && reduce(3);
  }
  return error();
}

// A cube's size sizes its texture: one outside 1 to the largest cube the
// device makes is refused where it is written.
bool TexMapTextParser::cubeSize(uint32_t& out) {
  if (look_.type != text::TOKEN_INTEGER) return error();
  const uint32_t largest = GetRenderConfig()->maxCubeMapSize;
  // Tested on the look-ahead before it is consumed, so the error carries the line the scanner
  // reached with the number. The test against 1 comes first, so a negative number is never cast to
  // unsigned.
  if (look_.integer < 1 || static_cast<uint32_t>(look_.integer) > largest) return error();
  return unsignedInteger(out);
}

bool TexMapTextParser::frames(std::vector<Frame>& out) {
  if (!punct('(')) return false;
  do {
    // False on the first pass, when the look-ahead is the first frame's "(". On later passes the
    // comma is folded in at once, unlike the settings items, which wait for their block to close.
    if (isPunct(',') && (!shift() || !reduce(3))) return false;
    Frame frame;
    if (!punct('(') || !string(frame.textureName) || !punct(',') ||
        !unsignedInteger(frame.interval) || !punct(')') || !reduce(5))
      return false;
    out.push_back(std::move(frame));
  } while (isPunct(','));
  return punct(')') && reduce(3);
}

// Both refusals log and leave map_ null but do not fail parse(), which goes on to check the text
// after the brace. Callers therefore have to test the returned map.
void TexMapTextParser::create(const Settings& s, const Kind& k) {
  // A name the device already knows is refused, and the existing map is left untouched.
  if (device_->LookupTexMap(name_.c_str())) {
    error();
    return;
  }
  AutoRef<ITexMap> made = device_->AllocTexMap(k.type, name_.c_str());
  // made keeps the object alive; map is a plain view of it, needed because the common fields are
  // members of TexMap.
  auto* map = dynamic_cast<TexMap*>(made.get());
  if (map == nullptr) {
    error();
    return;
  }
  map->update = s.update.value_or(TEXMAP_UPDATE_FRAME);
  map->interval = s.interval.value_or(1);
  // A written interval of 0 is raised to 1, the same value a missing item gets.
  if (map->interval == 0) map->interval = 1;
  const std::array<uint32_t, 3> address = s.address.value_or(std::array<uint32_t, 3>{0, 0, 0});
  for (size_t i = 0; i < address.size(); ++i) map->address[i] = address[i];
  map->minFilter = s.minFilter.value_or(FILTER_LINEAR_MIPMAP_LINEAR);
  map->magFilter = s.magFilter.value_or(FILTER_LINEAR);
  map->coordSource = s.coordSource.value_or(TEXCOORD_IDENTITY);
  map->mipmap = s.mipmap.value_or(true);
  map->anisotropic = s.anisotropic.value_or(true);
  map->animatedTransform = s.transform != nullptr;
  // Cleared first, so a map without a transform item ends with an empty transform.
  map->transform.Clear();
  if (s.transform) map->transform = *s.transform;
  switch (k.type) {
    case TEXMAP_NORMAL:
      if (auto* normal = dynamic_cast<INormalTexMap*>(map))
        normal->SetTextureName(k.frames[0].textureName.c_str());
      break;
    case TEXMAP_NORMALIZATION_CUBE:
      if (auto* cube = dynamic_cast<INormalizationCubeMap*>(map)) cube->SetSize(k.size);
      break;
    case TEXMAP_ANIMATED:
      if (auto* animated = dynamic_cast<IAnimatedTexMap*>(map)) {
        // The count is set before the frames are filled in by index.
        animated->SetFrameCount(static_cast<uint32_t>(k.frames.size()));
        for (size_t i = 0; i < k.frames.size(); ++i) {
          animated->SetTextureName(static_cast<uint32_t>(i), k.frames[i].textureName.c_str());
          animated->SetInterval(static_cast<uint32_t>(i), k.frames[i].interval);
        }
      }
      break;
    default: break;
  }
  // Assigned last, so result() hands out a map only when all its settings are in place.
  map_ = made;
}

}  // namespace

AutoRef<ITexMap> ParseTexMapScript(IRenderDevice* device, const char* text, int* errorLine) {
  // These returns leave errorLine unwritten, as does a successful parse, so the caller should give
  // it a starting value.
  if (device == nullptr || text == nullptr) return nullptr;
  // Held in place: a parse allocates only what the text holds.
  std::optional<TexMapTextParser> parser;
  try {
    parser.emplace(device, text);
    if (!parser->parse() && errorLine != nullptr) *errorLine = parser->line();
    return parser->result();
  } catch (const std::bad_alloc&) {
    // A text too large to hold ends its parse, not the process.
    const int line = parser ? parser->line() : 1;
    orvix::kernel::LogInfo(kErrorFormat, line);
    if (errorLine != nullptr) *errorLine = line;
    return parser ? parser->result() : nullptr;
  }
}

// RegisterRenderClasses() calls this; until then the texture-map code has not been given this
// reader.
void InstallTexMapTextReader() { SetTexMapTextReader(&ParseTexMapScript); }

}  // namespace orvix::glrender
