// A cell on a screen whose device pixel ratio is that of the run (1, or
// CORVANE_TEST_SCALE_FACTOR's, as ctest runs these tests once more at 2 and
// 1.5): its surface is in device pixels and the window's backing store
// shows it pixel for pixel, drawn at the screen's resolution.
#include <gtest/gtest.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "tests/components/AreaFixture.h"

namespace corvane_test {
namespace {

using ScreenRatio = AreaFixture;

// How many pixels differ from the pixel at the top left of their n x n
// block (0 for a picture copied from one n times smaller).
int BlockDifferences(const QImage& image, int n) {
    int differ = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differ += (image.pixel(x, y) & 0xFFFFFFu) != (image.pixel(x - x % n, y - y % n) & 0xFFFFFFu);
    return differ;
}

TEST_F(ScreenRatio, ACellIsDrawnInDevicePixelsAndShownOneToOne) {
    TValueData* data = MakeData();
    TValueItem item = data->GetItem(1);
    item.Minimum = 0;
    item.Maximum = 200;
    item.Step = 25;
    item.Value = 120;
    item.Options = {voBar, voBarGrid, voHistory, voMinMax};
    for (int i = 0; i < HistoryLength; ++i) item.History[static_cast<std::size_t>(i)] = (i % 2 ? 160 : 40) + 2.0 * i;
    data->SetItem(1, item);
    TCorvane* area = MakeArea(data, 208, 128);
    area->AddCellAt(0, 1);
    TValueCell* cell = area->Rows(0)->Cells(0);
    DrainEvents();

    QWidget* top = window->Widget();
    const double ratio = top->devicePixelRatioF();
    EXPECT_EQ(ratio, QGuiApplication::primaryScreen()->devicePixelRatio());
    if (const char* scale = std::getenv("CORVANE_TEST_SCALE_FACTOR"); scale && *scale) {
        EXPECT_EQ(ratio, std::atof(scale));
    }
    EXPECT_EQ(cell->PixelRatio(), ratio);
    const TRect client = cell->ClientRect();
    const QImage surface = cell->Surface().copy();
    ASSERT_EQ(surface.size(), QSize(ToDevice(client.Right, ratio), ToDevice(client.Bottom, ratio)));
    EXPECT_EQ(surface.devicePixelRatio(), ratio);

    EXPECT_EQ(PixelsNotShown(cell), 0) << "pixels of the surface the backing store does not show as they are";
    // At a whole ratio above 1, text and the graph are drawn at the
    // screen's resolution, not in blocks of logical pixels.
    if (ratio >= 2 && ratio == std::floor(ratio)) {
        EXPECT_GT(BlockDifferences(surface, static_cast<int>(ratio)), 500);
    }
}

}  // namespace
}  // namespace corvane_test
