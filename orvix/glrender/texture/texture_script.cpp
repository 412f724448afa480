// The texture-script reader: the grammar over the shared scanner, the
// merging of the properties and the hand-over to the device.
#include "orvix/glrender/texture_script.h"

#include <array>
#include <string_view>
#include <vector>

#include "orvix/basic/image_codec.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/token_scanner.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

// Parses the script of one texture and gets that texture from the device. The grammar is read one
// token ahead: each property fills a TextureLoadParams of its own, and the parts are merged once
// the closing brace is seen. Along the way a parser stack is kept in step, and the number given to
// reduce is the count of symbols in the rule just finished. A change to a rule must therefore
// change its number as well.
constexpr const char* kErrorFormat = "Texture parser: Error parsing script at line %d.\n";

// The entries stand in the same order as the words in kKeywords, so a new keyword goes at the same
// position in both.
enum Keyword : int32_t {
  KW_MAGIC,
  KW_TEXTURE,
  KW_TYPE,
  KW_FILE,
  KW_FILES,
  KW_FLAGS,
  KW_DIMENSION,
  KW_TEX1D,
  KW_TEX2D,
  KW_TEX3D,
  KW_TEXDDS,
  KW_CUBEMAP,
  KW_NOMIPMAP,
  KW_COMPRESSED,
  KW_RENDERABLE,
  KW_NORMALMAP,
  KW_LOWQUALITY,
};

constexpr std::string_view kKeywords[] = {
    "!!Q5TEX",   "Texture",    "type",       "file",      "files",      "flags",
    "dimension", "TEX1D",      "TEX2D",      "TEX3D",     "TEXDDS",     "CUBEMAP",
    "NOMIPMAP",  "COMPRESSED", "RENDERABLE", "NORMALMAP", "LOWQUALITY",
};

const text::ScannerRules kRules{kKeywords, "(),{}=", kErrorFormat};

uint32_t imageType(const std::string& file) {
  return static_cast<uint32_t>(orvix::basic::GetImageTypeFromFileName(file.c_str()));
}

class TextureScriptParser : public text::ParserSteps {
 public:
  TextureScriptParser(IRenderDevice* device, const char* script)
      : ParserSteps(script, kRules), device_(device) {}

  // False on a syntax error (logged).
  bool parse();
  AutoRef<ITexture> result() const { return result_; }

 private:
  // Always returns false, so a failing step can log and leave in one statement. merge and
  // makeTexture also call it just for the log line.
  bool error() override {
    orvix::kernel::LogInfo(kErrorFormat, scanner_.line());
    return false;
  }

  bool property(TextureLoadParams& part);
  bool typeProperty(TextureLoadParams& part);
  bool fileProperty(TextureLoadParams& part);
  bool filesProperty(TextureLoadParams& part);
  bool flagsProperty(TextureLoadParams& part);
  bool dimensionProperty(TextureLoadParams& part);
  // Merges the properties from the last to the first; false when a part
  // comes twice (each time logged).
  bool merge(const std::vector<TextureLoadParams>& parts, TextureLoadParams& out);
  bool makeTexture(const std::string& name, const TextureLoadParams& description);

  IRenderDevice* device_;
  AutoRef<ITexture> result_;
};

bool TextureScriptParser::parse() {
  advance();
  std::string name;
  if (!stack_.push() || !keyword(KW_MAGIC) || !keyword(KW_TEXTURE) || !string(name) || !punct('{'))
    return false;
  std::vector<TextureLoadParams> parts;
  // At least one property is required: with empty braces, property meets the "}" and reports an
  // error.
  do {
    parts.emplace_back();
    if (!property(parts.back())) return false;
  } while (!isPunct('}'));
  TextureLoadParams description;
  // A property given twice does not end the parse. No texture is made, but a script that is
  // otherwise correct still returns true, with an empty result.
  const bool merged = merge(parts, description);
  // The script is complete at its "}": the texture is made before the
  // scanner reads on.
  if (!stack_.push()) return error();
  if (merged && !makeTexture(name, description)) return false;
  advance();
  // Anything after the closing brace is an error even though the texture has been made; the caller
  // then gets null.
  return look_.type == text::TOKEN_END || error();
}

bool TextureScriptParser::property(TextureLoadParams& part) {
  if (isKeyword(KW_TYPE)) return typeProperty(part);
  if (isKeyword(KW_FILE)) return fileProperty(part);
  if (isKeyword(KW_FILES)) return filesProperty(part);
  if (isKeyword(KW_FLAGS)) return flagsProperty(part);
  if (isKeyword(KW_DIMENSION)) return dimensionProperty(part);
  return error();
}

bool TextureScriptParser::typeProperty(TextureLoadParams& part) {
  // The position in this array is the stored kind, so its order carries meaning.
  static constexpr std::array<Keyword, 5> kKinds = {KW_TEX1D, KW_TEX2D, KW_TEX3D, KW_CUBEMAP,
                                                    KW_TEXDDS};
  if (!shift() || !punct('=')) return false;
  for (size_t kind = 0; kind < kKinds.size(); ++kind) {
    if (isKeyword(kKinds[kind])) {
      part.kind = static_cast<int32_t>(kind);
      return shift() && reduce(3);
    }
  }
  return error();
}

