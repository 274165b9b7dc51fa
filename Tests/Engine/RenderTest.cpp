// Scene renders at 320 x 180 against reference colours at chosen points: background gradient,
// fit (stretch, contain, cover), crop, rounded corners, border and opacity. The picture is a
// quadrant card (red, green / blue, white) so placement shows in which colour lands where.
#include "Engine/Compositor.h"
#include "Engine/Looks/LooksInstall.h"
#include "GpuFixture.h"

using namespace GpuFixture;

namespace {
struct FixedPicture : Picture {
  TexturePtr tex;
  TexturePtr texture() const override { return tex; }
};

TexturePtr quadrants(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool right = x >= w / 2, bottom = y >= h / 2;
      Bgra c = !bottom ? (right ? Bgra{0, 255, 0, 255} : Bgra{0, 0, 255, 255}) : (right ? Bgra{255, 255, 255, 255} : Bgra{255, 0, 0, 255});
      for (int k = 0; k < 4; ++k) px[static_cast<size_t>((y * w + x) * 4 + k)] = static_cast<uint8_t>(c[k]);
    }
  auto t = GpuTexture::make(w, h);
  t->upload(px.data());
  return t;
}

const Bgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255},
    kYellow{0, 255, 255, 255};

struct Point {
  int x, y;
  Bgra want;
};
struct Case {
  const char* what;
  const char* scene;  // JSON of the scene
  int picW, picH;
  std::vector<Point> points;
};
}  // namespace

TEST(Render, ScenesMatchTheirReferences) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto comp = Compositor::make(320, 180);
  ASSERT_TRUE(comp);
  const Case cases[] = {
      {"background gradient", R"({"id":"s","bg":{"from":"#ff0000","to":"#0000ff"}})", 160, 90,
       {{0, 0, kRed}, {319, 179, kBlue}, {64, 90, {128, 0, 128, 255}}}},
      {"stretch fills the frame", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch"}]})", 120, 90,
       {{40, 40, kRed}, {280, 40, kGreen}, {40, 140, kBlue}, {280, 140, kWhite}}},
      {"contain leaves pillars", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"contain"}]})", 120, 90,
       {{20, 90, kBlack}, {300, 90, kBlack}, {60, 45, kRed}, {260, 135, kWhite}}},
      {"cover fills and cuts top and bottom", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"cover"}]})", 120, 90,
       {{80, 45, kRed}, {80, 120, kBlue}, {240, 10, kGreen}, {240, 170, kWhite}}},
      {"half frame in the middle", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.25,"y":0.25,"w":0.5,"h":0.5}]})", 160, 90,
       {{40, 20, kBlack}, {100, 60, kRed}, {220, 120, kWhite}}},
      {"crop cuts the left half away", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","crop":{"l":0.5}}]})", 160, 90,
       {{80, 45, kBlack}, {240, 45, kGreen}, {240, 135, kWhite}}},
      {"rounded corners", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","radius":100}]})", 160, 90,
       {{1, 1, kBlack}, {318, 178, kBlack}, {20, 20, kRed}, {4, 40, kRed}}},
      {"border over the picture edge", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.25,"y":0.25,"w":0.5,"h":0.5,"border":{"w":60,"color":"#ffff00"}}]})", 160, 90,
       {{82, 47, kYellow}, {236, 132, kYellow}, {100, 60, kRed}, {70, 40, kBlack}}},
      {"half opacity over black", R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","opacity":0.5}]})", 160, 90,
       {{40, 40, {0, 0, 128, 255}}, {280, 140, {128, 128, 128, 255}}}},
      {"hidden and near-transparent layers are skipped", R"({"id":"s","layers":[{"id":"l","src":"pic","hidden":true},{"id":"m","src":"pic","opacity":0.001}]})", 160, 90,
       {{40, 40, kBlack}}},
  };
  auto out = GpuTexture::make(320, 180);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto pic = std::make_shared<FixedPicture>();
    pic->tex = quadrants(c.picW, c.picH);
    std::map<std::string, PicturePtr> pictures{{"pic", pic}};
    std::map<std::string, Source> specs{{"pic", Source::fromJSON(json{{"id", "pic"}, {"type", "image"}})}};
    Scene scene = Scene::fromJSON(json::parse(c.scene));
    auto cb = comp->commandBuffer();
    comp->render(&scene, pictures, specs, *out, *cb);
    cb->waitUntilCompleted();
    auto px = out->readBGRA();
    for (const auto& p : c.points) {
      Bgra got = at(px, 320, p.x, p.y);
      EXPECT_TRUE(near(got, p.want, 3)) << "at " << p.x << "," << p.y << " got " << text(got) << " want " << text(p.want);
    }
  }
}

