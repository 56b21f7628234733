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

/// A colour: $00BBGGRR (red in the low byte) for an explicit colour; a
/// system colour (see SystemColor) has the high bit set and its index in
/// the low byte, and is resolved when drawn (ColorToRGB). clNone and
/// clDefault are markers, not colours: drawn, only their low 24 bits count.
using TColor = Integer;

/// Black, $000000.
constexpr TColor clBlack = 0x000000;
/// Maroon, $000080.
constexpr TColor clMaroon = 0x000080;
/// Green, $008000.
constexpr TColor clGreen = 0x008000;
/// Olive, $008080.
constexpr TColor clOlive = 0x008080;
/// Navy, $800000.
constexpr TColor clNavy = 0x800000;
/// Purple, $800080.
constexpr TColor clPurple = 0x800080;
/// Teal, $808000.
constexpr TColor clTeal = 0x808000;
/// Grey, $808080.
constexpr TColor clGray = 0x808080;
/// Silver, $C0C0C0.
constexpr TColor clSilver = 0xC0C0C0;
/// Red, $0000FF.
constexpr TColor clRed = 0x0000FF;
/// Lime, $00FF00.
constexpr TColor clLime = 0x00FF00;
/// Yellow, $00FFFF.
constexpr TColor clYellow = 0x00FFFF;
/// Blue, $FF0000.
constexpr TColor clBlue = 0xFF0000;
/// Fuchsia, $FF00FF.
constexpr TColor clFuchsia = 0xFF00FF;
/// Aqua, $FFFF00.
constexpr TColor clAqua = 0xFFFF00;
/// White, $FFFFFF.
constexpr TColor clWhite = 0xFFFFFF;
/// No colour, as form descriptions and the VCL name it. Nothing in this
/// layer treats it specially: drawn, it is white ($FFFFFF).
constexpr TColor clNone = 0x1FFFFFFF;
/// The default colour, as form descriptions and the VCL name it. Nothing
/// in this layer treats it specially: drawn, it is black.
constexpr TColor clDefault = 0x20000000;

/// The system colour with scheme index `index` (0 to 24 name the entries
/// below; a larger index draws black).
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index)); }
/// System colour: the scroll bars' track (the palette's Button).
constexpr TColor clScrollBar = SystemColor(0);
/// System colour: the desktop background (the palette's Dark).
constexpr TColor clBackground = SystemColor(1);
/// System colour: the active window's caption (the palette's Highlight).
constexpr TColor clActiveCaption = SystemColor(2);
/// System colour: the inactive window's caption (the palette's inactive Mid).
constexpr TColor clInactiveCaption = SystemColor(3);
/// System colour: the menu background (the palette's Window).
constexpr TColor clMenu = SystemColor(4);
/// System colour: the background of text and list controls (the palette's Base).
constexpr TColor clWindow = SystemColor(5);
/// System colour: the window frame (the palette's Shadow).
constexpr TColor clWindowFrame = SystemColor(6);
/// System colour: the menu text (the palette's WindowText).
constexpr TColor clMenuText = SystemColor(7);
/// System colour: the text of text and list controls, and of fonts by default (the palette's Text).
constexpr TColor clWindowText = SystemColor(8);
/// System colour: the caption text (the palette's HighlightedText).
constexpr TColor clCaptionText = SystemColor(9);
/// System colour: the active window's border (the palette's Button).
constexpr TColor clActiveBorder = SystemColor(10);
/// System colour: the inactive window's border (the palette's inactive Button).
constexpr TColor clInactiveBorder = SystemColor(11);
/// System colour: the application work space (the palette's Mid).
constexpr TColor clAppWorkSpace = SystemColor(12);
/// System colour: the background of selected items (the palette's Highlight).
constexpr TColor clHighlight = SystemColor(13);
/// System colour: the text of selected items (the palette's HighlightedText).
constexpr TColor clHighlightText = SystemColor(14);
/// System colour: the face of buttons and panels, and of forms (the palette's Button).
constexpr TColor clBtnFace = SystemColor(15);
/// System colour: the shaded edge of 3D elements (the palette's Dark).
constexpr TColor clBtnShadow = SystemColor(16);
/// System colour: the text of disabled controls (the palette's disabled Text).
constexpr TColor clGrayText = SystemColor(17);
/// System colour: the button text (the palette's ButtonText).
constexpr TColor clBtnText = SystemColor(18);
/// System colour: the inactive window's caption text (the palette's disabled WindowText).
constexpr TColor clInactiveCaptionText = SystemColor(19);
/// System colour: the lit edge of 3D elements (the palette's Light).
constexpr TColor clBtnHighlight = SystemColor(20);
/// System colour: the darkest edge of 3D elements (the palette's Shadow).
constexpr TColor cl3DDkShadow = SystemColor(21);
/// System colour: the light edge of 3D elements, inside the lit one (the palette's Midlight).
constexpr TColor cl3DLight = SystemColor(22);
/// System colour: the tooltip text (the palette's ToolTipText).
constexpr TColor clInfoText = SystemColor(23);
/// System colour: the tooltip background (the palette's ToolTipBase).
constexpr TColor clInfoBk = SystemColor(24);

