#pragma once
// The studio view keeps the operator's arrangement in the settings the whole test binary shares:
// each view test starts from none of it.
#include "Model/AppSettings.h"

inline void freshSettings() {
  for (const KeyPath& path : {KeyPath{"startView"}, KeyPath{"studio", "mixerOpen"}, KeyPath{"studio", "panel"}, KeyPath{"ui", "linkViews"}})
    AppSettings::shared().remove(path);
}
