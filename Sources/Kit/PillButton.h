#pragma once
// The program's pill-shaped button: primary or plain, 13-point medium title, optional icon.
#include <functional>

#include "Kit/SXButton.h"

SXButton* pillButton(const QString& title, const QString& icon, bool primary, std::function<void()> action, QWidget* parent = nullptr);
