/*
 * Gives each form of the program a tree of Qt widgets and keeps the two in step. A binding per
 * form makes itself the Observer of the form, its controls and its menu, so a change in a control
 * arrives in Changed and is carried to the widget that stands for it. The backend owns the
 * bindings by form, builds one in Attach when a form is first needed, and sets it aside in
 * FormGone when the form is destroyed. Waiting, for the whole program or for a modal form, is done
 * by nested event loops that Wake makes look at their conditions again.
 */
#include "platform/qt/qt_backend.h"

#include <unistd.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_tabs.h"
#include "platform/qt/qt_web.h"
#include "platform/qt/qt_widgets.h"
#include "platform/runtime/paths.h"

// Menu entries of a menu item, each choosing the item through its user entry.
void FillMenu(QMenu* menu, TMenuItem& items) {
    for (int i = 0; i < items.Count(); ++i) {
        TMenuItem* item = items.Items(i);
        // The entries are a snapshot: a hidden item gets none, and a later change to an item shows
        // only when the menu is filled again.
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        // An item with children becomes a submenu and gets no action of its own, so opening it
        // does not call UserChoose.
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(ToQ(item->Caption()));
            sub->setEnabled(item->Enabled());
            FillMenu(sub, *item);
            continue;
        }
        QAction* a = menu->addAction(ToQ(item->Caption()));
        a->setEnabled(item->Enabled());
        // Qt flips a checkable action by itself when it is clicked, so the mark is taken from the
        // item again at each filling.
        if (item->Checked()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // The action is also the connection's context, so the connection ends with it. The item is
        // held by plain pointer and has to live as long as the entry can be chosen.
        QObject::connect(a, &QAction::triggered, a, [item] { item->UserChoose(); });
    }
}

// Watches one form and its controls and keeps their widgets in step.
class QtFormBinding : public TObserver {
public:
    // Builds everything while the window is still hidden. The form is watched first, with the
    // window as its widget, then the menu and the controls are built, and the window is synced and
    // placed last.
    QtFormBinding(QtBackend& backend, TForm& form) : FBackend(backend), FForm(form) {
        FWindow = new KForm(form);
        FWindow->MenuBar = new QMenuBar(FWindow);
        FWindow->MenuBar->setNativeMenuBar(false);
        Watch(form, FWindow);
        if (form.Menu()) WatchMenu(*form.Menu());
        BuildMenu();
        for (TControl* c : form.Controls()) Build(*c, FWindow->Client);
        FWindow->SyncFromControl();
        FWindow->PlaceWindow();
    }

    // Detach comes first, so that no control still points to this observer once the widgets go.
    // After Orphan the window pointer is null and the delete does nothing.
    ~QtFormBinding() override {
        Detach();
        delete FWindow;
    }

    // The form is going: its window goes later, when no event of it is on the stack.
    void Orphan() {
        Detach();
        if (FWindow) {
            FWindow->hide();
            FWindow->deleteLater();
            // Cleared because the window now belongs to Qt's deferred deletion; the destructor
            // would otherwise delete it a second time.
            FWindow = nullptr;
        }
    }

    // Cuts the ties in both directions. An Observer is reset only where it is still this binding,
    // since another one may have taken the component over. Grid widgets are told through
    // ControlGone, because they can outlive their controls for a while.
    void Detach() {
        for (TComponent* c : FWatched)
            if (c->Observer == this) c->Observer = nullptr;
        for (auto& [c, w] : FWidgets)
            if (auto* g = dynamic_cast<KGrid*>(w)) g->ControlGone();
        FWatched.clear();
        FWidgets.clear();
        FHotGrid = nullptr;
    }

    KForm* Window() const { return FWindow; }
    QWidget* WidgetOf(TComponent* c) const {
        auto it = FWidgets.find(c);
        return it == FWidgets.end() ? nullptr : it->second;
    }

