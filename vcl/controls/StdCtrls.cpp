#include "vcl/controls/StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>

#include "vcl/controls/Accessibility.h"
#include "vcl/controls/internal/FocusRing.h"
#include "vcl/graphics/Contrast.h"
#include "vcl/graphics/Windows.h"

namespace vcl {

namespace {

QColor ToQColor(TColor color) { return QColor::fromRgb(ColorToPixel(color)); }

QString ToQString(const String& s) { return QString::fromStdString(s); }

TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

void AddInTabOrder(TWinControl* parent, std::vector<TWinControl*>& list) {
    std::vector<TWinControl*> children;
    for (Integer i = 0; i < parent->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) children.push_back(child);
    // A control whose order was never set goes after those that have one.
    auto key = [](const TWinControl* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    std::stable_sort(children.begin(), children.end(),
                     [&](const TWinControl* a, const TWinControl* b) { return key(a) < key(b); });
    for (TWinControl* child : children) {
        list.push_back(child);
        AddInTabOrder(child, list);
    }
}

// A check box whose clicks change the state through the control, so that
// the VCL's order of states and its OnClick apply to the user's clicks too.
// The whole rectangle takes clicks, as a Windows check box does.
class CheckBoxWidget : public QCheckBox {
public:
    TCheckBox* Control = nullptr;

protected:
    void nextCheckState() override {
        if (Control) Control->Toggle();
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A line edit that leaves the text unselected on keyboard focus when the
// control's AutoSelect is off (Qt selects it by itself).
class EditWidget : public QLineEdit {
public:
    TEdit* Control = nullptr;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        const Qt::FocusReason r = e->reason();
        if (Control && !Control->AutoSelect() &&
            (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason))
            deselect();
    }
};

// The caption as it shows: "&&" is one "&", a single "&" marks the access
// key and shows nothing.
QString WithoutAccessMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows "x", and "&&" therefore one "&".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

Qt::CheckState ToQtState(TCheckBoxState state) {
    switch (state) {
        case cbChecked:
            return Qt::Checked;
        case cbGrayed:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Tab order

std::vector<TWinControl*> TabOrderList(TWinControl* root) {
    std::vector<TWinControl*> list;
    if (root) AddInTabOrder(root, list);
    return list;
}

TWinControl* FindNextControl(TWinControl* root, TWinControl* current, bool goForward, bool checkTabStop) {
    const std::vector<TWinControl*> list = TabOrderList(root);
    const auto n = static_cast<long>(list.size());
    if (n == 0) return nullptr;
    const auto found = std::find(list.begin(), list.end(), current);
    // Without a current control the first candidate is the first (or last)
    // of the list itself.
    const long start = found != list.end() ? static_cast<long>(found - list.begin()) : (goForward ? -1 : n);
    for (long step = 1; step <= n; ++step) {
        const long index = ((start + (goForward ? step : -step)) % n + n) % n;
        TWinControl* candidate = list[static_cast<size_t>(index)];
        if (candidate == current) break;
        if ((!checkTabStop || candidate->TabStop()) && candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

TWinControl* TopLevelParent(TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    return dynamic_cast<TWinControl*>(control);
}

// ---------------------------------------------------------------------------
// TWidgetControl

TWidgetControl::TWidgetControl(TComponent* owner, QWidget* widget) : TWinControl(owner, widget) {}

bool TWidgetControl::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint: {
            // The Qt widget draws itself; a focused one gets the focus ring
            // over its edge, between its own colour and its parent's.
            QWidget* w = Widget();
            if (!w->hasFocus()) return false;
            static_cast<QObject*>(w)->event(event);
            QPainter painter(w);
            const TColor parent = Parent() ? Parent()->Color() : Color();
            PaintFocusRing(painter, w->rect(), FocusRingColor({Color(), parent}));
            return true;
        }
        case QEvent::FocusIn:
            if (!FEntered) {
                FEntered = true;
                DoEnter();
            }
            return false;
        case QEvent::FocusOut: {
            // The control stays the form's active control while another
            // window or a menu has the focus; only a move to another control
            // is an exit.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
            if (FEntered) {
                FEntered = false;
                DoExit();
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
            const bool forward = e->key() == Qt::Key_Tab && mods == Qt::NoModifier;
            const bool backward = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
            if (!forward && !backward) break;
            if (TWinControl* next = FindNextControl(TopLevelParent(this), this, forward, true))
                next->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        case QEvent::Shortcut:
            // The caption's access key clicks at once, as in the VCL (Qt
            // would animate the press first).
            if (auto* button = qobject_cast<QAbstractButton*>(Widget())) {
                if (Widget()->focusPolicy() != Qt::NoFocus) Widget()->setFocus(Qt::ShortcutFocusReason);
                if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) button->click();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (FWidgetClicks) return false;
            break;
        default:
            break;
    }
    return TWinControl::WidgetEvent(event);
}

void TWidgetControl::ColorChanged() {
    TWinControl::ColorChanged();
    ApplyPalette();
}

void TWidgetControl::FontChanged() {
    TWinControl::FontChanged();
    ApplyPalette();
}

void TWidgetControl::ApplyPalette() {
    QWidget* w = Widget();
    if (!w) return;
    QPalette palette = w->palette();
    const TColor font = Font().Color();
    const TColor color = Color();
    const QColor back = ToQColor(color);
    // Disabled controls keep the style's grey text. Text on the control's
    // colour and on the style's button face stays readable whatever the
    // theme made of either.
    const QColor text = ToQColor(ThemeTextColor(font, {color}));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const TColor face = FromQColor(palette.color(group, QPalette::Button));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, ToQColor(ThemeTextColor(font, {face})));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Window, back);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, back);
    w->setPalette(palette);
}

// ---------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* owner) : TWidgetControl(owner, new QPushButton) {
    FWidgetClicks = true;
    Button()->setAutoDefault(false);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    QObject::connect(Button(), &QAbstractButton::clicked, this, [this] { Click(); });
    ApplyPalette();
}

TButton::~TButton() {
    Destroying();
    QObject::disconnect(Widget(), nullptr, this, nullptr);
    delete FDefaultKey;
    delete FCancelKey;
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(Widget()); }

void TButton::SetDefault(bool value) {
    FDefault = value;
    Button()->setDefault(value);
    if (value && !FDefaultKey) {
        FDefaultKey = new QShortcut(Button());
        FDefaultKey->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        FDefaultKey->setContext(Qt::WindowShortcut);
        // Shortcuts are delivered to the shortcut, not to a control's
        // widget: the platform calls in here.
        QObject::connect(FDefaultKey, &QShortcut::activated, this, [this] {
            TPlatformScope scope;
            PlatformCall([this] { DefaultKeyPressed(); });
        });
    } else if (!value && FDefaultKey) {
        delete FDefaultKey;
        FDefaultKey = nullptr;
    }
}

void TButton::SetCancel(bool value) {
    FCancel = value;
    if (value && !FCancelKey) {
        FCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), Button());
        FCancelKey->setContext(Qt::WindowShortcut);
        QObject::connect(FCancelKey, &QShortcut::activated, this, [this] {
            TPlatformScope scope;
            PlatformCall([this] { Button()->click(); });
        });
    } else if (!value && FCancelKey) {
        delete FCancelKey;
        FCancelKey = nullptr;
    }
}

void TButton::DefaultKeyPressed() {
    // A button with the focus takes Enter for itself.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && focused != Button() && focused->window() == Button()->window()) {
        if (focused->isEnabled()) focused->click();
        return;
    }
    Button()->click();
}

void TButton::Click() {
    if (FModalResult != mrNone) {
        TWinControl* form = TopLevelParent(this);
        if (form && form != this) form->AcceptModalResult(FModalResult);
    }
    TWidgetControl::Click();
}

void TButton::TextChanged() {
    TWidgetControl::TextChanged();
    Button()->setText(ToQString(Caption()));
}

bool TButton::WidgetEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Enter on a focused button clicks it, as Space does.
        auto* e = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            Button()->click();
            return true;
        }
    }
    return TWidgetControl::WidgetEvent(event);
}

