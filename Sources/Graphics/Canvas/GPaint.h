#pragma once
// What a fill or stroke paints with: a colour text (parsed each time it is used; the memo
// makes that cheap) or a shared gradient. A plain text converts to a colour paint.
#include <memory>
#include <string>

#include "Graphics/Canvas/GGradient.h"

struct GPaint {
  GPaint(const char* css) : css(css) {}
  GPaint(std::string css) : css(std::move(css)) {}
  GPaint(std::shared_ptr<GGradient> grad) : grad(std::move(grad)) {}

  std::string css;
  std::shared_ptr<GGradient> grad;  // set: a gradient paint
};
