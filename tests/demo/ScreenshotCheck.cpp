// Takes the README's screenshot of the real program with tools/screenshot.sh
// (under Xvfb, driven by xdotool) into a temporary file and checks that it
// shows the product: bars in both areas, history graphs and the digits of
// the values inside the cells.
//
//   screenshot_check SCRIPT CORVANESHOW [--scale N] [--dark]
//
// The options go to the script: at scale N every length in the picture is N
// times as long; with --dark the form's own colours must be the dark
// desktop's, and the digits still black on the bars.
//
// Exit code 0 when the picture passes, 1 otherwise, with the reason. A
// missing Xvfb, xdotool or ImageMagick fails the check: `make test` installs
// them (scripts/install-deps.sh).
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr QRgb Yellow = qRgb(255, 255, 0);  // the bar's left part, $00FFFF
constexpr QRgb Aqua = qRgb(0, 255, 255);    // the bar's right part, $FFFF00
constexpr QRgb Red = qRgb(255, 0, 0);       // the history graph, $0000FF

// The bottom panel of the form, with the buttons and scroll bars.
constexpr int ButtonPanelHeight = 71;

int failures = 0;

void Check(bool ok, const char* what, long count) {
    std::printf("%-60s %8ld  %s\n", what, count, ok ? "ok" : "FAILED");
    if (!ok) ++failures;
}

bool IsBar(QRgb c) { return c == Yellow || c == Aqua; }
bool IsDark(QRgb c) { return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64; }

// Whether a bar colour comes first on every side of the pixel, within the
// reach of a digit's stroke, on its row and in its column.
bool Enclosed(const QImage& image, int x, int y, int scale) {
    const int Reach = 40 * scale;
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    for (int side = 0; side < 4; ++side) {
        bool found = false;
        for (int d = 1; d <= Reach && !found; ++d) {
            const int px = x + dx[side] * d, py = y + dy[side] * d;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) break;
            found = IsBar(image.pixel(px, py) | 0xFF000000u);
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 1;
    bool dark = false;
    QStringList options;
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        options << arg;
        if (arg == QLatin1String("--dark")) dark = true;
        if (arg == QLatin1String("--scale") && i + 1 < argc) {
            scale = std::atoi(argv[i + 1]);
            options << QString::fromLocal8Bit(argv[++i]);
        }
    }
    if (argc < 3 || scale < 1) {
        std::fprintf(stderr, "usage: %s SCRIPT CORVANESHOW [--scale N] [--dark]\n", argv[0]);
        return 2;
    }
    for (const char* tool : {"Xvfb", "xdotool", "import", "bash"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr,
                         "%s is missing, so the screenshot cannot be taken. `make test` installs it "
                         "(scripts/install-deps.sh: xvfb, xdotool, imagemagick).\n",
                         tool);
            return 1;
        }
    }

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString shot = scratch.filePath(QStringLiteral("screenshot.png"));
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList arguments =
        QStringList{QString::fromLocal8Bit(argv[1])} + options + QStringList{QString::fromLocal8Bit(argv[2]), shot};
    script.start(QStringLiteral("bash"), arguments);
    if (!script.waitForFinished(180000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        std::fprintf(stderr, "the screenshot script failed (exit code %d)\n", script.exitCode());
        return 1;
    }

    QImage image(shot);
    if (image.isNull()) {
        std::fprintf(stderr, "the script wrote no readable picture to %s\n", qPrintable(shot));
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::printf("screenshot %d x %d\n", w, h);
    Check(w >= (350 - 8) * scale && h >= (302 - 27) * scale, "the picture is the window, at least its designed size",
          long(w) * h);
    // The bottom panel's colour, right of the buttons and below the scroll
    // bars, is the desktop's button face.
    const QRgb face = image.pixel(w - 4 * scale, h - 4 * scale);
    const int lightness = qGray(face);
    Check(dark ? lightness < 100 : lightness > 180,
          dark ? "the form in the dark theme's colours" : "the form in light colours", lightness);

    // Panel2 holds the areas: area 1 in its top half, area 2 in its bottom.
    const int areasBottom = h - ButtonPanelHeight * scale;
    const int middle = areasBottom / 2;
    long yellowTop = 0, yellowBottom = 0, aquaTop = 0, aquaBottom = 0, red = 0, digits = 0, belowAreas = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (y >= areasBottom) {
                if (IsBar(c) || c == Red) ++belowAreas;
                continue;
            }
            const bool top = y < middle;
            if (c == Yellow) ++(top ? yellowTop : yellowBottom);
            if (c == Aqua) ++(top ? aquaTop : aquaBottom);
            if (c == Red) ++red;
            // A digit's pixel: dark, and enclosed by the cell's bar colours
            // on its row and in its column (the digits are drawn over the
            // bar), unlike the frame lines and captions between the cells.
            if (IsDark(c) && Enclosed(image, x, y, scale)) ++digits;
        }
    }
    const long area = long(scale) * scale;
    Check(yellowTop > 500 * area, "bar pixels, yellow (left part), area 1", yellowTop);
    Check(yellowBottom > 500 * area, "bar pixels, yellow (left part), area 2", yellowBottom);
    Check(aquaTop > 500 * area, "bar pixels, aqua (right part), area 1", aquaTop);
    Check(aquaBottom > 500 * area, "bar pixels, aqua (right part), area 2", aquaBottom);
    Check(red > 200 * scale, "history graph pixels, red", red);
    Check(digits > 3000 * area, "dark digit pixels inside the cells", digits);
    Check(belowAreas == 0, "no cell colours among the buttons", belowAreas);
    if (failures) {
        std::fprintf(stderr, "the screenshot does not show the product as it should\n");
        return 1;
    }
    return 0;
}
