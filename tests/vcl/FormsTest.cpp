#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Forms.h"
#include "vcl/streaming/FormReader.h"

namespace forms_test {

using vcl::String;
using vcl::TObject;

// What the forms' handlers saw, in order; outlives the forms.
std::vector<String> lifeLog;

class TLifeForm : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TButton* btnOk MEMBER btnOk)
    Q_PROPERTY(vcl::TButton* btnCancel MEMBER btnCancel)
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)

public:
    explicit TLifeForm(vcl::TComponent* owner) : TForm(owner) { InitInheritedComponent(); }
    ~TLifeForm() override { lifeLog.push_back("~TLifeForm"); }

    vcl::TPanel* Panel1 = nullptr;
    vcl::TButton* btnOk = nullptr;
    vcl::TButton* btnCancel = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    // The actions FormClose gives, one per call; caHide when used up.
    std::vector<vcl::TCloseAction> closeActions;
    // Set by CreateForm before the constructor runs.
    static TLifeForm* created;

    Q_INVOKABLE void FormCreate(TObject* Sender) {
        const bool all = Panel1 && btnOk && btnCancel && Panel2 && btnOk->Parent() == Panel1;
        const bool loading =
            ComponentState().Contains(vcl::csLoading) || btnOk->ComponentState().Contains(vcl::csLoading);
        lifeLog.push_back(String("create") + (all ? " all" : " missing") + (loading ? " loading" : "") +
                          (Sender == this ? "" : " sender?") + (created == this ? " referenced" : ""));
    }
    Q_INVOKABLE void FormShow(TObject*) { lifeLog.push_back(Showing() ? "show visible" : "show"); }
    Q_INVOKABLE void FormClose(TObject*, vcl::TCloseAction& Action) {
        lifeLog.push_back("close");
        if (!closeActions.empty()) {
            Action = closeActions.front();
            closeActions.erase(closeActions.begin());
        }
    }
    Q_INVOKABLE void FormDestroy(TObject*) {
        lifeLog.push_back("destroy " + btnOk->Caption() + " " + vcl::IntToStr(Panel1->ControlCount()));
    }
    Q_INVOKABLE void Panel2Resize(TObject*) { ++resizes; }
    int resizes = 0;
};
TLifeForm* TLifeForm::created = nullptr;

class TDialogForm : public vcl::TForm {
    Q_OBJECT
public:
    explicit TDialogForm(vcl::TComponent* owner) : TForm(owner) { InitInheritedComponent(); }
    ~TDialogForm() override { lifeLog.push_back("~TDialogForm"); }
};

// A form whose description is read into it by hand, not through
// InitInheritedComponent.
class TReadIntoForm : public vcl::TForm {
    Q_OBJECT
public:
    explicit TReadIntoForm(vcl::TComponent* owner) : TForm(owner) {}
    ~TReadIntoForm() override { lifeLog.push_back("~TReadIntoForm"); }
    Q_INVOKABLE void FormDestroy(TObject*) { lifeLog.push_back("destroy " + marker); }
    String marker = "whole";
};

class TNoResourceForm : public vcl::TForm {
    Q_OBJECT
public:
    explicit TNoResourceForm(vcl::TComponent* owner) : TForm(owner) { InitInheritedComponent(); }
};

// A control that Enter or Esc clicks through the form's own hooks.
class TKeyProbe : public vcl::TCustomPanel {
    Q_OBJECT
public:
    TKeyProbe(vcl::TComponent* owner, vcl::TModalResult result) : TCustomPanel(owner), result(result) {}
    void Click() override {
        ++clicks;
        if (vcl::TForm* form = vcl::GetParentForm(this)) form->SetModalResult(result);
        TCustomPanel::Click();
    }
    vcl::TModalResult result;
    int clicks = 0;
};

}  // namespace forms_test

namespace {

using namespace vcl;
using forms_test::lifeLog;
using forms_test::TDialogForm;
using forms_test::TKeyProbe;
using forms_test::TLifeForm;
using forms_test::TReadIntoForm;

class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        lifeLog.clear();
        TLifeForm::created = nullptr;
    }
    void TearDown() override {
        Application->OnException = nullptr;
        SetPlatformPlacesWindows(std::nullopt);
        corvane_test::DrainEvents();
    }
};

