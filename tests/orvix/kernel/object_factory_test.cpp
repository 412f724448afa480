// Creation by class name, named objects, classes, the count report and the
// last-error cell.
#include "orvix/kernel/object_factory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "object_fixture.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::kernel;
using orvix::test::AttribProbe;
using orvix::test::CaptureAppender;
using orvix::test::createProbe;
using orvix::test::destroyProbe;
using orvix::test::InfoMessage;
using orvix::test::KernelObjects;
using orvix::test::ProbeChild;

using Factory = KernelObjects;

// The type id that the registrations of ProbeChild in these tests pass. Registration ignores a
// record without one.
ScriptInterfaceBase* childInterface() {
  return &ProbeChild::ProbeChild_ScriptInterface::Instance();
}

TEST_F(Factory, CreatesByClassNameAndCountsLiveObjects) {
  AutorefObject object = q5Kernel_CreateObject("AttribProbe");
  ASSERT_TRUE(object);
  EXPECT_NE(dynamic_cast<AttribProbe*>(object.get()), nullptr);
  EXPECT_STREQ(object->GetClassName(), "AttribProbe");
  EXPECT_STREQ(object->GetObjectName(), "");
  EXPECT_EQ(object->getRefCount(), 1) << "the flat call adds the caller's reference";
  EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_ + 1);

  // Starts as true so that the check below proves a failed creation writes false.
  bool existed = true;
  EXPECT_FALSE(q5Kernel_CreateObject("NoSuchClass", nullptr, &existed));
  EXPECT_FALSE(existed);
  EXPECT_FALSE(q5Kernel_CreateObject(nullptr));
  EXPECT_EQ(factory_->CreateObject(nullptr, "x", nullptr), nullptr);

  object.reset();
  EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_);
}

TEST_F(Factory, CreateObjectLeavesTheCountAtZeroForItsCaller) {
  // Going to the factory directly skips the reference that q5Kernel_CreateObject adds. The caller
  // has to take the first one itself, since it is a release down to zero that destroys the object.
  q5Object* raw = factory_->CreateObject("ProbeChild", nullptr, nullptr);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->getRefCount(), 0);
  AutorefObject owner(raw);  // the first reference; its release destroys
  EXPECT_EQ(raw->getRefCount(), 1);
}

