// The demonstration form as the program has it: created from its form
// description, shown on the offscreen screen, freed at the end of each test
// so that its OnDestroy saves, as closing the program does.
#pragma once

#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include <string>

#include "tests/demo/DemoDriving.h"
#include "tests/support/TestSupport.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {

using namespace demo_driving;
using namespace untCorvane;
using untDemo::TForm1;

// The default palette's bar and graph colours as the screen shows them.
constexpr QRgb BarLeftRgb = 0xFFFFFF00;   // $00FFFF, yellow
constexpr QRgb BarRightRgb = 0xFF00FFFF;  // $FFFF00, aqua
constexpr QRgb GraphRgb = 0xFFFF0000;     // $0000FF, red

class DemoForm : public ::testing::Test {
protected:
    void SetUp() override { RemoveOwnSettingsFile(); }

    void TearDown() override {
        Close();
        vcl::Application->OnException = nullptr;
        RemoveOwnSettingsFile();
    }

    // Creates and shows the form; the settings file is read as the buttons
    // ask for it, so write it first.
    void Start() {
        form = new TForm1(nullptr);
        form->Show();
        Drain();
    }

    // Frees the form: its OnDestroy saves what exists.
    void Close() {
        delete form;
        form = nullptr;
        Drain();
    }

    static std::string SettingsPath() { return vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini"); }
    static std::string Settings() { return ReadFile(SettingsPath()); }
    static void WriteSettings(const std::string& text) { WriteFile(SettingsPath(), text); }

    // What the cell shows on the screen.
    static QImage Picture(const vcl::TControl* cell) {
        return cell->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int CountColour(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000) == colour) ++n;
        return n;
    }

    TForm1* form = nullptr;
};

}  // namespace corvane_test
