/*
 * Draws a frame with OpenGL: camera passes in the order given, then the 2D overlay on top, into
 * the window or an off-screen buffer. Render uploads the instances of the whole frame into one
 * buffer, and each batch points its mesh's instance attributes at its own slice of it. Meshes and
 * textures are copied to the GPU on first use, kept by Id, and dropped by a periodic purge once
 * their owners have let go of them. GL state carries over between passes and frames, so each stage
 * sets what it depends on. All methods, the destructor included, need the same GL context to be
 * current.
 */
#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The model matrix takes 64 bytes, colour and uv transform 16 each, and three normal columns
// padded to 16 bytes take 48, together 144. A changed struct needs the attribute pointers in
// Render changed too.
static_assert(sizeof(DrawInstance) == 144, "instance layout is uploaded as is");
// Position 8, uv 8 and colour 16 bytes; the UI attribute pointers in the constructor rely on it.
static_assert(sizeof(Canvas2DVertex) == 32, "UI vertex layout is uploaded as is");

// Shaders are written once, in the common subset of GLSL 3.30 core and GLSL ES 3.00; only the header
// differs, chosen by the context the window made. ES vertex shaders need no default precision; fragment
// shaders state theirs: highp where they work in world units (fog distances, the sky's inverse projection),
// which mediump on a phone or in Mesa's ES path visibly bands; mediump where they only mix colours.
const char* ShaderHeader() {
  // The #version line must come before everything else in a shader, so this goes in as the first
  // source part, ahead of the body.
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp int;\n";
}

// Locations 0 to 2 come from the mesh and 3 to 11 advance once per instance; the numbers are
// repeated in MeshFor and Render and must agree. Mesh v = 1 becomes image v = 0 before the
// instance's uv scale (xy) and offset (zw) apply.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec3 iN0;
layout(location = 10) in vec3 iN1;
layout(location = 11) in vec3 iN2;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(iN0, iN1, iN2) * aNormal;
  // Mesh v runs upwards, image rows run downwards.
  vUv = vec2(aUv.x, 1.0 - aUv.y) * iUv.xy + iUv.zw;
  vColor = iColor;
  gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uSoft;
uniform float uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform int uUnlit;
uniform int uTextured;
uniform float uEmission;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 base = vColor;
  if (uTextured == 1) base *= texture(uTex, vUv);
  if (uUnlit == 1) { oColor = base; return; }
  vec3 n = normalize(vNormal);
  float ndl = dot(n, -uLightDir);
  float wrap = clamp((ndl + uSoft) / (1.0 + uSoft), 0.0, 1.0);
  wrap = wrap * wrap * (3.0 - 2.0 * wrap);
  vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
  vec3 toEye = uCamPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
  vec3 lit = base.rgb * (hemi + uLightColor * wrap + vec3(uEmission)) + vec3(rim);
  float fog = clamp((dist - 80.0) / 320.0, 0.0, 0.55);
  oColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Builds one triangle from the vertex index alone, with no vertex buffer: indices 0, 1, 2 give
// (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport without a diagonal seam.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

// Takes the pixel's point on the far plane back to world space and colours by the height of the
// direction from the camera to it. Exponents below 1 make the colour leave the horizon quickly: at
// dir.y = -0.25 the result is already halfway to uBottom, since the root of 0.25 is 0.5.
const char* kSkyFs = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCamPos);
  float t = dir.y;
  vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.55))
                    : mix(uHorizon, uBottom, pow(clamp(-t, 0.0, 1.0), 0.5));
  oColor = vec4(c, 1.0);
}
)";

// Maps pixels to clip space: on a surface 1920 wide, x = 480 becomes -0.5. Both spaces have y
// upwards, so nothing is flipped.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A single-channel texture holds coverage in red; it is read as white with that alpha, so the
// vertex colour alone sets the text's colour.
const char* kUiFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  oColor = vColor * t;
}
)";

// Returns a shader the caller must delete. The log is fetched before the shader is deleted, since
// it goes with it; `what` only names the shader in the error.
GLuint Compile(GLenum type, const char* body, const char* what) {
  const GLuint s = glCreateShader(type);
  const char* parts[2] = {ShaderHeader(), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("GL shader '") + what + "' does not compile: " + log);
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* what) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("GL program '") + what + "' does not link: " + log);
  }
  return p;
}

