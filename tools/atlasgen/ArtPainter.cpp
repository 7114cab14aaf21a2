#include "atlasgen/ArtPainter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "atlasgen/BitmapFont.h"

namespace tools::atlasgen {

namespace {

Rgba fromRgb(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb), 255};
}

Rgba mix(Rgba colour, Rgba other, double t) {
  auto channel = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {channel(colour.r, other.r), channel(colour.g, other.g), channel(colour.b, other.b), 255};
}

constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba YELLOW{255, 232, 64, 255};

void shadowedText(Canvas& canvas, int x, int y, std::string_view text, Rgba colour, int scale = 1) {
  canvas.drawText(x + scale, y + scale, text, BLACK, scale);
  canvas.drawText(x, y, text, colour, scale);
}

std::vector<PointF> star(double cx, double cy, double outer, double inner, int points, double turn) {
  std::vector<PointF> result;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double angle = turn + i * std::numbers::pi / points - std::numbers::pi / 2;
    result.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return result;
}

void paintShape(Canvas& canvas, const ArtEntry& entry, int frame) {
  const double w = canvas.width(), h = canvas.height();
  const Rgba base = fromRgb(entry.colour);
  const Rgba dark = mix(base, BLACK, 0.55);
  const Rgba light = mix(base, WHITE, 0.35);
  switch (entry.category) {
    case ArtCategory::Unit:
      canvas.fillEllipse(w / 2, h * 0.64, w * 0.32, h * 0.32, base);
      canvas.fillEllipse(w / 2, h * 0.24, std::min(w, h) * 0.17, std::min(w, h) * 0.17, light);
      break;
    case ArtCategory::Tower:
      canvas.fillRect(static_cast<int>(w * 0.2), static_cast<int>(h * 0.3), static_cast<int>(w * 0.6),
                      static_cast<int>(h * 0.7) - 2, base);
      canvas.fillPolygon({{w * 0.08, h * 0.32}, {w / 2, 2}, {w * 0.92, h * 0.32}}, dark);
      break;
    case ArtCategory::Building:
      canvas.fillRect(static_cast<int>(w * 0.1), static_cast<int>(h * 0.45), static_cast<int>(w * 0.8),
                      static_cast<int>(h * 0.55) - 2, base);
      canvas.fillPolygon({{w * 0.04, h * 0.47}, {w / 2, 2}, {w * 0.96, h * 0.47}}, dark);
      canvas.fillRect(static_cast<int>(w * 0.42), static_cast<int>(h * 0.72), static_cast<int>(w * 0.16),
                      static_cast<int>(h * 0.28) - 2, dark);
      break;
    case ArtCategory::Item:
      canvas.fillPolygon({{w / 2, 2}, {w - 2, h / 2}, {w / 2, h - 2}, {2, h / 2}}, base);
      canvas.fillPolygon({{w / 2, h * 0.25}, {w * 0.75, h / 2}, {w / 2, h * 0.75}, {w * 0.25, h / 2}}, light);
      break;
    case ArtCategory::Effect: {
      const double r = std::min(w, h) / 2 - 2;
      // One turn of the star's period over the frames, so a looping effect spins smoothly.
      const double turn = frame > 0 ? (frame - 1) * (std::numbers::pi / 4) / entry.frames : 0;
      canvas.fillPolygon(star(w / 2, h / 2, r, r * 0.45, 8, turn), base);
      canvas.fillEllipse(w / 2, h / 2, r * 0.3, r * 0.3, light);
      break;
    }
    case ArtCategory::Interface:
      canvas.fillRect(2, 2, canvas.width() - 4, canvas.height() - 4, base);
      canvas.strokeRect(4, 4, canvas.width() - 8, canvas.height() - 8, 1, light);
      break;
    case ArtCategory::Frame:
      canvas.strokeRect(2, 2, canvas.width() - 4, canvas.height() - 4,
                        std::max(1, std::min(canvas.width(), canvas.height()) / 24), base);
      return;
  }
  canvas.strokeRect(0, 0, canvas.width(), canvas.height(), 1, dark);
}

// Text grows with the picture so that large interface pictures stay readable.
int textScale(const Canvas& canvas) {
  return std::clamp(std::min(canvas.width(), canvas.height()) / 64, 1, 3);
}

void paintLabel(Canvas& canvas, const std::string& label) {
  const int scale = textScale(canvas);
  const int maxChars = (canvas.width() - 4 + scale) / (BitmapFont::ADVANCE * scale);
  const int maxLines = (canvas.height() - 4) / (BitmapFont::LINE_HEIGHT * scale);
  if (maxChars < 1 || maxLines < 1) return;
  std::vector<std::string> lines = wrapLabel(label, maxChars);
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  const int blockHeight = (static_cast<int>(lines.size()) * BitmapFont::LINE_HEIGHT - 1) * scale;
  int y = (canvas.height() - blockHeight) / 2;
  for (const auto& line : lines) {
    shadowedText(canvas, (canvas.width() - BitmapFont::textWidth(line, scale)) / 2, y, line, WHITE, scale);
    y += BitmapFont::LINE_HEIGHT * scale;
  }
}

