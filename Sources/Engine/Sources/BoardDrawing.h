#pragma once
// How boards and ink are drawn: the five backgrounds and one stroke record ("p" flat points as
// fractions of the canvas, "c" colour, "w" width on a 1080-high canvas, "t" tool). Used by the
// whiteboard source, the ink over slides and the exported board pictures.
#include <QPainter>
#include <nlohmann/json.hpp>
#include <string>

using json = nlohmann::json;

namespace BoardDrawing {
void background(QPainter& p, const std::string& kind, double W, double H);
void stroke(QPainter& p, const json& record, double W, double H);
// "p" read as numbers: elements that are not numbers count 0, an odd last number is dropped.
std::vector<double> points(const json& record);
}  // namespace BoardDrawing
