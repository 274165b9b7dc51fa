#include <gtest/gtest.h>

#include "JSONDiff.h"
#include "Model/Layer.h"

TEST(LayerRecord, EmptyDictionaryGivesTheCompleteDefaultForm) {
  Layer l = Layer::fromJSON(json::object());
  EXPECT_EQ(l.w, 1);
  EXPECT_EQ(l.h, 1);
  EXPECT_EQ(l.fit, "cover");
  EXPECT_EQ(l.opacity, 1);
  EXPECT_EQ(l.zoom, 1);
  EXPECT_FALSE(l.shadow);
  EXPECT_FALSE(l.ptz);
  EXPECT_TRUE(l.key.empty());
  EXPECT_EQ(l.borderColor, "#ffffff");

  json out = l.toJSON();
  ASSERT_TRUE(out["id"].is_string());
  EXPECT_EQ(out["id"].get<std::string>().size(), 7u);
  out.erase("id");
  json want = json::parse(R"({"src":"","x":0,"y":0,"w":1,"h":1,"fit":"cover","opacity":1,"hidden":false,"radius":0,"tilt":0,
    "zoom":1,"panx":0,"pany":0,"rot":0,"reflect":0,"reflectLen":0.75,"ripple":0,"blur":0,"flipH":false,"cv":2,"ptz":null,
    "shadow":{"a":0,"blur":24,"x":0,"y":8},"border":{"w":0,"color":"#ffffff"},"crop":{"l":0,"t":0,"r":0,"b":0},
    "key":{"on":false,"color":"#00b140","sim":0.4,"smooth":0.08,"spill":0.1}})");
  EXPECT_EQ(jsonDiff(want, out), std::vector<std::string>{});
}

TEST(LayerRecord, ReadingValues) {
  struct Case {
    const char* in;
    double zoom, opacity;
  } cases[] = {
      {R"({"zoom":0})", 1, 1},         {R"({"zoom":-2})", -2, 1},      {R"({"opacity":null})", 1, 1},
      {R"({"opacity":"0.5"})", 1, 0.5}, {R"({"opacity":true})", 1, 1}, {R"({"zoom":"abc","opacity":"x"})", 1, 1},
  };
  for (const auto& c : cases) {
    Layer l = Layer::fromJSON(json::parse(c.in));
    EXPECT_EQ(l.zoom, c.zoom) << c.in;
    EXPECT_EQ(l.opacity, c.opacity) << c.in;
    json out = l.toJSON();
    EXPECT_EQ(out["zoom"], c.zoom) << c.in;
    EXPECT_EQ(out["opacity"], c.opacity) << c.in;
  }
}

TEST(LayerRecord, GeometryNotFiniteOrBeyondAThousandIsNotGiven) {
  struct Case {
    const char* in;
    double x, w, rot, cropL;
  } cases[] = {
      {R"({"x":"inf","w":"-infinity","rot":"nan","crop":{"l":"1e308"}})", 0, 1, 0, 0},
      {R"({"x":1000.5,"w":-1001,"rot":1e300,"crop":{"l":-5000}})", 0, 1, 0, 0},
      {R"({"x":-1000,"w":1000,"rot":359.5,"crop":{"l":0.25}})", -1000, 1000, 359.5, 0.25},
  };
  for (const auto& c : cases) {
    Layer l = Layer::fromJSON(json::parse(c.in));
    EXPECT_EQ(l.x, c.x) << c.in;
    EXPECT_EQ(l.w, c.w) << c.in;
    EXPECT_EQ(l.rot, c.rot) << c.in;
    EXPECT_EQ(l.crop.l, c.cropL) << c.in;
  }
}

