/*
 * Turns the text of a configuration file into checked values. ParseConfigFile applies the size and
 * nesting bounds and returns a JSON tree; ConfigNodes then walk it, each holding a pointer into
 * the tree and the path that led there. The tree must therefore outlive every node made from it.
 * Accessors convert nothing silently: a wrong type or range goes to Fail, which throws a
 * ConfigError naming file and path.
 */
#include "platform/config_reader.h"

#include <nlohmann/json.hpp>
#include <cmath>
#include <limits>

namespace brawlnova {

bool ConfigNode::Has(const std::string& key) const {
  // Asking for a member is asking for an object: a list or a number where a
  // section belongs is refused, not read as a section with every default.
  if (!json_->is_object()) Fail("expected an object");
  return json_->contains(key);
}

ConfigNode ConfigNode::operator[](const std::string& key) const {
  if (!json_->is_object()) Fail("expected an object");
  auto it = json_->find(key);
  // The path grows with each step: "speed" under "hero" becomes "hero.speed", while a member of
  // the top object has no leading dot.
  std::string childPath = path_.empty() ? key : path_ + "." + key;
  // A temporary node carries the child's path, so the error names the missing member and not the
  // object it was looked for in.
  if (it == json_->end()) ConfigNode(*json_, file_, childPath).Fail("missing");
  return ConfigNode(*it, file_, childPath);
}

std::vector<ConfigNode> ConfigNode::Items() const {
  if (!json_->is_array()) Fail("expected a list");
  std::vector<ConfigNode> items;
  items.reserve(json_->size());
  for (size_t i = 0; i < json_->size(); ++i) {
    // Elements are numbered from 0, so the third entry of "prices" reports itself as "prices[2]".
    items.emplace_back((*json_)[i], file_, path_ + "[" + std::to_string(i) + "]");
  }
  return items;
}

std::vector<std::string> ConfigNode::Keys() const {
  if (!json_->is_object()) Fail("expected an object");
  std::vector<std::string> keys;
  keys.reserve(json_->size());
  for (const auto& [key, value] : json_->items()) keys.push_back(key);
  return keys;
}

int ConfigNode::AsInt() const {
  // The parser stores whole numbers without a minus sign as unsigned and negative ones as signed,
  // and the library's integer test accepts both. Each kind is compared in its own type, so
  // 3000000000 is refused instead of wrapping. 3.0 is refused too, being stored as a
  // floating-point number.
  if (json_->is_number_integer() && !json_->is_number_unsigned()) {
    const auto value = json_->get<long long>();
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return static_cast<int>(value);
    }
  }
  if (json_->is_number_unsigned() && json_->get<unsigned long long>() <= std::numeric_limits<int>::max()) {
    return static_cast<int>(json_->get<unsigned long long>());
  }
  Fail("expected a whole number");
}

double ConfigNode::AsDouble() const {
  if (!json_->is_number()) Fail("expected a number");
  return json_->get<double>();
}

float ConfigNode::AsFloat() const {
  const double value = AsDouble();
  // A number such as 1e39 fits a double but becomes infinite as a float, so it is tested after the
  // narrowing.
  if (!std::isfinite(static_cast<float>(value))) Fail("number out of range");
  return static_cast<float>(value);
}

bool ConfigNode::AsBool() const {
  if (!json_->is_boolean()) Fail("expected true or false");
  return json_->get<bool>();
}

std::string ConfigNode::AsString() const {
  if (!json_->is_string()) Fail("expected a text");
  return json_->get<std::string>();
}

std::vector<int> ConfigNode::AsInts() const {
  std::vector<int> values;
  for (const ConfigNode& item : Items()) values.push_back(item.AsInt());
  return values;
}

std::vector<float> ConfigNode::AsFloats() const {
  std::vector<float> values;
  for (const ConfigNode& item : Items()) values.push_back(item.AsFloat());
  return values;
}

std::vector<std::string> ConfigNode::AsStrings() const {
  std::vector<std::string> values;
  for (const ConfigNode& item : Items()) values.push_back(item.AsString());
  return values;
}

int ConfigNode::Amount(const std::string& key, int fallback) const {
  const int value = Int(key, fallback);
  // Looks the member up again only to fail with its own path, "shop.price" and not "shop".
  if (value < 0) (*this)[key].Fail("expected 0 or more");
  return value;
}

std::vector<int> ConfigNode::Amounts(const std::string& key, std::vector<int> fallback) const {
  if (!Has(key)) return fallback;
  // The items point into the parsed tree and not into the temporary node they came from, so they
  // stay valid here.
  const std::vector<ConfigNode> items = Items(key);
  std::vector<int> values;
  for (const ConfigNode& item : items) {
    values.push_back(item.AsInt());
    // Fails on the element itself: [3, -1] under "prices" is reported as "prices[1]".
    if (values.back() < 0) item.Fail("expected 0 or more");
  }
  return values;
}

void ConfigNode::Fail(const std::string& message) const {
  throw ConfigError(file_ + ": " + (path_.empty() ? "(top)" : path_) + ": " + message);
}

nlohmann::json ParseConfigFile(const std::string& file, const std::string& text) {
  // Checked before parsing, so an oversized text costs no parsing work; exactly 4 MiB still
  // passes.
  if (text.size() > kMaxConfigFileBytes) {
    throw ConfigError(file + ": " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(kMaxConfigFileBytes >> 20) + " MiB a configuration file may hold");
  }
  // Stops at the first value nested too deeply, before building any of it.
  const auto bounded = [&file](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxConfigNesting) {
      // A ConfigError is not one of the JSON library's exceptions, so it passes both handlers
      // below with its message unchanged.
      throw ConfigError(file + ": lists and objects nested more than " + std::to_string(kMaxConfigNesting) +
                        " deep");
    }
    return true;
  };
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text, bounded);
  } catch (const nlohmann::json::parse_error& error) {
    // parse_error derives from the library's general exception, so its handler has to come first
    // for the byte position to be reported.
    throw ConfigError(file + ": not valid JSON at byte " + std::to_string(error.byte));
  } catch (const nlohmann::json::exception& error) {
    throw ConfigError(file + ": not valid JSON: " + error.what());
  }
  // The node made here has an empty path, which Fail prints as "(top)".
  if (!json.is_object()) ConfigNode(json, file).Fail("expected an object of settings");
  return json;
}

}  // namespace brawlnova
