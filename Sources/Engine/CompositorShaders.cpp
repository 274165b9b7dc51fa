#include "Engine/CompositorShaders.h"

#include <map>

namespace {
const char* kVersion = "#version 430 core\n";

const char* kPrelude = R"GLSL(
const vec3 LW = vec3(0.2126, 0.7152, 0.0722);

// Coverage of a rounded rectangle (x, y, w, h) with one pixel of antialiasing. A radius of 0
// is a plain rectangle: it still has edges, so a border on a square frame has an inside.
float roundedMask(vec2 p, vec4 rect, float rad) {
  rad = max(rad, 0.0);
  vec2 h = rect.zw * 0.5;
  vec2 c = rect.xy + h;
  vec2 q = abs(p - c) - (h - rad);
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
  return clamp(0.5 - dist, 0.0, 1.0);
}

vec2 cc(vec3 c) {
  return vec2(-0.169 * c.r - 0.331 * c.g + 0.5 * c.b + 0.5, 0.5 * c.r - 0.419 * c.g - 0.081 * c.b + 0.5);
}

float keyMatte(vec3 c, vec3 kk, vec4 key1) {
  float dist = distance(cc(c), cc(kk));
  return pow(clamp((dist - key1.x) / max(key1.y, 0.001), 0.0, 1.0), 1.5);
}

vec3 look(vec3 c, vec4 look0, vec4 look1) {
  c = clamp(c * look0.x + look0.y, 0.0, 1.0);
  c = clamp(c * look1.rgb, 0.0, 1.0);
  float g = dot(c, vec3(0.213, 0.715, 0.072));
  return clamp(mix(vec3(g), c, look0.z), 0.0, 1.0);
}

vec3 grade(vec3 c, vec2 q, vec4 g0, vec4 g1, vec4 g2, vec4 g3) {
  if (g0.x <= 0.0) return c;
  float w = g0.y, t = g0.z;
  vec3 g = c * vec3(1.0 + 0.28 * w + 0.06 * t, 1.0 - 0.1 * abs(t) + 0.02 * w, 1.0 - 0.28 * w + 0.12 * t);
  g = (g - 0.5) * (1.0 + g1.x) + 0.5;
  g = mix(g, 0.82 * g + 0.13, g1.y);
  g = pow(clamp(g, 0.0, 1.0), vec3(1.0 / max(g1.z, 0.3)));
  float y = dot(g, LW);
  g += (g2.rgb - 0.5) * 0.5 * g2.w * (1.0 - smoothstep(0.0, 0.75, y));
  g += (g3.rgb - 0.5) * 0.5 * g3.w * smoothstep(0.25, 1.0, y);
  g = mix(vec3(dot(clamp(g, 0.0, 1.0), LW)), g, 1.0 + g0.w);
  if (g1.w > 0.0) {
    vec2 v = (q - 0.5) * vec2(1.0, 0.8);
    g *= 1.0 - g1.w * smoothstep(0.25, 0.9, 2.2 * dot(v, v));
  }
  return mix(c, clamp(g, 0.0, 1.0), g0.x);
}

vec4 sampleBicubic(sampler2D tex, vec2 uv) {
  vec2 size = vec2(textureSize(tex, 0));
  vec2 q = uv * size;
  vec2 t1 = floor(q - 0.5) + 0.5;
  vec2 f = q - t1;
  vec2 w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
  vec2 w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
  vec2 w2 = f * (0.5 + f * (2.0 - 1.5 * f));
  vec2 w3 = f * f * (-0.5 + 0.5 * f);
  vec2 w12 = w1 + w2;
  vec2 o12 = w2 / w12;
  vec2 a = (t1 - 1.0) / size, b = (t1 + o12) / size, c = (t1 + 2.0) / size;
  vec4 r = texture(tex, vec2(a.x, a.y)) * w0.x * w0.y + texture(tex, vec2(b.x, a.y)) * w12.x * w0.y +
           texture(tex, vec2(c.x, a.y)) * w3.x * w0.y + texture(tex, vec2(a.x, b.y)) * w0.x * w12.y +
           texture(tex, vec2(b.x, b.y)) * w12.x * w12.y + texture(tex, vec2(c.x, b.y)) * w3.x * w12.y +
           texture(tex, vec2(a.x, c.y)) * w0.x * w3.y + texture(tex, vec2(b.x, c.y)) * w12.x * w3.y +
           texture(tex, vec2(c.x, c.y)) * w3.x * w3.y;
  return clamp(r, 0.0, 1.0);
}

// A sample that is transparent black outside the texture.
vec4 smp2(sampler2D tex, vec2 uv) {
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return vec4(0.0);
  return texture(tex, uv);
}

float tiltU(float X, float w, float d) {
  float v = X / (w * (1.0 + d));
  return v / max(1.0 - d * v, 0.0001);
}

float tiltShape(vec2 q, vec4 box, bool nearLeft, float d, float soft, float r) {
  float w = box.z, h = box.w;
  float Xq = nearLeft ? q.x - box.x : box.x + w - q.x;
  float uq = clamp(tiltU(clamp(Xq, 0.0, w), w, d), 0.0, 1.0);
  float hq = h / (1.0 + d * uq);
  float rq = min(r / (1.0 + d * uq), min(w, hq) / 2.0);
  vec2 e = vec2(max(-Xq, Xq - w), abs(q.y - (box.y + h / 2.0)) - hq / 2.0) + rq;
  float dist = length(max(e, 0.0)) + min(max(e.x, e.y), 0.0) - rq;
  return soft > 0.0 ? clamp(0.5 - dist / (2.0 * soft), 0.0, 1.0) : clamp(0.5 - dist, 0.0, 1.0);
}
)GLSL";

