#include "platform/qt/qt_grid.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <qdrawutil.h>

#include "platform/qt/qt_canvas.h"

KGrid::KGrid(TStringGrid& grid, QWidget* parent) : QWidget(parent), Grid(grid) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    VBar = new QScrollBar(Qt::Vertical, this);
    HBar = new QScrollBar(Qt::Horizontal, this);
    VBar->setFocusPolicy(Qt::NoFocus);
    HBar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(VBar, &QScrollBar::valueChanged, this, [this](int v) { Grid.UserScroll(v, Grid.LeftCol()); });
    QObject::connect(HBar, &QScrollBar::valueChanged, this, [this](int v) { Grid.UserScroll(Grid.TopRow(), v); });
    struct CellEditor : QLineEdit {
        TStringGrid& G;
        CellEditor(TStringGrid& g, QWidget* p) : QLineEdit(p), G(g) {
            setFrame(false);
            QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
                G.UserEditorSelect(cursorPosition(), 0);
                G.UserEditorText(FromQ(t));
            });
        }
        void SyncCaret() {
            int start = hasSelectedText() ? selectionStart() : cursorPosition();
            G.UserEditorSelect(start, hasSelectedText() ? static_cast<int>(selectedText().size()) : 0);
        }
        void keyPressEvent(QKeyEvent* e) override {
            SyncCaret();
            if (!RouteKeyPress(G, e)) QLineEdit::keyPressEvent(e);
        }
        void keyReleaseEvent(QKeyEvent* e) override { RouteKeyRelease(G, e); }
        void inputMethodEvent(QInputMethodEvent* e) override {
            SyncCaret();
            TypeText(G, e->commitString());
            e->accept();
        }
        void focusInEvent(QFocusEvent* e) override {
            QLineEdit::focusInEvent(e);
            FocusFromWidget(G);
        }
    };
    Editor = new CellEditor(grid, this);
    Editor->hide();
}

void KGrid::SyncFromControl() {
    SyncBars();
    SyncEditor();
    RequestPaint();
}

void KGrid::Follow(TChange what) {
    switch (what) {
    case TChange::Cells:
    case TChange::Repaint: break;
    case TChange::Editor: SyncEditor(); break;
    default:
        if (!FSyncPosted) {
            FSyncPosted = true;
            QMetaObject::invokeMethod(this, [this] {
                FSyncPosted = false;
                if (FGone) return;
                SyncBars();
                SyncEditor();
            }, Qt::QueuedConnection);
        }
        break;
    }
    RequestPaint();
}

void KGrid::ControlGone() { FGone = true; }

void KGrid::RequestPaint() {
    if (FPaintRequested) return;
    FPaintRequested = true;
    update();
}

void KGrid::SyncBars() {
    const int b = Grid.BorderInset();
    const TRect client = Grid.ClientRect();
    const bool v = Grid.VertScrollBarVisible(), h = Grid.HorzScrollBarVisible();
    VBar->blockSignals(true);
    VBar->setGeometry(b + client.Right, b, TStringGrid::ScrollBarSize, client.Bottom);
    VBar->setRange(Grid.FixedRows(), Grid.MaxTopRow());
    VBar->setPageStep(std::max(1, Grid.VisibleRowCount()));
    VBar->setValue(Grid.TopRow());
    VBar->setVisible(v);
    VBar->blockSignals(false);
    HBar->blockSignals(true);
    HBar->setGeometry(b, b + client.Bottom, client.Right, TStringGrid::ScrollBarSize);
    HBar->setRange(Grid.FixedCols(), Grid.MaxLeftCol());
    HBar->setPageStep(std::max(1, Grid.VisibleColCount()));
    HBar->setValue(Grid.LeftCol());
    HBar->setVisible(h);
    HBar->blockSignals(false);
}

void KGrid::SyncEditor() {
    const int b = Grid.BorderInset();
    const TRect r = Grid.EditorRect();
    if (Grid.EditorOpen() && !r.IsEmpty()) {
        Editor->setFont(ToQFont(Grid.Font()));
        Editor->setGeometry(b + r.Left, b + r.Top, r.Width(), r.Height());
        ApplyEditor(Editor, Grid.Editor());
        if (!Editor->isVisible()) Editor->show();
        if (Grid.Focused() && window()->isVisible() && !Editor->hasFocus()) Editor->setFocus(Qt::OtherFocusReason);
    } else if (Editor->isVisible()) {
        const bool had = Editor->hasFocus();
        Editor->hide();
        if (had) setFocus(Qt::OtherFocusReason);
    }
}

void KGrid::paintEvent(QPaintEvent* e) {
    FPaintRequested = false;
    if (FGone) return;
    QPainter p(this);
    const int b = Grid.BorderInset();
    const QRect all = rect();
    qDrawShadePanel(&p, all, palette(), true, b);
    if (b >= 2) {
        p.setPen(ToQColor(clBtnShadow));
        p.drawLine(0, 0, all.width() - 1, 0);
        p.drawLine(0, 0, 0, all.height() - 1);
        p.setPen(Qt::black);
        p.drawLine(1, 1, all.width() - 2, 1);
        p.drawLine(1, 1, 1, all.height() - 2);
    }
    const TRect c = Grid.ClientRect();
    // The corner between the scroll bars.
    p.fillRect(QRect(b, b, all.width() - 2 * b, all.height() - 2 * b).adjusted(c.Right, c.Bottom, 0, 0),
               ToQColor(clBtnFace));
    // A paint under the scroll bars alone (they are repainted when set) leaves the cells alone.
    if (!e->region().intersects(QRect(b, b, c.Width(), c.Height()))) return;
    p.translate(b, b);
    p.setClipRect(QRect(0, 0, c.Width(), c.Height()));
    QtCanvas canvas(p);
    SafePaint([&] { Grid.Paint(canvas); });
}


void KGrid::mousePressEvent(QMouseEvent* e) { SendButton(Grid, e, true); }
void KGrid::mouseDoubleClickEvent(QMouseEvent* e) { SendButton(Grid, e, true, ssDouble); }

void KGrid::mouseMoveEvent(QMouseEvent* e) {
    const int inset = Grid.BorderInset();
    const QPoint at = e->position().toPoint();
    if (!(e->buttons() & Qt::LeftButton)) {
        if (Grid.SizingColumnAt(at.x() - inset, at.y() - inset) >= 0) setCursor(Qt::SplitHCursor);
        else unsetCursor();
    }
    Grid.UserMouseMove(ShiftOf(e->modifiers(), e->buttons()), at.x() - inset, at.y() - inset);
}

void KGrid::mouseReleaseEvent(QMouseEvent* e) { SendButton(Grid, e, false); }

void KGrid::wheelEvent(QWheelEvent* e) {
    const int steps = -e->angleDelta().y() / 120;
    if (steps) Grid.UserWheel(steps);
}

void KGrid::keyPressEvent(QKeyEvent* e) { RouteKeyPress(Grid, e); }
void KGrid::keyReleaseEvent(QKeyEvent* e) { RouteKeyRelease(Grid, e); }

void KGrid::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    FocusFromWidget(Grid);
}
