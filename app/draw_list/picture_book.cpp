/*
 * Turns the pictures.json text into lists of shapes, and works out the colours a fighter wears.
 * Loading fills a set of maps held by the book: finished pictures, kit colours per fighter model,
 * the kit colour each clothing material stands for, and poses per move. The queries only read
 * those maps, so they find nothing until a load has run. Portraits are one shared description
 * parsed once per fighter with that fighter's own colours, initials and number, so they end up as
 * ordinary pictures. The parsing helpers return false and pass an error text upwards, each level
 * putting its part of the path in front.
 */
#include "draw_list/picture_book.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/text_format.h"
#include "progression/character_info.h"

namespace brawlnova {

using nlohmann::json;

namespace {

// Clamps before scaling, so the result fits a byte whatever number the file holds; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Reads two hex digits per channel after the '#'. For "#ff8000" the loop runs with i = 0, 2 and 4
// and gives 255, 128 and 0; the alpha keeps its starting 255 unless a fourth pair follows. The
// output is written only on success, which lets ParseColor go on to try the text as a kit colour
// name.
bool ParseHex(const std::string& s, DrawColor& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    const std::string byte = s.substr(i + 1, 2);
    char* end = nullptr;
    const unsigned long n = std::strtoul(byte.c_str(), &end, 16);
    // Parsing has to stop exactly after both characters, so a pair such as "1g" is refused instead
    // of being read as 1.
    if (end != byte.c_str() + 2) return false;
    v[i / 2] = static_cast<unsigned>(n);
  }
  out = DrawColor{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                  static_cast<std::uint8_t>(v[3])};
  return true;
}

// Reads the colour of a shape: "#rrggbb[aa]", [r, g, b(, a)] in 0..1, "tint",
// "tint-dark", "tint-light", or a kit colour name when `kit` is given.
bool ParseColor(const json& value, Shape& shape, const std::map<std::string, DrawColor>* kit, std::string& error) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    for (const json& c : value) {
      if (!c.is_number()) {
        error = "a colour's channels are numbers";
        return false;
      }
    }
    shape.color = DrawColor{Channel(value[0].get<double>()), Channel(value[1].get<double>()),
                            Channel(value[2].get<double>()), value.size() == 4 ? Channel(value[3].get<double>()) : std::uint8_t{255}};
    return true;
  }
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    // The three tint words set only the tint and leave the colour as it was; ShapeColor works out
    // the final colour later from the tint it is given. They are tested before the kit names, so a
    // shape can't reach a kit colour that is called "tint".
    if (s == "tint") shape.tint = Shape::Tint::Tint;
    else if (s == "tint-dark") shape.tint = Shape::Tint::Dark;
    else if (s == "tint-light") shape.tint = Shape::Tint::Light;
    else if (ParseHex(s, shape.color)) return true;
    else if (kit && kit->count(s)) shape.color = kit->at(s);
    else {
      error = "unknown colour \"" + s + "\"";
      return false;
    }
    return true;
  }
  error = "a colour is \"#rrggbb\", a name or [r, g, b]";
  return false;
}

// A number a float holds (a larger one would not convert).
bool IsFloat(const json& v) { return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max(); }

// Succeeds only for an array of exactly `count` numbers. After a failure `out` may hold part of
// the list, so callers use it only when the result is true.
bool Numbers(const json& value, size_t count, std::vector<float>& out) {
  if (!value.is_array() || value.size() != count) return false;
  out.clear();
  for (const json& v : value) {
    if (!IsFloat(v)) return false;
    out.push_back(v.get<float>());
  }
  return true;
}

// An optional member of a shape: absent gives the fallback, a value of another
// type fails with the member's name (".radius: expected a number").
bool OptionalFloat(const json& node, const char* key, float fallback, float& out, std::string& error) {
  auto it = node.find(key);
  if (it == node.end()) return out = fallback, true;
  if (!IsFloat(*it)) return error = std::string(".") + key + ": expected a number", false;
  out = it->get<float>();
  return true;
}

