// Installing font files, creating and releasing counted font handles, and
// the log texts of bad calls.
#include <cstdio>
#include <functional>

#include "font_fixture.h"
#include "support/bdf_font.h"

namespace orvix::test {
namespace {

using orvix::font::FontHandle;
using orvix::font::FontSubfamily;

// Builds the end of an invalid-handle line as the font system prints it: the low 32 bits of the
// pointer as eight upper-case hex digits. Only the pointer's value is used, so a released handle
// can be passed.
std::string HandleText(const char* prefix, const void* handle) {
  char text[160];
  std::snprintf(text, sizeof text, "%s0x%08X.\n", prefix,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle) & 0xFFFFFFFFu));
  return text;
}

using FontSystemTest = FontTest;

TEST_F(FontSystemTest, CollectionAddsOneEntryPerFaceAndNamesCompareWithoutCase) {
  // This is a reference to the live list, so the size checked after the second install is the
  // current one.
  const auto& faces = orvix::font::fontState().faces;
  ASSERT_EQ(faces.size(), 4u);  // DejaVu, DejaVu Bold, two faces of the collection
  EXPECT_EQ(faces[2]->family, "WenQuanYi Micro Hei");
  EXPECT_EQ(faces[3]->family, "WenQuanYi Micro Hei Mono");
  EXPECT_EQ(faces[3]->style, "Regular");
  // Both faces of a collection carry the name of the file, and only family and style tell them
  // apart.
  EXPECT_EQ(faces[3]->name, "wqy-microhei.ttc");
  // The same name in another case installs nothing.
  EXPECT_TRUE(install(kDejaVuSansPath, "WQY-MICROHEI.TTC"));
  EXPECT_EQ(faces.size(), 4u);
}

TEST_F(FontSystemTest, EveryFaceOfACollectionIsOpenedAtItsOwnIndex) {
  // The Mono face's Latin letters are wider than the proportional face's;
  // a face requester that opens face 0 for every entry gives both the
  // first face's advances.
  ReferenceFace first(kWqyPath, 0, 20), mono(kWqyPath, 1, 20);
  ASSERT_NE(first.advanceOf(U'i'), mono.advanceOf(U'i'));
  // lookupSize hands out the font system's own FreeType objects, and loading a glyph overwrites
  // their slot, so the lock is held for the whole loop.
  std::lock_guard<std::recursive_mutex> guard(orvix::font::fontLock());
  for (int faceId : {2, 3}) {
    FT_Size size = orvix::font::lookupSize(faceId, 20);
    ASSERT_NE(size, nullptr);
    // The collection's entries start at id 2, so id 2 must be opened at index 0 and id 3 at index
    // 1.
    EXPECT_EQ(size->face->face_index, faceId - 2);
    FT_Load_Glyph(size->face, FT_Get_Char_Index(size->face, U'i'), FT_LOAD_DEFAULT);
    const int advance = static_cast<int>((size->face->glyph->advance.x + 32) >> 6);
    EXPECT_EQ(advance, faceId == 2 ? first.advanceOf(U'i') : mono.advanceOf(U'i'));
  }
}

// Two failures with different results: a readable font without outlines counts as loaded but adds
// no entry, while bytes FreeType can't open make the load fail.
TEST_F(FontSystemTest, BadFilesAreRefusedOrSkippedWithTheirLogLines) {
  const std::string bdf = BitmapOnlyFont();
  EXPECT_TRUE(ovFont_LoadFont(bdf.data(), static_cast<uint32_t>(bdf.size()), "bitmap.bdf"));
  EXPECT_TRUE(log_.contains("[install_font] Font is not scalable.\n"));
  EXPECT_EQ(orvix::font::fontState().faces.size(), 4u);
  const std::string junk = "not a font at all";
  EXPECT_FALSE(ovFont_LoadFont(junk.data(), static_cast<uint32_t>(junk.size()), "junk.ttf"));
  EXPECT_TRUE(log_.contains("[install_font] Couldn't open font.\n"));
  // The bitmap font was skipped, so its name leads to no face although the load returned true.
  EXPECT_EQ(create("bitmap.bdf", 8), nullptr);
}

