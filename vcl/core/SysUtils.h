// SysUtils: exceptions, the format routine and the conversions between
// numbers and text.
#pragma once

#include <exception>
#include <initializer_list>
#include <type_traits>

#include "vcl/core/System.h"

namespace vcl {

/// The base of the VCL's exceptions: a message for the user and, apart from
/// it, where the error was met.
///
/// Every exception the VCL layer throws derives from it; code called back
/// by the platform that lets one escape has it shown by the application's
/// exception handler (see PlatformCall).
class Exception : public std::exception {
public:
    /// An exception with this message (UTF-8) and no context.
    explicit Exception(String message) : FMessage(std::move(message)) {}
    /// The message, as the routine that raised it worded it.
    const String& Message() const { return FMessage; }
    /// The message, as Message() has it; valid while the exception lives.
    const char* what() const noexcept override { return FMessage.c_str(); }

    /// Where the error was met, for the person who has to mend its cause
    /// (such as the file, section and key of a setting); empty when the
    /// message says all. The message itself stays as the routine that raised
    /// it worded it, so code that tests it keeps working.
    const String& Context() const { return FContext; }
    /// Sets Context(), replacing any context set before; Message() is not
    /// changed.
    void SetContext(String context) { FContext = std::move(context); }

private:
    String FMessage;
    String FContext;
};

/// A conversion failed: text that is not a number, a Format specifier that
/// does not match its argument, an assignment between incompatible classes.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// One argument of Format, as the VCL's "array of const" carries it: the kind
/// travels with the value, so every conversion can be checked against it.
///
/// A TVarRec made from a String or a C string refers to it without copying:
/// it is meant to live only as long as the call it is passed to, as the
/// braced argument list of Format does.
class TVarRec {
public:
    /// The kind of value an argument holds.
    enum class Kind {
        Integer,   ///< A 32-bit integer (from int); `%u` and `%x` show its 32-bit pattern.
        Int64,     ///< A 64-bit integer (from unsigned, long, long long).
        Extended,  ///< A floating-point number (from double or float).
        String,    ///< Text (from a String or a C string).
        Pointer    ///< An address (from any object pointer), for `%p`.
    };

    /// An Integer argument.
    TVarRec(int v) : FKind(Kind::Integer), FInt(v) {}
    /// An Int64 argument: an unsigned value keeps its value, not its pattern.
    TVarRec(unsigned v) : FKind(Kind::Int64), FInt(static_cast<Int64>(v)) {}
    /// An Int64 argument.
    TVarRec(long v) : FKind(Kind::Int64), FInt(v) {}
    /// An Int64 argument.
    TVarRec(long long v) : FKind(Kind::Int64), FInt(v) {}
    /// An Extended argument.
    TVarRec(double v) : FKind(Kind::Extended), FFloat(v) {}
    /// An Extended argument.
    TVarRec(float v) : FKind(Kind::Extended), FFloat(v) {}
    /// A String argument referring to v, which must outlive this TVarRec.
    TVarRec(const String& v) : FKind(Kind::String), FString(&v) {}
    /// A String argument referring to v (nullptr reads as ""), which must
    /// outlive this TVarRec.
    TVarRec(const char* v) : FKind(Kind::String), FChars(v ? v : "") {}
    /// A Pointer argument.
    TVarRec(const void* v) : FKind(Kind::Pointer), FPointer(v) {}

