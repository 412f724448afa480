// The OpenAL device on the library's null output and on its loopback
// device: opening by system name, every operation with a valid and with an
// invalid id and its exact line, the format codes, the queue checks, the
// playing state, the pending error of the position setter, the source
// count, and a failed opening that leaves nothing open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/audio/audio_device_al.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"
#include "support/loopback_audio_device.h"

namespace orvix::test {
namespace {

using orvix::engine::AudioDevice_al;

constexpr float kVec[3] = {1.0f, 2.0f, 3.0f};

std::string errorLine(const std::string& operation, const std::string& text = "Invalid params.") {
  return "[AudioDevice_al::" + operation + "]: " + text + "\r\n";
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useNullAudioOutput();
    if (!LoopbackAudioDevice::available()) ORVIX_TEST_CANNOT_RUN("the library has no loopback");
    ASSERT_TRUE(device_.initialize("DirectSound3D"));
    log_.clear();
  }

  // A 16-bit mono buffer of frames samples of a square wave.
  uint32_t squareBuffer(int frames = 4410) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = (i / 50) % 2 ? 8000 : -8000;
    const int32_t id =
        device_.createBuffer(1, samples.data(), static_cast<uint32_t>(samples.size() * 2), 44100);
    EXPECT_GT(id, 0);
    return static_cast<uint32_t>(id);
  }
  uint32_t source() {
    const int32_t id = device_.createSource();
    EXPECT_GT(id, 0);
    return static_cast<uint32_t>(id);
  }

  CaptureAppender log_;
  LoopbackAudioDevice device_;
};

