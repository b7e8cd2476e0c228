/*
 * Holds the GLSL for meshes, particles, full-screen effects and the 2D canvas, and turns feature
 * bits into the defines that choose which parts of the mesh and canvas shaders are compiled. The
 * defines have to stand before the source they switch, since the #if tests read them from there.
 * Attribute locations, uniform names and the packing of values into vec4s are agreements with the
 * drawing code, and neither side can change one alone. The effects share a single vertex shader
 * that needs no vertex data.
 */
#include "engine/render/gl/gl_shader_sources.h"

#include "engine/render/canvas2d.h"

namespace engine::gl {

// A billboard keeps only the instance's position and its x and y scale; the rotation is dropped
// and the camera's axes take its place. For other meshes each matrix column is divided by its
// squared length: a scale of 2 on x turns a normal's x of 1 into 2 * 1 / 4 = 0.5, as the inverse
// transpose would. This needs perpendicular columns and no zero scale. The normal is not unit
// length here, so the fragment shader normalises it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
uniform float uBillboard;
uniform vec4 uUVRect;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 world;
    vec3 normal;
    if (uBillboard > 0.5) {
        vec2 scale = vec2(length(model[0].xyz), length(model[1].xyz));
        world = model[3].xyz + uCameraRight * aPosition.x * scale.x + uCameraUp * aPosition.y * scale.y;
        normal = -uCameraForward;
    } else {
        world = (model * vec4(aPosition, 1.0)).xyz;
        // Inverse-transpose of a rotation-and-scale matrix without computing an inverse.
        mat3 m = mat3(model);
        normal = m[0] * (aNormal.x / dot(m[0], m[0])) + m[1] * (aNormal.y / dot(m[1], m[1])) +
                 m[2] * (aNormal.z / dot(m[2], m[2]));
    }
    vWorldPos = world;
    vNormal = normal;
    vUV = uUVRect.xy + aUV * uUVRect.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The mesh shader keeps what a material may use behind defines (TEXTURE, SDF, SIDE_COLOR, FLAT,
// GLOSS, REFLECT, FOG); each piece still tests its uniform, so a define only lets it run.
const char* const kMeshFragment = R"(
precision highp float;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;

uniform vec3 uCameraPos;
uniform vec4 uColor;
uniform vec4 uSideColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uRim;
uniform float uWrap;
uniform float uFlat;
uniform float uReflect;
uniform float uSdf;
uniform float uUseFog;
uniform float uHasTexture;
uniform sampler2D uTexture;

uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz, range
uniform vec4 uPointColor[8];     // rgb times intensity
uniform vec4 uFogRange;          // start, end, enabled, viewport height
uniform vec3 uFogTop;
uniform vec3 uFogBottom;

out vec4 outColor;

vec3 Background() {
    float t = clamp(gl_FragCoord.y / uFogRange.w, 0.0, 1.0);
    return mix(uFogBottom, uFogTop, t);
}

void main() {
    vec4 base = uColor * vColor;
#if defined(TEXTURE)
    if (uHasTexture > 0.5) {
        vec4 texel = texture(uTexture, vUV);
#if defined(SDF)
        if (uSdf > 0.5) {
            float w = max(fwidth(texel.a), 1e-4);
            texel.a = clamp((texel.a - 0.5) / w + 0.5, 0.0, 1.0);
        }
#endif
        base *= texel;
    }
#endif
#if defined(LIT)
    vec3 n = normalize(vNormal);
#if defined(SIDE_COLOR)
    // Tiles and blocks read best with tops lighter than their sides.
    if (uSideColor.a > 0.0) base.rgb = mix(uSideColor.rgb * vColor.rgb, base.rgb, smoothstep(0.3, 0.8, n.y));
#endif
    vec3 toCamera = normalize(uCameraPos - vWorldPos);
#if defined(FLAT)
    if (uFlat > 0.5) {
        n = normalize(cross(dFdx(vWorldPos), dFdy(vWorldPos)));
        if (dot(n, toCamera) < 0.0) n = -n;
    }
#endif
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float wrapped = clamp((dot(n, uSunDirection) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
    vec3 light = ambient + uSunColor * wrapped;
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i].xyz - vWorldPos;
        float distance = length(toLight);
        float falloff = clamp(1.0 - pow(distance / uPointPosition[i].w, 2.0), 0.0, 1.0);
        float facing = clamp((dot(n, toLight / max(distance, 1e-4)) + 0.5) / 1.5, 0.0, 1.0);
        light += uPointColor[i].rgb * falloff * falloff * facing;
    }
    vec3 color = base.rgb * light;
    float facingCamera = clamp(dot(n, toCamera), 0.0, 1.0);
    float fresnel = pow(1.0 - facingCamera, 3.0);
#if defined(GLOSS)
    if (uGloss > 0.0) {
        vec3 halfway = normalize(uSunDirection + toCamera);
        float highlight = pow(max(dot(n, halfway), 0.0), mix(16.0, 160.0, uGloss));
        color += uSunColor * highlight * uGloss * 1.2;
    }
#endif
#if defined(REFLECT)
    if (uReflect > 0.0) {
        vec3 r = reflect(-toCamera, n);
        vec3 sky = mix(uFogBottom, uFogTop, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
        color = mix(color, sky + 0.15, uReflect * (0.25 + 0.75 * fresnel));
    }
#endif
    color += fresnel * uRim * mix(base.rgb, vec3(1.0), 0.6) * (0.5 + 0.5 * uSkyColor);
    color += uEmission;
#else
    vec3 color = base.rgb + uEmission;
#endif
#if defined(FOG)
    if (uFogRange.z > 0.5 && uUseFog > 0.5) {
        float distance = length(uCameraPos - vWorldPos);
        float fog = smoothstep(uFogRange.x, uFogRange.y, distance);
        color = mix(color, Background(), fog);
    }
#endif
    outColor = vec4(color, base.a);
}
)";

// Builds a quad facing the camera around the particle's centre. aRotation is in radians and turns
// the corner before the size in aPositionSize.w scales it, while the texture coordinate comes from
// the unturned corner, so the picture turns with the quad. Corners run from -0.5 to 0.5 to cover
// the whole rectangle, and v is flipped: the corner (0.5, 0.5) reads (1, 0) of uUVRect, its right
// edge at v = 0.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec4 uUVRect;

out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
    float c = cos(aRotation), s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aPositionSize.w;
    vec3 world = aPositionSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vUV = uUVRect.xy + vec2(aCorner.x + 0.5, 0.5 - aCorner.y) * uUVRect.zw;
    vColor = aColor;
    vWorldPos = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// For a distance field, alpha 0.5 is the outline and w is how much alpha changes across one pixel,
// which keeps the edge about a pixel wide at any size. With w = 0.2, alpha 0.5 gives 0.5 and alpha
// 0.6 gives 0.1 / 0.2 + 0.5 = 1. The floor on w avoids dividing by zero where the texture is flat.
// The premultiplied additive output belongs with the GL_ONE, GL_ONE blending in SetMaterialState;
// change both or neither.
const char* const kParticleFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uSdf;
uniform float uAdditive;
out vec4 outColor;
void main() {
    vec4 texel = texture(uTexture, vUV);
    if (uSdf > 0.5) {
        float w = max(fwidth(texel.a), 1e-4);
        texel.a = clamp((texel.a - 0.5) / w + 0.5, 0.0, 1.0);
    }
    vec4 color = texel * vColor * uColor;
    // Additive particles write premultiplied colour so that alpha fades them out too.
    outColor = uAdditive > 0.5 ? vec4(color.rgb * color.a, color.a) : color;
}
)";

// Makes one triangle larger than the screen from gl_VertexID alone, so a draw needs three vertices
// and no attributes. Vertices 0, 1 and 2 give (0, 0), (2, 0) and (0, 2), which land at (-1, -1),
// (3, -1) and (-1, 3) in clip space; the part on screen has vUV from 0 to 1. One triangle also
// avoids the diagonal seam of a quad, where pixels would be shaded twice. With FAR_PLANE, z equals
// w, so the depth is exactly the far plane's and the draw needs a GL_LEQUAL test.
const char* const kFullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 position = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = position;
#if defined(FAR_PLANE)
    // At the far plane, so that drawn with the depth test it only fills what nothing covers.
    gl_Position = vec4(position * 2.0 - 1.0, 1.0, 1.0);
#else
    gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
#endif
}
)";

