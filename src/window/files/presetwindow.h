// File > "Apply preset...": the user picks one of the presets (the program's and their own),
// sees in the review what it would change in the pages, with a check box per value and the
// guards' warnings, and the ticked values go into the pages as one step that can be undone.
// Nothing is written to the controller until the user writes.
#pragma once
#include "core/params/presets.h"
#include "window/files/valuechoice.h"
#include <QObject>
#include <functional>

class PresetApplier : public QObject
{
    Q_OBJECT
public:
    // pages: the pages a preset goes into, the dialogs' parent, the controller connected;
    // messages: what the user is told; language: the folder of the language chosen now, whose
    // words of a preset are shown where it has them.
    PresetApplier(const valuechoice::Pages &pages, Messages &messages, std::function<QString()> language,
                  QObject *parent = nullptr);

    // The whole dialogue: choose, check the fit, review, take.
    void choose();
    // From the review on, for a preset already chosen.
    void apply(const presets::Preset &preset);

private:
    valuechoice::Pages p_;
    Messages &messages_;
    std::function<QString()> language_;
};
