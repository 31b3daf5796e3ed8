// Hover-hint timing through a proxy of the application's style.
#include "platform/HintDelays.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace {

int currentPause = 700;
int currentHidePause = 10000;

// Answers the style's tooltip wake-up delay with the program's hint pause; all else goes to the base style.
class HintDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return currentPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPointer<HintDelayStyle> installedStyle;

} // namespace

void setHintDelays(int pause, int hidePause)
{
    currentPause = pause;
    currentHidePause = hidePause;
    if (installedStyle.isNull() || QApplication::style() != installedStyle.data()) {
        installedStyle = new HintDelayStyle; // the application takes it over
        QApplication::setStyle(installedStyle.data());
    }
}

int hintPause()
{
    return currentPause;
}

int hintHidePause()
{
    return currentHidePause;
}
