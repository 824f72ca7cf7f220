#include "platform/qt/qt_widgets.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>
#include <qdrawutil.h>

#include "platform/qt/qt_canvas.h"

// ---- input helpers

WORD VirtualKey(int k) {
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own; both become VK_TAB and the shift travels
    // separately in the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    // The function keys are consecutive on both sides, so F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<WORD>(112 + (k - Qt::Key_F1));
    // For letters and digits Qt's key codes equal the virtual keys, for example 65 for A.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<WORD>(k);
    // Zero stands for no matching key, and the callers then report no key down or up.
    return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

namespace {

// Returns false and leaves out unset for other buttons, such as the side buttons of a mouse.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
    }
}

}  // namespace

void TypeText(TControl& c, const QString& text) {
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        // Of the control characters just Backspace (8), Enter (13) and Escape (27) pass. A Tab (9)
        // is dropped here and reaches the control as a key down alone.
        if (u < 32 && u != 8 && u != 13 && u != 27) continue;
        if (u == 127) continue;
        std::string cp = FromQ(QString(ch));
        // Code page 1250 has one byte per character, so the first byte is the whole character; one
        // that converts to nothing is skipped.
        if (!cp.empty()) c.UserKeyPress(cp[0]);
    }
}

// The test ends a circle: a control that takes the focus has its widget focused, whose focus event
// comes back here.
void FocusFromWidget(TControl& c) {
    if (!c.Focused() && c.CanFocus()) c.UserFocus();
}

// Returns whether the control has taken the key. On false the caller may let the Qt widget handle
// it as well, so shortcuts such as Ctrl+C still work in an edit.
bool RouteKeyPress(TControl& c, QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const WORD vk = VirtualKey(e->key());
    // With Ctrl, Alt or Meta down the control hears the key but gets no character.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        if (vk) c.UserKeyDown(vk, ShiftOf(mods));
        return false;
    }
    // The key down comes before the character, in the order of Windows: a plain "a" gives
    // UserKeyDown(65), then UserKeyPress('a').
    if (vk) c.UserKeyDown(vk, ShiftOf(mods));
    TypeText(c, e->text());
    return true;
}

void RouteKeyRelease(TControl& c, QKeyEvent* e) {
    // Qt sends a release with every repeat of a held key; the control sees repeated key downs and
    // one key up at the end.
    if (e->isAutoRepeat()) return;
    const WORD vk = VirtualKey(e->key());
    if (vk) c.UserKeyUp(vk, ShiftOf(e->modifiers()));
}

// An exception must not travel through Qt's painting, so it is caught here and handed to the
// application from the event loop.
void SafePaint(const std::function<void()>& paint) {
    static bool pending = false;
    try {
        paint();
    } catch (...) {
        // Shared by all widgets: until the first error has been handled, further ones are dropped,
        // or each repaint behind an error box would raise another.
        if (pending) return;
        pending = true;
        // Held by value in the lambda, which keeps the exception alive after this catch block has
        // ended.
        std::exception_ptr e = std::current_exception();
        QTimer::singleShot(0, [e] {
            Application->HandleException(e);
            pending = false;
        });
    }
}

// The text goes first because setText moves the cursor to the end and drops the selection. No
// signals need blocking: the widgets listen to textEdited, which Qt does not send for setText.
void ApplyEditor(QLineEdit* le, const TLineEditor& ed) {
    const QString t = ToQ(ed.Text);
    if (le->text() != t) le->setText(t);
    if (ed.SelLength > 0) le->setSelection(ed.SelStart, ed.SelLength);
    else le->setCursorPosition(ed.SelStart);
}

void ApplyFontAndColor(QWidget* w, TControl& c, bool fill) {
    w->setFont(ToQFont(c.Font()));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(c.Font().Color));
    p.setColor(QPalette::Text, ToQColor(c.Font().Color));
    p.setColor(QPalette::ButtonText, ToQColor(c.Font().Color));
    // Without fill the Window and Base colours stay as they are, and a caller that wants its own
    // Base sets it afterwards.
    if (fill) {
        p.setColor(QPalette::Window, ToQColor(c.Color()));
        p.setColor(QPalette::Base, ToQColor(c.Color()));
    }
    w->setPalette(p);
    w->setAutoFillBackground(fill);
}

