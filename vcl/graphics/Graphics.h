// Graphics: colours, fonts, pens, brushes, the canvas and bitmaps.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "vcl/core/Classes.h"
#include "vcl/core/Types.h"

class QImage;
class QFont;

namespace vcl {

// $00BBGGRR for an explicit colour; a system colour has the high bit set and
// its index in the low byte, and is resolved when drawn.
using TColor = Integer;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// An explicit colour stays as it is; a system colour is looked up in the
// application's palette at the moment of the call (so a dark desktop theme
// gives dark colours), or in the classic defaults when there is no
// application object.
TColor ColorToRGB(TColor color);
// $00BBGGRR as 0xFFRRGGBB, the pixel value of a 32-bit image.
std::uint32_t ColorToPixel(TColor color);
// Changes whenever the system colours may have changed (a new application
// palette, a new theme): a picture drawn in system colours under one key is
// drawn the same under that key again.
std::uint64_t SystemColorsKey();

// Utility for notifying an owner that a graphics object changed.
using TChangeEvent = std::function<void()>;

// The font enumerations are published (form descriptions name their keys),
// so they live in a namespace the meta-object system can describe.
namespace GraphicsTypes {
Q_NAMESPACE
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
Q_ENUM_NS(TFontStyle)
enum TFontPitch { fpDefault, fpVariable, fpFixed };
Q_ENUM_NS(TFontPitch)
// The character sets a form description names; the font ignores them.
enum TFontCharset {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    JOHAB_CHARSET = 130,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255
};
Q_ENUM_NS(TFontCharset)
}  // namespace GraphicsTypes
using namespace GraphicsTypes;
using TFontStyles = Set<TFontStyle, 4>;

// The colour identifiers of form descriptions: "clBtnFace" and the rest of
// the named colours above. False when the name (or the colour) has none.
bool IdentToColor(const String& ident, TColor& color);
bool ColorToIdent(TColor color, String& ident);

// Published as a nested object: a form description sets "Font.Name".
class TFont : public TPersistent {
    Q_GADGET
    Q_PROPERTY(vcl::GraphicsTypes::TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(vcl::String Name READ Name WRITE SetName)
    Q_PROPERTY(vcl::GraphicsTypes::TFontPitch Pitch READ Pitch WRITE SetPitch)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(vcl::TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("default:Pitch", "fpDefault")

public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    void Assign(const TPersistent& source) override;

    const String& Name() const { return FName; }
    void SetName(const String& name);
    // Points at 96 dpi; pixel height = Round(Size * 96 / 72). A size of 0 or
    // less draws and measures nothing.
    Integer Size() const;
    void SetSize(Integer size);
    // Negative: character height in pixels; positive: cell height in pixels.
    Integer Height() const { return FHeight; }
    void SetHeight(Integer height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    // The pixel size the font draws with (0 when it draws nothing).
    Integer PixelSize() const;
    // The Qt font these attributes describe.
    QFont ToQFont() const;

    TChangeEvent OnChange;

private:
    void Changed();
    String FName = "MS Sans Serif";
    Integer FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;

public:
    // Kept for form descriptions; drawing does not use it.
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset) { FCharset = charset; }

private:
    TFontCharset FCharset = DEFAULT_CHARSET;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy };

class TPen : public TPersistent {
public:
    void Assign(const TPersistent& source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer width) { FWidth = width < 1 ? 1 : width; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style) { FStyle = style; }

private:
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
public:
    void Assign(const TPersistent& source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style) { FStyle = style; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TCanvasEngine;

// Device pixels per logical pixel: what a canvas draws at, and what a
// bitmap or a control's surface holds. A ratio that is not a finite number
// above zero counts as 1; ratios above kMostPixelRatio count as that.
constexpr double kMostPixelRatio = 8.0;
inline double NormalizePixelRatio(double ratio) {
    if (!(ratio > 0) || std::isinf(ratio)) return 1.0;
    return ratio < kMostPixelRatio ? ratio : kMostPixelRatio;
}

// The device edge of a logical edge at a ratio: round(x * ratio), a half
// rounding up (floor(x * ratio + 0.5)). Every logical edge maps to one
// device edge, so two fills that meet at an edge in logical pixels meet at
// one device edge too, with no gap and no overlap, at any ratio, fractional
// ones (1.25, 1.5, 1.75) included. At ratio 1 it is the edge itself.
Integer ScaleEdge(Integer x, double ratio);
inline Integer ToDevice(Integer x, double ratio) { return ratio == 1.0 ? x : ScaleEdge(x, ratio); }
// The rectangle whose device edges are those of the logical edges.
inline TRect ToDevice(const TRect& r, double ratio) {
    if (ratio == 1.0) return r;
    return TRect{ScaleEdge(r.Left, ratio), ScaleEdge(r.Top, ratio), ScaleEdge(r.Right, ratio),
                 ScaleEdge(r.Bottom, ratio)};
}

// Draws into a 32-bit image with the GDI's semantics: exclusive right and
// bottom edges, FrameRect one pixel inside the rectangle, LineTo excluding
// its end point, no antialiasing on lines and fills, a pen of width w
// covering the w pixels from x - w div 2 across an axis-aligned line, and
// the top of the text cell at the y given to TextOut and TextRect.
//
// Coordinates are logical pixels; the image is in device pixels, PixelRatio
// of them to a logical pixel. A fill, a frame or an axis-aligned line covers
// exactly the device rectangle whose edges ToDevice gives for its logical
// edges. Text is drawn in the font at its device size, from the device
// position of its logical one; it is measured (TextExtent, TextWidth,
// TextHeight) in logical pixels, at the font's logical size, so the layout
// of a picture is the same at every ratio. A diagonal line is drawn at the
// device resolution, its pen round(width * ratio) device pixels wide, along
// the scaled centre line of the logical line. At ratio 1 every pixel is what
// the rules above give without a ratio.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TFont& Font() { return FFont; }
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont.Assign(font); }

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void MoveTo(Integer x, Integer y);
    void LineTo(Integer x, Integer y);
    void Polyline(const TPoint* points, Integer count);
    TPoint PenPos() const { return FPenPos; }
    void TextOut(Integer x, Integer y, const String& text);
    void TextRect(const TRect& clip, Integer x, Integer y, const String& text);
    TSize TextExtent(const String& text);
    Integer TextWidth(const String& text);
    Integer TextHeight(const String& text);
    // Copies source's pixels in sourceRect onto dest in this canvas.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // Reads one pixel as a TColor ($00BBGGRR); -1 outside the image. The
    // pixel is the device pixel at the logical pixel's device position
    // (ToDevice of x and y): the top-left one of those that the logical
    // pixel covers.
    TColor Pixel(Integer x, Integer y) const;

    // The canvas as a device context for the Windows calls.
    TCanvas* Handle() { return this; }

    // The image this canvas draws into; nullptr draws nothing. The canvas
    // does not own it. Set by the owner of the image (a bitmap, a control's
    // surface) whenever the image is replaced.
    void SetTarget(QImage* image);
    QImage* Target() const { return FTarget; }
    // Device pixels per logical pixel of the target; set with the target by
    // its owner (normalized as NormalizePixelRatio says).
    double PixelRatio() const { return FPixelRatio; }
    void SetPixelRatio(double ratio);

    // Called after every drawing operation (a control uses it to show its
    // surface at the next paint event).
    TChangeEvent OnChange;

    // The drawing engine behind the canvas (internal to the vcl layer).
    TCanvasEngine& Engine();

private:
    void Changed();
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TPoint FPenPos;
    QImage* FTarget = nullptr;
    double FPixelRatio = 1.0;
    std::unique_ptr<TCanvasEngine> FEngine;
};

// An off-screen picture with a canvas. A new bitmap is empty; setting Width
// and Height allocates its pixels (white). Width and Height are logical
// pixels; the image holds ToDevice(Width) x ToDevice(Height) device pixels
// at the bitmap's PixelRatio (1 unless set), and its canvas draws at that
// ratio.
class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    Integer Width() const;
    Integer Height() const;
    void SetWidth(Integer width);
    void SetHeight(Integer height);
    // A new ratio makes the image again at its new device size, with the
    // old picture scaled onto it.
    double PixelRatio() const { return FPixelRatio; }
    void SetPixelRatio(double ratio);
    TCanvas& Canvas() { return *FCanvas; }
    const QImage& Image() const;

private:
    void Resize(Integer width, Integer height, double ratio);
    // The size as set; the image has pixels only when both are positive.
    Integer FWidth = 0;
    Integer FHeight = 0;
    double FPixelRatio = 1.0;
    std::unique_ptr<QImage> FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TFontStyles)
