// A value of any conversion class, for tables of test cases.

#ifndef TESTING_TEST_VALUE_H_
#define TESTING_TEST_VALUE_H_

#include <cstring>
#include <ostream>
#include <string>

#include "valio/valio.h"

namespace test_support {

class Value {
 public:
  Value() = default;
  explicit Value(valio::cf_char_t v) : Value(&v, sizeof v, "char") {}
  explicit Value(std::int16_t v) : Value(&v, sizeof v, "int16") {}
  explicit Value(std::uint16_t v) : Value(&v, sizeof v, "uint16") {}
  explicit Value(std::int32_t v) : Value(&v, sizeof v, "int32") {}
  explicit Value(std::uint32_t v) : Value(&v, sizeof v, "uint32") {}
  explicit Value(float v) : Value(&v, sizeof v, "float") {}
  explicit Value(double v) : Value(&v, sizeof v, "double") {}
  // A text buffer of 40 bytes, as CF_STRING callers provide.
  explicit Value(const char* text) : type_("text"), size_(kTextSize) {
    std::strncpy(bytes_, text, kTextSize - 1);
  }

  // No variable at all: get() gives a null pointer.
  static Value null() {
    Value v;
    v.type_ = "null";
    v.null_ = true;
    return v;
  }

  void* get() { return null_ ? nullptr : bytes_; }
  const void* get() const { return null_ ? nullptr : bytes_; }

  // The same type, holding the same bytes (texts: the same text).
  bool operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    if (type_ == std::string("text")) return std::strcmp(bytes_, other.bytes_) == 0;
    return std::memcmp(bytes_, other.bytes_, size_) == 0;
  }

  friend std::ostream& operator<<(std::ostream& os, const Value& v) {
    const std::string type = v.type_;
    if (type == "null") return os << type;
    os << type << ' ';
    if (type == "text") return os << '"' << v.bytes_ << '"';
    if (type == "float") return os << std::hexfloat << v.as<float>() << std::defaultfloat;
    if (type == "double")
      return os << std::hexfloat << v.as<double>() << std::defaultfloat;
    if (type == "char") return os << int{v.as<valio::cf_char_t>()};
    if (type == "int16") return os << v.as<std::int16_t>();
    if (type == "uint16") return os << v.as<std::uint16_t>();
    if (type == "int32") return os << v.as<std::int32_t>();
    return os << v.as<std::uint32_t>();
  }

 private:
  static constexpr std::size_t kTextSize = 40;
  template <typename T>
  T as() const {
    T t;
    std::memcpy(&t, bytes_, sizeof t);
    return t;
  }
  Value(const void* bytes, std::size_t size, const char* type)
      : type_(type), size_(size) {
    std::memcpy(bytes_, bytes, size);
  }

  alignas(double) char bytes_[kTextSize] = {};
  const char* type_ = "none";
  std::size_t size_ = 0;
  bool null_ = false;
};

}  // namespace test_support

#endif  // TESTING_TEST_VALUE_H_
