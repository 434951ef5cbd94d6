#include "ui/ui_registry.h"

#include <nlohmann/json.hpp>

#include "platform/links.h"
#include "framework/screens/screen_registry.h"
#include "framework/languages/language_options.h"
#include "ui/layout_adapters.h"
#include "ui/number_counting_animation.h"
#include "ui/small_components.h"

namespace brawlnova {

namespace {
template <class C>
std::function<Component*(Node&)> Finder() {
  return [](Node& n) -> Component* { return n.GetComponent<C>(); };
}
template <class C>
std::pair<HandlerArg::Kind, std::function<void(Component&, const HandlerArg&)>> Call(void (C::*fn)()) {
  return {HandlerArg::Kind::None, [fn](Component& c, const HandlerArg&) { (static_cast<C&>(c).*fn)(); }};
}
}  // namespace

void RegisterGameUiComponents(TemplateRegistry& registry) {
  registry.AddComponentType({
      "LocalizedText", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        const std::string name = p["textName"].AsString();
        if (!LanguageOptions().FindText(name)) {
          p["textName"].Fail("template " + check.screen.name + ": no text named \"" + name + "\"");
        }
        p.Bool("uppercase", false);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* l = n.AddComponent<LocalizedText>();
        l->textName = p.value("textName", "");
        l->uppercase = p.value("uppercase", false);
      },
      {}, Finder<LocalizedText>()});

  registry.AddComponentType({
      "NumberCountingAnimation", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p.Float("animationSpeed", 0.0005f) < 0) p["animationSpeed"].Fail("expected 0 or more seconds");
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        n.AddComponent<NumberCountingAnimation>()->animationSpeed = p.value("animationSpeed", 0.0005f);
      },
      {}, Finder<NumberCountingAnimation>()});

  registry.AddComponentType({
      "PlayAnimationScript", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p.Has("AnimNames")) p["AnimNames"].AsStrings();
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        n.AddComponent<PlayAnimationScript>()->AnimNames = p.value("AnimNames", std::vector<std::string>{});
      },
      {{"PlayInAnim", Call(&PlayAnimationScript::PlayInAnim)}, {"PlayOutAnim", Call(&PlayAnimationScript::PlayOutAnim)}},
      Finder<PlayAnimationScript>()});

  registry.AddComponentType({
      "DestroyAfterTime", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p["seconds"].AsFloat() < 0) p["seconds"].Fail("expected 0 or more seconds");
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        n.AddComponent<DestroyAfterTime>()->seconds = p.value("seconds", 1.0f);
      },
      {}, Finder<DestroyAfterTime>()});

  registry.AddComponentType({
      "OpenLinkAction", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        const std::string url = p["url"].AsString();
        if (!LinkOpener::IsAllowed(url)) {
          p["url"].Fail("template " + check.screen.name + ": \"" + url + "\" is not a web or store address");
        }
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) { n.AddComponent<OpenLinkAction>()->url = p.value("url", ""); },
      {{"OpenLink", Call(&OpenLinkAction::OpenLink)}}, Finder<OpenLinkAction>()});

  registry.AddComponentType({
      "LoadSceneAction", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p["sceneName"].AsString().empty()) p["sceneName"].Fail("expected a scene name");
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        n.AddComponent<LoadSceneAction>()->sceneName = p.value("sceneName", "");
      },
      {{"LoadScene", Call(&LoadSceneAction::LoadScene)}}, Finder<LoadSceneAction>()});

  registry.AddComponentType({
      "BannerAdjuster", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        if (p.Int("amount", 50) < 0) p["amount"].Fail("expected 0 or more layout units");
        p.Bool("changePosition", true);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* adjuster = n.AddComponent<BannerAdjuster>();
        adjuster->amount = p.value("amount", 50);
        adjuster->changePosition = p.value("changePosition", true);
      },
      {{"Resize", Call(&BannerAdjuster::Resize)}}, Finder<BannerAdjuster>()});

  registry.AddComponentType({
      "UIPanelStretch", "",
      [](const ConfigNode& p, const TemplateCheck&) {
        p.Int("maxCellSizeX", 0);
        p.Int("maxCellSizeY", 0);
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild&) {
        auto* stretch = n.AddComponent<UIPanelStretch>();
        stretch->maxCellSizeX = p.value("maxCellSizeX", 0);
        stretch->maxCellSizeY = p.value("maxCellSizeY", 0);
      },
      {}, Finder<UIPanelStretch>()});
}

}  // namespace brawlnova
