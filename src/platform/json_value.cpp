/*
 * Gives JsonValue deep copies and cheap moves over a heap-held JSON value.
 */
#include "platform/json_value.h"

#include <nlohmann/json.hpp>

namespace brawlnova {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
// Copies through operator*, so an empty source yields a stored null instead of a null pointer
// being followed.
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(*other)) {}
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) value_ = std::make_unique<nlohmann::json>(*other);
  return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

// Empty values share one static null, so the returned reference stays valid.
const nlohmann::json& JsonValue::operator*() const {
  static const nlohmann::json null;
  return value_ ? *value_ : null;
}

}  // namespace brawlnova