bool OptionalBool(const json& node, const char* key, bool fallback, bool& out, std::string& error) {
  auto it = node.find(key);
  if (it == node.end()) return out = fallback, true;
  if (!it->is_boolean()) return error = std::string(".") + key + ": expected true or false", false;
  out = it->get<bool>();
  return true;
}

// One shape of a description; `fields` fills "{initials}" and "{number}" in texts.
// An error starts with the member it is about (".radius: ...") or with ": ".
bool ParseShape(const json& node, Shape& shape, const std::map<std::string, DrawColor>* kit,
                const std::map<std::string, std::string>& fields, std::string& error) {
  // The member lookups below need an object, so anything else is turned away first.
  if (!node.is_object()) {
    error = ": a shape is an object";
    return false;
  }
  std::vector<float> n;
  // The first member found in this order decides the kind: a shape with both "rect" and "circle"
  // is read as a rect and its "circle" is ignored.
  if (node.contains("rect")) {
    if (!Numbers(node["rect"], 4, n)) return error = ": \"rect\" is [x, y, w, h]", false;
    shape.kind = Shape::Kind::Rect;
    shape.rect = {n[0], n[1], n[2], n[3]};
    if (!OptionalFloat(node, "radius", 0.0f, shape.radius, error)) return false;
  } else if (node.contains("circle")) {
    if (!Numbers(node["circle"], 3, n)) return error = ": \"circle\" is [x, y, radius]", false;
    shape.kind = Shape::Kind::Circle;
    shape.center = {n[0], n[1]};
    shape.radius = n[2];
  } else if (node.contains("poly")) {
    const json& pts = node["poly"];
    if (!pts.is_array() || pts.size() < 3) return error = ": \"poly\" has at least three points", false;
    shape.kind = Shape::Kind::Polygon;
    for (const json& p : pts) {
      if (!Numbers(p, 2, n)) return error = ": a point is [x, y]", false;
      shape.points.push_back({n[0], n[1]});
    }
  } else if (node.contains("line")) {
    if (!Numbers(node["line"], 4, n)) return error = ": \"line\" is [x0, y0, x1, y1]", false;
    shape.kind = Shape::Kind::Line;
    shape.points = {{n[0], n[1]}, {n[2], n[3]}};
    if (!OptionalFloat(node, "width", 0.02f, shape.width, error)) return false;
  } else if (node.contains("text")) {
    // An absent "box" becomes a null value, which Numbers refuses because it is not an array, so
    // one test covers both a missing and a malformed box.
    if (!node["text"].is_string() || !Numbers(node.value("box", json()), 4, n))
      return error = ": a text shape has \"text\" and \"box\": [x, y, w, h]", false;
    shape.kind = Shape::Kind::Text;
    shape.text = node["text"].get<std::string>();
    // Plain pictures come with an empty field map, so their texts keep any braces as written.
    for (const auto& [key, value] : fields) shape.text = ReplaceAll(shape.text, key, value);
    shape.rect = {n[0], n[1], n[2], n[3]};
    if (!OptionalBool(node, "bold", true, shape.bold, error)) return false;
  } else {
    error = ": a shape is a rect, circle, poly, line or text";
    return false;
  }
  // The members from here on apply to every kind of shape. A shape without a colour is white.
  if (!OptionalBool(node, "square", false, shape.square, error)) return false;
  if (!ParseColor(node.value("color", json("#ffffff")), shape, kit, error)) return error = ".color: " + error, false;
  return true;
}

// Puts the index of the failing shape in front of its error. A bad radius in the third shape of a
// picture "ball" grows from ".radius: expected a number" to "[2].radius: ...", and Load completes
// it to "pictures.json: pictures.ball[2].radius: ...". Shapes before the bad one are already in
// `out`, so callers drop the list on failure.
bool ParseShapes(const json& list, std::vector<Shape>& out, const std::map<std::string, DrawColor>* kit,
                 const std::map<std::string, std::string>& fields, std::string& error) {
  if (!list.is_array()) return error = ": a picture is a list of shapes", false;
  for (size_t i = 0; i < list.size(); ++i) {
    Shape shape;
    if (!ParseShape(list[i], shape, kit, fields, error)) {
      error = "[" + std::to_string(i) + "]" + error;
      return false;
    }
    out.push_back(std::move(shape));
  }
  return true;
}