    /// The kind of value held.
    Kind VType() const { return FKind; }
    /// The integer value; 0 unless VType() is Integer or Int64.
    Int64 AsInt64() const { return FInt; }
    /// The floating-point value; 0.0 unless VType() is Extended.
    double AsExtended() const { return FFloat; }
    /// A copy of the text; empty unless VType() is String.
    String AsString() const { return FString ? *FString : String(FChars); }
    /// The address; nullptr unless VType() is Pointer.
    const void* AsPointer() const { return FPointer; }

private:
    Kind FKind;
    Int64 FInt = 0;
    double FFloat = 0.0;
    const String* FString = nullptr;
    const char* FChars = "";
    const void* FPointer = nullptr;
};

/// Format with the Delphi syntax: "%" [index ":"] ["-"] [width] ["." prec] type,
/// types d u x e f g n m p s and "%%"; "*" takes a width or precision from the
/// arguments. A conversion that does not match its argument, a missing
/// argument or a malformed specifier raises EConvertError. Widths and
/// precisions are bounded so that no format string can make the result huge.
///
/// - The type letters may be upper or lower case.
/// - An index (from 0) picks the argument for this conversion; the ones
///   after it follow on from there.
/// - The width is the least number of characters (UTF-8 code points), the
///   text padded with blanks on the left, or on the right after "-".
/// - The precision is, for d u x, the least number of digits (zeros in
///   front); for e g, the significant digits (15 unless given, 1 to 18);
///   for f n m, the decimals (2 unless given, at most 18); for s, the most
///   code points shown.
/// - A width or precision above 4096, or a negative one from "*", raises
///   EConvertError.
/// - d shows the value with its sign; u and x show an Integer argument as
///   its 32-bit pattern and an Int64 one as its 64-bit pattern (x in upper
///   case).
/// - n and m group the thousands with FormatSettings.ThousandSeparator; m
///   has no currency symbol and shows as n does. Every float conversion uses
///   FormatSettings.DecimalSeparator, never the C library's locale.
/// - p shows all the pointer's hexadecimal digits (sixteen on a 64-bit
///   system).
/// - Float conversions round half away from zero on the exact binary value
///   (12.5 gives 13, 2.675 gives 2.67, as its binary value lies below the
///   half); a result that rounds to zero has no minus sign. NaN and the
///   infinities show as NAN, INF and -INF.
/// - e shows the exponent with its sign and at least three digits
///   (`%.3e` of 1500.0 gives 1.50E+003).
///
/// Arguments left over are ignored.
String Format(const String& format, std::initializer_list<TVarRec> args);

/// The locale's conventions that the conversions use. DecimalSeparator starts
/// from the user's locale; tests and hosts may change it.
struct TFormatSettings {
    /// The decimal separator that FloatToStr, StrToFloat and Format's float
    /// conversions write and read ('.' until the locale is read).
    char DecimalSeparator = '.';
    /// The thousands separator of Format's n and m conversions (',' until the
    /// locale is read); never the same as DecimalSeparator.
    char ThousandSeparator = ',';
};
/// The conventions in force, for the whole program. Filled from the user's
/// locale when the library loads; a plain global, so change it on the GUI
/// thread before other threads convert numbers.
extern TFormatSettings FormatSettings;

/// Reads the user's locale (LC_NUMERIC from the environment) again into
/// FormatSettings (done once at start-up). A separator must be one byte: a
/// no-break space as thousands separator becomes a blank, and a locale with
/// no thousands separator or another wide one gets whichever of ',' and '.'
/// is not the decimal separator. Nothing changes when the locale cannot be
/// opened.
void GetLocaleFormatSettings();

/// s without leading and trailing blanks and control characters (every
/// byte up to ' '); UTF-8 text stays whole.
String Trim(const String& s);
/// s without leading blanks and control characters (bytes up to ' ').
String TrimLeft(const String& s);
/// s without trailing blanks and control characters (bytes up to ' ').
String TrimRight(const String& s);
/// s with the ASCII letters a to z in upper case; other bytes unchanged.
String UpperCase(const String& s);
/// s with the ASCII letters A to Z in lower case; other bytes unchanged.
String LowerCase(const String& s);
/// Compares a and b byte by byte with ASCII letters folded to upper case:
/// negative when a sorts first, 0 when they are equal, positive when b
/// does. Bytes outside ASCII are compared as they are.
int CompareText(const String& a, const String& b);
/// True when a and b are equal but for the case of ASCII letters.
bool SameText(const String& a, const String& b);

/// The decimal text of value, with "-" for a negative one; never a
/// thousands separator.
String IntToStr(Int64 value);
/// Hexadecimal digits, upper case, at least digits of them: an Integer shows
/// its 32-bit pattern (-30 is "FFFFFFE2"), an Int64 its 64-bit pattern. Other
/// integer types go by their size. The digit count is held to 4096 as a
/// Format width is; zero or a negative count adds no zeros.
String IntToHex(Integer value, int digits);
/// As IntToHex(Integer, int), with the 64-bit pattern of value.
String IntToHex(Int64 value, int digits);
/// IntToHex for the other integer types: those up to 32 bits wide go as an
/// Integer, wider ones as an Int64.
template <typename T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, Integer>)&&(!std::is_same_v<T, Int64>)String
    IntToHex(T value, int digits) {
    if constexpr (sizeof(T) <= sizeof(Integer))
        return IntToHex(static_cast<Integer>(value), digits);
    else
        return IntToHex(static_cast<Int64>(value), digits);
}
/// Decimal, or hexadecimal after "$", "0x", "0X", "x" or "X", with an
/// optional sign and leading blanks. A hexadecimal number up to $FFFFFFFF is
/// a 32-bit pattern: above MaxInt it wraps to the negative value ("$FFFFFFE2"
/// is -30), and a minus sign negates the pattern in 32 bits.
///
/// Only spaces count as leading blanks, and nothing may follow the digits
/// (not even a blank). A decimal number must lie in -2147483648 ..
/// 2147483647.
/// @throws EConvertError `"'<s>' is not a valid integer value"` when s does
///   not read as one.
Integer StrToInt(const String& s);
/// As StrToInt, but defaultValue instead of an exception when s does not
/// read as an integer.
Integer StrToIntDef(const String& s, Integer defaultValue);
/// Reads a floating-point number: optional blanks, an optional sign,
/// digits with FormatSettings.DecimalSeparator among them, an optional
/// exponent ("e" or "E", an optional sign, digits), optional blanks. No
/// thousands separators, no "INF" or "NAN"; a value too small for a double
/// reads as zero.
/// @throws EConvertError `"'<s>' is not a valid floating point value"` when
///   s does not read as a number or its value is too large for a double.
double StrToFloat(const String& s);
/// As StrToFloat, but returns false instead of throwing; value is set only
/// when it returns true.
bool TryStrToFloat(const String& s, double& value);
/// General format with 15 significant digits: the shortest text that shows
/// the value, in the locale's decimal notation.
///
/// Plain notation while the decimal exponent lies in -4 .. 14, else a
/// mantissa and a bare exponent ("1E20", "1.5E-7"); no thousands
/// separators. NaN and the infinities give NAN, INF and -INF.
String FloatToStr(double value);