// A press or release of a mouse button handed to a control, at a point less the control's border.
void SendButton(TControl& c, QMouseEvent* e, bool down, TShiftState extra) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b)) return;
    const int inset = c.BorderInset();
    const QPoint at = e->position().toPoint();
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons()) | extra;
    if (down) c.UserMouseDown(b, shift, at.x() - inset, at.y() - inset);
    else c.UserMouseUp(b, shift, at.x() - inset, at.y() - inset);
}

// ---- KForm

KForm::KForm(TForm& form) : QWidget(nullptr), Form(form) {
    // The controls live in this inner widget, so their coordinates start below the menu bar.
    Client = new QWidget(this);
    // Closing must not delete the window, which the binding owns.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// Zero without a bar or a menu. The size hint is used because the bar may not have its final
// geometry yet.
int KForm::MenuHeight() const { return MenuBar && Form.Menu() ? MenuBar->sizeHint().height() : 0; }

// Makes the window match the form. A client area of 400 by 300 under a bar of 22 gives a window of
// 400 by 322 with Client at y 22. Syncing is set meanwhile, so the resize and move events this
// causes are not reported as the user's.
void KForm::PlaceWindow() {
    Syncing = true;
    const int mh = MenuHeight();
    const TRect c = Form.ClientRect();
    if (MenuBar) {
        MenuBar->setVisible(Form.Menu() != nullptr);
        MenuBar->setGeometry(0, 0, c.Width(), mh);
    }
    Client->setGeometry(0, mh, c.Width(), c.Height());
    if (Form.BorderStyle == bsSizeable || Form.BorderStyle == bsSizeToolWin) {
        // Lifts the limits that an earlier setFixedSize left, or the window could not be resized
        // after a change of border style.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(c.Width(), c.Height() + mh);
    } else {
        setFixedSize(c.Width(), c.Height() + mh);
    }
    const QPoint at(Form.Left(), Form.Top());
    if (pos() != at) move(at);
    Syncing = false;
}

void KForm::SyncFromControl() {
    setWindowTitle(ToQ(Form.Caption()));
    ApplyFontAndColor(Client, Form, true);
    Qt::WindowFlags f = Qt::Window;
    switch (Form.BorderStyle) {
    case bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case bsDialog:
    case bsSingle: f = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
    case bsToolWindow:
    case bsSizeToolWin: f = Qt::Tool; break;
    default: break;
    }
    if (Form.BorderStyle != bsNone && !(Form.BorderIcons & biSystemMenu))
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    else if (Form.BorderStyle == bsSizeable)
        f |= Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (Form.FormStyle == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    // Compared with what was asked last: Qt adds hints of its own to windowFlags(), and setting
    // the flags again re-creates a shown window, which the window manager then places anew.
    if (!FlagsSet || Flags != f) {
        FlagsSet = true;
        Flags = f;
        const bool shown = isVisible();
        setWindowFlags(f);
        if (shown) show();
    }
}

void KForm::closeEvent(QCloseEvent* e) {
    // Qt must not close the window itself: the form decides in UserClose, and a hidden form comes
    // back as a Visible change.
    e->ignore();
    Form.UserClose();
}

void KForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (Syncing) return;
    const int mh = MenuHeight();
    // The menu takes its part of the height; a window lower than its bar gives a client height of
    // 0, not a negative one.
    const int w = width(), h = std::max(0, height() - mh);
    if (MenuBar) MenuBar->setGeometry(0, 0, w, mh);
    Client->setGeometry(0, mh, w, h);
    if (w != Form.ClientWidth() || h != Form.ClientHeight()) {
        // The form answers UserResize with a Geometry change, and the flag stops that from placing
        // the window again in the middle of the resize.
        Syncing = true;
        Form.UserResize(w, h);
        Syncing = false;
    }
}

void KForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (Syncing) return;
    // A move to where the form already is, as after PlaceWindow, is not reported.
    if (pos() != QPoint(Form.Left(), Form.Top())) {
        Syncing = true;
        Form.UserMove(pos().x(), pos().y());
        Syncing = false;
    }
}

// ---- KEdit

KEdit::KEdit(TEdit& edit, QWidget* parent) : QLineEdit(parent), Edit(edit) {
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        // As in the cell editor, the caret goes to the control ahead of the text.
        Edit.UserSelect(cursorPosition(), 0);
        Edit.UserEditText(FromQ(t));
    });
}