// The material's stem: "body_home_03" gives "body_home".
std::string Stem(const std::string& material) {
  const size_t cut = material.find_last_of('_');
  if (cut == std::string::npos) return material;
  const std::string tail = material.substr(cut + 1);
  // Only a tail made wholly of digits is cut off: "body_home" and "body_" come back unchanged.
  return !tail.empty() && std::all_of(tail.begin(), tail.end(), ::isdigit) ? material.substr(0, cut) : material;
}

}  // namespace

// Gives the colour to draw a shape in. Products are computed as int and divided before narrowing,
// so they stay within a byte. The tint's alpha counts in every case; for the three tinted kinds it
// replaces the shape's own alpha, while a literal colour has its alpha multiplied by it.
DrawColor ShapeColor(const Shape& shape, DrawColor tint, bool multiply) {
  switch (shape.tint) {
    case Shape::Tint::None:
      // Literal colours are multiplied by the tint in pictures that do not take it as a colour
      // (a locked fighter's greyed portrait); otherwise they keep their colour.
      if (multiply) {
        return DrawColor{static_cast<std::uint8_t>(shape.color.r * tint.r / 255), static_cast<std::uint8_t>(shape.color.g * tint.g / 255),
                         static_cast<std::uint8_t>(shape.color.b * tint.b / 255), static_cast<std::uint8_t>(shape.color.a * tint.a / 255)};
      }
      return DrawColor{shape.color.r, shape.color.g, shape.color.b, static_cast<std::uint8_t>(shape.color.a * tint.a / 255)};
    case Shape::Tint::Tint: return tint;
    case Shape::Tint::Dark:
      // Six tenths of each channel, so 200 becomes 120.
      return DrawColor{static_cast<std::uint8_t>(tint.r * 6 / 10), static_cast<std::uint8_t>(tint.g * 6 / 10),
                       static_cast<std::uint8_t>(tint.b * 6 / 10), tint.a};
    case Shape::Tint::Light:
      // Moves each channel four tenths of the way to white: 200 becomes 200 + 55 * 4 / 10 = 222,
      // and 255 stays 255.
      return DrawColor{static_cast<std::uint8_t>(tint.r + (255 - tint.r) * 4 / 10),
                       static_cast<std::uint8_t>(tint.g + (255 - tint.g) * 4 / 10),
                       static_cast<std::uint8_t>(tint.b + (255 - tint.b) * 4 / 10), tint.a};
  }
  return tint;
}

// One tinted shape is enough for the whole picture to count; an empty list does not.
bool TakesTint(const std::vector<Shape>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return s.tint != Shape::Tint::None; });
}

// Takes the first character of the first and last words, so "Ana Maria Silva" gives "AS". A single
// word gives one character, and an empty or all-space name gives an empty string. Only the space
// character separates words.
std::string Initials(const std::string& name) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && name[i] == ' ') ++i;
    if (i >= name.size()) break;
    // The first UTF-8 character of the word.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The lead byte tells how many bytes the character has: 0xC3 >> 5 is 6, so two bytes. Copying
    // one byte alone would split an accented letter.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    words.push_back(name.substr(i, len));
    while (i < name.size() && name[i] != ' ') ++i;
  }
  if (words.empty()) return "";
  if (words.size() == 1) return words[0];
  return words.front() + words.back();
}

