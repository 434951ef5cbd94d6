/*
 * Appends the records of an object graph to the caller's string, one call per record or value,
 * without looking back at what was written. Nothing checks the order, so the caller has to keep
 * it: the header first, each library before a class that names it, a class or array record
 * directly followed by its values in declared order, and the end mark last.
 */
#include "platform/nrbf/nrbf_writer.h"

namespace brawlnova::nrbf {

void Writer::Int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
                         static_cast<char>((bits >> 16) & 0xff), static_cast<char>((bits >> 24) & 0xff)};
  out_.append(bytes, 4);
}

// Length in 7-bit groups, low group first, then the UTF-8 bytes.
void Writer::LengthPrefixed(std::string_view text) {
  // 300 becomes ac 02: the low seven bits 0x2c with the top bit set, then 2. The loop tests at its
  // end, so an empty text still gets its length byte 0.
  auto length = static_cast<std::uint32_t>(text.size());
  do {
    std::uint8_t group = length & 0x7f;
    length >>= 7;
    if (length) group |= 0x80;
    Byte(group);
  } while (length);
  out_.append(text);
}

void Writer::Header(std::int32_t rootId) {
  Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(-1);  // header id
  Int32(1);   // major version
  Int32(0);   // minor version
}

void Writer::Library(std::int32_t id, std::string_view name) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixed(name);
}

// Written in columns, as the reader expects: all names, all type codes, then the details. String
// and Object members fall to the default and add none.
void Writer::MemberTypes(std::span<const MemberInfo> members) {
  Int32(static_cast<std::int32_t>(members.size()));
  for (const MemberInfo& m : members) LengthPrefixed(m.name);
  for (const MemberInfo& m : members) Byte(static_cast<std::uint8_t>(m.type));
  for (const MemberInfo& m : members) {
    switch (m.type) {
      case BinaryType::Primitive: Byte(static_cast<std::uint8_t>(m.primitive)); break;
      case BinaryType::SystemClass: LengthPrefixed(m.typeName); break;
      case BinaryType::Class:
        LengthPrefixed(m.typeName);
        Int32(m.libraryId);
        break;
      default: break;
    }
  }
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                      std::span<const MemberInfo> members, std::int32_t libraryId) {
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(className);
  MemberTypes(members);
  // The library id comes after the whole member table; a system class record has no such field.
  Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                            std::span<const MemberInfo> members) {
  Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(className);
  MemberTypes(members);
}

// metadataId must be the id of an earlier instance written with its members and types; the values
// then follow in that instance's member order.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
  Int32(id);
  Int32(metadataId);
}

void Writer::String(std::int32_t id, std::string_view value) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixed(value);
}

void Writer::ClassArray(std::int32_t id, std::int32_t length, BinaryType elementType, std::string_view elementClass,
                        std::int32_t libraryId) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
  Int32(id);
  Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
  Int32(1);  // rank
  Int32(length);
  Byte(static_cast<std::uint8_t>(elementType));
  LengthPrefixed(elementClass);
  if (elementType == BinaryType::Class) Int32(libraryId);
}

void Writer::Reference(std::int32_t id) {
  Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
  Int32(id);
}

void Writer::Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }

// Takes 1 byte for one null, 2 for up to 255 and 5 from 256 on, because the short form holds its
// count in a single byte. Zero writes nothing, as Parse refuses an empty run.
void Writer::Nulls(std::uint32_t count) {
  if (count == 1) {
    Null();
  } else if (count > 1 && count < 256) {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<std::uint8_t>(count));
  } else if (count >= 256) {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
    Int32(static_cast<std::int32_t>(count));
  }
}

void Writer::MessageEnd() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

}  // namespace brawlnova::nrbf
