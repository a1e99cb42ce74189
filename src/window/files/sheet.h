// The printed sheet (File > "Print..." and "Export PDF..."): the program and the date, the
// controller's identity when connected, and every parameter of the three pages with its
// caption in the current language, its value as the page shows it, and the controller's value
// beside it where the two differ.
#pragma once
#include <QString>

class TForm1;

namespace sheet {

// The sheet as a rich text document's HTML.
QString html(const TForm1 &form);
// Asks for a printer and prints the sheet on it.
void print(TForm1 &form);
// Asks for a file name and writes the sheet there as a PDF, through the safe writer.
void exportPdf(TForm1 &form);

} // namespace sheet