TEST(LayerRecord, OptionalPartsRoundTrip) {
  struct Case {
    const char* name;
    const char* in;
    std::function<void(Layer&)> change;
    const char* key;
    const char* want;
  } cases[] = {
      {"shadow off keeps its settings", R"({"shadow":{"a":0,"blur":10}})", nullptr, "shadow", R"({"a":0,"blur":10,"x":0,"y":8})"},
      {"shadow switched off", R"({"shadow":{"a":0.6,"blur":30,"x":4,"y":2,"spread":1}})", [](Layer& l) { l.shadow.reset(); },
       "shadow", R"({"a":0,"blur":30,"x":4,"y":2,"spread":1})"},
      {"shadow switched on", R"({})", [](Layer& l) { l.shadow = Layer::Shadow{0.5, 12, 1, 2}; }, "shadow",
       R"({"a":0.5,"blur":12,"x":1,"y":2})"},
      {"key off keeps its colour", R"({"key":{"on":false,"color":"#0000ff"}})", nullptr, "key",
       R"({"on":false,"color":"#0000ff","sim":0.4,"smooth":0.08,"spill":0.1})"},
      {"cleared key stays off", R"({"key":{"on":true,"color":"#0000ff","sim":0.2}})", [](Layer& l) { l.key = json::object(); },
       "key", R"({"on":false,"color":"#0000ff","sim":0.2,"smooth":0.08,"spill":0.1})"},
      {"key on", R"({"key":{"on":1,"mode":"person"}})", nullptr, "key",
       R"({"on":1,"mode":"person","color":"#00b140","sim":0.4,"smooth":0.08,"spill":0.1})"},
      {"ptz at 1 is kept", R"({"ptz":{"z":1.0}})", nullptr, "ptz", R"({"z":1,"x":0,"y":0})"},
      {"ptz switched off", R"({"ptz":{"z":2,"x":0.5}})", [](Layer& l) { l.ptz.reset(); }, "ptz", "null"},
      {"ptz kept", R"({"ptz":{"z":2,"x":0.5}})", nullptr, "ptz", R"({"z":2,"x":0.5,"y":0})"},
      {"crop drops extra keys", R"({"crop":{"l":0.1,"extra":1}})", nullptr, "crop", R"({"l":0.1,"t":0,"r":0,"b":0})"},
      {"border keeps extra keys", R"({"border":{"w":3,"style":"dash"}})", [](Layer& l) { l.borderColor = "#000"; }, "border",
       R"({"w":3,"color":"#000","style":"dash"})"},
      {"reflectLen zero", R"({"reflectLen":0})", nullptr, "reflectLen", "0.75"},
      {"reflectLen negative", R"({"reflectLen":-1})", nullptr, "reflectLen", "0.75"},
      {"reflectLen set", R"({"reflectLen":0.3})", nullptr, "reflectLen", "0.3"},
      {"version kept", R"({"cv":1})", nullptr, "cv", "1"},
  };
  for (const auto& c : cases) {
    Layer l = Layer::fromJSON(json::parse(c.in));
    if (c.change) c.change(l);
    json out = l.toJSON();
    EXPECT_EQ(jsonDiff(json::parse(c.want), out[c.key]), std::vector<std::string>{}) << c.name;
    // What was written reads back to the same form.
    EXPECT_EQ(jsonDiff(out, Layer::fromJSON(out).toJSON()), std::vector<std::string>{}) << c.name;
  }
}

TEST(LayerRecord, UnknownKeysSurviveRoundTrips) {
  json d = json::parse(R"({"id":"L","src":"cam","device":"phone","grade":{"warmth":0.4},"cv":2})");
  for (int i = 0; i < 3; ++i) d = Layer::fromJSON(d).toJSON();
  EXPECT_EQ(d["device"], "phone");
  EXPECT_EQ(d["grade"], json::parse(R"({"warmth":0.4})"));
  EXPECT_EQ(d["id"], "L");
}

TEST(LayerDictionary, Normalises) {
  struct Case {
    const char* in;
    const char* key;
    const char* want;
  } cases[] = {
      {R"({"w":"wide"})", "w", "1"},          {R"({"w":0.5})", "w", "0.5"},
      {R"({"fit":""})", "fit", R"("cover")"},  {R"({"fit":"contain"})", "fit", R"("contain")"},
      {R"({"zoom":0})", "zoom", "1"},          {R"({"zoom":-1})", "zoom", "-1"},
      {R"({"cv":0})", "cv", "2"},              {R"({"shadow":"soft"})", "shadow", R"({"a":0,"blur":24,"x":0,"y":8})"},
      {R"({"ptz":"x"})", "ptz", "null"},       {R"({"hidden":1})", "hidden", "true"},
      {R"({"id":""})", "src", R"("")"},
  };
  for (const auto& c : cases) EXPECT_EQ(studioLayerJSON(json::parse(c.in))[c.key], json::parse(c.want)) << c.in;
  EXPECT_NE(studioLayerJSON(json::parse(R"({"id":""})"))["id"], "");
  EXPECT_EQ(studioLayerJSON(json::parse(R"({"id":"keep"})"))["id"], "keep");
}
