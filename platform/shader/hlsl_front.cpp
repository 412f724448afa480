// The HLSL front end: glslang's HLSL path compiles the source (macros as
// #define lines ahead of it, includes through the caller's handler) to
// SPIR-V that keeps the user semantics; the interface pass and the GLSL
// emitter finish it, the emitter flattening the globals into the stage's
// float register array.
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cctype>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bitwise_check.h"
#include "direction_guard.h"
#include "entry_parameters.h"
#include "expansion_bound.h"
#include "glsl_emitter.h"
#include "glslang/hlsl_grammar.h"
#include "include_tracker.h"
#include "interface_pass.h"
#include "line_splices.h"
#include "macro_expansion.h"
#include "macro_names.h"
#include "nesting_bound.h"
#include "platform/shader/shader_program.h"
#include "postfix_guard.h"
#include "register_move.h"
#include "register_prepass.h"
#include "sample_coordinate_check.h"
#include "spirv_validation.h"
#include "translation_cache.h"

namespace platform::shader {

namespace {

void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Why the text cannot go to glslang's HLSL grammar, or null: its last
// token, past comments and directive lines, must close a declaration or a
// body (";" or "}"), and its braces must pair. The grammar reads through a
// null pointer on a text that ends inside a declaration ("in", "static
// const"), on a closing brace without its opening one after a declaration
// and on a brace inside brackets.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The last word of a statement when it follows another word (after
// blanks) or a closing parenthesis: the grammar reads it as a variable
// ("f() : COLOR0 float4 W", "float4 x : register(c2) W"). A word after an
// operator or a ':' is a value or a semantic; "".
std::string TrailingVariable(const std::string& statement) {
  const size_t end = statement.find_last_not_of(" \t\r\n");
  if (end == std::string::npos || !IsWordCharacter(statement[end])) return "";
  size_t begin = end;
  while (begin > 0 && IsWordCharacter(statement[begin - 1])) --begin;
  if (begin == 0) return "";
  const size_t before = statement.find_last_not_of(" \t\r\n", begin - 1);
  if (before == std::string::npos) return "";
  const bool afterWord = IsWordCharacter(statement[before]) && before + 1 < begin;
  if (!afterWord && statement[before] != ')') return "";
  return statement.substr(begin, end + 1 - begin);
}

// The word that ends the text (blanks after it skipped), or "".
std::string LastWord(const std::string& text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos || !IsWordCharacter(text[end])) return "";
  size_t begin = end;
  while (begin > 0 && IsWordCharacter(text[begin - 1])) --begin;
  return text.substr(begin, end + 1 - begin);
}

// The word that starts the text (blanks before it skipped), or "".
std::string FirstWord(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = begin;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return text.substr(begin, end - begin);
}

// The words that open a block declaring no variable of their name.
bool IsBlockKeyword(const std::string& word) {
  static const std::set<std::string> kKeywords = {
      "struct",      "cbuffer",   "tbuffer", "technique", "technique10",
      "technique11", "namespace", "class",   "interface", "typedef"};
  return kKeywords.count(word) != 0;
}

// A word that may stand before a declared name: a built-in type with its
// sizes ("float4x3"), a sampler or texture kind, a qualifier, or a type
// the text declared.
bool NamesATypeOrQualifier(const std::string& word, const std::set<std::string>& declaredTypes) {
  static const std::set<std::string> kWords = {
      "sampler",       "sampler1D",    "sampler2D",     "sampler3D",   "samplerCUBE",
      "sampler_state", "SamplerState", "texture",       "texture1D",   "texture2D",
      "texture3D",     "textureCUBE",  "Texture1D",     "Texture2D",   "Texture3D",
      "TextureCube",   "matrix",       "vector",        "string",      "void",
      "static",        "const",        "uniform",       "extern",      "shared",
      "volatile",      "row_major",    "column_major",  "inline",      "in",
      "out",           "inout",        "precise",       "groupshared", "nointerpolation",
      "linear",        "centroid",     "noperspective", "snorm",       "unorm",
      "struct",        "typedef"};
  if (kWords.count(word) != 0 || declaredTypes.count(word) != 0) return true;
  static const char* const kScalars[] = {"float",      "half",     "int",      "uint",
                                         "bool",       "double",   "dword",    "min16float",
                                         "min10float", "min16int", "min12int", "min16uint"};
  for (const char* scalar : kScalars) {
    const std::string_view base(scalar);
    if (word.compare(0, base.size(), base) != 0) continue;
    // Nothing, a size 1 to 4, or a size, "x" and a size.
    const std::string sizes = word.substr(base.size());
    if (sizes.empty()) return true;
    const auto isSize = [](char c) { return c >= '1' && c <= '4'; };
    if (sizes.size() == 1 && isSize(sizes[0])) return true;
    if (sizes.size() == 3 && isSize(sizes[0]) && sizes[1] == 'x' && isSize(sizes[2])) return true;
  }
  return false;
}

// The names a part of a top-level declaration may declare, as the grammar
// reads a broken one too: each word outside parentheses, brackets and
// angle brackets that names no type or qualifier, except the semantic
// right after a ':' ("sampler p : B S : i" may declare p and S).
std::set<std::string> PartNames(const std::string& part, const std::set<std::string>& types) {
  std::set<std::string> names;
  int nesting = 0;
  bool semantic = false;  // the next word is a semantic
  for (size_t at = 0; at < part.size();) {
    const char c = part[at];
    if (c == '(' || c == '[' || c == '<') ++nesting;
    if ((c == ')' || c == ']' || c == '>') && nesting > 0) --nesting;
    if (!IsWordCharacter(c)) {
      if (c == ':' && nesting == 0) semantic = true;
      ++at;
      continue;
    }
    size_t end = at;
    while (end < part.size() && IsWordCharacter(part[end])) ++end;
    const std::string word = part.substr(at, end - at);
    at = end;
    if (nesting != 0) continue;
    if (semantic) {
      semantic = false;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(word[0])) != 0) continue;
    if (!NamesATypeOrQualifier(word, types)) names.insert(word);
  }
  return names;
}

