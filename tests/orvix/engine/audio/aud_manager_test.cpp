// The audio manager and its sources on the recording device: initialising
// by driver name, handing out and parking sources (the last parked first,
// with their device settings; never a source that someone still holds by a
// counted reference), buffers that arrive late or fail, the master volume,
// the listener, and the teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/audio_fixture.h"
#include "support/cannot_run.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;

std::string failedLine(const std::string& driver, const std::string& system) {
  return "[audManager::initialize]: IAudioDevice initalize failed with driver:<" + driver +
         "> and system:<" + system + ">.\r\n";
}

using ManagerTest = AudioTest;

TEST_F(ManagerTest, InitialiseMakesTheDeviceOfTheDriverOrSaysWhyNot) {
  struct Case {
    const char* driver;
    const char* system;
    bool result;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {nullptr, "DirectSound3D", false, {"[audManager::initialize]: Invalid params.\r\n"}},
      {"nosuch", "DirectSound3D", false, {failedLine("nosuch", "DirectSound3D")}},
      {"al", "NoSuchDevice", false, {failedLine("al", "NoSuchDevice")}},
      {"al", "DirectSound3D", true, {}},
      {"fake", "MMSYSTEM", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver != nullptr ? c.driver : "(null)");
    audManager::destroyInstance();
    log_.clear();
    audManager* manager = audManager::instance();
    EXPECT_EQ(manager->initialize(c.driver, c.system), c.result);
    EXPECT_EQ(log_.errorMessages(), c.errors);
    EXPECT_EQ(static_cast<bool>(manager->getDevice()), c.result);
    if (c.result) {
      // The device is the kernel's "$AudioDevice".
      const orvix::kernel::AutorefObject named = q5Kernel_FindObject("$AudioDevice");
      EXPECT_EQ(named.get(), dynamic_cast<orvix::kernel::q5Object*>(manager->device()));
    }
  }
  EXPECT_EQ(dynamic_cast<RecordingAudioDevice*>(audManager::instance()->device())->initializedWith,
            "MMSYSTEM");
  // A failed initialisation drops the device held before.
  EXPECT_FALSE(audManager::instance()->initialize("nosuch", "x"));
  EXPECT_FALSE(audManager::instance()->getDevice());
}

TEST_F(ManagerTest, SourcesComeFromThePoolLastParkedFirstWithTheirSettings) {
  audManager* manager = audManager::instance();
  EXPECT_EQ(manager->acquireSource(), nullptr);  // no device, empty pool
  AutoRef<RecordingAudioDevice> device(fakeDevice());
  ASSERT_TRUE(device);
  sndSource* first = manager->acquireSource();
  sndSource* second = manager->acquireSource();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first);
  // Each has its device source from the start, so that its user's settings
  // made before setBuffer reach the device.
  EXPECT_EQ(first->getSourceId(), 100);
  EXPECT_EQ(second->getSourceId(), 101);
  EXPECT_TRUE(first->setMaxDistance(40.0f));
  EXPECT_TRUE(first->setLoop(true));
  EXPECT_TRUE(second->setConeOuterGain(0.25f));
  EXPECT_TRUE(second->setPos(Vector3f(1, 2, 3)));
  // Neither was given a buffer: both are parked at the next update, in
  // creation order.
  manager->update(16, 0.016f);
  EXPECT_EQ(manager->parkedCount(), 2u);
  EXPECT_TRUE(first->isIdle());
  // Even without a device the pool hands them out, the last parked first,
  // with the settings of their former user still on the device.
  EXPECT_FALSE(manager->initialize("nosuch", "DirectSound3D"));
  EXPECT_EQ(manager->acquireSource(), second);
  EXPECT_EQ(manager->acquireSource(), first);
  EXPECT_EQ(manager->acquireSource(), nullptr);
  EXPECT_FALSE(first->isIdle());
  EXPECT_EQ(device->settings[101]["setSourceConeOuterGain"], "0.25");
  EXPECT_EQ(device->settings[101]["setSourcePos"], "1,2,3");
  EXPECT_EQ(device->settings[100]["setSourceMaxDistance"], "40");
  EXPECT_EQ(device->settings[100]["setSourceLoop"], "1");
  EXPECT_EQ(manager->sources().size(), 2u);
}

