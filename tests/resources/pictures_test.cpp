// Tests of the drawn pictures: the catalogue of names and sizes, the key-colour rules the
// window relies on, seamless tiles, cursor hot spots, icons, cards told apart and lettered, and a contact
// sheet of every picture to look at.
// Sections: the catalogue, colours, tiles, cursors and icons, cards, the contact sheet.
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "resources/canvas.h"
#include "resources/load.h"

namespace {

using res::FindPicture;
using res::Picture;

enum class Kind { Opaque, Keyed, Alpha };

struct Expected {
  std::string name;
  int width, height;
  Kind kind;
  std::uint32_t key = 0;  // keyed pictures: the colour the window leaves out
  int holes = 0;          // keyed pictures: see-through places the figure encloses by design
};

constexpr std::uint32_t kMagenta = 0xFFFF00FF, kWhiteKey = 0xFFFFFFFF, kGreenKey = 0xFF00FF00;

std::vector<Expected> Catalogue() {
  std::vector<Expected> c;
  for (int suit = 1; suit <= 4; ++suit)
    for (int value = 1; value <= 13; ++value)
      c.push_back(
          {std::string{'K', char('0' + suit), "123456789ABCD"[value - 1]}, 62, 83, Kind::Keyed, kMagenta});
  const std::vector<Expected> rest = {
      {"KLE", 62, 83, Kind::Keyed, kMagenta},
      {"KREUZ", 33, 34, Kind::Opaque},
      {"C", 62, 58, Kind::Opaque},
      {"P", 62, 58, Kind::Opaque},
      {"SPS", 62, 58, Kind::Opaque},
      {"GRN", 100, 100, Kind::Opaque},
      {"HIG", 100, 100, Kind::Opaque},
      {"ROT", 100, 100, Kind::Opaque},
      {"BRAUN", 32, 32, Kind::Alpha},
      {"HAND", 32, 32, Kind::Alpha},
      {"MAINICON", 256, 256, Kind::Alpha},
      {"MAINICON48", 48, 48, Kind::Alpha},
      {"MAINICON32", 32, 32, Kind::Alpha},
      {"MAINICON16", 16, 16, Kind::Alpha},
      {"IMAGE1", 32, 32, Kind::Opaque},
      {"AUS", 25, 25, Kind::Keyed, kMagenta},
      {"MINI", 25, 25, Kind::Keyed, kMagenta},
      {"IMAGE2", 214, 253, Kind::Opaque},
      {"IMAGE3", 251, 83, Kind::Keyed, kWhiteKey},
      {"KLU", 302, 115, Kind::Keyed, kGreenKey, 1},  // the O's counter
      {"LT", 5, 5, Kind::Opaque},
      {"NORMAL", 35, 35, Kind::Keyed, kMagenta},
      {"ZUNGE", 35, 35, Kind::Keyed, kMagenta},
      {"GRINSEN", 35, 34, Kind::Keyed, kMagenta},
      {"LACHEN", 35, 34, Kind::Keyed, kMagenta},
      {"TRAURIG", 35, 34, Kind::Keyed, kMagenta},
      {"SMIL", 96, 95, Kind::Keyed, kMagenta},
      {"WEIN", 96, 95, Kind::Keyed, kMagenta},
      {"GLEICH", 96, 95, Kind::Keyed, kMagenta},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

std::vector<Expected> OfKind(Kind kind) {
  std::vector<Expected> out;
  for (const Expected& e : Catalogue())
    if (e.kind == kind) out.push_back(e);
  return out;
}

// By view: a string made for the call would be a temporary the returned reference seems to hang on
// (GCC 14's -Wdangling-reference), though it refers to the catalogue's picture.
const Picture& Get(std::string_view name) {
  const Picture* p = FindPicture(name);
  if (!p) ADD_FAILURE() << name << " missing";
  static const Picture empty;
  return p ? *p : empty;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

int Channel(std::uint32_t p, int shift) { return int((p >> shift) & 255); }
int Distance(std::uint32_t a, std::uint32_t b) {
  return std::max({std::abs(Channel(a, 16) - Channel(b, 16)), std::abs(Channel(a, 8) - Channel(b, 8)),
                   std::abs(Channel(a, 0) - Channel(b, 0))});
}
std::uint32_t Key(const Picture& p) { return p.At(0, p.height - 1); }

// ---- the catalogue

TEST(PictureCatalogue, NamesSizesAndKindsMatchInAnyCase) {
  const std::vector<Expected> catalogue = Catalogue();
  std::set<std::string> expected;
  for (const Expected& e : catalogue) expected.insert(e.name);
  const std::vector<std::string> names = res::PictureNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size()) << "a name is listed twice";

  for (const Expected& e : catalogue) {
    SCOPED_TRACE(e.name);
    const Picture* upper = FindPicture(e.name);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(FindPicture(Lower(e.name)), upper);
    std::string mixed = e.name;
    mixed[0] = char(std::tolower(static_cast<unsigned char>(mixed[0])));
    EXPECT_EQ(FindPicture(mixed), upper);
    EXPECT_EQ(upper->width, e.width);
    EXPECT_EQ(upper->height, e.height);
    EXPECT_EQ(upper->pixels.size(), std::size_t(e.width) * std::size_t(e.height));
    EXPECT_EQ(upper->alpha, e.kind == Kind::Alpha);

    // The window's route: the name in its own case, into a bitmap of the same size and colours
    // (a bitmap is opaque; cursors and icons keep their alpha by another route).
    TBitmap bm;
    ASSERT_TRUE(LoadBitmap(bm, Lower(e.name)));
    EXPECT_EQ(bm.Width(), e.width);
    EXPECT_EQ(bm.Height(), e.height);
    EXPECT_TRUE(std::equal(upper->pixels.begin(), upper->pixels.end(), bm.Pixels(),
                           [](std::uint32_t a, std::uint32_t b) { return (a | 0xFF000000u) == b; }));
  }
}

TEST(PictureCatalogue, UnknownNamesGiveNothing) {
  for (const char* name :
       {"", "K", "K10", "K1E", "K50", "K01", "K11 ", " K11", "KARTE", "MAINICON64", "IMAGE4"})
    EXPECT_EQ(FindPicture(name), nullptr) << '"' << name << '"';
}

// ---- colours

TEST(PictureColours, AllButCursorsAndIconsAreOpaqueEverywhere) {
  for (const Expected& e : Catalogue()) {
    if (e.kind == Kind::Alpha) continue;
    const Picture& p = Get(e.name);
    const auto translucent =
        std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t v) { return (v >> 24) != 0xFF; });
    EXPECT_EQ(translucent, 0) << e.name;
  }
}

// Key pixels that cannot be reached from the picture's edge through other key pixels, counted as
// separate enclosed places. Diagonal steps count: where two outlines meet, the narrow gap between
// them may run from pixel to pixel only corner to corner, and still belongs to the outside.
int EnclosedKeyPlaces(const Picture& p, std::uint32_t key) {
  std::vector<char> seen(p.pixels.size(), 0);
  std::vector<std::pair<int, int>> todo;
  auto fill = [&](int x0, int y0) {
    todo.assign(1, {x0, y0});
    seen[std::size_t(y0) * std::size_t(p.width) + std::size_t(x0)] = 1;
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
          const std::size_t i = std::size_t(ny) * std::size_t(p.width) + std::size_t(nx);
          if (!seen[i] && p.pixels[i] == key) seen[i] = 1, todo.push_back({nx, ny});
        }
    }
  };
  auto unseenKey = [&](int x, int y) {
    const std::size_t i = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
    return !seen[i] && p.pixels[i] == key;
  };
  for (int x = 0; x < p.width; ++x)
    for (int y : {0, p.height - 1})
      if (unseenKey(x, y)) fill(x, y);
  for (int y = 0; y < p.height; ++y)
    for (int x : {0, p.width - 1})
      if (unseenKey(x, y)) fill(x, y);
  int places = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (unseenKey(x, y)) fill(x, y), ++places;
  return places;
}