// A statement's comma-separated parts, split only outside its braces,
// parentheses and brackets.
std::vector<std::string> TopLevelParts(const std::string& statement) {
  std::vector<std::string> parts(1);
  int nesting = 0;
  for (const char c : statement) {
    if (c == '{' || c == '(' || c == '[') ++nesting;
    if ((c == '}' || c == ')' || c == ']') && nesting > 0) --nesting;
    if (c == ',' && nesting == 0) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

const char* UnfitForTheGrammar(const std::string& text) {
  char last = 0;
  size_t depth = 0;          // braces open
  size_t brackets = 0;       // brackets open
  bool lineBlank = true;     // nothing but blanks yet on the current line
  std::vector<char> opened;  // the brackets, parentheses and braces open
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
      lineBlank = true;  // the loop steps past the line's end
      continue;
    }
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      at = text.find("*/", at + 2);
      if (at == std::string::npos) break;
      ++at;
      continue;
    }
    if (c == '#' && lineBlank) {
      // A directive line of the preprocessed text (#line, #pragma).
      at = text.find('\n', at);
      if (at == std::string::npos) break;
      continue;  // still at a line's start once past its end
    }
    if (c == '\n')
      lineBlank = true;
    else if (c != ' ' && c != '\t' && c != '\r')
      lineBlank = false;
    if (c == '"') {
      // A string (an annotation's) holds no code.
      at = text.find('"', at + 1);
      if (at == std::string::npos) break;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') opened.push_back(c);
    if ((c == ')' || c == ']' || c == '}') && !opened.empty()) {
      // The grammar's recovery reads past a pair closed by another kind.
      const char expected = opened.back() == '(' ? ')' : opened.back() == '[' ? ']' : '}';
      if (c != expected) return "brackets of different kinds close each other";
      opened.pop_back();
    }
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    // An array size never holds a brace; the grammar reads through a null
    // pointer growing its uniform block for one ("float i[{}i{}").
    if ((c == '{' || c == '}') && brackets != 0) return "a brace inside brackets";
    if (c == '{') ++depth;
    if (c == '}') {
      if (depth == 0) return "a closing brace has no opening one";
      --depth;
    }
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') last = c;
  }
  if (depth != 0) return "a brace is not closed";
  if (last != ';' && last != '}') return "the text ends inside a declaration";
  // A global variable declared twice: the grammar reads through a null
  // pointer growing its uniform block for the second one. Each top-level
  // statement without braces or parentheses before its first ':' or '='
  // declares the names that end its comma-separated parts (before any ':',
  // '=' or '['; an initializer's braces hold no part). A statement without
  // braces that ends in a word after another word or a ')' also declares
  // that word: the grammar gives up on what came before and reads the rest
  // as a variable. A block at the top level ends its statement (an
  // initializer's waits for its ';'): after a bare name ("float S{}") it
  // declares the name, after a function's head, a structure's, a buffer's
  // or a technique's nothing, unless words follow the head's ')'.
  std::string code;  // the text without its directive lines
  code.reserve(text.size() + 1);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const size_t first = text.find_first_not_of(" \t", start);
    if (first >= end || text[first] != '#') {
      code.append(text, start, end - start);
      code += '\n';
    }
    start = end + 1;
  }
  std::set<std::string> globals;
  std::set<std::string> types;  // the structures and type names declared
  std::string statement;
  depth = 0;
  for (const char c : code) {
    if (c == '{' || c == '(') ++depth;
    if ((c == '}' || c == ')') && depth > 0) --depth;
    statement += c;
    std::set<std::string> declared;  // the names this statement declares
    if (c == '}' && depth == 0) {
      // A block at the top level ends its statement unless it is an
      // initializer. One after a bare name ("float S{}") declares the name,
      // as the grammar reads it; a structure, buffer or technique does not.
      const std::string head = statement.substr(0, statement.find('{'));
      if (head.find('=') != std::string::npos) continue;
      if (FirstWord(head) == "struct") types.insert(LastWord(head.substr(0, head.find(':'))));
      // A function's body declares nothing at the top level.
      if (head.find('(') == std::string::npos && !IsBlockKeyword(FirstWord(head))) {
        const std::string name = LastWord(head.substr(0, head.find_first_of(":[")));
        if (!name.empty()) declared.insert(name);
        // A word where the type should stand may be read as the variable
        // ("float S n{}" may declare S).
        for (const std::string& more : PartNames(head, types)) declared.insert(more);
      } else if (head.find('(') != std::string::npos) {
        // A function's head ends at its ')' or in its semantic; a word after
        // the ')' makes the grammar give up on the function and read the
        // block as a variable's ("float m() E S{}" may declare E or S).
        const std::string after = head.substr(head.rfind(')') + 1);
        const size_t lead = after.find_first_not_of(" \t\r\n");
        if (lead != std::string::npos && after[lead] != ':')
          for (const std::string& more : PartNames(after, types)) declared.insert(more);
      }
    } else if (c == ';' && depth == 0) {
      statement.pop_back();
      const std::string head = statement.substr(0, statement.find_first_of(":="));
      if (head.find_first_of("(){}") == std::string::npos) {
        for (std::string part : TopLevelParts(statement)) {
          if (const size_t cut = part.find('='); cut != std::string::npos) part.resize(cut);
          const std::string name = LastWord(part.substr(0, part.find_first_of(":[")));
          if (!name.empty()) declared.insert(name);
          if (FirstWord(statement) == "typedef") types.insert(name);
          // Where a type should stand, or after a semantic, the grammar may
          // take a word that names no type as a declared variable.
          for (const std::string& more : PartNames(part, types)) declared.insert(more);
        }
      }
      if (statement.find_first_of("{}") == std::string::npos) {
        const std::string trailing = TrailingVariable(statement);
        if (!trailing.empty()) declared.insert(trailing);
      }
    } else {
      continue;
    }
    for (const std::string& name : declared)
      if (!globals.insert(name).second) return "a global is declared twice";
    statement.clear();
  }
  return nullptr;
}

