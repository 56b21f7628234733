// How a cell paints its item, read back pixel by pixel from the cell's own
// canvas. Every colour is set explicitly (the palette of the data
// component, the cell's colour and font, and the system colours of the
// frame), so the theme of the machine plays no part. Positions that depend
// on text are computed from the canvas's own measurements.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/components/AreaFixture.h"
#include "vcl/controls/internal/ControlHooks.h"
#include "vcl/graphics/internal/PixelBuffers.h"

namespace corvane_test {
namespace {

constexpr TColor kCell = 0xD8E0E8;
constexpr TColor kFont = 0x800080;
constexpr TColor kHighlight = 0xFEFEFE;    // clBtnHighlight, the palette's Light
constexpr TColor kShadow = 0x7F7F7F;       // clBtnShadow, the palette's Dark
constexpr TColor kWindowFrame = 0x101010;  // clWindowFrame, the palette's Shadow
constexpr TColor kBarLeft = 0x00F0F0;
constexpr TColor kBarRight = 0xF0F000;
constexpr TColor kBarGrid = 0x00A000;
constexpr TColor kBarAvg = 0x606060;
constexpr TColor kGraph = 0x0000E0;
constexpr TColor kHistoryGrid = 0xA0A0A0;
constexpr TColor kHistoryAvg = 0xE00000;

QColor Q(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr TValueOptions kWorkedExampleOptions{voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid};
constexpr TValueOptions kAllOptions{voBar,         voBarGrid,    voBarAvg,      voHistory,
                                    voHistoryGrid, voHistoryAvg, voHistoryLeft, voMinMax};

class CellPaint : public AreaFixture {
protected:
    void SetUp() override {
        AreaFixture::SetUp();
        FSavedPalette = QApplication::palette();
        QPalette p = FSavedPalette;
        p.setColor(QPalette::Light, Q(kHighlight));
        p.setColor(QPalette::Dark, Q(kShadow));
        p.setColor(QPalette::Shadow, Q(kWindowFrame));
        QApplication::setPalette(p);
        window->SetColor(kCell);
        data = MakeData();
        data->FBarLeftColor = kBarLeft;
        data->FBarRightColor = kBarRight;
        data->FBarGridColor = kBarGrid;
        data->FBarAvgColor = kBarAvg;
        data->FHistoryGraphColor = kGraph;
        data->FHistoryGridColor = kHistoryGrid;
        data->FHistoryAvgColor = kHistoryAvg;
    }
    void TearDown() override {
        QApplication::setPalette(FSavedPalette);
        AreaFixture::TearDown();
    }

    // The item of the worked example: 0 to 200 in steps of 25, value 50.
    static TValueItem WorkedExample() {
        TValueItem item;
        item.ID = 1;
        item.DisplayFormat = "%3.0f";
        item.Minimum = 0;
        item.Maximum = 200;
        item.Step = 25;
        item.Value = 50;
        item.Average = 0;
        item.Options = kWorkedExampleOptions;
        return item;
    }

    // A cell in an area of its own whose client area is width x height,
    // showing item 1 as given, in a font whose digit height is 13.
    TValueCell* MakeCell(int width, int height, const TValueItem& item) {
        data->SetItem(1, item);
        TCorvane* area = MakeArea(data, width + 8, height + 8);
        area->AddCellAt(0, 1);
        TValueCell* cell = area->Rows(0)->Cells(0);
        cell->Font().SetName("DejaVu Sans");
        cell->Font().SetHeight(-11);
        cell->Font().SetColor(kFont);
        EXPECT_EQ(cell->ClientRect(), Rect(0, 0, width, height));
        return cell;
    }

    TValueCell* Paint(int width, int height, const TValueItem& item) {
        TValueCell* cell = MakeCell(width, height, item);
        cell->Paint();
        return cell;
    }

    static TColor At(TValueCell* cell, int x, int y) { return cell->Canvas().Pixel(x, y); }

    // The digit height of the cell's font, as the painter measures it.
    static int DigitHeight(TValueCell* cell) {
        TBitmap b;
        b.Canvas().Font().Assign(cell->Font());
        return b.Canvas().TextHeight("0");
    }

    // The inner rectangle A of a cell with Ctl3D.
    static TRect Inner(int width, int height, int h) {
        return Rect(4, 2 * (h / 2) + 2, width - 4, height - 1 - h / 2 + 3);
    }

    // The columns of row y that have colour c, and the rows of column x.
    static std::vector<int> ColumnsWith(TValueCell* cell, int y, TColor c) {
        std::vector<int> xs;
        for (int x = 0; x < cell->ClientWidth(); ++x)
            if (At(cell, x, y) == c) xs.push_back(x);
        return xs;
    }
    static std::vector<int> RowsWith(TValueCell* cell, int x, TColor c) {
        std::vector<int> ys;
        for (int y = 0; y < cell->ClientHeight(); ++y)
            if (At(cell, x, y) == c) ys.push_back(y);
        return ys;
    }
    static int Count(TValueCell* cell, const TRect& r, TColor c) {
        int n = 0;
        for (int y = std::max(0, r.Top); y < std::min(r.Bottom, cell->ClientHeight()); ++y)
            for (int x = std::max(0, r.Left); x < std::min(r.Right, cell->ClientWidth()); ++x) n += At(cell, x, y) == c;
        return n;
    }
    static bool All(TValueCell* cell, const TRect& r, TColor c) {
        return Count(cell, r, c) == std::max(0, r.Width()) * std::max(0, r.Height());
    }

    // The fully covered pixels of text drawn as the painter draws a label
    // or the value: the given font, clipped to clip, at (x, y).
    static std::set<std::pair<int, int>> Ink(const TFont& font, const TRect& clip, int x, int y, const String& text,
                                             int width, int height) {
        TBitmap b;
        b.SetWidth(width);
        b.SetHeight(height);
        b.Canvas().Brush().SetColor(kCell);
        b.Canvas().FillRect(Rect(0, 0, width, height));
        b.Canvas().Font().Assign(font);
        b.Canvas().Brush().SetStyle(bsClear);
        b.Canvas().TextRect(clip, x, y, text);
        std::set<std::pair<int, int>> ink;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (b.Canvas().Pixel(i, j) == font.Color()) ink.insert({i, j});
        return ink;
    }
    static std::set<std::pair<int, int>> InkOf(TValueCell* cell, TColor c) {
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < cell->ClientHeight(); ++y)
            for (int x = 0; x < cell->ClientWidth(); ++x)
                if (At(cell, x, y) == c) ink.insert({x, y});
        return ink;
    }

    // The value's font: the cell's font in Arial at the given size. The
    // sizes the tests expect follow from the digits of the sizing text at
    // 100 points (Liberation Sans, the Arial these machines have: "200" is
    // 222 x 148 pixels, "1234" 296 x 148).
    struct ValueFont {
        ValueFont(const TFont& cellFont, int size) {
            font.Assign(cellFont);
            font.SetName("Arial");
            font.SetSize(size);
        }
        TFont font;
    };
    static int WidthIn(const TFont& font, const String& text) {
        TBitmap b;
        b.Canvas().Font().Assign(font);
        return b.Canvas().TextWidth(text);
    }

    TValueData* data = nullptr;
    QPalette FSavedPalette;
};

// ---------------------------------------------------------------------------
// The worked example, pixel for pixel

TEST_F(CellPaint, WorkedExample) {
    TValueCell* cell = Paint(100, 60, WorkedExample());
    ASSERT_EQ(DigitHeight(cell), 13);

    // Frame: the shadow outline (0, 5, 99, 59) with the highlight outline
    // (1, 6, 100, 60) one pixel right and below it; outside, the cell colour.
    struct Probe {
        int x, y;
        TColor colour;
    };
    const Probe frame[] = {
        {0, 5, kShadow},     {50, 5, kShadow},     {98, 5, kShadow},     {0, 30, kShadow},     {98, 30, kShadow},
        {50, 58, kShadow},   {0, 58, kShadow},     {1, 6, kHighlight},   {50, 6, kHighlight},  {99, 6, kHighlight},
        {1, 30, kHighlight}, {99, 30, kHighlight}, {50, 59, kHighlight}, {99, 59, kHighlight}, {99, 5, kCell},
        {0, 59, kCell},      {50, 4, kCell},       {2, 30, kCell},       {97, 30, kCell},      {50, 57, kCell},
    };
    for (const Probe& p : frame) EXPECT_EQ(At(cell, p.x, p.y), p.colour) << p.x << "," << p.y;

    // A = (4, 14, 96, 56): the bar, left part (4, 14, 27, 56), right part
    // (27, 14, 96, 56).
    EXPECT_EQ(At(cell, 3, 30), kCell);
    EXPECT_EQ(At(cell, 10, 20), kBarLeft);
    EXPECT_EQ(At(cell, 25, 33), kBarLeft);
    EXPECT_EQ(At(cell, 27, 33), kBarRight);
    EXPECT_EQ(At(cell, 30, 33), kBarRight);
    EXPECT_EQ(At(cell, 95, 33), kBarRight);
    EXPECT_EQ(At(cell, 96, 33), kCell);
    EXPECT_EQ(At(cell, 50, 13), kCell);
    EXPECT_EQ(At(cell, 50, 56), kCell);

    // Nine bar grid lines from y = 14 to 55 (the history draws over them
    // between x = 6 and 93).
    const std::vector<int> gridX = {4, 15, 26, 38, 49, 60, 72, 83, 94};
    EXPECT_EQ(ColumnsWith(cell, 14, kBarGrid), gridX);
    EXPECT_EQ(ColumnsWith(cell, 55, kBarGrid), gridX);
    EXPECT_EQ(RowsWith(cell, 94, kBarGrid).size(), 42u);

    // The average mark at 0: x = 5, three pixels wide, from y = 15 to 53.
    for (int x = 4; x <= 6; ++x) {
        const std::vector<int> ys = RowsWith(cell, x, kBarAvg);
        ASSERT_FALSE(ys.empty()) << x;
        EXPECT_EQ(ys.front(), 15);
        EXPECT_EQ(ys.back(), x == 6 ? 52 : 53);  // x = 6 is under the graph's grid and line
    }
    EXPECT_EQ(At(cell, 5, 14), kBarLeft);
    EXPECT_EQ(At(cell, 7, 33), kBarLeft);

    // Nine history grid lines from x = 6 to 93; the lowest lies under the
    // graph of the samples, which are all 0 (y = 54).
    const std::vector<int> gridY = {16, 21, 26, 30, 35, 40, 44, 49};
    EXPECT_EQ(RowsWith(cell, 6, kHistoryGrid), gridY);
    EXPECT_EQ(RowsWith(cell, 93, kHistoryGrid), gridY);
    EXPECT_EQ(At(cell, 94, 30), kBarGrid);
    EXPECT_EQ(At(cell, 5, 30), kBarAvg);
    for (int x = 6; x <= 93; ++x) {
        EXPECT_EQ(At(cell, x, 53), kGraph) << x;
        EXPECT_EQ(At(cell, x, 54), kGraph) << x;
    }
    EXPECT_EQ(At(cell, 94, 54), kBarGrid);
    EXPECT_EQ(At(cell, 50, 52), kBarRight);

    // The value " 50" right-aligned at the fitted size, clipped to A: 34
    // pixels of A's height for "200" 148 high at 100 points give 32 points
    // (its 84 pixels of width would allow 38). At 32 points " 50" is 60
    // wide, so it starts at 92 - 60 = 32; it is 48 high, centred on the 34
    // pixels from y = 14 + (34 - 48) / 2 = 7.
    const TRect A = Rect(4, 14, 96, 56);
    const ValueFont value(cell->Font(), 32);
    ASSERT_EQ(WidthIn(value.font, " 50"), 60);
    const auto ink = InkOf(cell, kFont);
    EXPECT_FALSE(ink.empty());
    EXPECT_EQ(ink, Ink(value.font, A, 32, 7, " 50", 100, 60));
}

TEST_F(CellPaint, PolylineFollowsTheSamplesAcrossTheGraph) {
    TValueItem item = WorkedExample();
    item.Options = TValueOptions{voHistory};
    // Oldest first: at and below the minimum, then a ramp, then at and
    // above the maximum.
    for (int i = 0; i < HistoryLength; ++i) item.History[static_cast<std::size_t>(i)] = -1.0 + i * 12.0;
    item.History[24] = 500;
    item.DisplayFormat = "";  // no digits over the graph
    TValueCell* cell = Paint(100, 60, item);
    const int xs[] = {6,  10, 13, 17, 21, 24, 28, 32, 35, 39, 43, 46, 50,
                      54, 57, 61, 65, 68, 72, 76, 79, 83, 87, 90, 94};
    // The samples' rows on the graph 38 pixels high with its bottom line at
    // 54: -1 and the ramp of 12 per sample (about 2.3 pixels each), up to
    // the maximum 200 at sample 17 and beyond.
    const int ys[] = {54, 52, 50, 47, 45, 43, 41, 38, 36, 34, 31, 29, 27, 25, 22, 20, 18, 16, 16, 16, 16, 16, 16, 16};
    // Each sample's point (except the last, where the line ends) is
    // covered, with the pen's two pixels above and at y.
    for (int i = 0; i + 1 < HistoryLength; ++i) {
        EXPECT_EQ(At(cell, xs[i], ys[i]), kGraph) << i;
        EXPECT_EQ(At(cell, xs[i], ys[i] - 1), kGraph) << i;
    }
    // The oldest sample, below the minimum, lies on the bottom line; the
    // newest, above the maximum, reaches the top line (y = 16).
    EXPECT_EQ(RowsWith(cell, 6, kGraph), (std::vector<int>{53, 54}));
    EXPECT_EQ(RowsWith(cell, 93, kGraph), (std::vector<int>{15, 16}));
    EXPECT_EQ(At(cell, 94, 16), kCell);  // the end point is left out
}

TEST_F(CellPaint, OldestSampleShowsBeforeASteepClimb) {
    // The oldest sample at the minimum, then a jump to the maximum: the
    // first segment climbs steeply from (6, 54) to (10, 16), and the oldest
    // point is still drawn with the pen's two pixels, (5, 54) and (6, 54).
    TValueItem item = WorkedExample();
    item.Options = TValueOptions{voHistory};
    item.History.fill(200);
    item.History[0] = 0;
    item.DisplayFormat = "";
    TValueCell* cell = Paint(100, 60, item);
    EXPECT_EQ(ColumnsWith(cell, 54, kGraph), (std::vector<int>{5, 6}));
    EXPECT_EQ(ColumnsWith(cell, 55, kGraph), std::vector<int>{});
}

// ---------------------------------------------------------------------------
// Repaints with nothing new

// The pixels of the cell's whole client area.
std::vector<TColor> PictureOf(TValueCell* cell) {
    std::vector<TColor> pixels;
    for (int y = 0; y < cell->ClientHeight(); ++y)
        for (int x = 0; x < cell->ClientWidth(); ++x) pixels.push_back(cell->Canvas().Pixel(x, y));
    return pixels;
}

TEST_F(CellPaint, APaintComposesAgainExactlyWhenSomethingItDrawsFromChanged) {
    struct Case {
        const char* name;
        bool composes;
        std::function<void(TValueCell*, TValueData*)> change;
    } cases[] = {
        {"nothing", false, [](TValueCell*, TValueData*) {}},
        {"the same sample stored again", false, [](TValueCell*, TValueData* d) { d->SetItem(1, d->GetItem(1)); }},
        {"a new value", true,
         [](TValueCell*, TValueData* d) {
             TValueItem item = d->GetItem(1);
             item.Value = 120;
             d->SetItem(1, item);
         }},
        {"a new maximum", true,
         [](TValueCell*, TValueData* d) {
             TValueItem item = d->GetItem(1);
             item.Maximum = 1000;
             d->SetItem(1, item);
         }},
        {"an older history entry", true,
         [](TValueCell*, TValueData* d) {
             TValueItem item = d->GetItem(1);
             item.History[3] += 1;
             d->SetItem(1, item);
         }},
        {"minus zero for zero", true,
         [](TValueCell*, TValueData* d) {
             TValueItem item = d->GetItem(1);
             item.Value = -0.0;
             d->SetItem(1, item);
         }},
        {"a palette colour", true, [](TValueCell*, TValueData* d) { d->FHistoryGridColor = 0x123456; }},
        {"the cell's colour", true, [](TValueCell* c, TValueData*) { c->SetColor(0x224466); }},
        {"the font's colour", true, [](TValueCell* c, TValueData*) { c->Font().SetColor(0x000080); }},
        {"the font's size", true, [](TValueCell* c, TValueData*) { c->Font().SetHeight(-12); }},
        {"the font's name", true, [](TValueCell* c, TValueData*) { c->Font().SetName("Courier New"); }},
        {"the font's style", true, [](TValueCell* c, TValueData*) { c->Font().SetStyle(TFontStyles{fsBold}); }},
        {"the system colours", true,
         [](TValueCell*, TValueData*) {
             QPalette p = QApplication::palette();
             p.setColor(QPalette::Dark, QColor(1, 2, 3));
             QApplication::setPalette(p);
         }},
        {"a drawing on the cell's canvas", true,
         [](TValueCell* c, TValueData*) {
             c->Canvas().Brush().SetColor(0x00FF00);
             c->Canvas().FillRect(Rect(10, 10, 20, 20));
         }},
        {"an invalidation", true, [](TValueCell* c, TValueData*) { c->Invalidate(); }},
        {"the decimal separator", true, [](TValueCell*, TValueData*) { FormatSettings.DecimalSeparator = ','; }},
    };
    const char separator = FormatSettings.DecimalSeparator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TValueItem item = WorkedExample();
        item.Value = 0;
        item.Options = kAllOptions;
        item.Caption = "Load";
        item.DisplayFormat = "%4.1f";
        TValueCell* cell = Paint(100, 60, item);
        const std::uint64_t before = cell->SurfaceVersion();
        c.change(cell, data);
        const std::uint64_t changed = cell->SurfaceVersion();
        EXPECT_EQ(cell->PictureIsCurrent(), !c.composes);
        cell->Paint();
        EXPECT_TRUE(cell->PictureIsCurrent());
        EXPECT_EQ(cell->SurfaceVersion() != changed, c.composes);
        EXPECT_EQ(cell->SurfaceVersion() == before, !c.composes);
        // Whether it composed or not, the cell shows what a paint of its
        // present inputs in a new cell shows.
        const std::vector<TColor> shown = PictureOf(cell);
        TCorvane* fresh = MakeArea(data, 108, 68);
        fresh->AddCellAt(0, 1);
        TValueCell* other = fresh->Rows(0)->Cells(0);
        other->Font().Assign(cell->Font());
        other->SetColor(cell->Color());
        other->Paint();
        EXPECT_TRUE(shown == PictureOf(other));
        delete fresh;
        delete cell->Area();
        QApplication::setPalette(FSavedPalette);
        QPalette p = FSavedPalette;
        p.setColor(QPalette::Light, Q(kHighlight));
        p.setColor(QPalette::Dark, Q(kShadow));
        p.setColor(QPalette::Shadow, Q(kWindowFrame));
        QApplication::setPalette(p);
        data->FHistoryGridColor = kHistoryGrid;
        FormatSettings.DecimalSeparator = separator;
    }
}

TEST_F(CellPaint, ARepaintWithNothingNewReachesNoPaintEvent) {
    TValueCell* cell = Paint(100, 60, WorkedExample());
    DrainEvents();
    PaintEventCounter counter(cell->Widget());
    cell->Area()->Update();
    DrainEvents();
    EXPECT_EQ(counter.Paints, 0);
    data->SetData(1, 75);
    DrainEvents();
    EXPECT_EQ(counter.Paints, 1);
}

// A sample to an item that every cell shows composes no cell at once: each
// is composed at its own paint event, straight onto the screen, so no more
// than a bitmap and a surface are in hand at a time however many cells
// change, and the screen shows every new picture.
TEST_F(CellPaint, ASampleToAnItemInEveryCellComposesEachCellAtItsPaintEvent) {
    data->SetItem(1, WorkedExample());
    TCorvane* area = MakeArea(data, 4 * 108, 2 * 68);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) area->AddCellAt(r, 1);
    DrainEvents();
    std::vector<std::unique_ptr<PaintEventCounter>> counters;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            counters.push_back(std::make_unique<PaintEventCounter>(area->Rows(r)->Cells(c)->Widget()));
    const std::size_t before = pixels::Stats().InUse;
    pixels::ResetPeak();
    data->SetData(1, 75);
    EXPECT_EQ(pixels::Stats().InUse, before) << "cells composed before their paint events";
    DrainEvents();
    EXPECT_LE(pixels::Stats().PeakInUse, before + 2);
    for (const auto& counter : counters) EXPECT_EQ(counter->Paints, 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            TValueCell* cell = area->Rows(r)->Cells(c);
            EXPECT_TRUE(cell->PictureIsCurrent());
            EXPECT_EQ(PixelsNotShown(cell), 0) << r << "." << c;
        }
    delete area;
}

