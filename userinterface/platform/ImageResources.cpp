// Lookup of the images compiled into the program.
#include "platform/ImageResources.h"

// The images live in a static library: registering them here also makes the linker keep them. Kept
// outside any namespace, as the registration macro requires.
static void registerImages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)registered;
}

QImage LoadPngResource(const QString& name)
{
    registerImages();
    return QImage(QStringLiteral(":/images/") + name, "PNG");
}
