#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "platform/asset_files.h"

namespace brawlnova::testing {

// The default asset with one of its files changed by `edit`.
inline AssetFiles EditedAsset(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
  AssetFiles files = AssetFiles::Embedded();
  nlohmann::json value = nlohmann::json::parse(*files.Find(file));
  edit(value);
  files.Add(file, value.dump());
  return files;
}

}  // namespace brawlnova::testing