const char* kLayerBlock = R"GLSL(
layout(std140, binding = 0) uniform LayerU {
  vec4 vis; vec4 d; vec4 c; vec4 frame;
  vec2 outSize; float opacity; float radius; float rot; float flip; float borderW; float mode;
  vec4 borderColor; vec4 look0; vec4 look1; vec4 key0; vec4 key1; vec4 key2; vec4 garb; vec4 bgc;
  vec4 key5; vec4 key6; vec4 room; vec4 key7; vec4 grade0; vec4 grade1; vec4 grade2; vec4 grade3;
} L;
)GLSL";

const char* kFullVertex = R"GLSL(
out vec2 uv;
void main() {
  vec2 q = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  uv = q;
  gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

const char* kLayerVertex = R"GLSL(
out vec2 p;
void main() {
  bool whole = L.borderW > 0.0 && abs(L.mode - 1.0) > 0.5;
  vec4 r = whole ? vec4(L.frame.xy, L.frame.xy + L.frame.zw) : L.vis;
  vec2 q = vec2((gl_VertexID & 1) != 0 ? r.z : r.x, (gl_VertexID & 2) != 0 ? r.w : r.y);
  p = q;
  vec2 c = L.frame.xy + L.frame.zw * 0.5;
  float a = radians(L.rot);
  vec2 v = q - c;
  vec2 t = vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)) + c;
  gl_Position = vec4(t / L.outSize * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// For a plain, unturned picture covering its frame: the picture coordinate comes from the
// vertices (it is linear in the position, so interpolating it is exact) and the fragment only
// samples, the cheapest draw a software rasteriser can make.
const char* kFastVertex = R"GLSL(
out vec2 uv;
void main() {
  vec4 r = L.vis;
  vec2 q = vec2((gl_VertexID & 1) != 0 ? r.z : r.x, (gl_VertexID & 2) != 0 ? r.w : r.y);
  vec2 s = q;
  if (L.flip > 0.5) s.x = 2.0 * L.frame.x + L.frame.z - s.x;
  uv = L.c.xy + (s - L.d.xy) / L.d.zw * L.c.zw;
  gl_Position = vec4(q / L.outSize * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

const char* kFastOpaqueFragment = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D tex0;
void main() { fragColor = vec4(texture(tex0, uv).rgb, 1.0); }
)GLSL";

const char* kLayerFragment = R"GLSL(
in vec2 p;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D tex0;
layout(binding = 1) uniform sampler2D maskTex;
layout(binding = 2) uniform sampler2D roomTex;
layout(binding = 3) uniform sampler2D plateTex;

// Pictures arrive premultiplied; the maths below works on straight colour.
vec4 straight(vec4 s) { return s.a > 0.0 ? vec4(s.rgb / s.a, s.a) : vec4(0.0); }
vec4 pic(vec2 uv) { return straight(texture(tex0, uv)); }
float matteAt(vec2 uv, vec3 kk) { return keyMatte(pic(uv).rgb, kk, L.key1); }
vec3 lookAt(vec2 uv) { return look(pic(uv).rgb, L.look0, L.look1); }

void main() {
  vec2 pos = p;
  vec2 q = p;
  if (L.flip > 0.5) q.x = 2.0 * L.frame.x + L.frame.z - q.x;
  vec2 uv = L.c.xy + (q - L.d.xy) / L.d.zw * L.c.zw;
#ifdef LAYER_BICUBIC
  vec4 col = straight(L.key7.y > 0.5 ? sampleBicubic(tex0, uv) : texture(tex0, uv));
#else
  vec4 col = straight(texture(tex0, uv));
#endif
  float picA = col.a;
  bool matteView = false;
#ifdef LAYER_FULL
  if (L.key0.w > 0.5) {
    bool person = L.key6.z > 0.5;
    vec3 kk = L.key7.x > 0.5 ? texture(plateTex, uv).rgb : L.key0.rgb;
    float dist = distance(cc(col.rgb), cc(kk)) - L.key1.x;
    float a = keyMatte(col.rgb, kk, L.key1);
    if (person) {
      float w = clamp(L.key1.y * 1.2, 0.03, 0.4);
      a = smoothstep(0.5 - w, 0.5 + w, texture(maskTex, uv).r);
    } else if (L.key6.w > 0.5) {
      a *= smoothstep(0.3, 0.7, texture(maskTex, uv).r);
    }
    if (L.key1.w > 0.5 && !person) {
      a = min(a, min(min(matteAt(uv + vec2(L.key5.x, 0.0), kk), matteAt(uv - vec2(L.key5.x, 0.0), kk)),
                     min(matteAt(uv + vec2(0.0, L.key5.y), kk), matteAt(uv - vec2(0.0, L.key5.y), kk))));
    }
    float band = 0.0;
    if (L.key5.z > 0.0) {
      float mn = min(min(matteAt(uv + vec2(L.key6.x, 0.0), kk), matteAt(uv - vec2(L.key6.x, 0.0), kk)),
                     min(matteAt(uv + vec2(0.0, L.key6.y), kk), matteAt(uv - vec2(0.0, L.key6.y), kk)));
      band = a * (1.0 - mn);
    }
    float lo = L.key2.y * 0.5, hi = 1.0 - L.key2.x * 0.5;
    a = clamp((a - lo) / max(hi - lo, 0.05), 0.0, 1.0);
    bool inGarb = !(uv.x < L.garb.x || uv.y < L.garb.y || uv.x > 1.0 - L.garb.z || uv.y > 1.0 - L.garb.w);
    if (!inGarb) a = 0.0;
    float sm = pow(clamp(dist / max(L.key1.z, 0.001), 0.0, 1.0), 1.5);
    float y = dot(col.rgb, LW);
    vec3 kd = kk - (kk.r + kk.g + kk.b) / 3.0;
    kd /= max(length(kd), 0.001);
    float e = max(0.0, dot(col.rgb - y, kd));
    float s = clamp(L.key1.z * 2.5, 0.0, 1.0);
    if (!person) col.rgb = clamp(mix(vec3(y), col.rgb - kd * e * s + L.bgc.rgb * e * s * L.key2.w, sm), 0.0, 1.0);
    col.rgb = mix(col.rgb, L.bgc.rgb, clamp(L.key5.z * band * 0.7, 0.0, 1.0));
    if (L.bgc.w > 0.0) {
      vec3 ratio = L.bgc.rgb / max(dot(L.bgc.rgb, LW), 0.05);
      col.rgb *= mix(vec3(1.0), ratio, L.bgc.w * 0.35);
      col.rgb *= mix(1.0, 0.6 + 0.8 * dot(L.bgc.rgb, LW), L.bgc.w * 0.5);
      col.rgb = clamp(col.rgb, 0.0, 1.0);
    }
    if (L.key5.w > 0.0 && !person) {
      vec2 kn = cc(kk) - 0.5, cn = cc(col.rgb) - 0.5;
      float hs = dot(kn, cn) / max(length(kn) * length(cn), 0.001);
      float ls = dot(kk, LW);
      float aS = L.key5.w * clamp((ls - y) / max(ls, 0.05) * 1.5, 0.0, 1.0) * smoothstep(0.85, 0.95, hs) * (1.0 - a);
      if (inGarb) {
        a = clamp(a + aS, 0.0, 1.0);
        col.rgb = mix(col.rgb, vec3(0.0), aS / max(a, 0.001));
      }
    }
    if (L.key2.z > 0.5) {
      col = vec4(a, a, a, 1.0);
      matteView = true;
    } else if (person && L.room.x > 0.5) {
      col = vec4(mix(straight(texture(roomTex, uv)).rgb, col.rgb, a), picA);
    } else {
      col = vec4(col.rgb, a * picA);
    }
  }
  if (L.look1.w > 0.5 && !matteView) {
    vec3 v = look(col.rgb, L.look0, L.look1);
    if (L.key7.z > 0.0) {
      float ll = L.key7.z;
      vec2 o = L.c.zw / L.d.zw * 1.5;
      vec3 n = lookAt(uv + vec2(o.x, 0.0)) + lookAt(uv - vec2(o.x, 0.0)) + lookAt(uv + vec2(0.0, o.y)) + lookAt(uv - vec2(0.0, o.y));
      float dark = 1.0 - smoothstep(0.08, 0.45, dot(v, LW));
      v = mix(v, (v + n) * 0.2, ll * dark * 0.85);
      v = pow(clamp(v, 0.0, 1.0), vec3(1.0 / (1.0 + 0.55 * ll)));
    }
    if (L.look0.w > 0.0) {
      float k = L.look0.w;
      vec2 o = L.c.zw / L.d.zw;
      vec3 n = lookAt(uv + vec2(o.x, 0.0)) + lookAt(uv - vec2(o.x, 0.0)) + lookAt(uv + vec2(0.0, o.y)) + lookAt(uv - vec2(0.0, o.y));
      v = clamp((1.0 + 4.0 * k) * v - k * n, 0.0, 1.0);
    }
    col.rgb = v;
  }
  if (L.grade0.x > 0.0 && !matteView) col.rgb = grade(col.rgb, (q - L.frame.xy) / L.frame.zw, L.grade0, L.grade1, L.grade2, L.grade3);
#endif
  float rad = min(L.radius, 0.5 * min(L.frame.z, L.frame.w));
  float m = roundedMask(pos, L.frame, rad);
  bool inside = pos.x >= L.vis.x && pos.y >= L.vis.y && pos.x <= L.vis.z && pos.y <= L.vis.w;
  float pa = (L.mode > 1.5 || !inside) ? 0.0 : col.a * m * L.opacity;
  vec4 outc = vec4(col.rgb * pa, pa);
  if ((L.borderW > 0.0 && L.mode < 0.5) || L.mode > 1.5) {
    vec4 inner = vec4(L.frame.xy + L.borderW, L.frame.zw - 2.0 * L.borderW);
    float mi = L.borderW > 0.0 ? roundedMask(pos, inner, max(0.0, rad - L.borderW)) : 1.0;
    if (inner.z <= 0.0 || inner.w <= 0.0) mi = 0.0;
    float bm = m * (1.0 - mi) * L.borderColor.a;
    outc = vec4(L.borderColor.rgb * bm, bm) + outc * (1.0 - bm);
  }
  fragColor = outc;
}
)GLSL";

const char* kBgFragment = R"GLSL(
out vec4 fragColor;
layout(std140, binding = 0) uniform BgU { vec4 from; vec4 to; vec2 outSize; } U;
void main() {
  vec2 p = gl_FragCoord.xy;
  vec2 v = vec2(0.4 * U.outSize.x, U.outSize.y);
  float t = clamp(dot(p, v) / dot(v, v), 0.0, 1.0);
  vec4 c = mix(U.from, U.to, t);
  fragColor = vec4(c.rgb * c.a, c.a);
}
)GLSL";

