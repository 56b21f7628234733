// The test harness: every suite runs headless on Qt's offscreen platform,
// with a 1024 x 768 screen at 96 dpi and no window frame margins, so that
// screen and client coordinates map exactly. CORVANE_TEST_FONT_DPI gives
// the screen another font resolution (with one pixel per pixel, as a
// desktop whose font dpi is set higher than 96 has), for the tests that
// check how forms scale. CORVANE_TEST_SCALE_FACTOR gives the program Qt's
// scale factor (QT_SCALE_FACTOR), for the tests of drawing in device
// pixels on a screen of that device pixel ratio.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about things it cannot do (raise windows,
// grab the keyboard); those warnings say nothing about the code under test.
void FilterOffscreenChatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const char* const harmless[] = {
        "does not support raise()", "grabbing the keyboard",        "propagateSizeHints()",
        "QXcbConnection",           "This plugin does not support",
    };
    for (const char* text : harmless)
        if (message.contains(QLatin1String(text))) return;
    if (previousHandler) previousHandler(type, context, message);
}

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer: the "windows" style draws the focus rectangle with
// a pattern brush, and Qt fills patterned spans on its own thread pool,
// whose hand-over ThreadSanitizer cannot see (tests/support/tsan.supp).
// The same rectangle in plain lines keeps that pool out of the picture.
class PlainFocusStyle : public QProxyStyle {
public:
    PlainFocusStyle() : QProxyStyle(QStyleFactory::create("windows")) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameFocusRect) return QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->save();
        painter->setPen(option->palette.windowText().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};
#endif

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const std::string base = scratch.path().toStdString();
    const std::string runtime = base + "/runtime";
    const std::string config = base + "/config";
    QDir().mkpath(QString::fromStdString(runtime));
    QDir().mkpath(QString::fromStdString(config));
    QFile::setPermissions(QString::fromStdString(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string screen = base + "/offscreen.json";
    int dpi = 96;
    if (const char* wanted = std::getenv("CORVANE_TEST_FONT_DPI")) dpi = std::max(std::atoi(wanted), 1);
    {
        QFile f(QString::fromStdString(screen));
        const std::string config =
            std::string(R"({"windowFrameMargins": false, "screens": [{"name": "screen0", "x": 0, "y": 0, )") +
            R"("width": 1024, "height": 768, "logicalDpi": )" + std::to_string(dpi) +
            R"(, "logicalBaseDpi": 96, "dpr": 1}]})";
        if (f.open(QIODevice::WriteOnly)) f.write(config.c_str());
    }
    const std::string platform = "offscreen:configfile=" + screen;
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    unsetenv("QT_FONT_DPI");
    if (const char* scale = std::getenv("CORVANE_TEST_SCALE_FACTOR"); scale && *scale)
        setenv("QT_SCALE_FACTOR", scale, 1);
    else
        unsetenv("QT_SCALE_FACTOR");
    // A higher font resolution stays a font resolution: Qt would otherwise
    // turn it into a device pixel ratio of 1.5. CORVANE_TEST_SCALE_ROUNDING
    // (PassThrough) asks for Qt's own way instead.
    const char* rounding = std::getenv("CORVANE_TEST_SCALE_ROUNDING");
    if (dpi != 96)
        setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", rounding ? rounding : "Floor", 1);
    else
        unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");

    previousHandler = qInstallMessageHandler(FilterOffscreenChatter);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
#if defined(__SANITIZE_THREAD__)
    QApplication::setStyle(new PlainFocusStyle);
#endif
    return RUN_ALL_TESTS();
}
