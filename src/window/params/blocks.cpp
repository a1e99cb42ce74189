// The Read and Write buttons of the three pages, and Read Flash / Write Flash.
#include "window/app/tform1.h"
#include "core/link/frames.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include "window/params/review.h"

bool TForm1::runChecks(std::span<const params::RangeCheck> checks)
{
    // The pages' values against the same checks qrdctl runs; the first that fails is said.
    if (const std::optional<QString> failed = pageSet().failedCheck(checks, session_.maxCurrent())) {
        promptMessage(*failed);
        return false;
    }
    return true;
}

void TForm1::startBlockRead(std::uint8_t block)
{
    if (session_.busy())
        return; // one transfer at a time: the button is off meanwhile
    ui()->Memo1->setVisible(false);
    session_.readBlock(block);
}

// A write leaves only when its checks pass and its whole frame can be built; until
// then the pending request stays as it was.
void TForm1::startBlockWrite(std::span<const params::RangeCheck> checks, std::uint8_t block)
{
    if (session_.busy())
        return;
    ui()->Memo1->setVisible(false);
    if (!runChecks(checks) || !validatePage(block) || !readBeforeUnreadWrite(block) || !review_->confirmWrite(block))
        return;
    session_.writeBlock(block);
}

void TForm1::BitBtn5Click() { startBlockRead(frames::BasicCode); }
void TForm1::BitBtn6Click() { startBlockRead(frames::PedalAssistCode); }
void TForm1::BitBtn8Click() { startBlockRead(frames::ThrottleCode); }
std::span<const params::RangeCheck> TForm1::checksFor(std::uint8_t block)
{
    switch (block) {
    case frames::BasicCode: return params::basicChecks();
    case frames::PedalAssistCode: return params::pedalAssistChecks();
    default: return params::throttleChecks();
    }
}

void TForm1::BitBtn4Click() { startBlockWrite(checksFor(frames::BasicCode), frames::BasicCode); }
void TForm1::BitBtn7Click() { startBlockWrite(checksFor(frames::PedalAssistCode), frames::PedalAssistCode); }
void TForm1::BitBtn9Click() { startBlockWrite(checksFor(frames::ThrottleCode), frames::ThrottleCode); }

void TForm1::BitBtn2Click()
{
    if (session_.busy())
        return;
    session_.readFlash();
}

void TForm1::BitBtn3Click()
{
    if (session_.busy())
        return;
    // All three pages must be sendable before the chain starts, so that it cannot
    // stop halfway on a value the program could have refused at once.
    if (!runChecks(params::flashChecks()) || !validatePage(frames::BasicCode)
        || !validatePage(frames::PedalAssistCode) || !validatePage(frames::ThrottleCode) || !readBeforeUnreadWrite(0)
        || !review_->confirmWrite(0))
        return;
    session_.writeFlash();
}