void paintFrameMarks(Canvas& canvas, const ArtEntry& entry, int frame) {
  const int size = std::max(2, std::min(canvas.width(), canvas.height()) / 12);
  const int travel = std::max(0, canvas.width() - 4 - size);
  const int x = 2 + (entry.frames > 1 ? travel * (frame - 1) / (entry.frames - 1) : 0);
  canvas.fillRect(x, canvas.height() - 2 - size, size, size, YELLOW);
  if (canvas.width() >= 16 && canvas.height() >= 12)
    shadowedText(canvas, 2, 2, std::to_string(frame), YELLOW);
}

}  // namespace

std::vector<std::string> wrapLabel(std::string_view label, int maxChars) {
  if (maxChars < 1) return {};
  // Pieces that may end a line: a break is allowed after '_' and ' '.
  std::vector<std::string> pieces;
  std::string current;
  for (char c : label) {
    current += c;
    if (c == '_' || c == ' ') pieces.push_back(std::move(current)), current.clear();
  }
  if (!current.empty()) pieces.push_back(std::move(current));

  // Pieces too long for a line are cut between words of a camel-case name, then anywhere.
  std::vector<std::string> fitted;
  for (const auto& piece : pieces) {
    if (static_cast<int>(piece.size()) <= maxChars) {
      fitted.push_back(piece);
      continue;
    }
    std::vector<std::string> words{std::string(1, piece[0])};
    for (std::size_t i = 1; i < piece.size(); ++i) {
      const char prev = piece[i - 1], c = piece[i];
      const bool boundary =
          std::isupper(static_cast<unsigned char>(c)) &&
          (std::islower(static_cast<unsigned char>(prev)) || std::isdigit(static_cast<unsigned char>(prev)));
      if (boundary) words.emplace_back();
      words.back() += c;
    }
    for (const auto& word : words) {
      for (std::size_t at = 0; at < word.size(); at += static_cast<std::size_t>(maxChars)) {
        fitted.push_back(word.substr(at, static_cast<std::size_t>(maxChars)));
      }
    }
  }

  std::vector<std::string> lines;
  for (const auto& piece : fitted) {
    if (!lines.empty() && static_cast<int>(lines.back().size() + piece.size()) <= maxChars &&
        (lines.back().back() == '_' || lines.back().back() == ' ' || piece.size() <= 2)) {
      lines.back() += piece;
    } else {
      lines.push_back(piece);
    }
  }
  for (auto& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

Canvas paintArt(const ArtEntry& entry, int frame) {
  Canvas canvas(entry.width * ART_SCALE, entry.height * ART_SCALE);
  paintShape(canvas, entry, frame);
  // A frame stays see-through: what it is drawn over shows.
  if (entry.category == ArtCategory::Frame) return canvas;
  paintLabel(canvas, entry.label);
  if (frame > 0) paintFrameMarks(canvas, entry, frame);
  return canvas;
}

Canvas paintFrameMarker(int frame) {
  constexpr int scale = 2;
  const std::string text = std::to_string(frame);
  Canvas canvas(BitmapFont::textWidth(text, scale) + 4 * scale, BitmapFont::LINE_HEIGHT * scale + 2 * scale);
  canvas.fillRect(0, 0, canvas.width(), canvas.height(), BLACK);
  canvas.drawText(2 * scale, scale, text, YELLOW, scale);
  return canvas;
}

Canvas paintPartsMarker(const ArtEntry& entry) {
  const int size = std::max(4, std::min(entry.width, entry.height) * ART_SCALE / 4);
  Canvas canvas(size, size);
  const Rgba light = mix(fromRgb(entry.colour), WHITE, 0.6);
  canvas.fillEllipse(size / 2.0, size / 2.0, size / 2.0, size / 2.0, light);
  canvas.fillEllipse(size / 2.0, size / 2.0, size / 5.0, size / 5.0, YELLOW);
  return canvas;
}

Canvas paintLaunchPicture() {
  Canvas canvas(640, 240);
  const Rgba panel{40, 24, 48, 255};
  canvas.fillRect(0, 0, canvas.width(), canvas.height(), panel);
  canvas.strokeRect(6, 6, canvas.width() - 12, canvas.height() - 12, 3, Rgba{150, 40, 40, 255});
  const std::string title = "ASHEN TD2";
  const int titleScale = 8;
  shadowedText(canvas, (canvas.width() - BitmapFont::textWidth(title, titleScale)) / 2, 56, title,
               Rgba{230, 70, 50, 255}, titleScale);
  const std::string loading = "loading...";
  shadowedText(canvas, (canvas.width() - BitmapFont::textWidth(loading, 3)) / 2, 170, loading, WHITE, 3);
  return canvas;
}

}  // namespace tools::atlasgen
