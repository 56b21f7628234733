#include "demo/untDemo.h"

#include "vcl/controls/Accessibility.h"
#include "vcl/core/SysUtils.h"

namespace untDemo {

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) { InitInheritedComponent(); }

void TForm1::FormCreate(TObject* /*Sender*/) {
    // The scroll bars show no text of their own: a screen reader hears
    // what each one feeds.
    SetAccessibleName(ScrollBar1, "First item's value");
    SetAccessibleName(ScrollBar2, "Second item's value, in tenths");
    ScrollBar1Change(this);
    ScrollBar2Change(this);
}

void TForm1::btnDataClick(TObject* /*Sender*/) {
    if (!FData) {
        FData = new TValueData(this);
        FData->AddItem(1, "First", "This is the first item", "%3.0f");
        FData->AddItem(2, "Second", "This is the second item", "%2.1f");
        try {
            FData->RestoreOptions();
            FData->RestoreColors();
        } catch (...) {
            // A settings file that does not read leaves no half-made data
            // component behind: the buttons would say there is none, and the
            // next click would save its unrestored defaults over the file.
            FreeAndNil(FData);
            throw;
        }
        btnData->SetCaption("Free data");
        btnClear->SetEnabled(true);
        btnRandom->SetEnabled(true);
    } else {
        // Both timers stop before the save and the free, so random steps do not go on without a
        // data component.
        Timer1->SetEnabled(false);
        Timer2->SetEnabled(false);
        FData->SaveOptions();
        FData->SaveColors();
        FreeAndNil(FData);
        btnData->SetCaption("Create data");
        btnRandom->SetCaption("Random");
        btnClear->SetEnabled(false);
        btnRandom->SetEnabled(false);
    }
}

// The area pointer is taken by reference, so creating and freeing update FArea1 or FArea2 itself.
void TForm1::ToggleArea(TCorvane*& area, TButton* button, TAlign align, const char* section, const char* name) {
    if (!area) {
        area = new TCorvane(Panel2);
        area->SetData(FData);
        area->SetAlign(align);
        area->SetIniSection(section);
        try {
            area->RestoreItems();
        } catch (...) {
            // A layout that does not read leaves no half-restored area
            // behind: freeing it would save the part it read over the whole
            // layout in the file.
            FreeAndNil(area);
            throw;
        }
        button->SetCaption(String("Free ") + name);
    } else {
        area->SaveItems();
        FreeAndNil(area);
        button->SetCaption(String("Create ") + name);
    }
}

void TForm1::btn1Click(TObject* Sender) {
    ToggleArea(FArea1, btn1, alTop, "Area1", "1");
    Panel2Resize(Sender);
}

void TForm1::btn2Click(TObject* Sender) {
    ToggleArea(FArea2, btn2, alBottom, "Area2", "2");
    Panel2Resize(Sender);
}

// Each area gets half of what remains after four bevel widths: a client height of 208 with bevel
// width 1 gives 102.
void TForm1::Panel2Resize(TObject* /*Sender*/) {
    const Integer height = (Panel2->ClientHeight() - 4 * Panel2->BevelWidth()) / 2;
    if (FArea1) FArea1->SetHeight(height);
    if (FArea2) FArea2->SetHeight(height);
}

void TForm1::ScrollBar1Change(TObject* /*Sender*/) {
    Label1->SetCaption(Format("%d", {ScrollBar1->Position()}));
    if (FData) FData->SetData(1, ScrollBar1->Position());
}

void TForm1::ScrollBar2Change(TObject* /*Sender*/) {
    // The bar counts in tenths: position 125 becomes 12.5.
    const double value = ScrollBar2->Position() / 10.0;
    Label2->SetCaption(FloatToStr(value));
    if (FData) FData->SetData(2, value);
}

void TForm1::btnClearClick(TObject* /*Sender*/) {
    if (FData) FData->Clear();
}

void TForm1::btnRandomClick(TObject* /*Sender*/) {
    // Timer1's state stands for both timers, which are switched together.
    if (Timer1->Enabled()) {
        Timer1->SetEnabled(false);
        Timer2->SetEnabled(false);
        btnRandom->SetCaption("Random");
    } else {
        Timer1->SetEnabled(true);
        Timer2->SetEnabled(true);
        btnRandom->SetCaption("Manual");
    }
}

// The step runs from -offset to range - offset - 1, as Random excludes its upper limit: 50 and 25
// give -25 to 24.
void TForm1::RandomStep(TScrollBar* bar, Integer range, Integer offset) {
    const Integer candidate = bar->Position() + Random(range) - offset;
    if (candidate > bar->Max())
        bar->SetPosition(bar->Max());
    else if (candidate < bar->Min())
        bar->SetPosition(bar->Min());
    else
        bar->SetPosition(candidate);
}

void TForm1::Timer1Timer(TObject* /*Sender*/) { RandomStep(ScrollBar1, 50, 25); }

void TForm1::Timer2Timer(TObject* /*Sender*/) { RandomStep(ScrollBar2, 20, 10); }

// Saves without freeing: the form owns the data component and Panel2 owns the areas, so their
// owners free them.
void TForm1::FormDestroy(TObject* /*Sender*/) {
    if (FData) {
        FData->SaveOptions();
        FData->SaveColors();
    }
    if (FArea1) FArea1->SaveItems();
    if (FArea2) FArea2->SaveItems();
}

}  // namespace untDemo