TEST_F(ManagerTest, ASourceHeldByACountedReferenceIsNotHandedToAnotherUser) {
  audManager* manager = audManager::instance();
  fakeDevice();
  // A user that keeps a plain pointer: its silent source is parked.
  sndSource* plain = manager->acquireSource();
  // A user that holds a counted reference (as the sound-emitter node does).
  AutoRef<sndSource> held(manager->acquireSource());
  ASSERT_TRUE(held);
  manager->update(16, 0.016f);
  EXPECT_TRUE(plain->isIdle());
  EXPECT_FALSE(held->isIdle());
  // The next user gets the plain one, never the held one.
  EXPECT_EQ(manager->acquireSource(), plain);
  sndSource* fresh = manager->acquireSource();
  EXPECT_NE(fresh, held.get());
  EXPECT_EQ(manager->sources().size(), 3u);
  // Once its holder lets go it is parked like any other.
  sndSource* was = held.get();
  held = nullptr;
  manager->update(32, 0.016f);
  EXPECT_TRUE(was->isIdle());
}

TEST_F(ManagerTest, APlayBeforeTheBufferArrivesStartsInTheFrameItArrives) {
  audManager* manager = audManager::instance();
  RecordingAudioDevice* device = fakeDevice();
  AutoRef<sndBuffer> buffer = loadedBuffer();
  ASSERT_TRUE(buffer);
  ASSERT_EQ(buffer->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  const std::string bufferId = std::to_string(buffer->getBufferId());
  // The buffer is still on its way: read, not yet on the device.
  buffer->setState(orvix::kernel::RES_STATE_OPENED);
  sndSource* source = manager->acquireSource();
  const std::string id = std::to_string(source->getSourceId());
  EXPECT_TRUE(source->setBuffer(buffer));
  EXPECT_FALSE(source->isBufferReady());
  EXPECT_FALSE(source->play());
  EXPECT_TRUE(source->isPlaying());  // loading counts as playing
  device->calls.clear();
  manager->update(16, 0.016f);
  EXPECT_TRUE(device->calls.empty());
  EXPECT_FALSE(source->isIdle());
  // It arrives: the next frame attaches and starts it.
  buffer->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  manager->update(32, 0.016f);
  EXPECT_TRUE(source->isBufferReady());
  EXPECT_EQ(device->callsOf("setSourceBuffer"),
            std::vector<std::string>{"setSourceBuffer " + id + " " + bufferId});
  EXPECT_EQ(device->callsOf("play"), std::vector<std::string>{"play " + id});
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->isIdle());
  // It ends: parked at the next update.
  device->playing.clear();
  manager->update(48, 0.016f);
  EXPECT_TRUE(source->isIdle());
}