// Every feeding call has the cell's new picture on its canvas, and in the
// window's backing store when the window is shown, before it returns: no
// turn of the event loop comes between the calls.
TEST_F(CellPaint, EverySampleIsPaintedBeforeSetDataReturnsShownOrNot) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "a shown window" : "a window never shown");
        data->SetItem(1, WorkedExample());
        auto hidden = std::make_unique<TWinControl>(nullptr);
        hidden->SetBounds(0, 0, 300, 200);
        hidden->SetColor(kCell);
        TWinControl* parent = shown ? window.get() : hidden.get();
        auto* area = new TCorvane(parent);
        area->SetBounds(0, 0, 2 * 108, 68);
        area->SetData(data);
        area->AddCellAt(0, 1);
        area->AddCellAt(0, 2);
        if (shown) DrainEvents();
        TValueCell* cell = area->Rows(0)->Cells(0);
        std::vector<TColor> before = PictureOf(cell);
        for (const double sample : {10.0, 190.0, 75.0, 150.0, 0.0}) {
            SCOPED_TRACE(sample);
            data->SetData(1, sample);
            if (shown) {
                EXPECT_EQ(PixelsNotShown(cell), 0);
            }
            const std::vector<TColor> now = PictureOf(cell);
            EXPECT_TRUE(now != before) << "the canvas kept the last sample's picture";
            // What a cell made now for the same item shows.
            TCorvane* fresh = MakeArea(data, 108, 68);
            fresh->AddCellAt(0, 1);
            EXPECT_TRUE(now == PictureOf(fresh->Rows(0)->Cells(0)));
            delete fresh;
            before = now;
        }
        data->Clear();
        if (shown) {
            EXPECT_EQ(PixelsNotShown(cell), 0);
        }
        EXPECT_TRUE(PictureOf(cell) != before);
        delete area;
    }
}

