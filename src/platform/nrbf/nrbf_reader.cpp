/*
 * Turns the bytes of one binary object graph into a Document of flat lists (classes, member names
 * and types, objects, values) tied together by positions instead of pointers. Parse empties the
 * document and runs a Parser, which walks the records once from front to back and appends to those
 * lists. Records written inside a member or array element are registered just like top-level ones
 * and leave a reference by id in their place. The id lookup is built at the end mark, so Find can
 * be relied on only after a successful parse.
 */
#include "platform/nrbf/nrbf_reader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace brawlnova::nrbf {

// Looks in the dense table when Index built one, otherwise searches the sorted index. Null means
// that no object has the id, which callers must expect: the parser doesn't check that the root id
// or a reference leads anywhere.
const Object* Document::Find(std::int32_t id) const {
  if (!dense.empty()) {
    // Widened to 64 bits so that subtracting the base can't overflow; with base 5 and 10 slots, id
    // 3 gives -2 and id 15 gives 10, both outside the table.
    const std::int64_t slot = static_cast<std::int64_t>(id) - denseBase;
    if (slot < 0 || slot >= static_cast<std::int64_t>(dense.size())) return nullptr;
    const std::uint32_t position = dense[static_cast<size_t>(slot)];
    return position == UINT32_MAX ? nullptr : &objects[position];
  }
  // Position 0 is the smallest second half, so the search lands on the entry for id itself
  // whatever its position.
  auto it = std::lower_bound(index.begin(), index.end(), std::pair<std::int32_t, std::uint32_t>(id, 0));
  return it != index.end() && it->first == id ? &objects[it->second] : nullptr;
}

const Value* Document::Member(const Object& object, std::string_view name) const {
  // Arrays and strings keep the default classIndex 0, which would otherwise pick an unrelated
  // class.
  if (object.kind != Object::Kind::Class) return nullptr;
  const ClassInfo& info = classes[object.classIndex];
  for (std::uint32_t i = 0; i < info.memberCount; ++i) {
    if (memberNames[info.firstMember + i] == name) return &values[object.first + i];
  }
  return nullptr;
}

namespace {

// Inline objects inside member values may nest; real graphs need one level.
constexpr int kMaxNesting = 8;

// Reads the records by recursive descent over a cursor that moves only forward. A reading method
// returns false once Fail has noted a reason, and callers pass that up at once, so nothing is read
// after a failure.
class Parser {
 public:
  Parser(std::string_view bytes, Document& document)
      : begin_(reinterpret_cast<const std::uint8_t*>(bytes.data())),
        p_(begin_),
        end_(p_ + bytes.size()),
        arrayBudget_(bytes.size()),
        doc_(document) {}

  bool Run(std::string& error) {
    const bool ok = Stream();
    if (!ok) error = error_.empty() ? "damaged stream" : error_;
    return ok;
  }

 private:
  bool Fail(std::string message) {
    // The first message is kept, with the cursor's position at that moment, which may lie past the
    // offending bytes because they have already been consumed.
    if (error_.empty()) error_ = std::move(message) + " at byte " + std::to_string(Offset());
    return false;
  }
  size_t Offset() const { return static_cast<size_t>(p_ - begin_); }
  size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