TEST_F(ManagerTest, SetBufferAnswersByTheBuffersLoadState) {
  audManager* manager = audManager::instance();
  struct Case {
    const char* label;
    uint32_t state;
    bool setBuffer;
    bool ready;
    bool playing;
  };
  const Case cases[] = {
      {"on the device", orvix::kernel::RES_STATE_ON_DEVICE, true, true, false},
      {"opened", orvix::kernel::RES_STATE_OPENED, true, false, true},
      {"failed", orvix::kernel::RES_STATE_FAILED, true, false, false},
      {"none", orvix::kernel::RES_STATE_NONE, false, false, false},
  };
  AutoRef<RecordingAudioDevice> device(fakeDevice());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AutoRef<sndBuffer> buffer = loadedBuffer();
    buffer->setState(c.state);
    sndSource* source = manager->acquireSource();
    EXPECT_EQ(source->setBuffer(buffer), c.setBuffer);
    EXPECT_EQ(source->isBufferReady(), c.ready);
    EXPECT_EQ(source->isPlaying(), c.playing);
  }
  // No buffer, or no device: false.
  sndSource* source = manager->acquireSource();
  EXPECT_FALSE(source->setBuffer(nullptr));
  AutoRef<sndBuffer> buffer = loadedBuffer();
  EXPECT_FALSE(manager->initialize("nosuch", "x"));
  EXPECT_FALSE(source->setBuffer(buffer));
  EXPECT_FALSE(source->play());
  EXPECT_FALSE(source->stop());
  EXPECT_FALSE(source->setPitch(2.0f));
}

TEST_F(ManagerTest, ADeviceThatMakesNoSourceLeavesTheSourceToTryAgain) {
  audManager* manager = audManager::instance();
  RecordingAudioDevice* device = fakeDevice();
  device->refuseSources = true;
  sndSource* source = manager->acquireSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->getSourceId(), -1);
  AutoRef<sndBuffer> buffer = loadedBuffer();
  EXPECT_FALSE(source->setBuffer(buffer));
  EXPECT_FALSE(source->getBuffer());
  device->refuseSources = false;
  EXPECT_TRUE(source->setBuffer(buffer));
  EXPECT_EQ(source->getSourceId(), 100);
  EXPECT_TRUE(source->play());
}

// A device opened again has lost the sources it knew: the sources ask it
// afresh.
TEST_F(ManagerTest, ADeviceOpenedAgainIsAskedAfreshForItsSources) {
  audManager* manager = audManager::instance();
  RecordingAudioDevice* device = fakeDevice();
  sndSource* source = manager->acquireSource();
  EXPECT_TRUE(source->setPitch(2.0f));
  device->sources.clear();
  ASSERT_TRUE(manager->initialize("fake", "DirectSound3D"));
  EXPECT_EQ(manager->device(), device);
  EXPECT_FALSE(source->setPitch(2.0f));
  EXPECT_FALSE(source->play());
  // Its next buffer makes it a new device source.
  ASSERT_TRUE(source->setBuffer(loadedBuffer()));
  EXPECT_EQ(source->getSourceId(), 101);
  EXPECT_TRUE(source->setPitch(2.0f));
}

TEST_F(ManagerTest, TheMasterVolumeScalesEveryGain) {
  audManager* manager = audManager::instance();
  // Set before there is a device: used once there is one.
  manager->setMasterVolume(0.5f);
  RecordingAudioDevice* device = fakeDevice();
  sndSource* source = manager->acquireSource();
  AutoRef<sndBuffer> buffer = loadedBuffer();
  ASSERT_TRUE(source->setBuffer(buffer));
  EXPECT_TRUE(source->setGain(0.5f));
  EXPECT_EQ(device->settings[100]["setSourceGain"], "0.25");
  device->calls.clear();
  // The same value again changes no gain; another one reaches every
  // source, parked ones too.
  manager->setMasterVolume(0.5f);
  EXPECT_TRUE(device->callsOf("setSourceGain").empty());
  sndSource* other = manager->acquireSource();
  manager->update(16, 0.016f);
  ASSERT_TRUE(other->isIdle());
  manager->setMasterVolume(1.0f);
  EXPECT_EQ(device->callsOf("setSourceGain"),
            (std::vector<std::string>{"setSourceGain 100 0.5", "setSourceGain 101 1"}));
  // play refreshes the gain before it starts.
  device->calls.clear();
  EXPECT_TRUE(source->play());
  EXPECT_EQ(device->calls, (std::vector<std::string>{"setSourceGain 100 0.5", "play 100"}));
}