TEST(AudioDeviceOpen, SystemNamesOpenTheDefaultDeviceAndUnknownNamesFail) {
  useNullAudioOutput();
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {{"DirectSound3D", true}, {"DirectSound", true},
                        {"MMSYSTEM", true},      {"", true},
                        {nullptr, true},         {"NoSuchDevice", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    CaptureAppender log;
    AudioDevice_al device;
    EXPECT_EQ(device.initialize(c.name), c.opens);
    EXPECT_EQ(device.deviceHandle() != nullptr, c.opens);
    EXPECT_TRUE(log.contains("q5Info[AudioDevice_al::initialize]: Using device '"));
    if (c.opens) {
      // The line names the device the library opened.
      const std::string opened = alcGetString(device.deviceHandle(), ALC_DEVICE_SPECIFIER);
      EXPECT_FALSE(opened.empty());
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{"q5Info[AudioDevice_al::initialize]: Using device '" +
                                         opened + "'.\r\n"});
      EXPECT_TRUE(log.contains("<Info>"));
      // The distance model is the clamped inverse one.
      EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    }
    device.shutdown();
    EXPECT_EQ(device.deviceHandle(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    device.shutdown();  // a second time: nothing held, nothing done
  }
}

// A loopback device whose context attributes the library refuses: the
// device opens, its context does not.
class RefusedContextDevice : public LoopbackAudioDevice {
 public:
  ALCdevice* opened = nullptr;

 protected:
  ALCdevice* openDevice(const char* name, const int** contextAttributes) override {
    static const ALCint kAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, 0x7fff, 0};
    *contextAttributes = kAttributes;
    opened = alcLoopbackOpenDeviceSOFT(name);
    return opened;
  }
};

TEST(AudioDeviceOpen, AFailedOpeningClosesTheDeviceItOpened) {
  useNullAudioOutput();
  if (!LoopbackAudioDevice::available()) ORVIX_TEST_CANNOT_RUN("the library has no loopback");
  // The library walks its device list to check a handle, and only a list
  // that is not empty can be walked: another device stays open meanwhile.
  AudioDevice_al other;
  ASSERT_TRUE(other.initialize(nullptr));
  RefusedContextDevice device;
  EXPECT_FALSE(device.initialize("DirectSound3D"));
  ASSERT_NE(device.opened, nullptr);
  EXPECT_EQ(device.deviceHandle(), nullptr);
  // Closing it again is refused: the failed opening closed it already.
  EXPECT_EQ(alcCloseDevice(device.opened), ALC_FALSE);
  alcGetError(nullptr);
}

TEST_F(AudioDeviceTest, EveryOperationOnAnInvalidIdWritesItsLineAndFails) {
  const uint32_t bad = 0x7fff0000u;
  uint32_t ids[2] = {0, 0};
  struct Case {
    const char* operation;
    std::function<int64_t()> call;
  };
  AudioDevice_al& d = device_;
  // clang-format off
  const std::vector<Case> cases = {
      {"setSourceBuffer", [&] { return d.setSourceBuffer(bad, 0); }},
      {"setSourcePosRelated", [&] { return d.setSourcePosRelated(bad, 1); }},
      {"setSourcePos", [&] { return d.setSourcePos(bad, kVec); }},
      {"setSourceDir", [&] { return d.setSourceDir(bad, kVec); }},
      {"setSourceSpeed", [&] { return d.setSourceSpeed(bad, kVec); }},
      {"setSourcePitch", [&] { return d.setSourcePitch(bad, 1.0f); }},
      {"setSourceRolloffFactor", [&] { return d.setSourceRolloffFactor(bad, 1.0f); }},
      {"setSourceGain", [&] { return d.setSourceGain(bad, 1.0f); }},
      {"setSourceMinGain", [&] { return d.setSourceMinGain(bad, 0.0f); }},
      {"setSourceMaxGain", [&] { return d.setSourceMaxGain(bad, 1.0f); }},
      {"setSourceLoop", [&] { return d.setSourceLoop(bad, 1); }},
      {"setSourceRefrenceDistance", [&] { return d.setSourceRefrenceDistance(bad, 1.0f); }},
      {"setSourceMaxDistance", [&] { return d.setSourceMaxDistance(bad, 10.0f); }},
      {"setSourceConeInnerAngle", [&] { return d.setSourceConeInnerAngle(bad, 90.0f); }},
      {"setSourceConeOuterAngle", [&] { return d.setSourceConeOuterAngle(bad, 180.0f); }},
      {"setSourceConeOuterGain", [&] { return d.setSourceConeOuterGain(bad, 0.5f); }},
      {"isSourcePlaying", [&] { return d.isSourcePlaying(bad); }},
      {"queueSourceBuffers", [&] { return d.queueSourceBuffers(bad, ids, 2); }},
      {"unqueueSourceBuffers", [&] { return d.unqueueSourceBuffers(bad, ids, 2); }},
      {"getSourceProcessedBufferCount", [&] { return d.getSourceProcessedBufferCount(bad); }},
      {"play", [&] { return d.play(bad); }},
      {"pause", [&] { return d.pause(bad); }},
      {"stop", [&] { return d.stop(bad); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    log_.clear();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{errorLine(c.operation)});
    // The failed check left no error behind for the next operation.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
  }
  // The other operations of the 36 take no source to check: the listener,
  // the buffers and the source's making and deleting.
  log_.clear();
  EXPECT_FALSE(d.isSource(bad));
  EXPECT_FALSE(d.isBuffer(bad));
  EXPECT_TRUE(d.isBuffer(0));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_TRUE(log_.errorMessages().empty());
  EXPECT_NE(d.deleteBuffer(bad), 0);
  EXPECT_EQ(log_.errorMessages(),
            std::vector<std::string>{"[AudioDevice_al::deleteBuffer] failed error = " +
                                     std::to_string(AL_INVALID_NAME) + "\r\n"});
}

TEST_F(AudioDeviceTest, EveryOperationOnValidIdsIsClear) {
  const uint32_t buffer = squareBuffer();
  const uint32_t s = source();
  AudioDevice_al& d = device_;
  const float up[3] = {0, 1, 0};
  const float at[3] = {0, 0, -1};
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"setListenerPos", [&] { return d.setListenerPos(kVec); }},
      {"setListenerSpeed", [&] { return d.setListenerSpeed(kVec); }},
      {"setListenerOrientation", [&] { return d.setListenerOrientation(at, up); }},
      {"setListenerGain", [&] { return d.setListenerGain(0.5f); }},
      {"isBuffer", [&] { return d.isBuffer(buffer); }},
      {"updateBuffer", [&] { return d.updateBuffer(buffer, 0, kVec, 8, 8000); }},
      {"isSource", [&] { return d.isSource(s); }},
      {"setSourceBuffer", [&] { return d.setSourceBuffer(s, buffer); }},
      {"setSourcePosRelated", [&] { return d.setSourcePosRelated(s, 1); }},
      {"setSourcePos", [&] { return d.setSourcePos(s, kVec); }},
      {"setSourceDir", [&] { return d.setSourceDir(s, kVec); }},
      {"setSourceSpeed", [&] { return d.setSourceSpeed(s, kVec); }},
      {"setSourcePitch", [&] { return d.setSourcePitch(s, 1.5f); }},
      {"setSourceRolloffFactor", [&] { return d.setSourceRolloffFactor(s, 2.0f); }},
      {"setSourceGain", [&] { return d.setSourceGain(s, 0.25f); }},
      {"setSourceMinGain", [&] { return d.setSourceMinGain(s, 0.1f); }},
      {"setSourceMaxGain", [&] { return d.setSourceMaxGain(s, 0.9f); }},
      {"setSourceLoop", [&] { return d.setSourceLoop(s, 7); }},
      {"setSourceRefrenceDistance", [&] { return d.setSourceRefrenceDistance(s, 3.0f); }},
      {"setSourceMaxDistance", [&] { return d.setSourceMaxDistance(s, 30.0f); }},
      {"setSourceConeInnerAngle", [&] { return d.setSourceConeInnerAngle(s, 90.0f); }},
      {"setSourceConeOuterAngle", [&] { return d.setSourceConeOuterAngle(s, 180.0f); }},
      {"setSourceConeOuterGain", [&] { return d.setSourceConeOuterGain(s, 0.5f); }},
      {"play", [&] { return d.play(s); }},
      {"pause", [&] { return d.pause(s); }},
      {"stop", [&] { return d.stop(s); }},
  };
  for (const auto& [operation, call] : cases) {
    SCOPED_TRACE(operation);
    EXPECT_TRUE(call());
  }
  EXPECT_TRUE(log_.errorMessages().empty());
  // What the setters set is on the library's source.
  ALfloat value = 0;
  alGetSourcef(s, AL_GAIN, &value);
  EXPECT_FLOAT_EQ(value, 0.25f);
  alGetSourcef(s, AL_REFERENCE_DISTANCE, &value);
  EXPECT_FLOAT_EQ(value, 3.0f);
  alGetSourcef(s, AL_CONE_OUTER_GAIN, &value);
  EXPECT_FLOAT_EQ(value, 0.5f);
  ALint flag = 0;
  alGetSourcei(s, AL_LOOPING, &flag);
  EXPECT_EQ(flag, AL_TRUE);  // any non-zero flag loops
  alGetSourcei(s, AL_SOURCE_RELATIVE, &flag);
  EXPECT_EQ(flag, AL_TRUE);
  ALfloat orientation[6] = {};
  alGetListenerfv(AL_ORIENTATION, orientation);
  EXPECT_FLOAT_EQ(orientation[2], -1.0f);
  EXPECT_FLOAT_EQ(orientation[4], 1.0f);
  EXPECT_EQ(d.deleteSource(s), AL_NO_ERROR);
  EXPECT_EQ(d.deleteBuffer(buffer), AL_NO_ERROR);
}