// The window that the platform window of `widget` belongs to.
QWindow* TransientParentOf(QWidget* widget) {
    QWindow* handle = widget ? widget->windowHandle() : nullptr;
    return handle ? handle->transientParent() : nullptr;
}

// Runs `step` from the event loop once the modal loop is running. Should the
// step not end the loop, the form ends it with mrIgnore, which no case
// expects: a fault fails the test instead of hanging it.
void WhenModal(TForm* form, std::function<void()> step) {
    QTimer::singleShot(0, form->Widget(), [form, step = std::move(step)] {
        step();
        if (form->ModalResult() == mrNone)
            QTimer::singleShot(0, form->Widget(), [form] {
                if (form->ModalResult() == mrNone) form->SetModalResult(mrIgnore);
            });
    });
}

TEST_F(Forms, ALoadedFormHasTheDesignedTreeAndGeometry) {
    auto form = std::make_unique<TLifeForm>(nullptr);
    EXPECT_EQ(lifeLog, (std::vector<String>{"create all"}));
    EXPECT_EQ(form->Name(), "LifeForm");
    EXPECT_EQ(form->Caption(), "Life");
    EXPECT_EQ(form->Widget()->windowTitle(), QString("Life"));
    EXPECT_TRUE(form->ShowHint());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    // 350 x 302 outer with a sizeable frame of 4 and a caption of 19.
    EXPECT_EQ(form->BoundsRect(), Rect(196, 110, 546, 412));
    EXPECT_EQ(form->ClientWidth(), 342);
    EXPECT_EQ(form->ClientHeight(), 275);
    EXPECT_EQ(form->Widget()->size(), QSize(342, 275));
    EXPECT_EQ(form->Panel1->BoundsRect(), Rect(0, 204, 342, 275));
    EXPECT_EQ(form->Panel2->BoundsRect(), Rect(0, 0, 342, 204));
    EXPECT_EQ(form->btnOk->BoundsRect(), Rect(4, 8, 69, 33));
    EXPECT_EQ(form->btnCancel->Parent(), form->Panel1);
    // A designed position stays where it was designed.
    form->Show();
    EXPECT_EQ(form->Widget()->pos(), QPoint(196, 110));
    EXPECT_EQ(form->btnOk->ClientToScreen(Point(0, 0)), Point(196 + 4, 110 + 204 + 8));
    EXPECT_EQ(lifeLog.back(), "show");
}

TEST_F(Forms, EachFormOfAClassGetsItsOwnName) {
    TComponent owner(nullptr);
    auto* first = new TLifeForm(&owner);
    auto* second = new TLifeForm(&owner);
    EXPECT_EQ(first->Name(), "LifeForm");
    EXPECT_EQ(second->Name(), "LifeForm_1");
}

TEST_F(Forms, AFormClassWithoutItsDescriptionRaises) {
    try {
        forms_test::TNoResourceForm form(nullptr);
        ADD_FAILURE() << "created without a description";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource TNORESOURCEFORM not found");
    }
}

TEST_F(Forms, CreateShowCloseAndDestroyRunInOrder) {
    auto* form = new TLifeForm(nullptr);
    form->closeActions = {caNone, caHide};
    int closes = 0;
    // The first close is refused by OnClose, the second is taken.
    std::function<void()> close = [&] {
        ++closes;
        form->Widget()->close();
        if (closes < 2) WhenModal(form, close);
    };
    WhenModal(form, close);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(form->Visible());
    delete form;
    // OnDestroy sees the whole form: every control, every field.
    EXPECT_EQ(lifeLog, (std::vector<String>{"create all", "show", "close", "close", "destroy OK 2", "~TLifeForm"}));
}

