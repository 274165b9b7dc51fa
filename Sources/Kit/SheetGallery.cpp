#include "Kit/SheetGallery.h"

#include "Kit/GfxLive.h"
#include "Kit/GfxSheet.h"
#include "Kit/HoverRow.h"
#include "Kit/Row.h"
#include "Kit/ShButton.h"
#include "Kit/ShEmpty.h"
#include "Kit/ShInput.h"
#include "Kit/ShMode.h"
#include "Kit/ShSteps.h"
#include "Kit/Stack.h"
#include "Kit/StatusChip.h"

namespace {
template <class T>
T* named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// A live monitor with the 16:9 height of its column.
class LiveSlot : public GfxLive {
 public:
  using GfxLive::GfxLive;
  std::optional<double> fitHeight(double width) override { return std::round(width * 9 / 16); }
};
}  // namespace

namespace SheetGallery {
GfxSheet* sample(QWidget* parent) {
  auto* sheet = new GfxSheet("heart.fill", GfxSheet::Tone::violet, "Cards", "Thank-you cards and call-outs over the program, one click each.",
                             parent);
  sheet->setStatus(std::pair{QString("On air"), QString("violet")});
  auto* live = named(new LiveSlot("Program"), "live");
  auto* modes = named(new Columns({named(new ShMode("Full screen", "Covers the picture", true), "modeOn"),
                                   named(new ShMode("Lower third", "Sits at the bottom", false), "modeOff")},
                                  12),
                      "modes");
  auto* steps = named(new ShSteps({"Pick a card style.", "Type the words people should read.", "Press Show; it leaves by itself."}), "steps");
  auto* input = named(new ShInput("Thank you for watching", "Card text"), "input");
  input->resize(10, 40);
  auto* empty = named(new ShEmpty("square.grid.2x2", "No cards yet", "Cards you make show up here, ready for the next show."), "empty");
  auto* cancel = named(new ShButton("Cancel", ShButton::Kind::plain), "Cancel");
  auto* done = named(new ShButton("Done", ShButton::Kind::primary), "Done");
  sheet->set({live, steps}, {modes, input, empty}, {cancel, new Spacer, done});
  return sheet;
}

QWidget* part(GfxSheet* sheet, const QString& name) {
  if (!sheet) return nullptr;
  if (name == "chip") return sheet->statusChip;
  return sheet->findChild<QWidget*>(name);
}
}  // namespace SheetGallery
