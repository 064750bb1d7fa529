// texgen: draws the runners' skin textures and the UI sprite atlases of the game. Deterministic (no
// randomness at all), so the committed files can be checked against a fresh run.
//
//   g++ -std=c++20 -O2 tools/texgen/texgen.cpp -lstb -o build/texgen && build/texgen assets
//
// Skins: <out>/Texture/Skins/<roleId>/<appearanceId>.png, 128 x 128, for every drawable role id, skins
// 001-005, colours 001-003 and the colourless variant (appearance id = role id + skin [+ colour]). The
// image's top row is the top of the head; u = 0.5 is the runner's front (see MeshBuilder::Bean).
//
// Atlases: <out>/Atlas/<atlas>.png with <out>/Atlas/<atlas>.json:
//   { "size": [w, h], "sprites": { "<name>": { "rect": [x, y, w, h], "border": [left, bottom, right, top] } } }
// rect in pixels from the image's top-left; border (nine-slice insets, pixels) may be omitted.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Hex(uint32_t h) { return {((h >> 16) & 255) / 255.0f, ((h >> 8) & 255) / 255.0f, (h & 255) / 255.0f}; }

struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  void Set(int x, int y, Rgb c, float a = 1.0f) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    const float da = p[3] / 255.0f;
    const float oa = a + da * (1 - a);
    auto blend = [&](uint8_t& d, float s) {
      const float dv = d / 255.0f;
      d = static_cast<uint8_t>(std::lround(std::clamp(oa > 0 ? (s * a + dv * da * (1 - a)) / oa : 0.0f, 0.0f, 1.0f) * 255));
    };
    blend(p[0], c.r);
    blend(p[1], c.g);
    blend(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
  }
  bool Write(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
  }
};

// ---------- skins ----------

// Palette per role family and colour id (1..3); colour 0 = the skin's own colourless look.
Rgb Base(int family, int colour, int skin) {
  static const uint32_t table[9][4] = {
      {0xff8fb1, 0xff6f91, 0x5cc8ff, 0xffd23f},  // unused
      {0xffb347, 0xff6f91, 0x4fc3f7, 0x9ccc65},  // 1: orange, pink, sky blue, lime
      {0xf6c28b, 0xffa94d, 0x9fa8ff, 0xff8fab},  // 2: cat
      {0xa1887f, 0xd9955a, 0x7fc8a9, 0xc9a0ff},  // 3: bear
      {0xba68c8, 0x7986cb, 0x4db6ac, 0xf06292},  // 4: royal
      {0xf8bbd0, 0xb39ddb, 0x80deea, 0xfff59d},  // 5: unicorn
      {0xffe082, 0xffcc80, 0xfff176, 0xffab91},  // 6: chick
      {0x81c784, 0x4db6ac, 0xaed581, 0x26a69a},  // 7: frog
      {0xb0bec5, 0x8fb8ff, 0xffb74d, 0xef7f9a},  // 8: robot
  };
  family = std::clamp(family, 1, 8);
  const int idx = colour > 0 ? std::clamp(colour, 1, 3) : (skin % 3) + 1;
  Rgb c = Hex(table[family][colour > 0 ? idx : 0 + idx]);
  if (colour == 0 && skin > 1) c = Hex(table[family][(skin % 3) + 1]);
  return c;
}

Rgb Accent(Rgb base) {
  // A lighter, warmer partner colour for patterns and the belly.
  return Mix(base, Rgb{1.0f, 0.98f, 0.92f}, 0.55f);
}

