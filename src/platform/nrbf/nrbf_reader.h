#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/nrbf_format.h"

namespace brawlnova::nrbf {

// A member's or element's value: a primitive, null, or the id of an object of
// the stream (objects written inline are referenced by their id too).
struct Value {
  enum class Kind : std::uint8_t { Null, Boolean, Int32, Reference };
  Kind kind = Kind::Null;
  std::int32_t number = 0;
};

struct MemberType {
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string_view typeName;
};

// The metadata of a class record, shared by every instance written with ClassWithId.
struct ClassInfo {
  std::string_view name;
  std::int32_t libraryId = 0;  // 0 for system classes
  std::uint32_t firstMember = 0;  // in Document::memberNames and memberTypes
  std::uint32_t memberCount = 0;
};

struct Object {
  enum class Kind : std::uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::uint32_t classIndex = 0;  // Class: into Document::classes
  BinaryType elementType = BinaryType::Class;  // Array
  std::string_view elementClass;               // Array
  std::uint32_t first = 0;  // Class: member values; Array: elements, in Document::values
  std::uint32_t count = 0;
  std::string_view text;  // String
};

// Every object of one stream, by id. Names and texts point into the parsed
// bytes, which must outlive the document.
struct Document {
  std::int32_t rootId = 0;
  std::vector<ClassInfo> classes;
  std::vector<std::string_view> memberNames;
  std::vector<MemberType> memberTypes;
  std::vector<Object> objects;
  std::vector<Value> values;
  // (id, position in objects), sorted by id once the stream is read; and,
  // when the ids are dense as writers make them, a table from id - denseBase.
  std::vector<std::pair<std::int32_t, std::uint32_t>> index;
  std::vector<std::uint32_t> dense;
  std::int64_t denseBase = 0;

  const Object* Find(std::int32_t id) const;
  const ClassInfo& ClassOf(const Object& object) const { return classes[object.classIndex]; }
  std::span<const std::string_view> MemberNames(const ClassInfo& info) const {
    return {memberNames.data() + info.firstMember, info.memberCount};
  }
  // The value of a class object's member, by name; null when it has none.
  const Value* Member(const Object& object, std::string_view name) const;
};

// Parses one stream strictly: only the record kinds of plain object graphs
// (classes with typed members, strings, one-dimensional class arrays, nulls,
// references), Boolean and Int32 primitives, every count and length bounded by
// the input's size, no trailing bytes. False with a reason on any other input.
bool Parse(std::string_view bytes, Document& document, std::string& error);

}  // namespace brawlnova::nrbf
