// What happens when the main window is first shown, and four seconds after it was created.
#include "core/lang/langfiles.h"
#include "ui_tform1.h"
#include "window/app/appearance.h"
#include "window/app/notebook.h"
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/files/recovery.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include "window/link/connection.h"
#include "window/link/statusview.h"
#include "window/params/controlmap.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include <QTimer>

namespace {
recovery::Pages recoveryPages(TForm1 &form)
{
    // The text lookup holds the form by reference, so a copy kept for later, as by endOnSignals,
    // is good only while the window lives.
    return recovery::Pages{form,
                           form.session(),
                           form.parts().controls(),
                           form.parts().marks(),
                           form.parts().history(),
                           form.env(),
                           [&form](const char *key) { return form.uiText(key); }};
}
} // namespace

QString recovery::filePath(const TForm1 &form) { return filePath(form.env().places); }

bool recovery::pagesKept(TForm1 &form) { return pagesKept(recoveryPages(form)); }

void recovery::endOnSignals(TForm1 &form, std::function<void(int status)> end)
{
    endOnSignals(recoveryPages(form), std::move(end));
}

void TForm1::FormShow()
{
    Ui::TForm1 &u = *ui();
    parts().language().forgetTranslation();
    // The constructor may have started the timer already. Calling start() on a running timer would
    // begin the four seconds again, so it is started only when idle.
    if (env().bannerTimerRuns && !Timer2.isActive())
        Timer2.start();
    parts().notebook().showPage(0);
    parts().connection().fillPortList();
    u.ComboBox1->setCurrentIndex(0);
    u.ComboBox2->setCurrentIndex(0);

    u.ComboBox4->clear();
    // The position in the list follows from the order of adding: 16 to 27 take the indexes 0 to 11
    // (26 is at 26 - 16 = 10), then 700C is 12, 28 is 13, 29 is 14 and 30 is 15. Putting an entry
    // in between would shift those after it.
    for (int inch = 16; inch <= 27; ++inch)
        u.ComboBox4->addItem(QString::number(inch));
    u.ComboBox4->addItems({QStringLiteral("700C"), QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30")});
    u.ComboBox5->clear();
    u.ComboBox5->addItems({QStringLiteral("External,Wheel Meter"), QStringLiteral("Internal,Motor Meter"),
                           QStringLiteral("By Motor Phase")});

    // No transfer before a controller has answered.
    for (QPushButton *b : controlmap::transferButtons(parts().controls()))
        b->setEnabled(false);
    session_.close(); // no retry: the line closed
    parts().files().ReadParameterFile(env().places.systemSetToRead());
    parts().history().reset(); // the values the program starts with are where undo ends
    u.BitBtn11->setEnabled(false);

    const int index = lang::ReadLanguageIndex(env().places);
    {
        // The box is set first; the switch itself runs once, right after.
        const QSignalBlocker quiet(u.cl_box);
        // An index outside the list selects nothing, and the text is then emptied too, since the
        // box can be typed in.
        u.cl_box->setCurrentIndex(index >= 0 && index < u.cl_box->count() ? index : -1);
        if (u.cl_box->currentIndex() < 0)
            u.cl_box->setEditText(QString());
    }
    change_language();
    parts().language().restartHelp();
    parts().status().show(uiText("ui_status_closed"));
    parts().connection().checkRights();
    u.Parameterbuttonsenable1->setChecked(true);
    // Called by hand because setChecked() does not emit triggered, the signal this handler is
    // bound to.
    Parameterbuttonsenable1Click();
    parts().marks().refreshSoon();
    if (env().screenArea)
        parts().appearance().scrollIfTooLarge(env().screenArea());
    // Edits kept when a signal ended the last run are offered back, over the shown window.
    QTimer::singleShot(0, this, [this] { guarded([this] { recovery::offer(recoveryPages(*this)); }); });
}

// Stops its own timer at the end, so one start gives one run. If it ran before the window was
// first shown, FormShow finds the timer idle and starts it once more.
void TForm1::Timer2Timer()
{
    Parameterbuttonsenable1Click();
    setWindowTitle(QStringLiteral("Biker against racism -Sag nein zu Rassismus  -Di no al racismo - Diga não ao "
                                  "racismo - Non au racisme "));
    parts().helpArea().show();
    // Looks for the tab by the caption the language file gives for tab_1. When no tab carries it,
    // the page on show stays.
    activatePage(lang::ReadKeyText(env().places, QStringLiteral("tab_1"), parts().language().index()));
    Timer2.stop();
}
