#pragma once
// One style property's value: not given, null, text, a 32-bit integer or a real (font sizes in points).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace html {

class StyleValue
{
public:
    struct Null
    {
        bool operator==(const Null&) const = default;
    };

    StyleValue() = default;
    StyleValue(std::string text) : v_(std::move(text)) {}
    StyleValue(std::string_view text) : v_(std::string(text)) {}
    StyleValue(const char* text) : v_(std::string(text)) {}
    StyleValue(int32_t value) : v_(value) {}
    StyleValue(double value) : v_(value) {}
    static StyleValue MakeNull()
    {
        StyleValue v;
        v.v_ = Null{};
        return v;
    }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsNull() const { return std::holds_alternative<Null>(v_); }
    // Neither empty nor null: a value that a merge carries over.
    bool IsGiven() const { return !IsEmpty() && !IsNull(); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsInt() const { return std::holds_alternative<int32_t>(v_); }
    bool IsReal() const { return std::holds_alternative<double>(v_); }
    bool IsNumber() const { return IsInt() || IsReal(); }

    // The text; empty for values that are no text.
    const std::string& Text() const
    {
        static const std::string none;
        const auto* s = std::get_if<std::string>(&v_);
        return s ? *s : none;
    }
    int32_t Int() const { return std::get<int32_t>(v_); }
    double Real() const { return std::get<double>(v_); }
    // An integer or a real as a real; 0 for other values.
    double Number() const
    {
        if (IsInt())
            return Int();
        if (IsReal())
            return Real();
        return 0;
    }
    // The value is this text exactly.
    bool Is(std::string_view text) const { return IsText() && Text() == text; }
    // The value is this integer.
    bool Is(int32_t value) const { return IsInt() && Int() == value; }

    bool operator==(const StyleValue&) const = default;

private:
    std::variant<std::monostate, Null, std::string, int32_t, double> v_;
};

} // namespace html