TEST(PictureColours, KeyedPicturesHaveTheKeyRoundTheOutsideOnly) {
  for (const Expected& e : OfKind(Kind::Keyed)) {
    SCOPED_TRACE(e.name);
    const Picture& p = Get(e.name);
    const std::uint32_t key = Key(p);
    EXPECT_EQ(key, e.key) << "the bottom-left pixel is the key";
    // A key pixel inside the figure would be a hole the table shows through.
    EXPECT_EQ(EnclosedKeyPlaces(p, key), e.holes);
    EXPECT_EQ(p.At(0, 0), key);
    EXPECT_EQ(p.At(p.width - 1, 0), key);
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), key);
    // The middle third is mostly picture, not surround.
    int keyed = 0, all = 0;
    for (int y = p.height / 3; y < 2 * p.height / 3; ++y)
      for (int x = p.width / 3; x < 2 * p.width / 3; ++x, ++all) keyed += p.At(x, y) == key;
    EXPECT_LT(keyed * 2, all);
  }
}

TEST(PictureColours, NoKeyColouredHaloAroundShapes) {
  // The window drops only exact key pixels; an edge blended towards the key would show as a fringe.
  // The aces' key is white next to off-white faces, so they are left to the next test.
  for (const Expected& e : OfKind(Kind::Keyed)) {
    if (e.name == "IMAGE3") continue;
    SCOPED_TRACE(e.name);
    const Picture& p = Get(e.name);
    const std::uint32_t key = Key(p);
    int halo = 0;
    for (int y = 1; y + 1 < p.height; ++y)
      for (int x = 1; x + 1 < p.width; ++x) {
        const std::uint32_t v = p.At(x, y);
        const bool besideKey =
            p.At(x - 1, y) == key || p.At(x + 1, y) == key || p.At(x, y - 1) == key || p.At(x, y + 1) == key;
        if (v != key && besideKey && Distance(v, key) < 64) ++halo;
      }
    EXPECT_EQ(halo, 0);
  }
}