/// The explicit colour ($00BBGGRR) a colour stands for.
///
/// An explicit colour (any value that is not negative, clNone and clDefault
/// included) is returned as it is. A system colour is looked up in the Qt
/// application's palette at the moment of the call (so a dark desktop
/// theme gives dark colours), or in the classic Windows defaults when there
/// is no QGuiApplication; a system colour index past clInfoBk gives
/// clBlack.
TColor ColorToRGB(TColor color);
/// The pixel value of a 32-bit image, 0xFFRRGGBB (opaque), of ColorToRGB's
/// answer; only its low 24 bits count.
std::uint32_t ColorToPixel(TColor color);
/// A number that changes whenever the system colours may have changed (a
/// new application palette, a new theme): a picture drawn in system colours
/// under one key is drawn the same under that key again. 0 without a
/// QGuiApplication.
std::uint64_t SystemColorsKey();

/// Tells the owner of a graphics object (a font, a canvas) that it
/// changed; an empty function tells nobody.
using TChangeEvent = std::function<void()>;

/// The font enumerations, in a namespace the meta-object system describes
/// so that form descriptions can name their keys ("fsBold").
namespace GraphicsTypes {
Q_NAMESPACE
/// One style of a font; a font has a set of them (TFontStyles).
enum TFontStyle {
    fsBold,       ///< Bold weight.
    fsItalic,     ///< Italic.
    fsUnderline,  ///< Underlined.
    fsStrikeOut   ///< Struck out.
};
Q_ENUM_NS(TFontStyle)
/// The pitch a font asks for.
enum TFontPitch {
    fpDefault,   ///< Whatever the named face has.
    fpVariable,  ///< Treated as fpDefault: the named face is used as it is.
    fpFixed      ///< A fixed-pitch (monospace) face.
};
Q_ENUM_NS(TFontPitch)
/// The character sets a form description names (the Windows values). A
/// font keeps its Charset for the description but draws the same for
/// every one.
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
/// A set of font styles; empty for a plain font.
using TFontStyles = Set<TFontStyle, 4>;

/// Reads a colour identifier of form descriptions: "clBtnFace" and the
/// rest of the named colours above, clNone and clDefault included, without
/// regard to letter case. False, with `color` untouched, for any other
/// name.
bool IdentToColor(const String& ident, TColor& color);
/// The identifier of a named colour ("clBtnFace" for clBtnFace), exactly
/// as IdentToColor reads it. False, with `ident` untouched, for a colour
/// that has no name (any other $00BBGGRR value).
bool ColorToIdent(TColor color, String& ident);

/// The font a control or a canvas draws text with: a face name, a size, a
/// colour and styles.
///
/// Published as a nested object: a form description sets "Font.Name". A
/// new font is "MS Sans Serif" at Height -11 (8 points at 96 dpi),
/// clWindowText, no styles, fpDefault, DEFAULT_CHARSET; a name that is not
/// installed is drawn with a face of the same metrics where one is known
/// (Liberation Sans for "MS Sans Serif"), else with the platform's match.
/// A font is not copyable: copy one with Assign.
class TFont : public TPersistent {
    Q_GADGET
    /// The character set a form description gives; drawing does not use it
    /// (DEFAULT_CHARSET unless set).
    Q_PROPERTY(vcl::GraphicsTypes::TFontCharset Charset READ Charset WRITE SetCharset)
    /// The text colour, a TColor (clWindowText unless set).
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    /// The size in pixels: negative for the character height, positive for
    /// the cell (line) height, 0 for a font that draws nothing (-11 unless
    /// set).
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    /// The face name ("MS Sans Serif" unless set).
    Q_PROPERTY(vcl::String Name READ Name WRITE SetName)
    /// The pitch asked for (fpDefault unless set).
    Q_PROPERTY(vcl::GraphicsTypes::TFontPitch Pitch READ Pitch WRITE SetPitch)
    /// The size in points at 96 dpi, worked out from Height; not stored,
    /// since Height says the same.
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    /// The styles: bold, italic, underlined, struck out (none unless set).
    Q_PROPERTY(vcl::TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("default:Pitch", "fpDefault")

public:
    /// A font with the defaults the class describes.
    TFont();
    /// Frees the font; OnChange is not called.
    ~TFont() override;
    /// Not copyable: use Assign.
    TFont(const TFont&) = delete;
    /// Not assignable: use Assign.
    TFont& operator=(const TFont&) = delete;

    /// Copies name, height, colour, styles, pitch and charset from another
    /// TFont, then calls OnChange (even when nothing differed).
    /// @throws EConvertError when `source` is not a TFont.
    void Assign(const TPersistent& source) override;

    /// The face name ("MS Sans Serif" unless set); an empty name leaves
    /// the choice of face to the platform.
    const String& Name() const { return FName; }
    /// Sets Name(); calls OnChange when it differs.
    void SetName(const String& name);
    /// The size in points at 96 dpi, worked out from Height(): for a
    /// negative Height, round(-Height * 72 / 96); for a positive one, the
    /// points of the pixel size whose line height is closest to it; 0 for a
    /// Height of 0.
    Integer Size() const;
    /// Sets the size in points at 96 dpi: Height() becomes
    /// -round(size * 96 / 72), a half away from zero. A size of 0 or less
    /// sets Height 0, a font that draws and measures nothing. Calls
    /// OnChange when Height changes.
    void SetSize(Integer size);
    /// The size in pixels: negative for the character height (the pixel
    /// size), positive for the cell (line) height, 0 for a font that draws
    /// and measures nothing (-11 unless set).
    Integer Height() const { return FHeight; }
    /// Sets Height(); calls OnChange when it differs.
    void SetHeight(Integer height);
    /// The text colour (clWindowText unless set).
    TColor Color() const { return FColor; }
    /// Sets Color(); calls OnChange when it differs.
    void SetColor(TColor color);
    /// The styles (none unless set).
    TFontStyles Style() const { return FStyle; }
    /// Sets Style(); calls OnChange when it differs.
    void SetStyle(TFontStyles style);
    /// The pitch asked for (fpDefault unless set).
    TFontPitch Pitch() const { return FPitch; }
    /// Sets Pitch(); calls OnChange when it differs.
    void SetPitch(TFontPitch pitch);

    /// The pixel size the font draws with: -Height() for a negative Height,
    /// the size whose line height is closest to Height() for a positive
    /// one, 0 (draws nothing) for a Height of 0. Canvases draw sizes above
    /// 8192 as 8192.
    Integer PixelSize() const;
    /// The Qt font these attributes describe, for a widget: the family
    /// (unless Name is empty), the pixel size (at least 1 and at most 8192,
    /// as Qt has no font of size 0), the styles, and a monospace hint for
    /// fpFixed. Colour and charset are not part of a QFont.
    QFont ToQFont() const;

    /// Called after a setter changed an attribute, and after every Assign;
    /// not for Charset. The control or canvas that owns the font sets it.
    TChangeEvent OnChange;

private:
    void Changed();
    String FName = "MS Sans Serif";
    Integer FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;

public:
    /// The character set a form description gives, kept so that it is
    /// written back; drawing does not use it (DEFAULT_CHARSET unless set).
    TFontCharset Charset() const { return FCharset; }
    /// Sets Charset(); OnChange is not called, as nothing drawn changes.
    void SetCharset(TFontCharset charset) { FCharset = charset; }

private:
    TFontCharset FCharset = DEFAULT_CHARSET;
};

/// The style of a pen. Only psClear draws differently: every other style,
/// the dashed and dotted ones included, draws a solid line.
enum TPenStyle {
    psSolid,       ///< A solid line.
    psDash,        ///< Named for form descriptions; drawn solid.
    psDot,         ///< Named for form descriptions; drawn solid.
    psDashDot,     ///< Named for form descriptions; drawn solid.
    psDashDotDot,  ///< Named for form descriptions; drawn solid.
    psClear,       ///< No line: LineTo and Polyline draw nothing.
    psInsideFrame  ///< Named for form descriptions; drawn solid.
};
/// How a pen combines with the pixels it covers: the one mode there is,
/// the pen's colour replacing them. No pen or canvas holds a mode.
enum TPenMode {
    pmCopy  ///< The pen's colour replaces the pixels.
};

/// The pen a canvas draws lines with: a colour, a width and a style. A new
/// pen is clBlack, 1 pixel wide, psSolid. Changing it calls nothing: the
/// canvas reads it at each line.
class TPen : public TPersistent {
public:
    /// Copies colour, width and style from another TPen.
    /// @throws EConvertError when `source` is not a TPen.
    void Assign(const TPersistent& source) override;
    /// The line colour (clBlack unless set).
    TColor Color() const { return FColor; }
    /// Sets Color().
    void SetColor(TColor color) { FColor = color; }
    /// The width in logical pixels across the line (1 unless set; never
    /// less than 1).
    Integer Width() const { return FWidth; }
    /// Sets Width(); a width below 1 is taken as 1.
    void SetWidth(Integer width) { FWidth = width < 1 ? 1 : width; }
    /// The style (psSolid unless set); see TPenStyle.
    TPenStyle Style() const { return FStyle; }
    /// Sets Style().
    void SetStyle(TPenStyle style) { FStyle = style; }

private:
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
};

/// The style of a brush.
enum TBrushStyle {
    bsSolid,  ///< Fills with the brush colour; text gets an opaque background.
    bsClear   ///< Fills nothing; text is drawn over what is there.
};

/// The brush a canvas fills with (FillRect, FrameRect, and the background
/// of text). A new brush is clWhite, bsSolid. Changing it calls nothing:
/// the canvas reads it at each operation.
class TBrush : public TPersistent {
public:
    /// Copies colour and style from another TBrush.
    /// @throws EConvertError when `source` is not a TBrush.
    void Assign(const TPersistent& source) override;
    /// The fill colour (clWhite unless set).
    TColor Color() const { return FColor; }
    /// Sets Color().
    void SetColor(TColor color) { FColor = color; }
    /// The style (bsSolid unless set).
    TBrushStyle Style() const { return FStyle; }
    /// Sets Style().
    void SetStyle(TBrushStyle style) { FStyle = style; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TCanvasEngine;

/// The greatest pixel ratio (device pixels per logical pixel) a canvas or
/// bitmap draws at: 8.
constexpr double kMostPixelRatio = 8.0;
/// A pixel ratio, device pixels per logical pixel (what a canvas draws at,
/// and what a bitmap or a control's surface holds), made usable: a ratio
/// that is not a finite number above zero (NaN, 0, negative, infinite)
/// counts as 1; ratios above kMostPixelRatio count as that.
inline double NormalizePixelRatio(double ratio) {
    if (!(ratio > 0) || std::isinf(ratio)) return 1.0;
    return ratio < kMostPixelRatio ? ratio : kMostPixelRatio;
}

/// The device edge of a logical edge at a ratio: round(x * ratio), a half
/// rounding up (floor(x * ratio + 0.5)), clamped to the Integer range.
/// Every logical edge maps to one device edge, so two fills that meet at an
/// edge in logical pixels meet at one device edge too, with no gap and no
/// overlap, at any ratio, fractional ones (1.25, 1.5, 1.75) included. At
/// ratio 1 it is the edge itself.
Integer ScaleEdge(Integer x, double ratio);
/// ScaleEdge(x, ratio), and x itself at ratio 1 without any arithmetic.
inline Integer ToDevice(Integer x, double ratio) { return ratio == 1.0 ? x : ScaleEdge(x, ratio); }
/// The rectangle whose device edges are ScaleEdge of the logical edges;
/// the rectangle itself at ratio 1.
inline TRect ToDevice(const TRect& r, double ratio) {
    if (ratio == 1.0) return r;
    return TRect{ScaleEdge(r.Left, ratio), ScaleEdge(r.Top, ratio), ScaleEdge(r.Right, ratio),
                 ScaleEdge(r.Bottom, ratio)};
}

/// Draws into a 32-bit image with the GDI's semantics: exclusive right and
/// bottom edges, FrameRect one pixel inside the rectangle, LineTo excluding
/// its end point, no antialiasing on lines and fills, a pen of width w
/// covering the w pixels from x - w div 2 across an axis-aligned line, and
/// the top of the text cell at the y given to TextOut and TextRect.
///
/// Coordinates are logical pixels; the image is in device pixels,
/// PixelRatio of them to a logical pixel. A fill, a frame or an
/// axis-aligned line covers exactly the device rectangle whose edges
/// ToDevice gives for its logical edges. Text is drawn in the font at its
/// device size, from the device position of its logical one; it is
/// measured (TextExtent, TextWidth, TextHeight) in logical pixels, at the
/// font's logical size, so the layout of a picture is the same at every
/// ratio. A diagonal line is drawn at the device resolution, its pen
/// round(width * ratio) device pixels wide, along the scaled centre line of
/// the logical line. At ratio 1 every pixel is what the rules above give
/// without a ratio.
///
/// Everything drawn is clipped to the image; without an image (Target()
/// nullptr) nothing is drawn. Without a QGuiApplication no font can be
/// loaded, so text draws nothing and measures 0. The canvas does not own
/// its image; a bitmap or a control's surface owns the canvas and sets its
/// target.
class TCanvas : public TPersistent {
public:
    /// A canvas without an image, with a new font, pen and brush, at ratio 1.
    TCanvas();
    /// Frees the canvas, not its image.
    ~TCanvas() override;

    /// The font text is drawn and measured with.
    TFont& Font() { return FFont; }
    /// The pen lines are drawn with.
    TPen& Pen() { return FPen; }
    /// The brush rectangles are filled with, and text's background.
    TBrush& Brush() { return FBrush; }
    /// The font text is drawn and measured with.
    const TFont& Font() const { return FFont; }
    /// Copies `font` into Font() (TFont::Assign, so the font's OnChange is
    /// called).
    void SetFont(const TFont& font) { FFont.Assign(font); }

    /// Fills `rect` (right and bottom edges excluded) with the brush
    /// colour; a bsClear brush fills nothing. Calls OnChange.
    void FillRect(const TRect& rect);
    /// Draws a frame one pixel wide just inside `rect` with the brush
    /// colour (not the pen's, as the GDI does); nothing for an empty
    /// rectangle or a bsClear brush. Calls OnChange.
    void FrameRect(const TRect& rect);
    /// Moves the pen to (x, y) without drawing; the next LineTo starts a
    /// new path (no join with the line before).
    void MoveTo(Integer x, Integer y);
    /// Draws a line with the pen from PenPos() up to, not including,
    /// (x, y), and moves the pen there (also for a psClear pen, which draws
    /// nothing). A line that continues the one before with the same pen is
    /// joined to it round, as the GDI joins a wide pen's path. Calls
    /// OnChange.
    void LineTo(Integer x, Integer y);
    /// Draws lines with the pen through the `count` points, each segment
    /// excluding its end point, joined as LineTo joins them. Fewer than two
    /// points, a null `points` or a psClear pen draw nothing. PenPos() does
    /// not change. Calls OnChange.
    void Polyline(const TPoint* points, Integer count);
    /// Where the pen is: set by MoveTo, LineTo and TextOut; (0, 0) at first.
    TPoint PenPos() const { return FPenPos; }
    /// Draws `text` (UTF-8) in the font's colour with the top of
    /// its text cell at y, starting at x; a bsSolid brush fills the text
    /// cell (its advance by the line height) with the brush colour first.
    /// Moves the pen to (x + TextWidth(text), y). Calls OnChange.
    void TextOut(Integer x, Integer y, const String& text);
    /// Draws `text` as TextOut does, but clipped to `clip`; a bsSolid brush
    /// fills the whole of `clip` first (the opaque background of the GDI's
    /// ExtTextOut). The pen does not move. Calls OnChange.
    void TextRect(const TRect& clip, Integer x, Integer y, const String& text);
    /// The width of `text` in the font and the font's line height, in
    /// logical pixels; (0, 0) for an empty text or a font that draws
    /// nothing.
    TSize TextExtent(const String& text);
    /// TextExtent(text).cx.
    Integer TextWidth(const String& text);
    /// The font's line height in logical pixels, whatever the text; 0 for an
    /// empty text or a font that draws nothing.
    Integer TextHeight(const String& text);
    /// Copies the pixels of `source` in `sourceRect` (the source's logical
    /// pixels) onto `dest` in this canvas, scaled to the nearest pixel when
    /// the sizes differ. Pixels outside either image are skipped; the
    /// source may be this canvas, the rectangles overlapping. Nothing when
    /// either canvas has no image. Calls OnChange.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    /// Reads one pixel as a TColor ($00BBGGRR); -1 outside the image or
    /// without one. The pixel is the device pixel at the logical pixel's
    /// device position (ToDevice of x and y): the top-left one of those
    /// that the logical pixel covers.
    TColor Pixel(Integer x, Integer y) const;

    /// The canvas as a device context (HDC) for the Windows calls.
    TCanvas* Handle() { return this; }

    /// Sets the image this canvas draws into; nullptr draws nothing. The
    /// canvas does not own it. Set by the owner of the image (a bitmap, a
    /// control's surface) whenever the image is replaced.
    void SetTarget(QImage* image);
    /// The image this canvas draws into, or nullptr.
    QImage* Target() const { return FTarget; }
    /// Device pixels per logical pixel of the target (1 unless set).
    double PixelRatio() const { return FPixelRatio; }
    /// Sets PixelRatio(), normalized as NormalizePixelRatio says; set with
    /// the target by its owner.
    void SetPixelRatio(double ratio);

    /// Called after every drawing operation (FillRect, FrameRect, LineTo,
    /// Polyline, TextOut, TextRect, CopyRect, DrawText), even one that drew
    /// nothing; not after MoveTo or a measurement. A control uses it to
    /// show its surface at the next paint event.
    TChangeEvent OnChange;

    /// The drawing engine behind the canvas; internal to the vcl layer.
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

/// An off-screen picture with a canvas.
///
/// A new bitmap is empty (0 x 0, no pixels); once both Width and Height are
/// positive it has pixels, white at first. Width and Height are logical
/// pixels; the image holds ToDevice(Width) x ToDevice(Height) device pixels
/// at the bitmap's PixelRatio (1 unless set), and its canvas draws at that
/// ratio. A size whose pixels cannot be allocated leaves the bitmap without
/// pixels: its canvas draws nothing.
class TBitmap : public TPersistent {
public:
    /// An empty bitmap, 0 x 0 at ratio 1.
    TBitmap();
    /// Frees the bitmap, its image and its canvas.
    ~TBitmap() override;

    /// The width in logical pixels, as set (0 for a new bitmap).
    Integer Width() const;
    /// The height in logical pixels, as set (0 for a new bitmap).
    Integer Height() const;
    /// Sets Width() (a negative width counts as 0) and makes the image
    /// again at the new size: the picture stays in the part both sizes
    /// share, and the rest is white.
    void SetWidth(Integer width);
    /// Sets Height(), as SetWidth sets the width.
    void SetHeight(Integer height);
    /// Device pixels per logical pixel (1 unless set).
    double PixelRatio() const { return FPixelRatio; }
    /// Sets PixelRatio(), normalized as NormalizePixelRatio says. A new
    /// ratio makes the image again at its new device size, with the old
    /// picture scaled onto it.
    void SetPixelRatio(double ratio);
    /// The canvas that draws on the bitmap; owned by the bitmap, and the
    /// same object for the bitmap's whole life.
    TCanvas& Canvas() { return *FCanvas; }
    /// The picture: a 32-bit RGB image of the device size, its device pixel
    /// ratio set to PixelRatio(); a null image while the bitmap has no
    /// pixels. The reference stays valid for the bitmap's life; a resize
    /// replaces what it holds.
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