// A derived form that was not made with new reaches ~TForm with its own
// parts gone, so OnDestroy bound to its method must not run there (it used
// to, calling into the destroyed derived object); made with new, OnDestroy
// runs first with the whole form.
TEST_F(Forms, OnDestroyOfADescriptionReadByHandRunsOnlyWhileTheFormIsWhole) {
    const String text = "object ReadInto: TReadIntoForm\n  OnDestroy = FormDestroy\nend\n";
    {
        TReadIntoForm form(nullptr);
        ReadComponentText(&form, text);
    }
    EXPECT_EQ(lifeLog, (std::vector<String>{"~TReadIntoForm"}));
    lifeLog.clear();
    auto* form = new TReadIntoForm(nullptr);
    ReadComponentText(form, text);
    delete form;
    EXPECT_EQ(lifeLog, (std::vector<String>{"destroy whole", "~TReadIntoForm"}));
}

// Shown modally a form is a dialog, to the desktop (its window type, which
// X11 gives as _NET_WM_WINDOW_TYPE_DIALOG) and to a screen reader; before
// and after it is a main window, named by its caption.
TEST_F(Forms, AFormShownModallyIsADialog) {
    auto form = std::make_unique<TLifeForm>(nullptr);
    QWidget* window = form->Widget();
    auto role = [&] { return QAccessible::queryAccessibleInterface(window)->role(); };
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_EQ(role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name), "Life");
    Qt::WindowType typeWhileModal = Qt::Widget;
    QAccessible::Role roleWhileModal = QAccessible::NoRole;
    WhenModal(form.get(), [&] {
        typeWhileModal = window->windowType();
        roleWhileModal = role();
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(typeWhileModal, Qt::Dialog);
    EXPECT_EQ(roleWhileModal, QAccessible::Dialog);
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_EQ(role(), QAccessible::Window);
    // Its border style still holds afterwards.
    form->SetBorderStyle(bsDialog);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
}

TEST_F(Forms, ShowModalRunsTheLoopUntilATimerSetsTheResult) {
    auto form = std::make_unique<TLifeForm>(nullptr);
    QWidget* window = form->Widget();
    int ticks = 0;
    bool wasModal = false;
    QTimer samples;
    samples.setInterval(1);
    QObject::connect(&samples, &QTimer::timeout, window, [&] {
        // The host's timers keep firing inside the modal loop.
        if (++ticks == 3) {
            wasModal = QApplication::activeModalWidget() == window && window->isVisible();
            QTimer::singleShot(0, window, [&] { form->SetModalResult(mrOk); });
        }
    });
    samples.start();
    EXPECT_EQ(form->ShowModal(), mrOk);
    samples.stop();
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(lifeLog, (std::vector<String>{"create all", "show", "close"}));
    // A visible form cannot be made modal.
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

TEST_F(Forms, AModalFormBelongsToTheWindowItWasOpenedFrom) {
    // Two forms shown, the second the active one.
    auto first = std::make_unique<TLifeForm>(nullptr);
    auto second = std::make_unique<TLifeForm>(nullptr);
    auto hidden = std::make_unique<TLifeForm>(nullptr);
    first->Show();
    second->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second->Widget()));
    struct Case {
        const char* why;
        TComponent* owner;
        TForm* expected;
    };
    const Case cases[] = {
        {"owned by a shown form", first.get(), first.get()},
        {"owned by a control on a shown form", first->Panel1, first.get()},
        {"owned by a hidden form: the active form", hidden.get(), second.get()},
        {"owned by a control on a hidden form: the active form", hidden->btnOk, second.get()},
        {"owned by the application: the active form", Application, second.get()},
        {"owned by nothing: the active form", nullptr, second.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        second->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(second->Widget()));
        auto* dialog = new TDialogForm(c.owner);
        QWindow* parent = nullptr;
        bool modal = false;
        WhenModal(dialog, [&] {
            parent = TransientParentOf(dialog->Widget());
            modal = QApplication::activeModalWidget() == dialog->Widget();
            dialog->SetModalResult(mrOk);
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_TRUE(modal);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent, c.expected->Widget()->windowHandle());
        // Once the loop is over it belongs to no window.
        EXPECT_EQ(TransientParentOf(dialog->Widget()), nullptr);
        delete dialog;
    }
}

TEST_F(Forms, AModalFormWithNoWindowToBelongToHasNoTransientParent) {
    auto* dialog = new TDialogForm(nullptr);
    QWindow* parent = reinterpret_cast<QWindow*>(1);
    WhenModal(dialog, [&] {
        parent = TransientParentOf(dialog->Widget());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(parent, nullptr);
    delete dialog;
}

TEST_F(Forms, WhereThePlatformCannotPlaceWindowsACentredModalFormIsCentredOnItsOwner) {
    auto owner = std::make_unique<TLifeForm>(nullptr);
    owner->SetBounds(200, 100, 600, 500);
    owner->Show();
    struct Case {
        bool platformPlaces;
        TPosition position;
        int left, top;
    };
    // The dialog is 498 x 298, designed at 10, 20; the desktop is 1024 x 768,
    // the owner 600 x 500 at 200, 100.
    const Case cases[] = {
        {true, poDesktopCenter, 263, 235}, {true, poScreenCenter, 263, 235}, {false, poDesktopCenter, 251, 201},
        {false, poScreenCenter, 251, 201}, {false, poDesigned, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platformPlaces << " " << c.position);
        SetPlatformPlacesWindows(c.platformPlaces);
        auto* dialog = new TDialogForm(owner.get());
        dialog->SetPosition(c.position);
        TRect shownAt;
        WhenModal(dialog, [&] {
            shownAt = dialog->BoundsRect();
            dialog->SetModalResult(mrOk);
        });
        dialog->ShowModal();
        EXPECT_EQ(shownAt, Bounds(c.left, c.top, 498, 298));
        delete dialog;
    }
    // A form shown without a modal loop belongs to no window: it goes to
    // the desktop's centre.
    SetPlatformPlacesWindows(false);
    auto plain = std::make_unique<TDialogForm>(owner.get());
    plain->Show();
    EXPECT_EQ(plain->Left(), 263);
}

TEST_F(Forms, EscAndEnterClickTheCancelAndDefaultButtons) {
    struct Case {
        Qt::Key key;
        TModalResult result;
        int okClicks;
        int cancelClicks;
    };
    const Case cases[] = {
        {Qt::Key_Escape, mrCancel, 0, 1},
        {Qt::Key_Return, mrOk, 1, 0},
        {Qt::Key_Enter, mrOk, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto form = std::make_unique<TLifeForm>(nullptr);
        int ok = 0, cancel = 0;
        form->btnOk->OnClick = TNotifyEvent([&](TObject*) { ++ok; });
        form->btnCancel->OnClick = TNotifyEvent([&](TObject*) { ++cancel; });
        WhenModal(form.get(), [&] {
            // Keys go to the active window, as they do for the user.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
            QTest::keyClick(form->Panel2->Widget(), c.key);
        });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(ok, c.okClicks);
        EXPECT_EQ(cancel, c.cancelClicks);
    }
}

TEST_F(Forms, AModalFormTakesTheKeysAgainWhenADialogItOpenedCloses) {
    auto form = std::make_unique<TLifeForm>(nullptr);
    int cancel = 0;
    form->btnCancel->OnClick = TNotifyEvent([&](TObject*) { ++cancel; });
    WhenModal(form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        QColorDialog colours;
        QTimer::singleShot(0, &colours, [&] { colours.accept(); });
        colours.exec();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        QTest::keyClick(form->Widget(), Qt::Key_Escape);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(cancel, 1);
}

TEST_F(Forms, EscAndEnterReachTheFormsOwnHooks) {
    struct Case {
        Qt::Key key;
        TModalResult result;
    };
    for (const Case& c : {Case{Qt::Key_Escape, mrAbort}, Case{Qt::Key_Return, mrRetry}}) {
        SCOPED_TRACE(c.key);
        auto form = std::make_unique<TForm>(nullptr);
        auto* retry = new TKeyProbe(form.get(), mrRetry);
        auto* abort = new TKeyProbe(form.get(), mrAbort);
        retry->SetParent(form.get());
        abort->SetParent(form.get());
        form->SetDefaultControl(retry);
        form->SetCancelControl(abort);
        // The key goes to a control of the form and travels up to it.
        WhenModal(form.get(), [&] { QTest::keyClick(retry->Widget(), c.key); });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(retry->clicks + abort->clicks, 1);
        // A freed control is no longer a hook.
        delete abort;
        delete retry;
        EXPECT_EQ(form->DefaultControl(), nullptr);
        EXPECT_EQ(form->CancelControl(), nullptr);
        form->Show();
        QTest::keyClick(form->Widget(), c.key);
        EXPECT_EQ(form->ModalResult(), c.result);
    }
}

TEST_F(Forms, TheFrameModelSetsTheClientAreaPerBorderStyle) {
    struct Case {
        TBorderStyle style;
        int clientWidth;
        int clientHeight;
        bool sizeable;
    };
    const Case cases[] = {
        {bsNone, 350, 302, false},   {bsSingle, 344, 277, false},     {bsSizeable, 342, 275, true},
        {bsDialog, 344, 277, false}, {bsToolWindow, 344, 280, false}, {bsSizeToolWin, 342, 278, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(10, 20, 350, 302);
        form->SetBorderStyle(c.style);
        // The outer size stays; the client area follows the frame.
        EXPECT_EQ(form->Width(), 350);
        EXPECT_EQ(form->ClientWidth(), c.clientWidth);
        EXPECT_EQ(form->ClientHeight(), c.clientHeight);
        QWidget* w = form->Widget();
        EXPECT_EQ(w->size(), QSize(c.clientWidth, c.clientHeight));
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), !c.sizeable);
        // Setting the client size sets the outer size around it.
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        EXPECT_EQ(form->Width(), 350 - c.clientWidth + 200);
        EXPECT_EQ(form->Height(), 302 - c.clientHeight + 100);
    }
}

TEST_F(Forms, ADialogIsCentredOnTheDesktopAndFixedInSize) {
    auto form = std::make_unique<TDialogForm>(nullptr);
    EXPECT_EQ(form->ClientWidth(), 492);
    EXPECT_EQ(form->ClientHeight(), 273);
    EXPECT_EQ(form->Width(), 498);
    EXPECT_EQ(form->Height(), 298);
    QWidget* w = form->Widget();
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Dialog));
    EXPECT_EQ(w->minimumSize(), QSize(492, 273));
    EXPECT_EQ(w->maximumSize(), QSize(492, 273));
    form->Show();
    // On the 1024 x 768 desktop.
    EXPECT_EQ(form->Left(), (1024 - 498) / 2);
    EXPECT_EQ(form->Top(), (768 - 298) / 2);
    EXPECT_EQ(w->pos(), QPoint(263, 235));
}

TEST_F(Forms, ConstraintsLimitTheFormAndItsWindow) {
    auto form = std::make_unique<TLifeForm>(nullptr);
    form->Constraints().SetMaxWidth(600);
    QWidget* w = form->Widget();
    // In client terms: 350 - 8 wide, 300 - 27 high, at most 600 - 8 wide.
    EXPECT_EQ(w->minimumSize(), QSize(342, 273));
    EXPECT_EQ(w->maximumWidth(), 592);
    form->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(form->Width(), 350);
    EXPECT_EQ(form->Height(), 300);
    form->SetWidth(1000);
    EXPECT_EQ(form->Width(), 600);
    // The user resizing the window resizes the form, its children and
    // fires OnResize.
    form->Show();
    const int before = form->resizes;
    w->resize(450, 320);
    EXPECT_EQ(form->Width(), 458);
    EXPECT_EQ(form->Height(), 347);
    EXPECT_EQ(form->Panel2->BoundsRect(), Rect(0, 0, 450, 320 - 71));
    EXPECT_GT(form->resizes, before);
}

TEST_F(Forms, ClosingAFormThatFreesItselfRunsOnDestroyLater) {
    QPointer<TLifeForm> form = new TLifeForm(nullptr);
    form->closeActions = {caFree};
    form->Show();
    form->Close();
    ASSERT_FALSE(form.isNull());
    // Freed once the events being handled are done: here, with no loop
    // running, when the deferred deletions are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(lifeLog, (std::vector<String>{"create all", "show", "close", "destroy OK 2", "~TLifeForm"}));
}

TEST_F(Forms, AnExceptionFromAWidgetEventIsShownAndTheProgramGoesOn) {
    std::vector<String> shown;
    Application->OnException = [&](TObject*, const std::exception& e) { shown.push_back(e.what()); };
    auto form = std::make_unique<TLifeForm>(nullptr);
    form->Show();
    auto fail = [](TObject*) { throw EConvertError("'abc' is not a valid floating point value"); };
    // A control whose click comes from its widget's events, and a button
    // whose click comes from its widget's signal.
    form->Panel2->OnClick = TNotifyEvent(fail);
    form->btnOk->OnClick = TNotifyEvent(fail);
    QTest::mouseClick(form->Panel2->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(form->btnOk->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(form->btnOk->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown, (std::vector<String>(3, "'abc' is not a valid floating point value")));
    // Called from code, the handler's exception reaches the caller.
    EXPECT_THROW(form->btnOk->Click(), EConvertError);
    EXPECT_THROW(form->Panel2->OnClick(form.get()), EConvertError);
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(Forms, WithoutAHookTheMessageIsShownInABoxWithTheTitle) {
    struct Case {
        const char* context;
        const char* shown;
    };
    // The VCL ends the message with a full stop; where the error was met,
    // when the exception knows it, follows on a line of its own.
    const Case cases[] = {
        {"", "'abc' is not a valid floating point value."},
        {"Settings file /tmp/a.ini, section [S], key K",
         "'abc' is not a valid floating point value.\nSettings file /tmp/a.ini, section [S], key K"},
    };
    Application->SetTitle("Corvane test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        QString title, text;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->close();
            }
        });
        EConvertError error("'abc' is not a valid floating point value");
        error.SetContext(c.context);
        Application->HandleException(nullptr, error);
        EXPECT_EQ(title, QString("Corvane test"));
        EXPECT_EQ(text, QString(c.shown));
    }
    Application->SetTitle("");
}

TEST_F(Forms, TheMessageBoxOfAnExceptionBelongsToTheWindowTheUserWorksIn) {
    auto shown = std::make_unique<TLifeForm>(nullptr);
    shown->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown->Widget()));
    // Reads the box's transient parent and closes it.
    const auto boxParent = [](QWindow*& parent, bool& seen) {
        QTimer::singleShot(0, [&parent, &seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                parent = TransientParentOf(box);
                box->close();
            }
        });
    };
    {
        SCOPED_TRACE("the active form");
        QWindow* parent = nullptr;
        bool seen = false;
        boxParent(parent, seen);
        Application->HandleException(nullptr, EConvertError("'abc' is not a valid floating point value"));
        EXPECT_TRUE(seen);
        EXPECT_EQ(parent, shown->Widget()->windowHandle());
    }
    {
        SCOPED_TRACE("a modal form opened from it");
        auto* dialog = new TDialogForm(shown.get());
        QWindow* parent = nullptr;
        bool seen = false;
        WhenModal(dialog, [&] {
            boxParent(parent, seen);
            Application->HandleException(dialog, EConvertError("'abc' is not a valid floating point value"));
            dialog->SetModalResult(mrOk);
        });
        dialog->ShowModal();
        EXPECT_TRUE(seen);
        EXPECT_EQ(parent, dialog->Widget()->windowHandle());
        delete dialog;
    }
}

