#pragma once
// The OpenGL device with OpenGL GPU program resources made from a script's
// fields, compiled and linked as the device's program slots take them;
// unbound and freed after each test.
#include <memory>
#include <vector>

#include "device_texture_fixture.h"
#include "gl_device/gl_gpu_program.h"

namespace orvix::test {

class DevicePrograms : public DeviceTextures {
 protected:
  void TearDown() override {
    device->UnbindGPUProgram(0);
    device->UnbindGPUProgram(1);
    programs_.clear();
    DeviceTextures::TearDown();
  }
  // A program of the type (0 vertex, 1 pixel) with its fields set, not yet
  // compiled.
  OGL_GPUProgram2* program(int type, const char* syntax, const char* profile, const char* source) {
    programs_.push_back(std::make_unique<OGL_GPUProgram2>());
    OGL_GPUProgram2* made = programs_.back().get();
    made->setFileName(type == 0 ? "test.vs.lua" : "test.ps.lua");
    made->type = type;
    made->syntaxCode = syntax;
    made->profile = profile;
    made->entry = "main";
    made->source = source;
    return made;
  }

 private:
  std::vector<std::unique_ptr<OGL_GPUProgram2>> programs_;
};

}  // namespace orvix::test