// Creating a font with an equal description returns the existing handle and counts one more
// holder. File names compare without case, and an effect's size counts only when its flag is set.
TEST_F(FontSystemTest, EqualDescriptionsShareOneCountedHandle) {
  FontSubfamily bold;
  bold.type = orvix::font::FONT_BOLD;
  bold.boldSize = 64;
  bold.outlineSize = 999;  // not compared: its flag is not set
  FontSubfamily sameBold = bold;
  sameBold.outlineSize = 0;
  const FontHandle a =
      ovFont_CreateFont("DejaVuSans.ttf", "Book", 16, 936, nullptr, nullptr, 0, &bold);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ovFont_CreateFont("dejavusans.TTF", "Book", 16, 936, nullptr, nullptr, 0, &sameBold),
            a);
  // Each of the next four calls changes one thing: the size, the subfamily, the code page or the
  // render mode. Every one of them alone is enough for a separate font.
  EXPECT_NE(ovFont_CreateFont("DejaVuSans.ttf", "Book", 17, 936, nullptr, nullptr, 0, &bold), a);
  EXPECT_NE(ovFont_CreateFont("DejaVuSans.ttf", "Book", 16, 936, nullptr, nullptr, 0, nullptr), a);
  EXPECT_NE(ovFont_CreateFont("DejaVuSans.ttf", "Book", 16, 950, nullptr, nullptr, 0, &bold), a);
  EXPECT_NE(ovFont_CreateFont("DejaVuSans.ttf", "Book", 16, 936, nullptr, nullptr, 2, &bold), a);
  EXPECT_STREQ(ovFont_GetFontFamilyName(a), "DejaVu Sans");
  EXPECT_STREQ(ovFont_GetFontStyleName(a), "Book");
  // Two creations returned this handle, so the first release leaves it usable and the second frees
  // it.
  ovFont_ReleaseFont(a);
  EXPECT_EQ(ovFont_GetFontSize(a), 16);  // one holder left
  ovFont_ReleaseFont(a);
  log_.clear();
  // A query on a freed handle returns 0 and logs the handle's value.
  EXPECT_EQ(ovFont_GetFontSize(a), 0);
  EXPECT_TRUE(log_.contains(HandleText("[ovFont_GetFontSize] Invalidate font handle: ", a)));
  // The freed slot takes the next new font.
  const size_t slots = orvix::font::fontState().fonts.size();
  EXPECT_NE(create("DejaVuSans.ttf", 30, &bold), nullptr);
  EXPECT_EQ(orvix::font::fontState().fonts.size(), slots);
}

// The sizes 0 and 65536 lie just outside the accepted range, and 65535 at the end of the test is
// its upper edge. Null is refused for the file and for the style, though an empty style is
// allowed.
TEST_F(FontSystemTest, InvalidArgumentsAreRejectedWithTheirLine) {
  struct Case {
    const char* file;
    const char* style;
    int size;
    uint32_t codePage;
  };
  const Case cases[] = {{"DejaVuSans.ttf", "", 0, 936},
                        {"DejaVuSans.ttf", "", 65536, 936},
                        {"DejaVuSans.ttf", "", 12, 65002},
                        {nullptr, "", 12, 936},
                        {"DejaVuSans.ttf", nullptr, 12, 936}};
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(ovFont_CreateFont(c.file, c.style, c.size, c.codePage, nullptr, nullptr, 0, nullptr),
              nullptr);
    char line[160];
    std::snprintf(line, sizeof line,
                  "[ovFont_CreateFont] Invalid arguments: 0x%08X, 0x%08X, %d, %d.\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(c.file) & 0xFFFFFFFFu),
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(c.style) & 0xFFFFFFFFu), c.size,
                  static_cast<int>(c.codePage));
    EXPECT_TRUE(log_.contains(line)) << line;
  }
  log_.clear();
  // A well-formed request for a file that isn't installed also gives null but logs nothing, so
  // callers can't count on a log line for each failure.
  EXPECT_EQ(create("never-installed.ttf", 12), nullptr);
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_NE(create("DejaVuSans.ttf", 65535), nullptr);
}

TEST_F(FontSystemTest, ReleasedHandleIsNotWrittenBySetUseAdvance) {
  const FontHandle font = create("DejaVuSans.ttf", 14);
  ASSERT_NE(font, nullptr);
  // This was the only holder, so the count drops to zero.
  ovFont_ReleaseFont(font);
  // The record is freed: writing its flag would be a use after free.
  ovFont_SetUseAdvance(font, true);
  EXPECT_TRUE(log_.contains(HandleText("[ovFont_SetUseAdvance] Invalidate font handle: ", font)));
}