void KEdit::SyncFromControl() {
    ApplyFontAndColor(this, Edit, false);
    QPalette p = palette();
    // ApplyFontAndColor without fill leaves the Base colour alone, so the edit's field colour is
    // set here.
    p.setColor(QPalette::Base, ToQColor(Edit.Color()));
    setPalette(p);
    setFrame(Edit.BorderStyle);
    setReadOnly(Edit.ReadOnly);
    // A limit of zero is not passed on, because Qt would take it as no characters at all.
    if (Edit.MaxLength() > 0) setMaxLength(Edit.MaxLength());
    ApplyEditor(this, Edit.Editor());
}

void KEdit::keyPressEvent(QKeyEvent* e) {
    // The control edits its own copy of the text, so it needs the widget's selection, or just the
    // caret with length 0, before the key arrives.
    Edit.UserSelect(hasSelectedText() ? selectionStart() : cursorPosition(),
                    hasSelectedText() ? static_cast<int>(selectedText().size()) : 0);
    if (!RouteKeyPress(Edit, e)) QLineEdit::keyPressEvent(e);
}

void KEdit::keyReleaseEvent(QKeyEvent* e) { RouteKeyRelease(Edit, e); }

void KEdit::inputMethodEvent(QInputMethodEvent* e) {
    Edit.UserSelect(hasSelectedText() ? selectionStart() : cursorPosition(),
                    hasSelectedText() ? static_cast<int>(selectedText().size()) : 0);
    // The control inserts the composed text and the sync shows it; QLineEdit does not see the
    // event.
    TypeText(Edit, e->commitString());
    e->accept();
}

void KEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    FocusFromWidget(Edit);
}

// ---- KMemo

KMemo::KMemo(TMemo& memo, QWidget* parent) : QTextEdit(parent), Memo(memo) {
    setAcceptRichText(false);
    QObject::connect(this, &QTextEdit::textChanged, this, [this] {
        QString t = toPlainText();
        // Qt separates lines with \n and the control with \r\n, so "a\nb" is reported as "a\r\nb".
        // SyncFromControl does the reverse.
        t.replace("\n", "\r\n");
        std::string s = FromQ(t);
        // textChanged also comes for changes not made by the user, so text the control already has
        // is not reported.
        if (s != Memo.Text()) Memo.UserEditText(s);
    });
}

void KMemo::SyncFromControl() {
    ApplyFontAndColor(this, Memo, false);
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(Memo.Color()));
    setPalette(p);
    setFrameShape(Memo.BorderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
    setReadOnly(Memo.ReadOnly);
    setLineWrapMode(Memo.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setVerticalScrollBarPolicy((Memo.ScrollBars == ssVertical || Memo.ScrollBars == ssBoth) ? Qt::ScrollBarAlwaysOn
                                                                                             : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((Memo.ScrollBars == ssHorizontal || Memo.ScrollBars == ssBoth) ? Qt::ScrollBarAlwaysOn
                                                                                                : Qt::ScrollBarAlwaysOff);
    QString t = ToQ(Memo.Text());
    t.replace("\r\n", "\n");
    // Set only when different, since setPlainText sends the cursor to the start and empties the
    // undo history; while typing, the texts are equal and the cursor stays.
    if (toPlainText() != t) {
        blockSignals(true);
        setPlainText(t);
        blockSignals(false);
    }
    QTextOption o = document()->defaultTextOption();
    Qt::Alignment a = Memo.Alignment == taCenter ? Qt::AlignHCenter : Memo.Alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    if (o.alignment() != a) {
        o.setAlignment(a);
        document()->setDefaultTextOption(o);
    }
}

void KMemo::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    FocusFromWidget(Memo);
}

// ---- KButton

KButton::KButton(TButton& button, QWidget* parent) : QPushButton(parent), Button(button) {
    setAutoDefault(false);
    // A click with the mouse comes in here; plain keys take the route through keyPressEvent
    // instead.
    QObject::connect(this, &QPushButton::clicked, this, [this] { Button.UserClick(); });
}

void KButton::SyncFromControl() {
    ApplyFontAndColor(this, Button, false);
    setText(ToQ(Button.Caption()));
    if (auto* b = dynamic_cast<TBitBtn*>(&Button)) {
        if (b->Kind() == bkOK || b->Kind() == bkYes) setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        else if (b->Kind() == bkCancel || b->Kind() == bkNo) setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    }
}

void KButton::keyPressEvent(QKeyEvent* e) {
    // Plain keys end at the control, so a Space does not also press the QPushButton and cause a
    // second click.
    if (!RouteKeyPress(Button, e)) QPushButton::keyPressEvent(e);
}
void KButton::keyReleaseEvent(QKeyEvent* e) { RouteKeyRelease(Button, e); }

void KButton::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    FocusFromWidget(Button);
}