    void Changed(TComponent& component, TChange what) override {
        // The many cell changes of a refill take the shortest way to the grid's widget.
        if (&component == FHotGrid && (what == TChange::Cells || what == TChange::Repaint)) {
            FHotGridWidget->Follow(what);
            return;
        }
        // Handled before the casts below, since Forget can work from the address of a dying
        // component alone.
        if (what == TChange::Destroyed) {
            Forget(&component);
            return;
        }
        if (&component == &FForm) {
            FormChanged(what);
            return;
        }
        if (dynamic_cast<TMenu*>(&component)) {
            if (what == TChange::Menu) ScheduleMenu();
            return;
        }
        // A control without a widget is passed over; Build reads its current state when the widget
        // is made.
        auto* control = dynamic_cast<TControl*>(&component);
        QWidget* w = WidgetOf(&component);
        if (!control || !w) return;
        switch (what) {
        // The new geometry is set before browsers and grids sync, so they see their final size.
        case TChange::Geometry:
            Place(*control, w);
            if (auto* web = dynamic_cast<KWeb*>(w)) web->SyncFromControl();
            if (auto* g = dynamic_cast<KGrid*>(w)) g->SyncFromControl();
            break;
        case TChange::Visible: w->setVisible(control->Visible()); break;
        case TChange::Enabled: w->setEnabled(control->Enabled()); break;
        // A grid with an open editor passes the focus to the editor; giving it to the grid would
        // take it away from the cell being typed in. A browser names its own target widget.
        case TChange::Focus:
            if (auto* g = dynamic_cast<KGrid*>(w); g && g->Editor->isVisible()) g->Editor->setFocus(Qt::OtherFocusReason);
            else if (auto* k = dynamic_cast<KWeb*>(w)) k->FocusTarget()->setFocus(Qt::OtherFocusReason);
            else w->setFocus(Qt::OtherFocusReason);
            break;
        case TChange::Front: w->raise(); break;
        case TChange::Children: Adopt(*control, w); break;
        case TChange::Navigate:
            if (auto* web = dynamic_cast<KWeb*>(w)) web->Navigate();
            break;
        // The first such change to a grid makes it the hot grid, and its following Cells and
        // Repaint changes skip the lookup and casts. A label is placed again after its sync,
        // because a new caption can change its automatic width.
        default:
            if (auto* g = dynamic_cast<KGrid*>(w)) {
                FHotGrid = &component;
                FHotGridWidget = g;
                g->Follow(what);
                break;
            }
            if (auto* s = dynamic_cast<KSync*>(w)) s->SyncFromControl();
            if (auto* label = dynamic_cast<TLabel*>(control)) Place(*label, w);
            break;
        }
    }

private:
    void Watch(TComponent& c, QWidget* w) {
        c.Observer = this;
        FWatched.push_back(&c);
        FWidgets[&c] = w;
    }

    void WatchMenu(TMenu& m) {
        // FormChanged calls this at each menu change, so a menu already watched must not be listed
        // twice.
        if (m.Observer == this) return;
        m.Observer = this;
        FWatched.push_back(&m);
    }

