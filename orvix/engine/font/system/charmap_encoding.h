#pragma once
// The character map a face without a Unicode map falls back to, chosen by
// the locale's code page.
#include <cstdint>

namespace orvix::font {

// The FreeType encoding tag for the kernel's locale code page: GB2312
// ("gb  ") for 936, Big5 ("big5") for 950, Adobe Latin-1 ("lat1") for any
// other (UTF-8 included). The last answer is kept with its code page and
// given again while the code page stays.
uint32_t get_charmap_encoding();

}  // namespace orvix::font