Canvas Skin(int role, int skin, int colour) {
  const int family = role / 1000;
  Canvas c(128, 128);
  const Rgb base = Base(family, colour, skin);
  const Rgb accent = Accent(base);
  const Rgb deep = Mix(base, Rgb{0.1f, 0.1f, 0.25f}, 0.35f);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float u = (x + 0.5f) / c.w, v = 1.0f - (y + 0.5f) / c.h;  // v: 0 feet .. 1 head
      Rgb col = base;
      // Soft belly patch on the front, lower half.
      const float du = (u - 0.5f) / 0.2f, dv = (v - 0.32f) / 0.22f;
      const bool belly = du * du + dv * dv < 1.0f;
      switch (skin) {
        case 2:  // stripes around the body
          if (static_cast<int>(std::floor(v * 9.0f)) % 2 == 0) col = accent;
          break;
        case 3: {  // polka dots
          const float gu = u * 10.0f, gv = v * 8.0f;
          const float fu = gu - std::floor(gu) - 0.5f, fv = gv - std::floor(gv) - 0.5f;
          const bool odd = static_cast<int>(std::floor(gv)) % 2;
          const float ou = odd ? (gu + 0.5f) - std::floor(gu + 0.5f) - 0.5f : fu;
          if (ou * ou + fv * fv < 0.09f) col = accent;
          break;
        }
        case 4: {  // zigzag band
          const float zig = 0.55f + 0.06f * std::abs(std::fmod(u * 16.0f, 2.0f) - 1.0f);
          if (v > zig) col = deep;
          break;
        }
        case 5: {  // checker
          const int cu = static_cast<int>(std::floor(u * 12)), cv = static_cast<int>(std::floor(v * 10));
          if ((cu + cv) % 2 == 0) col = accent;
          break;
        }
        default:
          break;
      }
      if (belly && skin != 5) col = Mix(col, Rgb{1, 1, 1}, 0.45f);
      // Family details: robots get panel lines, frogs spots on the back, royals a sash.
      if (family == 8 && (static_cast<int>(v * 128) % 32 == 0)) col = deep;
      if (family == 7 && skin == 1 && std::abs(u - 0.5f) > 0.3f) {
        const float su = std::fmod(u * 7.0f, 1.0f) - 0.5f, sv = std::fmod(v * 6.0f, 1.0f) - 0.5f;
        if (su * su + sv * sv < 0.05f) col = deep;
      }
      if (family == 4 && std::abs((u - 0.5f) * 0.8f - (v - 0.45f)) < 0.035f) col = Hex(0xffd54f);
      // A little shading towards the feet so the bean reads round even when flat-lit.
      col = Mix(col, deep, std::clamp((0.12f - v) * 3.0f, 0.0f, 0.4f));
      c.Set(x, y, col);
    }
  return c;
}

// ---------- UI atlas ----------

struct Sprite {
  std::string name;
  int x, y, w, h;
  int border[4];  // left, bottom, right, top
};

float RoundRectDist(float px, float py, float w, float h, float r) {
  const float qx = std::abs(px - w / 2) - (w / 2 - r), qy = std::abs(py - h / 2) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rounded panel with a soft top highlight and a darker bottom lip (the cartoon button look).
void Panel(Canvas& c, int x0, int y0, int w, int h, int r, Rgb top, Rgb bottom, Rgb edge, int lip) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = RoundRectDist(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h), static_cast<float>(r));
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      const float t = static_cast<float>(y) / h;
      Rgb col = Mix(top, bottom, t);
      if (y > h - lip) col = edge;
      const float inner = RoundRectDist(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h - lip),
                                        static_cast<float>(std::max(r - 2, 1)));
      if (inner > -2.0f && y <= h - lip) col = Mix(col, edge, 0.5f);
      c.Set(x0 + x, y0 + y, col, a);
    }
}

void Disc(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - rr, dy = y + 0.5f - rr;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(rr - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      Rgb k = d > rr - 4 ? rim : Mix(col, Rgb{1, 1, 1}, std::clamp(-dy / rr * 0.35f, 0.0f, 0.35f));
      c.Set(x0 + x, y0 + y, k, a);
    }
}

void Star(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - rr, dy = rr - (y + 0.5f);
      const float ang = std::atan2(dx, dy);
      const float d = std::sqrt(dx * dx + dy * dy);
      const float k = std::cos(5.0f * ang);
      const float edge = rr * (0.62f + 0.38f * (0.5f + 0.5f * k)) - 1.5f;
      const float a = std::clamp(edge - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      c.Set(x0 + x, y0 + y, edge - d < 3.0f ? rim : col, a);
    }
}

void Diamond(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::abs(x + 0.5f - rr) / 0.8f + std::abs(y + 0.5f - rr);
      const float a = std::clamp(rr - 1 - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      c.Set(x0 + x, y0 + y, rr - 1 - d < 3 ? rim : (x < rr ? Mix(col, Rgb{1, 1, 1}, 0.3f) : col), a);
    }
}

void WriteAtlas(const std::filesystem::path& root, const std::string& name, const Canvas& c,
                const std::vector<Sprite>& sprites) {
  const auto png = root / "Atlas" / (name + ".png");
  if (!c.Write(png)) {
    std::fprintf(stderr, "texgen: cannot write %s\n", png.string().c_str());
    std::exit(1);
  }
  std::ofstream js(root / "Atlas" / (name + ".json"));
  js << "{\n  \"size\": [" << c.w << ", " << c.h << "],\n  \"sprites\": {\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    js << "    \"" << s.name << "\": { \"rect\": [" << s.x << ", " << s.y << ", " << s.w << ", " << s.h << "]";
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      js << ", \"border\": [" << s.border[0] << ", " << s.border[1] << ", " << s.border[2] << ", " << s.border[3] << "]";
    js << " }" << (i + 1 < sprites.size() ? "," : "") << "\n";
  }
  js << "  }\n}\n";
  std::printf("%s (%zu sprites)\n", png.string().c_str(), sprites.size());
}