// The noise depends only on the pixel's position, so the pattern stands still from frame to frame.
// It runs from -0.5 to 0.5 and is divided by 255, so it moves a channel by at most half an 8-bit
// step. The mesh shader's Background() mixes the same two colours by screen height without the
// noise, so a fully fogged mesh matches the gradient to within that half step.
const char* const kGradientFragment = R"(
precision highp float;
in vec2 vUV;
uniform vec3 uTopColor;
uniform vec3 uBottomColor;
out vec4 outColor;
void main() {
    vec3 color = mix(uBottomColor, uTopColor, clamp(vUV.y, 0.0, 1.0));
    // Half a step of 8-bit noise hides the bands a tall soft gradient would show.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    outColor = vec4(color + noise / 255.0, 1.0);
}
)";

// Passes the source through with its alpha. Any smoothing when the sizes differ comes from the
// source texture's filter, and the copy is exact only with blending off.
const char* const kCopyFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uSource;
out vec4 outColor;
void main() {
    outColor = texture(uSource, vUV);
}
)";

const char* const kRadialBlurFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uCenter;
uniform float uStrength;
out vec4 outColor;
void main() {
    vec2 toCenter = uCenter - vUV;
    // The centre stays sharp; streaks grow towards the edges like speed lines.
    float reach = uStrength * 0.12 * smoothstep(0.05, 0.6, length(toCenter));
    vec4 sum = vec4(0.0);
    const int kTaps = 12;
    for (int i = 0; i < kTaps; ++i) {
        float t = float(i) / float(kTaps - 1);
        sum += texture(uSource, vUV + toCenter * reach * t);
    }
    outColor = sum / float(kTaps);
}
)";