// ---- KCheckBox

KCheckBox::KCheckBox(TCheckBox& box, QWidget* parent) : QCheckBox(parent), Box(box) {
    // clicked comes from the user and not from setChecked, so a sync is not mistaken for a click.
    QObject::connect(this, &QCheckBox::clicked, this, [this] { Box.UserClick(); });
}

void KCheckBox::SyncFromControl() {
    ApplyFontAndColor(this, Box, false);
    setText(ToQ(Box.Caption()));
    // Reversing the direction puts the box to the right of its caption.
    setLayoutDirection(Box.Alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    blockSignals(true);
    // Qt has already flipped the box on a click; this shows what the control made of it.
    setChecked(Box.Checked());
    blockSignals(false);
}

void KCheckBox::focusInEvent(QFocusEvent* e) {
    QCheckBox::focusInEvent(e);
    FocusFromWidget(Box);
}

// ---- KCombo

namespace {

// Draws the rows of the drop-down list by handing them to the control. It holds a reference to the
// control, as the KCombo that owns it does.
class ItemPainter : public QStyledItemDelegate {
public:
    ItemPainter(TComboBox& c, QObject* parent) : QStyledItemDelegate(parent), Combo(c) {}
    TComboBox& Combo;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        QtCanvas canvas(*p);
        TOwnerDrawState state = 0;
        if (opt.state & QStyle::State_Selected) state |= odSelected;
        if (opt.state & QStyle::State_HasFocus) state |= odFocused;
        const QRect r = opt.rect;
        // Qt's right() and bottom() are the last pixels inside, a TRect ends one beyond: left 0
        // and width 100 give right() 99, passed as 100.
        SafePaint([&] { Combo.DrawItem(canvas, index.row(), Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), state); });
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(opt, index);
        // The control sets the row height; the width stays Qt's.
        s.setHeight(Combo.ItemHeight);
        return s;
    }
};

}  // namespace

KCombo::KCombo(TComboBox& combo, QWidget* parent) : QComboBox(parent), Combo(combo) {
    setItemDelegate(new ItemPainter(combo, this));
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        Combo.UserPick(i);
        // Qt has already moved to the picked row, so the sync puts the index back if the control
        // kept another.
        SyncFromControl();
    });
}

void KCombo::SyncFromControl() {
    ApplyFontAndColor(this, Combo, false);
    // Compares count and texts, stopping at the first difference, so that an unchanged list is not
    // torn down and filled again.
    bool same = count() == Combo.Items().Count();
    for (int i = 0; same && i < count(); ++i) same = itemText(i) == ToQ(Combo.Items()[i]);
    blockSignals(true);
    if (!same) {
        clear();
        for (const std::string& s : Combo.Items().Items()) addItem(ToQ(s));
    }
    setMaxVisibleItems(std::max(1, Combo.DropDownCount));
    // After the filling, because clear() and the first addItem change the current index.
    setCurrentIndex(Combo.ItemIndex());
    blockSignals(false);
    // Opens the list when the control asks for it, but not again while it is open or before the
    // widget is on screen.
    if (Combo.DroppedDown() && !view()->isVisible() && isVisible()) showPopup();
    update();
}

void KCombo::showPopup() {
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    const int missing = Combo.ItemsWidth() - view()->viewport()->width();
    if (popup == this || missing <= 0) return;
    QRect g = popup->geometry();
    g.setWidth(g.width() + missing);
    if (const QScreen* s = screen()) {  // kept on the screen
        const QRect room = s->availableGeometry();
        if (g.right() > room.right()) g.moveRight(room.right());
        if (g.left() < room.left()) g.moveLeft(room.left());
    }
    popup->setGeometry(g);
}

