#pragma once
#include <string>

// A new random identifier of 7 characters from "0-9a-z", for scenes, sources, layers and
// other show records. Drawn from the secure generator without modulo bias; not checked
// against existing records (36^7 values).
std::string studioId();
