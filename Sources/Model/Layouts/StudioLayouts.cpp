#include "Model/Layouts/StudioLayouts.h"

namespace {
using Fits = std::vector<std::optional<std::string>>;

StudioLayout plain(std::string key, std::string label, std::vector<std::string> names, std::vector<LayoutRect> rects) {
  StudioLayout l;
  l.key = std::move(key);
  l.label = std::move(label);
  l.group = static_cast<int>(names.size());
  l.slotNames = std::move(names);
  l.rects = std::move(rects);
  return l;
}

StudioLayout framed(std::string key, std::string label, std::vector<std::string> names, std::vector<LayoutRect> rects) {
  StudioLayout l = plain(std::move(key), std::move(label), std::move(names), std::move(rects));
  l.framed = true;
  return l;
}

StudioLayout backdrop(std::string key, std::string label, std::vector<std::string> names, std::vector<LayoutRect> rects,
                      std::vector<double> radii, std::vector<double> tilts, Fits fits = {}) {
  StudioLayout l = plain(std::move(key), std::move(label), std::move(names), std::move(rects));
  l.backdrop = true;
  l.radii = std::move(radii);
  l.tilts = std::move(tilts);
  l.fits = std::move(fits);
  return l;
}

std::vector<StudioLayout> makeBuiltin() {
  const double t1 = 1.0 / 3, t2 = 2.0 / 3;
  const double m4 = 4.0 / 75, h13 = 13.0 / 30, y77 = 77.0 / 150, w91 = 91.0 / 300, x209 = 209.0 / 600, h61 = 61.0 / 150;
  const Fits slideFits{"contain", "cover"};
  auto row = studioRow(2, 0.02, 0.03);
  return {
      plain("solo", "Full screen", {"Source"}, {{0, 0, 1, 1}}),
      framed("framed1", "Framed", {"Source"}, {{0.06, 0.06, 0.88, 0.88}}),
      plain("side", "Side by side", {"Left", "Right"}, {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}}),
      framed("interview", "Interview", {"Left", "Right"}, row),
      plain("pip", "Picture in picture", {"Main", "Inset"}, {{0, 0, 1, 1}, {0.675, 0.675, 0.3, 0.3}}),
      plain("pipleft", "Inset left", {"Main", "Inset"}, {{0, 0, 1, 1}, {0.025, 0.675, 0.3, 0.3}}),
      plain("split", "70 / 30", {"Main", "Side"}, {{0, 0, 0.7, 1}, {0.7, 0, 0.3, 1}}),
      plain("screencam", "Screen and camera", {"Screen", "Camera"}, {{0, 0, 1, 1}, {0.7, 0.66, 0.28, 0.32}}),
      backdrop("angleleft", "Angled inset", {"Main", "Inset"}, {{0.235, 0.08, 0.735, 0.84}, {0.025, 0.28, 0.33, 0.44}},
               {16, 16}, {0, 0.2}),
      backdrop("angleright", "Angled inset right", {"Main", "Inset"}, {{0.03, 0.08, 0.735, 0.84}, {0.645, 0.28, 0.33, 0.44}},
               {16, 16}, {0, -0.2}),
      backdrop("book", "Open book", {"Left", "Right"}, {{0.035, 0.13, 0.465, 0.74}, {0.5, 0.13, 0.465, 0.74}}, {14, 14},
               {0.16, -0.16}),
      backdrop("wings", "Stage with wings", {"Centre", "Left", "Right"},
               {{0.255, 0.1, 0.49, 0.8}, {0.02, 0.22, 0.25, 0.56}, {0.73, 0.22, 0.25, 0.56}}, {16, 14, 14}, {0, 0.2, -0.2}),
      backdrop("angled3", "Angled pair", {"Main", "Top", "Bottom"},
               {{0.3, 0.08, 0.675, 0.84}, {0.02, 0.1, 0.3, 0.38}, {0.02, 0.52, 0.3, 0.38}}, {16, 14, 14}, {0, 0.18, 0.18}),
      backdrop("arc4", "Arc", {"1", "2", "3", "4"},
               {{0.02, 0.17, 0.235, 0.66}, {0.265, 0.14, 0.23, 0.72}, {0.505, 0.14, 0.23, 0.72}, {0.745, 0.17, 0.235, 0.66}},
               {14, 14, 14, 14}, {0.22, 0.07, -0.07, -0.22}),
      backdrop("slidecorner", "Slides, you in the corner", {"Slides", "Camera"}, {{0, 0, 1, 1}, {0.79, 0.745, 0.19, 0.215}},
               {0, 16}, {}, slideFits),
      backdrop("slidesideL", "You and slides", {"Slides", "Camera"}, {{0.285, 0.08, 0.69, 0.84}, {0.025, 0.155, 0.24, 0.69}},
               {14, 14}, {}, slideFits),
      backdrop("slidecornerL", "Slides, you in the left corner", {"Slides", "Camera"},
               {{0, 0, 1, 1}, {0.02, 0.745, 0.19, 0.215}}, {0, 16}, {}, slideFits),
      backdrop("slideside", "Slides and you", {"Slides", "Camera"}, {{0.025, 0.08, 0.69, 0.84}, {0.735, 0.155, 0.24, 0.69}},
               {14, 14}, {}, slideFits),
      framed("presenter", "Presenter", {"Screen", "Camera"}, {{0.03, 0.17, 0.66, 0.66}, {0.71, 0.57, 0.26, 0.26}}),
      plain("three", "Three across", {"Left", "Middle", "Right"}, {{0, 0, t1, 1}, {t1, 0, t1, 1}, {t2, 0, t1, 1}}),
      framed("panel3", "Panel of three", {"Left", "Middle", "Right"},
             {{0.03, 0.35, 0.3, 0.3}, {0.35, 0.35, 0.3, 0.3}, {0.67, 0.35, 0.3, 0.3}}),
      plain("main2", "Main and two", {"Main", "Top right", "Bottom right"}, {{0, 0, t2, 1}, {t2, 0, t1, 0.5}, {t2, 0.5, t1, 0.5}}),
      framed("trio", "Two over one", {"Top left", "Top right", "Bottom"},
             {{0.2, 0.19, 0.29, 0.29}, {0.51, 0.19, 0.29, 0.29}, {0.355, 0.515, 0.29, 0.29}}),
      plain("grid", "Four cameras", {"Top left", "Top right", "Bottom left", "Bottom right"},
            {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}),
      framed("grid4f", "Framed four", {"Top left", "Top right", "Bottom left", "Bottom right"},
             {{0.03, m4, 0.4625, h13}, {0.5075, m4, 0.4625, h13}, {0.03, y77, 0.4625, h13}, {0.5075, y77, 0.4625, h13}}),
      plain("spotlight", "Spotlight", {"Main", "Side 1", "Side 2", "Side 3"},
            {{0, 0, 0.78, 1}, {0.78, 0, 0.22, 0.3333}, {0.78, 0.3333, 0.22, 0.3333}, {0.78, 0.6667, 0.22, 0.3334}}),
      plain("main3", "Main and three", {"Main", "Left", "Middle", "Right"},
            {{0, 0, 1, 0.7}, {0, 0.7, t1, 0.3}, {t1, 0.7, t1, 0.3}, {t2, 0.7, t1, 0.3}}),
      plain("main4", "Main and four", {"Main", "One", "Two", "Three", "Four"},
            {{0, 0, 0.6, 1}, {0.6, 0, 0.2, 0.5}, {0.8, 0, 0.2, 0.5}, {0.6, 0.5, 0.2, 0.5}, {0.8, 0.5, 0.2, 0.5}}),
      framed("five", "Panel of five", {"One", "Two", "Three", "Four", "Five"},
             {{0.03, 0.08, w91, 0.4}, {x209, 0.08, w91, 0.4}, {t2, 0.08, w91, 0.4}, {0.19, 0.52, 0.3025, 0.4},
              {0.5075, 0.52, 0.3025, 0.4}}),
      plain("grid6", "Six cameras", {"One", "Two", "Three", "Four", "Five", "Six"},
            {{0, 0, t1, 0.5}, {t1, 0, t1, 0.5}, {t2, 0, t1, 0.5}, {0, 0.5, t1, 0.5}, {t1, 0.5, t1, 0.5}, {t2, 0.5, t1, 0.5}}),
      framed("grid6f", "Framed six", {"One", "Two", "Three", "Four", "Five", "Six"},
             {{0.03, 0.08, w91, h61}, {x209, 0.08, w91, h61}, {t2, 0.08, w91, h61}, {0.03, y77, w91, h61},
              {x209, y77, w91, h61}, {t2, y77, w91, h61}}),
      plain("piptl", "Inset top left", {"Main", "Inset"}, {{0, 0, 1, 1}, {0.025, 0.04, 0.3, 0.3}}),
      plain("pipbig", "Large inset", {"Main", "Inset"}, {{0, 0, 1, 1}, {0.55, 0.52, 0.42, 0.42}}),
      framed("shoulder", "Over the shoulder", {"Main", "Second"}, {{0.04, 0.06, 0.62, 0.62}, {0.5, 0.4, 0.46, 0.46}}),
      plain("stack3", "One over two", {"Top", "Bottom left", "Bottom right"},
            {{0, 0, 1, 0.55}, {0, 0.55, 0.5, 0.45}, {0.5, 0.55, 0.5, 0.45}}),
      plain("mainright", "Main right, two left", {"Main", "Top left", "Bottom left"},
            {{0.35, 0, 0.65, 1}, {0, 0, 0.35, 0.5}, {0, 0.5, 0.35, 0.5}}),
      plain("pip3", "Main with two insets", {"Main", "Inset 1", "Inset 2"},
            {{0, 0, 1, 1}, {0.675, 0.04, 0.3, 0.3}, {0.675, 0.66, 0.3, 0.3}}),
      plain("row4", "Four across", {"One", "Two", "Three", "Four"},
            {{0, 0.25, 0.25, 0.5}, {0.25, 0.25, 0.25, 0.5}, {0.5, 0.25, 0.25, 0.5}, {0.75, 0.25, 0.25, 0.5}}),
      plain("pip4", "Main with three insets", {"Main", "Inset 1", "Inset 2", "Inset 3"},
            {{0, 0, 1, 1}, {0.025, 0.69, 0.28, 0.28}, {0.36, 0.69, 0.28, 0.28}, {0.695, 0.69, 0.28, 0.28}}),
      plain("mainleft3", "Main left, three right", {"Main", "Top", "Middle", "Bottom"},
            {{0, 0, 0.66, 1}, {0.66, 0, 0.34, t1}, {0.66, t1, 0.34, t1}, {0.66, t2, 0.34, t1}}),
      plain("grid5", "Two over three", {"One", "Two", "Three", "Four", "Five"},
            {{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, t1, 0.5}, {t1, 0.5, t1, 0.5}, {t2, 0.5, t1, 0.5}}),
      plain("spot5", "Main and four below", {"Main", "One", "Two", "Three", "Four"},
            {{0, 0, 1, 0.72}, {0, 0.72, 0.25, 0.28}, {0.25, 0.72, 0.25, 0.28}, {0.5, 0.72, 0.25, 0.28}, {0.75, 0.72, 0.25, 0.28}}),
  };
}

