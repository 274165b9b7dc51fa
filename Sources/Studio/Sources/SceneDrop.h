#pragma once
// Where a source row dragged out of the sources card meets the scenes card. The scenes card
// fills these when it exists; until then a drop outside the list does nothing. Points are
// global screen points, so a scenes card in its own window takes drops too.
#include <QPointF>
#include <functional>
#include <optional>
#include <string>

namespace SceneDrop {
// Highlights the scene tile under the point; none clears the highlight.
inline std::function<void(std::optional<QPointF> global, const std::string& sourceId)>& drag() {
  static std::function<void(std::optional<QPointF>, const std::string&)> fn;
  return fn;
}
// Adds the source to the scene tile under the point; true when it went onto one.
inline std::function<bool(QPointF global, const std::string& sourceId)>& drop() {
  static std::function<bool(QPointF, const std::string&)> fn;
  return fn;
}
}  // namespace SceneDrop
