#include "Graphics/Gpu/GfxShaders.h"

namespace {
const char* kVersion = "#version 430 core\n";

// Row 0 of every target is the top: clip y = y / H * 2 - 1, like the compositor's programs.
const char* kSpriteBlock = R"GLSL(
layout(std140, binding = 0) uniform SpriteU {
  vec4 dst;
  vec4 src;
  vec2 outSize;
  float alpha;
  float straight;
  vec4 tint;
  vec4 key;
  vec4 keyP;
};
)GLSL";

const char* kCorner = R"GLSL(
vec2 corner() { return vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)); }
)GLSL";
}  // namespace

namespace GfxShaders {
std::string fullVertex() {
  return std::string(kVersion) + kCorner + R"GLSL(
out vec2 uv;
void main() {
  uv = corner();
  gl_Position = vec4(2.0 * uv.x - 1.0, 2.0 * uv.y - 1.0, 0.0, 1.0);
}
)GLSL";
}

std::string spriteVertex() {
  return std::string(kVersion) + kSpriteBlock + kCorner + R"GLSL(
out vec2 uv;
void main() {
  vec2 k = corner();
  vec2 p = dst.xy + k * dst.zw;
  gl_Position = vec4(p.x / outSize.x * 2.0 - 1.0, p.y / outSize.y * 2.0 - 1.0, 0.0, 1.0);
  uv = src.xy + k * src.zw;
}
)GLSL";
}

std::string unpremulFragment() {
  return std::string(kVersion) + R"GLSL(
layout(std140, binding = 0) uniform CropU { vec4 src; };
layout(binding = 0) uniform sampler2D tex0;
in vec2 uv;
out vec4 outColor;
void main() {
  vec2 at = src.xy + uv * src.zw;
  vec4 c = (at.x < 0.0 || at.y < 0.0 || at.x > 1.0 || at.y > 1.0) ? vec4(0.0) : texture(tex0, at);
  outColor = c.a > 0.0001 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
}
)GLSL";
}

std::string spriteFragment() {
  return std::string(kVersion) + kSpriteBlock + R"GLSL(
layout(binding = 0) uniform sampler2D tex0;
in vec2 uv;
out vec4 outColor;
void main() {
  vec4 c = texture(tex0, uv);
  if (straight > 0.5) c = vec4(c.rgb * c.a, c.a);
  if (key.w > 0.5) {
    vec3 rgb = c.a > 0.0001 ? c.rgb / c.a : c.rgb;
    float d = distance(rgb, key.rgb);
    float k = smoothstep(keyP.x * 0.5, keyP.x * 0.5 + max(keyP.y, 0.01), d);
    float y = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    vec3 kd = key.rgb - vec3((key.r + key.g + key.b) / 3.0);
    kd = kd / max(length(kd), 0.001);
    float e = max(0.0, dot(rgb - vec3(y), kd));
    rgb = clamp(rgb - kd * e * clamp(keyP.z * 2.5, 0.0, 1.0), 0.0, 1.0);
    float a = c.a * k;
    c = vec4(rgb * a, a);
  }
  outColor = c * tint * alpha;
}
)GLSL";
}

std::string panelMaskFragment() {
  return std::string(kVersion) + kSpriteBlock + R"GLSL(
layout(std140, binding = 1) uniform MaskU {
  vec4 hole;
  float edgeTop;
  float edgeBottom;
  float holeR;
  float lineW;
  float left;
};
layout(binding = 0) uniform sampler2D tex0;
in vec2 uv;
out vec4 outColor;
void main() {
  vec4 c = texture(tex0, uv) * alpha;
  vec2 p = (uv - src.xy) / src.zw * dst.zw;
  float a = 1.0;
  if (edgeTop >= 0.0) {
    float ex = mix(edgeTop, edgeBottom, p.y / dst.w);
    float d = left > 0.5 ? ex - p.x : p.x - ex;
    a *= clamp(d + 0.5, 0.0, 1.0);
    if (lineW > 0.0) c.rgb *= 1.0 - 0.35 * clamp(1.0 - (d - 0.5) / lineW, 0.0, 1.0) * (d >= 0.0 ? 1.0 : 0.0);
  } else if (lineW > 0.0) {
    float d = left > 0.5 ? dst.z - p.x : p.x;
    c.rgb *= 1.0 - 0.35 * clamp(1.0 - (d - 0.5) / lineW, 0.0, 1.0);
  }
  if (hole.z > 0.0) {
    vec2 h = hole.zw * 0.5;
    vec2 q = abs(p - (hole.xy + h)) - (h - holeR);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - holeR;
    a *= clamp(d + 0.5, 0.0, 1.0);
  }
  outColor = c * a;
}
)GLSL";
}
}  // namespace GfxShaders