TEST_F(Forms, FreeingTheWindowAMessageBoxBelongsToClosesTheBoxSafely) {
    QPointer<TLifeForm> form = new TLifeForm(nullptr);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    bool boxOpen = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        boxOpen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        // A timer's handler frees the form while the box is open on it.
        delete form.data();
    });
    Application->HandleException(nullptr, EConvertError("'abc' is not a valid floating point value"));
    EXPECT_TRUE(boxOpen);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A program made as the demonstration program is: the exception from its
// timer's handler is shown and the program goes on; closing its main form
// ends Run, which frees the form (OnDestroy while it still owns its timer);
// the program ends cleanly.
TEST(FormsHost, AProgramRunsShowsAnExceptionAndEndsCleanly) {
    QProcess host;
    host.start(FORMS_HOST_PATH, {});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.readAllStandardOutput().toStdString(),
              "shown\n"
              "exception: 'abc' is not a valid floating point value\n"
              "destroyed with 1 component(s)\n"
              "after run: no forms\n");
}

// Without a main form, Run ends when the last window closes, whichever of
// a form and a plain window closes last, and frees the form.
TEST(FormsHost, WithoutAMainFormRunEndsWithTheLastWindow) {
    for (const char* first : {"form", "window"}) {
        SCOPED_TRACE(first);
        QProcess host;
        host.start(LAST_WINDOW_HOST_PATH, {first});
        ASSERT_TRUE(host.waitForFinished(20000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        const std::string second = std::strcmp(first, "form") == 0 ? "window" : "form";
        EXPECT_EQ(host.readAllStandardOutput().toStdString(),
                  "closing the " + std::string(first) + "\nclosing the " + second + "\nform freed\nrun ended\n");
    }
}

// A program's message loop is Qt's own unless it asks for GLib's, and the
// choice is not left in the environment for the programs it starts.
TEST(FormsHost, TheMessageLoopIsQtsOwnUnlessTheProgramAsksForGLibs) {
    struct Case {
        const char* name;
        const char* value;
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, nullptr, "QUnixEventDispatcherQPA, QT_NO_GLIB unset"},
                          Case{"CORVANE_EVENT_LOOP", "glib", "QPAEventDispatcherGlib, QT_NO_GLIB unset"},
                          Case{"QT_NO_GLIB", "1", "QUnixEventDispatcherQPA, QT_NO_GLIB set"}}) {
        SCOPED_TRACE(c.name ? c.name : "nothing set");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_NO_GLIB");
        environment.remove("CORVANE_EVENT_LOOP");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (c.name) environment.insert(c.name, c.value);
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(FORMS_HOST_PATH, {"--event-loop"});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        EXPECT_EQ(host.readAllStandardOutput().toStdString(), std::string(c.expected) + "\n");
    }
}

