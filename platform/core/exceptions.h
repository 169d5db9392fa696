#pragma once
// The one exception base of the system and the class library's exceptions.
#include <exception>
#include <string>
#include <string_view>

namespace plat {

// Message held as bytes (ANSI 1252 for our own texts), never decoded here.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

#define PLAT_EXCEPTION(Name, Base)                                                                                     \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    }

PLAT_EXCEPTION(EConvertError, Exception);
PLAT_EXCEPTION(EStreamError, Exception);
PLAT_EXCEPTION(EFOpenError, EStreamError);
PLAT_EXCEPTION(EFCreateError, EStreamError);
PLAT_EXCEPTION(EReadError, EStreamError);
PLAT_EXCEPTION(EWriteError, EStreamError);
PLAT_EXCEPTION(EListError, Exception);
PLAT_EXCEPTION(EOutOfMemory, Exception);
PLAT_EXCEPTION(EPrinter, Exception);

// Carries the operating system's error code the way the class library's I/O errors do.
class EInOutError : public Exception
{
public:
    EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The class library's built-in German messages that our code raises, as windows-1252 bytes.
namespace msg {
inline constexpr std::string_view InvalidInteger = "'%s' ist kein g\xFCltiger Integerwert";
inline constexpr std::string_view FOpenError = "Datei %s kann nicht ge\xF6"
                                               "ffnet werden";
inline constexpr std::string_view FCreateError = "Datei %s kann nicht erstellt werden";
inline constexpr std::string_view ReadError = "Stream-Lesefehler";
inline constexpr std::string_view WriteError = "Stream-Schreibfehler";
inline constexpr std::string_view ListIndexError = "Listenindex \xFC"
                                                   "berschreitet das Maximum (%d)";
inline constexpr std::string_view DuplicateString = "Stringliste erlaubt keine Duplikate";
inline constexpr std::string_view SortedListError = "Operation bei sortierten Stringlisten nicht erlaubt";
inline constexpr std::string_view OutOfMemory = "Zu wenig Arbeitsspeicher";
inline constexpr std::string_view MemoryStreamError = "Kein Speicher mehr beim Erweitern des Memory-Streams";
inline constexpr std::string_view NotPrinting = "Der Drucker ist nicht am Drucken";
inline constexpr std::string_view Printing = "Das Drucken ist im Gang";
inline constexpr std::string_view InvalidPrinter = "Ausgew\xE4hlter Drucker ist ung\xFCltig";
} // namespace msg

// Replaces the first %s or %d of a message pattern; the class library's texts hold at most one.
std::string FormatMessage(std::string_view pattern, std::string_view argument);

} // namespace plat
