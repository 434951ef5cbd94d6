#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/nrbf/nrbf_format.h"

namespace brawlnova::nrbf {

// One member of a class record: its name and declared type. `typeName` is the
// class name for Class and SystemClass members; `libraryId` is used for Class.
struct MemberInfo {
  std::string_view name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string_view typeName;
  std::int32_t libraryId = 0;
};

// Writes MS-NRBF records into a byte buffer, in the little-endian layout of the
// published format. The caller decides the order and the object ids.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Header(std::int32_t rootId);
  void Library(std::int32_t id, std::string_view name);
  void ClassWithMembersAndTypes(std::int32_t id, std::string_view className, std::span<const MemberInfo> members,
                                std::int32_t libraryId);
  void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                      std::span<const MemberInfo> members);
  void ClassWithId(std::int32_t id, std::int32_t metadataId);
  void String(std::int32_t id, std::string_view value);
  // A one-dimensional array of class instances; its elements follow.
  void ClassArray(std::int32_t id, std::int32_t length, BinaryType elementType, std::string_view elementClass,
                  std::int32_t libraryId);
  void Reference(std::int32_t id);
  void Null();
  // `count` nulls in an array, in as few records as the format allows.
  void Nulls(std::uint32_t count);
  void MessageEnd();

  void Int32(std::int32_t value);
  void Boolean(bool value) { Byte(value ? 1 : 0); }

 private:
  void Byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void LengthPrefixed(std::string_view text);
  void MemberTypes(std::span<const MemberInfo> members);

  std::string& out_;
};

}  // namespace brawlnova::nrbf