class TrackingIncluder : public glslang::TShader::Includer {
 public:
  explicit TrackingIncluder(IncludeTracker& tracker) : tracker_(tracker) {}

  IncludeResult* includeLocal(const char* name, const char*, size_t depth) override {
    return include(name, depth);
  }
  IncludeResult* includeSystem(const char* name, const char*, size_t depth) override {
    return include(name, depth);
  }
  void releaseInclude(IncludeResult* result) override {
    if (result == nullptr) return;
    delete static_cast<std::string*>(result->userData);
    delete result;
  }

 private:
  IncludeResult* include(const char* name, size_t depth) {
    auto text = std::make_unique<std::string>();
    if (!tracker_.open(name != nullptr ? name : "", static_cast<int>(depth), *text)) return nullptr;
    *text = JoinSplices(*text);
    const std::string* kept = text.release();
    return new IncludeResult(name, kept->data(), kept->size(), const_cast<std::string*>(kept));
  }

  IncludeTracker& tracker_;
};

// Pixel-side system values under the names glslang knows.
// clang-format off
const char kPixelPreamble[] =
    "#define VPOS SV_Position\n"
    "#define VFACE SV_IsFrontFace\n"
    "#define DEPTH SV_Depth\n"
    "#define DEPTH0 SV_Depth\n";
