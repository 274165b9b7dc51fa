#pragma once
// The painters of the lower-third designs, one a function, each laying out upward from the
// pen's bottom-left corner.
struct LTPen;

namespace LTDesigns {
// A dark card with an accent bar on its left edge; the fallback for every unknown id.
void classic(LTPen& p);
// Name and title only (NameTitleDesigns.cpp).
void news(LTPen& p);
void minimal(LTPen& p);
void glass(LTPen& p);
void bold(LTPen& p);
void light(LTPen& p);
void elegant(LTPen& p);
void pill(LTPen& p);
}  // namespace LTDesigns
