// The skin-script reader: the shared scanner with the skin's words and
// "-" comments, and a shift-reduce parse of the grammar written out by hand.
#include "orvix/engine/material/skin_script.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "orvix/engine/material/skin.h"
#include "orvix/glrender/token_scanner.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

using orvix::glrender::TexMapGroup;
using orvix::glrender::text::ParserSteps;
using orvix::glrender::text::ScannerRules;
using orvix::glrender::text::TOKEN_END;
using orvix::glrender::text::TOKEN_STRING;

constexpr const char* kSkinSyntaxError = "Skin parser: Error parsing script at line %d.\n";

enum SkinWord : int32_t { W_HEADER, W_SKIN, W_SHADER, W_TEXTURES, W_LIGHTMAP, W_NAMED };
constexpr std::string_view kSkinWords[] = {"!!Q5SKIN", "Skin", "shader", "textures", "$LM", "$ID"};

const ScannerRules& skinRules() {
  static const ScannerRules rules = [] {
    ScannerRules r;
    r.keywords = kSkinWords;
    r.punctuation = "(),{}=";
    r.unknownCharacterFormat = kSkinSyntaxError;
    r.commentStart = '-';
    r.numbers = false;
    return r;
  }();
  return rules;
}

class SkinScriptParser : public ParserSteps {
 public:
  SkinScriptParser(std::string_view text, Skin* skin)
      : ParserSteps(text, skinRules()), skin_(skin) {}

  // script: "!!Q5SKIN" skin, and nothing after it.
  bool parse() {
    advance();
    if (!keyword(W_HEADER) || !skinBlock()) return false;
    if (look_.type != TOKEN_END) return error();
    return reduce(2);
  }

 private:
  bool error() override {
    orvix::kernel::LogInfo(kSkinSyntaxError, line());
    return false;
  }

  // skin: "Skin" "{" body "}"; applied to the skin as its "}" is read.
  bool skinBlock() {
    if (!keyword(W_SKIN) || !punct('{')) return false;
    std::string shader;
    Skin::GroupList groups;
    size_t entries = 1;
    if (isKeyword(W_SHADER)) {
      if (!shaderEntry(shader)) return false;
      if (isKeyword(W_TEXTURES)) {
        if (!texturesEntry(groups)) return false;
        entries = 2;
      }
    } else if (isKeyword(W_TEXTURES)) {
      if (!texturesEntry(groups) || !shaderEntry(shader)) return false;
      entries = 2;
    } else {
      return error();
    }
    // body
    if (!reduce(entries)) return false;
    if (!isPunct('}')) return error();
    apply(shader, groups);
    return shift() && reduce(4);
  }

  void apply(const std::string& shader, const Skin::GroupList& groups) {
    // Without a "textures" entry the list is empty.
    skin_->setTexMapGroupCount(static_cast<uint32_t>(groups.size()));
    for (uint32_t i = 0; i < groups.size(); ++i) {
      if (groups[i])
        skin_->setTexMapGroup(i, groups[i]);
      else
        skin_->clearTexMapGroup(i);
    }
    skin_->setShaderName(shader.c_str());
  }

  // shaderEntry: "shader" "=" STRING
  bool shaderEntry(std::string& shader) {
    return keyword(W_SHADER) && punct('=') && string(shader) && reduce(3);
  }

  // texturesEntry: "textures" "=" "(" groupList ")"
  bool texturesEntry(Skin::GroupList& groups) {
    if (!keyword(W_TEXTURES) || !punct('=') || !punct('(')) return false;
    for (;;) {
      Skin::GroupRef slot;
      if (!group(slot)) return false;
      groups.push_back(slot);
      // groupList: group, or groupList "," group.
      if (!reduce(groups.size() == 1 ? 1 : 3)) return false;
      if (!isPunct(',')) break;
      if (!shift()) return false;
    }
    return punct(')') && reduce(5);
  }

  // group: nothing, or "(" layerList ")".
  bool group(Skin::GroupRef& slot) {
    if (!isPunct('(')) return reduce(0);
    if (!shift()) return false;
    for (uint32_t index = 0;; ++index) {
      std::optional<std::string> name;
      if (!layer(name)) return false;
      if (index == 0) {
        slot = Skin::GroupRef(q5Kernel_CreateObject("TexMapGroup"));
        if (!slot) {
          orvix::kernel::LogError("[parseSkinScript]no TexMapGroup can be made.\r\n");
          return false;
        }
      }
      // layerList: the layer count goes up by one and the new layer takes
      // the name; a group holds eight, Setlayer refuses the others.
      if (index < TexMapGroup::kLayers) slot->SetlayerCount(index + 1);
      slot->Setlayer(index, name ? name->c_str() : nullptr);
      if (!reduce(index == 0 ? 1 : 3)) return false;
      if (!isPunct(',')) break;
      if (!shift()) return false;
    }
    return punct(')') && reduce(3);
  }

  // layer: nothing, STRING, "$ID" "(" STRING ")" or "$LM" "(" STRING ")".
  bool layer(std::optional<std::string>& name) {
    if (look_.type == TOKEN_STRING) {
      name.emplace();
      return string(*name) && reduce(1);
    }
    const bool lightMap = isKeyword(W_LIGHTMAP);
    if (!lightMap && !isKeyword(W_NAMED)) return reduce(0);
    std::string text;
    if (!shift() || !punct('(') || !string(text) || !punct(')')) return false;
    if (lightMap)
      lightMapName(text, name);
    else
      name = std::move(text);
    return reduce(4);
  }

  // A light map found by the file search becomes "$LM-" and its path; one
  // that is not found leaves the layer without a name.
  void lightMapName(const std::string& file, std::optional<std::string>& name) const {
    orvix::kernel::KernelConfig* search = GetSkinFileSearch();
    std::string path;
    if (search != nullptr &&
        search->seekFilePath("texmap", skin_->directory().c_str(), file.c_str(), path, false,
                             true) &&
        !path.empty())
      name = std::string(Skin::kLightMapPrefix) + path;
  }

  Skin* skin_;
};

}  // namespace

bool parseSkinScript(Skin* skin, const char* text, size_t length, int* errorLine) {
  if (skin == nullptr || text == nullptr) return false;
  // The text ends at its first zero byte or at the end of the data.
  const void* zero = std::memchr(text, '\0', length);
  const size_t size = zero != nullptr ? static_cast<const char*>(zero) - text : length;
  // The scanner works on a copy of its own. Memory that cannot be had ends
  // this parse, not the process.
  try {
    const std::string copy(text, size);
    SkinScriptParser parser(copy, skin);
    if (parser.parse()) return true;
    if (errorLine != nullptr) *errorLine = parser.line();
  } catch (const std::bad_alloc&) {
    orvix::kernel::LogInfo(kSkinSyntaxError, 1);
    if (errorLine != nullptr) *errorLine = 1;
  }
  return false;
}

}  // namespace orvix::engine
