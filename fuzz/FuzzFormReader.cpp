// The form-description reader with any text. The root is a form that has
// the published methods the two real descriptions (the options dialog and
// the demonstration program's main form) name, so their handlers bind and
// the reader goes on past them. A description that does not hold raises
// one of the documented filer or parser errors; nothing else may escape,
// and no text may crash it, make it hang or grow its memory without bound.
#include <QApplication>

#include <cstdint>
#include <cstdlib>

#include "vcl/controls/Buttons.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Dialogs.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/FormReader.h"

namespace {

class TFuzzRoot : public vcl::TForm {
    Q_OBJECT
public:
    explicit TFuzzRoot(vcl::TComponent* owner) : vcl::TForm(owner) {}
    Q_INVOKABLE void FormCreate(vcl::TObject*) {}
    Q_INVOKABLE void FormDestroy(vcl::TObject*) {}
    Q_INVOKABLE void FormShow(vcl::TObject*) {}
    Q_INVOKABLE void Panel2Resize(vcl::TObject*) {}
    Q_INVOKABLE void ScrollBar1Change(vcl::TObject*) {}
    Q_INVOKABLE void ScrollBar2Change(vcl::TObject*) {}
    Q_INVOKABLE void Timer1Timer(vcl::TObject*) {}
    Q_INVOKABLE void Timer2Timer(vcl::TObject*) {}
    Q_INVOKABLE void btn1Click(vcl::TObject*) {}
    Q_INVOKABLE void btn2Click(vcl::TObject*) {}
    Q_INVOKABLE void btnBarAvgClick(vcl::TObject*) {}
    Q_INVOKABLE void btnBarGridClick(vcl::TObject*) {}
    Q_INVOKABLE void btnBarLeftClick(vcl::TObject*) {}
    Q_INVOKABLE void btnBarRightClick(vcl::TObject*) {}
    Q_INVOKABLE void btnClearClick(vcl::TObject*) {}
    Q_INVOKABLE void btnDataClick(vcl::TObject*) {}
    Q_INVOKABLE void btnHistoryAverageClick(vcl::TObject*) {}
    Q_INVOKABLE void btnHistoryGraphClick(vcl::TObject*) {}
    Q_INVOKABLE void btnHistoryGridClick(vcl::TObject*) {}
    Q_INVOKABLE void btnRandomClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxBarAvgClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxBarClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxBarGridClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxHistoryAvgClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxHistoryClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxHistoryGridClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxHistoryLeftClick(vcl::TObject*) {}
    Q_INVOKABLE void cbxMinMaxClick(vcl::TObject*) {}
    Q_INVOKABLE void edtMaxExit(vcl::TObject*) {}
    Q_INVOKABLE void edtMinExit(vcl::TObject*) {}
    Q_INVOKABLE void edtStepExit(vcl::TObject*) {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vcl::String text(reinterpret_cast<const char*>(data), size);
    TFuzzRoot root(nullptr);
    try {
        vcl::ReadComponentText(&root, text);
    } catch (const vcl::EFilerError&) {
    } catch (const vcl::EParserError&) {
    }
    return 0;
}

#include "FuzzFormReader.moc"
