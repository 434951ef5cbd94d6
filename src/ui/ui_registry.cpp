/*
 * Ties the UI components to the names that templates use for them. Each binder chain connects
 * settings to fields, with a default or kRequired and sometimes a check, and connects handler
 * names to methods. A check returns an empty string to accept a value and a message to refuse it.
 */
#include "ui/ui_registry.h"

#include "platform/links.h"
#include "platform/ui/component_binder.h"
#include "framework/screens/screen_registry.h"
#include "framework/languages/language_options.h"
#include "ui/layout_adapters.h"
#include "ui/number_counting_animation.h"
#include "ui/small_components.h"

namespace brawlnova {

namespace {

std::string CheckTextName(const std::string& name, const PropertyRead& read) {
  if (LanguageOptions().FindText(name)) return "";
  return "template " + read.check.screen.name + ": no text named \"" + name + "\"";
}

}  // namespace

// The rule is the link opener's own, so a template is held to the same addresses as the opener's
// IsAllowed.
std::string CheckWebOrStoreAddress(const std::string& url, const PropertyRead& read) {
  if (LinkOpener::IsAllowed(url)) return "";
  return "template " + read.check.screen.name + ": \"" + url + "\" is not a web or store address";
}

void RegisterGameUiComponents(TemplateRegistry& registry) {
  ComponentBinder<LocalizedText>(registry, "LocalizedText")
      .String("textName", &LocalizedText::textName, kRequired, CheckTextName)
      .Bool("uppercase", &LocalizedText::uppercase, false);

  // The default repeats the field's initial value. Change both together, or a component from a
  // template counts at another speed than one created in code.
  ComponentBinder<NumberCountingAnimation>(registry, "NumberCountingAnimation")
      .Seconds("animationSpeed", &NumberCountingAnimation::animationSpeed, 0.0005f);

  ComponentBinder<PlayAnimationScript>(registry, "PlayAnimationScript")
      .Strings("AnimNames", &PlayAnimationScript::AnimNames)
      .Handler("PlayInAnim", &PlayAnimationScript::PlayInAnim)
      .Handler("PlayOutAnim", &PlayAnimationScript::PlayOutAnim);

  // Required although the field starts at 1, so each template has to state its own lifetime.
  ComponentBinder<DestroyAfterTime>(registry, "DestroyAfterTime")
      .Seconds("seconds", &DestroyAfterTime::seconds, kRequired);

  ComponentBinder<OpenLinkAction>(registry, "OpenLinkAction")
      .String("url", &OpenLinkAction::url, kRequired, CheckWebOrStoreAddress)
      .Handler("OpenLink", &OpenLinkAction::OpenLink);

  ComponentBinder<LoadSceneAction>(registry, "LoadSceneAction")
      .String("sceneName", &LoadSceneAction::sceneName, kRequired,
              [](const std::string& scene, const PropertyRead&) {
                return scene.empty() ? std::string("expected a scene name") : std::string();
              })
      .Handler("LoadScene", &LoadSceneAction::LoadScene);

  // Apply subtracts amount, so a negative one would move the element down or make it taller; 0 is
  // accepted and shifts nothing.
  ComponentBinder<BannerAdjuster>(registry, "BannerAdjuster")
      .Int("amount", &BannerAdjuster::amount, 50,
           [](const int& amount, const PropertyRead&) {
             return amount < 0 ? std::string("expected 0 or more layout units") : std::string();
           })
      .Bool("changePosition", &BannerAdjuster::changePosition, true)
      .Handler("Resize", &BannerAdjuster::Resize);

  // The default of 0 means no cap, so a template names just the axis it wants to limit.
  ComponentBinder<UIPanelStretch>(registry, "UIPanelStretch")
      .Int("maxCellSizeX", &UIPanelStretch::maxCellSizeX, 0)
      .Int("maxCellSizeY", &UIPanelStretch::maxCellSizeY, 0);

  ComponentBinder<JoystickLayout>(registry, "JoystickLayout").NodeRef("joystick", &JoystickLayout::joystick, kRequired);
}

}  // namespace brawlnova