// clang-format on
const std::vector<std::string> kPixelPreambleNames = {"VPOS", "VFACE", "DEPTH", "DEPTH0"};

std::string Preamble(Stage stage, const std::vector<Macro>& macros) {
  std::string preamble = stage == Stage::Pixel ? kPixelPreamble : "";
  for (const Macro& macro : macros) {
    std::string definition = macro.definition;
    // One line, and no byte that would end the preamble's C string.
    for (char& c : definition)
      if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    preamble += "#define " + macro.name + " " + definition + "\n";
  }
  return preamble;
}

// The samplers' names and registers before the pass names them by register.
std::vector<Constant> SamplerConstants(const SpirvModule& module) {
  std::vector<Constant> samplers;
  for (const Instruction& i : module.instructions()) {
    if (i.opcode != spv::OpVariable || i.operands.size() < 3 ||
        i.operands[2] != spv::UniformConstant)
      continue;
    const int64_t binding = module.decoration(i.operands[1], spv::Binding);
    if (binding < 0) continue;
    Constant constant;
    constant.name = module.nameOf(i.operands[1]);
    constant.set = RegisterSet::Sampler;
    constant.registerIndex = static_cast<int>(binding);
    constant.constantClass = ConstantClass::Object;
    constant.type = ConstantType::Sampler;
    samplers.push_back(constant);
  }
  return samplers;
}

void AddLog(const std::string& name, const char* log, std::vector<std::string>& errors) {
  // glslang's lines read "ERROR: 0:12: 'x' : text"; ours "name(12): error: text".
  std::string text = log != nullptr ? log : "";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 7, "ERROR: ") != 0) continue;
    line.erase(0, 7);
    int number = 0;
    const size_t colon = line.find(':');
    const size_t second = colon == std::string::npos ? colon : line.find(':', colon + 1);
    if (second != std::string::npos && line.find_first_not_of("0123456789", colon + 1) == second) {
      number = std::atoi(line.c_str() + colon + 1);
      line.erase(0, second + 1);
      line.erase(0, line.find_first_not_of(' '));
    }
    errors.push_back(name + "(" + std::to_string(number) + "): error: " + line);
  }
}

// The source, the preamble and the options of an HLSL compile.
void SetUp(glslang::TShader& shader, EShLanguage language, const char* const* text,
           const int* length, const char* const* names, const std::string& preamble,
           const std::string& entry) {
  InitialiseOnce();
  shader.setStringsWithLengthsAndNames(text, length, names, 1);
  shader.setPreamble(preamble.c_str());
  shader.setEntryPoint(entry.c_str());
  shader.setSourceEntryPoint(entry.c_str());
  shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
  shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  shader.setEnvTargetHlslFunctionality1();
  shader.setHlslIoMapping(true);
  shader.setAutoMapBindings(true);
}

constexpr auto kMessages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgReadHlsl |
                                                    EShMsgHlslDX9Compatible | EShMsgHlslOffsets);

// The source through glslang's preprocessor (macros, includes through the
// tracker); false with `errors` filled.
bool Preprocess(const std::string& name, const std::string& source, Stage stage,
                const std::vector<Macro>& macros, IncludeTracker& tracker, std::string& output,
                std::vector<std::string>& errors) {
  if (const std::string fault = InputFault(source, macros); !fault.empty()) {
    errors.push_back(name + "(0): error: " + fault);
    return false;
  }
  const EShLanguage language = stage == Stage::Vertex ? EShLangVertex : EShLangFragment;
  glslang::TShader shader(language);
  const std::string preamble = Preamble(stage, macros);
  const std::string joined = JoinSplices(source);
  const char* text = joined.c_str();
  const int length = static_cast<int>(joined.size());
  const char* names[] = {name.c_str()};
  SetUp(shader, language, &text, &length, names, preamble, "main");
  TrackingIncluder includer(tracker);
  bool done = false;
  try {
    done = shader.preprocess(GetDefaultResources(), 100, ENoProfile, false, false, kMessages,
                             &output, includer);
  } catch (const std::exception& failure) {
    errors.push_back(name + "(0): error: the HLSL preprocessor failed: " + failure.what());
    return false;
  }
  for (const std::string& error : tracker.errors()) errors.push_back(name + "(0): error: " + error);
  if (!done) AddLog(name, shader.getInfoLog(), errors);
  if (!done && errors.empty()) errors.push_back(name + "(0): error: not preprocessed");
  if (done && output.size() > kLargestPreprocessedHlsl) {
    errors.push_back(name + "(0): error: the text expands past " +
                     std::to_string(kLargestPreprocessedHlsl) + " bytes");
    return false;
  }
  return done && tracker.errors().empty();
}