  bool U8(std::uint8_t& value) {
    if (p_ == end_) return Fail("unexpected end of data");
    value = *p_++;
    return true;
  }
  bool I32(std::int32_t& value) {
    if (Remaining() < 4) return Fail("unexpected end of data");
    const std::uint32_t bits = static_cast<std::uint32_t>(p_[0]) | (static_cast<std::uint32_t>(p_[1]) << 8) |
                               (static_cast<std::uint32_t>(p_[2]) << 16) | (static_cast<std::uint32_t>(p_[3]) << 24);
    value = static_cast<std::int32_t>(bits);
    p_ += 4;
    return true;
  }
  // A count that must be non-negative and no larger than the bytes left.
  bool Count(std::int32_t& value, const char* what) {
    if (!I32(value)) return false;
    // A counted item takes at least one byte, so a larger count can't be genuine; refusing it here
    // keeps a few bytes from asking for a huge allocation.
    if (value < 0 || static_cast<size_t>(value) > Remaining()) return Fail(std::string("implausible ") + what);
    return true;
  }
  // Reads a length in 7-bit groups, low group first, the top bit of a byte saying that another
  // follows: ac 02 gives 0x2c + (2 << 7) = 300. The view points into the input; nothing is copied.
  bool Text(std::string_view& text) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) return Fail("bad string length");
      std::uint8_t group = 0;
      if (!U8(group)) return false;
      // The fifth group starts at bit 28, so only its low four bits fit in 32; a continuation bit
      // there is caught by the shift check on the next turn.
      if (shift == 28 && (group & 0x70)) return Fail("bad string length");
      length |= static_cast<std::uint32_t>(group & 0x7f) << shift;
      if (!(group & 0x80)) break;
    }
    if (length > Remaining()) return Fail("string longer than the data");
    text = std::string_view(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return true;
  }

  // Appends an object; its fields are stored one by one in place, which lets
  // the processor forward them to the reads that follow.
  bool Register(std::int32_t id, const Object& object, std::uint32_t& position) {
    if (id == 0) return Fail("object id 0");
    position = static_cast<std::uint32_t>(doc_.objects.size());
    Object& stored = doc_.objects.emplace_back();
    stored.kind = object.kind;
    stored.id = id;
    stored.classIndex = object.classIndex;
    stored.elementType = object.elementType;
    stored.elementClass = object.elementClass;
    stored.first = object.first;
    stored.count = object.count;
    stored.text = object.text;
    doc_.index.emplace_back(id, position);
    return true;
  }

  // Takes a slot number rather than a reference, because reading a nested object can grow values
  // and move its storage.
  void Store(std::uint32_t slot, const Value& value) {
    Value& stored = doc_.values[slot];
    stored.kind = value.kind;
    stored.number = value.number;
  }

  // Indexes the objects by id; an id defined twice makes the stream ambiguous.
  bool Index() {
    auto& index = doc_.index;
    if (index.empty()) return true;
    std::int64_t low = index[0].first, high = index[0].first;
    for (const auto& entry : index) {
      low = std::min<std::int64_t>(low, entry.first);
      high = std::max<std::int64_t>(high, entry.first);
    }
    const std::int64_t span = high - low + 1;
    // The table may have up to four slots per object plus 64: ids 1 to 100 span 100 against a
    // limit of 464 and use it, while just ids 1 and 1000 span 1000 against 72 and are sorted
    // instead. The limit keeps memory in proportion to the object count.
    if (span <= 4 * static_cast<std::int64_t>(index.size()) + 64) {
      doc_.denseBase = low;
      doc_.dense.assign(static_cast<size_t>(span), UINT32_MAX);
      for (const auto& [id, position] : index) {
        std::uint32_t& slot = doc_.dense[static_cast<size_t>(id - low)];
        if (slot != UINT32_MAX) return Fail("object " + std::to_string(id) + " defined twice");
        slot = position;
      }
      // index stays in reading order here, since Find goes to the non-empty table first.
      return true;
    }
    std::sort(index.begin(), index.end());
    for (size_t i = 1; i < index.size(); ++i) {
      if (index[i].first == index[i - 1].first) return Fail("object " + std::to_string(index[i].first) + " defined twice");
    }
    return true;
  }

  bool Stream() {
    std::uint8_t tag = 0;
    if (!U8(tag)) return false;
    if (tag != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return Fail("not a serialized stream");
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(doc_.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unsupported format version");
    for (;;) {
      if (!U8(tag)) return false;
      switch (static_cast<RecordType>(tag)) {
        case RecordType::MessageEnd:
          if (p_ != end_) return Fail("data after the end of the stream");
          return Index();
        case RecordType::BinaryLibrary:
          if (!Library()) return false;
          break;
        case RecordType::ClassWithId:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes: {
          std::int32_t id = 0;
          if (!ClassRecord(static_cast<RecordType>(tag), 0, id)) return false;
          break;
        }
        case RecordType::BinaryObjectString: {
          std::int32_t id = 0;
          if (!StringRecord(id)) return false;
          break;
        }
        case RecordType::BinaryArray:
          if (!ArrayRecord()) return false;
          break;
        default:
          return Fail("unsupported record kind " + std::to_string(tag));
      }
    }
  }

  bool Library() {
    std::int32_t id = 0;
    std::string_view name;
    if (!I32(id) || !Text(name)) return false;
    if (id == 0 || !libraries_.insert(id).second) return Fail("bad library id");
    return true;
  }

  bool KnownLibrary(std::int32_t id) {
    if (!libraries_.contains(id)) return Fail("unknown library");
    return true;
  }

  // Reads a class's member table, which is laid out in columns: every name, then every type code,
  // then the extra details of those types that have any. Hence the three loops over the same
  // members.
  bool Members(ClassInfo& info) {
    std::int32_t count = 0;
    if (!Count(count, "member count")) return false;
    info.firstMember = static_cast<std::uint32_t>(doc_.memberNames.size());
    info.memberCount = static_cast<std::uint32_t>(count);
    doc_.memberNames.resize(info.firstMember + info.memberCount);
    doc_.memberTypes.resize(info.firstMember + info.memberCount);
    // These pointers hold because nothing called below grows the two lists; the resize has to come
    // first.
    std::string_view* names = doc_.memberNames.data() + info.firstMember;
    MemberType* types = doc_.memberTypes.data() + info.firstMember;
    for (std::uint32_t i = 0; i < info.memberCount; ++i) {
      if (!Text(names[i])) return false;
    }
    for (std::uint32_t i = 0; i < info.memberCount; ++i) {
      std::uint8_t code = 0;
      if (!U8(code)) return false;
      switch (static_cast<BinaryType>(code)) {
        case BinaryType::Primitive:
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::SystemClass:
        case BinaryType::Class: types[i].type = static_cast<BinaryType>(code); break;
        default: return Fail("unsupported member type " + std::to_string(code));
      }
    }
    for (std::uint32_t i = 0; i < info.memberCount; ++i) {
      MemberType& type = types[i];
      if (type.type == BinaryType::Primitive) {
        std::uint8_t code = 0;
        if (!U8(code)) return false;
        if (code != static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
            code != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
          return Fail("unsupported primitive type " + std::to_string(code));
        }
        type.primitive = static_cast<PrimitiveType>(code);
      } else if (type.type == BinaryType::SystemClass) {
        if (!Text(type.typeName)) return false;
      } else if (type.type == BinaryType::Class) {
        std::int32_t library = 0;
        if (!Text(type.typeName) || !I32(library)) return false;
        if (!KnownLibrary(library)) return false;
      }
    }
    return true;
  }

  // A class instance with its metadata (or a reference to earlier metadata)
  // followed by its member values.
  bool ClassRecord(RecordType kind, int depth, std::int32_t& id) {
    if (depth > kMaxNesting) return Fail("objects nested too deeply");
    std::uint32_t classIndex = 0;
    if (!I32(id)) return false;
    if (kind == RecordType::ClassWithId) {
      std::int32_t metadataId = 0;
      if (!I32(metadataId)) return false;
      // Only records that carried their own metadata are listed, and they must come before the
      // records that use them; an id belonging to a ClassWithId record isn't found.
      const auto model = metadata_.find(metadataId);
      if (model == metadata_.end()) return Fail("class metadata of an unknown object");
      classIndex = model->second;
    } else {
      ClassInfo info;
      if (!Text(info.name)) return false;
      const bool user = kind == RecordType::ClassWithMembersAndTypes;
      if (!Members(info)) return false;
      if (user) {
        if (!I32(info.libraryId) || !KnownLibrary(info.libraryId)) return false;
      }
      classIndex = static_cast<std::uint32_t>(doc_.classes.size());
      doc_.classes.push_back(std::move(info));
      // The id is entered before the member values are read, so an object nested in this one can
      // already share its metadata.
      metadata_.emplace(id, classIndex);
    }
    Object object;
    object.kind = Object::Kind::Class;
    object.classIndex = classIndex;
    const std::uint32_t first = static_cast<std::uint32_t>(doc_.values.size());
    // Copied out rather than held by reference: a nested class record may add to classes and move
    // its storage.
    const std::uint32_t firstMember = doc_.classes[classIndex].firstMember;
    const std::uint32_t count = doc_.classes[classIndex].memberCount;
    // Metadata can be reused by an instance near the end of the data, so the count is checked
    // anew; each member value takes at least one byte.
    if (count > Remaining()) return Fail("more members than data");
    object.first = first;
    object.count = count;
    // All of this object's slots are taken before any member value is read, so that they stay
    // adjacent. An object with 3 members starting at slot 10 keeps 10 to 12, and the first class
    // object nested in it begins at 13.
    doc_.values.resize(first + count);
    std::uint32_t position = 0;
    if (!Register(id, object, position)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const BinaryType memberType = doc_.memberTypes[firstMember + i].type;
      const PrimitiveType primitive = doc_.memberTypes[firstMember + i].primitive;
      Value value;
      if (memberType == BinaryType::Primitive) {
        if (primitive == PrimitiveType::Boolean) {
          std::uint8_t flag = 0;
          if (!U8(flag)) return false;
          if (flag > 1) return Fail("bad Boolean");
          value = {Value::Kind::Boolean, flag};
        } else {
          value.kind = Value::Kind::Int32;
          if (!I32(value.number)) return false;
        }
      } else {
        std::uint32_t nulls = 0;
        if (!ObjectValue(value, depth, false, nulls)) return false;
      }
      Store(first + i, value);
    }
    return true;
  }

  bool StringRecord(std::int32_t& id) {
    Object object;
    object.kind = Object::Kind::String;
    if (!I32(id) || !Text(object.text)) return false;
    std::uint32_t position = 0;
    return Register(id, object, position);
  }

  // The value of an object-typed member or array element. In an array a run
  // of nulls may stand for several elements (`nulls`).
  bool ObjectValue(Value& value, int depth, bool inArray, std::uint32_t& nulls) {
    for (;;) {
      std::uint8_t tag = 0;
      if (!U8(tag)) return false;
      switch (static_cast<RecordType>(tag)) {
        case RecordType::BinaryLibrary:
          if (!Library()) return false;
          // A library may be declared just before the value that needs it; it yields no value
          // itself, so the loop reads the next record.
          continue;
        case RecordType::MemberReference:
          value.kind = Value::Kind::Reference;
          // The target isn't looked up, as it may be defined later in the stream.
          return I32(value.number);
        case RecordType::ObjectNull:
          value = {};
          nulls = 1;
          return true;
        case RecordType::ObjectNullMultiple256: {
          if (!inArray) return Fail("null run outside an array");
          std::uint8_t count = 0;
          if (!U8(count)) return false;
          value = {};
          nulls = count;
          return true;
        }
        case RecordType::ObjectNullMultiple: {
          if (!inArray) return Fail("null run outside an array");
          std::int32_t count = 0;
          if (!I32(count)) return false;
          if (count < 0) return Fail("bad null run");
          value = {};
          nulls = static_cast<std::uint32_t>(count);
          return true;
        }
        case RecordType::BinaryObjectString:
          value.kind = Value::Kind::Reference;
          return StringRecord(value.number);
        case RecordType::ClassWithId:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
          value.kind = Value::Kind::Reference;
          // The added level is what bounds the recursion: ClassRecord tests it against kMaxNesting
          // on entry.
          return ClassRecord(static_cast<RecordType>(tag), depth + 1, value.number);
        default:
          return Fail("unsupported record kind " + std::to_string(tag) + " in a value");
      }
    }
  }

  bool ArrayRecord() {
    std::int32_t id = 0, rank = 0, length = 0;
    std::uint8_t arrayType = 0, elementType = 0;
    if (!I32(id) || !U8(arrayType) || !I32(rank)) return false;
    if (arrayType != static_cast<std::uint8_t>(BinaryArrayType::Single) || rank != 1) {
      return Fail("unsupported array shape");
    }
    if (!I32(length)) return false;
    // Every element takes at least a byte, a run of nulls aside; all the
    // stream's arrays together may not hold more elements than it has bytes.
    if (length < 0 || static_cast<size_t>(length) > arrayBudget_) return Fail("implausible array length");
    // Shared by all arrays, because a null run covers many elements in a few bytes: in a 1000-byte
    // stream an array of 600 leaves 400, and a second one of 500 is refused.
    arrayBudget_ -= static_cast<size_t>(length);
    Object object;
    object.kind = Object::Kind::Array;
    if (!U8(elementType)) return false;
    if (elementType == static_cast<std::uint8_t>(BinaryType::SystemClass)) {
      if (!Text(object.elementClass)) return false;
    } else if (elementType == static_cast<std::uint8_t>(BinaryType::Class)) {
      std::int32_t library = 0;
      if (!Text(object.elementClass) || !I32(library) || !KnownLibrary(library)) return false;
    } else {
      return Fail("unsupported array element type");
    }
    object.elementType = static_cast<BinaryType>(elementType);
    const std::uint32_t first = static_cast<std::uint32_t>(doc_.values.size());
    const std::uint32_t count = static_cast<std::uint32_t>(length);
    object.first = first;
    object.count = count;
    // New slots are null by default, so the null runs below only have to move i.
    doc_.values.resize(first + count);
    std::uint32_t position = 0;
    if (!Register(id, object, position)) return false;
    for (std::uint32_t i = 0; i < count;) {
      Value value;
      std::uint32_t nulls = 0;
      if (!ObjectValue(value, 0, true, nulls)) return false;
      if (value.kind == Value::Kind::Null) {
        // With 5 elements and i at 3, a run of 2 just fits and a run of 3 is refused; an empty run
        // fills nothing and is refused too.
        if (nulls == 0 || nulls > count - i) return Fail("null run past the end of an array");
        i += nulls;  // already null
      } else {
        Store(first + i, value);
        ++i;
      }
    }
    return true;
  }

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  size_t arrayBudget_;
  Document& doc_;
  // Hashed, so that a stream of many libraries or class records reads in
  // time linear in its size.
  std::unordered_set<std::int32_t> libraries_;
  std::unordered_map<std::int32_t, std::uint32_t> metadata_;  // objects that carry class metadata
  std::string error_;
};

}  // namespace

bool Parse(std::string_view bytes, Document& document, std::string& error) {
  // Positions and ids from an earlier parse would mix with the new ones, so the document starts
  // empty. After a failure it holds whatever was read up to then.
  document = Document{};
  document.objects.reserve(bytes.size() / 24 + 8);
  document.values.reserve(bytes.size() / 8 + 8);
  document.index.reserve(bytes.size() / 24 + 8);
  document.classes.reserve(16);
  document.memberNames.reserve(64);
  document.memberTypes.reserve(64);
  Parser parser(bytes, document);
  return parser.Run(error);
}

}  // namespace brawlnova::nrbf