// The order matters: portraits look up the kits, and the default kits need both the kits and the
// material colours, so those are read first. Entries are stored as they are read; a failure
// returns at once and leaves the earlier ones in place. Loading again replaces entries of the same
// name and keeps the others.
bool PictureBook::Load(const std::string& text, const std::vector<const CharacterInfo*>& fighters, std::string& error) {
  // With exceptions turned off, a syntax error yields a discarded value, which the next test
  // catches.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "pictures.json: not a JSON object";
    return false;
  }
  const std::map<std::string, std::string> noFields;
  if (root.contains("pictures")) {
    if (!root["pictures"].is_object()) return error = "pictures.json: \"pictures\" is an object", false;
    for (const auto& [name, shapes] : root["pictures"].items()) {
      std::vector<Shape> list;
      if (!ParseShapes(shapes, list, nullptr, noFields, error)) {
        error = "pictures.json: pictures." + name + error;
        return false;
      }
      pictures_[name] = std::move(list);
    }
  }
  // The loops below treat these sections as named members, so their type is checked first. A
  // section that is absent is accepted and reads as empty.
  for (const char* section : {"materials", "movePoses", "kits"}) {
    if (root.contains(section) && !root[section].is_object()) {
      return error = std::string("pictures.json: ") + section + ": expected an object", false;
    }
  }
  const json materials = root.value("materials", json::object());
  const json movePoses = root.value("movePoses", json::object());
  const json kits = root.value("kits", json::object());
  for (const auto& [stem, colour] : materials.items()) {
    if (!colour.is_string()) return error = "pictures.json: materials." + stem + " names a kit colour", false;
    materialColour_[stem] = colour.get<std::string>();
  }
  for (const auto& [move, pose] : movePoses.items()) {
    if (!pose.is_string()) return error = "pictures.json: movePoses." + move + ": expected a pose name", false;
    movePoses_[move] = pose.get<std::string>();
  }
  for (const auto& [model, kit] : kits.items()) {
    if (!kit.is_object()) return error = "pictures.json: kits." + model + ": expected an object", false;
    KitColours colours;
    for (const auto& [name, value] : kit.items()) {
      if (name == "number") {
        if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min() ||
            value.get<long long>() > std::numeric_limits<int>::max()) {
          return error = "pictures.json: kits." + model + ".number: expected a whole number", false;
        }
        colours.number = value.get<int>();
        continue;
      }
      // No kit is passed here, so a kit colour can't be defined by the name of another one.
      Shape probe;
      if (!ParseColor(value, probe, nullptr, error)) {
        error = "pictures.json: kits." + model + "." + name + ": " + error;
        return false;
      }
      colours.colours[name] = probe.color;
    }
    kits_[model] = std::move(colours);
  }
  // Each fighter's portrait from the portrait description and its kit.
  const json portrait = root.value("portrait", json::array());
  for (const CharacterInfo* fighter : fighters) {
    // A fighter without a portrait name is skipped before the kit lookup, so it may also lack a
    // kit; one with a portrait must have a kit or the load fails.
    if (fighter->portrait.empty()) continue;
    auto kit = kits_.find(fighter->characterModel);
    if (kit == kits_.end()) {
      error = "pictures.json: kits has no entry for " + fighter->characterModel + " (" + fighter->characterName + ")";
      return false;
    }
    const std::map<std::string, std::string> fields{{"{initials}", Initials(fighter->characterName)},
                                                    {"{number}", std::to_string(kit->second.number)}};
    std::vector<Shape> list;
    if (!ParseShapes(portrait, list, &kit->second.colours, fields, error)) {
      error = "pictures.json: portrait" + error + " (for " + fighter->characterName + ")";
      return false;
    }
    // A portrait replaces a picture stored earlier under the same name.
    pictures_[fighter->portrait] = std::move(list);
  }
  // Runs last because KitFor reads the maps filled above. When fighters share a model, the last
  // one in the list sets its default kit.
  for (const CharacterInfo* fighter : fighters) defaultKits_[fighter->characterModel] = KitFor(*fighter);
  return true;
}