    // Drops a component that is being destroyed. Menus are found only in FWatched, controls in
    // both containers.
    void Forget(TComponent* c) {
        FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), c), FWatched.end());
        // The form's end is passed to the backend, which calls Orphan on this binding and keeps
        // the object alive, as its Changed is still running.
        if (c == &FForm) {
            FBackend.FormGone(FForm);
            return;
        }
        if (c == FHotGrid) FHotGrid = nullptr;
        auto it = FWidgets.find(c);
        if (it != FWidgets.end()) {
            QWidget* w = it->second;
            FWidgets.erase(it);
            if (auto* g = dynamic_cast<KGrid*>(w)) g->ControlGone();
            // Widgets of child controls go with it; their controls stop being watched here.
            for (auto i = FWidgets.begin(); i != FWidgets.end();) {
                // Looks through the whole map, since descendants at any depth lose their widgets
                // with this one. Without clearing their Observer and map entries, later changes to
                // those controls would reach deleted widgets.
                if (w->isAncestorOf(i->second)) {
                    if (i->first->Observer == this) i->first->Observer = nullptr;
                    if (i->first == FHotGrid) FHotGrid = nullptr;
                    if (auto* g = dynamic_cast<KGrid*>(i->second)) g->ControlGone();
                    FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), i->first), FWatched.end());
                    i = FWidgets.erase(i);
                } else {
                    ++i;
                }
            }
            // Deletion waits for the event loop, because the control may be destroyed from within
            // an event of this very widget.
            w->hide();
            w->deleteLater();
        }
    }

    // Picks the widget class by the control's type. The first matching cast wins and a cast also
    // accepts derived classes, so a new class derived from one listed here has to be tested before
    // its base.
    QWidget* Create(TControl& c, QWidget* parent) {
        if (auto* g = dynamic_cast<TStringGrid*>(&c)) return new KGrid(*g, parent);
        if (auto* e = dynamic_cast<TEdit*>(&c)) return new KEdit(*e, parent);
        if (auto* m = dynamic_cast<TMemo*>(&c)) return new KMemo(*m, parent);
        if (auto* b = dynamic_cast<TButton*>(&c)) return new KButton(*b, parent);
        if (auto* b = dynamic_cast<TCheckBox*>(&c)) return new KCheckBox(*b, parent);
        if (auto* b = dynamic_cast<TComboBox*>(&c)) return new KCombo(*b, parent);
        if (auto* t = dynamic_cast<TTabControl*>(&c)) return new KTabs(*t, parent);
        if (auto* s = dynamic_cast<TStatusBar*>(&c)) return new KStatusBar(*s, parent);
        if (auto* l = dynamic_cast<TLabel*>(&c)) return new KLabel(*l, parent);
        if (auto* g = dynamic_cast<TGroupBox*>(&c)) return new KGroupBox(*g, parent);
        if (auto* i = dynamic_cast<TImage*>(&c)) return new KImage(*i, parent);
        if (auto* g = dynamic_cast<TGauge*>(&c)) return new KGauge(*g, parent);
        if (auto* d = dynamic_cast<TDirectoryListBox*>(&c)) return new KDirList(*d, parent);
        if (auto* d = dynamic_cast<TDriveComboBox*>(&c)) return new KDriveCombo(*d, parent);
        if (auto* w = dynamic_cast<TWebBrowser*>(&c)) return new KWeb(*w, parent);
        // A plain widget has no KSync part, so Build gives it font and colour through
        // ApplyFontAndColor instead.
        if (dynamic_cast<TTabSheet*>(&c)) {
            auto* w = new QWidget(parent);
            return w;
        }
        return new KPanel(c, parent);  // panels, bevels and any other container
    }

    // Makes the widgets of a control and, by recursion, of its children. The sync precedes Place
    // because an AutoSize label is measured by its caption, and the widget is made visible after
    // its children exist.
    void Build(TControl& c, QWidget* parent) {
        QWidget* w = Create(c, parent);
        Watch(c, w);
        if (auto* s = dynamic_cast<KSync*>(w)) s->SyncFromControl();
        if (!dynamic_cast<KLabel*>(w) && !dynamic_cast<KPanel*>(w) && !dynamic_cast<KTabs*>(w) &&
            !dynamic_cast<KStatusBar*>(w) && !dynamic_cast<KImage*>(w) && !dynamic_cast<KGauge*>(w) &&
            !dynamic_cast<KGroupBox*>(w))
            // The window is still hidden here, so the control's own CanFocus() is false; Qt keeps
            // the focus from hidden and disabled widgets by itself.
            w->setFocusPolicy(Qt::StrongFocus);
        else  // the tab strip takes a click's focus itself, after its OnChanging
            w->setFocusPolicy(dynamic_cast<KTabs*>(w) ? Qt::TabFocus : Qt::NoFocus);
        if (!dynamic_cast<KSync*>(w)) ApplyFontAndColor(w, c, dynamic_cast<TTabSheet*>(&c) != nullptr);
        Place(c, w);
        w->setEnabled(c.Enabled());
        for (TControl* child : c.Controls()) Build(*child, w);
        w->setVisible(c.Visible());
        // A page asked for before the widget existed could not reach it, so it is started here.
        // Two earlier requests give a NavigateCount of 2 but a single call.
        if (auto* web = dynamic_cast<KWeb*>(w); web && web->Browser.NavigateCount() > 0) web->Navigate();
    }

    // Children new to a control get widgets; children moved here from another parent take theirs along.
    void Adopt(TControl& parent, QWidget* pw) {
        for (TControl* c : parent.Controls()) {
            QWidget* cw = WidgetOf(c);
            if (!cw) {
                Build(*c, pw);
            } else if (cw->parentWidget() != pw) {
                // Qt hides a widget whose parent changes, hence the setVisible afterwards. Place
                // runs again because the border inset depends on the new parent; child widgets
                // move along by themselves.
                cw->setParent(pw);
                Place(*c, cw);
                cw->setVisible(c->Visible());
            }
        }
    }

    // Positions count from inside the parent's border, while Qt counts from the widget's corner:
    // Left 8 in a container with an inset of 2 gives x 10, and directly on the form it stays 8. An
    // AutoSize label of width 40 whose text needs 55 gets 55, but one of width 80 keeps its 80.
    void Place(TControl& c, QWidget* w) {
        const int inset = c.Parent() && c.Parent() != &FForm ? c.Parent()->BorderInset() : 0;
        int width = c.Width();
        if (auto* l = dynamic_cast<TLabel*>(&c); l && l->AutoSize) width = std::max(width, w->sizeHint().width());
        w->setGeometry(c.Left() + inset, c.Top() + inset, width, c.Height());
    }

    void FormChanged(TChange what) {
        switch (what) {
        case TChange::Visible:
            if (FForm.Visible()) {
                // Modality has to be set before show, as Qt ignores a change of it on a visible
                // window.
                FWindow->setWindowModality(FForm.Modal() ? Qt::ApplicationModal : Qt::NonModal);
                FWindow->SyncFromControl();
                FWindow->PlaceWindow();
                FWindow->show();
                FWindow->raise();
                FWindow->activateWindow();
                // The focus is set after the window is shown and activated, overriding the widget
                // Qt would choose.
                if (TControl* a = FForm.ActiveControl())
                    if (QWidget* w = WidgetOf(a)) w->setFocus(Qt::OtherFocusReason);
                // Painted now, for windows shown while a command runs on (the progress window).
                if (!FForm.Modal()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } else {
                FWindow->hide();
            }
            break;
        case TChange::Front:
            FWindow->raise();
            FWindow->activateWindow();
            break;
        case TChange::Geometry:
            // While Syncing is set, a geometry change of the form does not place the window again,
            // which keeps the two from answering each other.
            if (!FWindow->Syncing) FWindow->PlaceWindow();
            break;
        case TChange::Menu:
            // The menu may have been assigned after the window was built, so it is watched from
            // here on; otherwise changes to its items would go unnoticed.
            if (FForm.Menu()) WatchMenu(*FForm.Menu());
            ScheduleMenu();
            FWindow->PlaceWindow();
            break;
        case TChange::Children: Adopt(FForm, FWindow->Client); break;
        // Listed so that a change of state does not fall into the full sync below.
        case TChange::State: break;
        default:
            FWindow->SyncFromControl();
            break;
        }
    }

    // Gathers menu changes into one rebuild at a later pass of the event loop: ten captions
    // changed in one handler cost one BuildMenu. With FWindow as context, the call is dropped if
    // the window is deleted first.
    void ScheduleMenu() {
        if (FMenuPending) return;
        FMenuPending = true;
        QTimer::singleShot(0, FWindow, [this] {
            // Cleared before the rebuild, so that a change made during it schedules another.
            FMenuPending = false;
            BuildMenu();
        });
    }

    // Rebuilds the whole bar from the children of the menu's root item. A form without a menu has
    // its bar hidden.
    void BuildMenu() {
        QMenuBar* bar = FWindow->MenuBar;
        bar->clear();
        if (!FForm.Menu()) {
            bar->hide();
            return;
        }
        TMenuItem* root = FForm.Menu()->Items();
        for (int i = 0; i < root->Count(); ++i) {
            TMenuItem* top = root->Items(i);
            if (!top->Visible()) continue;
            // A top item without children is a command placed directly in the bar, so it is
            // connected here and not by FillMenu.
            if (top->Count() == 0) {
                QAction* a = bar->addAction(ToQ(top->Caption()));
                a->setEnabled(top->Enabled());
                QObject::connect(a, &QAction::triggered, a, [top] { top->UserChoose(); });
                continue;
            }
            QMenu* m = bar->addMenu(ToQ(top->Caption()));
            m->setEnabled(top->Enabled());
            FillMenu(m, *top);
        }
        bar->show();
        FWindow->PlaceWindow();
    }

    QtBackend& FBackend;
    TForm& FForm;
    KForm* FWindow;
    std::map<TComponent*, QWidget*> FWidgets;
    // Holds menus as well, which have no widget and so no entry in FWidgets.
    std::vector<TComponent*> FWatched;
    bool FMenuPending = false;
    TComponent* FHotGrid = nullptr;  // the grid whose widget took the last grid change
    // Meaningful only while FHotGrid is set; Forget and Detach clear just that pointer.
    KGrid* FHotGridWidget = nullptr;
};

