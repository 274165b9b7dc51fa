#pragma once
// The tool sheet as the kit is judged by it (--kit-gallery's sheet pictures): a violet sheet with
// a status chip, a live monitor, a pair of mode tiles, steps, a focused input, an empty state and
// a foot of Cancel and Done.
#include <QString>

class GfxSheet;
class QWidget;

namespace SheetGallery {
GfxSheet* sample(QWidget* parent = nullptr);
// A named part of the sample ("Done", "Cancel", "input", "live", "chip"…), or none.
QWidget* part(GfxSheet* sheet, const QString& name);
}  // namespace SheetGallery