// The weak pointer lets the mesh die while its GPU copy exists; Purge uses that to find stale
// entries.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<const Mesh> source;
};

// The version is that of the pixels last uploaded; a different one on the bitmap triggers a new
// upload.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  std::weak_ptr<const Bitmap> source;
};

}  // namespace

struct GlRenderBackend::Impl {
  GLuint lit = 0, sky = 0, ui = 0;
  // Holds no attributes, but a core profile context refuses to draw without a bound vertex array.
  GLuint skyVao = 0;
  // Refilled by each Render and shared by all meshes.
  GLuint instanceVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // Framebuffer 0 is the window, so a zero fbo sends Render and ReadPixels there.
  GLuint fbo = 0, fboColor = 0, fboDepth = 0;
  int offW = 0, offH = 0;
  // Size of the last rendered frame, which ReadPixels uses for the window.
  int lastW = 0, lastH = 0;
  std::map<uint64_t, GpuMesh> meshes;
  std::map<uint64_t, GpuTexture> textures;
  int frame = 0;
  // Uniform locations.
  GLint uViewProj = -1, uLightDir = -1, uLightColor = -1, uSoft = -1, uAmbient = -1, uSkyColor = -1,
        uGroundColor = -1, uFogColor = -1, uCamPos = -1, uUnlit = -1, uTextured = -1, uEmission = -1,
        uTex = -1;
  GLint sInv = -1, sCam = -1, sTop = -1, sHor = -1, sBot = -1;
  GLint uiScreen = -1, uiAlpha = -1, uiTex = -1;