TEST(Render, MissingPicturesAskTheCallbackAndLeaveAHole) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto comp = Compositor::make(64, 36);
  Scene scene = Scene::fromJSON(json::parse(R"({"id":"s","layers":[{"id":"l","src":"gone"}]})"));
  std::vector<std::string> asked;
  auto out = GpuTexture::make(64, 36);
  auto cb = comp->commandBuffer();
  comp->render(&scene, {}, {}, *out, *cb, std::nullopt, [&](const Layer& l) {
    asked.push_back(l.src);
    return std::optional<std::string>("Missing source");
  });
  cb->waitUntilCompleted();
  EXPECT_EQ(asked, std::vector<std::string>{"gone"});
  EXPECT_TRUE(near(at(out->readBGRA(), 64, 30, 18), kBlack, 0));
}

TEST(Render, NoSceneIsOpaqueBlack) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto comp = Compositor::make(32, 18);
  auto out = GpuFixture::solid(32, 18, {9, 9, 9, 9});
  auto cb = comp->commandBuffer();
  comp->render(nullptr, {}, {}, *out, *cb);
  cb->waitUntilCompleted();
  EXPECT_TRUE(near(at(out->readBGRA(), 32, 5, 5), kBlack, 0));
}

TEST(Render, DeviceLayersSitInsideTheirDrawnDevice) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto comp = Compositor::make(320, 180);
  ASSERT_TRUE(comp);
  LooksInstall::into(*comp);  // the effects path draws tilted layers
  auto pic = std::make_shared<FixedPicture>();
  pic->tex = quadrants(90, 160);
  std::map<std::string, PicturePtr> pictures{{"pic", pic}};
  std::map<std::string, Source> specs{{"pic", Source::fromJSON(json{{"id", "pic"}, {"type", "image"}})}};
  auto out = GpuTexture::make(320, 180);
  auto draw = [&](const char* sceneJSON) {
    Scene scene = Scene::fromJSON(json::parse(sceneJSON));
    auto cb = comp->commandBuffer();
    comp->render(&scene, pictures, specs, *out, *cb);
    cb->waitUntilCompleted();
    return out->readBGRA();
  };
  // The screen is the layer's frame: 96 x 144 pixels at (112, 18).
  auto framed = draw(R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.35,"y":0.1,"w":0.3,"h":0.8,"device":"iphone"}]})");
  auto plain = draw(R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.35,"y":0.1,"w":0.3,"h":0.8}]})");
  EXPECT_TRUE(near(at(framed, 320, 125, 35), kRed, 3)) << "the picture shows through the screen";
  EXPECT_TRUE(near(at(plain, 320, 109, 90), kBlack, 0));
  EXPECT_FALSE(near(at(framed, 320, 109, 90), kBlack, 3)) << "the body is drawn beside the screen";
  EXPECT_TRUE(near(at(plain, 320, 113, 19), kRed, 3));
  EXPECT_FALSE(near(at(framed, 320, 113, 19), kRed, 30)) << "the picture takes the screen's rounded corners";
  EXPECT_TRUE(near(at(framed, 320, 20, 90), kBlack, 0)) << "nothing far from the device";
  // Tilted, the device turns with its picture: its body still surrounds the screen.
  auto tiltedFramed = draw(R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.35,"y":0.1,"w":0.3,"h":0.8,"device":"iphone","tilt":0.3}]})");
  auto tiltedPlain = draw(R"({"id":"s","layers":[{"id":"l","src":"pic","fit":"stretch","x":0.35,"y":0.1,"w":0.3,"h":0.8,"tilt":0.3}]})");
  int body = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) body += near(at(tiltedPlain, 320, x, y), kBlack, 0) && !near(at(tiltedFramed, 320, x, y), kBlack, 8);
  EXPECT_GT(body, 400) << "a tilted device layer is drawn with its body";
}