const char* kMixFragment = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D texA;
layout(binding = 1) uniform sampler2D texB;
layout(std140, binding = 0) uniform MixU { float p; int type; vec2 outSize; } U;
vec4 over(vec4 b, vec4 a) { return b * b.a + a * (1.0 - b.a); }
vec4 edge(vec4 c, float dist, float e) { return (dist <= 2.0 && e > 0.0) ? mix(c, vec4(1.0), 0.85) : c; }
void main() {
  float p = clamp(U.p, 0.0, 1.0);
  float e = p < 0.5 ? 2.0 * p * p : 1.0 - (2.0 - 2.0 * p) * (2.0 - 2.0 * p) / 2.0;
  vec2 px = gl_FragCoord.xy;
  vec2 W = U.outSize;
  vec4 A = smp2(texA, uv), B = smp2(texB, uv);
  vec4 r;
  switch (U.type) {
    case 1: r = over(smp2(texB, uv - vec2(1.0 - e, 0.0)), smp2(texA, uv + vec2(e, 0.0))); break;
    case 2: r = over(smp2(texB, uv + vec2(1.0 - e, 0.0)), smp2(texA, uv - vec2(e, 0.0))); break;
    case 3: r = over(smp2(texB, uv - vec2(0.0, 1.0 - e)), smp2(texA, uv + vec2(0.0, e))); break;
    case 4: r = over(smp2(texB, uv + vec2(0.0, 1.0 - e)), smp2(texA, uv - vec2(0.0, e))); break;
    case 5: { float x = W.x * e; r = edge(px.x < x ? B : A, abs(px.x - x), e); break; }
    case 6: { float x = W.x * (1.0 - e); r = edge(px.x >= x ? B : A, abs(px.x - x), e); break; }
    case 7: { float y = W.y * e; r = edge(px.y < y ? B : A, abs(px.y - y), e); break; }
    case 8: { float y = W.y * (1.0 - e); r = edge(px.y >= y ? B : A, abs(px.y - y), e); break; }
    case 9: r = distance(px, W * 0.5) <= e * length(W) * 0.5 ? B : A; break;
    case 10: r = abs(px.x - W.x * 0.5) <= W.x * e / 2.0 ? B : A; break;
    case 11: { float bh = W.y / 8.0; r = mod(px.y, bh) < bh * e ? B : A; break; }
    case 12: r = mix(smp2(texA, (uv - 0.5) / (1.0 + 0.6 * e) + 0.5), B, e); break;
    case 13: { vec4 b2 = smp2(texB, (uv - 0.5) / (0.6 + 0.4 * e) + 0.5); r = A * (1.0 - b2.a * e) + b2 * e; break; }
    case 14: r = p < 0.5 ? mix(A, vec4(0, 0, 0, 1), 2.0 * p) : mix(B, vec4(0, 0, 0, 1), 2.0 * (1.0 - p)); break;
    case 15: r = p < 0.5 ? mix(A, vec4(1.0), 2.0 * p) : mix(B, vec4(1.0), 2.0 * (1.0 - p)); break;
    case 16: { float f = 1.0 - abs(2.0 * p - 1.0); r = mix(p < 0.5 ? A : B, vec4(1.0), f * f); break; }
    default: r = mix(A, B, p); break;
  }
  fragColor = r;
}
)GLSL";

