#pragma once
// The live thumbnail of one source in its row or sheet. Views get it through `make`, which asks
// `maker` when one is set (tests put their own views there) and otherwise makes the shared
// ThumbView, so the one ThumbHub draws every live picture; without an engine it is an empty well.
#include <QWidget>
#include <functional>
#include <string>

namespace SourceThumb {
using Maker = std::function<QWidget*(const std::string& sourceId, double radius, QWidget* parent)>;
Maker& maker();
QWidget* make(const std::string& sourceId, double radius, QWidget* parent);
}  // namespace SourceThumb
