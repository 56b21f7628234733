// How a cell draws its item: every paint composes the whole picture in a
// fresh off-screen bitmap, stage by stage from back to front, and copies it
// onto the cell in one operation. The one thing kept from one paint to the
// next is what it drew from: a paint with the same inputs, on a picture
// nothing has touched since, would compose the very picture the cell shows,
// so it leaves that picture as it is.
//
// Working values: h the digit height of the cell's font, R the frame's
// rectangle, A the inner rectangle inside the frame, G the graph's
// rectangle (A, or A less the value's column), n the number of grid steps.
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "components/Corvane.h"
#include "components/ValueCell.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"
#include "vcl/graphics/Contrast.h"
#include "vcl/graphics/Windows.h"

namespace untCorvane {

namespace {

// x rounded to the nearest integer, an exact half to the even neighbour.
// Beyond the Integer range (or not a number) the result saturates, so no
// value, however wild, makes the conversion undefined.
Integer Round(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<Integer>(r);
}

// Where x lies within the item's range, as a fraction from 0 to 1; a value
// at or below Minimum (or not a number) gives 0, at or above Maximum 1.
double Frac(double x, const TValueItem& item, double range) {
    double f = (x - item.Minimum) / range;
    if (!(f >= 0)) f = 0;
    if (f > 1) f = 1;
    return f;
}

// The number of grid steps in the range. A count beyond the Integer range
// saturates; such a count never passes a grid's threshold.
Integer GridCount(const TValueItem& item, double range) {
    if (item.Step == 0) return 0;
    return Round(range / item.Step);
}

// A number as the display format writes it: not yet formatted, formatted,
// or rejected by the format routine.
struct TNumberText {
    bool Done = false, Valid = false;
    String Text;
};

// The item's numbers as its display format writes them, each formatted at
// most once per paint. A format the format routine rejects gives no text:
// a repaint runs on every sample and must not fail, so the text is left
// out and the rest of the cell is drawn.
class TNumberTexts {
public:
    explicit TNumberTexts(const TValueItem& item) : FItem(item) {}
    const String* Maximum() { return Of(FMaximum, FItem.Maximum); }
    const String* Value() { return Of(FValue, FItem.Value); }
    const String* Average() { return Of(FAverage, FItem.Average); }
    const String* Minimum() { return Of(FMinimum, FItem.Minimum); }
    // The text the value's size is fitted to: the maximum's while the value
    // stays below it, else the value's own.
    const String* Sizing() { return FItem.Maximum > FItem.Value ? Maximum() : Value(); }

    // The bounds' texts of an earlier paint, for a maximum and a minimum
    // with the same bits in the same format and decimal separator: the
    // bounds seldom change from one sample to the next.
    void TakeBounds(const TValueItem& earlier, const TNumberText& maximum, const TNumberText& minimum);
    const TNumberText& MaximumText() const { return FMaximum; }
    const TNumberText& MinimumText() const { return FMinimum; }

private:
    using TText = TNumberText;
    const String* Of(TText& t, double value) {
        if (!t.Done) {
            t.Done = true;
            try {
                t.Text = Format(FItem.DisplayFormat, {value});
                t.Valid = true;
            } catch (const EConvertError&) {
            }
        }
        return t.Valid ? &t.Text : nullptr;
    }
    const TValueItem& FItem;
    TText FMaximum, FValue, FAverage, FMinimum;
};

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void TNumberTexts::TakeBounds(const TValueItem& earlier, const TNumberText& maximum, const TNumberText& minimum) {
    if (earlier.DisplayFormat != FItem.DisplayFormat) return;
    if (SameBits(earlier.Maximum, FItem.Maximum)) FMaximum = maximum;
    if (SameBits(earlier.Minimum, FItem.Minimum)) FMinimum = minimum;
}

// While it lives, the canvas draws in "Arial" at the given size; then the
// font's Size and then its Name are restored, for the stages after it draw
// in the cell's font. The one save and restore of the canvas font the
// graph's rectangle and the value share.
class TArialFont {
public:
    TArialFont(TCanvas& canvas, Integer size)
        : FCanvas(canvas), FSize(canvas.Font().Size()), FName(canvas.Font().Name()) {
        canvas.Font().SetName("Arial");
        canvas.Font().SetSize(size);
    }
    ~TArialFont() {
        FCanvas.Font().SetSize(FSize);
        FCanvas.Font().SetName(FName);
    }
    TArialFont(const TArialFont&) = delete;
    TArialFont& operator=(const TArialFont&) = delete;

private:
    TCanvas& FCanvas;
    const Integer FSize;
    const String FName;
};

// The sizing text's measurements in "Arial", at size 100 and at the fitted
// size. They depend on the text and the cell font's style and pitch alone,
// and the sizing text is mostly the maximum's, the same on every sample: a
// paint takes them from the last one when those are the same.
struct TSizingMeasure {
    bool Known = false;
    String Text;
    TFontStyles Style;
    TFontPitch Pitch = fpDefault;
    TSize At100{};
    Integer Size = 0;
    Integer Width = -1;  // at Size; -1 while not measured

