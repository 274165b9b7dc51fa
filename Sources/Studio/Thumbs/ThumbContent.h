#pragma once
// What a live thumbnail shows, fixed for the view's life: a scene of the show (drawn as the
// engine draws it), one source filling the frame, a scene value the caller made, or the program
// picture itself (graphics and transitions included).
#include <string>

#include "Model/Scene.h"

struct ThumbContent {
  enum class Kind { scene, source, made, program };
  Kind kind = Kind::scene;
  std::string id;  // the scene or source id
  Scene made;      // the caller's scene (made only)

  static ThumbContent scene(std::string id) { return {Kind::scene, std::move(id), {}}; }
  static ThumbContent source(std::string id) { return {Kind::source, std::move(id), {}}; }
  static ThumbContent of(Scene made) { return {Kind::made, {}, std::move(made)}; }
  static ThumbContent program() { return {Kind::program, {}, {}}; }
};
