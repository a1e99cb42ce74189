// File > "Apply preset...": the user picks one of the presets (the program's and their own),
// sees in the review what it would change in the pages, with a check box per value and the
// guards' warnings, and the ticked values go into the pages as one step that can be undone.
// Nothing is written to the controller until the user writes.
#pragma once
#include "core/params/presets.h"
#include <QObject>

class TForm1;

class PresetApplier : public QObject
{
    Q_OBJECT
public:
    explicit PresetApplier(TForm1 &form);

    // The whole dialogue: choose, check the fit, review, take.
    void choose();
    // From the review on, for a preset already chosen.
    void apply(const presets::Preset &preset);

private:
    TForm1 &form_;
};
