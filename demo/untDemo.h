// untDemo: the demonstration program's main form. It creates and frees a
// data component with two items and up to two areas, and feeds the items
// from two scroll bars, by hand or through two timers that move them at
// random.
#pragma once

#include "components/untCorvane.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Forms.h"

namespace untDemo {

using namespace vcl;
using namespace untCorvane;

class TForm1 : public TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TButton* btnData MEMBER btnData)
    Q_PROPERTY(vcl::TButton* btn1 MEMBER btn1)
    Q_PROPERTY(vcl::TButton* btn2 MEMBER btn2)
    Q_PROPERTY(vcl::TScrollBar* ScrollBar1 MEMBER ScrollBar1)
    Q_PROPERTY(vcl::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)
    Q_PROPERTY(vcl::TButton* btnClear MEMBER btnClear)
    Q_PROPERTY(vcl::TTimer* Timer1 MEMBER Timer1)
    Q_PROPERTY(vcl::TButton* btnRandom MEMBER btnRandom)
    Q_PROPERTY(vcl::TScrollBar* ScrollBar2 MEMBER ScrollBar2)
    Q_PROPERTY(vcl::TLabel* Label2 MEMBER Label2)
    Q_PROPERTY(vcl::TTimer* Timer2 MEMBER Timer2)

public:
    TPanel* Panel1 = nullptr;
    TButton* btnData = nullptr;
    TButton* btn1 = nullptr;
    TButton* btn2 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TLabel* Label1 = nullptr;
    TPanel* Panel2 = nullptr;
    TButton* btnClear = nullptr;
    TTimer* Timer1 = nullptr;
    TButton* btnRandom = nullptr;
    TScrollBar* ScrollBar2 = nullptr;
    TLabel* Label2 = nullptr;
    TTimer* Timer2 = nullptr;

    explicit TForm1(TComponent* owner);

    Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
    Q_INVOKABLE void FormDestroy(vcl::TObject* Sender);
    Q_INVOKABLE void btnDataClick(vcl::TObject* Sender);
    Q_INVOKABLE void btn1Click(vcl::TObject* Sender);
    Q_INVOKABLE void btn2Click(vcl::TObject* Sender);
    Q_INVOKABLE void btnClearClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnRandomClick(vcl::TObject* Sender);
    Q_INVOKABLE void Panel2Resize(vcl::TObject* Sender);
    Q_INVOKABLE void ScrollBar1Change(vcl::TObject* Sender);
    Q_INVOKABLE void ScrollBar2Change(vcl::TObject* Sender);
    Q_INVOKABLE void Timer1Timer(vcl::TObject* Sender);
    Q_INVOKABLE void Timer2Timer(vcl::TObject* Sender);

    // For tests and hosts that drive the form.
    TValueData* Data() const { return FData; }
    TCorvane* Area1() const { return FArea1; }
    TCorvane* Area2() const { return FArea2; }

private:
    // Creates the area when there is none and frees it when there is one.
    void ToggleArea(TCorvane*& area, TButton* button, TAlign align, const char* section, const char* name);
    // One random step of a scroll bar, clamped at its ends.
    static void RandomStep(TScrollBar* bar, Integer range, Integer offset);

    TValueData* FData = nullptr;
    TCorvane* FArea1 = nullptr;
    TCorvane* FArea2 = nullptr;
};

extern TForm1* Form1;

}  // namespace untDemo