// False, with the error, when the source with its macros and includes
// could take glslang's preprocessor past what any program needs: it has no
// budget of its own.
bool WithinExpansionBound(const std::string& name, const std::string& source,
                          const std::vector<Macro>& macros, const IncludeHandler& includes,
                          std::vector<std::string>& errors) {
  const std::string fault = ExpansionFault(source, macros, includes);
  if (fault.empty()) return true;
  errors.push_back(name + "(0): error: " + fault);
  return false;
}

Result CompileUncached(const std::string& name, const std::string& source,
                       const std::string& profile, const std::string& entry,
                       const std::vector<Macro>& macros, const IncludeHandler& includes,
                       std::vector<std::pair<std::string, std::string>>& opened) {
  Result result;
  Stage stage;
  if (!StageOfProfile(profile, stage)) {
    result.errors.push_back(name + "(0): error: profile \"" + profile + "\" is not translated");
    return result;
  }
  if (!WithinExpansionBound(name, source, macros, includes, result.errors)) return result;
  IncludeTracker tracker(includes);
  // Text without directives is its own preprocessed form once its macros
  // are in place (the pre-pass skips comments): the preprocessor's pass is
  // saved, and the pixel preamble and the macros' definitions come with the
  // compile instead.
  std::string preprocessed;
  bool plain = false;
  if (source.find('#') == std::string::npos && InputFault(source, macros).empty()) {
    preprocessed = JoinSplices(source);
    plain = macros.empty() ||
            ExpandObjectMacros(preprocessed, macros, kPixelPreambleNames, preprocessed);
    if (!plain) preprocessed.clear();
  }
  if (!plain && !Preprocess(name, source, stage, macros, tracker, preprocessed, result.errors)) {
    opened = tracker.opened();
    return result;
  }
  opened = tracker.opened();
  const RegisterPrepass prepass = AssignRegisters(preprocessed, profile);
  if (!prepass.error.empty()) {
    result.errors.push_back(name + "(0): error: " + prepass.error);
    return result;
  }
  if (const char* unfit = UnfitForTheGrammar(prepass.text)) {
    result.errors.push_back(name + "(0): error: " + unfit);
    return result;
  }
  for (const std::string& fault :
       {NestingFault(prepass.text), EntryParameterFault(prepass.text, entry),
        TopLevelDirectionFault(prepass.text)}) {
    if (fault.empty()) continue;
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  // The preprocessed text compiles alone: its macros are expanded and its
  // includes in place, with line directives naming where each line came
  // from.
  const EShLanguage language = stage == Stage::Vertex ? EShLangVertex : EShLangFragment;
  LinkPatchedHlslGrammar();
  glslang::TShader shader(language);
  const std::string guarded = ParenthesizePostfixSteps(prepass.text);
  const char* text = guarded.c_str();
  const int length = static_cast<int>(guarded.size());
  const char* names[] = {name.c_str()};
  // glslang keeps the preamble's pointer.
  const std::string preamble = plain ? Preamble(stage, macros) : std::string();
  SetUp(shader, language, &text, &length, names, preamble, entry);
  const IncludeHandler noIncludes;
  IncludeTracker none(noIncludes);
  TrackingIncluder includer(none);
  const bool parsed = shader.parse(GetDefaultResources(), 100, false, kMessages, includer);
  if (!parsed) {
    AddLog(name, shader.getInfoLog(), result.errors);
    if (result.errors.empty()) result.errors.push_back(name + "(0): error: not compiled");
    return result;
  }
  glslang::TProgram linked;
  linked.addShader(&shader);
  if (!linked.link(kMessages) || !linked.mapIO()) {
    AddLog(name, linked.getInfoLog(), result.errors);
    if (result.errors.empty()) result.errors.push_back(name + "(0): error: not linked");
    return result;
  }
  std::vector<unsigned int> words;
  glslang::SpvOptions options;
  options.disableOptimizer = true;
  glslang::GlslangToSpv(*linked.getIntermediate(language), words, &options);

  SpirvModule module;
  if (!module.parse(words.data(), words.size())) {
    result.errors.push_back(name + "(0): error: the translation is not a SPIR-V module");
    return result;
  }
  if (const std::string fault = BitwiseOperandFault(module); !fault.empty()) {
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  if (const std::string fault = SampleCoordinateFault(module); !fault.empty()) {
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  Program& program = result.program;
  program.stage = stage;
  program.profile = profile;
  std::vector<Constant> moved;
  std::string moveError;
  if (!MoveRegisterGlobals(module, stage, prepass.moved, moved, moveError)) {
    result.errors.push_back(name + "(0): error: " + moveError);
    return result;
  }
  const std::vector<Constant> samplers = SamplerConstants(module);
  std::vector<std::string> passErrors;
  const bool placed = ApplyInterfacePass(module, stage, SemanticFromDecoration, passErrors);
  for (const std::string& error : passErrors)
    result.errors.push_back(name + "(0): error: " + error);
  if (!placed) return result;
  program.spirv = module.words();
  // glslang's HLSL front end writes invalid modules of some programs that
  // mix up their types, and the GLSL emitter takes a module on trust: the
  // validator stands between them.
  if (const std::string fault = SpirvFault(program.spirv); !fault.empty()) {
    result.errors.push_back(name + "(0): error: the translation is not a valid module: " + fault);
    return result;
  }
  EmitRequest request;
  request.stage = stage;
  request.flattenRegisterBlock = true;
  EmitResult emitted = EmitGlsl(program.spirv, request);
  if (!emitted.ok) {
    result.errors.push_back(name + "(0): error: GLSL not emitted: " + emitted.error);
    return result;
  }
  program.glsl = std::move(emitted.glsl);
  program.constants = std::move(emitted.constants);
  program.constants.insert(program.constants.end(), moved.begin(), moved.end());
  program.constants.insert(program.constants.end(), samplers.begin(), samplers.end());
  program.floatRegisters = emitted.floatRegisters;
  result.ok = true;
  return result;
}

}  // namespace

bool StageOfProfile(const std::string& profile, Stage& stage) {
  static const char* const kVertex[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_2_x", "vs_3_0"};
  static const char* const kPixel[] = {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0",
                                       "ps_2_a", "ps_2_b", "ps_2_x", "ps_3_0"};
  for (const char* known : kVertex)
    if (profile == known) return (stage = Stage::Vertex), true;
  for (const char* known : kPixel)
    if (profile == known) return (stage = Stage::Pixel), true;
  return false;
}

bool PreprocessHlsl(const std::string& name, const std::string& source, const std::string& profile,
                    const std::vector<Macro>& macros, const IncludeHandler& includes,
                    std::string& output, std::vector<std::string>& errors) {
  Stage stage;
  if (!StageOfProfile(profile, stage)) {
    errors.push_back(name + "(0): error: profile \"" + profile + "\" is not translated");
    return false;
  }
  if (!WithinExpansionBound(name, source, macros, includes, errors)) return false;
  IncludeTracker tracker(includes);
  if (!Preprocess(name, source, stage, macros, tracker, output, errors)) return false;
  // The register pre-pass reads what the compiler would.
  const RegisterPrepass prepass = AssignRegisters(output, profile);
  if (!prepass.error.empty()) {
    errors.push_back(name + "(0): error: " + prepass.error);
    return false;
  }
  output = prepass.text;
  return true;
}

Result TranslateHlsl(const std::string& name, const std::string& source, const std::string& profile,
                     const std::string& entry, const std::vector<Macro>& macros,
                     const IncludeHandler& includes) {
  const std::string key = CacheKey({"hlsl", name, source, profile, entry}, macros);
  Result cached;
  if (TranslationCache::instance().find(key, includes, cached)) return cached;
  std::vector<std::pair<std::string, std::string>> opened;
  Result result = CompileUncached(name, source, profile, entry, macros, includes, opened);
  ReportErrors(result.errors);
  if (result.ok) TranslationCache::instance().store(key, opened, result);
  return result;
}

}  // namespace platform::shader
