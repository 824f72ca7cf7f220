// The widgets that show the controls. Each one draws its control's state and hands the user's
// input to the control's User... entries; none keeps state of its own.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include "platform/controls/all.h"

// Every widget of a control can be brought up to date with it.
class KSync {
public:
    virtual ~KSync() = default;
    virtual void SyncFromControl() = 0;
};

WORD VirtualKey(int qtKey);
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton);
// Gives a key press to a control as the class library sees it: the key down, then each typed
// character. Returns false for combinations the widget itself handles (Ctrl+V ...).
bool RouteKeyPress(TControl& control, class QKeyEvent* e);
void RouteKeyRelease(TControl& control, class QKeyEvent* e);
// Typed text as the control's typed characters; a widget taking the focus gives it to its control.
void TypeText(TControl& control, const QString& text);
void FocusFromWidget(TControl& control);
// A press or release of a mouse button handed to a control, at a point less the control's border.
void SendButton(TControl& control, class QMouseEvent* e, bool down, TShiftState extra = 0);
void ApplyEditor(QLineEdit* edit, const TLineEditor& editor);
// Runs a painting through the controls layer. An exception escaping it is shown in the default
// error box once the paint is over, never inside it, and never while the last one is still up.
void SafePaint(const std::function<void()>& paint);
void ApplyFontAndColor(QWidget* w, TControl& c, bool fill);

class KForm : public QWidget, public KSync {
public:
    KForm(TForm& form);
    TForm& Form;
    QWidget* Client;
    class QMenuBar* MenuBar = nullptr;
    int MenuHeight() const;
    bool Syncing = false;
    void SyncFromControl() override;
    void PlaceWindow();

protected:
    void closeEvent(class QCloseEvent* e) override;
    void resizeEvent(class QResizeEvent* e) override;
    void moveEvent(class QMoveEvent* e) override;

private:
    Qt::WindowFlags Flags;
    bool FlagsSet = false;
};

class KEdit : public QLineEdit, public KSync {
public:
    KEdit(TEdit& edit, QWidget* parent);
    TEdit& Edit;
    void SyncFromControl() override;

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    void keyReleaseEvent(class QKeyEvent* e) override;
    void inputMethodEvent(class QInputMethodEvent* e) override;
    void focusInEvent(class QFocusEvent* e) override;
};

class KMemo : public QTextEdit, public KSync {
public:
    KMemo(TMemo& memo, QWidget* parent);
    TMemo& Memo;
    void SyncFromControl() override;

protected:
    void focusInEvent(class QFocusEvent* e) override;
};

class KButton : public QPushButton, public KSync {
public:
    KButton(TButton& button, QWidget* parent);
    TButton& Button;
    void SyncFromControl() override;

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    void keyReleaseEvent(class QKeyEvent* e) override;
    void focusInEvent(class QFocusEvent* e) override;
};

class KCheckBox : public QCheckBox, public KSync {
public:
    KCheckBox(TCheckBox& box, QWidget* parent);
    TCheckBox& Box;
    void SyncFromControl() override;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }  // the whole control
    void focusInEvent(class QFocusEvent* e) override;
};

class KCombo : public QComboBox, public KSync {
public:
    KCombo(TComboBox& combo, QWidget* parent);
    TComboBox& Combo;
    void SyncFromControl() override;
    void showPopup() override;  // the list at least as wide as its widest item

protected:
    void paintEvent(class QPaintEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void keyReleaseEvent(class QKeyEvent* e) override;
    void focusInEvent(class QFocusEvent* e) override;
};

class KStatusBar : public QWidget, public KSync {
public:
    KStatusBar(TStatusBar& bar, QWidget* parent);
    TStatusBar& Bar;
    void SyncFromControl() override { update(); }

protected:
    void paintEvent(class QPaintEvent*) override;
};

class KLabel : public QLabel, public KSync {
public:
    KLabel(TLabel& label, QWidget* parent);
    TLabel& Label;
    void SyncFromControl() override;

protected:
    void mousePressEvent(class QMouseEvent* e) override;
};

class KPanel : public QFrame, public KSync {
public:
    KPanel(TControl& control, QWidget* parent);
    TControl& Control;
    void SyncFromControl() override;

protected:
    void mousePressEvent(class QMouseEvent* e) override;
    void mouseReleaseEvent(class QMouseEvent* e) override;
};

class KGroupBox : public QGroupBox, public KSync {
public:
    KGroupBox(TGroupBox& box, QWidget* parent);
    TGroupBox& Box;
    void SyncFromControl() override;
};

class KImage : public QLabel, public KSync {
public:
    KImage(TImage& image, QWidget* parent);
    TImage& Image;
    void SyncFromControl() override;
};

class KGauge : public QProgressBar, public KSync {
public:
    KGauge(TGauge& gauge, QWidget* parent);
    TGauge& Gauge;
    void SyncFromControl() override;
};

class KDirList : public QListWidget, public KSync {
public:
    KDirList(TDirectoryListBox& list, QWidget* parent);
    TDirectoryListBox& List;
    void SyncFromControl() override;
};

class KDriveCombo : public QComboBox, public KSync {
public:
    KDriveCombo(TDriveComboBox& combo, QWidget* parent);
    TDriveComboBox& Combo;
    void SyncFromControl() override;
};
