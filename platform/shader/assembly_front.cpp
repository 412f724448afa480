// The assembly front end: libmojoshader preprocesses and assembles the text
// (macros, includes through the caller's handler), then parses the bytecode
// into SPIR-V for OpenGL, which the interface pass and the GLSL emitter
// finish. Bytecode from elsewhere takes the parse path alone.
#include <mojoshader.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "assembly_text.h"
#include "bool_constant_fix.h"
#include "bytecode_check.h"
#include "bytecode_declarations.h"
#include "glsl_emitter.h"
#include "gradient_fix.h"
#include "include_tracker.h"
#include "interface_pass.h"
#include "macro_names.h"
#include "macro_parameters.h"
#include "outside_bytecode.h"
#include "platform/shader/shader_program.h"
#include "spirv_validation.h"
#include "translation_cache.h"

namespace platform::shader {

namespace {

// The largest program the translator is given, in bytes.
constexpr size_t kLargestBytecode = size_t{1} << 24;

// The translator's memory for one call, taken in chunks and given back
// all at once when the call's arena goes: the translator allocates in many
// small blocks, and on some malformed programs does not free them itself.
// It comes zeroed: on some malformed programs the translator reads memory
// it has not written, which must read the same in every call. A thread
// keeps a few chunks for its next calls, zeroed again over what was used,
// so that a translation does not take and free them from the heap each time.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (void* block : large_) std::free(block);
    if (next_ != nullptr) chunks_.push_back({next_ - (kChunk - left_), kChunk - left_});
    std::vector<char*>& spare = Spare();
    for (const Chunk& chunk : chunks_) {
      if (spare.size() < kSpareChunks) {
        std::memset(chunk.start, 0, chunk.used);
        spare.push_back(chunk.start);
      } else {
        std::free(chunk.start);
      }
    }
  }
  void* allocate(size_t bytes) {
    bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    // A call that wants more than its budget is given no more: the
    // translator then fails with "Out of memory". Some macros make its
    // preprocessor expand without end (a definition with bytes it does not
    // take as a token before the macro's own name, say).
    if (bytes > kBudget - taken_) return nullptr;
    taken_ += bytes;
    if (bytes > kChunk / 4) {
      void* block = std::calloc(1, bytes);
      if (block != nullptr) large_.push_back(block);
      return block;
    }
    if (left_ < bytes) {
      if (next_ != nullptr) chunks_.push_back({next_ - (kChunk - left_), kChunk - left_});
      next_ = TakeChunk();
      left_ = next_ != nullptr ? kChunk : 0;
      if (next_ == nullptr) return nullptr;
    }
    void* block = next_;
    next_ += bytes;
    left_ -= bytes;
    return block;
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  static constexpr size_t kAlignment = 16;
  static constexpr size_t kSpareChunks = 16;
  // Far above what a program takes: parsing 32,000 instructions, more than
  // any model allows, takes 8 MiB.
  static constexpr size_t kBudget = size_t{128} << 20;
  struct Chunk {
    char* start;
    size_t used;
  };
  // Zeroed chunks kept by this thread, freed when it ends.
  struct SpareChunks {
    std::vector<char*> chunks;
    ~SpareChunks() {
      for (char* chunk : chunks) std::free(chunk);
    }
  };
  static std::vector<char*>& Spare() {
    thread_local SpareChunks spare;
    return spare.chunks;
  }
  static char* TakeChunk() {
    std::vector<char*>& spare = Spare();
    if (spare.empty()) return static_cast<char*>(std::calloc(1, kChunk));
    char* chunk = spare.back();
    spare.pop_back();
    return chunk;
  }
  std::vector<Chunk> chunks_;  // full ones
  std::vector<void*> large_;
  char* next_ = nullptr;
  size_t left_ = 0;
  size_t taken_ = 0;
};

// What the translator's callbacks get for one call: its memory, and for
// the preprocessor the includes and their nesting.
struct CallState {
  Arena arena;
  IncludeTracker* tracker = nullptr;
  int depth = 0;
};

void* Allocate(int bytes, void* state) {
  return static_cast<CallState*>(state)->arena.allocate(static_cast<size_t>(bytes > 0 ? bytes : 1));
}
// Memory goes back with the arena.
void Release(void*, void*) {}

struct ParseDeleter {
  void operator()(const MOJOSHADER_parseData* data) const { MOJOSHADER_freeParseData(data); }
};
using ParsePtr = std::unique_ptr<const MOJOSHADER_parseData, ParseDeleter>;

struct PreprocessDeleter {
  void operator()(const MOJOSHADER_preprocessData* data) const {
    MOJOSHADER_freePreprocessData(data);
  }
};

int OpenInclude(MOJOSHADER_includeType, const char* name, const char*, const char** data,
                unsigned int* bytes, MOJOSHADER_malloc, MOJOSHADER_free, void* user) {
  auto* state = static_cast<CallState*>(user);
  std::string text;
  const std::string included = name != nullptr ? name : "";
  if (!state->tracker->open(included, state->depth + 1, text)) return 0;
  std::string fault = QuoteFault(included, text);
  if (fault.empty()) fault = MacroParameterFault(included, text);
  if (!fault.empty()) {
    state->tracker->fail(fault);
    return 0;
  }
  char* copy = static_cast<char*>(state->arena.allocate(text.size() + 1));
  if (copy == nullptr) return 0;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  *data = copy;
  *bytes = static_cast<unsigned int>(text.size());
  ++state->depth;
  return 1;
}

void CloseInclude(const char* data, MOJOSHADER_malloc, MOJOSHADER_free, void* user) {
  auto* state = static_cast<CallState*>(user);
  --state->depth;
  (void)data;  // the arena's
}

// The assembler hands its include callbacks its own context rather than
// the caller's data: its pass finds its state here, set on this thread for
// the one call.
thread_local CallState* assemblyPassState = nullptr;

int OpenAssemblyInclude(MOJOSHADER_includeType type, const char* name, const char* parent,
                        const char** data, unsigned int* bytes, MOJOSHADER_malloc m,
                        MOJOSHADER_free f, void*) {
  if (assemblyPassState == nullptr) return 0;
  return OpenInclude(type, name, parent, data, bytes, m, f, assemblyPassState);
}
void CloseAssemblyInclude(const char* data, MOJOSHADER_malloc m, MOJOSHADER_free f, void*) {
  if (assemblyPassState != nullptr) CloseInclude(data, m, f, assemblyPassState);
}

class AssemblyPass {
 public:
  explicit AssemblyPass(CallState& state) { assemblyPassState = &state; }
  ~AssemblyPass() { assemblyPassState = nullptr; }
  AssemblyPass(const AssemblyPass&) = delete;
  AssemblyPass& operator=(const AssemblyPass&) = delete;
};

void AddErrors(const MOJOSHADER_error* errors, int count, const std::string& name,
               std::vector<std::string>& out, bool positionIsLine = true) {
  for (int i = 0; i < count; ++i) {
    const MOJOSHADER_error& error = errors[i];
    const std::string where = error.filename != nullptr ? error.filename : name;
    const int line = positionIsLine && error.error_position > 0 ? error.error_position : 0;
    out.push_back(where + "(" + std::to_string(line) +
                  "): error: " + (error.error != nullptr ? error.error : "unknown error"));
  }
}

// The semantic of a mojoshader register name ("vs_oT1", "ps_t0", ...).
bool SemanticOfRegister(const std::map<std::string, Semantic>& declared, Stage stage, int major,
                        const std::string& spirvName, Semantic& semantic) {
  const std::string name = spirvName.size() > 3 ? spirvName.substr(3) : spirvName;
  auto found = declared.find(name);
  if (found != declared.end()) {
    semantic = found->second;
    return true;
  }
  auto numbered = [&](const char* prefix, Usage usage) {
    const size_t length = std::strlen(prefix);
    if (name.compare(0, length, prefix) != 0 || name.size() == length) return false;
    semantic = {usage, std::atoi(name.c_str() + length)};
    return true;
  };
  if (stage == Stage::Pixel) {
    if (name == "r0" && major < 2) return (semantic = {Usage::Color, 0}), true;
    if (name == "oDepth") return (semantic = {Usage::Depth, 0}), true;
    return numbered("oC", Usage::Color) || numbered("t", Usage::TexCoord) ||
           (major < 3 && numbered("v", Usage::Color));
  }
  if (name == "oPos") return (semantic = {Usage::Position, 0}), true;
  if (name == "oFog") return (semantic = {Usage::Fog, 0}), true;
  if (name == "oPts") return (semantic = {Usage::PointSize, 0}), true;
  return numbered("oD", Usage::Color) || numbered("oT", Usage::TexCoord);
}

RegisterSet SetOf(MOJOSHADER_uniformType type) {
  if (type == MOJOSHADER_UNIFORM_INT) return RegisterSet::Int4;
  if (type == MOJOSHADER_UNIFORM_BOOL) return RegisterSet::Boolean;
  return RegisterSet::Float4;
}

// Renames mojoshader's register arrays to the stage's names.
void NameRegisterArrays(SpirvModule& module, Stage stage) {
  const std::string prefix = stage == Stage::Vertex ? "vs_uniforms_" : "ps_uniforms_";
  // The arrays are named (OpName) under mojoshader's names: the names are
  // replaced in place, which leaves the instruction list as it is.
  for (Instruction& i : module.instructions()) {
    if (i.opcode != spv::OpName || i.operands.size() < 2) continue;
    const std::string name = ReadLiteral(i.operands, 1);
    const char* renamed = name == prefix + "vec4"    ? FloatRegistersName(stage)
                          : name == prefix + "ivec4" ? IntRegistersName(stage)
                          : name == prefix + "bool"  ? BoolRegistersName(stage)
                                                     : nullptr;
    if (renamed == nullptr || module.storageClassOf(i.operands[0]) < 0) continue;
    i.operands.resize(1);
    AppendLiteral(i.operands, renamed);
  }
}

Result ParseBytecode(const uint8_t* bytes, size_t size, const std::string& name) {
  Result result;
  if (size > kLargestBytecode) {
    result.errors.push_back(name + "(0): error: bytecode of " + std::to_string(size) +
                            " bytes is not a program");
    return result;
  }
  if (const std::string fault = CheckBytecode(bytes, size); !fault.empty()) {
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  CallState state;
  ParsePtr parsed(MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSPIRV, "main", bytes,
                                   static_cast<unsigned int>(size), nullptr, 0, nullptr, 0,
                                   Allocate, Release, &state));
  if (parsed->error_count > 0 || parsed->output == nullptr) {
    AddErrors(parsed->errors, parsed->error_count, name, result.errors, false);
    if (result.errors.empty()) result.errors.push_back(name + "(0): error: bytecode not parsed");
    return result;
  }
  Program& program = result.program;
  program.stage = parsed->shader_type == MOJOSHADER_TYPE_PIXEL ? Stage::Pixel : Stage::Vertex;
  if (parsed->shader_type != MOJOSHADER_TYPE_PIXEL &&
      parsed->shader_type != MOJOSHADER_TYPE_VERTEX) {
    result.errors.push_back(name + "(0): error: neither a vertex nor a pixel program");
    return result;
  }
  program.profile =
      std::string(program.stage == Stage::Vertex ? "vs_" : "ps_") +
      std::to_string(parsed->major_ver) + "_" +
      (parsed->minor_ver == 1 && parsed->major_ver == 2 ? std::string("x")
                                                        : std::to_string(parsed->minor_ver));
  std::map<std::string, Semantic> declared;
  for (int i = 0; i < parsed->attribute_count; ++i)
    declared[parsed->attributes[i].name] = {static_cast<Usage>(parsed->attributes[i].usage),
                                            parsed->attributes[i].index};
  for (int i = 0; i < parsed->output_count; ++i)
    declared[parsed->outputs[i].name] = {static_cast<Usage>(parsed->outputs[i].usage),
                                         parsed->outputs[i].index};
  // The dcl tokens themselves, where the model has them, over the lists.
  for (const auto& [reg, semantic] : DeclaredSemantics(bytes, size)) declared[reg] = semantic;
  for (int i = 0; i < parsed->uniform_count; ++i) {
    const MOJOSHADER_uniform& uniform = parsed->uniforms[i];
    Constant constant;
    constant.name = uniform.name != nullptr ? uniform.name : "";
    // The table synthesised for relative addressing is called "c".
    if (uniform.array_count > 0 && constant.name.compare(0, 8, "c_array_") == 0)
      constant.name = "c";
    constant.set = SetOf(uniform.type);
    constant.registerIndex = uniform.index;
    constant.registerCount = uniform.array_count > 0 ? uniform.array_count : 1;
    constant.elements = constant.registerCount;
    constant.type = constant.set == RegisterSet::Boolean ? ConstantType::Boolean
                    : constant.set == RegisterSet::Int4  ? ConstantType::Int
                                                         : ConstantType::Float;
    if (constant.set == RegisterSet::Float4 &&
        constant.registerIndex + constant.registerCount > program.floatRegisters)
      program.floatRegisters = constant.registerIndex + constant.registerCount;
    program.constants.push_back(constant);
  }
  for (int i = 0; i < parsed->sampler_count; ++i) {
    Constant constant;
    constant.name = SamplerName(parsed->samplers[i].index);
    constant.set = RegisterSet::Sampler;
    constant.registerIndex = parsed->samplers[i].index;
    constant.constantClass = ConstantClass::Object;
    constant.type = parsed->samplers[i].type == MOJOSHADER_SAMPLER_CUBE ? ConstantType::SamplerCube
                    : parsed->samplers[i].type == MOJOSHADER_SAMPLER_VOLUME
                        ? ConstantType::Sampler3D
                        : ConstantType::Sampler2D;
    program.constants.push_back(constant);
  }

  SpirvModule module;
  if (!module.parse(reinterpret_cast<const uint32_t*>(parsed->output),
                    static_cast<size_t>(parsed->output_len) / 4)) {
    result.errors.push_back(name + "(0): error: the translation is not a SPIR-V module");
    return result;
  }
  NameRegisterArrays(module, program.stage);
  if (std::string fault; !IndexRegistersByNumber(module, program.stage, fault)) {
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  FixGradientOperands(module);
  FixBooleanComparisons(module);
  const int major = parsed->major_ver;
  std::vector<std::string> passErrors;
  const bool placed = ApplyInterfacePass(
      module, program.stage,
      [&](const SpirvModule& m, uint32_t id, Semantic& semantic) {
        return SemanticOfRegister(declared, program.stage, major, m.nameOf(id), semantic);
      },
      passErrors);
  for (const std::string& error : passErrors)
    result.errors.push_back(name + "(0): error: " + error);
  if (!placed) return result;
  program.spirv = module.words();
  // The GLSL emitter takes a module on trust and crashes on some invalid
  // ones, and the translator makes invalid modules of some malformed
  // programs from outside: the validator stands between them.
  if (const std::string fault = SpirvFault(program.spirv); !fault.empty()) {
    result.errors.push_back(name + "(0): error: the translation is not a valid module: " + fault);
    return result;
  }
  EmitRequest request;
  request.stage = program.stage;
  EmitResult emitted = EmitGlsl(program.spirv, request);
  if (!emitted.ok) {
    result.errors.push_back(name + "(0): error: GLSL not emitted: " + emitted.error);
    return result;
  }
  program.glsl = std::move(emitted.glsl);
  program.bytecode.assign(bytes, bytes + size);
  result.ok = true;
  return result;
}

Result AssembleUncached(const std::string& name, const std::string& source,
                        const std::vector<Macro>& macros, const IncludeHandler& includes,
                        std::vector<std::pair<std::string, std::string>>& opened) {
  Result result;
  if (const std::string fault = InputFault(source, macros); !fault.empty()) {
    result.errors.push_back(name + "(0): error: " + fault);
    return result;
  }
  std::string textFault = QuoteFault(name, source);
  for (const Macro& macro : macros)
    if (textFault.empty() && macro.definition.find_first_of("\"'") != std::string::npos)
      textFault = name + "(0): error: a quote in macro " + macro.name;
  if (textFault.empty()) textFault = MacroParameterFault(name, source);
  if (!textFault.empty()) {
    result.errors.push_back(textFault);
    return result;
  }
  IncludeTracker tracker(includes);
  CallState state;
  state.tracker = &tracker;
  std::vector<MOJOSHADER_preprocessorDefine> defines;
  for (const Macro& macro : macros)
    defines.push_back({macro.name.c_str(), macro.definition.c_str()});
  std::unique_ptr<const MOJOSHADER_preprocessData, PreprocessDeleter> preprocessed(
      MOJOSHADER_preprocess(name.c_str(), source.data(), static_cast<unsigned int>(source.size()),
                            defines.data(), static_cast<unsigned int>(defines.size()), OpenInclude,
                            CloseInclude, Allocate, Release, &state));
  opened = tracker.opened();
  for (const std::string& error : tracker.errors())
    result.errors.push_back(name + "(0): error: " + error);
  AddErrors(preprocessed->errors, preprocessed->error_count, name, result.errors);
  if (!result.errors.empty() || preprocessed->output == nullptr) {
    if (result.errors.empty()) result.errors.push_back(name + "(0): error: not preprocessed");
    return result;
  }
  // The preprocessor's output is one line of tokens: the scan reads the
  // source and each include it opened, line by line.
  AssemblyScan scan = ScanAssembly(name, source);
  for (const auto& [included, text] : opened) {
    AssemblyScan more = ScanAssembly(included, text);
    scan.refusals.insert(scan.refusals.end(), more.refusals.begin(), more.refusals.end());
    scan.relativeConstants = scan.relativeConstants || more.relativeConstants;
    scan.declarations.insert(more.declarations.begin(), more.declarations.end());
    if (more.highestTemp > scan.highestTemp) scan.highestTemp = more.highestTemp;
    if (scan.profile.empty()) scan.profile = more.profile;
  }
  if (!scan.refusals.empty()) {
    result.errors = scan.refusals;
    return result;
  }
  std::string text = source;
  if (scan.profile == "vs_1_1" || scan.profile == "vs_1_0") {
    // Shader model 1's relative addressing and address register, through
    // shader model 2's, with a temp register the program leaves free.
    if (scan.highestTemp >= 11) {
      result.errors.push_back(name + "(0): error: mov a0: no free temp register for the address");
      return result;
    }
    text = RewriteModel1Addressing(text, 11);
  }
  MOJOSHADER_symbol table{};
  unsigned int symbols = 0;
  if (scan.relativeConstants) {
    // Relative indexing needs a constant table over the registers it reaches.
    table.name = "c";
    table.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
    table.register_count = kRelativeConstantRange;
    table.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
    table.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
    table.info.rows = 1;
    table.info.columns = 4;
    table.info.elements = kRelativeConstantRange;
    symbols = 1;
  }
  // The assembler reads the source again, its includes with it.
  IncludeTracker again(includes);
  CallState assemblyState;
  assemblyState.tracker = &again;
  const AssemblyPass pass(assemblyState);
  ParsePtr assembled(
      MOJOSHADER_assemble(name.c_str(), text.data(), static_cast<unsigned int>(text.size()),
                          nullptr, 0, symbols ? &table : nullptr, symbols, defines.data(),
                          static_cast<unsigned int>(defines.size()), OpenAssemblyInclude,
                          CloseAssemblyInclude, Allocate, Release, &assemblyState));
  if (assembled->error_count > 0 || assembled->output == nullptr) {
    AddErrors(assembled->errors, assembled->error_count, name, result.errors);
    if (result.errors.empty()) result.errors.push_back(name + "(0): error: not assembled");
    return result;
  }
  std::vector<uint8_t> bytecode(assembled->output, assembled->output + assembled->output_len);
  PatchDeclarations(bytecode, scan.declarations);
  result = ParseBytecode(bytecode.data(), bytecode.size(), name);
  if (!scan.profile.empty()) result.program.profile = scan.profile;
  return result;
}

}  // namespace

Result TranslateAssembly(const std::string& name, const std::string& source,
                         const std::vector<Macro>& macros, const IncludeHandler& includes) {
  const std::string key = CacheKey({"assembly", name, source}, macros);
  Result cached;
  if (TranslationCache::instance().find(key, includes, cached)) return cached;
  std::vector<std::pair<std::string, std::string>> opened;
  Result result = AssembleUncached(name, source, macros, includes, opened);
  ReportErrors(result.errors);
  if (result.ok) TranslationCache::instance().store(key, opened, result);
  return result;
}

Result TranslateBytecode(const uint8_t* bytes, size_t size) {
  const std::string key =
      CacheKey({"bytecode", std::string(reinterpret_cast<const char*>(bytes), size)}, {});
  Result cached;
  if (TranslationCache::instance().find(key, nullptr, cached)) return cached;
  // Checked before its comments go, so that their lengths are checked too;
  // ParseBytecode refuses what is too large.
  const std::string fault = size <= kLargestBytecode ? CheckBytecode(bytes, size) : "";
  Result result;
  if (!fault.empty()) {
    result.errors.push_back("bytecode(0): error: " + fault);
  } else if (size > kLargestBytecode) {
    result = ParseBytecode(bytes, size, "bytecode");
  } else {
    const std::vector<uint8_t> prepared = PrepareOutsideBytecode(bytes, size);
    result = ParseBytecode(prepared.data(), prepared.size(), "bytecode");
  }
  ReportErrors(result.errors);
  if (result.ok) TranslationCache::instance().store(key, {}, result);
  return result;
}

}  // namespace platform::shader