bool TextureScriptParser::fileProperty(TextureLoadParams& part) {
  TextureFiles files;
  if (!shift() || !punct('=') || !string(files.file)) return false;
  files.fileKind = TEXFILES_ONE;
  files.fileType = imageType(files.file);
  // Stored only after the whole value has been read, so a broken property leaves the part without
  // files.
  part.files = files;
  return reduce(3);
}

bool TextureScriptParser::filesProperty(TextureLoadParams& part) {
  TextureFiles files;
  if (!shift() || !punct('=') || !punct('(')) return false;
  for (size_t face = 0; face < files.faces.size(); ++face) {
    if (face > 0 && !punct(',')) return false;
    if (!string(files.faces[face])) return false;
    files.faceTypes[face] = imageType(files.faces[face]);
  }
  if (!punct(')')) return false;
  files.fileKind = TEXFILES_SIX;
  part.files = files;
  // Keyword, "=", "(", six names, five commas and ")" make 15.
  return reduce(15);
}

bool TextureScriptParser::flagsProperty(TextureLoadParams& part) {
  // The position is the slot in `options`, the same order LoadParamsFromFlags writes.
  static constexpr std::array<Keyword, 5> kFlags = {KW_NOMIPMAP, KW_COMPRESSED, KW_RENDERABLE,
                                                    KW_NORMALMAP, KW_LOWQUALITY};
  std::array<uint8_t, 5> options{};
  if (!shift() || !punct('=') || !punct('(')) return false;
  // "(" [flag-list] ")": flags separated by commas; the list may start with
  // a comma. A left-recursive list is one symbol on the stack.
  const bool hasList = !isPunct(')');
  if (hasList) {
    size_t listTokens = 0;
    if (isPunct(',')) {
      if (!shift()) return false;
      ++listTokens;
    }
    for (;;) {
      size_t flag = kFlags.size();
      for (size_t i = 0; i < kFlags.size(); ++i)
        if (isKeyword(kFlags[i])) flag = i;
      if (flag == kFlags.size()) return error();
      // Naming a flag twice just sets the same slot again and is no error.
      options[flag] = 1;
      // The first flag reduces 1 symbol, or 2 after a leading comma. Each later one reduces 3: the
      // list so far, the comma and the flag.
      if (!shift() || !reduce(listTokens + 1)) return false;
      listTokens = 1;
      if (!isPunct(',')) break;
      // A flag must follow each comma, so "(NOMIPMAP,)" fails on the next pass.
      if (!shift()) return false;
      ++listTokens;
    }
  }
  // Set for an empty list as well, so "flags = ()" counts as given and a second flags property is
  // a duplicate.
  part.options = options;
  return punct(')') && reduce(hasList ? 5 : 4);
}

bool TextureScriptParser::dimensionProperty(TextureLoadParams& part) {
  std::array<int32_t, 3> size{};
  if (!shift() || !punct('=') || !punct('(')) return false;
  for (size_t i = 0; i < size.size(); ++i) {
    if (i > 0 && !punct(',')) return false;
    if (!integer(size[i])) return false;
  }
  if (!punct(')')) return false;
  part.dimension = size;
  // Keyword, "=", "(", three integers, two commas and ")" make 9.
  return reduce(9);
}

bool TextureScriptParser::merge(const std::vector<TextureLoadParams>& parts,
                                TextureLoadParams& out) {
  bool clean = true;
  // Copies a field only if the part has it. As the parts run from last to first, the later of two
  // "file" properties is kept and the earlier one logged.
  auto take = [&](auto& into, const auto& part) {
    if (!part) return;
    if (into) {
      error();
      clean = false;
      return;
    }
    into = part;
  };
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    take(out.kind, part->kind);
    take(out.options, part->options);
    take(out.files, part->files);
    take(out.dimension, part->dimension);
  }
  return clean;
}

bool TextureScriptParser::makeTexture(const std::string& name,
                                      const TextureLoadParams& description) {
  // A texture already known by this name is logged as an error but still becomes the result, and
  // the new description goes unused.
  if (AutoRef<ITexture> existing = device_->FindTexture(name.c_str())) {
    error();
    result_ = existing;
    return true;
  }
  // A texture with nothing to load from would stay empty.
  if (!description.files) return error();
  result_ = device_->LoadTexture(name.c_str(), &description);
  return true;
}

}  // namespace

// *errorLine is written only when parsing fails. It stays as it was on success and for a null
// device or script, so the caller should set it beforehand.
AutoRef<ITexture> ReadTextureScript(IRenderDevice* device, const char* script, int* errorLine) {
  if (device == nullptr || script == nullptr) return nullptr;
  TextureScriptParser parser(device, script);
  if (!parser.parse()) {
    if (errorLine != nullptr) *errorLine = parser.line();
    return nullptr;
  }
  return parser.result();
}

AutoRef<ITexture> IRenderDevice::ParseTextureScript(const char* scriptText, int* errorLine) {
  return ReadTextureScript(this, scriptText, errorLine);
}

}  // namespace orvix::glrender
