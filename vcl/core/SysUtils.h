// SysUtils: exceptions, the format routine and the conversions between
// numbers and text.
#pragma once

#include <exception>
#include <initializer_list>
#include <type_traits>

#include "vcl/core/System.h"

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)) {}
    const String& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

    // Where the error was met, for the person who has to mend its cause
    // (such as the file, section and key of a setting); empty when the
    // message says all. The message itself stays as the routine that raised
    // it worded it, so code that tests it keeps working.
    const String& Context() const { return FContext; }
    void SetContext(String context) { FContext = std::move(context); }

private:
    String FMessage;
    String FContext;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// One argument of Format, as the VCL's "array of const" carries it: the kind
// travels with the value, so every conversion can be checked against it.
class TVarRec {
public:
    enum class Kind { Integer, Int64, Extended, String, Pointer };

    TVarRec(int v) : FKind(Kind::Integer), FInt(v) {}
    TVarRec(unsigned v) : FKind(Kind::Int64), FInt(static_cast<Int64>(v)) {}
    TVarRec(long v) : FKind(Kind::Int64), FInt(v) {}
    TVarRec(long long v) : FKind(Kind::Int64), FInt(v) {}
    TVarRec(double v) : FKind(Kind::Extended), FFloat(v) {}
    TVarRec(float v) : FKind(Kind::Extended), FFloat(v) {}
    TVarRec(const String& v) : FKind(Kind::String), FString(&v) {}
    TVarRec(const char* v) : FKind(Kind::String), FChars(v ? v : "") {}
    TVarRec(const void* v) : FKind(Kind::Pointer), FPointer(v) {}

    Kind VType() const { return FKind; }
    Int64 AsInt64() const { return FInt; }
    double AsExtended() const { return FFloat; }
    String AsString() const { return FString ? *FString : String(FChars); }
    const void* AsPointer() const { return FPointer; }

private:
    Kind FKind;
    Int64 FInt = 0;
    double FFloat = 0.0;
    const String* FString = nullptr;
    const char* FChars = "";
    const void* FPointer = nullptr;
};

// Format with the Delphi syntax: "%" [index ":"] ["-"] [width] ["." prec] type,
// types d u x e f g n m p s and "%%"; "*" takes a width or precision from the
// arguments. A conversion that does not match its argument, a missing
// argument or a malformed specifier raises EConvertError. Widths and
// precisions are bounded so that no format string can make the result huge.
String Format(const String& format, std::initializer_list<TVarRec> args);

// The locale's conventions that the conversions use. DecimalSeparator starts
// from the user's locale; tests and hosts may change it.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};
extern TFormatSettings FormatSettings;

// Reads the user's locale again into FormatSettings (done once at start-up).
void GetLocaleFormatSettings();

String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String UpperCase(const String& s);
String LowerCase(const String& s);
int CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);

String IntToStr(Int64 value);
// Hexadecimal digits, upper case, at least digits of them: an Integer shows
// its 32-bit pattern (-30 is "FFFFFFE2"), an Int64 its 64-bit pattern. Other
// integer types go by their size.
String IntToHex(Integer value, int digits);
String IntToHex(Int64 value, int digits);
template <typename T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, Integer>)&&(!std::is_same_v<T, Int64>)String
    IntToHex(T value, int digits) {
    if constexpr (sizeof(T) <= sizeof(Integer))
        return IntToHex(static_cast<Integer>(value), digits);
    else
        return IntToHex(static_cast<Int64>(value), digits);
}
// Decimal, or hexadecimal after "$", "0x", "0X", "x" or "X", with an
// optional sign and leading blanks. A hexadecimal number up to $FFFFFFFF is
// a 32-bit pattern: above MaxInt it wraps to the negative value ("$FFFFFFE2"
// is -30), and a minus sign negates the pattern in 32 bits.
Integer StrToInt(const String& s);
Integer StrToIntDef(const String& s, Integer defaultValue);
double StrToFloat(const String& s);
bool TryStrToFloat(const String& s, double& value);
// General format with 15 significant digits: the shortest text that shows
// the value, in the locale's decimal notation.
String FloatToStr(double value);

String ChangeFileExt(const String& fileName, const String& extension);
String ExtractFileName(const String& fileName);
String ExtractFilePath(const String& fileName);
bool FileExists(const String& fileName);

// The full path of the running executable.
String ExecutablePath();

// The program's settings file, the ini file components keep their settings
// in. By default it is the executable's path with the extension ".ini"
// where that file can be written (portable installs keep their settings
// beside the program); where it cannot (a program installed in /usr/bin),
// it is <config>/<program>/<program>.ini, where <config> is
// $XDG_CONFIG_HOME, or $HOME/.config when that is unset or not absolute,
// and <program> the executable's name without its extension. A program may
// name a file of its own with SetSettingsFileName (an empty name brings
// the default back). Worked out afresh on every call.
String SettingsFileName();
void SetSettingsFileName(const String& fileName);

// The file a restore reads when the settings are in `fileName`: that file
// when it exists; else, for the default file in the configuration folder,
// the file beside the executable when there is one (the settings a program
// was installed with); else `fileName`, which reads as empty.
String SettingsFileToRead(const String& fileName);

// Makes `fileName` ready for a save: makes its folder (mode 700, as the
// configuration folder is kept) and, when it does not exist yet and is the
// default file in the configuration folder, starts it as a copy of the
// file beside the executable, so that the sections a save does not write
// are kept. Failures are left to the save, which names the file.
void PrepareSettingsFile(const String& fileName);

// How the default is chosen, for a given executable and environment; the
// predicate says whether a path can be written.
String DefaultSettingsFileName(const String& executable, const char* xdgConfigHome, const char* home,
                               bool (*writable)(const String& path));

// The texts a component shows the user (menu entries, captions, hints)
// pass through the program's translator, looked up by a context (the
// component's class name, "TCorvane") and the English text as the key. A
// program without a translator shows the English texts as they are; a Qt
// program's face installs one that asks Qt's translations.
using TTextTranslator = String (*)(const char* Context, const String& Text);
void SetTextTranslator(TTextTranslator translator);
String TranslateText(const char* Context, const String& Text);

// The run-time library's generator: uniform in 0 .. range - 1, never seeded
// unless Randomize is called, so every run sees the same sequence.
Integer Random(Integer range);
void Randomize();
extern Cardinal RandSeed;

}  // namespace vcl