void KCombo::paintEvent(QPaintEvent* e) {
    if (!Combo.OwnerDrawn() || !Combo.OnDrawItem) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter sp(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    sp.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    sp.setClipRect(r);  // a long item stops short of the arrow
    QtCanvas canvas(sp);
    TOwnerDrawState state = odComboBoxEdit;
    if (hasFocus()) state |= odSelected | odFocused;
    SafePaint([&] { Combo.DrawItem(canvas, Combo.ItemIndex(), Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), state); });
}

void KCombo::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // The keys that open the list stay with Qt and are not reported. The others go to the control
    // alone, or an arrow key would move the choice twice.
    if (k == Qt::Key_F4 || k == Qt::Key_Space || ((e->modifiers() & Qt::AltModifier) && k == Qt::Key_Down)) {
        QComboBox::keyPressEvent(e);
        return;
    }
    RouteKeyPress(Combo, e);
}

void KCombo::keyReleaseEvent(QKeyEvent* e) { RouteKeyRelease(Combo, e); }

void KCombo::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    FocusFromWidget(Combo);
}

// ---- KStatusBar

KStatusBar::KStatusBar(TStatusBar& bar, QWidget* parent) : QWidget(parent), Bar(bar) {}

void KStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Bar.Color()));
    p.setFont(ToQFont(Bar.Font()));
    p.setPen(ToQColor(Bar.Font().Color));
    for (int i = 0; i < Bar.PanelCount(); ++i) {
        const TRect r = Bar.PanelRect(i);
        // Leaves a gap of two pixels above and to the right, so neighbouring panels stay apart: a
        // width of 100 is drawn as 98.
        QRect q(r.Left, r.Top + 2, r.Width() - 2, r.Height() - 2);
        qDrawShadePanel(&p, q, palette(), true, 1);
        p.drawText(q.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(Bar.Panel(i).Text));
    }
}

// ---- KLabel

KLabel::KLabel(TLabel& label, QWidget* parent) : QLabel(parent), Label(label) {}

void KLabel::SyncFromControl() {
    // A transparent label is not filled, so its parent shows through.
    ApplyFontAndColor(this, Label, !Label.Transparent);
    // The hotkey mark is removed because a QLabel without a buddy would show it as text.
    setText(ToQ(StripHotkey(Label.Caption())));
    Qt::Alignment a = Label.Alignment == taCenter ? Qt::AlignHCenter : Label.Alignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    a |= Label.Layout == tlCenter ? Qt::AlignVCenter : Label.Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    setAlignment(a);
    setWordWrap(Label.WordWrap);
}

void KLabel::mousePressEvent(QMouseEvent* e) { SendButton(Label, e, true); }

// ---- KPanel (panels and bevels)

