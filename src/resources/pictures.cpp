// The name of every picture and the drawing behind it; each is drawn once, on first use.
#include "resources/pictures.h"

#include <functional>
#include <memory>
#include <unordered_map>

#include "resources/artwork.h"
#include "resources/picture_cache.h"

namespace res {

namespace {

// Maps names to drawing functions and holds the results, one slot for each scale from 1 to 4.
// Lookups go through TheRegistry, which fills the table on the first call without drawing
// anything. Find fills a slot when it is first asked for, from the cache file if ReadCachedPicture
// accepts it, else by drawing and then writing the file. KeepOnly empties slots, which are filled
// again on demand. Nothing here locks, so calls must stay on one thread.
constexpr int kScales = 4;
// Set by Find just around a draw call, because the drawing functions take no scale argument; 1 at
// other times.
int drawingScale = 1;

// Index scale - 1 belongs to a scale, so scale 2 uses slot 1. `drawn` marks a filled slot, also
// when the pixels came from the cache file.
struct Entry {
  std::string name;
  std::function<Picture()> draw;
  bool drawn[kScales] = {};
  Picture picture[kScales];
};

class Registry {
 public:
  // Names must be registered in upper case, since Find folds its argument before the lookup. The
  // card lambdas copy suit and value because they run after the loops have ended; suit 1 with
  // value 10 becomes "K1A".
  Registry() {
    using namespace art;
    // Cards: "K", suit 1..4, value as one hex digit 1 (ace) .. D (king).
    for (int suit = 1; suit <= 4; ++suit)
      for (int value = 1; value <= 13; ++value)
        Add(std::string{'K', char('0' + suit), "123456789ABCD"[value - 1]},
            [=] { return Card(Suit(suit), value); });
    Add("KLE", EmptyCard);
    Add("KREUZ", Cross);
    Add("C", SevenBadge);
    Add("P", PrimeBadge);
    Add("SPS", ShotGlassBadge);
    Add("GRN", [] { return TablePattern(Tile::Green); });
    Add("HIG", [] { return TablePattern(Tile::Sand); });
    Add("ROT", [] { return TablePattern(Tile::Salmon); });
    Add("BRAUN", ArrowCursor);
    Add("HAND", HandCursor);
    Add("MAINICON", [] { return Icon(256); });
    Add("MAINICON48", [] { return Icon(48); });
    Add("MAINICON32", [] { return Icon(32); });
    Add("MAINICON16", [] { return Icon(16); });
    Add("IMAGE1", TitleIcon);
    Add("AUS", CloseButton);
    Add("MINI", MinimizeButton);
    Add("IMAGE2", Rules);
    Add("IMAGE3", Aces);
    Add("KLU", Logo);
    Add("LT", Dot);
    // The small faces comment the score on the sand cloth; each result face lies on its panel's cloth.
    const Rgb yellow = Hex(0xF8D030);
    // TileMean is called inside the lambda, so the cloth's colour is not worked out until the face
    // is drawn.
    Add("NORMAL", [] { return Face(Mood::Winking, Hex(0x7CC85A), TileMean(Tile::Sand), 35, 35); });
    Add("ZUNGE", [] { return Face(Mood::TongueOut, Hex(0xE4483C), TileMean(Tile::Sand), 35, 35); });
    Add("GRINSEN", [] { return Face(Mood::Grinning, Hex(0x5A96E6), TileMean(Tile::Sand), 35, 34); });
    // `yellow` is a local of the constructor, hence the capture by copy.
    Add("LACHEN", [=] { return Face(Mood::Laughing, yellow, TileMean(Tile::Sand), 35, 34); });
    Add("TRAURIG", [] { return Face(Mood::Sad, Hex(0xE2C8A0), TileMean(Tile::Sand), 35, 34); });
    Add("SMIL", [=] { return Face(Mood::Laughing, yellow, TileMean(Tile::Green), 96, 95); });
    Add("WEIN", [=] { return Face(Mood::Crying, yellow, TileMean(Tile::Salmon), 96, 95); });
    Add("GLEICH", [=] { return Face(Mood::Winking, yellow, TileMean(Tile::Sand), 96, 95); });
  }

  // The returned pointer leads to the slot itself. Later lookups do not move it, but KeepOnly for
  // another scale empties the picture behind it, so callers must look it up again after that.
  const Picture* Find(std::string_view name, int scale) {
    if (scale < 1 || scale > kScales) return nullptr;
    std::string key(name);
    for (char& ch : key)
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    const auto it = byName_.find(key);
    if (it == byName_.end()) return nullptr;
    Entry& e = *it->second;
    Picture& p = e.picture[scale - 1];
    if (!e.drawn[scale - 1]) {
      if (!ReadCachedPicture(e.name, scale, p)) {
        drawingScale = scale;
        p = e.draw();
        drawingScale = 1;
        // The result can be ignored: the picture is already in memory, and without a file it is
        // drawn again next run.
        WriteCachedPicture(e.name, scale, p);
      }
      e.drawn[scale - 1] = true;
    }
    return &p;
  }

  // A scale outside 1 to 4 matches no slot, so everything is released. Assigning a fresh Picture
  // frees the pixels, where clear() would keep their capacity.
  void KeepOnly(int scale) {
    for (auto& e : entries_)
      for (int i = 0; i < kScales; ++i)
        if (i != scale - 1 && e->drawn[i]) {
          e->picture[i] = Picture{};
          e->drawn[i] = false;
        }
  }

  std::size_t BytesAt(int scale) const {
    std::size_t bytes = 0;
    if (scale < 1 || scale > kScales) return 0;
    for (const auto& e : entries_)
      if (e->drawn[scale - 1]) bytes += e->picture[scale - 1].pixels.capacity() * sizeof(std::uint32_t);
    return bytes;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e->name);
    return names;
  }

 private:
  // The entry copies the name before the map takes it. Names must be unique: a repeated one would
  // redirect the lookup while both entries stayed in Names().
  void Add(std::string name, std::function<Picture()> draw) {
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->name = name;
    entries_.back()->draw = std::move(draw);
    byName_[std::move(name)] = entries_.back().get();
  }

  // Owns the entries. They are held by pointer so that growth of the vector leaves their addresses
  // alone, which byName_ relies on.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byName_;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const Picture* FindPicture(std::string_view name, int scale) { return TheRegistry().Find(name, scale); }

int DrawingScale() { return drawingScale; }

void KeepOnlyScale(int scale) { TheRegistry().KeepOnly(scale); }

std::size_t PictureBytesAt(int scale) { return TheRegistry().BytesAt(scale); }

std::vector<std::string> PictureNames() { return TheRegistry().Names(); }

}  // namespace res
