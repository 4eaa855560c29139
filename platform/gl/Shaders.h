/*
 * Holds the shader text for solid meshes, water, terrain, sky and particles as constant strings
 * that are joined and compiled at run time. No string carries a #version or precision line, so the
 * code that assembles them has to put those first, then kFogFunction before any body that calls
 * FogAmount. Outputs of a vertex stage must match its fragment stage by name and type; kMeshVertex
 * fits both kMeshFragment and kWaterFragment. Attribute locations mean the same in each program (0
 * position, 1 normal, 2 colour, 3 uv, 4 extra, 5 ground), so a vertex layout can serve several.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Lighting of small meshes is
// per pixel; terrain is lit per vertex, since it covers most of the screen.

namespace platform::gl::shaders {

// Returns 0 for no fog up to 1 for full fog. With a linear start of 100 and end of 500, distance
// 300 gives 0.5; the max() keeps the division valid when end is not beyond start. At k = 0.5, exp
// gives about 0.39 and exp2 about 0.22, so exp2 stays clearer close by.
inline constexpr const char* kFogFunction = R"(
uniform vec4 u_fog; // start, end, density, mode (0 linear, 1 exp, 2 exp2, -1 off)
float FogAmount(float d) {
    if (u_fog.w < 0.0) return 0.0;
    if (u_fog.w < 0.5) return clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 1.0), 0.0, 1.0);
    float k = d * u_fog.z;
    if (u_fog.w < 1.5) return 1.0 - exp(-k);
    return 1.0 - exp(-k * k);
}
)";

// Fog is worked out per corner and interpolated, which suits small triangles. The normal gets its
// own matrix because u_model would skew it under uneven scaling; its length is restored in the
// fragment stage.
inline constexpr const char* kMeshVertex = R"(
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMat;
uniform vec3 u_camPos;
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_extra;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_extra;
out float v_fog;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = u_normalMat * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    v_extra = a_extra;
    v_fog = FogAmount(length(w.xyz - u_camPos));
    gl_Position = u_viewProj * w;
}
)";

// Modes 1 and 2 run the same code here, so they can differ only in the blend state set outside.
// Mode 3 multiplies by alpha and fades to black instead of the fog colour, as added fog would
// brighten the picture: alpha 0.5 at fog 0.5 leaves a quarter of the colour. u_sunDir must be a
// unit vector pointing towards the sun. Gloss 0 removes the highlight but not the rim light, and
// the exponent runs from 6 to 96 as g goes from 0 to 1.
inline constexpr const char* kMeshFragment = R"(
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_gloss;
uniform int u_mode; // 0 lit, 1 unlit, 2 transparent, 3 additive
uniform vec4 u_texST;
uniform vec3 u_camPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambSky;
uniform vec3 u_ambGround;
uniform vec3 u_fogColor;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_extra;
in float v_fog;
out vec4 o_color;
void main() {
    vec4 base = texture(u_tex, v_uv * u_texST.xy + u_texST.zw) * v_color * u_color;
    vec3 col = base.rgb;
    if (u_mode == 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 V = normalize(u_camPos - v_world);
        float d = max(dot(n, u_sunDir), 0.0);
        vec3 amb = mix(u_ambGround, u_ambSky, n.y * 0.5 + 0.5);
        float g = u_gloss * v_extra.a;
        vec3 H = normalize(V + u_sunDir);
        float sp = pow(max(dot(n, H), 0.0), 6.0 + g * 90.0) * g * 1.2;
        float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.35;
        col = base.rgb * (amb + d * u_sunColor) + sp * u_sunColor + rim * u_ambSky * (0.3 + base.rgb);
    }
    col += u_emission + v_extra.rgb;
    if (u_mode == 3) {
        o_color = vec4(col * base.a * (1.0 - v_fog), 1.0);
    } else {
        o_color = vec4(mix(col, u_fogColor, v_fog), base.a);
    }
}
)";

// The normal is not turned by u_model, so the lighting holds only for tiles that are moved or
// evenly scaled, not rotated. Detail coordinates come from world x and z, one repeat per 9 units,
// so the pattern runs on across tile borders.
inline constexpr const char* kTerrainVertex = R"(
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform vec3 u_camPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambSky;
uniform vec3 u_ambGround;
uniform vec4 u_texST;
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
out vec2 v_uv;
out vec2 v_detail;
out vec3 v_light;
out float v_fog;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    vec3 n = normalize(a_normal);
    float d = max(dot(n, u_sunDir), 0.0);
    v_light = (mix(u_ambGround, u_ambSky, n.y * 0.5 + 0.5) + d * u_sunColor) * a_color.rgb;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_detail = w.xz * (1.0 / 9.0);
    v_fog = FogAmount(length(w.xyz - u_camPos));
    gl_Position = u_viewProj * w;
}
)";

// A detail texel of 0.5, 0.5 gives 0.55 + 0.315 + 0.135 = 1, leaving the colour unchanged; the
// extremes are 0.55 and 1.45. Fog is mixed in after the light, so full fog is exactly u_fogColor.
inline constexpr const char* kTerrainFragment = R"(
uniform sampler2D u_tex;
uniform sampler2D u_detail;
uniform vec3 u_fogColor;
in vec2 v_uv;
in vec2 v_detail;
in vec3 v_light;
in float v_fog;
out vec4 o_color;
void main() {
    vec3 c = texture(u_tex, v_uv).rgb;
    vec2 dt = texture(u_detail, v_detail).rg;
    c *= 0.55 + 0.63 * dt.r + 0.27 * dt.g;
    o_color = vec4(mix(c * v_light, u_fogColor, v_fog), 1.0);
}
)";

// Two detail samples with different scales and drifts tilt an upward normal, which hides the
// repetition of either one. Reflection grows from 0.03 looking straight down to 0.63 at a grazing
// angle; at ndv = 0.5 it is still only about 0.05.
inline constexpr const char* kWaterFragment = R"(
// (FogAmount is prepended.)
uniform sampler2D u_detail;
uniform vec4 u_color;
uniform float u_movement;
uniform vec3 u_camPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambSky;
uniform vec3 u_skyHorizon;
uniform vec3 u_fogColor;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_extra;
in float v_fog;
out vec4 o_color;
void main() {
    float m = u_movement * 6.2831853;
    vec2 p = v_world.xz;
    float h1 = texture(u_detail, p * (1.0 / 41.0) + vec2(u_movement, u_movement * 0.37)).r;
    float h2 = texture(u_detail, p * (1.0 / 17.0) + vec2(-u_movement * 0.61, u_movement * 0.83)).g;
    vec3 n = normalize(vec3((h1 - 0.5) * 0.7 + 0.06 * sin(m + p.x * 0.02), 1.0, (h2 - 0.5) * 0.7));
    vec3 V = normalize(u_camPos - v_world);
    float ndv = max(dot(n, V), 0.0);
    float f = 1.0 - ndv;
    float fres = 0.03 + 0.6 * f * f * f * f * f;
    vec3 deep = u_color.rgb * (u_ambSky * 1.1 + u_sunColor * max(u_sunDir.y, 0.0) * 0.7) * v_color.rgb;
    vec3 sky = mix(u_skyHorizon, u_ambSky, 0.35);
    vec3 col = mix(deep, sky, fres);
    float sp = pow(max(dot(reflect(-V, n), u_sunDir), 0.0), 120.0);
    col += sp * u_sunColor * 0.9 + v_extra.rgb;
    // The sea is one huge surface: fog per pixel, not per corner.
    o_color = vec4(mix(col, u_fogColor, FogAmount(length(v_world - u_camPos))), 1.0);
}
)";

// Writing w as z puts the dome at depth 1, the far plane, whatever u_radius is, so against a
// buffer cleared to 1 the depth test must accept equal values. Haze is nearly 1 at the horizon and
// gone once |e| reaches 0.12, so the sky there takes the fog colour that distant terrain fades to.
// The sky texture fades out in the same band and is off below e = -0.02.
inline constexpr const char* kSkyVertex = R"(
// A dome around the camera: the gradient, the sun's glow and the light on the
// clouds are worked out per vertex; the pixels only add the sun's disc and the
// clouds or stars.
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
uniform float u_radius;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunDisc;
uniform vec3 u_fogColor;
uniform vec3 u_ambSky;
uniform int u_skyTexLit;
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec2 a_uv;
out vec3 v_dir;
out vec3 v_color;
out vec3 v_cloudLight;
out vec2 v_uv;
out float v_texAmount;
void main() {
    vec3 d = normalize(a_pos);
    float e = d.y;
    float up = clamp(e, 0.0, 1.0);
    vec3 c = e > 0.0 ? mix(u_horizon, u_zenith, up * (2.0 - up)) : mix(u_horizon, u_ground, clamp(-e * 6.0, 0.0, 1.0));
    float s = max(dot(d, u_sunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    c += u_sunColor * (s32 * s32 * 0.4 + s8 * 0.12) * u_sunDisc;
    float haze = 1.0 - smoothstep(-0.01, 0.12, abs(e));
    v_color = mix(c, u_fogColor, haze);
    v_cloudLight = u_skyTexLit == 1 ? (u_ambSky * 0.8 + u_sunColor * (0.45 + 0.5 * s)) : vec3(1.0);
    v_texAmount = (e > -0.02 ? 1.0 : 0.0) * (1.0 - haze);
    v_uv = a_uv;
    v_dir = d;
    vec4 p = u_viewProj * vec4(u_camPos + d * u_radius, 1.0);
    gl_Position = p.xyww;
}
)";

// The sun's disc is only about 2 degrees in radius, too small for dome vertices to carry, so it is
// tested per pixel; v_dir is normalized again because interpolation shortens it. The texture is
// mixed in last, so opaque clouds cover the disc.
inline constexpr const char* kSkyFragment = R"(
uniform sampler2D u_skyTex;
uniform int u_hasSkyTex;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunDisc;
in vec3 v_dir;
in vec3 v_color;
in vec3 v_cloudLight;
in vec2 v_uv;
in float v_texAmount;
out vec4 o_color;
void main() {
    vec3 c = v_color;
    float s = dot(normalize(v_dir), u_sunDir);
    c += u_sunColor * (smoothstep(0.9993, 0.9997, s) * 5.0 * u_sunDisc);
    if (u_hasSkyTex == 1) {
        vec4 t = texture(u_skyTex, v_uv);
        c = mix(c, t.rgb * v_cloudLight, t.a * v_texAmount);
    }
    o_color = vec4(c, 1.0);
}
)";

// Corners arrive already in world space, with no model matrix, so quads of many particles can
// share one draw.
inline constexpr const char* kParticleVertex = R"(
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 5) in vec2 a_ground;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
out vec2 v_ground;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_ground = a_ground;
    v_fog = FogAmount(length(a_pos - u_camPos));
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// EyeDepth turns a depth-buffer value back into distance for a perspective projection with u_clip
// as near and far: with 1 and 1000, depth 0 gives 1 and depth 1 gives 1000. A fade height of 0
// switches off both fades. Otherwise they multiply: 2 units above the ground with fade height 4
// gives 0.5, and a surface 1 unit behind gives 0.25, leaving 0.125 of the alpha. u_targetSize must
// be the size of the target being drawn, since gl_FragCoord is in its pixels.
inline constexpr const char* kParticleFragment = R"(
uniform sampler2D u_tex;
uniform int u_additive;
uniform vec3 u_fogColor;
// Soft particles: the scene's depth, the render target's size and the camera's clip planes.
uniform int u_soft;
uniform sampler2D u_depth;
uniform vec2 u_targetSize;
uniform vec2 u_clip;
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
in vec2 v_ground; // height above the ground, fade height
out vec4 o_color;
float EyeDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * u_clip.x * u_clip.y / (u_clip.y + u_clip.x - z * (u_clip.y - u_clip.x));
}
void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    if (v_ground.y > 0.0) {
        // Fade out towards the ground instead of being cut by it.
        c.a *= clamp(v_ground.x / v_ground.y, 0.0, 1.0);
        if (u_soft == 1) {
            // And towards whatever else is right behind the quad.
            float scene = EyeDepth(texture(u_depth, gl_FragCoord.xy / u_targetSize).r);
            c.a *= clamp((scene - EyeDepth(gl_FragCoord.z)) / v_ground.y, 0.0, 1.0);
        }
    }
    if (u_additive == 1) o_color = vec4(c.rgb * c.a * (1.0 - v_fog), 1.0);
    else o_color = vec4(mix(c.rgb, u_fogColor, v_fog), c.a);
}
)";

} // namespace platform::gl::shaders