/// fileName with its extension replaced by extension (which brings its own
/// dot; empty removes the extension), or extension appended when the name
/// has none. Only '/' separates folders; the extension starts at the last
/// dot of the name after the last '/'.
String ChangeFileExt(const String& fileName, const String& extension);
/// The part of fileName after its last '/' (all of it when there is none).
String ExtractFileName(const String& fileName);
/// The part of fileName up to and with its last '/'; empty when there is
/// none.
String ExtractFilePath(const String& fileName);
/// True when fileName names a regular file (through a symbolic link too);
/// false for a folder, a missing file, an empty name or one that cannot be
/// examined.
bool FileExists(const String& fileName);

/// The full path of the running executable (from /proc/self/exe); empty when
/// it cannot be read.
String ExecutablePath();

/// The program's settings file, the ini file components keep their settings
/// in. By default it is the executable's path with the extension ".ini"
/// where that file can be written (portable installs keep their settings
/// beside the program); where it cannot (a program installed in /usr/bin),
/// it is \<config\>/\<program\>/\<program\>.ini, where \<config\> is
/// $XDG_CONFIG_HOME, or $HOME/.config when that is unset or not absolute,
/// and \<program\> the executable's name without its extension. A program may
/// name a file of its own with SetSettingsFileName (an empty name brings
/// the default back). Worked out afresh on every call.
///
/// When neither variable holds an absolute path the file beside the
/// executable is named even though it cannot be written; the save then
/// fails and names it.
String SettingsFileName();
/// Names the program's own settings file (used as given, not made absolute);
/// an empty name brings the default of SettingsFileName back.
void SetSettingsFileName(const String& fileName);

/// The file a restore reads when the settings are in `fileName`: that file
/// when it exists; else, for the default file in the configuration folder,
/// the file beside the executable when there is one (the settings a program
/// was installed with); else `fileName`, which reads as empty.
String SettingsFileToRead(const String& fileName);

/// Makes `fileName` ready for a save: makes its folder (mode 700, as the
/// configuration folder is kept) and, when it does not exist yet and is the
/// default file in the configuration folder, starts it as a copy of the
/// file beside the executable, so that the sections a save does not write
/// are kept. Failures are left to the save, which names the file.
///
/// Only the innermost folder made gets mode 700; folders above it that are
/// made too get the process's default mode.
void PrepareSettingsFile(const String& fileName);

/// How the default is chosen, for a given executable and environment; the
/// predicate says whether a path can be written. SettingsFileName calls it
/// with the running executable, the environment and a check of the file
/// system; tests call it with their own.
///
/// @param executable the executable's full path.
/// @param xdgConfigHome the value of $XDG_CONFIG_HOME, or nullptr when unset.
/// @param home the value of $HOME, or nullptr when unset.
/// @param writable whether a path can be written (a file there made or
///   replaced).
/// @return the executable's path with ".ini" when writable says so or the
///   executable has no name; else the file in the configuration folder;
///   else, with neither variable absolute, the executable's path with
///   ".ini" all the same.
String DefaultSettingsFileName(const String& executable, const char* xdgConfigHome, const char* home,
                               bool (*writable)(const String& path));

/// The texts a component shows the user (menu entries, captions, hints)
/// pass through the program's translator, looked up by a context (the
/// component's class name, "TCorvane") and the English text as the key. A
/// program without a translator shows the English texts as they are; a Qt
/// program's face installs one that asks Qt's translations.
///
/// A translator returns the translated text (UTF-8), or Text itself when it
/// has none.
using TTextTranslator = String (*)(const char* Context, const String& Text);
/// Installs the program's translator, replacing any before it; nullptr
/// removes it, so that the English texts show. Call it on the GUI thread.
void SetTextTranslator(TTextTranslator translator);
/// Text translated for Context by the installed translator; Text itself
/// without a translator or when Text is empty.
String TranslateText(const char* Context, const String& Text);

/// The run-time library's generator: uniform in 0 .. range - 1, never seeded
/// unless Randomize is called, so every run sees the same sequence.
///
/// Every call steps the generator, also one with a range of 0 or less,
/// which returns 0. Not safe to call from several threads at once.
Integer Random(Integer range);
/// Seeds the generator from the system clock, so that runs differ.
void Randomize();
/// The generator's state (0 at start-up); setting it replays the sequence
/// that followed that state.
extern Cardinal RandSeed;

}  // namespace vcl
