// The gallery in both appearances: the colours the kit is judged by, read from the picture.
#include <gtest/gtest.h>

#include "Kit/KitGallery.h"
#include "Kit/SXButton.h"
#include "Kit/Theme.h"

namespace {
void expectNear(const QColor& got, QRgb want, const std::string& what) {
  QColor w(want);
  EXPECT_LE(std::abs(got.red() - w.red()), 3) << what;
  EXPECT_LE(std::abs(got.green() - w.green()), 3) << what;
  EXPECT_LE(std::abs(got.blue() - w.blue()), 3) << what;
}
}  // namespace

TEST(KitGallery, KeyColoursInBothAppearances) {
  KitGallery gallery;
  gallery.resize(gallery.sizeHint());
  gallery.show();
  auto at = [&](const char* name, QPoint offset) {
    QWidget* w = gallery.find(name);
    EXPECT_TRUE(w) << name;
    return w ? w->mapTo(&gallery, offset) : QPoint();
  };
  struct Look {
    const char* name;
    QRgb bg, primary, switchOn, card;
  };
  for (const Look& look : {Look{"dark", 0x050608, 0x0071E3, 0x30D158, 0x1B1E25}, Look{"light", 0xE6E6EB, 0x0071E3, 0x28CD41, 0xF0F0F3}}) {
    Theme::pin(&gallery, look.name);
    QImage img = gallery.grab().toImage();
    std::string n = look.name;
    expectNear(img.pixelColor(4, 4), look.bg, n + " background");
    expectNear(img.pixelColor(at("SXButton.primary", {10, 4})), look.primary, n + " primary button");
    expectNear(img.pixelColor(at("SwitchView.on", {6, 9})), look.switchOn, n + " switch track");
    expectNear(img.pixelColor(at("Card", {8, 40})), look.card, n + " card");
  }
  for (const auto& [name, w] : gallery.named()) {
    EXPECT_TRUE(QRect(QPoint(), gallery.size()).contains(QRect(w->mapTo(&gallery, QPoint()), w->size()))) << name.toStdString();
    EXPECT_FALSE(w->size().isEmpty()) << name.toStdString();
  }
}
