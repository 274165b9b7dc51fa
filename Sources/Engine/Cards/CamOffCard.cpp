#include "Engine/Cards/CamOffCard.h"

std::string CamOffCard::key(const CamOffCard& card, int w, int h) {
  return "off|" + card.name + "|" + card.color + "|" + card.style + "|" + card.image.value_or("") + "|" +
         std::to_string(w) + "x" + std::to_string(h);
}
