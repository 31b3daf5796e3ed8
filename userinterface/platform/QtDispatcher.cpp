// Queued calls onto the GUI thread for the HID layer.
#include "platform/QtDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

QtDispatcher::QtDispatcher()
    : m_context(new QObject(QCoreApplication::instance()))
{
}

QtDispatcher::~QtDispatcher()
{
    // Deleting the context discards the calls still queued for it.
    delete m_context;
}

void QtDispatcher::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}
