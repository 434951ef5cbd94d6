#pragma once
#include <map>
#include <string>
#include <vector>

#include "draw_list/draw_list.h"

namespace brawlnova {

class CharacterInfo;

// The colours a fighter is drawn in: its kit with the clothes it wears.
struct FighterKit {
  DrawColor skin{224, 172, 128, 255};
  DrawColor hair{40, 30, 24, 255};
  DrawColor head{0, 0, 0, 0};  // headband; clear when none is worn
  DrawColor body{200, 40, 40, 255};
  DrawColor trim{255, 255, 255, 255};
  DrawColor shorts{240, 240, 240, 255};
  DrawColor feet{20, 20, 20, 255};
  int number = 10;
};

// The pictures the game's sprites are drawn from, read from "pictures.json" of the
// configuration asset: each a short list of shapes and colours. Fighters' portraits
// are made from their kit colours, number and initials; materials name the kit
// colour a piece of clothing takes.
class PictureBook {
 public:
  // False with the reason in `error` when the description cannot be read.
  bool Load(const std::string& json, const std::vector<const CharacterInfo*>& fighters, std::string& error);

  // The shapes of a named picture, or null when the book has none by that name.
  const std::vector<Shape>* Find(const std::string& name) const;
  // A fighter's kit with the first unlocked cloth of each slot worn.
  FighterKit KitFor(const CharacterInfo& fighter) const;
  // The same by model name, for the fighters the book was loaded with.
  FighterKit KitForModel(const std::string& model) const;
  // Puts a material on a kit: the material's slot (head, body, foot) takes its colour.
  void Wear(FighterKit& kit, const std::string& fighterModel, const std::string& material) const;
  // When the kit's shirt looks like the other fighter's (a mirror match), changes it
  // to the fighter's first other shirt that stands apart, as an away side does.
  void AvoidClash(FighterKit& kit, const std::string& fighterModel, const FighterKit& other) const;
  // The pose family a move is drawn with ("punch", "kick", "special"...).
  std::string PoseOf(const std::string& moveName, bool special) const;
  // The picture drawn behind a stage; empty when the book has none.
  const std::vector<Shape>* StageBackdrop(const std::string& screenshot) const { return Find(screenshot); }

  std::vector<std::string> Names() const;

 private:
  struct KitColours {
    std::map<std::string, DrawColor> colours;  // skin, hair, home, away, band, boots...
    int number = 10;
  };
  std::map<std::string, std::vector<Shape>> pictures_;
  std::map<std::string, KitColours> kits_;             // by fighter model
  std::map<std::string, std::string> materialColour_;  // material stem -> kit colour name
  std::map<std::string, std::string> movePoses_;
  std::map<std::string, FighterKit> defaultKits_;      // by fighter model
};

// "Émile Dartigue" gives "ÉD": the first letter of the first and last word.
std::string Initials(const std::string& name);

}  // namespace brawlnova
