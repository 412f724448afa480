#pragma once
// HLSL texts near the translation's bounds, which the bound tests and the
// HLSL fuzz targets' seeds share: deep nesting, long operator chains and
// macros that double.
#include <string>

namespace orvix::test::shader_fixtures {

inline std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A pixel program of the body, with its colour input c and its result r.
inline std::string PixelMainAround(const std::string& body) {
  return "float4 main(float4 c : COLOR0) : COLOR0 {\n  float4 r = 0;\n" + body +
         "\n  return r;\n}\n";
}

// Each macro uses the one before twice: G<levels> stands for 2^levels
// copies of c.x.
inline std::string DoublingDefinitions(int levels) {
  std::string text = "#define G0 c.x\n";
  for (int i = 1; i <= levels; ++i)
    text += "#define G" + std::to_string(i) + " G" + std::to_string(i - 1) + " + G" +
            std::to_string(i - 1) + "\n";
  return text;
}

inline std::string DoublingMacros(int levels) {
  return DoublingDefinitions(levels) + PixelMainAround("  r = G" + std::to_string(levels) + ";");
}

// One function-like macro that uses its argument twice, called inside
// itself `depth` times.
inline std::string DoublingCalls(int depth) {
  return "#define D(x) (x + x)\n" +
         PixelMainAround("  r = " + Repeated("D(", depth) + "c" + Repeated(")", depth) + ";");
}

}  // namespace orvix::test::shader_fixtures