void CommonAtlas(const std::filesystem::path& root) {
  Canvas c(512, 512);
  std::vector<Sprite> s;
  auto panel = [&](const std::string& n, int x, int y, int w, int h, int r, uint32_t t, uint32_t b, uint32_t e, int lip) {
    Panel(c, x, y, w, h, r, Hex(t), Hex(b), Hex(e), lip);
    s.push_back({n, x, y, w, h, {r + 2, r + lip, r + 2, r + 2}});
  };
  panel("btn_green", 0, 0, 96, 96, 28, 0x8ee26b, 0x4cbb3a, 0x2e8b22, 8);
  panel("btn_yellow", 100, 0, 96, 96, 28, 0xffe066, 0xffb703, 0xd98c00, 8);
  panel("btn_blue", 200, 0, 96, 96, 28, 0x7fd3ff, 0x3a9bea, 0x1f6fbf, 8);
  panel("btn_red", 300, 0, 96, 96, 28, 0xff8a80, 0xf44336, 0xb71c1c, 8);
  panel("btn_purple", 400, 0, 96, 96, 28, 0xd1a6ff, 0x9c5ce6, 0x6a32b0, 8);
  panel("panel", 0, 100, 128, 128, 36, 0xffffff, 0xf3f0ff, 0xc5b8f0, 6);
  panel("panel_dark", 132, 100, 128, 128, 36, 0x4a4e8a, 0x35386b, 0x23254a, 6);
  panel("bar_bg", 264, 100, 96, 40, 18, 0x3b3f6b, 0x2c2f55, 0x1e2040, 2);
  panel("bar_fill", 264, 144, 96, 40, 18, 0xffe066, 0xffa000, 0xe08a00, 4);
  panel("tag", 364, 100, 96, 48, 22, 0xff7eb6, 0xff4f93, 0xc2185b, 5);
  Disc(c, 0, 232, 96, Hex(0xffffff), Hex(0xd0d0e0));
  s.push_back({"circle", 0, 232, 96, 96, {0, 0, 0, 0}});
  Disc(c, 100, 232, 72, Hex(0xffd54f), Hex(0xf9a825));
  s.push_back({"coin", 100, 232, 72, 72, {0, 0, 0, 0}});
  Star(c, 176, 232, 80, Hex(0xffeb3b), Hex(0xf57f17));
  s.push_back({"star", 176, 232, 80, 80, {0, 0, 0, 0}});
  Diamond(c, 260, 232, 72, Hex(0x4dd0e1), Hex(0x00838f));
  s.push_back({"gem", 260, 232, 72, 72, {0, 0, 0, 0}});
  Disc(c, 336, 232, 72, Hex(0xff5252), Hex(0xc62828));
  s.push_back({"heart_bg", 336, 232, 72, 72, {0, 0, 0, 0}});
  // Plain white with soft corners: tinted by the UI for any flat panel.
  Panel(c, 412, 232, 64, 64, 16, Hex(0xffffff), Hex(0xffffff), Hex(0xffffff), 0);
  s.push_back({"white_round", 412, 232, 64, 64, {18, 18, 18, 18}});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) c.Set(480 + x, 480 + y, Rgb{1, 1, 1});
  s.push_back({"white", 480, 480, 16, 16, {0, 0, 0, 0}});
  WriteAtlas(root, "commonAtlas", c, s);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "assets";
  const int roles[] = {1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
  int count = 0;
  for (int role : roles)
    for (int skin = 1; skin <= 5; ++skin)
      for (int colour = 0; colour <= 3; ++colour) {
        char id[32];
        if (colour == 0)
          std::snprintf(id, sizeof id, "%d%03d", role, skin);
        else
          std::snprintf(id, sizeof id, "%d%03d%03d", role, skin, colour);
        const auto path = root / "Texture" / "Skins" / std::to_string(role) / (std::string(id) + ".png");
        if (!Skin(role, skin, colour).Write(path)) {
          std::fprintf(stderr, "texgen: cannot write %s\n", path.string().c_str());
          return 1;
        }
        ++count;
      }
  std::printf("%d skin textures\n", count);
  CommonAtlas(root);
  return 0;
}
