// The translation cache answers only while every include the translation
// opened still has the same text, and translations on several threads at
// once each come out whole.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "platform/shader/shader_program.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

const char kCachedSource[] =
    "#include \"constants.fxh\"\n"
    "float4 main() : COLOR0 { return Tint; }\n";

std::string CachedConstantName(const std::string& includeText) {
  const platform::shader::Result result =
      platform::shader::TranslateHlsl("cached", kCachedSource, "ps_2_0", "main", {},
                                      [&](const std::string& name, std::string& text) {
                                        if (name != "constants.fxh") return false;
                                        text = includeText;
                                        return true;
                                      });
  if (!result.ok || result.program.constants.empty()) return "";
  return result.program.constants[0].name + "@" +
         std::to_string(result.program.constants[0].registerIndex);
}

TEST(TranslationCache, FollowsTheTextsOfTheIncludes) {
  EXPECT_EQ(CachedConstantName("float4 Tint : register(c3);\n"), "Tint@3");
  // Same source, profile and macros: the include's new text must not be
  // answered from the cache.
  EXPECT_EQ(CachedConstantName("float4 Tint : register(c5);\n"), "Tint@5");
  EXPECT_EQ(CachedConstantName("float4 Tint : register(c3);\n"), "Tint@3");
}

TEST(TranslationThreads, TranslateAtTheSameTime) {
  constexpr int kThreads = 6;
  std::barrier start(kThreads);
  std::atomic<int> whole{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each its own macro value, so that no two share a cache entry.
      const std::vector<platform::shader::Macro> macros = {{"BONES", std::to_string(1 + t % 3)},
                                                           {"THREAD", std::to_string(t)}};
      start.arrive_and_wait();
      const platform::shader::Result hlsl = platform::shader::TranslateHlsl(
          "threads", shader_fixtures::kHlslSkinned, "vs_2_0", "main", macros, nullptr);
      const platform::shader::Result assembly =
          platform::shader::TranslateAssembly("threads", shader_fixtures::kPsLerp, macros, nullptr);
      if (hlsl.ok && assembly.ok && hlsl.program.glsl.find("void main()") != std::string::npos &&
          assembly.program.glsl.find("PixelConstants") != std::string::npos)
        ++whole;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(whole.load(), kThreads);
}

}  // namespace
}  // namespace orvix::test