// ---------------------------------------------------------------------------
// TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TWidgetControl(owner, new CheckBoxWidget) {
    static_cast<CheckBoxWidget*>(Widget())->Control = this;
    FWidgetClicks = true;
    // Qt fills a check box with the style's button face; the control fills
    // with its own colour, its parent's while ParentColor is set.
    Widget()->setBackgroundRole(QPalette::Window);
    Widget()->setAutoFillBackground(true);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    ApplyPalette();
}

TCheckBox::~TCheckBox() {
    Destroying();
    static_cast<CheckBoxWidget*>(Widget())->Control = nullptr;
}

QCheckBox* TCheckBox::Box() const { return static_cast<QCheckBox*>(Widget()); }

void TCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    FState = state;
    Box()->setCheckState(ToQtState(state));
    // A form being loaded sets its check boxes before their handlers and
    // the rest of the form exist.
    if (!ComponentState().Contains(csLoading)) Click();
}

void TCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked:
            SetState(FAllowGrayed ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCheckBox::SetAlignment(TAlignment alignment) {
    if (alignment == taCenter) alignment = taRightJustify;
    FAlignment = alignment;
    Box()->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
    TWidgetControl::TextChanged();
    Box()->setText(ToQString(Caption()));
}

// ---------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent* owner) : TWidgetControl(owner, new EditWidget) {
    static_cast<EditWidget*>(Widget())->Control = this;
    SetColor(clWindow);
    SetTabStop(true);
    SetMaxLength(0);
    SetBounds(0, 0, 121, 25);
    AdjustHeight();
    QObject::connect(Line(), &QLineEdit::textChanged, this,
                     [this](const QString& text) { SetCaption(text.toStdString()); });
    ApplyPalette();
}