// ---- QtBackend

namespace {

// Runs in the constructor's initializer list, before other Qt use by the backend. A null result
// means that the application belongs to someone else: FOwnApp stays empty and the destructor
// leaves that application running.
QApplication* PrepareApplication(int& argc, char** argv) {
    // Qt WebEngine refuses to run its sandbox as root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (QCoreApplication::instance()) return nullptr;
    return new QApplication(argc, argv);
}

QMessageBox::Icon IconOf(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Information: return QMessageBox::Information;
    case TMessageKind::Warning: return QMessageBox::Warning;
    case TMessageKind::Confirmation: return QMessageBox::Question;
    case TMessageKind::Error:
    case TMessageKind::Exception: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

// A modal window is preferred, since a dialog opened during it has to belong to it. With no window
// active the result is null and the dialog has no parent.
QWidget* ActiveParent() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

// A dialog of the backend's own opens above every window of the program: while one of them stays
// on top (the export's progress window), the dialog stays on top too.
void OpenAboveTheProgram(QWidget& dialog) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // Has to happen before the dialog is shown, because changing window flags hides a
            // visible widget.
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            return;
        }
}

// The patterns of a list separated by ';', ',' or blanks.
QStringList SplitPatterns(const QString& list) {
    // A run of separators counts as one: "*.txt; *.csv" gives two patterns, and empty pieces at
    // the ends are dropped.
    static const QRegularExpression separators("[;,\\s]+");
    return list.split(separators, Qt::SkipEmptyParts);
}

