/*
 * Fills a GameGUI from JSON, settings and fonts first because the screen templates are parsed
 * against those fonts. The templates vector owns the parsed objects and the slots merely point
 * into it. A failure part way leaves in gui what was read before it.
 */
#include "framework/screens/template_loader.h"

#include <nlohmann/json.hpp>

#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "framework/screens/screen_registry.h"

namespace brawlnova {

void ReadScreenTemplates(const AssetFiles& files, GameGUI& gui, bool screens) {
  const std::string guiName = "templates/gui.json";
  const std::string* guiText = files.Find(guiName);
  if (!guiText) throw ConfigError(guiName + ": missing from the configuration asset");
  const nlohmann::json guiJson = ParseConfigFile(guiName, *guiText);
  const ConfigNode root(guiJson, guiName);
  // The present value serves as the default, so an absent key leaves the setting unchanged.
  gui.hasGauge = root.Bool("hasGauge", gui.hasGauge);
  gui.defaultFadeDuration = root.Float("defaultFadeDuration", gui.defaultFadeDuration);
  if (gui.defaultFadeDuration < 0) root["defaultFadeDuration"].Fail("expected 0 or more seconds");
  gui.useCanvasScaler = root.Bool("useCanvasScaler", gui.useCanvasScaler);
  if (root.Has("canvasScaler")) {
    const ConfigNode scaler = root["canvasScaler"];
    gui.canvasScaler.referenceWidth = scaler.Float("referenceWidth", gui.canvasScaler.referenceWidth);
    gui.canvasScaler.referenceHeight = scaler.Float("referenceHeight", gui.canvasScaler.referenceHeight);
    gui.canvasScaler.matchWidthOrHeight = scaler.Float("matchWidthOrHeight", gui.canvasScaler.matchWidthOrHeight);
    if (gui.canvasScaler.referenceHeight <= 0) scaler["referenceHeight"].Fail("expected a positive number");
  }
  for (const std::string& font : root["fonts"].AsStrings()) {
    // An existing entry is kept, so a font listed twice keeps its first Font object.
    gui.fonts.emplace(font, std::make_unique<Font>(Font{font}));
  }

  if (!screens) return;
  const TemplateRegistry& registry = GameTemplateRegistry();
  for (const std::string& path : files.PathsUnder("templates/")) {
    // The size test must come first: for a shorter path, size() - 5 would wrap around.
    if (path == guiName || path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) continue;
    const nlohmann::json json = ParseConfigFile(path, *files.Find(path));
    const ConfigNode node(json, path);
    const std::string slotName = node["name"].AsString();
    const ScreenTemplate** slot = gui.Slot(slotName);
    if (!slot) node["name"].Fail("no screen slot named \"" + slotName + "\"");
    if (*slot) node["name"].Fail("another template already fills the slot \"" + slotName + "\"");
    // Growing the vector moves the unique_ptrs but not the templates, so slots filled earlier stay
    // valid.
    gui.templates.push_back(std::make_unique<ScreenTemplate>(registry.Parse(node, gui.fonts)));
    *slot = gui.templates.back().get();
  }
}

}  // namespace brawlnova