const char* kBlitFragment = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D tex0;
void main() { fragColor = vec4(texture(tex0, uv).rgb, 1.0); }
)GLSL";

const char* kBlurFragment = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D tex0;
layout(std140, binding = 0) uniform BlurU { vec2 step; float sigma; float pad; } U;
void main() {
  float sigma = max(U.sigma, 0.0001);
  int n = int(min(48.0, ceil(3.0 * sigma)));
  vec4 sum = vec4(0.0);
  float wsum = 0.0;
  for (int i = -n; i <= n; ++i) {
    float w = exp(-float(i * i) / (2.0 * sigma * sigma));
    sum += smp2(tex0, uv + U.step * float(i)) * w;
    wsum += w;
  }
  fragColor = sum / wsum;
}
)GLSL";

const char* kClipBlurFragment = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D sharpTex;
layout(binding = 1) uniform sampler2D blurTex;
void main() {
  vec4 a = texture(sharpTex, uv), b = texture(blurTex, uv);
  fragColor = vec4(b.rgb / max(b.a, 0.0001) * a.a, a.a);
}
)GLSL";

const char* kTiltFragment = R"GLSL(
out vec4 fragColor;
layout(binding = 0) uniform sampler2D sheet;
layout(std140, binding = 0) uniform TiltU { vec4 box; vec2 outSize; float tilt; float k; float opacity; vec3 pad; } U;
void main() {
  vec2 p = gl_FragCoord.xy;
  float x = U.box.x, y = U.box.y, w = U.box.z, h = U.box.w;
  float d = min(0.5, abs(U.tilt) * 0.9);
  bool nearLeft = U.tilt > 0.0;
  float X = nearLeft ? p.x - x : x + w - p.x;
  float u = tiltU(X, w, d);
  vec4 pic = vec4(0.0);
  if (X >= 0.0 && u <= 1.0) {
    float hh = h / (1.0 + d * u);
    float ty = (p.y - (y + (h - hh) / 2.0)) / hh;
    if (ty >= 0.0 && ty <= 1.0) {
      float sx = nearLeft ? x + u * w : x + (1.0 - u) * w;
      pic = smp2(sheet, vec2(sx, y + ty * h) / U.outSize);
    }
  }
  float fill = 0.55 * U.opacity * tiltShape(p, U.box, nearLeft, d, 0.0, U.pad.x);
  float shadow = 0.55 * 0.7 * U.opacity * tiltShape(p - vec2(0.0, 14.0 * U.k), U.box, nearLeft, d, 17.0 * U.k, U.pad.x);
  float under = fill + shadow * (1.0 - fill);
  fragColor = pic + vec4(0.0, 0.0, 0.0, under) * (1.0 - pic.a);
}
)GLSL";

