// The std140 blocks of the compositor's program keep the byte layouts of the CPU records:
// every field's offset as the linked program reports it equals the record's offset.
#include <QOpenGLExtraFunctions>

#include "Engine/Compositor.h"
#include "Engine/Uniforms.h"
#include "GpuFixture.h"

namespace {
struct Field {
  const char* pipeline;
  const char* name;  // as GL names it: Block.field
  size_t offset;
};

const Field kFields[] = {
    {"layer", "LayerU.vis", offsetof(LayerU, vis)},           {"layer", "LayerU.d", offsetof(LayerU, d)},
    {"layer", "LayerU.c", offsetof(LayerU, c)},               {"layer", "LayerU.frame", offsetof(LayerU, frame)},
    {"layer", "LayerU.outSize", offsetof(LayerU, outSize)},   {"layer", "LayerU.opacity", offsetof(LayerU, opacity)},
    {"layer", "LayerU.radius", offsetof(LayerU, radius)},     {"layer", "LayerU.rot", offsetof(LayerU, rot)},
    {"layer", "LayerU.flip", offsetof(LayerU, flip)},         {"layer", "LayerU.borderW", offsetof(LayerU, borderW)},
    {"layer", "LayerU.mode", offsetof(LayerU, mode)},         {"layer", "LayerU.borderColor", offsetof(LayerU, borderColor)},
    {"layer", "LayerU.look0", offsetof(LayerU, look0)},       {"layer", "LayerU.look1", offsetof(LayerU, look1)},
    {"layer", "LayerU.key0", offsetof(LayerU, key0)},         {"layer", "LayerU.key1", offsetof(LayerU, key1)},
    {"layer", "LayerU.key2", offsetof(LayerU, key2)},         {"layer", "LayerU.garb", offsetof(LayerU, garb)},
    {"layer", "LayerU.bgc", offsetof(LayerU, bgc)},           {"layer", "LayerU.key5", offsetof(LayerU, key5)},
    {"layer", "LayerU.key6", offsetof(LayerU, key6)},         {"layer", "LayerU.room", offsetof(LayerU, room)},
    {"layer", "LayerU.key7", offsetof(LayerU, key7)},         {"layer", "LayerU.grade0", offsetof(LayerU, grade0)},
    {"layer", "LayerU.grade1", offsetof(LayerU, grade1)},     {"layer", "LayerU.grade2", offsetof(LayerU, grade2)},
    {"layer", "LayerU.grade3", offsetof(LayerU, grade3)},     {"bg", "BgU.from", offsetof(BgU, from)},
    {"bg", "BgU.to", offsetof(BgU, to)},                      {"bg", "BgU.outSize", offsetof(BgU, outSize)},
    {"mix", "MixU.p", offsetof(MixU, p)},                     {"mix", "MixU.type", offsetof(MixU, type)},
    {"mix", "MixU.outSize", offsetof(MixU, outSize)},         {"blur", "BlurU.step", offsetof(BlurU, step)},
    {"blur", "BlurU.sigma", offsetof(BlurU, sigma)},          {"tilt", "TiltU.box", offsetof(TiltU, box)},
    {"tilt", "TiltU.outSize", offsetof(TiltU, outSize)},      {"tilt", "TiltU.tilt", offsetof(TiltU, tilt)},
    {"tilt", "TiltU.k", offsetof(TiltU, k)},                  {"tilt", "TiltU.opacity", offsetof(TiltU, opacity)},
    {"tilt", "TiltU.pad", offsetof(TiltU, pad)},              {"fx", "FxU.R", offsetof(FxU, R)},
    {"fx", "FxU.outSize", offsetof(FxU, outSize)},            {"fx", "FxU.rot", offsetof(FxU, rot)},
    {"fx", "FxU.k", offsetof(FxU, k)},                        {"fx", "FxU.shadow", offsetof(FxU, shadow)},
    {"fx", "FxU.refl", offsetof(FxU, refl)},                  {"fx", "FxU.tilt", offsetof(FxU, tilt)},
};
}  // namespace

TEST(UniformLayout, EveryFieldSitsAtTheRecordsOffset) {
  REQUIRE_GPU();
  auto comp = Compositor::make(16, 16);
  ASSERT_TRUE(comp);
  auto* f = GpuContext::shared().gl();
  for (const auto& field : kFields) {
    SCOPED_TRACE(field.name);
    const GpuPipeline* p = comp->pipeline(field.pipeline);
    ASSERT_TRUE(p);
    GLuint index = GL_INVALID_INDEX;
    const char* name = field.name;
    f->glGetUniformIndices(p->program(), 1, &name, &index);
    ASSERT_NE(index, GL_INVALID_INDEX) << "not in the program";
    GLint offset = -1;
    f->glGetActiveUniformsiv(p->program(), 1, &index, GL_UNIFORM_OFFSET, &offset);
    EXPECT_EQ(static_cast<size_t>(offset), field.offset);
  }
}

TEST(UniformLayout, BlocksAreNoLargerThanTheRecords) {
  REQUIRE_GPU();
  auto comp = Compositor::make(16, 16);
  ASSERT_TRUE(comp);
  auto* f = GpuContext::shared().gl();
  struct Block {
    const char* pipeline;
    const char* block;
    size_t size;
  } blocks[] = {{"layer", "LayerU", sizeof(LayerU)}, {"bg", "BgU", sizeof(BgU)},    {"mix", "MixU", sizeof(MixU)},
                {"blur", "BlurU", sizeof(BlurU)},    {"tilt", "TiltU", sizeof(TiltU)}, {"fx", "FxU", sizeof(FxU)}};
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.block);
    GLuint program = comp->pipeline(b.pipeline)->program();
    GLuint index = f->glGetUniformBlockIndex(program, b.block);
    ASSERT_NE(index, GL_INVALID_INDEX);
    GLint size = 0;
    f->glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    EXPECT_LE(static_cast<size_t>(size), b.size);
  }
}
