// The GL layer on the machine's OpenGL (llvmpipe under Xvfb in CI): a 4.3 core context, row 0
// at the top through upload, blit and read-back, and fences that complete.
#include <QOpenGLContext>

#include "Engine/Compositor.h"
#include "Engine/EditorGeom.h"
#include "GpuFixture.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/TexturePool.h"

using namespace GpuFixture;

TEST(GpuLayer, ContextIsOpenGL43Core) {
  REQUIRE_GPU();
  auto f = GpuContext::shared().context()->format();
  EXPECT_EQ(f.profile(), QSurfaceFormat::CoreProfile);
  EXPECT_GE(f.majorVersion() * 10 + f.minorVersion(), 43);
}

TEST(GpuLayer, RedTopRowComesBackAsRowZeroThroughBlit) {
  REQUIRE_GPU();
  auto comp = Compositor::make(8, 4);
  ASSERT_TRUE(comp);
  // Source: row 0 red, the rest blue, uploaded in memory order.
  std::vector<uint8_t> px(8 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = &px[(y * 8 + x) * 4];
      p[0] = y == 0 ? 0 : 255, p[1] = 0, p[2] = y == 0 ? 255 : 0, p[3] = 255;
    }
  auto src = GpuTexture::make(8, 4);
  src->upload(px.data());
  src->setLinear(false);
  auto dst = GpuTexture::make(8, 4);
  auto cb = comp->commandBuffer();
  ASSERT_TRUE(comp->blit(*cb, *dst, *src));
  cb->waitUntilCompleted();
  auto back = dst->readBGRA();
  EXPECT_TRUE(near(at(back, 8, 3, 0), {0, 0, 255, 255}, 1)) << text(at(back, 8, 3, 0));
  EXPECT_TRUE(near(at(back, 8, 3, 3), {255, 0, 0, 255}, 1)) << text(at(back, 8, 3, 3));
  QImage img = comp->image(*dst);
  ASSERT_EQ(img.size(), QSize(8, 4));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(GpuLayer, InternalFormatIsAskedOfGL) {
  REQUIRE_GPU();
  struct Case {
    GpuTexture::Format format;
    int gl;
  } cases[] = {{GpuTexture::Format::BGRA8, 0x8058 /* GL_RGBA8 */}, {GpuTexture::Format::R8, 0x8229 /* GL_R8 */},
               {GpuTexture::Format::RG8, 0x822B /* GL_RG8 */}};
  for (const auto& c : cases) {
    auto tex = GpuTexture::make(4, 2, c.format);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->internalFormat(), c.gl) << int(c.format);
  }
}

TEST(GpuLayer, CommandBufferHandlersRunWhenTheFenceSignals) {
  REQUIRE_GPU();
  auto cb = CommandBuffer::make();
  ASSERT_TRUE(cb);
  int calls = 0;
  cb->addCompletedHandler([&] { ++calls; });
  cb->commit();
  cb->waitUntilCompleted();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(cb->completed());
}

TEST(GpuLayer, PoolReusesATextureOnlyOnceItsUserLetGo) {
  REQUIRE_GPU();
  TexturePool pool;
  auto a = pool.get(16, 16);
  auto b = pool.get(16, 16);
  EXPECT_NE(a, b);
  GpuTexture* first = a.get();
  a.reset();
  EXPECT_EQ(pool.get(16, 16).get(), first);
}

TEST(GpuLayer, EditorReadBackRegionsScalesAndAverages) {
  REQUIRE_GPU();
  auto comp = Compositor::make(16, 16);
  // Left half red, right half blue, 20 x 10.
  std::vector<uint8_t> px(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = &px[(y * 20 + x) * 4];
      p[0] = x < 10 ? 0 : 255, p[1] = 0, p[2] = x < 10 ? 255 : 0, p[3] = 255;
    }
  auto tex = GpuTexture::make(20, 10);
  tex->upload(px.data());
  auto region = EditorGeom::readBGRA(*tex, EditorGeom::Region{12, 2, 3, 4}, std::nullopt, *comp);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->w, 3);
  EXPECT_EQ(region->bytes.size(), 3u * 4u * 4u);
  EXPECT_TRUE(near(at(region->bytes, 3, 0, 0), {255, 0, 0, 255}, 0));
  auto scaled = EditorGeom::readBGRA(*tex, EditorGeom::Region{12, 2, 3, 4}, std::make_pair(4, 2), *comp);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->bytes.size(), 4u * 2u * 4u);  // the whole texture, scaled
  EXPECT_TRUE(near(at(scaled->bytes, 4, 0, 1), {0, 0, 255, 255}, 2));
  EXPECT_FALSE(EditorGeom::readBGRA(*tex, std::nullopt, std::make_pair(0, 5), *comp));
  EXPECT_EQ(EditorGeom::average(*tex, 0, 0, *comp), "#ff0000");
  EXPECT_EQ(EditorGeom::average(*tex, 19, 9, *comp), "#0000ff");
  auto thin = GpuTexture::make(4, 100);
  EXPECT_FALSE(EditorGeom::average(*thin, 1, 1, *comp));
}