// ---------------------------------------------------------------------------
// Grids

TEST_F(CellPaint, GridThresholdsOnBothSides) {
    struct Case {
        const char* name;
        int width, height;
        TValueOptions options;
        bool bar;  // which grid is looked at
        size_t lines;
    } cases[] = {
        // n = 8: inner width 19 gives 8.5 > 8; 18 gives 8, not more.
        {"bar, inner width 19", 27, 60, TValueOptions{voBar, voBarGrid}, true, 9},
        {"bar, inner width 18", 26, 60, TValueOptions{voBar, voBarGrid}, true, 0},
        // Graph height less 4: 17 gives 8.5 > 8; 16 does not. The lowest
        // line lies under the graph of the samples.
        {"history, graph height 17", 100, 39, TValueOptions{voHistory, voHistoryGrid}, false, 8},
        {"history, graph height 16", 100, 38, TValueOptions{voHistory, voHistoryGrid}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TValueItem item = WorkedExample();
        item.Options = c.options;
        item.DisplayFormat = "";  // no value digits in the way
        TValueCell* cell = Paint(c.width, c.height, item);
        const TRect A = Inner(c.width, c.height, DigitHeight(cell));
        if (c.bar) {
            ASSERT_EQ(A.Width(), c.width - 8);
            EXPECT_EQ(ColumnsWith(cell, A.Top, kBarGrid).size(), c.lines);
        } else {
            ASSERT_EQ(A.Height() - 4, c.height - 22);
            EXPECT_EQ(RowsWith(cell, A.Left + 3, kHistoryGrid).size(), c.lines);
        }
    }
}

TEST_F(CellPaint, GridCountIsRoundedAndMayReachPastMaximum) {
    // Inner width 22, scaled width 20. Range 10 by 4 is 2.5 steps, rounded
    // to 2: lines at 0, 0.4 and 0.8. By 6 it is 1.67, rounded to 2: the third
    // line at 1.2 lies past the maximum, outside the bar, and is drawn.
    struct Case {
        double step;
        std::vector<int> columns;
    } cases[] = {{4, {4, 12, 20}}, {6, {4, 16, 28}}, {10, {4, 24}}, {0, {}}, {-5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TValueItem item = WorkedExample();
        item.Maximum = 10;
        item.Step = c.step;
        item.Options = TValueOptions{voBar, voBarGrid};
        item.DisplayFormat = "";
        TValueCell* cell = Paint(30, 60, item);
        const TRect A = Inner(30, 60, DigitHeight(cell));
        EXPECT_EQ(ColumnsWith(cell, A.Top, kBarGrid), c.columns);
        if (c.step == 6) {
            // Over the frame's right edge, the whole height of the bar.
            EXPECT_EQ(RowsWith(cell, 28, kBarGrid).size(), static_cast<size_t>(A.Height()));
        }
    }
}

TEST_F(CellPaint, HugeGridCountsAreLeftOut) {
    // A step tiny against the range gives a count beyond any integer; it
    // fails the thresholds like any count too large for the pixels.
    for (double step : {1e-300, 1e-9, 0.5}) {
        SCOPED_TRACE(step);
        TValueItem item = WorkedExample();
        item.Maximum = 1e12;
        item.Step = step;
        item.Options = TValueOptions{voBar, voBarGrid, voHistory, voHistoryGrid};
        TValueCell* cell = Paint(100, 60, item);
        EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kBarGrid), 0);
        EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kHistoryGrid), 0);
    }
}