TEdit::~TEdit() {
    Destroying();
    QObject::disconnect(Widget(), nullptr, this, nullptr);
    static_cast<EditWidget*>(Widget())->Control = nullptr;
}

QLineEdit* TEdit::Line() const { return static_cast<QLineEdit*>(Widget()); }

void TEdit::SetMaxLength(Integer length) {
    FMaxLength = std::max(length, 0);
    // Qt's own limit is the most a line edit holds.
    Line()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

bool TEdit::ReadOnly() const { return Line()->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) { Line()->setReadOnly(readOnly); }

void TEdit::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustHeight();
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    FBorderStyle = style == bsNone ? bsNone : bsSingle;
    Line()->setFrame(FBorderStyle == bsSingle);
}

bool TEdit::Modified() const { return Line()->isModified(); }

void TEdit::SetModified(bool modified) { Line()->setModified(modified); }

void TEdit::SelectAll() { Line()->selectAll(); }

void TEdit::ClearSelection() {
    if (Line()->hasSelectedText() && !Line()->isReadOnly()) Line()->del();
}

Integer TEdit::SelStart() const {
    return Line()->hasSelectedText() ? Line()->selectionStart() : Line()->cursorPosition();
}

void TEdit::SetSelStart(Integer start) {
    Line()->deselect();
    Line()->setCursorPosition(std::clamp(start, 0, static_cast<Integer>(Line()->text().size())));
}

Integer TEdit::SelLength() const { return Line()->selectionLength(); }

void TEdit::SetSelLength(Integer length) {
    const Integer start = SelStart();
    Line()->setSelection(start, std::max(length, 0));
}

String TEdit::SelText() const { return Line()->selectedText().toStdString(); }

void TEdit::Change() { OnChange(this); }

void TEdit::TextChanged() {
    TWidgetControl::TextChanged();
    const QString text = ToQString(Caption());
    if (Line()->text() != text) {
        const QSignalBlocker quiet(Line());
        Line()->setText(text);
    }
    // The widget cut the text to MaxLength: the control holds what it shows,
    // and reports that one change.
    if (Line()->text() != text) {
        SetCaption(Line()->text().toStdString());
        return;
    }
    if (!ComponentState().Contains(csLoading)) Change();
}

void TEdit::FontChanged() {
    TWidgetControl::FontChanged();
    AdjustHeight();
}

void TEdit::ApplyPalette() {
    TWidgetControl::ApplyPalette();
    QPalette palette = Line()->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    Line()->setPalette(palette);
}