// Compares without regard to case, order or repetition, so "*.TXT *.csv" equals "*.csv *.txt". The
// lists are taken by value because they are sorted here.
bool SamePatterns(QStringList a, QStringList b) {
    for (QStringList* l : {&a, &b}) {
        for (QString& p : *l) p = p.toLower();
        l->sort();
        l->removeDuplicates();
    }
    return a == b;
}

}  // namespace

QString QtNameFilter(const std::string& name, const std::string& patterns) {
    const QStringList list = SplitPatterns(ToQ(patterns));
    const QString group = " (" + list.join(' ') + ")";
    QString shown = ToQ(name).trimmed();
    // A name that ends with its own patterns in brackets has them replaced by Qt's spelling.
    const qsizetype open = shown.lastIndexOf('(');
    // "Text (*.txt,*.csv)" with patterns "*.txt;*.csv" has its bracket cut off and becomes "Text
    // (*.txt *.csv)". "Files (old)" with "*.txt" keeps its bracket, as the contents differ, and
    // becomes "Files (old) (*.txt)".
    if (shown.endsWith(')') && open >= 0 && SamePatterns(SplitPatterns(shown.mid(open + 1, shown.size() - open - 2)), list))
        shown.truncate(open);
    return shown.trimmed() + group;
}

bool LoadPlatformTranslations(const QLocale& locale) {
    static QTranslator* loaded = nullptr;
    // The earlier translator goes before the new one is tried, so a failed load leaves neither
    // installed.
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
        loaded = nullptr;
    }
    auto t = std::make_unique<QTranslator>();
    if (!t->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    // Installing does not pass ownership to Qt; the static pointer keeps the translator until the
    // next call deletes it.
    loaded = t.release();
    QCoreApplication::installTranslator(loaded);
    return true;
}

