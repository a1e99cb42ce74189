// The port list and the rights test.
#include "window/app/tform1.h"
#include "ui_tform1.h"

void TForm1::fillPortList()
{
    const QStringList ports = env().serialPorts();
    ui()->ComboBox1->clear();
    ui()->ComboBox1->addItems(ports);
}

void TForm1::CheckAdminRights()
{
    if (env().rightsCheck())
        return;
    static const QString message = QStringLiteral(
        "Das Programm muß als Administrator ausgeführt werden.\r\n"
        "Im Kontextmenü sämtlicher ausführbarer Programmdateien und der meisten Verknüpfungen taucht der "
        "Menüpunkt „Als Administrator ausführen“ auf. (rechtsklick auf die Programmdatei)\r\n"
        "Bitte starte das Programm über diesen Menüpunkt\r\n"
        "\r\n"
        " The application needs admin rights.\r\n"
        " To allow full admin access just once right click the executable or shortcut and select ‘Run as "
        "administrator’. This will run that instance only with full permissions");
    showMessage(MessageKind::Plain, message);
    // Without the rights no port can be used: the list is left empty, as on a system
    // that lists none to an unprivileged process.
    ui()->ComboBox1->clear();
    ui()->ComboBox1->setEditText(QString());
    ui()->BitBtn1->setVisible(false);
}