void TEdit::Loaded() {
    TWidgetControl::Loaded();
    AdjustHeight();
}

void TEdit::AdjustHeight() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // The VCL's rule: the font's line height plus four pixels of border and
    // margin above and below (three without the 3-D look).
    const QFontMetrics metrics(Font().ToQFont());
    SetHeight(metrics.height() + (Ctl3D() ? 8 : 6));
}

// ---------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

TLabel::~TLabel() {
    Destroying();
    SetFocusControl(nullptr);
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetLayout(TTextLayout layout) {
    if (layout == FLayout) return;
    FLayout = layout;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    UpdateAccessKey();
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl) return;
    if (FFocusControl) {
        FFocusControl->RemoveFreeNotification(this);
        SetAccessibleName(FFocusControl, String());
    }
    FFocusControl = control;
    if (control) control->FreeNotification(this);
    NameFocusControl();
}

void TLabel::NameFocusControl() {
    // The label names the control it leads to, for a screen reader too.
    if (FFocusControl) SetAccessibleName(FFocusControl, ShownText());
}

String TLabel::ShownText() const {
    if (!FShowAccelChar) return Caption();
    return QString(ToQString(Caption())).remove(QRegularExpression("&(?!&)")).toStdString();
}

bool TLabel::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arLabel;
    Info.Name = ShownText();
    return true;
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::TextChanged() {
    TGraphicControl::TextChanged();
    UpdateAccessKey();
    AdjustBounds();
    NameFocusControl();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

int TLabel::TextFlags() const {
    int flags = Qt::TextExpandTabs;
    if (FWordWrap) flags |= Qt::TextWordWrap;
    if (FShowAccelChar) flags |= Qt::TextShowMnemonic;
    switch (FAlignment) {
        case taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case taCenter:
            flags |= Qt::AlignHCenter;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    switch (FLayout) {
        case tlCenter:
            flags |= Qt::AlignVCenter;
            break;
        case tlBottom:
            flags |= Qt::AlignBottom;
            break;
        default:
            flags |= Qt::AlignTop;
            break;
    }
    return flags;
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    QString text = ToQString(Caption());
    // An empty caption still measures one line, as DrawText does.
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&"))) text += QLatin1Char(' ');
    const QFontMetrics metrics(Font().ToQFont());
    Integer width = 0;
    Integer height = 0;
    if (FWordWrap) {
        int flags = Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        if (FShowAccelChar) flags |= Qt::TextShowMnemonic;
        const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(Width(), 1), INT_MAX / 2), flags, text);
        width = bounds.width();
        height = std::max(bounds.height(), metrics.height());
    } else {
        // DrawText's measure: each line as wide as the advances of its
        // characters, each as high as the font's line.
        const QString shown = FShowAccelChar ? WithoutAccessMarks(text) : text;
        const QStringList lines = shown.split(QLatin1Char('\n'));
        for (QString line : lines) {
            line.remove(QLatin1Char('\r'));
            width = std::max(width, static_cast<Integer>(metrics.horizontalAdvance(line)));
        }
        height = static_cast<Integer>(lines.size()) * metrics.height();
    }
    Integer left = Left();
    // A right-justified label grows and shrinks to the left.
    if (FAlignment == taRightJustify) left += Width() - width;
    SetBounds(left, Top(), width, height);
}

void TLabel::UpdateAccessKey() {
    QWidget* w = Widget();
    if (FAccessKeyId != 0) {
        w->releaseShortcut(FAccessKeyId);
        FAccessKeyId = 0;
    }
    if (!FShowAccelChar) return;
    const QKeySequence key = QKeySequence::mnemonic(ToQString(Caption()));
    if (!key.isEmpty()) FAccessKeyId = w->grabShortcut(key, Qt::WindowShortcut);
}

void TLabel::Paint() {
    QWidget* w = Widget();
    QPainter painter(w);
    if (!FTransparent) painter.fillRect(w->rect(), ToQColor(Color()));
    if (Caption().empty()) return;
    painter.setFont(Font().ToQFont());
    // A transparent label shows its parent behind the text.
    const TColor behind = FTransparent && Parent() ? Parent()->Color() : Color();
    painter.setPen(ToQColor(Enabled() ? ThemeTextColor(Font().Color(), {behind}) : clGrayText));
    painter.drawText(w->rect(), TextFlags(), ToQString(Caption()));
}

