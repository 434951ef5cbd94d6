#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "bench_support.h"
#include "framework/screens/screen_registry.h"
#include "platform/asset_files.h"
#include "platform/config_reader.h"

namespace brawlnova {
namespace {

// The screen templates of the default asset, read as JSON once.
std::vector<std::pair<std::string, nlohmann::json>> TemplateFiles() {
  const AssetFiles files = AssetFiles::Embedded();
  std::vector<std::pair<std::string, nlohmann::json>> out;
  for (const std::string& path : files.PathsUnder("templates/")) {
    if (path == "templates/gui.json") continue;
    out.emplace_back(path, ParseConfigFile(path, *files.Find(path)));
  }
  return out;
}

// Checking every screen template of the asset against the registered component types and classes.
void ParseAll(benchmark::State& state) {
  BenchFolder folder("templates-parse");
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  const auto files = TemplateFiles();
  const TemplateRegistry& registry = GameTemplateRegistry();
  for (auto _ : state) {
    for (const auto& [path, json] : files) {
      ScreenTemplate tmpl = registry.Parse(ConfigNode(json, path), FightHub::config().gameGUI.fonts);
      benchmark::DoNotOptimize(tmpl.root.children.size());
    }
  }
}
BENCHMARK(ParseAll)->Name("Templates/ParseAll")->Unit(benchmark::kMillisecond);

// Building a detached tree of every checked screen template.
void InstantiateAll(benchmark::State& state) {
  BenchFolder folder("templates-build");
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  const TemplateRegistry& registry = GameTemplateRegistry();
  const GameGUI& gui = FightHub::config().gameGUI;
  for (auto _ : state) {
    for (const auto& tmpl : gui.templates) {
      Component* screen = nullptr;
      auto root = registry.Instantiate(*tmpl, gui.fonts, &screen);
      benchmark::DoNotOptimize(root.get());
    }
  }
}
BENCHMARK(InstantiateAll)->Name("Templates/InstantiateAll")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
