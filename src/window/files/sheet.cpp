#include "window/files/sheet.h"
#include "core/errors.h"
#include "core/files/safefile.h"
#include "core/lang/captiontable.h"
#include "core/lang/checklist.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/params/parameterset.h"
#include "ui_tform1.h"
#include "window/app/appearance.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/files/sessionbackup.h"
#include "window/link/connection.h"
#include "window/params/controlmap.h"
#include "window/params/pagebinding.h"
#include "window/params/valuetext.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

namespace sheet {

namespace {
using frames::Blocks;
const QString ProgramName = QStringLiteral("Ostrel QRDxx Controller System");

QString cell(const QString &text, const char *tag = "td")
{
    // Both parts go in with one arg call, so a "%1" inside the text is not taken for a
    // placeholder. Escaping keeps the text from being read as markup: "a<b" becomes "a&lt;b".
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text.toHtmlEscaped());
}

// A table's header row, repeated at the top of every printed page the table runs onto; each
// column as wide as given, in per cent of the table (none: as its contents need).
QString header(const QStringList &columns, const QList<int> &widths = {})
{
    QString out = QStringLiteral("<thead><tr>");
    for (int i = 0; i < columns.size(); ++i)
        out += i < widths.size()
                   ? QStringLiteral("<th width=\"%1%\">%2</th>").arg(widths[i]).arg(columns[i].toHtmlEscaped())
                   : cell(columns[i], "th");
    return out + QStringLiteral("</tr></thead>");
}

// The pages' tables on one grid, so that their columns line up from table to table: the
// parameter on half the width, the value and the controller's on a quarter each. Without the
// controller's column the table is three quarters wide, its columns where they would be.
QString pageTable(const QStringList &columns)
{
    if (columns.size() > 2)
        return QStringLiteral("<table width=\"100%\">") + header(columns, {50, 25, 25});
    return QStringLiteral("<table width=\"75%\">") + header(columns, {67, 33});
}

// The parameters of a block in the order its page shows them: each assist level's current,
// then its speed, beside it on the page.
QList<int> pageOrder(std::uint8_t block)
{
    QList<int> out;
    for (const lang::ParameterCaption &row : lang::ParameterCaptions) {
        if (row.block != block)
            continue;
        out << params::ParameterSet::indexOf(row.block, row.key);
        if (qstrncmp(row.key, "ALC", 3) == 0)
            out << params::ParameterSet::indexOf(row.block, (QByteArray("ALBP") + (row.key + 3)).constData());
    }
    return out;
}

void layOut(QTextDocument &doc, const Sources &form, const QList<bool> &ticked)
{
    QFont font = sansFont(12);
    font.setPointSizeF(9.5);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 2px 8px; } "
                                            "th { text-align: left; background: #e0e0e0; } h2 { margin-top: 14px; }"));
    doc.setHtml(html(form, ticked));
}

// A4 upright with 15 mm margins.
QPageLayout sheetLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// The sheet as a PDF file with the given page layout; says why when it cannot be written.
bool writePdf(const Sources &form, const QString &path, const QPageLayout &layout, const QList<bool> &ticked)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setPageLayout(layout);
        writer.setTitle(form.text("ui_sheet_title"));
        writer.setCreator(ProgramName);
        writer.setResolution(300);
        QTextDocument doc;
        layOut(doc, form, ticked);
        doc.print(&writer);
    }
    const QString failure = safefile::replaceFile(path, bytes.data());
    if (!failure.isEmpty()) {
        form.messages.show(MessageKind::Error, form.text("ui_pdf_failed").arg(QDir::toNativeSeparators(path), failure));
        return false;
    }
    return true;
}

lang::Checklist checklist(const Sources &form)
{
    try {
        return lang::ReadChecklist(form.env.places, form.language);
    } catch (const InOutError &) {
        return {}; // a checklist that cannot be read is left out, the sheet is still printed
    }
}

// The checklist ticked in the window before the sheet is made; nothing when cancelled.
std::optional<QList<bool>> askChecklist(const Sources &form)
{
    const lang::Checklist list = checklist(form);
    if (list.items.isEmpty() || !form.env.tickChecklist)
        return QList<bool>{};
    return form.env.tickChecklist(&form.window, list.heading, form.text("ui_checklist_intro"), list.items,
                                  {form.text("ui_checklist_go"), form.text("ui_cancel")});
}
} // namespace