// ---------------------------------------------------------------------------
// Bar and averages at the ends of the range

TEST_F(CellPaint, ValuesAndAveragesOutsideTheRangeLieAtItsEnds) {
    struct Case {
        const char* name;
        double value, average;
        TColor bar;    // the colour of the whole bar
        int markLeft;  // the first column of the average mark
    } cases[] = {
        {"below", -30, -1, kBarRight, 4},                                            // mark at A.left + 1
        {"at minimum", 0, 0, kBarRight, 4},     {"above", 250, 1000, kBarLeft, 94},  // mark at A.right - 1
        {"at maximum", 200, 200, kBarLeft, 94}, {"not a number", std::nan(""), std::nan(""), kBarRight, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TValueItem item = WorkedExample();
        item.Value = c.value;
        item.Average = c.average;
        item.Options = TValueOptions{voBar, voBarAvg};
        item.DisplayFormat = "";
        TValueCell* cell = Paint(100, 60, item);
        const TRect A = Rect(4, 14, 96, 56);
        // The bar away from the mark is in one colour.
        const TRect away = c.markLeft == 4 ? Rect(8, 14, 96, 56) : Rect(4, 14, 92, 56);
        EXPECT_TRUE(All(cell, away, c.bar));
        EXPECT_EQ(ColumnsWith(cell, 30, kBarAvg), (std::vector<int>{c.markLeft, c.markLeft + 1, c.markLeft + 2}));
        EXPECT_EQ(RowsWith(cell, c.markLeft + 1, kBarAvg).front(), A.Top + 1);
        EXPECT_EQ(RowsWith(cell, c.markLeft + 1, kBarAvg).back(), A.Bottom - 3);
    }
}

TEST_F(CellPaint, HistoryAverageLineIsTwoPixelsAtTheAverage) {
    // The graph is 38 pixels high with its bottom line at 54: the average
    // lies on it at 0, 19 pixels up at half the range, and at the top (16)
    // for anything from the maximum on.
    struct Case {
        double average;
        int y;
    } cases[] = {{0.0, 54}, {100.0, 35}, {400.0, 16}};
    for (const Case& c : cases) {
        const double average = c.average;
        const int y = c.y;
        SCOPED_TRACE(average);
        TValueItem item = WorkedExample();
        item.Average = average;
        item.History.fill(-1);  // as after Clear: on the bottom line
        item.Options = TValueOptions{voHistory, voHistoryAvg};
        item.DisplayFormat = "";
        TValueCell* cell = Paint(100, 60, item);
        // Drawn before the samples' graph, which covers it at the bottom.
        const std::vector<int> rows = RowsWith(cell, 50, average == 0 ? kGraph : kHistoryAvg);
        EXPECT_EQ(rows, (std::vector<int>{y - 1, y}));
        EXPECT_EQ(ColumnsWith(cell, y, average == 0 ? kGraph : kHistoryAvg).front(), 6);
        EXPECT_EQ(ColumnsWith(cell, y, average == 0 ? kGraph : kHistoryAvg).back(), 93);
    }
}

// ---------------------------------------------------------------------------
// Labels and the value

TEST_F(CellPaint, LabelsNeedRoomForMoreThanTwoOrThreeOfTheirHeights) {
    // The value "  7" is sized by "200" (148 pixels high at 100 points) to
    // A's height less 8, and right-aligned 4 pixels inside A's right edge
    // (136): its size and place are given for each height.
    struct Case {
        int innerHeight;  // label heights are 13 pixels
        bool average, minimum;
        int valueSize, valueX, valueY;
    } cases[] = {{40, true, true, 30, 88, 8},
                 {39, false, true, 29, 89, 8},
                 {27, false, true, 18, 105, 10},
                 {26, false, false, 17, 106, 10},
                 {10, false, false, 2, 129, 13}};
    // Also in the VCL's default font, MS Sans Serif 8, whose line is 13
    // pixels high as the worked example takes it.
    for (const bool standard : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.innerHeight);
            SCOPED_TRACE(standard ? "MS Sans Serif 8" : "DejaVu Sans");
            TValueItem item = WorkedExample();
            item.Options = TValueOptions{voMinMax};
            item.Average = 100;
            item.Value = 7;
            const int width = 140, height = c.innerHeight + 18;  // A is 3 * (h div 2) less high than the client
            TValueCell* cell = MakeCell(width, height, item);
            if (standard) {
                cell->Font().SetName("MS Sans Serif");
                cell->Font().SetSize(8);
            }
            cell->Paint();
            const int h = DigitHeight(cell);
            ASSERT_EQ(h, 13);
            const TRect A = Inner(width, height, h);
            ASSERT_EQ(A.Height(), c.innerHeight);

            // What A must show: the labels that have room, in the cell's font,
            // the maximum's right edge lining up the others, then the value.
            TBitmap expected;
            expected.SetWidth(width);
            expected.SetHeight(height);
            TCanvas& e = expected.Canvas();
            e.Brush().SetColor(kCell);
            e.FillRect(Rect(0, 0, width, height));
            e.Brush().SetStyle(bsClear);
            e.Font().Assign(cell->Font());
            const TSize max = e.TextExtent("200");
            e.TextRect(A, 4, A.Top + 2, "200");
            if (c.average) e.TextRect(A, max.cx + 4 - e.TextWidth("100"), A.Top + (A.Height() - h) / 2, "100");
            if (c.minimum) e.TextRect(A, max.cx + 4 - e.TextWidth("  0"), A.Bottom - 2 - h, "  0");
            e.Font().Assign(ValueFont(cell->Font(), c.valueSize).font);
            EXPECT_EQ(c.valueX + e.TextWidth("  7"), 132) << "4 pixels inside A";
            e.TextRect(A, c.valueX, c.valueY, "  7");
            int differing = 0;
            for (int y = A.Top; y < A.Bottom; ++y)
                for (int x = A.Left; x < A.Right; ++x) differing += At(cell, x, y) != e.Pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
}

TEST_F(CellPaint, ValueIsRightAlignedAndSizedByTheLargerOfValueAndMaximum) {
    // A is 92 x 42: 34 pixels of height for digits 148 high at 100 points
    // give 32 points; "1234" is 296 wide at 100 points, and 84 pixels of
    // width give it 28.
    struct Case {
        double value;
        const char* shown;
        int size, x, y;
    } cases[] = {
        {50, " 50", 32, 32, 7},      // within the range: the maximum "200" sizes the digits
        {1234, "1234", 28, 10, 10},  // beyond the maximum: the value itself, smaller digits
        {-75, "-75", 32, 30, 7},     // a minus sign: the same size, reaching further left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TValueItem item = WorkedExample();
        item.Value = c.value;
        item.Options = TValueOptions{};
        TValueCell* cell = Paint(100, 60, item);
        const TRect A = Rect(4, 14, 96, 56);
        const ValueFont value(cell->Font(), c.size);
        EXPECT_EQ(c.x + WidthIn(value.font, c.shown), 92) << "4 pixels inside A";
        const auto ink = InkOf(cell, kFont);
        EXPECT_FALSE(ink.empty());
        EXPECT_EQ(ink, Ink(value.font, A, c.x, c.y, c.shown, 100, 60));
    }
}

TEST_F(CellPaint, HistoryLeftNarrowsTheGraphToTheLeftOfTheValue) {
    TValueItem item = WorkedExample();
    item.Options = TValueOptions{voHistory, voHistoryGrid, voHistoryLeft};
    TValueCell* cell = Paint(100, 60, item);
    const TRect A = Rect(4, 14, 96, 56);
    // The value's font is 32 points, as in the worked example; there "200"
    // is 72 wide, so the graph ends at G.right = 96 - 72 - 4 = 20, and its
    // grid and line at 20 - 3.
    const ValueFont value(cell->Font(), 32);
    ASSERT_EQ(WidthIn(value.font, "200"), 72);
    EXPECT_EQ(ColumnsWith(cell, 30, kHistoryGrid).back(), 17);
    EXPECT_EQ(ColumnsWith(cell, 54, kGraph).back(), 17);
    // The value still ends 4 pixels inside A.
    EXPECT_EQ(InkOf(cell, kFont), Ink(value.font, A, 32, 7, " 50", 100, 60));
}

TEST_F(CellPaint, OptionsWithoutTheirMainOptionChangeNothing) {
    struct Case {
        const char* name;
        TValueOptions plain, extra;
    } cases[] = {
        {"history left without history", TValueOptions{voBar}, TValueOptions{voBar, voHistoryLeft}},
        {"bar grid and mark without bar", TValueOptions{voHistory}, TValueOptions{voHistory, voBarGrid, voBarAvg}},
        {"history grid and line without history", TValueOptions{voBar},
         TValueOptions{voBar, voHistoryGrid, voHistoryAvg}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TValueItem item = WorkedExample();
        item.Average = 120;
        item.Options = c.plain;
        const QImage plain = Paint(100, 60, item)->Surface().copy();
        item.Options = c.extra;
        EXPECT_TRUE(Paint(100, 60, item)->Surface() == plain);
    }
}

// ---------------------------------------------------------------------------
// Caption

TEST_F(CellPaint, CaptionBlanksTheFrameBehindIt) {
    TValueItem item = WorkedExample();
    item.Caption = "Load";
    TValueCell* cell = Paint(100, 60, item);
    TBitmap probe;
    probe.Canvas().Font().Assign(cell->Font());
    const int w = probe.Canvas().TextWidth("Load");
    // The frame's top edges (y = 5 and 6) give way to the caption's cell,
    // from x = 8 on; left and right of it they are whole.
    for (int x = 8; x < 8 + w; ++x) {
        EXPECT_NE(At(cell, x, 5), kShadow) << x;
        EXPECT_NE(At(cell, x, 6), kHighlight) << x;
    }
    EXPECT_EQ(At(cell, 7, 5), kShadow);
    EXPECT_EQ(At(cell, 8 + w, 5), kShadow);
    EXPECT_EQ(At(cell, 8 + w, 6), kHighlight);
    EXPECT_LT(Count(cell, Rect(8, 0, 8 + w, 13), kCell), w * 13);
    // Without a caption the edge is whole.
    item.Caption = "";
    TValueCell* plain = Paint(100, 60, item);
    EXPECT_EQ(ColumnsWith(plain, 5, kShadow).size(), 99u);
}

TEST_F(CellPaint, PlainFrameWithoutCtl3D) {
    TValueCell* cell = MakeCell(100, 60, WorkedExample());
    cell->SetCtl3D(false);
    cell->Paint();
    EXPECT_EQ(ColumnsWith(cell, 5, kWindowFrame).size(), 100u);
    EXPECT_EQ(ColumnsWith(cell, 59, kWindowFrame).size(), 100u);
    EXPECT_EQ(At(cell, 0, 30), kWindowFrame);
    EXPECT_EQ(At(cell, 99, 30), kWindowFrame);
    EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kShadow), 0);
    // A is then (4, 14, 97, 57).
    EXPECT_EQ(At(cell, 96, 40), kBarRight);
    EXPECT_EQ(At(cell, 97, 40), kCell);
}