// Each outer offset falls between two texels so that linear filtering weighs both in one fetch:
// 1.3846 reads about 62 percent of texel 1 and 38 percent of texel 2. The source therefore needs
// linear filtering. On one axis the weights add up to 0.227 + 2 * (0.3162 + 0.0703) = 1, so their
// products over the 25 fetches also sum to 1 and brightness is kept. A changed weight has to keep
// that sum.
const char* const kBlurFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel of the target on each axis, times the spread
out vec4 outColor;
const float kOffsets[3] = float[3](0.0, 1.3846153846, 3.2307692308);
const float kWeights[3] = float[3](0.2270270270, 0.3162162162, 0.0702702703);
void main() {
    // A nine-tap Gaussian on both axes at once, folded into five by five bilinear fetches: one
    // pass where one per axis would wait for the other (a software rasteriser's round each).
    vec4 sum = vec4(0.0);
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            vec2 offset = vec2(sign(float(x)) * kOffsets[abs(x)], sign(float(y)) * kOffsets[abs(y)]);
            sum += texture(uSource, vUV + offset * uStep) * (kWeights[abs(x)] * kWeights[abs(y)]);
        }
    }
    outColor = sum;
}
)";

// Maps canvas units to clip space with y upwards: on a canvas 800 wide, x = 200 becomes -0.5.
// aShape carries corner radius, border width, softness and mode; aFill carries fill method,
// amount, direction and icon outline width. These, the half size and the colours are interpolated
// like the rest, so a shape's vertices must agree on the values meant to be constant. The fragment
// shader adds 0.5 before cutting mode and method to integers, which absorbs small interpolation
// errors.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aBorderColor;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aHalfSize;
layout(location = 6) in vec4 aShape;
layout(location = 7) in vec4 aFill;

uniform vec2 uCanvasSize;

out vec2 vUV;
out vec4 vColor;
out vec4 vBorderColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vShape;
out vec4 vFill;

void main() {
    vUV = aUV;
    vColor = aColor;
    vBorderColor = aBorderColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The canvas shader in pieces: the renderer defines ROUNDED_SHAPE, SOFT_SHAPE, ICON,
// ICON_OUTLINE, TEXTURE, BACKDROP and PARTIAL_FILL for what a batch draws and leaves the rest out.
const char* const kCanvasFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec4 vBorderColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vShape;
in vec4 vFill;

uniform sampler2D uAtlas;
uniform sampler2D uTexture;
uniform sampler2D uBackdrop;

out vec4 outColor;

const float kTau = 6.28318530718;

float Coverage(float distance) {
    float w = max(fwidth(distance), 1e-4);
    return clamp(0.5 - distance / w, 0.0, 1.0);
}

vec4 Premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }

float FillCoverage() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    bool reverse = vFill.z > 0.5;
    if (method == 0 || amount >= 1.0) return 1.0;
    if (method == 1 || method == 2) {
        float along = method == 1 ? vLocal.x : vLocal.y;
        float half_ = method == 1 ? vHalfSize.x : vHalfSize.y;
        float f = (along + half_) / max(2.0 * half_, 1e-4);
        if (reverse) f = 1.0 - f;
        float w = max(fwidth(f), 1e-5);
        return clamp((amount - f) / w + 0.5, 0.0, 1.0);
    }
    // Clockwise from the top; the edge is antialiased by its distance along the arc.
    float angle = atan(vLocal.x, vLocal.y);
    if (angle < 0.0) angle += kTau;
    if (reverse) angle = kTau - angle;
    float arc = (amount * kTau - angle) * length(vLocal);
    float w = max(fwidth(vLocal.x) + fwidth(vLocal.y), 1e-4) * 0.5;
    return clamp(arc / w + 0.5, 0.0, 1.0);
}