// A program that ends without Run frees the platform's object at exit,
// before the platform's own globals go (its input device list among them).
TEST(FormsHost, AProgramThatEndsWithoutRunEndsCleanly) {
    QProcess host;
    host.start(FORMS_HOST_PATH, {"--without-run"});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.readAllStandardOutput().toStdString(), "ended without Run\n");
}

TEST(FormsHost, WithoutADisplayTheProgramSaysSoAndEnds) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(FORMS_HOST_PATH, {});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_NE(host.readAllStandardError().indexOf("no display to show windows on"), -1);
    EXPECT_TRUE(host.readAllStandardOutput().isEmpty());
}

// Last of the suite: Run ends the application's message loop for good.
TEST_F(Forms, RunShowsTheMainFormUntilItClosesThenFreesTheForms) {
    TLifeForm* main = nullptr;
    TDialogForm* dialog = nullptr;
    Application->CreateForm(TLifeForm::created);
    main = TLifeForm::created;
    Application->CreateForm(dialog);
    EXPECT_EQ(Application->MainForm(), main);
    EXPECT_EQ(lifeLog.front(), "create all referenced");
    bool shownWhenRunning = false;
    QTimer::singleShot(0, main->Widget(), [&] {
        shownWhenRunning = main->Showing() && !dialog->Showing();
        main->Close();
    });
    Application->Run();
    EXPECT_TRUE(shownWhenRunning);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(lifeLog, (std::vector<String>{"create all referenced", "show", "close", "~TDialogForm", "destroy OK 2",
                                            "~TLifeForm"}));
}

}  // namespace

#include "FormsTest.moc"