TEST(PictureColours, CardShapesHoldNoKeyPixelOutsideTheirRoundedCorners) {
  struct Shape {
    std::string name;
    int left;  // cards sit at x = left, 62 x 83
  };
  std::vector<Shape> shapes;
  for (const Expected& e : Catalogue())
    if (e.width == 62 && e.height == 83) shapes.push_back({e.name, 0});
  for (int i = 0; i < 4; ++i) shapes.push_back({"IMAGE3", i * 63});

  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name + " at " + std::to_string(s.left));
    const Picture& p = Get(s.name);
    const std::uint32_t key = Key(p);
    int stray = 0;
    for (int y = 0; y < 83; ++y)
      for (int x = 0; x < 62; ++x) {
        const bool corner = (x < 5 || x >= 57) && (y < 5 || y >= 78);
        if (!corner && p.At(s.left + x, y) == key) ++stray;
      }
    EXPECT_EQ(stray, 0);
  }
}

TEST(PictureColours, RulesTextFitsInsideTheCreamGround) {
  const Picture& p = Get("IMAGE2");
  const std::uint32_t ground = p.At(0, 0);
  int ink = 0, touching = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool dark = Distance(p.At(x, y), ground) > 100;
      ink += dark;
      if (x < 3 || y < 3 || x >= p.width - 3 || y >= p.height - 3) touching += p.At(x, y) != ground;
    }
  EXPECT_EQ(touching, 0);
  EXPECT_GT(ink, 2000) << "the rules text is missing";
}

// ---- tiles

