#pragma once
#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace brawlnova {

// A JSON value kept behind a pointer, so that a header storing one does not pull
// in the whole JSON library. A default or moved-from value reads as null.
class JsonValue {
 public:
  JsonValue();
  JsonValue(const nlohmann::json& value);  // NOLINT: converts like the value it holds
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  const nlohmann::json& operator*() const;
  const nlohmann::json* operator->() const { return &**this; }

 private:
  std::unique_ptr<nlohmann::json> value_;
};

}  // namespace brawlnova
