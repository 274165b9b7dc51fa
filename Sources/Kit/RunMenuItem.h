#pragma once
// Every context menu is built from items that carry their own closure: one type for the whole
// program, whatever the menu's owner.
#include "Kit/HoverRow.h"

using RunMenuItem = ClosureMenuItem;
