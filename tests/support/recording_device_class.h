#pragma once
// The recording device as a class of the kernel's factory.
#include "orvix/kernel/flat_objects.h"
#include "support/recording_device.h"

namespace orvix::test {

// Registers the recording device in the kernel's factory under the class
// name, for a test that makes the view's device by name.
inline void RegisterRecordingDeviceClass(const char* className) {
  q5Kernel_RegisterObjectType(
      className, []() -> orvix::kernel::q5Object* { return new RecordingDevice; },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<RecordingDevice*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

}  // namespace orvix::test