// Returns null for an unknown name. The pointer leads to the book's own list, which a later load
// of the same name overwrites.
const std::vector<Shape>* PictureBook::Find(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

// Follows a chain: the material's stem gives a colour name, and the model's kit gives that name's
// colour. If "body_home" maps to "home", then "body_home_03" paints the body in "home" and the
// trim in "homeTrim". A break in the chain leaves the kit unchanged, and a missing trim colour
// keeps the present trim.
void PictureBook::Wear(FighterKit& kit, const std::string& fighterModel, const std::string& material) const {
  auto colours = kits_.find(fighterModel);
  const std::string stem = Stem(material);
  auto colourName = materialColour_.find(stem);
  if (colours == kits_.end() || colourName == materialColour_.end()) return;
  auto colour = colours->second.colours.find(colourName->second);
  if (colour == colours->second.colours.end()) return;
  // The start of the stem chooses the part of the kit to paint; a stem with none of these three
  // beginnings changes nothing.
  if (stem.rfind("head", 0) == 0) kit.head = colour->second;
  else if (stem.rfind("body", 0) == 0) {
    kit.body = colour->second;
    auto trim = colours->second.colours.find(colourName->second + "Trim");
    if (trim != colours->second.colours.end()) kit.trim = trim->second;
  } else if (stem.rfind("foot", 0) == 0) kit.feet = colour->second;
}

namespace {

// Shirts closer than this (summed channel differences) read as the same on a stage.
bool LookAlike(DrawColor a, DrawColor b) {
  // For example (200, 40, 40) and (230, 60, 70) differ by 30 + 20 + 30 = 80 and look alike; a sum
  // of exactly 90 does not. Alpha is not compared.
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 90;
}

}  // namespace

// Changes `kit` only, and measures it against `other` as passed in, so the other fighter's kit
// should be settled first. Takes the first body material whose shirt differs enough; if none does,
// the kit stays as it was.
void PictureBook::AvoidClash(FighterKit& kit, const std::string& fighterModel, const FighterKit& other) const {
  if (!LookAlike(kit.body, other.body)) return;
  for (const auto& [material, colourName] : materialColour_) {
    if (material.rfind("body", 0) != 0) continue;
    FighterKit changed = kit;
    // Works on a copy. For a material this model has no colour for, Wear changes nothing, so the
    // copy still clashes and the search moves on.
    Wear(changed, fighterModel, material);
    if (!LookAlike(changed.body, other.body)) {
      kit = changed;
      return;
    }
  }
}

// Starts from the default kit, lays the model's own colours over it, then the clothes. A model
// without colours gets the plain default, and a colour the kit doesn't name keeps its default
// value.
FighterKit PictureBook::KitFor(const CharacterInfo& fighter) const {
  FighterKit kit;
  auto colours = kits_.find(fighter.characterModel);
  if (colours == kits_.end()) return kit;
  const auto take = [&](const char* name, DrawColor& into) {
    auto it = colours->second.colours.find(name);
    if (it != colours->second.colours.end()) into = it->second;
  };
  take("skin", kit.skin);
  take("hair", kit.hair);
  take("shorts", kit.shorts);
  kit.number = colours->second.number;
  // Wears the first unlocked item and stops there, even if its material has no colour in this kit.
  // With nothing unlocked, that part keeps its default.
  const auto wearFirst = [&](const std::vector<ClothItem>& items) {
    for (const ClothItem& item : items) {
      if (item.isUnlocked) {
        Wear(kit, fighter.characterModel, item.material);
        return;
      }
    }
  };
  wearFirst(fighter.clothCollection.headItems);
  wearFirst(fighter.clothCollection.bodyItems);
  wearFirst(fighter.clothCollection.footItems);
  return kit;
}

// Answers from the kits worked out during loading, so items unlocked since then don't show here;
// KitFor reads the unlocked flags at the time of the call.
FighterKit PictureBook::KitForModel(const std::string& model) const {
  auto it = defaultKits_.find(model);
  return it == defaultKits_.end() ? FighterKit{} : it->second;
}

// A pose given in the file wins over the special flag, which only picks the fallback for moves not
// listed.
std::string PictureBook::PoseOf(const std::string& moveName, bool special) const {
  auto it = movePoses_.find(moveName);
  if (it != movePoses_.end()) return it->second;
  return special ? "special" : "punch";
}

// Portraits are included, since loading stores them among the pictures.
std::vector<std::string> PictureBook::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, shapes] : pictures_) names.push_back(name);
  return names;
}

}  // namespace brawlnova