bool TLabel::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            Paint();
            return true;
        case QEvent::Shortcut:
            if (static_cast<QShortcutEvent*>(event)->shortcutId() == FAccessKeyId && FAccessKeyId != 0) {
                if (FFocusControl && FFocusControl->CanFocus())
                    FFocusControl->Widget()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
            return false;
        default:
            return TGraphicControl::WidgetEvent(event);
    }
}

// ---------------------------------------------------------------------------
// TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TWidgetControl(owner, new QGroupBox) {
    Widget()->setAutoFillBackground(true);
    SetBounds(0, 0, 185, 105);
    ApplyPalette();
}

TGroupBox::~TGroupBox() { Destroying(); }

void TGroupBox::AdjustClientRect(TRect& rect) const {
    const QFontMetrics metrics(Font().ToQFont());
    rect.Top += metrics.height();
    InflateRect(rect, -1, -1);
    if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TGroupBox::TextChanged() {
    TWidgetControl::TextChanged();
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(Caption()));
}

void TGroupBox::FontChanged() {
    TWidgetControl::FontChanged();
    Realign();
}

// As a Windows group box draws itself: the whole box in its colour, an
// etched frame whose top line runs through the middle of the caption's
// height, and the caption from 8 pixels in, on the box's colour over the
// line. The style's own group box would put the frame below the caption
// and shade its inside, so children placed for this frame would cross the
// line and fill lighter patches on the shade.
void TGroupBox::Paint() {
    QWidget* w = Widget();
    QPainter painter(w);
    const QColor color = ToQColor(Color());
    painter.fillRect(w->rect(), color);
    const QFont font = Font().ToQFont();
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const auto frame = [&painter](const QRect& r, const QColor& c) {
        if (r.width() <= 0 || r.height() <= 0) return;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    };
    // The frame's outer rectangle, corners included: from the row at half
    // the caption's height less one to the last row and column. The 3-D
    // look draws a shadow outline and, one pixel right and down, a
    // highlight outline.
    QRect r(QPoint(0, h / 2 - 1), QPoint(Width() - 1, Height() - 1));
    if (Ctl3D()) {
        frame(r.adjusted(1, 1, 0, 0), ToQColor(clBtnHighlight));
        frame(r.adjusted(0, 0, -1, -1), ToQColor(clBtnShadow));
    } else {
        frame(r, ToQColor(clWindowFrame));
    }
    if (Caption().empty()) return;
    const QString caption = ToQString(Caption());
    const QRect text(8, 0, metrics.horizontalAdvance(WithoutAccessMarks(caption)), h);
    painter.fillRect(text, color);
    painter.setFont(font);
    painter.setPen(ToQColor(Enabled() ? ThemeTextColor(Font().Color(), {Color()}) : clGrayText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
}

bool TGroupBox::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            Paint();
            return true;
        case QEvent::Shortcut:
            // The caption's access key enters the group at its first control.
            if (TWinControl* first = FindNextControl(this, nullptr, true, true))
                first->Widget()->setFocus(Qt::ShortcutFocusReason);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The frame is the group box's own: a click on it clicks the group
            // box and goes no further up.
            TWidgetControl::WidgetEvent(event);
            event->accept();
            return true;
        default:
            return TWidgetControl::WidgetEvent(event);
    }
}

// ---------------------------------------------------------------------------

namespace {

void RegisterStdCtrls() {
    RegisterClass(ClassOf<TButton>());
    RegisterClass(ClassOf<TCheckBox>());
    RegisterClass(ClassOf<TEdit>());
    RegisterClass(ClassOf<TLabel>());
    RegisterClass(ClassOf<TGroupBox>());
    RegisterClass(ClassOf<TScrollBar>());
}

// The form reader creates these by name; the library registers them as it
// loads.
const bool stdCtrlsRegistered = (RegisterStdCtrls(), true);

}  // namespace

}  // namespace vcl
