#pragma once
// The manufacture services' calls with their neutral answers.
#include <utility>

#include "client/dialogs/social/crafting/manufacture_services.h"

namespace client::dialogs::manufacture {

inline const ManufactureServices& services() { return InstalledManufactureServices(); }

// f(args...) when installed, else the fallback.
template <class R, class F, class... A>
R answer(const F& f, R fallback, A&&... args) {
  return f ? static_cast<R>(f(std::forward<A>(args)...)) : fallback;
}
template <class F, class... A>
void run(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

}  // namespace client::dialogs::manufacture
