// What a page gives to be sent: its bytes, once every value of it can be encoded.
#include "window/app/tform1.h"
#include "window/params/controlmap.h"
#include "window/app/keyboard.h"
#include "core/link/frames.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"

bool TForm1::validatePage(std::uint8_t block)
{
    const params::EncodedBlock encoded = encodePage(block);
    if (encoded.ok())
        return true;
    if (encoded.error == params::EncodeError::NotANumber)
        throw ConvertError(encoded.failedText);
    promptMessage(params::encodeErrorMessage(encoded));
    ui()->TabbedNotebook1->setCurrentIndex(params::pageIndex(block));
    controlmap::field(*this, int(encoded.failed - params::Parameters.data()))->setFocus();
    keyboard_->focusTaken();
    return false;
}

std::optional<QByteArray> TForm1::pageForSending(std::uint8_t block)
{
    std::optional<QByteArray> data;
    guarded([&] {
        if (validatePage(block))
            data = encodePage(block).data; // built from the page as it is now
    });
    return data;
}