// ---------------------------------------------------------------------------
// What is left out

TEST_F(CellPaint, EmptyCellsShowTheirBackgroundOnly) {
    for (int id : {-1, -5, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(id);
        TValueCell* cell = MakeCell(100, 60, WorkedExample());
        cell->SetID(id);
        cell->Paint();
        EXPECT_TRUE(All(cell, Rect(0, 0, 100, 60), kCell));
        EXPECT_EQ(cell->ID(), id);
    }
}

TEST_F(CellPaint, WithoutADataComponentTheCellKeepsItsID) {
    TValueItem item = WorkedExample();
    item.Caption = "Load";
    TValueCell* cell = Paint(100, 60, item);
    TCorvane* area = cell->Area();
    area->SetData(nullptr);
    cell->Paint();
    EXPECT_TRUE(All(cell, Rect(0, 0, 100, 60), kCell));
    EXPECT_EQ(cell->ID(), 1);
    area->SetData(data);
    cell->Paint();
    EXPECT_GT(Count(cell, Rect(0, 0, 100, 60), kBarLeft), 0);
}

TEST_F(CellPaint, UnregisteredIDPaintsTheEmptyItem) {
    TValueCell* cell = MakeCell(100, 60, WorkedExample());
    cell->SetID(77);
    ASSERT_EQ(cell->ID(), 77);
    cell->Paint();
    // Frame and inner fill; the empty format gives no digits.
    EXPECT_EQ(At(cell, 0, 5), kShadow);
    EXPECT_EQ(At(cell, 99, 59), kHighlight);
    EXPECT_TRUE(All(cell, Rect(2, 7, 98, 58), kCell));
    EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kFont), 0);
}

