// Fallible host calls return a Result: a value, or an error with a code and
// a message that the caller can show or pass on. Exceptions are kept for
// objects that cannot be constructed at all.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tovik::fw {

struct error {
    std::string code;
    std::string message;
};

template <typename T>
class [[nodiscard]] result {
public:
    result(T value) : v_(std::move(value)) {}
    result(fw::error err) : v_(std::move(err)) {}

    bool ok() const noexcept { return v_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const fw::error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, fw::error> v_;
};

template <>
class [[nodiscard]] result<void> {
public:
    result() = default;
    result(fw::error err) : error_(std::move(err)) {}

    bool ok() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    const fw::error& error() const { return *error_; }

private:
    std::optional<fw::error> error_;
};

inline error make_error(std::string code, std::string message) {
    return error{std::move(code), std::move(message)};
}

}  // namespace tovik::fw