TEST_F(FontSystemTest, HandleQueriesLogTheirInvalidHandleLines) {
  // The address of a local variable was never given out as a handle, so each call has to recognise
  // it as unknown without reading a font record through it.
  int bogus = 0;
  void* handle = &bogus;
  FontSubfamily sub;
  const std::pair<std::function<void()>, const char*> calls[] = {
      {[&] { ovFont_GetFontSize(handle); }, "[ovFont_GetFontSize] Invalidate font handle: "},
      {[&] { ovFont_GetFontMetrics(handle, nullptr, nullptr, nullptr); },
       "[ovFont_GetFontSize] Invalidate font handle: "},
      {[&] { ovFont_GetFontHeight(handle); }, "[ovFont_GetFontHeight] Invalidate font handle: "},
      {[&] { ovFont_GetFontSubfamily(handle, &sub); },
       "[ovFont_GetFontSubfamily] Invalidate font handle: "},
      {[&] { ovFont_GetFontFamilyName(handle); },
       "[ovFont_GetFontFamilyName] Invalidate font handle: "},
      {[&] { ovFont_GetFontStyleName(handle); },
       "[ovFont_GetFontStyleName] Invalidate font handle: "},
      {[&] { set_curr_font(handle); }, "[set_curr_font] Invalidate font handle: "},
  };
  for (const auto& [call, prefix] : calls) {
    // Clearing before each call keeps an earlier call's line from satisfying the check, which
    // matters here because two entries expect the same text.
    log_.clear();
    call();
    EXPECT_TRUE(log_.contains(HandleText(prefix, handle))) << prefix;
  }
}

TEST_F(FontSystemTest, CallsWhileStoppedLogTheirLines) {
  // The font is made while the system still runs, so the calls below fail because of the shutdown
  // and not because the handle was never valid.
  const FontHandle font = create("DejaVuSans.ttf", 14);
  ovFont_Shutdown();
  FontSubfamily sub;
  const std::pair<std::function<void()>, const char*> calls[] = {
      {[&] { ovFont_LoadFont("x", 1, "x"); }, "[ovFont_LoadFont]: Font system not initialized.\n"},
      {[&] { ovFont_ReleaseFont(font); }, "[ovFont_ReleaseFont]: Font system not initialized.\n"},
      {[&] { ovFont_SetCharMargin(1); }, "[ovFont_SetCharMargin]: Font system not initialized.\n"},
      {[&] { ovFont_GetFontSize(font); }, "[ovFont_GetFontSize]: Font system not initialized.\n"},
      {[&] { ovFont_GetFontSubfamily(font, &sub); },
       "[ovFont_GetFontSubfamily]: Font system not initialized.\n"},
      {[&] { ovFont_GetFontFamilyName(font); },
       "[ovFont_GetFontFamilyName]: Font system not initialized.\n"},
      {[&] { ovFont_GetFontStyleName(font); },
       "[ovFont_GetFontStyleName]: Font system not initialized.\n"},
      {[&] { set_curr_font(font); }, "[set_curr_font] Font system not initialized.\n"},
  };
  for (const auto& [call, line] : calls) {
    log_.clear();
    call();
    EXPECT_TRUE(log_.contains(line)) << line;
  }
  // Started again so that TearDown's resets and shutdown meet a running system.
  ASSERT_TRUE(q5Font_Init());
}

// At namespace scope so that the hooks below can count without capturing anything.
int g_collisionStarts = 0;
int g_classRegistrations = 0;

// The fixture's own start came before the hooks were set and isn't counted. Of the two starts
// here, only the first runs the collision hook, while class registration runs both times, giving
// counts of 1 and 2.
TEST_F(FontSystemTest, InitStartsTheCollisionLibraryOncePerProcess) {
  q5Font_SetCollisionStart([] { ++g_collisionStarts; });
  q5Font_SetClassRegistration([] { ++g_classRegistrations; });
  const int before = g_collisionStarts;
  EXPECT_TRUE(q5Font_Init());
  EXPECT_TRUE(q5Font_Init());
  EXPECT_EQ(g_collisionStarts - before, 1);
  EXPECT_EQ(g_classRegistrations, 2);
  EXPECT_TRUE(ovFont_IsStarted());
  // The hooks outlive the test, so they are removed to keep later starts from calling them.
  q5Font_SetCollisionStart(nullptr);
  q5Font_SetClassRegistration(nullptr);
}

}  // namespace
}  // namespace orvix::test