TEST_F(Factory, CreatingWithATakenNameReturnsTheRegisteredObject) {
  AutorefObject service = q5Kernel_CreateObject("ProbeChild", "$Service");
  ASSERT_TRUE(service);
  EXPECT_STREQ(service->GetObjectName(), "$Service");
  // Taken after the service exists, so an unchanged number later proves that no AttribProbe was
  // made and thrown away.
  size_t live = factory_->GetLiveObjectCount();

  bool existed = false;
  AutorefObject again = q5Kernel_CreateObject("AttribProbe", "$Service", &existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(again, service) << "the registered object wins over the class asked for";
  // One reference is held by service and one by again: a creation that finds an existing object
  // adds a reference like any other.
  EXPECT_EQ(service->getRefCount(), 2);
  EXPECT_EQ(factory_->GetLiveObjectCount(), live);

  AutorefObject other = q5Kernel_CreateObject("ProbeChild", "", &existed);
  EXPECT_FALSE(existed) << "an empty name is no name";
  EXPECT_NE(other, service);
}

TEST_F(Factory, FindObjectAddsAReferenceOrAnswersNull) {
  AutorefObject service = q5Kernel_CreateObject("ProbeChild", "$Finder");
  AutorefObject found = q5Kernel_FindObject("$Finder");
  EXPECT_EQ(found, service);
  EXPECT_EQ(service->getRefCount(), 2);
  // This returns a plain pointer without a reference, so it is valid only while somebody else
  // holds the object.
  EXPECT_EQ(factory_->FindNamedObject("$Finder"), service.get());
  EXPECT_EQ(service->getRefCount(), 2) << "the factory's own lookup adds nothing";
  EXPECT_FALSE(q5Kernel_FindObject("$Missing"));
  EXPECT_FALSE(q5Kernel_FindObject(""));
  EXPECT_FALSE(q5Kernel_FindObject(nullptr));
}

TEST_F(Factory, RegistrationKeepsTheFirstAndIgnoresIncompleteRecords) {
  q5Kernel_RegisterObjectType("FirstWins", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  q5Kernel_RegisterObjectType("FirstWins", &createProbe<AttribProbe>, &destroyProbe<AttribProbe>,
                              &AttribProbe::AttribProbe_ScriptInterface::Instance());
  AutorefObject object = q5Kernel_CreateObject("FirstWins");
  // The second registration under the same name was dropped whole, so the class still creates a
  // ProbeChild.
  EXPECT_NE(dynamic_cast<ProbeChild*>(object.get()), nullptr);

  struct Case {
    const char* name;
    ObjectCreateFunc create;
    ObjectDestroyFunc destroy;
    ScriptInterfaceBase* typeId;
  };
  // Each row leaves out exactly one of the four parts, so a failure points to the part whose check
  // is gone.
  const Case incomplete[] = {
      {nullptr, &createProbe<ProbeChild>, &destroyProbe<ProbeChild>, childInterface()},
      {"NoCreate", nullptr, &destroyProbe<ProbeChild>, childInterface()},
      {"NoDestroy", &createProbe<ProbeChild>, nullptr, childInterface()},
      {"NoTypeId", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>, nullptr},
  };
  for (const Case& c : incomplete) {
    q5Kernel_RegisterObjectType(c.name, c.create, c.destroy, c.typeId);
    if (c.name != nullptr) {
      EXPECT_FALSE(factory_->IsClassRegistered(c.name)) << c.name;
    }
  }
  EXPECT_FALSE(factory_->IsClassRegistered(nullptr));
}

TEST_F(Factory, ObjectsOfAnUnregisteredClassAreLeftAlone) {
  q5Kernel_RegisterObjectType("Passing", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  AutorefObject object = q5Kernel_CreateObject("Passing", "$Passing");
  // Kept because object is emptied below while the instance lives on, and it is the pointer used
  // to revive it.
  q5Object* raw = object.get();
  factory_->UnregisterObjectType("Passing");
  // Removing a name that was never registered does nothing.
  factory_->UnregisterObjectType("NeverRegistered");
  EXPECT_FALSE(factory_->IsClassRegistered("Passing"));

  int destroyedBefore = ProbeChild::destroyed;
  object.reset();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore) << "no destroy function: not destroyed";
  EXPECT_EQ(raw->getRefCount(), 0);
  // The temporary returned by the lookup raises the count to 1 and drops it to 0 again. That is
  // one more last release without a destroy function, so raw stays valid.
  EXPECT_EQ(q5Kernel_FindObject("$Passing").get(), raw) << "still listed and findable";

  // Once the class is back, the next last release destroys it.
  q5Kernel_RegisterObjectType("Passing", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  // Registering the class destroys nothing by itself; the count has to go from 0 to 1 and back to
  // 0. Without this step the object and its name would remain, and the fixture's final check would
  // fail.
  AutorefObject revived(raw);
  revived.reset();
  EXPECT_EQ(ProbeChild::destroyed, destroyedBefore + 1);
}

TEST_F(Factory, RenamingThroughTheRegistry) {
  AutorefObject a = q5Kernel_CreateObject("ProbeChild", "alpha");
  AutorefObject b = q5Kernel_CreateObject("ProbeChild", "beta");

  struct Step {
    q5Object* object;
    const char* name;
    uint32_t lastError;
    const char* nameOfA;
    const char* nameOfB;
  };
  // The rows depend on their order, as each starts from the names the previous one left. For
  // example, b can take "alpha" in the fourth row only because a became "gamma" in the third.
  const Step steps[] = {
      {a.get(), "beta", 1, "alpha", "beta"},    // held by another object: refused
      {a.get(), "alpha", 0, "alpha", "beta"},   // its own name: nothing changes
      {a.get(), "gamma", 0, "gamma", "beta"},   // a free name
      {b.get(), "alpha", 0, "gamma", "alpha"},  // the released name is free again
      {b.get(), "", 0, "gamma", ""},            // the empty text removes the name
  };
  for (const Step& step : steps) {
    // 99 is a value no step expects, so a rename that leaves the cell untouched fails the check.
    // Success must write 0 as well as refusal 1.
    q5Kernel_SetLastError(99);
    step.object->SetObjectName(step.name);
    EXPECT_EQ(q5Kernel_GetLastError(), step.lastError) << step.name;
    EXPECT_STREQ(a->GetObjectName(), step.nameOfA) << step.name;
    EXPECT_STREQ(b->GetObjectName(), step.nameOfB) << step.name;
  }
  EXPECT_EQ(q5Kernel_FindObject("gamma"), a);
  EXPECT_FALSE(q5Kernel_FindObject("alpha"));
  EXPECT_FALSE(q5Kernel_FindObject("beta"));
  // Only "gamma" is left of the two names, hence one more than at the start.
  EXPECT_EQ(factory_->GetNamedObjectCount(), namedAtStart_ + 1);
}

TEST_F(Factory, ADestroyedObjectsNameCanBeGivenAgain) {
  AutorefObject first = q5Kernel_CreateObject("ProbeChild", "$Reused");
  // This was the only reference, so the object is destroyed here and its name leaves the registry
  // with it.
  first.reset();
  EXPECT_FALSE(q5Kernel_FindObject("$Reused"));
  AutorefObject second = q5Kernel_CreateObject("ProbeChild");
  second->SetObjectName("$Reused");
  EXPECT_EQ(q5Kernel_GetLastError(), 0u);
  EXPECT_EQ(q5Kernel_FindObject("$Reused"), second);
}

TEST(LastError, EachThreadHasItsOwnCell) {
  q5Kernel_SetLastError(5);
  uint32_t seenByOther = 77;
  std::thread other([&] {
    // Reads before it writes, so the value seen is the one the thread began with and not its own
    // 1.
    seenByOther = q5Kernel_GetLastError();
    q5Kernel_SetLastError(1);
  });
  // The join must come before seenByOther is read, as it makes the other thread's write visible
  // here.
  other.join();
  EXPECT_EQ(seenByOther, 0u) << "a new thread's cell starts at 0";
  EXPECT_EQ(q5Kernel_GetLastError(), 5u);
  // Puts the cell back to 0, because later tests in the same process may run on this thread.
  q5Kernel_SetLastError(0);
}

TEST_F(Factory, ReportCountsInTheirExactText) {
  // Byte order puts "Zeta" before "alpha".
  q5Kernel_RegisterObjectType("alpha", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  q5Kernel_RegisterObjectType("Zeta", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  AutorefObject a1 = q5Kernel_CreateObject("alpha", "$Report");
  AutorefObject a2 = q5Kernel_CreateObject("alpha");
  AutorefObject z = q5Kernel_CreateObject("Zeta");
  // The report covers the whole factory, so the exact counts below hold only if nothing else is
  // alive.
  ASSERT_EQ(liveAtStart_, 0u) << "other tests left objects alive";

  CaptureAppender capture(LOG_INFO);
  q5Kernel_ReportObjects(false);
  std::vector<std::string> lines;
  for (const auto& line : capture.lines()) lines.push_back(InfoMessage(line));
  // The total is two of alpha plus one of Zeta. The name and class counts are computed, since
  // names may exist at the start and other tests in the process register classes too. Classes
  // without live objects get no line.
  const std::vector<std::string> expected = {
      "q5ObjectFactory::TotalObjects count=3.\r\n",
      "q5ObjectFactory::NamedObjects count=" + std::to_string(namedAtStart_ + 1) + ".\r\n",
      "q5ObjectFactory::RegistClass  count=" + std::to_string(factory_->GetClassCount()) + ".\r\n",
      "[Zeta] count=1.\r\n",
      "[alpha] count=2.\r\n",
  };
  EXPECT_EQ(lines, expected);

  capture.clear();
  q5Kernel_ReportObjects(true);
  lines.clear();
  for (const auto& line : capture.lines()) lines.push_back(InfoMessage(line));
  ASSERT_EQ(lines.size(), expected.size() + 3);
  // The first five lines are the same summary as before; the remaining three name one object each.
  std::vector<std::string> objects(lines.begin() + 5, lines.end());
  std::sort(objects.begin(), objects.end());  // listed in the order of the live set
  EXPECT_EQ(objects, (std::vector<std::string>{
                         "q5ObjectFactory::class[Zeta], name[].\r\n",
                         "q5ObjectFactory::class[alpha], name[$Report].\r\n",
                         "q5ObjectFactory::class[alpha], name[].\r\n",
                     }));
}

TEST_F(Factory, ReportListsNoClassWithoutLiveObjects) {
  ASSERT_EQ(liveAtStart_, 0u);
  CaptureAppender capture(LOG_INFO);
  q5Kernel_ReportObjects(true);
  // Even with the object list asked for, only the three totals appear: no class has a live object,
  // so there are no class lines and no object lines.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(InfoMessage(capture.lines()[0]), "q5ObjectFactory::TotalObjects count=0.\r\n");
}

// Runs in a fresh process (the kernel is process-wide): before
// initialisation every object and class request is ignored; after it they
// work, and a second initialisation changes nothing.
int checkRequestsAroundInitialisation() {
  // Each failing step returns its own number, which becomes the exit code of the child process and
  // tells where it stopped.
  q5KernelServer* server = q5Kernel_GetKernelServer();
  // The server can be had before initialisation, but it has no factory yet.
  if (server == nullptr || server->IsInitialized() || server->GetFactory() != nullptr) return 1;
  q5Kernel_RegisterObjectType("Early", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  if (q5Kernel_CreateObject("Early")) return 2;
  if (q5Kernel_FindObject("$Any") || q5Kernel_GetAttribCount("Early") != 0) return 3;
  // These two calls have no result to check; the point is that they return without a factory.
  q5Kernel_ReleaseObject(nullptr);
  q5Kernel_ReportObjects(true);
  if (!server->Initialize()) return 4;
  q5ObjectFactory* factory = server->GetFactory();
  // A second call answers false and must keep the same factory, since a new one would lose the
  // registered classes and live objects.
  if (server->Initialize() || server->GetFactory() != factory) return 5;
  if (q5Kernel_CreateObject("Early")) return 6;  // registered too early: lost
  q5Kernel_RegisterObjectType("Early", &createProbe<ProbeChild>, &destroyProbe<ProbeChild>,
                              childInterface());
  AutorefObject object = q5Kernel_CreateObject("Early");
  if (!object || object->getRefCount() != 1) return 7;
  object.reset();
  return factory->GetLiveObjectCount() == 0 ? 0 : 8;
}

TEST(KernelServer, RequestsBeforeInitialisationAreIgnored) {
  // In this style the child process runs the program anew up to this test, instead of continuing
  // from a copy of a process whose kernel other tests may have initialised.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _Exit ends the child at once, without static destructors or exit handlers, so the exit code is
  // exactly the number returned by the check.
  EXPECT_EXIT(std::_Exit(checkRequestsAroundInitialisation()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
