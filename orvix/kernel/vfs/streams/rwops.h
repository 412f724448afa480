#pragma once
// The streams are public: image codecs outside the kernel read through them.
#include "orvix/kernel/vfs/rwops.h"
