#pragma once
#include <vector>

#include "Model/Source.h"

// The main camera among the sources: of the cameras that are not feeds, the first marked
// "main", else the first one; nothing when there is none.
const Source* mainCamera(const std::vector<Source>& sources);
