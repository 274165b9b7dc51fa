#pragma once
// The drawing bar's save menu: the picture on air as PNG, and each whiteboard on air as its
// page (PNG) or all its pages (PDF).
class QWidget;

namespace InkSave {
void menu(QWidget* anchor);
}