    bool Matches(const TFont& font, const String& text) const {
        return Known && Text == text && Style == font.Style() && Pitch == font.Pitch();
    }
};

// The sizing rule: the size of "Arial" at which the sizing text fits A,
// from one measurement at size 100. None without a sizing text (the format
// is rejected or gives an empty text): then nothing can be fitted.
struct TValueFit {
    bool Fits = false;
    String Sizing;
    Integer Size = 0;
};

TValueFit FitValue(TCanvas& canvas, TNumberTexts& texts, const TRect& A, const TSizingMeasure* earlier,
                   TSizingMeasure& now) {
    TValueFit fit;
    const String* s = texts.Sizing();
    if (!s) return fit;
    if (earlier && earlier->Matches(canvas.Font(), *s)) {
        now = *earlier;
    } else {
        // Measured aside: the canvas's font comes back exactly as it was, as
        // if the stages that use the fit had each measured for themselves.
        now = TSizingMeasure{true, *s, canvas.Font().Style(), canvas.Font().Pitch()};
        const String name = canvas.Font().Name();
        const Integer height = canvas.Font().Height();
        canvas.Font().SetName("Arial");
        canvas.Font().SetSize(100);
        now.At100 = canvas.TextExtent(*s);
        canvas.Font().SetHeight(height);
        canvas.Font().SetName(name);
    }
    const TSize e = now.At100;
    if (e.cx <= 0 || e.cy <= 0) return fit;
    const Integer hs = Round(std::int64_t(A.Bottom - A.Top - 8) * 140 / double(e.cy));
    const Integer ws = Round(std::int64_t(A.Right - A.Left - 8) * 100 / double(e.cx));
    fit.Fits = true;
    fit.Sizing = *s;
    fit.Size = ws > hs ? hs : ws;
    return fit;
}

// The off-screen bitmap: the client area's size at the cell's pixel ratio
// (so that text and lines are drawn at the screen's resolution), filled
// with the cell's colour.
void PrepareBitmap(TBitmap& bitmap, const TRect& client, double pixelRatio, TColor color) {
    bitmap.SetPixelRatio(pixelRatio);
    bitmap.SetWidth(client.Right);
    bitmap.SetHeight(client.Bottom);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(client);
}

// The frame, etched with Ctl3D, else plain. Returns R, the rectangle of the
// frame's inner (shadow or plain) outline.
TRect DrawFrame(TCanvas& canvas, Integer width, Integer height, Integer border, bool ctl3D, Integer h) {
    TRect R = Rect(0, h / 2 - 1, width - 2 * border, height - 2 * border);
    if (ctl3D) {
        R.Left += 1;
        R.Top += 1;
        canvas.Brush().SetColor(clBtnHighlight);
        canvas.FrameRect(R);
        OffsetRect(R, -1, -1);
        canvas.Brush().SetColor(clBtnShadow);
        canvas.FrameRect(R);
    } else {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(R);
    }
    return R;
}

// A, the inside of the frame, where bar, labels and value go, filled with
// the cell's colour.
TRect InnerRect(TCanvas& canvas, const TRect& R, Integer h, TColor color) {
    TRect A = R;
    InflateRect(A, -3, -(h / 2));
    OffsetRect(A, 0, 3);
    A.Left += 1;
    canvas.Brush().SetColor(color);
    canvas.FillRect(A);
    return A;
}

// The bar split at the value, its grid and its average mark.
void DrawBar(TCanvas& canvas, const TValueItem& item, const TValueData& data, const TRect& A, double range) {
    const Integer W = A.Right - A.Left;
    const double f = Frac(item.Value, item, range);
    const Integer p = Round(W * f);
    TRect left = A;
    left.Right = A.Left + p;
    canvas.Brush().SetColor(data.FBarLeftColor);
    canvas.FillRect(left);
    TRect right = A;
    right.Left = A.Left + p;
    canvas.Brush().SetColor(data.FBarRightColor);
    canvas.FillRect(right);

    const Integer n = GridCount(item, range);
    if (item.Options.Contains(voBarGrid) && item.Step > 0 && (A.Right - A.Left - 2) / 2.0 > n) {
        canvas.Pen().SetColor(data.FBarGridColor);
        canvas.Pen().SetWidth(1);
        for (Integer i = 0; i <= n; ++i) {
            const double t = i * item.Step / range;
            const Integer x = A.Left + Round((A.Right - A.Left - 2) * t);
            canvas.MoveTo(x, A.Top);
            canvas.LineTo(x, A.Bottom);
        }
    }
    if (item.Options.Contains(voBarAvg)) {
        const double fa = Frac(item.Average, item, range);
        canvas.Pen().SetColor(data.FBarAvgColor);
        canvas.Pen().SetWidth(3);
        Integer x = A.Left + Round(W * fa);
        // Keeps the wide mark from straddling the bar's ends.
        if (fa == 0) x += canvas.Pen().Width() / 2;
        if (fa == 1) x -= canvas.Pen().Width() / 2;
        canvas.MoveTo(x, A.Top + 1);
        canvas.LineTo(x, A.Bottom - 2);
    }
}

// G, the graph's rectangle: narrowed on the right to leave the value a
// column of its own with voHistoryLeft. Without a sizing text there is no
// value column and the graph keeps all of A.
TRect GraphRect(TCanvas& canvas, const TValueItem& item, const TValueFit& fit, const TRect& A, TSizingMeasure& sizing) {
    TRect G = A;
    if (!item.Options.Contains(voHistoryLeft) || !fit.Fits) return G;
    if (sizing.Size != fit.Size || sizing.Width < 0) {
        const TArialFont arial(canvas, fit.Size);
        sizing.Size = fit.Size;
        sizing.Width = canvas.TextWidth(fit.Sizing);
    }
    G.Right = A.Right - sizing.Width - 4;
    return G;
}

// The history grid, the average line and the graph of the samples.
void DrawHistory(TCanvas& canvas, const TValueItem& item, const TValueData& data, const TRect& G, double range) {
    const Integer gh = G.Bottom - G.Top - 4;
    auto y = [&](double q) { return G.Bottom - 2 - Round(gh * q); };

    const Integer n = GridCount(item, range);
    if (item.Options.Contains(voHistoryGrid) && item.Step > 0 && gh / 2.0 > n) {
        canvas.Pen().SetColor(data.FHistoryGridColor);
        canvas.Pen().SetWidth(1);
        for (Integer i = 0; i <= n; ++i) {
            const double t = i * item.Step / range;
            canvas.MoveTo(G.Left + 2, y(t));
            canvas.LineTo(G.Right - 2, y(t));
        }
    }
    if (item.Options.Contains(voHistoryAvg)) {
        canvas.Pen().SetColor(data.FHistoryAvgColor);
        canvas.Pen().SetWidth(2);
        const double fa = Frac(item.Average, item, range);
        canvas.MoveTo(G.Left + 2, y(fa));
        canvas.LineTo(G.Right - 2, y(fa));
    }
    canvas.Pen().SetColor(data.FHistoryGraphColor);
    canvas.Pen().SetWidth(2);
    const double dx = (G.Right - G.Left - 4) / 24.0;
    for (Integer i = 0; i < HistoryLength; ++i) {
        const Integer x = G.Left + 2 + Round(i * dx);
        const Integer yi = y(Frac(item.History[static_cast<std::size_t>(i)], item, range));
        if (i == 0)
            canvas.MoveTo(x, yi);
        else
            canvas.LineTo(x, yi);
    }
}

// The maximum, average and minimum labels, as far as there is room. An
// empty maximum label has no height to measure the room by, and the other
// labels line up with it, so then none is drawn.
void DrawLabels(TCanvas& canvas, TNumberTexts& texts, const TRect& A, Integer h) {
    canvas.Brush().SetStyle(bsClear);
    if (const String* maximum = texts.Maximum()) {
        const TSize e = canvas.TextExtent(*maximum);
        canvas.TextRect(A, 4, A.Top + 2, *maximum);
        if (e.cy > 0) {
            const double room = (A.Bottom - A.Top) / double(e.cy);
            if (room > 3)
                if (const String* s = texts.Average())
                    canvas.TextRect(A, e.cx + 4 - canvas.TextWidth(*s), A.Top + (A.Bottom - A.Top - h) / 2, *s);
            if (room > 2)
                if (const String* s = texts.Minimum())
                    canvas.TextRect(A, e.cx + 4 - canvas.TextWidth(*s), A.Bottom - 2 - h, *s);
        }
    }
    canvas.Brush().SetStyle(bsSolid);
}

// The value, right-aligned in the fitted size.
void DrawValue(TCanvas& canvas, TNumberTexts& texts, const TValueFit& fit, const TRect& A) {
    canvas.Brush().SetStyle(bsClear);
    {
        const TArialFont arial(canvas, fit.Size);
        if (const String* s = fit.Fits ? texts.Value() : nullptr) {
            const Integer w = canvas.TextWidth(*s);
            const Integer th = canvas.TextHeight(*s);
            canvas.TextRect(A, A.Right - w - 4, A.Top + (A.Bottom - A.Top - 8 - th) / 2, *s);
        }
    }
    canvas.Brush().SetStyle(bsSolid);
}

// The caption over the frame's top edge, on the cell's colour.
void DrawCaption(TCanvas& canvas, const String& caption, TColor color, Integer h, UINT flags) {
    TRect C = Rect(8, 0, 0, h);
    const Integer length = static_cast<Integer>(caption.size());
    DrawText(canvas.Handle(), caption, length, &C, flags | DT_CALCRECT);
    canvas.Brush().SetColor(color);
    DrawText(canvas.Handle(), caption, length, &C, flags);
}

}  // namespace

// ---------------------------------------------------------------------------
// What a paint draws from

// Everything a paint draws from. Numbers compare by their bits (-0 formats
// otherwise than 0); colours as given, with the key of the system colours
// standing for what they resolve to.
struct TCellPaintRecord {
    bool Empty = false;
    TValueItem Item;
    TPaletteColors Palette{};
    TRect Client{};
    Integer Width = 0, Height = 0, Border = 0;
    bool Ctl3D = false;
    TColor Color = 0;
    String FontName;
    Integer FontHeight = 0;
    TColor FontColor = 0;
    TFontStyles FontStyle;
    TFontPitch FontPitch = fpDefault;
    std::uint64_t SystemColors = 0;
    char DecimalSeparator = '.';
    // The cell's surface version right after the paint.
    std::uint64_t Surface = 0;
    // The texts of the item's bounds as the paint formatted them.
    TNumberText MaximumText, MinimumText;
    // The sizing text's measurements.
    TSizingMeasure Sizing;
};

namespace {

bool Same(const TValueItem& a, const TValueItem& b) {
    if (a.ID != b.ID || a.Caption != b.Caption || a.DisplayFormat != b.DisplayFormat || a.Options != b.Options ||
        !SameBits(a.Value, b.Value) || !SameBits(a.Minimum, b.Minimum) || !SameBits(a.Maximum, b.Maximum) ||
        !SameBits(a.Step, b.Step) || !SameBits(a.Average, b.Average))
        return false;
    for (std::size_t i = 0; i < a.History.size(); ++i)
        if (!SameBits(a.History[i], b.History[i])) return false;
    return true;
}

bool Same(const TCellPaintRecord& a, const TCellPaintRecord& b) {
    return a.Empty == b.Empty && a.Client == b.Client && a.Width == b.Width && a.Height == b.Height &&
           a.Border == b.Border && a.Ctl3D == b.Ctl3D && a.Color == b.Color && a.FontName == b.FontName &&
           a.FontHeight == b.FontHeight && a.FontColor == b.FontColor && a.FontStyle == b.FontStyle &&
           a.FontPitch == b.FontPitch && a.SystemColors == b.SystemColors && a.Palette == b.Palette &&
           a.DecimalSeparator == b.DecimalSeparator && (a.Empty || Same(a.Item, b.Item));
}

TCellPaintRecord RecordOf(TValueCell& cell) {
    TCellPaintRecord r;
    r.Client = cell.ClientRect();
    r.Width = cell.Width();
    r.Height = cell.Height();
    r.Border = cell.BorderWidth();
    r.Ctl3D = cell.Ctl3D();
    r.Color = cell.Color();
    const TFont& font = cell.Font();
    r.FontName = font.Name();
    r.FontHeight = font.Height();
    r.FontColor = font.Color();
    r.FontStyle = font.Style();
    r.FontPitch = font.Pitch();
    r.SystemColors = SystemColorsKey();
    r.DecimalSeparator = FormatSettings.DecimalSeparator;
    return r;
}

// Whether the cell still shows the picture of a paint from `record`.
bool StillShows(TValueCell& cell, const std::shared_ptr<TCellPaintRecord>& last, const TCellPaintRecord& record) {
    return last && last->Surface == cell.SurfaceVersion() && Same(*last, record);
}

void Remember(TValueCell& cell, std::shared_ptr<TCellPaintRecord>& last, TCellPaintRecord record) {
    record.Surface = cell.SurfaceVersion();
    if (!last) last = std::make_shared<TCellPaintRecord>();
    *last = std::move(record);
}

}  // namespace

// ---------------------------------------------------------------------------
// The paint, stage by stage

bool TValueCell::PaintRecord(TCellPaintRecord& record) {
    // An empty cell, or one whose area has no data component (in preview
    // mode too: the colours live there), is its background alone.
    // Without a data component the cell keeps its ID, so binding the area
    // again shows the item and saving keeps the layout.
    record = RecordOf(*this);
    if (FID < 0 || !FArea || !FArea->FData) {
        record.Empty = true;
        return true;
    }
    if (FArea->FPreview) {
        if (!FArea->PreviewItem(record.Item)) return false;
    } else {
        record.Item = FArea->FData->GetItem(FID);
    }
    record.Palette = PaletteColorsOf(*FArea->FData);
    return true;
}

bool TValueCell::PictureIsCurrent() {
    TCellPaintRecord record;
    return !PaintRecord(record) || StillShows(*this, FLastPaint, record);
}

void TValueCell::Refresh() {
    if (!FNextPaint) FNextPaint = std::make_shared<TCellPaintRecord>();
    FNextPaintReady = false;
    if (!PaintRecord(*FNextPaint) || StillShows(*this, FLastPaint, *FNextPaint)) return;
    FNextPaintReady = true;
    InvalidateClient();
}

void TValueCell::Paint() {
    CheckMainThread("TValueCell::Paint");
    TCellPaintRecord record;
    if (FNextPaintReady && FArea && FArea->FRefreshing) {
        // The area's refresh gathered it a moment ago and found it new.
        FNextPaintReady = false;
        record = std::move(*FNextPaint);
    } else {
        FNextPaintReady = false;
        if (!PaintRecord(record) || StillShows(*this, FLastPaint, record)) return;
    }
    if (record.Empty) {
        TCanvas& own = WholeCanvas();
        own.Brush().SetColor(Color());
        own.FillRect(ClientRect());
        Remember(*this, FLastPaint, std::move(record));
        return;
    }
    const TValueItem& item = record.Item;
    const TValueData& data = *FArea->FData;
    const TRect client = ClientRect();
    const TColor color = Color();

    const auto bitmap = std::make_unique<TBitmap>();
    PrepareBitmap(*bitmap, client, PixelRatio(), color);
    TCanvas& canvas = bitmap->Canvas();

    canvas.Font().Assign(Font());
    const Integer h = canvas.TextHeight("0");
    const TRect R = DrawFrame(canvas, Width(), Height(), BorderWidth(), Ctl3D(), h);
    const TRect A = InnerRect(canvas, R, h, color);

    // Bar, graph and labels place values within the range, so they need a
    // positive one.
    const double range = item.Maximum - item.Minimum;
    const bool scaled = range > 0;
    TNumberTexts texts(item);
    // The bounds seldom change from one sample to the next: their texts
    // come from the last paint when they can.
    if (FLastPaint && !FLastPaint->Empty && FLastPaint->DecimalSeparator == record.DecimalSeparator)
        texts.TakeBounds(FLastPaint->Item, FLastPaint->MaximumText, FLastPaint->MinimumText);

    if (scaled && item.Options.Contains(voBar)) DrawBar(canvas, item, data, A, range);

    // The value is fitted once, for the graph's rectangle and for the value
    // itself.
    TSizingMeasure sizing;
    const TValueFit fit = FitValue(canvas, texts, A, FLastPaint ? &FLastPaint->Sizing : nullptr, sizing);
    const TRect G = GraphRect(canvas, item, fit, A, sizing);

    if (scaled && item.Options.Contains(voHistory)) DrawHistory(canvas, item, data, G, range);

    // The labels and the value lie on the bar when there is one, else on
    // the cell's colour; their text keeps its colour unless a theme made it
    // hard to read there.
    const bool bar = scaled && item.Options.Contains(voBar);
    canvas.Font().SetColor(bar ? ThemeTextColor(Font().Color(), {data.FBarLeftColor, data.FBarRightColor})
                               : ThemeTextColor(Font().Color(), {color}));

    if (scaled && item.Options.Contains(voMinMax)) DrawLabels(canvas, texts, A, h);
    DrawValue(canvas, texts, fit, A);

    // The caption last, so that it covers the frame's top edge behind it.
    canvas.Font().SetColor(ThemeTextColor(Font().Color(), {color}));
    if (!item.Caption.empty()) DrawCaption(canvas, item.Caption, color, h, DrawTextBiDiModeFlags(DT_SINGLELINE));

    // In one copy, so that the cell never shows a half-drawn picture.
    WholeCanvas().CopyRect(client, canvas, client);
    record.MaximumText = texts.MaximumText();
    record.MinimumText = texts.MinimumText();
    record.Sizing = std::move(sizing);
    Remember(*this, FLastPaint, std::move(record));
}

}  // namespace untCorvane
