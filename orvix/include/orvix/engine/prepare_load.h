#pragma once
// PrepareLoad lives with the materials, the lowest engine layer that hands
// objects to load-time scripts.
#include "orvix/engine/material/prepare_load.h"