void main() {
    int mode = int(vShape.w + 0.5);
    vec4 fill = Premultiply(vColor);
    vec4 color = fill;
#if defined(ROUNDED_SHAPE) || defined(SOFT_SHAPE)
    if (mode == 1) {
        float radius = vShape.x;
        vec2 q = abs(vLocal) - vHalfSize + radius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
#if defined(ROUNDED_SHAPE) && defined(SOFT_SHAPE)
        if (vShape.z > 0.0) {
            color = fill * (1.0 - smoothstep(-vShape.z, vShape.z, d));
        } else {
            float outer = Coverage(d);
            float inner = vShape.y > 0.0 ? Coverage(d + vShape.y) : outer;
            color = fill * inner + Premultiply(vBorderColor) * (outer - inner);
        }
#elif defined(SOFT_SHAPE)
        color = fill * (1.0 - smoothstep(-vShape.z, vShape.z, d));
#else
        float outer = Coverage(d);
        float inner = vShape.y > 0.0 ? Coverage(d + vShape.y) : outer;
        color = fill * inner + Premultiply(vBorderColor) * (outer - inner);
#endif
    }
#endif
#if defined(ICON)
    if (mode == 2) {
        vec4 texel = texture(uAtlas, vUV);
        float w = max(fwidth(texel.a), 1e-4) * 0.7;
        float inner = clamp((texel.a - 0.5) / w + 0.5, 0.0, 1.0);
        vec4 body = vec4(fill.rgb * texel.rgb, fill.a) * inner;
        color = body;
#if defined(ICON_OUTLINE)
        if (vFill.w > 0.0) {
            float outer = clamp((texel.a - 0.5 + vFill.w) / w + 0.5, 0.0, 1.0);
            color += Premultiply(vBorderColor) * (outer - inner);
        }
#endif
    }
#endif
#if defined(TEXTURE)
    if (mode == 3) {
        vec4 texel = texture(uTexture, vUV);
        color = vec4(fill.rgb * texel.rgb, fill.a) * texel.a;
    }
#endif
#if defined(BACKDROP)
    if (mode >= 4) {
        vec3 scene = texture(uBackdrop, vec2(vUV.x, 1.0 - vUV.y)).rgb;
        color = vec4(scene * vColor.rgb, 1.0) * vColor.a;
    }
#endif
#if defined(PARTIAL_FILL)
    outColor = color * FillCoverage();
#else
    outColor = color;
#endif
}
)";

// The bits must cover everything in the batch, since a mode whose piece is left out falls back to
// the plain fill colour. ICON_OUTLINE sits inside ICON and does nothing without it. SOFT_SHAPE
// alone drops the test for softness above 0, so a batch that also holds sharp shapes needs
// ROUNDED_SHAPE as well. With no bits the text is empty and the shader writes the premultiplied
// vertex colour.
std::string CanvasShaderDefines(uint32_t features) {
    struct Piece {
        CanvasShaderFeature feature;
        const char* define;
    };
    // Each entry ends in a newline because a preprocessor directive takes up its whole line;
    // without it the next define would run into this one.
    static constexpr Piece PIECES[] = {
        {CanvasRoundedShape, "#define ROUNDED_SHAPE\n"},
        {CanvasSoftShape, "#define SOFT_SHAPE\n"},
        {CanvasIcon, "#define ICON\n"},
        {CanvasIconOutline, "#define ICON_OUTLINE\n"},
        {CanvasTexture, "#define TEXTURE\n"},
        {CanvasBackdrop, "#define BACKDROP\n"},
        {CanvasPartialFill, "#define PARTIAL_FILL\n"},
    };
    std::string defines;
    for (const Piece& piece : PIECES) {
        // Bits without an entry in the table are ignored, so a new feature has no effect until it
        // is listed here.
        if ((features & piece.feature) != 0) defines += piece.define;
    }
    return defines;
}

// The text follows the table's order, not the caller's, so equal bits always give equal source:
// MESH_TEXTURE with MESH_FOG gives TEXTURE, then FOG. In the shader SDF is nested in TEXTURE, and
// SIDE_COLOR, FLAT, GLOSS and REFLECT in LIT, so those bits change nothing on their own. FOG works
// for lit and unlit surfaces alike.
std::string MeshShaderDefines(uint32_t features) {
    struct Piece {
        uint32_t feature;
        const char* define;
    };
    // A flag added here also needs its test in MeshFeatures and its place in MESH_ALL_FEATURES, or
    // the lighter and the whole shader would draw different pictures.
    static constexpr Piece PIECES[] = {
        {MESH_LIT, "#define LIT\n"},         {MESH_TEXTURE, "#define TEXTURE\n"},
        {MESH_SDF, "#define SDF\n"},         {MESH_SIDE_COLOR, "#define SIDE_COLOR\n"},
        {MESH_FLAT, "#define FLAT\n"},       {MESH_GLOSS, "#define GLOSS\n"},
        {MESH_REFLECT, "#define REFLECT\n"}, {MESH_FOG, "#define FOG\n"},
    };
    std::string defines;
    for (const Piece& piece : PIECES) {
        if ((features & piece.feature) != 0) defines += piece.define;
    }
    return defines;
}

}  // namespace engine::gl
