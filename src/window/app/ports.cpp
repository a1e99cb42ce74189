// The port list and the rights test.
#include "window/app/tform1.h"
#include "core/lang/langfiles.h"
#include "ui_tform1.h"

void TForm1::fillPortList()
{
    const QStringList ports = env().serialPorts();
    ui()->ComboBox1->clear();
    ui()->ComboBox1->addItems(ports);
}

void TForm1::CheckAdminRights()
{
    const SerialRights rights = env().rightsCheck();
    if (rights.allowed)
        return;
    // What to do here, in the user's language: join the group that owns the serial devices.
    showMessage(MessageKind::Plain, uiText("ui_rights").arg(rights.group));
    showStatus(uiText("ui_doctor_hint"));
    // Without the rights no port can be used: the list is left empty, as on a system
    // that lists none to an unprivileged process.
    ui()->ComboBox1->clear();
    ui()->ComboBox1->setEditText(QString());
    ui()->BitBtn1->setVisible(false);
}