TEST(Tiles, RepeatWithoutSeamsAndAreSmoothlyMottled) {
  for (const char* name : {"GRN", "HIG", "ROT"}) {
    SCOPED_TRACE(name);
    const Picture& p = Get(name);
    ASSERT_EQ(p.width, 100);
    ASSERT_EQ(p.height, 100);
    // Mean difference between column a and b (or row a and b).
    auto columns = [&p](int a, int b) {
      double d = 0;
      for (int y = 0; y < 100; ++y) d += Distance(p.At(a, y), p.At(b, y));
      return d / 100;
    };
    auto rows = [&p](int a, int b) {
      double d = 0;
      for (int x = 0; x < 100; ++x) d += Distance(p.At(x, a), p.At(x, b));
      return d / 100;
    };
    double innerColumns = 0, innerRows = 0, meanStep = 0;
    for (int i = 0; i + 1 < 100; ++i) {
      innerColumns = std::max(innerColumns, columns(i, i + 1));
      innerRows = std::max(innerRows, rows(i, i + 1));
      meanStep += columns(i, i + 1) / 99;
    }
    EXPECT_LE(columns(99, 0), innerColumns);
    EXPECT_LE(rows(99, 0), innerRows);

    // Mottled: clearly varying over the tile, yet neighbours close (not random pixels).
    int lo = 255, hi = 0;
    for (std::uint32_t v : p.pixels) lo = std::min(lo, Channel(v, 8)), hi = std::max(hi, Channel(v, 8));
    EXPECT_GE(hi - lo, 15);
    EXPECT_LT(meanStep, (hi - lo) / 6.0);
  }
}

// ---- cursors and icons

TEST(Cursors, HotSpotsSitOnTheDrawnTip) {
  struct Case {
    const char* name;
    int x, y;
  };
  for (const Case& c : {Case{"BRAUN", 0, 0}, Case{"HAND", 12, 1}}) {
    SCOPED_TRACE(c.name);
    const Picture& p = Get(c.name);
    EXPECT_EQ(p.hotX, c.x);
    EXPECT_EQ(p.hotY, c.y);
    EXPECT_GE(p.At(c.x, c.y) >> 24, 0x80u) << "nothing drawn at the hot spot";
    EXPECT_EQ(p.At(31, 31) >> 24, 0u) << "the cursor should not fill its box";
    // A dark outline so the cursor shows on light ground.
    const auto dark = std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t v) {
      return (v >> 24) >= 0xC0 && std::max({Channel(v, 16), Channel(v, 8), Channel(v, 0)}) < 80;
    });
    EXPECT_GT(dark, 20);
  }
}

TEST(Icons, EverySizeIsARoundedSquareWithTheSpade) {
  for (const char* name : {"MAINICON", "MAINICON48", "MAINICON32", "MAINICON16"}) {
    SCOPED_TRACE(name);
    const Picture& p = Get(name);
    EXPECT_EQ(p.width, p.height);
    EXPECT_EQ(p.At(0, 0) >> 24, 0u) << "corners are cut round";
    // The spade's dark stem just above the bottom edge, the green square beside it.
    const std::uint32_t stem = p.At(p.width / 2, p.height * 7 / 8);
    const std::uint32_t green = p.At(p.width / 8, p.height * 7 / 8);
    EXPECT_EQ(stem >> 24, 0xFFu);
    EXPECT_LT(std::max({Channel(stem, 16), Channel(stem, 8), Channel(stem, 0)}), 80);
    EXPECT_GT(Channel(green, 8), Channel(green, 16) + 20);
  }
}

TEST(Icons, TitleBarIconIsTheSmallIconOnTheTitleBarColour) {
  const Picture& icon = Get("MAINICON32");
  const Picture& title = Get("IMAGE1");
  const int bar[3] = {128, 64, 64};
  int worst = 0;
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    const std::uint32_t v = icon.pixels[i];
    const int a = int(v >> 24);
    for (int c = 0; c < 3; ++c) {
      const int straight = Channel(v, 16 - 8 * c);
      const int over = (straight * a + bar[c] * (255 - a) + 127) / 255;
      worst = std::max(worst, std::abs(over - Channel(title.pixels[i], 16 - 8 * c)));
    }
  }
  // A premultiplied icon (or a translucent one written as opaque) would be far off at its edges.
  EXPECT_LE(worst, 2);
}

// ---- cards

