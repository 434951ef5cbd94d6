#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/widgets.h"
#include "progression/selection_options.h"

namespace brawlnova {

class CharacterInfo;
class TemplateRegistry;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// The display stand-in of a fighter's 3D model: which model, the animator state it
// plays and the materials of its mesh.
class PreviewModel : public Component {
 public:
  std::string model;   // the fighter's characterModel
  std::string avatar;  // skeleton mapping of the animation in use
  std::string controller;
  std::string stateClip;  // the clip "State1" plays
  Vec3 localPosition, localEulerAngles, localScale{1, 1, 1};
};

// The clothing slots of a model's material list, in list order.
enum class ClothSlot { Head = 0, Body = 1, Foot = 2 };

// A skinned mesh of a model: its material list, one material per clothing slot.
class SkinnedMesh : public Component {
 public:
  std::vector<std::string> materials;
};

// A model's hit box; preview models lose it, since they never fight.
class HitBox : public Component {};

// Preview slots for up to three fighter models, used by the selection screens and
// the shops. Models go under the slot's anchor with the slot's local placement.
class CharacterSelectionControl : public Component {
 public:
  static constexpr const char* kControllerName = "controller1";
  static constexpr const char* kStateName = "State1";

  std::string animation;  // the legacy animation player's clip
  std::string controller1;
  Node* p1Model = nullptr;
  Node* p2Model = nullptr;
  Node* p3Model = nullptr;
  Vec3 p1Position, p1Rotation, p1Scale{1, 1, 1};
  Vec3 p2Position, p2Rotation, p2Scale{1, 1, 1};
  Vec3 p3Position, p3Rotation, p3Scale{1, 1, 1};
  Node* portrait1 = nullptr;
  Node* portrait2 = nullptr;
  Node* portrait3 = nullptr;
  const CharacterSelectionAnimationOptions* characterSelectionAnimationOptions = nullptr;

  void Awake() override;
  // The fighters this control previews: story list in story mode, training list in
  // training, versus list otherwise.
  static std::vector<CharacterInfo*> GetSelectableCharacters();
  // Replaces the model of slot `player` (1, 2, any other value 3) by the fighter at
  // `characterIndex` of the selectable list; an index outside it removes nothing.
  void CreatePlayerModel(int player, int characterIndex);
  void PlayComboPreview(const std::string& clip);
  void ChangeHeadMaterial(const std::string& material);
  void ChangeBodyMaterial(const std::string& material);
  void ChangeFootMaterial(const std::string& material);
  void SetAnimationClip(const std::string& clip) { animation = clip; }
  // A detached model of the fighter (with its hit box, as a fight would use it).
  static std::unique_ptr<Node> InstantiatePlayerModel(const CharacterInfo& character);

 private:
  void ReplaceMaterial(ClothSlot slot, const std::string& material);
  Node*& ModelSlot(int player);
};

// A shop's current fighter and its portrait grid.
class CharacterSelectionManager : public Component {
 public:
  CharacterSelectionControl* characterSelectionControl = nullptr;
  int characterIndex = 0;
  CharacterInfo* currentCharacterInfo = nullptr;
  std::function<void()> trySelectCharacterCallback;
  std::vector<Image*> characters;

  void TrySelectCharacter(int characterIndex, int player);
  void SetFirstComboOfCurrentSelectedCharacter(int comboIndex);
  void SetSecondComboOfCurrentSelectedCharacter(int comboIndex);
  CharacterInfo* GetCurrentCharacterInfo() const;
  int GetCurrentCharacterIndex() const { return characterIndex; }
  void UpdateCharacterPortraits();
};

// Draws the portraits of the selectable fighters on a grid of images: lock image
// and grey tint for locked fighters. `noCharacterSprite` fills (or, when empty,
// the slots are hidden) the images past the last fighter when `fillRemaining`.
void DrawCharacterPortraits(const std::vector<Image*>& images, const std::string& noCharacterSprite, bool fillRemaining,
                            bool log);

// The "CharacterSelectionControl" and "CharacterSelectionManager" component types.
void RegisterCharacterSelectionControl(TemplateRegistry& registry);

}  // namespace brawlnova