TEST_F(CellPaint, RangeNotPositiveShowsFrameCaptionAndValueOnly) {
    for (double maximum : {0.0, -10.0, std::nan("")}) {
        SCOPED_TRACE(maximum);
        TValueItem item = WorkedExample();
        item.Maximum = maximum;
        item.Value = 7;
        item.Caption = "Idle";
        item.Options = kAllOptions;
        TValueCell* cell = Paint(100, 60, item);
        const TRect all = Rect(0, 0, 100, 60);
        for (TColor c : {kBarLeft, kBarRight, kBarGrid, kBarAvg, kGraph, kHistoryGrid, kHistoryAvg})
            EXPECT_EQ(Count(cell, all, c), 0) << std::hex << c;
        EXPECT_EQ(At(cell, 0, 30), kShadow);
        EXPECT_LT(Count(cell, Rect(8, 0, 30, 5), kCell), 22 * 5);  // the caption
        EXPECT_GT(Count(cell, Rect(4, 14, 96, 56), kFont), 0);     // the value
    }
}

TEST_F(CellPaint, RejectedDisplayFormatsLeaveTheirTextsOut) {
    for (const char* format : {"%d", "%s", "%f %f", "%x"}) {
        SCOPED_TRACE(format);
        TValueItem item = WorkedExample();
        item.DisplayFormat = format;
        item.Caption = "Load";
        item.Options = kAllOptions;
        TValueCell* cell = MakeCell(100, 60, item);
        EXPECT_NO_THROW(cell->Paint());
        // The bar and the graph are there, labels and value are not; the
        // caption (not formatted) is.
        EXPECT_GT(Count(cell, Rect(4, 14, 96, 56), kBarRight), 0);
        EXPECT_GT(Count(cell, Rect(4, 14, 96, 56), kGraph), 0);
        EXPECT_EQ(Count(cell, Rect(0, 13, 100, 60), kFont), 0);
        EXPECT_LT(Count(cell, Rect(8, 0, 30, 5), kCell), 22 * 5);  // the caption
    }
}

