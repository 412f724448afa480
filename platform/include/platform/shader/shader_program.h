#pragma once
// GPU programs translated from Direct3D 9 assembly, Direct3D 9 bytecode or
// HLSL into one GLSL form for separable OpenGL programs. What goes in: the
// text, its profile, the macros and an include handler. What comes out: the
// GLSL, the SPIR-V it came from, and the registers and constants that a
// constant table needs. docs/shader-programs.md describes the program
// interface that every translated program meets.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::shader {

enum class Stage { Vertex, Pixel };

// A macro handed to the preprocessor as if the source began with
// "#define name definition".
struct Macro {
  std::string name;
  std::string definition;
};

// Resolves an #include. Returns false when the name is unknown; the
// translation then fails with the name in its error text. Called on the
// translating thread; the text is copied before the call returns.
using IncludeHandler = std::function<bool(const std::string& name, std::string& text)>;

// Where the translators' messages go, one line each ("name(line): error:
// text"), besides the result's own list. Set once at start-up (the Direct3D
// 9 layer hands them to the log); none by default.
using MessageSink = std::function<void(const std::string& line)>;
void SetMessageSink(MessageSink sink);

// The register sets of a constant, as a constant table reports them.
// (Boolean: Xlib defines Bool as a macro.)
enum class RegisterSet { Boolean, Int4, Float4, Sampler };

// The class and type of a constant, as a constant table reports them.
enum class ConstantClass { Scalar, Vector, MatrixRows, MatrixColumns, Object, Struct };
enum class ConstantType { Void, Boolean, Int, Float, Sampler, Sampler2D, Sampler3D, SamplerCube };

struct Constant {
  std::string name;
  RegisterSet set = RegisterSet::Float4;
  int registerIndex = 0;
  int registerCount = 1;
  ConstantClass constantClass = ConstantClass::Vector;
  ConstantType type = ConstantType::Float;
  int rows = 1;
  int columns = 4;
  int elements = 1;
};

struct Program {
  Stage stage = Stage::Vertex;
  std::string profile;              // "vs_2_0", "ps_3_0", ...
  std::string glsl;                 // GLSL 410 for a separable program
  std::vector<uint32_t> spirv;      // the module the GLSL was emitted from
  std::vector<uint8_t> bytecode;    // Direct3D 9 bytecode (assembly only)
  std::vector<Constant> constants;  // the constants the program uses
  int floatRegisters = 0;           // float4 registers the GLSL's array holds
};

struct Result {
  bool ok = false;
  Program program;
  std::vector<std::string> errors;  // "name(line): error: text" and the like
};

// Assembles Direct3D 9 assembly text and translates its bytecode.
Result TranslateAssembly(const std::string& name, const std::string& source,
                         const std::vector<Macro>& macros, const IncludeHandler& includes);

// Translates Direct3D 9 bytecode that another part of the program made.
Result TranslateBytecode(const uint8_t* bytes, size_t size);

// Compiles HLSL with the entry point for a vs_1_1..vs_3_0 or ps_1_1..ps_3_0
// profile.
Result TranslateHlsl(const std::string& name, const std::string& source, const std::string& profile,
                     const std::string& entry, const std::vector<Macro>& macros,
                     const IncludeHandler& includes);

// HLSL through the preprocessor alone (macros, includes): the text the
// compiler would read. False with `errors` filled on failure.
bool PreprocessHlsl(const std::string& name, const std::string& source, const std::string& profile,
                    const std::vector<Macro>& macros, const IncludeHandler& includes,
                    std::string& output, std::vector<std::string>& errors);

// The stage of a profile name; false for a profile that is not translated.
bool StageOfProfile(const std::string& profile, Stage& stage);

// Forgets every cached translation (benchmarks measure translating).
void ClearTranslationCache();

// The deepest chain of nested includes a translation follows.
inline constexpr int kMaxIncludeDepth = 32;

}  // namespace platform::shader
