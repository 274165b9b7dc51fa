// Layer geometry as a table: fit modes, the near-match rule, pillar boxes, zoom and pan
// bounds, crops that leave nothing, and the shot crop of virtual camera moves and frames.
#include <gtest/gtest.h>

#include "Engine/LayerGeom.h"

namespace {
Layer layer(const char* j) { return Layer::fromJSON(json::parse(j)); }
}  // namespace

TEST(LayerGeom, FitZoomPanAndCrop) {
  struct Case {
    const char* what;
    const char* layer;
    const char* source;  // "" for none
    double sw, sh;
    double dx, dy, dw, dh, bx, bw;
    bool empty;
  } cases[] = {
      {"contain of the same aspect fills", R"({"fit":"contain"})", "", 1920, 1080, 0, 0, 1920, 1080, 0, 1920, false},
      {"contain a 1 % off aspect fills by the near-match rule", R"({"fit":"contain"})", "", 1920, 1090, 0, -5, 1920, 1090, 0, 1920, false},
      {"contain of 4:3 gives pillars and a picture box", R"({"fit":"contain"})", "", 1440, 1080, 240, 0, 1440, 1080, 240, 1440, false},
      {"stretch is the frame", R"({"fit":"stretch"})", "", 100, 900, 0, 0, 1920, 1080, 0, 1920, false},
      {"an unknown fit covers", R"({"fit":"sideways"})", "", 1440, 1080, 0, -180, 1920, 1440, 0, 1920, false},
      {"an overlay source is contained", R"({"fit":"cover"})", R"({"id":"o","type":"overlay"})", 1440, 1080, 240, 0, 1440, 1080, 240, 1440, false},
      {"zoom 2 centres the doubled picture", R"({"fit":"cover","zoom":2})", "", 1920, 1080, -960, -540, 3840, 2160, 0, 1920, false},
      {"zoom 2 pans at most half the frame", R"({"fit":"cover","zoom":2,"panx":3})", "", 1920, 1080, 0, -540, 3840, 2160, 0, 1920, false},
      {"zoom 0.5 moves inside the box", R"({"fit":"cover","zoom":0.5,"panx":-1})", "", 1920, 1080, 0, 270, 960, 540, 0, 1920, false},
      {"a crop of 0.6 and 0.5 leaves nothing", R"({"fit":"cover","crop":{"l":0.6,"r":0.5}})", "", 1920, 1080, 0, 0, 1920, 1080, 0, 1920, true},
      {"a left crop narrows the box", R"({"fit":"cover","crop":{"l":0.25}})", "", 1920, 1080, 0, 0, 1920, 1080, 480, 1440, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Source> src;
    if (*c.source) src = Source::fromJSON(json::parse(c.source));
    auto g = layerGeom(layer(c.layer), src ? &*src : nullptr, 1920, 1080, c.sw, c.sh);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->dx, c.dx, 0.01);
    EXPECT_NEAR(g->dy, c.dy, 0.01);
    EXPECT_NEAR(g->dw, c.dw, 0.01);
    EXPECT_NEAR(g->dh, c.dh, 0.01);
    EXPECT_NEAR(g->bx, c.bx, 0.01);
    EXPECT_NEAR(g->bw, c.bw, 0.01);
    EXPECT_EQ(g->empty, c.empty);
  }
}

TEST(LayerGeom, ShotCropFromVirtualCameraAndFrame) {
  struct Case {
    const char* what;
    const char* layer;
    const char* source;
    double l, t, r, b;
  } cases[] = {
      {"nothing to cut", R"({})", R"({"id":"c","type":"camera"})", 0, 0, 0, 0},
      {"zoom 1 cuts nothing whatever the pan", R"({"ptz":{"z":1,"x":1,"y":-1}})", R"({"id":"c","type":"camera"})", 0, 0, 0, 0},
      {"zoom 2 centred cuts a quarter a side", R"({"ptz":{"z":2,"x":0,"y":0}})", R"({"id":"c","type":"camera"})", 0.25, 0.25, 0.25, 0.25},
      {"pan 5 acts as 1", R"({"ptz":{"z":2,"x":5,"y":0}})", R"({"id":"c","type":"camera"})", 0.5, 0.25, 0, 0.25},
      {"a shot's frame is the top right quarter", R"({})", R"({"id":"s","type":"shot","frame":{"x":0.5,"y":0,"w":0.5,"h":0.5}})", 0.5, 0, 0, 0.5},
      {"a camera's frame is not a shot crop", R"({})", R"({"id":"c","type":"camera","frame":{"x":0.5,"y":0,"w":0.5,"h":0.5}})", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Source src = Source::fromJSON(json::parse(c.source));
    Crop k = shotCrop(&src, layer(c.layer));
    EXPECT_NEAR(k.l, c.l, 1e-9);
    EXPECT_NEAR(k.t, c.t, 1e-9);
    EXPECT_NEAR(k.r, c.r, 1e-9);
    EXPECT_NEAR(k.b, c.b, 1e-9);
  }
  // Beyond 1000 a zoom is no number a show means: it reads as not given, and the layer is whole.
  EXPECT_TRUE(layerGeom(layer(R"({"ptz":{"z":2000}})"), nullptr, 1920, 1080, 1920, 1080));
}

TEST(LayerGeom, ShotEffectsAdjustACopy) {
  Layer base = layer(R"({"opacity":0.8,"reflect":0.6,"crop":{"l":0.3},"radius":12})");
  Layer l = withShotFx(base, json::parse(R"({"crop":{"l":0.3},"opacity":0.5,"reflect":0.2,"radius":0,"border":{"w":0},"shadow":{"a":0}})"));
  EXPECT_DOUBLE_EQ(l.crop.l, 0.45);
  EXPECT_DOUBLE_EQ(l.opacity, 0.4);
  EXPECT_DOUBLE_EQ(l.reflect, 0.6);
  EXPECT_DOUBLE_EQ(l.radius, 12);
  EXPECT_EQ(l.borderW, base.borderW);
  EXPECT_EQ(l.shadow.has_value(), base.shadow.has_value());
  Layer m = withShotFx(base, json::parse(R"({"scale":"2","dx":0.1,"border":{"w":4,"color":"#ff0000"},"shadow":{"a":0.5}})"));
  EXPECT_DOUBLE_EQ(m.zoom, 2);
  EXPECT_DOUBLE_EQ(m.panx, 0.1);
  EXPECT_EQ(m.borderColor, "#ff0000");
  ASSERT_TRUE(m.shadow);
  EXPECT_DOUBLE_EQ(m.shadow->blur, 24);
}