TEST_F(AudioDeviceTest, FormatCodesMapToTheLibraryFormats) {
  const uint8_t samples[16] = {};
  struct Case {
    int32_t code;
    ALint bits;
    ALint channels;
  };
  const Case cases[] = {{0, 8, 1}, {1, 16, 1}, {2, 8, 2}, {3, 16, 2}, {4, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    log_.clear();
    const int32_t id = device_.createBuffer(c.code, samples, sizeof samples, 22050);
    if (c.bits == 0) {
      EXPECT_EQ(id, -1);
      EXPECT_EQ(log_.errorMessages(),
                std::vector<std::string>{
                    errorLine("updateBuffer", "Invalid params. nFormat is not supported.")});
      continue;
    }
    ASSERT_GT(id, 0);
    ALint value = 0;
    alGetBufferi(static_cast<ALuint>(id), AL_BITS, &value);
    EXPECT_EQ(value, c.bits);
    alGetBufferi(static_cast<ALuint>(id), AL_CHANNELS, &value);
    EXPECT_EQ(value, c.channels);
    alGetBufferi(static_cast<ALuint>(id), AL_FREQUENCY, &value);
    EXPECT_EQ(value, 22050);
    EXPECT_TRUE(log_.errorMessages().empty());
    device_.deleteBuffer(static_cast<uint32_t>(id));
  }
  // Null data comes first: a bad code with it gives only the data line.
  log_.clear();
  const uint32_t buffer = squareBuffer();
  EXPECT_FALSE(device_.updateBuffer(buffer, 7, nullptr, 16, 22050));
  EXPECT_EQ(log_.errorMessages(),
            std::vector<std::string>{errorLine("updateBuffer", "Invalid params.pData is NULL.")});
  log_.clear();
  EXPECT_EQ(device_.createBuffer(1, nullptr, 16, 22050), -1);
  EXPECT_EQ(log_.errorMessages().size(), 1u);
}

TEST_F(AudioDeviceTest, OnlyAPlayingSourceCountsAsPlaying) {
  const uint32_t s = source();
  ASSERT_TRUE(device_.setSourceBuffer(s, squareBuffer()));
  ASSERT_TRUE(device_.setSourceLoop(s, 1));
  EXPECT_FALSE(device_.isSourcePlaying(s));  // initial
  ASSERT_TRUE(device_.play(s));
  device_.render(64);
  EXPECT_TRUE(device_.isSourcePlaying(s));
  ASSERT_TRUE(device_.pause(s));
  EXPECT_FALSE(device_.isSourcePlaying(s));
  ASSERT_TRUE(device_.play(s));
  EXPECT_TRUE(device_.isSourcePlaying(s));
  ASSERT_TRUE(device_.stop(s));
  EXPECT_FALSE(device_.isSourcePlaying(s));
  // A sound that ran out stops by itself.
  ASSERT_TRUE(device_.setSourceLoop(s, 0));
  ASSERT_TRUE(device_.play(s));
  device_.render(44100 / 10 + 512);
  EXPECT_FALSE(device_.isSourcePlaying(s));
  EXPECT_TRUE(log_.errorMessages().empty());
}

TEST_F(AudioDeviceTest, QueueChecksComeBeforeTheLibrary) {
  const uint32_t s = source();
  const uint32_t a = squareBuffer();
  const uint32_t b = squareBuffer();
  uint32_t queue[2] = {a, b};
  struct Case {
    const char* label;
    bool unqueue;
    std::vector<uint32_t> entries;
    int32_t count;
    bool nullArray;
    bool result;
    std::vector<std::string> lines;
  };
  const std::string q = "queueSourceBuffers";
  const std::string u = "unqueueSourceBuffers";
  const std::vector<Case> cases = {
      {"count 0", false, {a}, 0, false, false, {errorLine(q, "buffer param error.")}},
      {"no array", false, {}, 1, true, false, {errorLine(q, "buffer param error.")}},
      {"not a buffer stops the check",
       false,
       {a, 0x7fff0001u},
       2,
       false,
       false,
       {errorLine(q, "not buffer.")}},
      {"two buffers", false, {a, b}, 2, false, true, {}},
      {"unqueue count 0", true, {0}, 0, false, false, {errorLine(u, "buffer param error.")}},
      {"unqueue an unknown id",
       true,
       {0x7fff0001u},
       1,
       false,
       false,
       {errorLine(u, "not buffer.")}},
      // Zeros are the null buffer: the entry check passes; nothing has
      // played yet, so the library refuses to unqueue.
      {"unqueue into zeros", true, {0, 0}, 2, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log_.clear();
    std::vector<uint32_t> entries = c.entries;
    uint32_t* array = c.nullArray ? nullptr : entries.data();
    const bool result = c.unqueue ? device_.unqueueSourceBuffers(s, array, c.count)
                                  : device_.queueSourceBuffers(s, array, c.count);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(log_.errorMessages(), c.lines);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
  }
  ALint queued = 0;
  alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 2);
  // Both buffers play through; the processed count then unqueues them into
  // an array of zeros.
  ASSERT_TRUE(device_.play(s));
  device_.render(44100 / 5 + 1024);
  EXPECT_EQ(device_.getSourceProcessedBufferCount(s), 2);
  uint32_t taken[2] = {0, 0};
  EXPECT_TRUE(device_.unqueueSourceBuffers(s, taken, 2));
  EXPECT_EQ(taken[0], queue[0]);
  EXPECT_EQ(taken[1], queue[1]);
  EXPECT_TRUE(log_.errorMessages().empty());
}

TEST_F(AudioDeviceTest, ThePositionSetterLeavesTheLibrarysErrorPending) {
  const uint32_t s = source();
  const float bad[3] = {std::nanf(""), 0.0f, 0.0f};
  // The library refuses the values; the setter does not ask.
  EXPECT_TRUE(device_.setSourcePos(s, bad));
  EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
  // Its sister setters read the error state.
  EXPECT_FALSE(device_.setSourceDir(s, bad));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_TRUE(log_.errorMessages().empty());
}

TEST_F(AudioDeviceTest, OneLineForABadBufferOnABadSource) {
  EXPECT_FALSE(device_.setSourceBuffer(0x7fff0000u, 0x7fff0001u));
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{errorLine("setSourceBuffer")});
}

TEST_F(AudioDeviceTest, TheSourceCountFollowsMakingAndDeleting) {
  const int32_t before = AudioDevice_al::sourceCount();
  const uint32_t a = source();
  const uint32_t b = source();
  EXPECT_EQ(AudioDevice_al::sourceCount(), before + 2);
  EXPECT_EQ(device_.deleteSource(a), AL_NO_ERROR);
  EXPECT_EQ(device_.deleteSource(b), AL_NO_ERROR);
  // Deleting what is no source still counts down, below zero too.
  EXPECT_EQ(device_.deleteSource(a), AL_INVALID_NAME);
  EXPECT_EQ(AudioDevice_al::sourceCount(), before - 1);
  EXPECT_TRUE(log_.errorMessages().empty());
  // The count shows in the failure line of a source the library cannot
  // make: without a current context every generation fails.
  alcMakeContextCurrent(nullptr);
  EXPECT_EQ(device_.createSource(), -1);
  const std::vector<std::string> lines = log_.errorMessages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[AudioDevice_al::createSource]: Create failed. error="),
            std::string::npos);
  EXPECT_NE(lines[0].find(", total sound source count = " + std::to_string(before - 1) + ".\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace orvix::test