KPanel::KPanel(TControl& control, QWidget* parent) : QFrame(parent), Control(control) {
    // A bevel can lie over other controls, and this lets clicks through to what is beneath it.
    if (dynamic_cast<TBevel*>(&control)) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KPanel::SyncFromControl() {
    // Handles panels and bevels; a control of another type that fell back to this widget keeps the
    // plain frame.
    if (auto* p = dynamic_cast<TPanel*>(&Control)) {
        ApplyFontAndColor(this, Control, true);
        const TPanelBevel outer = p->BevelOuter, inner = p->BevelInner;
        if (outer == bvNone && inner == bvNone) setFrameStyle(QFrame::NoFrame);
        else {
            // One frame stands for both bevels: the outer one decides and the inner one counts
            // only when there is no outer.
            const TPanelBevel b = outer != bvNone ? outer : inner;
            setFrameStyle(QFrame::Panel | (b == bvLowered ? QFrame::Sunken : QFrame::Raised));
            setLineWidth(p->BevelWidth);
        }
    } else if (auto* b = dynamic_cast<TBevel*>(&Control)) {
        setAutoFillBackground(false);
        const int shadow = b->Style == bsLowered ? QFrame::Sunken : QFrame::Raised;
        switch (b->Shape) {
        case bsTopLine:
        case bsBottomLine: setFrameStyle(QFrame::HLine | shadow); break;
        case bsLeftLine:
        case bsRightLine: setFrameStyle(QFrame::VLine | shadow); break;
        case bsSpacer: setFrameStyle(QFrame::NoFrame); break;
        default: setFrameStyle(QFrame::Box | shadow); break;
        }
    }
}

void KPanel::mousePressEvent(QMouseEvent* e) { SendButton(Control, e, true); }
void KPanel::mouseReleaseEvent(QMouseEvent* e) { SendButton(Control, e, false); }

// ---- KGroupBox, KImage, KGauge

KGroupBox::KGroupBox(TGroupBox& box, QWidget* parent) : QGroupBox(parent), Box(box) {}

void KGroupBox::SyncFromControl() {
    ApplyFontAndColor(this, Box, false);
    setTitle(ToQ(Box.Caption()));
}

KImage::KImage(TImage& image, QWidget* parent) : QLabel(parent), Image(image) {}

void KImage::SyncFromControl() {
    if (!Image.HasPicture()) {
        setPixmap(QPixmap());
        return;
    }
    // The rows are packed at three bytes a pixel, so the row length is given: 33 pixels take 99
    // bytes, where Qt would expect rows padded to 100.
    QImage img(Image.Pixels().data(), Image.PictureWidth(), Image.PictureHeight(), Image.PictureWidth() * 3,
               QImage::Format_RGB888);
    // The QImage only points into the control's pixels; the copy has memory of its own.
    QPixmap pm = QPixmap::fromImage(img.copy());
    // Stretch alone lets the label distort the picture to its size. With Proportional the pixmap
    // is scaled in its own proportions and the label must not stretch it further.
    setScaledContents(Image.Stretch && !Image.Proportional);
    if (Image.Stretch && Image.Proportional) pm = pm.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setAlignment(Image.Center ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
    setPixmap(pm);
}

KGauge::KGauge(TGauge& gauge, QWidget* parent) : QProgressBar(parent), Gauge(gauge) {}

void KGauge::SyncFromControl() {
    setOrientation(Gauge.Kind == gkVerticalBar ? Qt::Vertical : Qt::Horizontal);
    // The range comes before the value, because QProgressBar ignores a value outside its range.
    setRange(Gauge.MinValue(), Gauge.MaxValue());
    setTextVisible(Gauge.ShowText);
    setFormat("%p%");
    setAlignment(Qt::AlignCenter);
    if (value() != Gauge.Progress()) {
        setValue(Gauge.Progress());
        if (isVisible()) repaint();  // at once, also while no events are handled
    }
}

// ---- KDirList, KDriveCombo

KDirList::KDirList(TDirectoryListBox& list, QWidget* parent) : QListWidget(parent), List(list) {
    QObject::connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { List.UserOpen(row(item)); });
    // Also follows the arrow keys. It fires for changes made by code too, which is why the sync
    // blocks signals.
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int r) { List.UserSelect(r); });
    QObject::connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { List.UserOpen(row(item)); });
}

void KDirList::SyncFromControl() {
    ApplyFontAndColor(this, List, false);
    blockSignals(true);
    const auto& items = List.Items().Items();
    const int ancestors = List.AncestorCount();
    // Two spaces per level show the tree. With three ancestors, rows 0, 1 and 2 get 0, 2 and 4
    // spaces, and the directories below them all get 6.
    QStringList texts;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        texts << QString((i < ancestors ? i : ancestors) * 2, ' ') + ToQ(items[i]);
    bool same = count() == texts.size();
    for (int i = 0; same && i < count(); ++i) same = item(i)->text() == texts[i];
    if (!same) {
        clear();
        for (int i = 0; i < texts.size(); ++i)
            addItem(new QListWidgetItem(style()->standardIcon(i < ancestors ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
                                        texts[i]));
    }
    // Also needed after a refill, which loses the current row.
    if (currentRow() != List.ItemIndex()) setCurrentRow(List.ItemIndex());
    blockSignals(false);
}

KDriveCombo::KDriveCombo(TDriveComboBox& combo, QWidget* parent) : QComboBox(parent), Combo(combo) {
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { Combo.UserPick(i); });
}

void KDriveCombo::SyncFromControl() {
    // The list is cleared and refilled at each sync, and the blocked signals keep that from
    // passing as the user's choice.
    blockSignals(true);
    clear();
    for (const std::string& s : Combo.Items().Items()) addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), ToQ(s));
    // A drive that is not in the list leaves the box without a selection.
    setCurrentIndex(Combo.Items().IndexOf(Combo.Drive()));
    blockSignals(false);
}
