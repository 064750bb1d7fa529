/*
 * Turns a raw label string with style tags into styled runs in three passes. Tokenize cuts the
 * string into text and tag tokens, MatchTags marks the tags that have a partner, and Parse walks
 * the tokens with a stack of styles. Tokens hold views into the raw string, so it must stay alive
 * until Parse has copied the text into its runs. StripTags takes the same path, so its output
 * agrees with the text of those runs.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace engine {

namespace {

enum class TokenKind { Text, Open, Close };

struct Token {
  TokenKind kind = TokenKind::Text;
  std::string_view raw;  // as written, shown when the tag is not valid
  std::string_view name;
  Color color{1, 1, 1, 1};
  int size = 0;
  bool valid = false;  // tags only: matched with its partner
};

std::string_view Unquote(std::string_view v) {
  // The length check keeps a single quote character from counting as both its opening and closing
  // quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool IsTagName(std::string_view n) {
  return n == "color" || n == "size" || n == "b" || n == "i";
}

// Reads the tag inside "<...>" into `t`; false when it is not a tag we understand.
bool ReadTag(std::string_view inner, Token& t) {
  if (!inner.empty() && inner.front() == '/') {
    t.kind = TokenKind::Close;
    t.name = inner.substr(1);
    return IsTagName(t.name);
  }
  t.kind = TokenKind::Open;
  const size_t eq = inner.find('=');
  t.name = inner.substr(0, eq);
  if (!IsTagName(t.name)) return false;
  const bool needsValue = t.name == "color" || t.name == "size";
  // The tags b and i take no value, so b=1 is rejected here and shown as text.
  if (!needsValue) return eq == std::string_view::npos;
  if (eq == std::string_view::npos) return false;
  const std::string_view value = Unquote(inner.substr(eq + 1));
  if (t.name == "color") {
    const auto c = RichText::ParseColor(value);
    if (!c) return false;
    t.color = *c;
    return true;
  }
  float size = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value must be a number: "40px" stops before its end and fails. The negated
  // comparison rejects NaN too.
  if (ec != std::errc() || end != value.data() + value.size() || !(size > 0)) return false;
  t.size = static_cast<int>(std::lround(size));
  // Checked again after rounding, since 0.4 passes the test above but becomes 0.
  return t.size > 0;
}

std::vector<Token> Tokenize(std::string_view raw) {
  std::vector<Token> out;
  size_t textStart = 0, i = 0;
  auto flushText = [&](size_t end) {
    if (end > textStart) out.push_back({TokenKind::Text, raw.substr(textStart, end - textStart)});
  };
  while (i < raw.size()) {
    if (raw[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = raw.find('>', i + 1);
    const size_t nextOpen = raw.find('<', i + 1);
    // With a stray '<' ahead of a real tag, the next '<' comes before the '>', so the first one
    // cannot start a tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a lone '<' is text
      continue;
    }
    Token tag;
    tag.raw = raw.substr(i, close - i + 1);
    // A rejected tag leaves textStart alone, so its characters join the surrounding text token.
    if (ReadTag(raw.substr(i + 1, close - i - 1), tag)) {
      flushText(i);
      out.push_back(tag);
      textStart = close + 1;
    }
    i = close + 1;
  }
  flushText(raw.size());
  return out;
}

// Pairs each closing tag with the nearest open tag of its name; open tags left inside that pair (never
// closed) and closing tags without an open partner stay literal.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == TokenKind::Open) {
      open.push_back(i);
      continue;
    }
    if (t.kind != TokenKind::Close) continue;
    auto partner =
        std::find_if(open.rbegin(), open.rend(), [&](size_t o) { return tokens[o].name == t.name; });
    if (partner == open.rend()) continue;
    t.valid = true;
    tokens[*partner].valid = true;
    // Drops the partner and the tags opened after it, so valid pairs nest properly. If b and then
    // i are opened and b is closed first, a later closing i finds no partner.
    open.erase(std::next(partner).base(), open.end());
  }
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
  if (v.empty()) return std::nullopt;
  if (v.front() != '#') {
    // Names match exactly, in lower case: "Red" gives nullopt.
    for (const NamedColor& n : kNamed)
      if (n.name == v)
        return Color(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f,
                     1.0f);
    return std::nullopt;
  }
  const std::string_view h = v.substr(1);
  std::vector<int> digits;
  for (char c : h) {
    const int d = Hex(c);
    if (d < 0) return std::nullopt;
    digits.push_back(d);
  }
  // Alpha stays 1 when the string gives only three channels.
  float ch[4] = {1, 1, 1, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in the long form.
    for (size_t i = 0; i < digits.size(); ++i) ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (size_t i = 0; i < digits.size() / 2; ++i)
      ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
  } else {
    return std::nullopt;
  }
  return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view raw, const Color& baseColor, int baseSize) {
  std::vector<Token> tokens = Tokenize(raw);
  MatchTags(tokens);

  std::vector<TextRun> runs;
  // The bottom entry is the base style. The text of the entries stays empty, and each is copied
  // from the one below it, so a closing tag just pops back.
  std::vector<TextRun> styles{TextRun{"", baseColor, baseSize, false, false}};
  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    const TextRun& s = styles.back();
    // Text joins the last run when the styles agree, so an empty bold pair between two words
    // leaves one run.
    if (!runs.empty() && runs.back().color == s.color && runs.back().size == s.size &&
        runs.back().bold == s.bold && runs.back().italic == s.italic) {
      runs.back().text.append(text);
      return;
    }
    TextRun r = s;
    r.text = std::string(text);
    runs.push_back(std::move(r));
  };
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::Text || !t.valid) {
      append(t.raw);
    } else if (t.kind == TokenKind::Open) {
      TextRun s = styles.back();
      if (t.name == "color") s.color = t.color;
      if (t.name == "size") s.size = t.size;
      if (t.name == "b") s.bold = true;
      if (t.name == "i") s.italic = true;
      styles.push_back(s);
    } else {
      // This cannot remove the base style, because MatchTags marks a closing tag valid only with
      // an open tag before it.
      styles.pop_back();
    }
  }
  return runs;
}

std::string RichText::StripTags(std::string_view raw) {
  std::string out;
  // The colour and size passed here affect only how the text is split into runs, not the joined
  // result.
  for (const TextRun& r : Parse(raw, Color(1), 1)) out += r.text;
  return out;
}

}  // namespace engine
