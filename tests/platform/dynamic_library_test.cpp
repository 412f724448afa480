/*
 * Opens a real library by path, uses a function and a variable looked up in it, and closes it
 * again, then checks that bad paths, names and null handles fail quietly. The first test needs the
 * library not to be loaded in this process beforehand. Handles from openLibrary and
 * findLoadedLibrary are each closed once, and the last close is expected to unload it.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DynamicLibrary, OpensLooksUpAndCloses) {
  ASSERT_EQ(platform::findLoadedLibrary(ORVIX_ANSWER_LIBRARY), nullptr) << "loaded before the test";
  platform::LibraryHandle library = platform::openLibrary(ORVIX_ANSWER_LIBRARY);
  ASSERT_NE(library, nullptr);
  auto answer =
      reinterpret_cast<int (*)()>(platform::librarySymbol(library, "answerLibraryAnswer"));
  auto* counter = static_cast<int*>(platform::librarySymbol(library, "answerLibraryCounter"));
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(counter, nullptr);
  *counter = 1;
  EXPECT_EQ(answer(), 43);
  EXPECT_EQ(platform::librarySymbol(library, "noSuchSymbol"), nullptr);

  // A second handle to a loaded library shares its data.
  platform::LibraryHandle again = platform::findLoadedLibrary(ORVIX_ANSWER_LIBRARY);
  ASSERT_EQ(again, library);
  // Gives up only the reference taken by the lookup; the library has to stay loaded, since the
  // next line still reads its variable.
  platform::closeLibrary(again);
  EXPECT_EQ(*counter, 1);

  platform::closeLibrary(library);
  // The pointers looked up above are no longer valid here, because the library they point into is
  // gone.
  EXPECT_EQ(platform::findLoadedLibrary(ORVIX_ANSWER_LIBRARY), nullptr)
      << "still loaded after close";
}

TEST(DynamicLibrary, FailuresAnswerNullWithTheSystemsText) {
  std::string error;
  EXPECT_EQ(platform::openLibrary("/nonexistent/orvix-no-library.so", &error), nullptr);
  EXPECT_NE(error.find("orvix-no-library.so"), std::string::npos) << error;
  EXPECT_EQ(platform::openLibrary(nullptr, &error), nullptr);
  EXPECT_EQ(platform::findLoadedLibrary("/nonexistent/orvix-no-library.so"), nullptr);
  EXPECT_EQ(platform::librarySymbol(nullptr, "answerLibraryAnswer"), nullptr);
  platform::closeLibrary(nullptr);
}

}  // namespace
