#pragma once
// The class library's string and number helpers, on byte strings and counting from 1,
// so that algorithms written against them read line by line.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Copy(s, index, count): up to count bytes from the 1-based index; index below 1 counts as 1.
std::string Copy(std::string_view s, int index, int count);
// 1-based position of sub in s, 0 when absent or sub is empty.
int Pos(std::string_view sub, std::string_view s);
// Like Pos, starting the search at the 1-based offset; 0 when offset is out of range.
int PosEx(std::string_view sub, std::string_view s, int offset);
void Delete(std::string& s, int index, int count);
// Inserts sub before the 1-based index; an index past the end appends, below 1 prepends.
void Insert(std::string_view sub, std::string& s, int index);

// Cut bytes up to and including the blank (control characters too), like the class library.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string IntToStr(int64_t value);
int StrToIntDef(std::string_view s, int def);
// Raises EConvertError; accepts surrounding blanks, a sign and "$" or "0x" hexadecimal.
int StrToInt(std::string_view s);
bool TryStrToInt(std::string_view s, int& value);

// ASCII only, as the class library's UpperCase and LowerCase.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
char UpCase(char c);
// ASCII case-insensitive comparison: < 0, 0, > 0.
int CompareText(std::string_view a, std::string_view b);
// Byte comparison, bytes unsigned.
int CompareStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
std::string StringOfChar(char c, int count);

// (a * b) / c in 64 bits, rounded to nearest with halves away from zero; -1 when c is 0 or it does not fit.
int MulDiv(int a, int b, int c);
// Halves to even, clamped to the 32-bit range; NaN gives 0.
int Round(double value);
// Towards zero, clamped to the 32-bit range; NaN gives 0.
int Trunc(double value);
// Clamps a 64-bit value into the 32-bit range.
int ClampToInt(int64_t value);

} // namespace plat