TEST_F(CellPaint, EmptyTextsAreLeftOutWithoutDividingByZero) {
    // An empty format gives an empty sizing text and an empty maximum
    // label: no digits, no labels, and the graph keeps all of A.
    TValueItem item = WorkedExample();
    item.DisplayFormat = "";
    item.Options = TValueOptions{voHistory, voHistoryGrid, voHistoryLeft, voMinMax};
    TValueCell* cell = Paint(100, 60, item);
    EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kFont), 0);
    EXPECT_EQ(ColumnsWith(cell, 30, kHistoryGrid).back(), 93);
}

TEST_F(CellPaint, NotANumberAndInfinitiesDrawAtTheEnds) {
    TValueItem item = WorkedExample();
    item.Options = kAllOptions - TValueOptions{voHistoryLeft};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < HistoryLength; ++i)
        item.History[static_cast<std::size_t>(i)] = (i % 3 == 0) ? nan : (i % 3 == 1 ? inf : -inf);
    item.Value = inf;
    item.Average = nan;
    TValueCell* cell = MakeCell(100, 60, item);
    EXPECT_NO_THROW(cell->Paint());
    // +inf lies at the top line (the second sample, at x = 10), -inf and
    // NaN at the bottom one (the third and fourth, at x = 13 and 17).
    EXPECT_EQ(At(cell, 10, 16), kGraph);
    EXPECT_EQ(At(cell, 13, 54), kGraph);
    EXPECT_EQ(At(cell, 17, 54), kGraph);
    // A value of +inf fills the whole bar with the left colour.
    EXPECT_EQ(At(cell, 95, 33), kBarLeft);

    // An infinite range: nothing is divided into grids.
    item.Maximum = inf;
    item.Value = 5;
    cell = MakeCell(100, 60, item);
    EXPECT_NO_THROW(cell->Paint());
    EXPECT_EQ(Count(cell, Rect(0, 0, 100, 60), kBarGrid), 0);
    item.Minimum = -inf;
    item.Maximum = 0;
    cell = MakeCell(100, 60, item);
    EXPECT_NO_THROW(cell->Paint());
}

