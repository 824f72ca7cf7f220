#include "platform/qt/qt_tabs.h"

#include <tuple>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <qdrawutil.h>

#include "platform/qt/qt_canvas.h"

KTabs::KTabs(TTabControl& tabs, QWidget* parent) : QWidget(parent), Tabs(tabs) {}

void KTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), ToQColor(Tabs.Color()));
    if (Tabs.Style == tsTabs) {
        const TRect d = Tabs.DisplayRect();
        qDrawShadePanel(&p, QRect(d.Left - 2, d.Top - 2, d.Width() + 4, d.Height() + 4), pal, false, 2);
    }
    p.setFont(ToQFont(Tabs.Font()));
    const TRect left = Tabs.ArrowRect(false), right = Tabs.ArrowRect(true);
    const std::vector<TRect> rects = Tabs.TabRects();
    p.save();
    if (Tabs.ArrowsVisible()) p.setClipRect(QRect(0, 0, left.Left, height()));
    for (int i = Tabs.FirstVisibleTab(); i < static_cast<int>(rects.size()); ++i) {
        const TRect r = rects[i];
        const QRect q(r.Left, r.Top, r.Width(), r.Height());
        if (Tabs.ArrowsVisible() && r.Left >= left.Left) break;
        const bool selected = i == Tabs.TabIndex();
        if (Tabs.Style == tsTabs) {
            QStyleOptionTab opt;
            opt.initFrom(this);
            opt.rect = q;
            opt.text = ToQ(Tabs.Tabs()[i]);
            opt.shape = QTabBar::RoundedNorth;
            opt.position = Tabs.Tabs().Count() == 1 ? QStyleOptionTab::OnlyOneTab
                           : i == 0                 ? QStyleOptionTab::Beginning
                           : i == Tabs.Tabs().Count() - 1 ? QStyleOptionTab::End
                                                          : QStyleOptionTab::Middle;
            if (selected) opt.state |= QStyle::State_Selected;
            style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
        } else {
            if (selected) {
                p.fillRect(q, ToQColor(RGB(230, 228, 222)));
                qDrawShadePanel(&p, q, pal, true, 1);
            } else if (Tabs.Style == tsButtons) {
                qDrawShadePanel(&p, q, pal, false, 1);
            }
            p.setPen(ToQColor(Tabs.Font().Color));
            p.drawText(q, Qt::AlignCenter | Qt::TextShowMnemonic, ToQ(Tabs.Tabs()[i]));
        }
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.state |= QStyle::State_KeyboardFocusChange;  // shown after a click too
            focus.rect = q.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
    p.restore();
    if (!Tabs.ArrowsVisible()) return;
    // The arrows: grey when the row cannot scroll further that way.
    const int first = Tabs.FirstVisibleTab(), last = Tabs.Tabs().Count() - 1;
    const bool canLeft = first > 0;
    const bool canRight = rects[last].Right > left.Left;
    for (const auto& [r, toRight, enabled] : {std::tuple{left, false, canLeft}, std::tuple{right, true, canRight}}) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = QRect(r.Left, r.Top, r.Width(), r.Height());
        opt.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        const QPoint c = opt.rect.center();
        const int d = toRight ? 2 : -2;
        const QPoint tip[] = {c + QPoint(d, 0), c + QPoint(-d, -4), c + QPoint(-d, 4)};
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid));
        p.drawPolygon(tip, 3);
    }
}

void KTabs::mousePressEvent(QMouseEvent* e) { SendButton(Tabs, e, true); }

void KTabs::keyPressEvent(QKeyEvent* e) {
    if (!RouteKeyPress(Tabs, e)) QWidget::keyPressEvent(e);
}
void KTabs::keyReleaseEvent(QKeyEvent* e) { RouteKeyRelease(Tabs, e); }

void KTabs::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    FocusFromWidget(Tabs);
    update();
}

void KTabs::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}
void KTabs::mouseReleaseEvent(QMouseEvent* e) { SendButton(Tabs, e, false); }

void KTabs::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    Tabs.UserMouseMove(ShiftOf(e->modifiers(), e->buttons()), at.x(), at.y());
}
