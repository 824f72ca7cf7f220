// A bare Qt Widgets window built and started as the program is: a QApplication, a window with a
// menu bar and a client area, shown at once.
#include <QApplication>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    auto* menu = new QMenuBar(&window);
    menu->setNativeMenuBar(false);
    menu->addMenu("&Soubor")->addAction("Uzavřít");
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(menu);
    layout->addWidget(new QWidget(&window));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
