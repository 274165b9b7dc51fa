// The lower-third designs that show only a name and a title line (classic is in its own file):
// news, minimal, glass, bold, light, elegant and pill. Each lays out upward from the pen's
// bottom-left corner; an empty title makes the design use its one-line size.
#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/LowerThirds/LTDesigns.h"
#include "Graphics/LowerThirds/LTPen.h"

namespace LTDesigns {
void news(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(800, 38 * s), titleFont = p.sansFont(600, 26 * s);
  std::string name = p.fit(LTPen::upper(p.name), nameFont, p.R), title = p.fit(p.title, titleFont, p.R);
  double t = title.empty() ? 0 : 42 * s, top = p.y - 64 * s - t;
  p.rect(p.accent, p.x, top, p.W(name, nameFont) + 48 * s, 64 * s);
  p.txt(name, nameFont, "#fff", p.x + 24 * s, top + 34 * s);
  if (title.empty()) return;
  p.rect(p.card("rgba(255,255,255,.96)"), p.x, top + 64 * s, p.W(title, titleFont) + 48 * s, 42 * s);
  p.txt(title, titleFont, "#14161c", p.x + 24 * s, top + 86 * s);
}

void minimal(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(700, 46 * s), titleFont = p.sansFont(500, 28 * s);
  std::string name = p.fit(p.name, nameFont, p.R), title = p.fit(p.title, titleFont, p.R);
  double top = p.y - (title.empty() ? 60 * s : 96 * s);
  p.c.shadowColor("rgba(0,0,0,.65)");
  p.c.shadowBlur(14 * s);
  p.c.shadowOffsetY(2 * s);
  p.txt(name, nameFont, "#fff", p.x, top + 24 * s);
  p.c.shadowBlur(0);
  p.c.shadowOffsetY(0);
  p.rect(p.accent, p.x, top + 52 * s, 64 * s, 4 * s);
  if (title.empty()) return;
  p.c.shadowBlur(10 * s);
  p.txt(title, titleFont, "rgba(255,255,255,.88)", p.x, top + 82 * s);
  p.c.shadowBlur(0);
}

void glass(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(650, 38 * s), titleFont = p.sansFont(500, 26 * s);
  std::string name = p.fit(p.name, nameFont, p.R - 30 * s), title = p.fit(p.title, titleFont, p.R - 30 * s);
  double H = title.empty() ? 66 * s : 100 * s, top = p.y - H;
  double textW = std::max(p.W(name, nameFont), p.W(title, titleFont));
  p.fillRR(p.card("rgba(18,22,32,.74)"), p.x, top, 76 * s + textW, H, 16 * s);
  p.c.strokeStyle("rgba(255,255,255,.16)");
  if (1.5 * s > 0) p.c.lineWidth(1.5 * s);
  p.c.stroke();
  p.disc(p.accent, p.x + 26 * s, top + 33 * s, 7 * s);
  p.txt(name, nameFont, "#fff", p.x + 46 * s, top + 34 * s);
  p.txt(title, titleFont, "#c9d1e4", p.x + 46 * s, top + 72 * s);
}

void bold(LTPen& p) {
  double s = p.s;
  p.c.letterSpacing(1.5 * s);
  GFont nameFont = p.sansFont(900, 44 * s), titleFont = p.sansFont(700, 24 * s);
  std::string name = p.fit(LTPen::upper(p.name), nameFont, p.R), title = p.fit(LTPen::upper(p.title), titleFont, p.R);
  double t = title.empty() ? 0 : 40 * s, top = p.y - 70 * s - t;
  p.rect(p.accent, p.x, top, p.W(name, nameFont) + 52 * s, 70 * s);
  p.txt(name, nameFont, "#fff", p.x + 26 * s, top + 37 * s);
  if (!title.empty()) {
    p.rect(p.card("#0b0d12"), p.x + 18 * s, top + 70 * s, p.W(title, titleFont) + 40 * s, 40 * s);
    p.txt(title, titleFont, "#fff", p.x + 38 * s, top + 91 * s);
  }
  p.c.letterSpacing(0);
}

void light(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(700, 38 * s), titleFont = p.sansFont(500, 26 * s);
  std::string name = p.fit(p.name, nameFont, p.R), title = p.fit(p.title, titleFont, p.R);
  double textW = std::max(p.W(name, nameFont), p.W(title, titleFont)), H = title.empty() ? 64 * s : 98 * s;
  p.c.shadowColor("rgba(0,0,0,.35)");
  p.c.shadowBlur(18 * s);
  p.rect(p.card("rgba(255,255,255,.97)"), p.x, p.y - H, textW + 64 * s, H);
  p.c.shadowBlur(0);
  p.rect(p.accent, p.x, p.y - H, 10 * s, H);
  p.txt(name, nameFont, "#10131a", p.x + 32 * s, p.y - H + 33 * s);
  p.txt(title, titleFont, "#5a6378", p.x + 32 * s, p.y - H + 70 * s);
}

void elegant(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.serifFont(400, 48 * s, true), titleFont = p.serifFont(400, 22 * s);
  std::string name = p.fit(p.name, nameFont, p.R);
  p.c.letterSpacing(4 * s);
  std::string title = p.fit(LTPen::upper(p.title), titleFont, p.R);
  p.c.letterSpacing(0);
  double H = title.empty() ? 80 * s : 118 * s, top = p.y - H;
  double nameW = p.W(name, nameFont), gradW = std::max(nameW + 160 * s, 520 * s);
  auto band = std::make_shared<GGradient>(GGradient::Linear{p.x - 40 * s, 0, p.x - 40 * s + gradW, 0});
  band->addColorStop(0, p.card("rgba(0,0,0,.72)"));
  band->addColorStop(1, "rgba(0,0,0,0)");
  p.rect(band, p.x - 40 * s, top, gradW, H);
  p.txt(name, nameFont, "#fff", p.x, top + 40 * s);
  std::string colour = p.accent.empty() || p.accent == "#2f6bff" ? "#d4b26a" : p.accent;
  p.rect(colour, p.x, top + 72 * s, std::min(240 * s, nameW), 2 * s);
  if (title.empty()) return;
  p.c.letterSpacing(4 * s);
  p.txt(title, titleFont, "#e7d7b0", p.x, top + 98 * s);
  p.c.letterSpacing(0);
}

void pill(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(700, 34 * s), titleFont = p.sansFont(500, 22 * s);
  std::string name = p.fit(p.name, nameFont, p.R - 80 * s), title = p.fit(p.title, titleFont, p.R);
  double t = title.empty() ? 0 : 44 * s, top = p.y - 62 * s - t;
  p.fillRR(p.accent, p.x, top, p.W(name, nameFont) + 100 * s, 62 * s, 31 * s);
  p.disc("#fff", p.x + 31 * s, top + 31 * s, 24 * s);
  QString trimmed = QString::fromStdString(p.name);
  while (!trimmed.isEmpty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove(0, 1);
  std::string initial = trimmed.isEmpty() ? "?" : LTPen::upper(trimmed.left(trimmed.front().isHighSurrogate() ? 2 : 1).toStdString());
  p.c.textAlign("center");
  p.txt(initial, p.sansFont(800, 26 * s), p.accent, p.x + 31 * s, top + 32 * s);
  p.c.textAlign("left");
  p.txt(name, nameFont, "#fff", p.x + 74 * s, top + 32 * s);
  if (title.empty()) return;
  p.fillRR(p.card("rgba(10,12,18,.82)"), p.x + 18 * s, top + 70 * s, p.W(title, titleFont) + 36 * s, 34 * s, 17 * s);
  p.txt(title, titleFont, "#e3e7f0", p.x + 36 * s, top + 87 * s);
}
}  // namespace LTDesigns