const char* kFxFragment = R"GLSL(
out vec4 fragColor;
layout(binding = 0) uniform sampler2D sheet;
layout(binding = 1) uniform sampler2D softTex;
layout(binding = 2) uniform sampler2D rippleTex;
layout(std140, binding = 0) uniform FxU { vec4 R; vec2 outSize; float rot; float k; vec4 shadow; vec4 refl; vec4 tilt; } U;
vec2 turn(vec2 p, vec2 c, float a) {
  vec2 v = p - c;
  return vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)) + c;
}
void main() {
  vec2 p = gl_FragCoord.xy;
  vec2 c = U.R.xy + U.R.zw / 2.0;
  float a = -radians(U.rot);
  vec2 q = turn(p, c, a);
  vec4 S = smp2(sheet, q / U.outSize);
  vec4 refl = vec4(0.0);
  if (U.refl.x > 0.0) {
    float edgeY = U.R.y + U.R.w, scale = 1.0;
    if (U.tilt.x != 0.0) {
      float d = min(0.5, abs(U.tilt.x) * 0.9);
      float Xn = U.tilt.x > 0.0 ? q.x - U.R.x : U.R.x + U.R.z - q.x;
      float u = clamp(tiltU(Xn, U.R.z, d), 0.0, 1.0);
      scale = 1.0 / (1.0 + d * u);
      edgeY = U.R.y + (U.R.w + U.R.w * scale) / 2.0;
    }
    float top = edgeY + 2.0 * U.k;
    float sy = q.y - top;
    float rh = U.refl.y * scale;
    if (sy >= 0.0 && sy < rh) {
      float stepH = max(2.0, round(3.0 * U.k));
      float row = floor(sy / stepH) * stepH;
      float dd = row / rh;
      float shift = U.refl.z > 0.0 ? sin(row * 0.085 / U.k + 2.0 * U.refl.w) * U.refl.z * (0.25 + dd) : 0.0;
      float sx = q.x - shift;
      if (sx >= U.R.x && sx <= U.R.x + U.R.z) {
        float f = sy / rh;
        float g = f < 0.45 ? mix(0.62, 0.22, f / 0.45) : mix(0.22, 0.0, (f - 0.45) / 0.55);
        vec2 at = vec2(sx, edgeY - sy) / U.outSize;
        refl = (U.refl.z > 0.0 ? smp2(rippleTex, at) : smp2(sheet, at)) * g * U.refl.x;
      }
    }
  }
  vec4 under = refl;
  if (U.shadow.w > 0.5) {
    vec2 qs = turn(p - U.shadow.yz, c, a);
    float sa = smp2(softTex, qs / U.outSize).a * U.shadow.x;
    under = vec4(0.0, 0.0, 0.0, sa) + refl * (1.0 - sa);
  }
  fragColor = S + under * (1.0 - S.a);
}
)GLSL";
}  // namespace