QtBackend::QtBackend(int& argc, char** argv) : FOwnApp(PrepareApplication(argc, argv)) {
    if (FOwnApp) LoadPlatformTranslations(QLocale());
    // Remembered so that the destructor can put the earlier platform back.
    FPrevious = Application->InstalledPlatform();
    Application->SetPlatform(this);
}

QtBackend::~QtBackend() {
    // Destroys the bindings, and with them their windows, while the QApplication still exists.
    FForms.clear();
    FGone.clear();
    // Windows of forms already gone wait for deletion; their web pages must go before the engine
    // and its profile, which the application takes down with it.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A platform installed after this one is left in place.
    if (Application->InstalledPlatform() == this) Application->SetPlatform(FPrevious);
    FOwnApp.reset();
}

void QtBackend::FormGone(TForm& form) {
    auto it = FForms.find(&form);
    if (it == FForms.end()) return;
    it->second->Orphan();
    // The call comes from the binding's own Forget, so destroying it here would delete an object
    // whose method is running. It waits in FGone until the next Attach that builds a form, or the
    // destructor.
    FGone.push_back(std::move(it->second));
    FForms.erase(it);
}

void QtBackend::Attach(TForm& form) {
    // A form keeps its first binding, so repeated calls cost only a lookup.
    if (FForms.count(&form)) return;
    FGone.clear();
    FForms[&form] = std::make_unique<QtFormBinding>(*this, form);
}

QWidget* QtBackend::WindowOf(TForm& form) {
    Attach(form);
    return FForms[&form]->Window();
}

QWidget* QtBackend::WidgetOf(TControl& control) {
    // A form is a control too, but its widget is the window, which this path builds if needed; for
    // other controls nothing is built.
    if (auto* f = dynamic_cast<TForm*>(&control)) return WindowOf(*f);
    TForm* form = control.ParentForm();
    if (!form) return nullptr;
    auto it = FForms.find(form);
    return it == FForms.end() ? nullptr : it->second->WidgetOf(&control);
}

void QtBackend::FormShowing(TForm& form) { Attach(form); }

// The condition is tested before each loop, so one already true returns without handling events.
// It is not polled while a loop runs: whoever makes it true has to call Wake.
void QtBackend::RunLoopUntil(const std::function<bool()>& done) {
    while (!done()) {
        QEventLoop loop;
        FLoops.push_back(&loop);
        loop.exec();
        FLoops.pop_back();
    }
}

// Ends all running loops, not just the innermost. With a modal loop inside the main one, both
// quit; the finished modal wait returns, while the main wait finds its condition still false and
// starts a new loop.
void QtBackend::Wake() {
    for (QEventLoop* l : FLoops) l->quit();
}

void QtBackend::RunMessageLoop() {
    RunLoopUntil([] { return Application->Terminated(); });
}

void QtBackend::RunModalLoop(TForm& form, const std::function<bool()>& finished) {
    Attach(form);
    RunLoopUntil(finished);
}

void QtBackend::ProcessMessages() { QCoreApplication::processEvents(); }

// Input by mouse and keyboard stays queued and is delivered by a later pass that admits it.
void QtBackend::ProcessPaintMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

