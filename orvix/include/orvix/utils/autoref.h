#pragma once
// orvix::utils::AutoRef, the typed counted pointer to kernel objects, is
// defined with the kernel's objects because every count goes through them.
#include "orvix/kernel/autoref.h"
