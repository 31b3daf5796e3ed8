// Program entry: creates the windows and runs the event loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Kelvra ZRC7XX Trackpad");
    window.show();
    return app.exec();
}