// Slides with n - 1 people beside them (a column) or in a corner (a row), each mirrored.
std::vector<StudioLayout> makeContent() {
  std::vector<StudioLayout> out;
  for (int n = 3; n <= 5; ++n) {
    const int m = n - 1;
    std::vector<std::string> names{"Slides"};
    for (int k = 1; k <= m; ++k) names.push_back("Person " + std::to_string(k));
    Fits fits{"contain"};
    fits.insert(fits.end(), m, std::string("cover"));
    const double h = (0.84 - (n - 2) * 0.015) / (n - 1);
    const double x0 = 0.98 - 0.16 * (n - 1) - 0.012 * (n - 2);
    auto make = [&](const std::string& key, const std::string& label, LayoutRect slides, auto person, double slidesRadius,
                    double personRadius) {
      StudioLayout l;
      l.key = key;
      l.group = n;
      l.label = label;
      l.slotNames = names;
      l.rects = {slides};
      for (int k = 0; k < m; ++k) l.rects.push_back(person(k));
      l.backdrop = true;
      l.fits = fits;
      l.radii = {slidesRadius};
      l.radii.insert(l.radii.end(), m, personRadius);
      out.push_back(l);
    };
    const std::string num = std::to_string(n);
    make("cside" + num, "Slides and people", {0.025, 0.08, 0.69, 0.84},
         [&](int k) { return LayoutRect{0.735, 0.08 + k * (0.015 + h), 0.24, h}; }, 14, 14);
    make("cside" + num + "L", "People and slides", {0.285, 0.08, 0.69, 0.84},
         [&](int k) { return LayoutRect{0.025, 0.08 + k * (0.015 + h), 0.24, h}; }, 14, 14);
    make("ccorner" + num, "Slides, people in the corner", {0, 0, 1, 1},
         [&](int k) { return LayoutRect{x0 + k * 0.172, 0.79, 0.16, 0.18}; }, 0, 12);
    make("ccorner" + num + "L", "Slides, people in the left corner", {0, 0, 1, 1},
         [&](int k) { return LayoutRect{0.02 + k * 0.172, 0.79, 0.16, 0.18}; }, 0, 12);
  }
  return out;
}

