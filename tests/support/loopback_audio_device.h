#pragma once
// The OpenAL device of the engine opened as the library's loopback device:
// 44,100 Hz stereo float, rendered on demand into memory, so that tests
// measure levels without a sound card. render(n) mixes n frames
// synchronously; rms() gives each channel's root mean square. The class is
// registered as "AudioDevice_loopback", the class the audio manager makes
// for the driver "loopback". Tests that use the library first select its
// null output (useNullAudioOutput), so that nothing reaches a sound card.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::test {

// The library's output is its null driver unless the run chose another.
inline void useNullAudioOutput() { setenv("ALSOFT_DRIVERS", "null", 0); }

struct ChannelLevels {
  double left = 0.0;
  double right = 0.0;
};

class LoopbackAudioDevice : public orvix::engine::AudioDevice_al {
 public:
  static constexpr int kRate = 44100;

  static void registerClass() {
    q5Kernel_RegisterObjectType("AudioDevice_loopback", &create, &destroy,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  }

  // Interleaved left and right samples of the next frames.
  std::vector<float> render(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2, 0.0f);
    if (deviceHandle() != nullptr) alcRenderSamplesSOFT(deviceHandle(), samples.data(), frames);
    return samples;
  }
  ChannelLevels renderLevels(int frames) { return rms(render(frames)); }

  static ChannelLevels rms(const std::vector<float>& samples) {
    ChannelLevels out;
    const size_t frames = samples.size() / 2;
    if (frames == 0) return out;
    for (size_t i = 0; i < frames; ++i) {
      out.left += static_cast<double>(samples[2 * i]) * samples[2 * i];
      out.right += static_cast<double>(samples[2 * i + 1]) * samples[2 * i + 1];
    }
    out.left = std::sqrt(out.left / static_cast<double>(frames));
    out.right = std::sqrt(out.right / static_cast<double>(frames));
    return out;
  }

  // Whether the library offers loopback devices at all.
  static bool available() {
    return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE;
  }

 protected:
  ALCdevice* openDevice(const char* name, const int** contextAttributes) override {
    static const ALCint kAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         kRate,
                                         0};
    *contextAttributes = kAttributes;
    return alcLoopbackOpenDeviceSOFT(name);
  }

 private:
  static orvix::kernel::q5Object* create() { return new LoopbackAudioDevice; }
  static void destroy(orvix::kernel::q5Object* object) {
    delete dynamic_cast<LoopbackAudioDevice*>(object);
  }
};

}  // namespace orvix::test