TEST_F(CellPaint, TinyCells) {
    struct Case {
        int width, height;
    } cases[] = {{0, 0}, {1, 1}, {9, 9}, {9, 60}, {100, 9}, {12, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TValueItem item = WorkedExample();
        item.Options = kAllOptions;
        item.Caption = "Load";
        TValueCell* cell = MakeCell(c.width, c.height, item);
        EXPECT_NO_THROW(cell->Paint());
        EXPECT_EQ(cell->Surface().size(), QSize(c.width, c.height));
        // An inner rectangle 8 pixels or less high or wide fits no digits.
        const TRect A = Inner(c.width, c.height, DigitHeight(cell));
        if (A.Width() <= 8 || A.Height() <= 8) {
            EXPECT_EQ(Count(cell, A, kFont), 0);
        }
        if (c.width >= 9 && c.height >= 9) {
            EXPECT_EQ(At(cell, 0, 5), kShadow);
        }
    }
}

// ---------------------------------------------------------------------------
// At device pixel ratios other than 1

// Every control draws at the ratio while it lives.
struct ForcedPixelRatio {
    explicit ForcedPixelRatio(double ratio) { ForcePixelRatio(ratio); }
    ~ForcedPixelRatio() { ForcePixelRatio(0); }
    ForcedPixelRatio(const ForcedPixelRatio&) = delete;
    ForcedPixelRatio& operator=(const ForcedPixelRatio&) = delete;
};

QRgb Rgb(TColor c) { return ColorToPixel(c) & 0xFFFFFFu; }

// How many pixels differ from the pixel at the top left of their n x n
// block (0 for a picture copied from one n times smaller).
int BlockDifferences(const QImage& image, int n) {
    int differ = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differ += (image.pixel(x, y) & 0xFFFFFFu) != (image.pixel(x - x % n, y - y % n) & 0xFFFFFFu);
    return differ;
}

class CellPaintAtRatio : public CellPaint, public ::testing::WithParamInterface<double> {};

INSTANTIATE_TEST_SUITE_P(Ratios, CellPaintAtRatio, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST_P(CellPaintAtRatio, IsThe1xGeometryScaledWithTextAndGraphAtFullResolution) {
    const double r = GetParam();
    TValueItem item = WorkedExample();
    // The graph across the whole bar, under the value.
    item.Options = {voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid, voHistoryAvg, voMinMax};
    item.Caption = "Load";
    item.Average = 80;
    for (int i = 0; i < HistoryLength; ++i) item.History[static_cast<std::size_t>(i)] = (i % 2 ? 150 : 30) + 2.0 * i;
    const int w = 200, h = 120;
    TValueCell* cell = nullptr;
    QImage one;
    {
        const ForcedPixelRatio single(1.0);
        cell = Paint(w, h, item);
        one = cell->Surface().copy();
    }
    ASSERT_EQ(one.size(), QSize(w, h));

    const ForcedPixelRatio forced(r);
    cell->Paint();
    const QImage& scaled = cell->Surface();
    ASSERT_EQ(scaled.size(), QSize(ToDevice(w, r), ToDevice(h, r)));
    EXPECT_EQ(scaled.devicePixelRatio(), r);

    // Text and the graph at 1x: every pixel in none of the colours of the
    // frame, the bar, the grids and the average marks, with two pixels
    // around it for the hinting of the larger font.
    const std::set<QRgb> geometry{Rgb(kCell),     Rgb(kHighlight), Rgb(kShadow), Rgb(kWindowFrame), Rgb(kBarLeft),
                                  Rgb(kBarRight), Rgb(kBarGrid),   Rgb(kBarAvg), Rgb(kHistoryGrid), Rgb(kHistoryAvg)};
    std::vector<char> ink(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!geometry.count(one.pixel(x, y) & 0xFFFFFFu))
                for (int j = std::max(0, y - 2); j <= std::min(h - 1, y + 2); ++j)
                    for (int i = std::max(0, x - 2); i <= std::min(w - 1, x + 2); ++i)
                        ink[static_cast<std::size_t>(j * w + i)] = 1;
    // The logical pixel that holds each device column and row.
    auto logical = [r](int length, int device) {
        std::vector<int> of(static_cast<std::size_t>(device));
        for (int x = 0, d = 0; x < length; ++x)
            for (; d < ToDevice(x + 1, r) && d < device; ++d) of[static_cast<std::size_t>(d)] = x;
        return of;
    };
    const std::vector<int> xs = logical(w, scaled.width()), ys = logical(h, scaled.height());
    int checked = 0, differ = 0, inkDiffer = 0;
    // A pen keeps one device width across its line (round(w * r)), so a
    // line on a logical pixel that maps to fewer device pixels reaches into
    // the first device pixel of the next one, in the line's own colour, and
    // one on a logical pixel that maps to more leaves its last device pixel
    // to what lies under the line.
    const std::set<QRgb> pens{Rgb(kBarGrid), Rgb(kBarAvg), Rgb(kHistoryGrid), Rgb(kHistoryAvg)};
    auto spill = [&](int x, int y, int lx, int ly, QRgb shown) {
        const bool firstColumn = x == 0 || xs[static_cast<std::size_t>(x - 1)] != lx;
        const bool firstRow = y == 0 || ys[static_cast<std::size_t>(y - 1)] != ly;
        if (pens.count(one.pixel(lx, ly) & 0xFFFFFFu) && (!firstColumn || !firstRow) && geometry.count(shown))
            return true;
        if (!pens.count(shown)) return false;
        return (firstColumn && lx > 0 && (one.pixel(lx - 1, ly) & 0xFFFFFFu) == shown) ||
               (firstRow && ly > 0 && (one.pixel(lx, ly - 1) & 0xFFFFFFu) == shown);
    };
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            const int lx = xs[static_cast<std::size_t>(x)], ly = ys[static_cast<std::size_t>(y)];
            const QRgb shown = scaled.pixel(x, y) & 0xFFFFFFu;
            const bool same = shown == (one.pixel(lx, ly) & 0xFFFFFFu) || spill(x, y, lx, ly, shown);
            if (ink[static_cast<std::size_t>(ly * w + lx)]) {
                inkDiffer += !same;
            } else {
                ++checked;
                differ += !same;
            }
        }
    EXPECT_GT(checked, scaled.width() * scaled.height() / 3);
    EXPECT_EQ(differ, 0) << "pixels of the frame, the bar, the grids and the marks off their scaled place";
    if (r == 1.0) {
        EXPECT_TRUE(scaled == one);
    } else if (r == std::floor(r)) {
        // Drawn at full resolution: far from a copy of the 1x picture in
        // blocks of r x r.
        EXPECT_GT(BlockDifferences(scaled, static_cast<int>(r)), 1000);
        EXPECT_GT(inkDiffer, 1000);
    }
}

// At a fractional ratio every grid line is as wide as every other, in
// device pixels: round(ratio), not one here and two there.
TEST_P(CellPaintAtRatio, GridLinesKeepOneDeviceWidth) {
    const double r = GetParam();
    TValueItem item = WorkedExample();
    item.Options = {voBar, voBarGrid};
    item.Value = item.Maximum;
    // Lines close together, so that they fall on logical columns of every
    // device width the ratio gives.
    item.Step = (item.Maximum - item.Minimum) / 40;
    // No digits over the lines: the format routine rejects this format.
    item.DisplayFormat = "%d";
    const ForcedPixelRatio forced(r);
    TValueCell* cell = Paint(200, 60, item);
    const QImage& scaled = cell->Surface();
    const int y = scaled.height() / 2;
    std::vector<int> runs;
    for (int x = 0, run = 0; x <= scaled.width(); ++x) {
        const bool grid = x < scaled.width() && (scaled.pixel(x, y) & 0xFFFFFFu) == Rgb(kBarGrid);
        if (grid) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_GE(runs.size(), 30u) << "the grid shows";
    const int width = std::max(1, static_cast<int>(std::floor(r + 0.5)));
    for (int run : runs) EXPECT_EQ(run, width) << "at " << r;
}

}  // namespace
}  // namespace corvane_test
