#pragma once
// A device with a real shader registry and passes from the creation hook,
// for the shader-text reader and writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/glrender/shaders/pass_device.h"
#include "support/capture_appender.h"

namespace orvix::test {

class ShaderDevice : public PassDevice {
 public:
  std::unique_ptr<IShaderManager> shaders = std::make_unique<IShaderManager>(this);
  IShader* AllocShader(const char* name) override {
    record(std::string("AllocShader ") + name);
    return shaders->AllocShader(name);
  }
  IShader* LookupShader(const char* name) override {
    record(std::string("LookupShader ") + name);
    return shaders->LookupShader(name);
  }
  void FreeShader(IShader* shader) override { shaders->FreeShader(shader); }
};

class ShaderTextTest : public ::testing::Test {
 protected:
  void TearDown() override { device.shaders.reset(); }
  IShader* read(const std::string& text, int* line = nullptr) {
    return ReadShaderText(&device, text.c_str(), line);
  }
  // The one pass of a shader text made of the given pass body.
  ShaderPassDesc* pass(const std::string& body, const char* name = "S") {
    IShader* shader =
        read(std::string("!!Q5CS\nShader \"") + name +
             "\" {\n StreamStatic = (POSITION)\n Pass \"P\" {\n" + body + "\n }\n}\n");
    if (shader == nullptr || shader->GetNumPasses() != 1) return nullptr;
    return &shader->GetPass(0)->Desc();
  }

  ShaderDevice device;
  CaptureAppender log;
};

}  // namespace orvix::test