  // Uploads a mesh on first use and returns the cached copy afterwards. Later changes to a mesh
  // under the same Id are not picked up. The first call leaves no vertex array bound, so callers
  // bind the returned one themselves.
  GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh->Id());
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    g.source = mesh;
    g.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &g.ibo);
    // The vertex array records this binding, so it must be made while g.vao is bound and not
    // undone before the vertex array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Divisor 1 steps these attributes once per instance instead of once per vertex. Their
    // pointers are left to Render because the offset differs by batch.
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(mesh->Id(), g).first->second;
  }

  // Returns the GL texture for a bitmap, uploading when it is new or its version has changed. An
  // upload leaves the texture bound to the active unit, but a cache hit binds nothing, so callers
  // bind the result.
  GLuint TextureFor(const std::shared_ptr<const Bitmap>& img) {
    // An unknown Id creates an entry with id 0, which is what marks it as fresh below.
    GpuTexture& t = textures[img->Id()];
    if (t.id != 0 && t.version == img->Version()) return t.id;
    const bool fresh = t.id == 0;
    if (fresh) glGenTextures(1, &t.id);
    t.source = img;
    t.version = img->Version();
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row of 5 pixels
    // would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Anything but one channel is read as four bytes per pixel.
    const bool grey = img->Channels() == 1;
    const GLenum internal = grey ? GL_R8 : GL_RGBA8;
    const GLenum format = grey ? GL_RED : GL_RGBA;
    // Later uploads write into the storage made by the first, so a bitmap must keep its size and
    // channel count for as long as it keeps its Id.
    if (fresh)
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), img->Width(), img->Height(), 0, format,
                   GL_UNSIGNED_BYTE, img->Pixels().data());
    else
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img->Width(), img->Height(), format, GL_UNSIGNED_BYTE,
                      img->Pixels().data());
    if (grey) {
      // The glyph sheet changes while text is laid out: no mipmaps to rebuild, no bleeding across glyphs.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      // The smaller levels are derived from the full image and would show old pixels if not
      // rebuilt after each upload.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t.id;
  }

  // Frees GPU copies whose mesh or bitmap no longer exists. Erasing returns the next entry, so the
  // loops advance only when they keep one.
  void Purge() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void DestroyFbo() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (fboColor) glDeleteRenderbuffers(1, &fboColor);
    if (fboDepth) glDeleteRenderbuffers(1, &fboDepth);
    // Zeroed names make a second call harmless and point rendering back at the window.
    fbo = fboColor = fboDepth = 0;
  }
};

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {
  Impl& g = *impl_;
  const bool desktop = epoxy_is_desktop_gl();
  // epoxy reports major * 10 + minor, so 33 is 3.3 and 30 is 3.0.
  const int need = desktop ? 33 : 30;
  if (epoxy_gl_version() < need)
    throw std::runtime_error(
        std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " or later is needed, the context offers " +
        std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
  g.lit = Link(kLitVs, kLitFs, "lit");
  g.sky = Link(kSkyVs, kSkyFs, "sky");
  g.ui = Link(kUiVs, kUiFs, "ui");
  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  g.uViewProj = loc(g.lit, "uViewProj");
  g.uLightDir = loc(g.lit, "uLightDir");
  g.uLightColor = loc(g.lit, "uLightColor");
  g.uSoft = loc(g.lit, "uSoft");
  g.uAmbient = loc(g.lit, "uAmbient");
  g.uSkyColor = loc(g.lit, "uSkyColor");
  g.uGroundColor = loc(g.lit, "uGroundColor");
  g.uFogColor = loc(g.lit, "uFogColor");
  g.uCamPos = loc(g.lit, "uCamPos");
  g.uUnlit = loc(g.lit, "uUnlit");
  g.uTextured = loc(g.lit, "uTextured");
  g.uEmission = loc(g.lit, "uEmission");
  g.uTex = loc(g.lit, "uTex");
  g.sInv = loc(g.sky, "uInvViewProj");
  g.sCam = loc(g.sky, "uCamPos");
  g.sTop = loc(g.sky, "uTop");
  g.sHor = loc(g.sky, "uHorizon");
  g.sBot = loc(g.sky, "uBottom");
  g.uiScreen = loc(g.ui, "uScreen");
  g.uiAlpha = loc(g.ui, "uAlphaTex");
  g.uiTex = loc(g.ui, "uTex");
  glGenVertexArrays(1, &g.skyVao);
  glGenBuffers(1, &g.instanceVbo);
  glGenVertexArrays(1, &g.uiVao);
  // The vertex array remembers the index buffer and the attribute pointers set below. Render can
  // refill the two buffers and bind only this, because the buffer names stay the same.
  glBindVertexArray(g.uiVao);
  glGenBuffers(1, &g.uiVbo);
  glGenBuffers(1, &g.uiIbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Canvas2DVertex),
                        reinterpret_cast<void*>(offsetof(Canvas2DVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Canvas2DVertex),
                        reinterpret_cast<void*>(offsetof(Canvas2DVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Canvas2DVertex),
                        reinterpret_cast<void*>(offsetof(Canvas2DVertex, color)));
  glBindVertexArray(0);
  // GL calls do not report failure themselves; this catches an error left by the setup above.
  if (const GLenum err = glGetError(); err != GL_NO_ERROR)
    throw std::runtime_error("GL error " + std::to_string(err) + " while setting up the renderer");
  Log::Info("renderer: {}", Describe());
}

GlRenderBackend::~GlRenderBackend() {
  Impl& g = *impl_;
  for (auto& [id, m] : g.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : g.textures) glDeleteTextures(1, &t.id);
  g.DestroyFbo();
  glDeleteVertexArrays(1, &g.skyVao);
  glDeleteVertexArrays(1, &g.uiVao);
  glDeleteBuffers(1, &g.uiVbo);
  glDeleteBuffers(1, &g.uiIbo);
  glDeleteBuffers(1, &g.instanceVbo);
  glDeleteProgram(g.lit);
  glDeleteProgram(g.sky);
  glDeleteProgram(g.ui);
}

std::string GlRenderBackend::Describe() const {
  auto str = [](GLenum e) {
    // glGetString gives null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return std::string(s ? s : "?");
  };
  // ES version strings already start with "OpenGL ES".
  return (epoxy_is_desktop_gl() ? "OpenGL " : "") + str(GL_VERSION) + " / " + str(GL_RENDERER);
}

// Replaces the render target. A width or height of 0 or less goes back to the window. On failure
// it throws with the old buffer already gone, so the window is the target then too.
void GlRenderBackend::SetOffscreen(int width, int height) {
  Impl& g = *impl_;
  g.DestroyFbo();
  g.offW = g.offH = 0;
  if (width <= 0 || height <= 0) return;
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glGenRenderbuffers(1, &g.fboColor);
  glBindRenderbuffer(GL_RENDERBUFFER, g.fboColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.fboColor);
  glGenRenderbuffers(1, &g.fboDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, g.fboDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // One buffer serves depth and stencil, matching its combined format.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.fboDepth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    g.DestroyFbo();
    throw std::runtime_error("off-screen buffer " + std::to_string(width) + "x" + std::to_string(height) +
                             " is incomplete (status " + std::to_string(status) + ")");
  }
  // Recorded only once the buffer is complete, so ReadPixels does not see a size without a buffer.
  g.offW = width;
  g.offH = height;
}

RenderStats GlRenderBackend::Render(const RenderFrame& frame) {
  Impl& g = *impl_;
  RenderStats stats;
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  g.lastW = frame.width;
  g.lastH = frame.height;
  // glClear obeys the scissor and the write masks, so these are reset before the whole surface is
  // cleared. This also blackens areas that no camera covers.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, frame.width, frame.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
  // One upload serves all passes; batches pick their range by firstInstance. Fresh storage each
  // frame lets the driver avoid waiting for draws that still use the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instances.size() * sizeof(DrawInstance)),
               frame.instances.empty() ? nullptr : frame.instances.data(), GL_STREAM_DRAW);

  for (const CameraPass& pass : frame.passes) {
    const GLint x = static_cast<GLint>(pass.pixelRect.x), y = static_cast<GLint>(pass.pixelRect.y);
    const GLsizei w = static_cast<GLsizei>(pass.pixelRect.z), h = static_cast<GLsizei>(pass.pixelRect.w);
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor confines the clear to this camera's
    // rect.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (pass.clear == CameraClear::Sky || pass.clear == CameraClear::SolidColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clear != CameraClear::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    // The previous pass may have ended on a batch without depth writes, and the depth clear would
    // then do nothing.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    // Vectors are columns, so the view applies first and the projection second.
    const Mat4 viewProj = pass.projection * pass.view;
    if (pass.drawSky) {
      // The sky is painted first and leaves depth untouched, so everything drawn afterwards covers
      // it.
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);  // the full-screen triangle has no outside
      glUseProgram(g.sky);
      const Mat4 inv = glm::inverse(viewProj);
      glUniformMatrix4fv(g.sInv, 1, GL_FALSE, &inv[0][0]);
      glUniform3fv(g.sCam, 1, &pass.position[0]);
      glUniform3fv(g.sTop, 1, &pass.skyTop[0]);
      glUniform3fv(g.sHor, 1, &pass.skyHorizon[0]);
      glUniform3fv(g.sBot, 1, &pass.skyBottom[0]);
      glBindVertexArray(g.skyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see Mesh.h: outward cross product = clockwise in our left-handed world
    glUseProgram(g.lit);
    glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
    // The direction must not be zero, or normalising yields NaN and the lit surfaces break. It
    // points the way the light travels; the shader negates it.
    const Vec3 dir = glm::normalize(pass.sun.direction);
    glUniform3fv(g.uLightDir, 1, &dir[0]);
    const Vec3 lc = Vec3(pass.sun.color) * pass.sun.intensity;
    glUniform3fv(g.uLightColor, 1, &lc[0]);
    glUniform1f(g.uSoft, pass.sun.softness);
    glUniform1f(g.uAmbient, pass.sun.ambient);
    // Light from above takes a colour halfway between horizon and top of the sky; the shader
    // blends it with the ground colour by how far the normal points up.
    const Vec3 skyC = glm::mix(Vec3(pass.skyHorizon), Vec3(pass.skyTop), 0.5f);
    const Vec3 groundC = Vec3(0.55f, 0.5f, 0.45f);
    glUniform3fv(g.uSkyColor, 1, &skyC[0]);
    glUniform3fv(g.uGroundColor, 1, &groundC[0]);
    // Fog fades into what lies behind the objects: the horizon when a sky is drawn, otherwise the
    // background.
    const Vec3 fog = pass.drawSky ? Vec3(pass.skyHorizon) : Vec3(pass.background);
    glUniform3fv(g.uFogColor, 1, &fog[0]);
    glUniform3fv(g.uCamPos, 1, &pass.position[0]);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    // Mirrors the GL blend state so it is switched only when it changes between batches. It has to
    // match the glDisable that follows.
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Batches are drawn as they come; nothing is sorted here, so blended ones depend on the order
    // in the pass.
    for (const DrawBatch& b : pass.batches) {
      if (!b.mesh || b.instanceCount == 0) continue;
      if (b.transparent != blending) {
        blending = b.transparent;
        if (blending) {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
          glDisable(GL_BLEND);
        }
      }
      glDepthMask(b.depthWrite ? GL_TRUE : GL_FALSE);
      glUniform1i(g.uUnlit, b.unlit ? 1 : 0);
      glUniform1f(g.uEmission, b.emission);
      if (b.texture) {
        glBindTexture(GL_TEXTURE_2D, g.TextureFor(b.texture));
        glUniform1i(g.uTextured, 1);
      } else {
        glUniform1i(g.uTextured, 0);
      }
      // Must come before the vertex array is bound, because a first upload ends by unbinding it.
      GpuMesh& m = g.MeshFor(b.mesh);
      glBindVertexArray(m.vao);
      // glVertexAttribPointer captures whichever array buffer is bound at the call, so this one
      // must be in place for the pointers below.
      glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
      // GL 3.3 and ES 3.0 have no draw call with a starting instance, so the pointers themselves
      // are moved: firstInstance 10 begins at byte 10 * 144 = 1440.
      const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(DrawInstance);
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<void*>(base + offsetof(DrawInstance, model) + c * sizeof(Vec4)));
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
      glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, uvTransform)));
      // Each normal column occupies the space of a Vec4 but only its first three floats are read.
      for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            9 + c, 3, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<void*>(base + offsetof(DrawInstance, normal) + c * sizeof(Vec4)));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
      ++stats.drawCalls;
      stats.instances += static_cast<int>(b.instanceCount);
    }
  }

  if (frame.overlay && !frame.overlay->EmptyGeometry()) {
    const Canvas2D& c = *frame.overlay;
    glViewport(0, 0, frame.width, frame.height);
    // The overlay ignores scene depth and relies on submission order, with later shapes on top.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui);
    glUniform2f(g.uiScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(g.uiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    // Indices are relative to the start of this array, so the canvas is uploaded whole and
    // commands differ only in their index range.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.Vertices().size() * sizeof(Canvas2DVertex)),
                 c.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.Indices().size() * sizeof(uint32_t)),
                 c.Indices().data(), GL_STREAM_DRAW);
    for (const Canvas2D::Command& cmd : c.Commands()) {
      if (cmd.indexCount == 0) continue;
      if (cmd.clip.z >= 0) {
        // A clip narrower or lower than half a pixel would round to nothing, so the command is
        // skipped.
        if (cmd.clip.z < 0.5f || cmd.clip.w < 0.5f) continue;
        glEnable(GL_SCISSOR_TEST);
        // The corner is cut down to a whole pixel and the size rounded: x 10.7 with width 20.6
        // becomes 10 and 21.
        glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(cmd.clip.y),
                  static_cast<GLsizei>(cmd.clip.z + 0.5f), static_cast<GLsizei>(cmd.clip.w + 0.5f));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, g.TextureFor(cmd.texture ? cmd.texture : Canvas2D::White()));
      glUniform1i(g.uiAlpha, cmd.texture && cmd.texture->Channels() == 1 ? 1 : 0);
      // With an index buffer bound, the pointer argument is a byte offset: firstIndex 6 starts at
      // byte 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
      ++stats.drawCalls;
      ++stats.uiCommands;
    }
    // Left on, the last clip rect would also limit drawing done after this call.
    glDisable(GL_SCISSOR_TEST);
  }
  // Unbinding keeps later index buffer binds from being recorded in the last vertex array used.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  // Runs on every 300th frame, after drawing, so GPU copies can outlive their source by up to that
  // many frames.
  if (++g.frame % 300 == 0) g.Purge();
  return stats;
}

// Copies the last rendered image into an RGBA bitmap, or returns nothing when no size is known
// yet, as before the first Render to the window. For the window it reads the back buffer, whose
// contents are undefined after a swap, so call it between Render and the swap.
std::optional<Bitmap> GlRenderBackend::ReadPixels() {
  Impl& g = *impl_;
  const int w = g.fbo ? g.offW : g.lastW, h = g.fbo ? g.offH : g.lastH;
  if (w <= 0 || h <= 0) return std::nullopt;
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  if (!g.fbo) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  Bitmap img(w, h, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
  // GL delivers the bottom row first, while bitmap rows run from the top down.
  img.FlipVertically();
  // The window's alpha is whatever blending left; a screenshot is opaque.
  for (size_t i = 3; i < img.Pixels().size(); i += 4) img.Pixels()[i] = 255;
  return img;
}

}  // namespace engine
