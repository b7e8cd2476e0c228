#pragma once

// The interface moved up to engine/platform/shared_library.h (both builds implement it); this name
// is kept only for the HTTP core's loader until its include follows.
#include "engine/platform/shared_library.h"