namespace CompositorShaders {
const std::string& prelude() {
  static const std::string s = kPrelude;
  return s;
}

const std::string& fullVertex() {
  static const std::string s = std::string(kVersion) + kFullVertex;
  return s;
}

const std::string& layerVertex() {
  static const std::string s = std::string(kVersion) + kLayerBlock + kLayerVertex;
  return s;
}

const std::string& fastLayerVertex() {
  static const std::string s = std::string(kVersion) + kLayerBlock + kFastVertex;
  return s;
}

std::string fragmentSource(const std::string& body) { return std::string(kVersion) + kPrelude + body; }

std::string fragment(const std::string& name) {
  // The layer's fast variants leave out what is off for most layers (keys, looks, grades,
  // bicubic sampling): the software rasteriser pays for every instruction of a long shader.
  static const std::map<std::string, std::string> bodies = {
      {"layer", std::string("#define LAYER_FULL\n#define LAYER_BICUBIC\n") + kLayerBlock + kLayerFragment},
      {"layer.plain", std::string(kLayerBlock) + kLayerFragment},
      {"layer.bicubic", std::string("#define LAYER_BICUBIC\n") + kLayerBlock + kLayerFragment},
      // A picture that hides everything under it: drawn without blending.
      {"layer.fast.opaque", kFastOpaqueFragment},
      {"layer.bicubic.opaque", std::string("#define LAYER_BICUBIC\n") + kLayerBlock + kLayerFragment},
      {"bg", kBgFragment},
      {"mix", kMixFragment},
      {"blit", kBlitFragment},
      {"blur", kBlurFragment},
      {"clipblur", kClipBlurFragment},
      {"tilt", kTiltFragment},
      {"fx", kFxFragment},
  };
  auto it = bodies.find(name);
  return it == bodies.end() ? std::string() : fragmentSource(it->second);
}
}  // namespace CompositorShaders