TModalResult QtBackend::ShowMessageBox(const TMessageBox& box) {
    QMessageBox mb(IconOf(box.Kind), ToQ(box.Caption), ToQ(box.Text), QMessageBox::NoButton, ActiveParent());
    std::map<QAbstractButton*, TModalResult> results;
    const TModalResult closeAnswer = box.CloseAnswer();
    for (const auto& [result, caption] : MessageButtons(box.Buttons)) {
        QMessageBox::ButtonRole role = result == mrYes || result == mrOk ? QMessageBox::AcceptRole
                                       : result == mrNo                  ? QMessageBox::RejectRole
                                                                         : QMessageBox::RejectRole;
        QPushButton* b = mb.addButton(ToQ(caption), role);
        results[b] = result;
        // Escape and the window's close box give the same answer as this button.
        if (result == closeAnswer) mb.setEscapeButton(b);
        // The map holds one entry only after the first button, which makes that one the default.
        if (results.size() == 1) mb.setDefaultButton(b);
    }
    OpenAboveTheProgram(mb);
    mb.exec();
    auto it = results.find(mb.clickedButton());
    // A box closed without one of these buttons yields the close answer.
    return it == results.end() ? closeAnswer : it->second;
}

bool QtBackend::RunFileDialog(TFileDialogRequest& request) {
    QFileDialog dlg(ActiveParent());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Saving under an existing name is accepted without a question, so a caller that wants one has
    // to ask it.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!request.Title.empty()) dlg.setWindowTitle(ToQ(request.Title));
    QStringList filters;
    for (const auto& [name, patterns] : ParseFilter(request.Filter)) filters << QtNameFilter(name, patterns);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1: with three filters, 2 selects the second, 0 the first and 9
        // the last. The test for an empty list also keeps the upper bound of the clamp from
        // falling below 0.
        dlg.selectNameFilter(filters.value(std::clamp(request.FilterIndex - 1, 0, static_cast<int>(filters.size()) - 1)));
    }
    std::string dir = request.InitialDir;
    // The starting directory is the requested one, else that of the file name, else the current
    // one.
    if (dir.empty()) dir = ExtractFilePath(request.FileName);
    if (dir.empty()) dir = GetCurrentDir();
    dlg.setDirectory(ToQ(dir));
    if (!request.FileName.empty()) dlg.selectFile(ToQ(ExtractFileName(request.FileName)));
    OpenAboveTheProgram(dlg);
    // Cancelling leaves the request as it was.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    request.FileName = FromQ(dlg.selectedFiles().first());
    request.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    // Without filters indexOf gives -1 and the index would be 0, so it is raised to 1.
    if (request.FilterIndex < 1) request.FilterIndex = 1;
    return true;
}

// Returns while the menu is still open, so the menu lives on the heap and deletes itself on
// closing. The position is in screen coordinates, and a choice arrives later through UserChoose.
void QtBackend::Popup(TPopupMenu& menu, int x, int y) {
    auto* m = new QMenu(ActiveParent());
    m->setAttribute(Qt::WA_DeleteOnClose);
    FillMenu(m, *menu.Items());
    m->setObjectName("popup");
    m->popup(QPoint(x, y));
}

bool QtBackend::ClientOrigin(const TForm& form, TPoint& origin) {
    // The cast only matches the map's key type; the form is not changed. When the window is not
    // built or not visible, the origin stays untouched.
    auto it = FForms.find(const_cast<TForm*>(&form));
    if (it == FForms.end() || !it->second->Window() || !it->second->Window()->isVisible()) return false;
    const QPoint p = it->second->Window()->Client->mapToGlobal(QPoint(0, 0));
    origin = Point(p.x(), p.y());
    return true;
}

TPoint QtBackend::ScreenSize() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        // The full screen area, including what desktop panels cover. Without a screen the base
        // class answers.
        QRect g = s->geometry();
        return Point(g.width(), g.height());
    }
    return TPlatform::ScreenSize();
}

// Measures with the font ToQFont makes, the same that QtCanvas draws with, so layout and painting
// agree.
int QtBackend::TextWidth(const TFont& font, const std::string& text) {
    return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQ(text));
}

int QtBackend::LineHeight(const TFont& font) { return QFontMetrics(ToQFont(font)).height(); }
