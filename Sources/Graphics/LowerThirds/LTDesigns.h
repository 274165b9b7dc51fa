#pragma once
// The painters of the lower-third designs, one a function, each laying out upward from the
// pen's bottom-left corner.
#include <string>

#include <nlohmann/json.hpp>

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
// With a tag line, clock, date or logo (TagLineDesigns.cpp); corporate reads the logo keys.
void newsroom(LTPen& p);
void headline(LTPen& p);
void bulletin(LTPen& p);
void corporate(LTPen& p, const nlohmann::json& spec);
void executive(LTPen& p);
void market(LTPen& p);
// The newsroom clock: 12-hour, "3:07 PM".
std::string clockText(int hour, int minute);
}  // namespace LTDesigns
