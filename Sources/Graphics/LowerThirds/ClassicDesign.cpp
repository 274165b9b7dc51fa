// The classic lower third: an accent bar and a dark card as wide as the wider line plus 60s.
#include <algorithm>

#include "Graphics/LowerThirds/LTDesigns.h"
#include "Graphics/LowerThirds/LTPen.h"

void LTDesigns::classic(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.sansFont(700, 40 * s), titleFont = p.sansFont(500, 28 * s);
  std::string name = p.fit(p.name, nameFont, p.R), title = p.fit(p.title, titleFont, p.R);
  double H = 62 * s + (title.empty() ? 0 : 44 * s);
  double textW = std::max(p.W(name, nameFont), p.W(title, titleFont));
  p.rect(p.accent, p.x, p.y - H, 8 * s, H);
  p.rect(p.card("rgba(10,12,18,.88)"), p.x + 8 * s, p.y - H, textW + 60 * s, H);
  p.txt(name, nameFont, "#fff", p.x + 30 * s, p.y - H + 31 * s);
  p.txt(title, titleFont, "#b8c0d4", p.x + 30 * s, p.y - H + 82 * s);
}
