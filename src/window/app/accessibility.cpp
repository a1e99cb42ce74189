#include "window/app/accessibility.h"
#include "core/link/frames.h"
#include "core/params/paramtable.h"
#include "window/app/clickableimage.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

namespace accessibility {

namespace {
// A picture that takes the focus is a button to a screen reader, with "Press" as its action.
class PictureButton : public QAccessibleWidget
{
public:
    explicit PictureButton(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    // A picture that takes no focus is only a picture.
    QAccessible::Role role() const override
    {
        return widget()->focusPolicy() != Qt::NoFocus ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override
    {
        return widget()->focusPolicy() != Qt::NoFocus ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->focusPolicy() != Qt::NoFocus)
            emit static_cast<ClickableImage *>(widget())->clicked();
    }
};

// A list is named by its caption (its accessible name), not by the entry it shows, which is
// its value; Qt's own interface on this platform reads the entry as the name.
class NamedList : public QAccessibleWidget
{
public:
    explicit NamedList(QWidget *w)
        : QAccessibleWidget(w, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        auto *list = static_cast<QComboBox *>(widget());
        if (t == QAccessible::Name && !list->accessibleName().isEmpty())
            return list->accessibleName();
        if (t == QAccessible::Value || t == QAccessible::Name)
            return list->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Made when first asked for, perhaps before the list has its name: it reads the name then.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new NamedList(static_cast<QWidget *>(object));
    // Made whatever its focus is now: an interface lives as long as its widget.
    if (className == QLatin1String("ClickableImage") && object && object->isWidgetType())
        return new PictureButton(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installFactory()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(factory);
    installed = true;
}

void nameControls(TForm1 &form)
{
    form.setAccessibleName(QStringLiteral("Ostrel QRDxx Controller System"));
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        QWidget *field = controlmap::field(form, i);
        if (!field)
            continue;
        const QString caption = controlmap::caption(form, i);
        field->setAccessibleName(caption);
        if (auto *list = qobject_cast<QComboBox *>(field); list && list->lineEdit())
            list->lineEdit()->setAccessibleName(caption);
        if (QLabel *label = controlmap::captionLabel(form, i))
            label->setBuddy(field);
    }
    // The help icons by the parameter they explain, the cameras by what they do.
    for (int image = 1; image <= 23; ++image) {
        auto *icon = qobject_cast<ClickableImage *>(form.parts().controls().widget(QStringLiteral("Image%1").arg(image)));
        if (!icon)
            continue;
        const int help = helpIconNumber(image);
        QString about;
        for (int i = 0; i < int(params::Parameters.size()) && about.isEmpty(); ++i)
            if (params::Parameters[i].help == help)
                about = controlmap::caption(form, i);
        if (help == 3) // the assist levels: both columns
            about = form.uiText("ui_assist_levels");
        icon->setFocusPolicy(Qt::StrongFocus);
        icon->setAccessibleName(form.uiText("ui_help_for").arg(about));
        icon->setAccessibleDescription(form.parts().language().helpText(help).section(QLatin1Char('\n'), 0, 0).trimmed());
    }
    // The cameras by what they do, and of which page (their designed tooltip is English).
    const char *const cameras[] = {"Image24", "Image25", "Image26"};
    for (int page = 0; page < 3; ++page)
        if (QWidget *w = form.parts().controls().widget(QLatin1String(cameras[page]))) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->setAccessibleName(form.uiText("ui_screenshot"));
            w->setAccessibleDescription(form.parts().language().pageCaption(frames::Blocks[page]));
        }
    // The pages' own panels take the focus for the wheel: named by their page.
    for (int page = 0; page < 3; ++page)
        if (QWidget *panel = form.parts().controls().widget(QStringLiteral("Panel%1").arg(page + 3)))
            panel->setAccessibleName(form.parts().language().pageCaption(frames::Blocks[page]));
    if (QWidget *picture = form.parts().controls().widget(QStringLiteral("Image27"))) {
        picture->setFocusPolicy(Qt::StrongFocus);
        picture->setAccessibleName(form.uiText("ui_help_picture"));
    }
}

} // namespace accessibility
