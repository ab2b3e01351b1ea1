// The print dialog of the printer seam, built but not run: what it offers for a request
// and the target it gives back (a PDF file or a printer, the selection or everything).
#include "platform/qt/QtSeams.h"

#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Each pass builds a fresh printer and dialog, so one pass's options cannot leak into the other;
// the request's selection flag alone decides whether the selection is offered, whether the range
// starts on it, and what printTargetOf reports as selectionOnly.
TEST(PrintDialog, OffersTheSelectionOnlyWhenThereIsOneAndNeverAPageRange) {
    for (const bool selection : {true, false}) {
        SCOPED_TRACE(selection ? "with a selection" : "without a selection");
        QPrinter printer;
        QPrintDialog dialog(&printer);
        plat::preparePrintDialog(dialog, plat::PrintDialogRequest{"Print Certificate", selection});
        EXPECT_EQ(dialog.testOption(QAbstractPrintDialog::PrintSelection), selection);
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        // With a selection the range starts at Selection; without one it starts at AllPages.
        EXPECT_EQ(dialog.printRange(), selection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Certificate"));
        EXPECT_EQ(plat::printTargetOf(dialog).selectionOnly, selection);
    }
}

// The printer is set to PDF output with a file name before the dialog is built, so the target
// carries that file with an empty first field and no selection.
TEST(PrintDialog, APdfFileIsATargetLikeAPrinter) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/certificate.pdf"));
    QPrintDialog dialog(&printer);
    plat::preparePrintDialog(dialog, plat::PrintDialogRequest{"", false});
    EXPECT_EQ(plat::printTargetOf(dialog), (plat::PrintTarget{"", "/tmp/certificate.pdf", false}));
}

TEST(PrintDialog, LetterPortraitWithInchMargins) {
    QPrinter printer(QPrinter::HighResolution);
    plat::setLetterPortraitPage(printer);
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    // Letter is 8.5 by 11 inches; one-inch margins give a paint area starting at 1,1 that is 8.5 −
    // 2 = 6.5 wide and 11 − 2 = 9 high.
    const QRectF area = layout.paintRect(QPageLayout::Inch);
    EXPECT_DOUBLE_EQ(area.left(), 1.0);
    EXPECT_DOUBLE_EQ(area.top(), 1.0);
    EXPECT_DOUBLE_EQ(area.width(), 6.5);
    EXPECT_DOUBLE_EQ(area.height(), 9.0);
}

}  // namespace