// The suit colours: clubs blue, diamonds orange, spades green, hearts red.
int NearestSuit(std::uint32_t v) {
  constexpr std::array<std::uint32_t, 4> kInks = {0x1A4CBE, 0xDC6400, 0x007A36, 0xCC1423};
  int best = 0;
  for (int s = 1; s < 4; ++s)
    if (Distance(v, kInks[std::size_t(s)]) < Distance(v, kInks[std::size_t(best)])) best = s;
  return best + 1;
}

std::string CardName(int suit, int value) { return {'K', char('0' + suit), "123456789ABCD"[value - 1]}; }

TEST(Cards, InkIsInTheSuitColour) {
  for (int suit = 1; suit <= 4; ++suit)
    for (int value = 1; value <= 13; ++value) {
      const Picture& p = Get(CardName(suit, value));
      const std::uint32_t key = Key(p);
      int own = 0, strong = 0;
      for (std::uint32_t v : p.pixels) {
        const int hi = std::max({Channel(v, 16), Channel(v, 8), Channel(v, 0)});
        const int lo = std::min({Channel(v, 16), Channel(v, 8), Channel(v, 0)});
        if (v == key || hi - lo < 120) continue;
        ++strong;
        own += NearestSuit(v) == suit;
      }
      EXPECT_GT(strong, 60) << CardName(suit, value) << " has hardly any ink";
      EXPECT_GT(own * 10, strong * 9) << CardName(suit, value);
    }
}

TEST(Cards, CornerAndMiddleTellEveryValueApart) {
  // Pixels that differ clearly between two cards within a region.
  auto differing = [](const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Distance(a.At(x, y), b.At(x, y)) > 60;
    return n;
  };
  for (int suit = 1; suit <= 4; ++suit)
    for (int a = 1; a <= 13; ++a)
      for (int b = a + 1; b <= 13; ++b) {
        const Picture& pa = Get(CardName(suit, a));
        const Picture& pb = Get(CardName(suit, b));
        SCOPED_TRACE(CardName(suit, a) + " vs " + CardName(suit, b));
        EXPECT_GE(differing(pa, pb, 0, 0, 15, 18), 8) << "top-left value";
        EXPECT_GE(differing(pa, pb, 47, 65, 62, 83), 8) << "bottom-right value";
        EXPECT_GE(differing(pa, pb, 15, 5, 47, 78), 20) << "middle";
      }
  // Same value, different suit: the pip shape differs too, not only its colour.
  auto shape = [](const Picture& p, int x, int y) {
    const int lum = Channel(p.At(x, y), 16) + Channel(p.At(x, y), 8) + Channel(p.At(x, y), 0);
    return lum < 450;
  };
  for (int s = 1; s <= 4; ++s)
    for (int t = s + 1; t <= 4; ++t) {
      const Picture& a = Get(CardName(s, 1));
      const Picture& b = Get(CardName(t, 1));
      int n = 0;
      for (int y = 20; y < 63; ++y)
        for (int x = 12; x < 50; ++x) n += shape(a, x, y) != shape(b, x, y);
      EXPECT_GT(n, 60) << "aces of suits " << s << " and " << t;
    }
}

TEST(Cards, CourtCornersReadTheGermanLetters) {
  // Where the top-left value covers the card more than half, between the border and the pip.
  auto mask = [](const Picture& p) {
    auto lum = [&](int x, int y) {
      return Channel(p.At(x, y), 16) + Channel(p.At(x, y), 8) + Channel(p.At(x, y), 0);
    };
    int ink = 765;
    const int face = lum(14, 3);
    for (int y = 2; y < 18; ++y)
      for (int x = 2; x < 15; ++x) ink = std::min(ink, lum(x, y));
    std::vector<bool> m;
    for (int y = 2; y < 18; ++y)
      for (int x = 2; x < 15; ++x) m.push_back(2 * (face - lum(x, y)) > face - ink);
    return m;
  };
  // A letter in the corner's font and place, black on white.
  auto letter = [&](const std::string& text) {
    res::Canvas c(62, 83);
    res::SetColor(c.cr(), res::kWhite);
    cairo_paint(c.cr());
    res::SetColor(c.cr(), res::kBlack);
    res::UseFont(c.cr(), res::Font::SansBold, 14);
    res::ShowCentred(c.cr(), text, 7.5, 10);
    return mask(c.Opaque());
  };
  const std::string letters[] = {"B", "D", "K", "Q"};
  for (int suit = 1; suit <= 4; ++suit)
    for (auto [value, want] : {std::pair{11, "B"}, {12, "D"}, {13, "K"}}) {
      const std::vector<bool> card = mask(Get(CardName(suit, value)));
      for (const std::string& l : letters) {
        const std::vector<bool> ref = letter(l);
        int off = 0;
        for (std::size_t i = 0; i < ref.size(); ++i) off += ref[i] != card[i];
        SCOPED_TRACE(CardName(suit, value) + " against " + l);
        if (l == want)
          EXPECT_LE(off, 2);
        else
          EXPECT_GT(off, 8);
      }
    }
}

