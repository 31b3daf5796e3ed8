// Program entry: creates the sixteen windows, runs the event loop until the main window closes, and ends.
#include "WindowSet.h"
#include "platform/HidBackendFactory.h"
#include "platform/QtDispatcher.h"
#include "platform/XTestInputSink.h"

#include <QApplication>

// The desktop's session-bus library keeps a read buffer of the toolkit's bus thread until the process
// ends. That memory is not the program's, so the leak check of sanitizer builds leaves that library out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char* argv[])
{
    // No argument is read: the toolkit gets the program name only.
    static char programName[] = "KelvraZRC7XX";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
    QApplication app(toolkitArgc, toolkitArgv);

    XTestInputSink inputSink;
    setInputSink(&inputSink);
    int result = 0;
    {
        QtDispatcher dispatcher;
        // The device list's reading threads end with the main window, before the dispatcher goes.
        result = RunWindowSet(createHidBackend(dispatcher), dispatcher);
    }
    setInputSink(nullptr);
    return result;
}