TEST_F(ManagerTest, TheGainOfASourceWithoutDeviceSourceWaitsForPlay) {
  AutoRef<sndSource> source(q5Kernel_CreateObject("sndSource"));
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->setGain(0.75f));  // no device at all
  EXPECT_FLOAT_EQ(source->getGain(), 0.75f);
  RecordingAudioDevice* device = fakeDevice();
  ASSERT_TRUE(source->setBuffer(loadedBuffer()));
  EXPECT_TRUE(device->callsOf("setSourceGain").empty());
  EXPECT_TRUE(source->play());
  EXPECT_EQ(device->settings[100]["setSourceGain"], "0.75");
}

TEST_F(ManagerTest, TheListenerReachesTheDeviceWhenThereIsOne) {
  audManager* manager = audManager::instance();
  manager->setListenerPos(Vector3f(1, 2, 3));  // nothing to reach yet
  RecordingAudioDevice* device = fakeDevice();
  manager->setListenerOrientation(Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  manager->setListenerPos(Vector3f(4, 5, 6));
  EXPECT_EQ(device->calls, (std::vector<std::string>{"initialize DirectSound3D",
                                                     "setListenerOrientation 0,0,-1 0,1,0",
                                                     "setListenerPos 4,5,6"}));
}

TEST_F(ManagerTest, DestroyingTheManagerDeletesEveryDeviceSource) {
  audManager* manager = audManager::instance();
  AutoRef<RecordingAudioDevice> device(fakeDevice());
  manager->acquireSource();
  manager->acquireSource();
  manager->update(16, 0.016f);
  manager->acquireSource();
  audManager::destroyInstance();
  EXPECT_EQ(device->callsOf("deleteSource"),
            (std::vector<std::string>{"deleteSource 100", "deleteSource 101"}));
  EXPECT_EQ(audManager::existing(), nullptr);
  EXPECT_FALSE(audManager::instance()->getDevice());
  audManager::destroyInstance();
  audManager::destroyInstance();  // nothing left: nothing done
}

// On the library's own device, which refuses to delete a buffer that a
// source holds and to change the buffer of a source that plays: a source
// keeps the buffer it plays while the next one loads, even when nobody
// else holds it any more, and takes the next one in place of it once it
// has arrived, playing or not.
TEST_F(ManagerTest, TheBufferASourcePlaysStaysOnTheDeviceUntilTheNextTakesItsPlace) {
  if (!LoopbackAudioDevice::available()) ORVIX_TEST_CANNOT_RUN("the library has no loopback");
  audManager* manager = audManager::instance();
  ASSERT_TRUE(manager->initialize("loopback", "DirectSound3D"));
  sndSource* source = manager->acquireSource();
  ASSERT_NE(source, nullptr);
  AutoRef<sndBuffer> first = loadedBuffer();
  ASSERT_TRUE(source->setBuffer(first));
  ASSERT_TRUE(source->setLoop(true));
  ASSERT_TRUE(source->play());
  // The next sound is still on its way; the first has no other holder
  // (the resource cache lets it go, as a full cache does).
  AutoRef<sndBuffer> second = loadedBuffer();
  second->setState(orvix::kernel::RES_STATE_OPENED);
  EXPECT_TRUE(source->setBuffer(second));
  first = nullptr;
  orvix::kernel::q5Resource::clearCache();
  manager->update(16, 0.016f);
  EXPECT_TRUE(source->isPlaying());
  // It arrives while the first still plays.
  second->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  manager->update(32, 0.016f);
  EXPECT_TRUE(source->isBufferReady());
  EXPECT_TRUE(source->isPlaying());
  // A third, loaded at once, while the second plays.
  AutoRef<sndBuffer> third = loadedBuffer();
  EXPECT_TRUE(source->setBuffer(third));
  EXPECT_TRUE(source->play());
  second = nullptr;
  third = nullptr;
  orvix::kernel::q5Resource::clearCache();
  audManager::destroyInstance();
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvix::test