const std::vector<StudioLayout>& builtinLayouts() {
  static const std::vector<StudioLayout> list = makeBuiltin();
  return list;
}

const std::vector<StudioLayout>& contentLayouts() {
  static const std::vector<StudioLayout> list = makeContent();
  return list;
}

struct Catalogue {
  std::vector<StudioLayout> list;
  std::map<std::string, StudioLayout> byKey;

  void set(const std::vector<StudioLayout>& custom) {
    list = builtinLayouts();
    list.insert(list.end(), contentLayouts().begin(), contentLayouts().end());
    list.insert(list.end(), custom.begin(), custom.end());
    byKey.clear();
    for (const auto& l : list) byKey.emplace(l.key, l);  // emplace keeps the first of a key
  }
};

Catalogue& catalogue() {
  static Catalogue c = [] {
    Catalogue made;
    made.set({});
    return made;
  }();
  return c;
}
}  // namespace

const std::vector<StudioLayout>& studioLayoutList() { return catalogue().list; }

const std::map<std::string, StudioLayout>& studioLayouts() { return catalogue().byKey; }

const StudioLayout* studioLayout(const std::string& key) {
  auto it = studioLayouts().find(key);
  return it == studioLayouts().end() ? nullptr : &it->second;
}

void studioSetCustomLayouts(const std::vector<StudioLayout>& layouts) { catalogue().set(layouts); }

std::vector<LayoutRect> studioRow(int count, double gap, double margin) {
  std::vector<LayoutRect> out;
  if (count <= 0) return out;
  const double c = (1 - 2 * margin - (count - 1) * gap) / count;
  for (int i = 0; i < count; ++i) out.push_back({i * (gap + c) + margin, (1 - c) * 0.5, c, c});
  return out;
}

LayoutRect phoneStepsRect(const std::string& key) {
  if (key == "phoneside") return {0.4, 0.71, 0.57, 0.24};
  if (key == "phonesideL") return {0.03, 0.71, 0.57, 0.24};
  if (key == "phonetutL") return {0.03, 0.4, 0.39, 0.52};
  return {0.58, 0.4, 0.39, 0.52};
}