// ---- the contact sheet

// Every picture at 200 % with its name below, keyed ones with their key left out and translucent
// ones blended, as the window shows them; written as artefacts/contact_sheet.png in the build folder,
// for looking the artwork over.
TEST(ContactSheet, ShowsEveryPictureTwiceAsLargeAndIsWritten) {
  constexpr int kScale = 2, kGap = 10, kLabel = 16, kWidth = 1400;
  constexpr std::uint32_t kGround = 0xFFB8B8B0;
  struct Cell {
    const Expected* entry;
    int x, y;
  };
  const std::vector<Expected> catalogue = Catalogue();
  TBitmap sheet;
  TCanvas& canvas = sheet.Canvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.SetHeight(12);
  canvas.Font.SetColor(clBlack);
  std::vector<Cell> cells;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const Expected& e : catalogue) {
    const int w = std::max(e.width * kScale, canvas.TextWidth(e.name)), h = e.height * kScale + kLabel;
    if (x + w + kGap > kWidth) x = kGap, y += rowHeight + kGap, rowHeight = 0;
    cells.push_back({&e, x, y});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  const int height = y + rowHeight + kGap;

  sheet.SetSize(kWidth, height);
  std::fill(sheet.Pixels(), sheet.Pixels() + std::size_t(kWidth) * std::size_t(height), kGround);
  auto blend = [](std::uint32_t over, std::uint32_t under) {
    const int a = int(over >> 24);
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0})
      out |= std::uint32_t((Channel(over, shift) * a + Channel(under, shift) * (255 - a) + 127) / 255)
             << shift;
    return out;
  };
  for (const Cell& c : cells) {
    const Picture& p = Get(c.entry->name);
    const std::uint32_t key = Key(p);
    for (int py = 0; py < p.height * kScale; ++py)
      for (int px = 0; px < p.width * kScale; ++px) {
        const std::uint32_t v = p.At(px / kScale, py / kScale);
        if (c.entry->kind == Kind::Keyed && v == key) continue;
        std::uint32_t& dst =
            sheet.Pixels()[std::size_t(c.y + py) * std::size_t(kWidth) + std::size_t(c.x + px)];
        dst = blend(v, dst);
      }
    canvas.TextOut(c.x, c.y + p.height * kScale + 1, c.entry->name);
  }

  // The sheet really holds the pictures: each opaque one's top-left pixel starts its cell.
  for (const Cell& c : cells) {
    if (c.entry->kind != Kind::Opaque) continue;
    EXPECT_EQ(sheet.PixelAt(c.x, c.y), Get(c.entry->name).At(0, 0)) << c.entry->name;
  }

  const std::filesystem::path dir = KOLU_ARTEFACTS;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = (dir / "contact_sheet.png").string();
  ASSERT_TRUE(plat::WritePng(path, sheet.Pixels(), kWidth, height)) << path;
  EXPECT_GT(std::filesystem::file_size(path, ec), std::uintmax_t(kWidth) * std::uintmax_t(height));
  std::printf("contact sheet: %s\n", std::filesystem::absolute(path).string().c_str());
}

}  // namespace