QString html(const Sources &form, const QList<bool> &ticked)
{
    const bool identity = form.connection.connected();
    QString out = QStringLiteral("<h1>%1</h1>").arg(form.text("ui_sheet_title").toHtmlEscaped());
    out += QStringLiteral("<p>%1<br>%2</p>")
               .arg(ProgramName.toHtmlEscaped(), form.text("ui_sheet_date")
                                                     .arg(form.env.now().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                                                     .toHtmlEscaped());
    const auto &id = form.session.identity();
    if (identity && id) {
        // The controller's identity in the sheet's language (the window's panel keeps its own labels).
        const QStringList lines{form.text("ui_sheet_maker").arg(id->manufacturer),
                                form.text("ui_sheet_model").arg(id->model),
                                form.text("ui_sheet_hardware").arg(id->hardware),
                                form.text("ui_sheet_firmware").arg(id->firmware),
                                form.text("ui_sheet_voltage").arg(QLatin1String(id->voltage().name)),
                                form.text("ui_sheet_current").arg(id->maxCurrent)};
        QStringList escaped;
        for (const QString &line : lines)
            escaped << line.toHtmlEscaped();
        out += QStringLiteral("<p>%1</p>").arg(escaped.join(QStringLiteral("<br>")));
    } else {
        out += QStringLiteral("<p>%1</p>").arg(form.text("ui_sheet_pages_only").toHtmlEscaped());
    }
    const params::ParameterSet pages = pagebinding::pageSet(form.controls);
    for (std::uint8_t block : Blocks) {
        out += QStringLiteral("<h2>%1</h2>").arg(form.notebook.blockCaption(block).toHtmlEscaped());
        // The controller's values beside the pages' only while it is connected: after Close they
        // may be another controller's.
        const std::optional<QByteArray> read = identity ? form.session.snapshot(block) : std::nullopt;
        params::ParameterSet controller;
        if (read)
            controller.setBlock(block, *read);
        else if (identity)
            out += QStringLiteral("<p>%1</p>").arg(form.text("ui_status_notread").toHtmlEscaped());
        QStringList columns{form.text("ui_col_parameter"), form.text("ui_col_value")};
        if (read)
            columns << form.text("ui_col_controller");
        out += pageTable(columns);
        for (int i : pageOrder(block)) {
            const QString value = valuetext::written(pages.shown(i), form.text);
            out += QStringLiteral("<tr>") + cell(controlmap::caption(form.controls, i)) + cell(value);
            if (read) {
                const QString held = valuetext::written(controller.shown(i), form.text);
                out += held == value ? QStringLiteral("<td></td>")
                                     : QStringLiteral("<td><b>%1</b></td>").arg(held.toHtmlEscaped());
            }
            out += QStringLiteral("</tr>");
        }
        out += QStringLiteral("</table>");
    }
    if (identity) {
        // What was written since Connect: the controller's values as first read, and now.
        out += QStringLiteral("<h2>%1</h2>").arg(form.text("ui_sheet_written").toHtmlEscaped());
        QString rows;
        for (std::uint8_t block : Blocks) {
            const std::optional<params::ParameterSet> before = form.backup.firstRead(block);
            const std::optional<QByteArray> now = form.session.snapshot(block);
            if (!before || !now)
                continue;
            params::ParameterSet after = *before;
            after.setBlock(block, *now);
            for (int i : pageOrder(block))
                if (before->storedText(i) != after.storedText(i))
                    rows += QStringLiteral("<tr>") + cell(controlmap::caption(form.controls, i))
                            + cell(form.notebook.blockCaption(block))
                            + cell(valuetext::written(before->shown(i), form.text))
                            + cell(valuetext::written(after.shown(i), form.text)) + QStringLiteral("</tr>");
        }
        if (rows.isEmpty())
            out += QStringLiteral("<p>%1</p>").arg(form.text("ui_sheet_nothing_written").toHtmlEscaped());
        else
            out += QStringLiteral("<table width=\"100%\">")
                   + header({form.text("ui_col_parameter"), form.text("ui_col_page"), form.text("ui_col_before"),
                             form.text("ui_col_after")},
                            {50, 20, 15, 15})
                   + rows + QStringLiteral("</table>");
    }
    // The install and safety checklist, each item ticked or not.
    const lang::Checklist list = checklist(form);
    if (!list.items.isEmpty()) {
        out += QStringLiteral("<h2>%1</h2><p>").arg(list.heading.toHtmlEscaped());
        for (int i = 0; i < list.items.size(); ++i)
            out += (i ? QStringLiteral("<br>") : QString())
                   + (ticked.value(i, false) ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                   + list.items[i].toHtmlEscaped();
        out += QStringLiteral("</p>");
    }
    // Room for the shop's notes.
    out += QStringLiteral("<h2>%1</h2><p>%2</p><p>%2</p><p>%2</p>")
               .arg(form.text("ui_sheet_notes").toHtmlEscaped(), QString(60, QLatin1Char('_')));
    return out;
}

void print(const Sources &form)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheetLayout());
    printer.setDocName(form.text("ui_sheet_title"));
    printer.setCreator(ProgramName);
    const std::optional<QList<bool>> ticked = askChecklist(form);
    if (!ticked)
        return;
    if (!form.env.choosePrinter(&form.window, printer))
        return;
    // Printed into a file: made in memory and written through the safe writer, so that a
    // failure leaves the file that was there.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        writePdf(form, printer.outputFileName(), printer.pageLayout(), *ticked);
        return;
    }
    QTextDocument doc;
    layOut(doc, form, *ticked);
    doc.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        form.messages.show(MessageKind::Error, form.text("ui_print_failed"));
}

void exportPdf(const Sources &form)
{
    const std::optional<QList<bool>> ticked = askChecklist(form);
    if (!ticked)
        return;
    const QString suggested = form.text("ui_pdf_name").arg(form.env.now().toString(QStringLiteral("yyyy-MM-dd")));
    const QString path = form.env.savePdfName(&form.window, suggested);
    if (path.isEmpty())
        return;
    if (writePdf(form, path, sheetLayout(), *ticked))
        form.messages.show(MessageKind::Information, form.text("ui_pdf_saved").arg(QDir::toNativeSeparators(path)));
}

} // namespace sheet
