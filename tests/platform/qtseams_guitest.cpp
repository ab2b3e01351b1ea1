// The Qt seams: the message box (buttons, default, Escape, the Help button that leaves the
// box open), the input box, the file dialogs' filter strings, the help viewer, the PDF
// printer and the colour numbers.
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/Screenshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Gathers the buttons' object names in the order box.buttons() gives them. A test can then compare
// the whole set and its order in one check against a list such as {"cmdYes", "cmdNo"}.
QStringList buttonNames(const plat::MsgBoxDialog& box) {
    QStringList names;
    for (QPushButton* b : box.buttons()) names << b->objectName();
    return names;
}

// Runs `act` on the modal dialog once the event loop of its exec() is running.
void whenModal(std::function<void(QWidget*)> act) {
    // A zero-delay single shot fires only once an event loop runs, and the caller's blocking
    // exec() starts that loop, so the lambda finds the dialog as the active modal widget.
    // whenModal must therefore be called before the call that opens the dialog.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // ASSERT_NE inside a void lambda returns only from the lambda, not from the test, so when
        // no modal widget exists the failure is recorded and act is skipped.
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

}  // namespace

// ---- Message box ---------------------------------------------------------------------------

struct ButtonSetCase {
    // The button-set constant copied into the request.
    int buttons;
    // The default-button constant copied into the request; it may name a button the set lacks.
    int defaultButton;
    // Object names expected from buttonNames, in their order on the box.
    QStringList names;
    // Zero-based index into box.buttons() of the single button that must be the default; PrintTo
    // shows it one-based.
    int defaultIndex;
};

// Gives gtest a readable row name, e.g. the second row prints "cmdOK cmdCancel, default 2",
// because its defaultIndex 1 is shown plus one.
void PrintTo(const ButtonSetCase& c, std::ostream* os) { *os << c.names.join(QLatin1Char(' ')).toStdString() << ", default " << c.defaultIndex + 1; }

using MsgBoxButtons = skmtest::Rows;

TEST_P(MsgBoxButtons, SetAndDefault) {
    // caseOf returns the row of kMsgBoxButtonsCases that this instance of the parameterized test
    // runs with.
    const ButtonSetCase& k = skmtest::caseOf<ButtonSetCase>();
    plat::MessageBoxRequest r;
    r.buttons = k.buttons;
    r.defaultButton = k.defaultButton;
    plat::MsgBoxDialog box(r);
    EXPECT_EQ(buttonNames(box), k.names);
    // Every button is checked, so exactly one button, the one at defaultIndex, is default and all
    // the others are not.
    for (int i = 0; i < int(box.buttons().size()); ++i) EXPECT_EQ(box.buttons()[i]->isDefault(), i == k.defaultIndex);
    // The request leaves helpButton unset, so no help button may be created.
    EXPECT_EQ(box.findChild<QPushButton*>("cmdHelp"), nullptr);
}

// In each in-range row the default index is the position named by the default constant, e.g.
// vbDefaultButton3 on Yes/No/Cancel gives index 2.
const ButtonSetCase kMsgBoxButtonsCases[] = {ButtonSetCase{plat::vbOKOnly, plat::vbDefaultButton1, {"cmdOK"}, 0},
                    ButtonSetCase{plat::vbOKCancel, plat::vbDefaultButton2, {"cmdOK", "cmdCancel"}, 1},
                    ButtonSetCase{plat::vbAbortRetryIgnore, plat::vbDefaultButton3,
                                  {"cmdAbort", "cmdRetry", "cmdIgnore"}, 2},
                    ButtonSetCase{plat::vbYesNoCancel, plat::vbDefaultButton3, {"cmdYes", "cmdNo", "cmdCancel"}, 2},
                    ButtonSetCase{plat::vbYesNo, plat::vbDefaultButton2, {"cmdYes", "cmdNo"}, 1},
                    ButtonSetCase{plat::vbRetryCancel, plat::vbDefaultButton1, {"cmdRetry", "cmdCancel"}, 0},
                    // a default beyond the set falls back to the first button
                    ButtonSetCase{plat::vbOKOnly, plat::vbDefaultButton3, {"cmdOK"}, 0}};

// rowsOf turns the array into the parameter rows that caseOf reads back.
INSTANTIATE_TEST_SUITE_P(Sets, MsgBoxButtons, skmtest::rowsOf(kMsgBoxButtonsCases));

TEST(MsgBox, ShowsTextLinesAndTitle) {
    plat::MessageBoxRequest r;
    r.title = "Return to Main Menu";
    // Each CRLF pair is expected as one newline, so the empty line between the first two lines is
    // kept, and the byte outside ASCII is expected to show as the letter in the expected string.
    r.text = "First line\r\n\r\nCaf\xE9 line";
    r.icon = plat::vbExclamation;
    plat::MsgBoxDialog box(r);
    EXPECT_EQ(box.windowTitle(), "Return to Main Menu");
    // The message text lives in a QTextEdit named lblText, which the later layout tests also look
    // up by that name.
    EXPECT_EQ(box.findChild<QTextEdit*>("lblText")->toPlainText(), QString::fromUtf8("First line\n\nCafé line"));
    // With an icon asked for, an icon label is created.
    EXPECT_NE(box.findChild<QLabel*>("lblIcon"), nullptr);
}

// A path in a message or a title shows its letters, not the Windows-1252 reading of its bytes.
TEST(MsgBox, APathInTheTextOrTitleShowsItsLetters) {
    plat::MessageBoxRequest r;
    r.title = "/data/nosec \xC3\xA4.ini";
    // The literal is split after the escape because a hex escape takes every hex digit that
    // follows it, and "f" is a hex digit that would otherwise be swallowed into it.
    r.text = "Unable to create PDDX file:\r\n/data/Pr\xC3\xBC" "f\xC3\xA4/L\xC3\xA4uf \xC3\xA4.DDX";
    plat::MsgBoxDialog box(r);
    // The title bytes are read as UTF-8, so the two-byte sequence becomes a single letter.
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("/data/nosec ä.ini"));
    EXPECT_EQ(box.findChild<QTextEdit*>("lblText")->toPlainText(),
              QString::fromUtf8("Unable to create PDDX file:\n/data/Prüfä/Läuf ä.DDX"));
}

TEST(MsgBox, UntitledBoxTakesTheProgramTitle) {
    // setAppTitle changes process-wide state that every later untitled box reads; this test does
    // not reset it.
    plat::setAppTitle("Skellmar");
    plat::MsgBoxDialog box(plat::MessageBoxRequest{});
    EXPECT_EQ(box.windowTitle(), "Skellmar");
}

TEST(MsgBox, HelpButtonShowsTheTopicAndLeavesTheBoxOpen) {
    // The fake seams replace the help service, so the Help click is recorded in
    // fakes.help.contexts and can be checked.
    plat::ScopedFakeSeams fakes;
    plat::MessageBoxRequest r;
    r.text = "Message text";
    r.buttons = plat::vbYesNo;
    r.helpButton = true;
    r.helpFile = "/opt/skellmar/SkellmarHelp.hlp";
    r.helpContext = 10300;
    plat::MsgBoxDialog box(r);
    box.show();
    QTest::mouseClick(box.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
    // One click gives exactly one recorded pair of help file and context number.
    ASSERT_EQ(fakes.help.contexts.size(), 1u);
    EXPECT_EQ(fakes.help.contexts[0], std::make_pair(std::string("/opt/skellmar/SkellmarHelp.hlp"), 10300));
    EXPECT_TRUE(box.isVisible());
    // An answer of 0 means none has been given yet; Help neither answers nor closes the box.
    EXPECT_EQ(box.answer(), 0);
    QTest::mouseClick(box.findChild<QPushButton*>("cmdNo"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    // A real button both hides the box and sets the answer to that button's constant.
    EXPECT_EQ(box.answer(), plat::vbNo);
}

struct EscapeCase {
    int buttons;
    int answer;            // 0: the box stays open
    int escapeAnswer = 0;  // the request's answer to Escape
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << "buttons " << c.buttons << ", Escape " << c.escapeAnswer; }

using MsgBoxEscape = skmtest::Rows;

// Each row sets the button set and the request's Escape answer; the expected answer says whether
// Escape must close the box.
TEST_P(MsgBoxEscape, AnswersCancelOrOKOrStays) {
    plat::MessageBoxRequest r;
    r.buttons = skmtest::caseOf<EscapeCase>().buttons;
    r.escapeAnswer = skmtest::caseOf<EscapeCase>().escapeAnswer;
    plat::MsgBoxDialog box(r);
    box.show();
    // keyClick delivers Escape straight to the shown dialog.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.answer(), skmtest::caseOf<EscapeCase>().answer);
    // The box stays visible exactly when Escape gave no answer.
    EXPECT_EQ(box.isVisible(), skmtest::caseOf<EscapeCase>().answer == 0);
}

// With escapeAnswer left at 0, Escape answers Cancel where the set has it and OK for an OK-only
// box, and it does nothing for Yes/No and Abort/Retry/Ignore. A given escapeAnswer wins, even over
// Cancel in Yes/No/Cancel.
const EscapeCase kMsgBoxEscapeCases[] = {EscapeCase{plat::vbOKOnly, plat::vbOK},
                                         EscapeCase{plat::vbOKCancel, plat::vbCancel},
                                         EscapeCase{plat::vbYesNoCancel, plat::vbCancel},
                                         EscapeCase{plat::vbYesNo, 0},
                                         EscapeCase{plat::vbAbortRetryIgnore, 0},
                                         // a box that says what Escape answers
                                         EscapeCase{plat::vbYesNo, plat::vbNo, plat::vbNo},
                                         EscapeCase{plat::vbYesNoCancel, plat::vbNo, plat::vbNo},
                                         // an answer the box has no button for is not given
                                         EscapeCase{plat::vbYesNo, 0, plat::vbCancel}};

INSTANTIATE_TEST_SUITE_P(Sets, MsgBoxEscape, skmtest::rowsOf(kMsgBoxEscapeCases));

TEST(MsgBox, TheWindowsCloseButtonAnswersAsEscape) {
    plat::MessageBoxRequest r;
    r.buttons = plat::vbYesNo;
    r.escapeAnswer = plat::vbNo;
    plat::MsgBoxDialog box(r);
    box.show();
    // close() is what the window's close button triggers. With escapeAnswer set to vbNo it must
    // answer vbNo and hide the box, just as Escape would.
    box.close();
    EXPECT_EQ(box.answer(), plat::vbNo);
    EXPECT_FALSE(box.isVisible());
}

// Whatever the length and width of its text, a box fits the screen with its buttons; a text
// wider than the screen wraps, and one too long for it scrolls up and down inside the box; a
// text that fits shows whole, without bars.
TEST(MsgBox, FitsTheScreenWhateverItsText) {
    struct Case {
        const char* name;
        // Number of text lines, each ending in CRLF.
        int lines;
        int width;  // characters a line
        bool vertical;  // scroll bar
    };
    // "long" overflows the screen in height, "wide" must wrap but still fits, and "long and wide"
    // does both.
    for (const Case& c : {Case{"short", 3, 40, false}, Case{"long", 600, 20, true}, Case{"wide", 2, 800, false},
                          Case{"long and wide", 3000, 600, true}}) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int i = 0; i < c.lines; ++i) {
            std::string line = "Line " + std::to_string(i + 1) + " ";
            line += std::string(std::max<int>(0, c.width - int(line.size())), 'x');
            // Every line, the last included, ends with CRLF, so the shown text has exactly c.lines
            // newlines, as the later count checks.
            text += line + "\r\n";
        }
        plat::MessageBoxRequest r;
        r.text = text;
        r.buttons = plat::vbYesNo;
        r.icon = plat::vbQuestion;
        plat::MsgBoxDialog box(r);
        box.show();
        // Lets the show, layout and resize events run before any geometry is measured.
        QApplication::processEvents();
        const QRect room = box.screen()->availableGeometry();
        // frameGeometry includes the window frame, so the whole window, title bar too, must lie
        // inside the screen's available area.
        EXPECT_TRUE(room.contains(box.frameGeometry())) << box.frameGeometry().width() << "x" << box.frameGeometry().height();
        for (QPushButton* b : box.buttons()) {
            EXPECT_TRUE(b->isVisible());
            // Each button's rectangle is mapped to screen coordinates, so a button pushed off the
            // bottom by a long text fails here.
            EXPECT_TRUE(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
        }
        auto* area = box.findChild<QScrollArea*>("scrText");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.vertical);
        // The horizontal bar must never show, since wrapping has to absorb any line width.
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        auto* label = box.findChild<QTextEdit*>("lblText");
        EXPECT_EQ(label->toPlainText().count(QLatin1Char('\n')), c.lines);
        // The text widget is never wider than the viewport it scrolls in, which is why no
        // horizontal bar is needed.
        EXPECT_LE(label->width(), area->viewport()->width());
        if (!c.vertical) {
            // The whole text height has to fit only when no vertical bar is expected.
            EXPECT_GE(area->viewport()->height(), label->height());
        }
        // The end of the text can be scrolled to.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // Lets the scroll take effect before the visible region is computed.
        QApplication::processEvents();
        // The viewport's rectangle expressed in the label's coordinates, i.e. the part of the
        // label now in view.
        const QRect seen(label->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
        // The label's bottom-right pixel lies in view, so the last line can be reached.
        EXPECT_TRUE(seen.contains(QPoint(label->width() - 1, label->height() - 1)));
    }
}

// The longest messages the program gives, with a path as deep as a user's data folder can
// lie, on the two screens an operator has: the text wraps at its words (a path where it must)
// and shows whole, without a scroll bar, inside the box, and the box inside the screen.
TEST(MsgBox, TheLongestMessagesShowWholeOnEveryScreen) {
    // The path contains spaces of its own, so a wrap at one of them counts as a break at a space,
    // not inside the path.
    const std::string deep = "/home/calibration-operator/.local/share/Skellmar/CalibrationStand/Annual calibration "
                             "2026/Dynatest 8002-241/Reference trials/second set/";
    // A 190-letter name cannot fit on one line, so that case forces a break inside a word, which
    // is allowed only within the path.
    const std::string longName(190, 'L');
    struct Case {
        const char* name;
        std::string text;
        std::string path;  // the one place a line may break inside a word
    };
    const std::vector<Case> cases = {
        {"extra values", "The FWD file " + deep + "Reference1.F25 has 9 values for drop 7, but the load and the deflections "
                         "of its 7 sensors are 8. A decimal comma or an extra value gives a sensor another one's "
                         "deflection. The trial is not counted; choose a file with one value for each.",
         deep + "Reference1.F25"},
        {"lines of their own", "Unable to create PDDX file:\r\n" + deep + "Reference1cvt.DDX\r\n\r\nPermission denied",
         deep + "Reference1cvt.DDX"},
        {"a name longer than a line", "The operation could not be finished:\r\n\r\nThe file " + deep + longName +
                                      ".F25 could not be read: No such file or directory\r\n\r\nNothing more of it has "
                                      "been done; the program goes on.",
         deep + longName + ".F25"},
    };
    // Both screen sizes get an offscreen screen and a parent window set 40 pixels inside its
    // available area, and every box is opened over that window.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        QScreen* screen = skmtest::OffscreenScreen(size);
        QWidget window;
        window.setScreen(screen);
        window.setGeometry(screen->availableGeometry().adjusted(40, 40, -40, -40));
        window.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            plat::MessageBoxRequest r;
            r.text = c.text;
            r.icon = plat::vbCritical;
            r.buttons = plat::vbOKCancel;
            // Passing the window as parent is what places the box on that screen, which the next
            // check confirms.
            plat::MsgBoxDialog box(r, &window);
            box.show();
            QApplication::processEvents();
            EXPECT_EQ(box.screen(), screen);
            EXPECT_TRUE(screen->availableGeometry().contains(box.frameGeometry()))
                << box.frameGeometry().x() << "," << box.frameGeometry().y() << " " << box.frameGeometry().width() << "x"
                << box.frameGeometry().height();
            auto* area = box.findChild<QScrollArea*>("scrText");
            auto* text = box.findChild<QTextEdit*>("lblText");
            ASSERT_NE(area, nullptr);
            ASSERT_NE(text, nullptr);
            // Neither bar may show: these texts must fit whole after wrapping.
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            // The whole text is in view, inside the box.
            EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size())
                            .contains(QRect(text->mapTo(area->viewport(), QPoint(0, 0)), text->size())));
            // The text widget must also lie inside the box's own rectangle, not merely inside the
            // scroll area.
            EXPECT_TRUE(box.rect().contains(QRect(text->mapTo(&box, QPoint(0, 0)), text->size())));
            const QString shown = text->toPlainText();
            // displayToQString converts the path the way the box converts its text, so indexOf can
            // find it in the shown text.
            const QString path = plat::displayToQString(c.path);
            const qsizetype pathAt = shown.indexOf(path);
            ASSERT_GE(pathAt, 0);
            int lines = 0;
            QTextDocument* document = text->document();
            // Walks every paragraph block and each of its laid-out lines, counting them all in
            // lines.
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    ++lines;
                    // No laid-out line is wider than the text widget, so nothing runs past its
                    // right edge.
                    EXPECT_LE(line.naturalTextWidth(), text->width()) << "line " << lines;
                    // The last line of a block ends where the paragraph ends, not at a wrap, so
                    // its end is not checked.
                    if (i + 1 == layout->lineCount()) continue;
                    // A line ends at a space, or inside the path.
                    const qsizetype end = block.position() + line.textStart() + line.textLength();
                    // A wrap between words leaves the space as the last character of the line it
                    // ends.
                    const bool atSpace = shown.at(end - 1) == QLatin1Char(' ');
                    // Strictly inside the path: a break exactly at its first or last character
                    // does not count as one inside the path.
                    const bool inPath = end > pathAt && end < pathAt + path.size();
                    EXPECT_TRUE(atSpace || inPath) << "line " << lines << " ends at \"" << shown.mid(end - 10, 10).toStdString() << "\"";
                }
            }
            // The widget is at least as tall as the laid-out document, so no wrapped line is cut
            // off.
            EXPECT_GE(text->height(), int(document->size().height()));
            // The "extra values" text is a single paragraph, so more than two lines there can only
            // come from wrapping.
            EXPECT_GT(lines, 2);
            // The picture is named from the case and the screen, e.g.
            // lines_of_their_own_1024x768.png, with spaces turned into underscores.
            const QString picture = skmtest::ScreenshotFolder() + QStringLiteral("/%1_%2x%3.png")
                                                                      .arg(QString::fromLatin1(c.name).replace(' ', '_'))
                                                                      .arg(size.width())
                                                                      .arg(size.height());
            EXPECT_TRUE(box.grab().save(picture));
        }
    }
}

TEST(MsgBoxService, ReturnsTheClickedButton) {
    plat::QtMessageBoxService service;
    plat::MessageBoxRequest r;
    r.buttons = plat::vbYesNoCancel;
    whenModal([](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>("cmdNo"), Qt::LeftButton); });
    // show() blocks in the modal loop. whenModal clicks No from inside that loop, and the clicked
    // button's constant is returned.
    EXPECT_EQ(service.show(r), plat::vbNo);
}

// A box asked for by a worker thread is shown by the window thread, which answers it while
// the worker waits.
TEST(MsgBoxService, ABoxAskedOffTheWindowThreadIsShownByTheWindowThread) {
    plat::QtMessageBoxService service;
    plat::MessageBoxRequest r;
    r.text = "unknown file type";
    r.buttons = plat::vbYesNo;
    QThread* shownBy = nullptr;
    // Polls every 5 ms from the window thread for a modal widget, because the box appears only
    // once the window thread takes up the worker's request.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        poll.stop();
        // Records the owning thread before the click destroys the box.
        shownBy = modal->thread();
        QTest::mouseClick(modal->findChild<QPushButton*>("cmdNo"), Qt::LeftButton);
    });
    poll.start();
    std::atomic<int> answer{0};
    // The worker blocks inside show() until the box is answered; answer is atomic because both
    // threads touch it.
    std::thread worker([&] { answer = service.show(r); });
    QElapsedTimer waited;
    waited.start();
    while (answer == 0 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, plat::vbNo);
    // The box must belong to the application's main thread, not to the worker.
    EXPECT_EQ(shownBy, QApplication::instance()->thread());
}

TEST(MsgBoxService, EnterTakesTheDefaultButton) {
    plat::QtMessageBoxService service;
    plat::MessageBoxRequest r;
    r.buttons = plat::vbYesNo;
    r.defaultButton = plat::vbDefaultButton2;
    // Return presses the default button, here the second one, No.
    whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(service.show(r), plat::vbNo);
}

// ---- Input box -------------------------------------------------------------------------------

TEST(InputBox, OfferTheDefaultAndReturnTheTypedText) {
    plat::QtInputBoxService service;
    plat::InputBoxRequest r;
    r.prompt = "Enter the operator's name";
    r.title = "Operator";
    r.defaultText = "J. Doe";
    whenModal([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "Operator");
        EXPECT_EQ(box->findChild<QLabel*>("lblPrompt")->text(), "Enter the operator's name");
        auto* input = box->findChild<QLineEdit*>("txtInput");
        EXPECT_EQ(input->text(), "J. Doe");
        input->clear();
        // Types the new text key by key into the cleared line edit, replacing the offered default.
        QTest::keyClicks(input, "M. Roe");
        QTest::mouseClick(box->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    // ask returns the typed text, not the default it offered.
    EXPECT_EQ(service.ask(r), std::optional<std::string>("M. Roe"));
}

TEST(InputBox, CancelGivesNoText) {
    plat::QtInputBoxService service;
    whenModal([](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); });
    // Cancel gives nullopt even though the request offers a default text.
    EXPECT_EQ(service.ask(plat::InputBoxRequest{"Prompt", "Title", "x"}), std::nullopt);
}

// ---- File dialogs ------------------------------------------------------------------------------

struct FilterCase {
    // Windows-style filter: pairs of name and pattern separated by pipes.
    const char* filter;
    // Qt name filters expected from it, one per complete pair.
    QStringList qt;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << "\"" << c.filter << "\""; }

using FileFilters = skmtest::Rows;

// qtNameFilters is a pure conversion, checked without opening any dialog.
TEST_P(FileFilters, BecomeQtNameFilters) { EXPECT_EQ(plat::qtNameFilters(skmtest::caseOf<FilterCase>().filter), skmtest::caseOf<FilterCase>().qt); }

// Each pair becomes "name (pattern)" and semicolons between patterns become spaces. A name with no
// pattern after it is dropped, so "A|*.a|B" keeps only A, and an empty string gives no filters.
const FilterCase kFileFiltersCases[] = {FilterCase{"FWD Cal. Center Files|*.ini", {"FWD Cal. Center Files (*.ini)"}},
                    FilterCase{"PDDX Files|*.ddx|All Files|*.*", {"PDDX Files (*.ddx)", "All Files (*.*)"}},
                    FilterCase{"Dynatest|*.fwd;*.F25", {"Dynatest (*.fwd *.F25)"}},
                    FilterCase{"", {}},
                    FilterCase{"Name without pattern", {}},
                    FilterCase{"A|*.a|B", {"A (*.a)"}}};

INSTANTIATE_TEST_SUITE_P(Strings, FileFilters, skmtest::rowsOf(kFileFiltersCases));

TEST(FileDialog, OpenReturnsTheChosenFileAndCancelReturnsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("OrvaneCenterConfig.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file is enough for mustExist to accept the preselected name.
    f.close();
    plat::QtFileDialogService service;
    plat::FileDialogRequest r;
    r.title = "Open center configuration";
    r.filter = "FWD Cal. Center Files|*.ini";
    r.initialDir = dir.path().toStdString();
    r.fileName = "OrvaneCenterConfig.ini";
    r.mustExist = true;
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Open center configuration");
        // invokeMethod calls the dialog's accept slot by name, accepting the preselected file as
        // if OK were pressed.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The full path of the preselected file in the initial folder is returned.
    EXPECT_EQ(service.open(r), std::optional<std::string>(file.toStdString()));
    whenModal([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
    // Rejecting the dialog gives nullopt.
    EXPECT_EQ(service.open(r), std::nullopt);
}

TEST(FileDialog, SaveOffersTheChosenFilterAndAddsTheDefaultExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    plat::QtFileDialogService service;
    plat::FileDialogRequest r;
    r.title = "Save PDDX file";
    r.filter = "All Files|*.*|PDDX Files|*.ddx";
    // filterIndex is one-based: 2 selects the second filter, PDDX, as the check inside the dialog
    // confirms.
    r.filterIndex = 2;
    r.initialDir = dir.path().toStdString();
    r.fileName = "Result";
    // "Result" has no extension, so the default extension is added to the returned path.
    r.defaultExt = ".ddx";
    whenModal([](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "Save PDDX file");
        EXPECT_EQ(fd->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(fd->nameFilters(), (QStringList{"All Files (*.*)", "PDDX Files (*.ddx)"}));
        EXPECT_EQ(fd->selectedNameFilter(), "PDDX Files (*.ddx)");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(service.save(r), std::optional<std::string>(dir.filePath("Result.ddx").toStdString()));
    whenModal([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
    EXPECT_EQ(service.save(r), std::nullopt);
}

// The open dialog offers the files of a filter's extensions in any case (*.F25 offers run.f25).
TEST(FileDialog, FiltersMatchExtensionsWithoutRegardToCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two files have the filter's extension in different cases, and a third does not match at all.
    for (const char* name : {"run.f25", "RUN2.F25", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    plat::QtFileDialogService service;
    plat::FileDialogRequest r;
    r.title = "Open Dynatest F25 File";
    r.filter = "Input Data Files|*.F25";
    r.initialDir = dir.path().toStdString();
    r.mustExist = true;
    QStringList shown;
    whenModal([&shown](QWidget* dialog) {
        auto* view = dialog->findChild<QAbstractItemView*>("listView");
        ASSERT_NE(view, nullptr);
        // The dialog's model fills its rows asynchronously, so the test waits up to 5 s for both
        // matching files to appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000));
        // A short extra wait lets any later row arrive, so a wrongly offered notes.txt would be
        // counted too.
        QTest::qWait(50);
        for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
            shown << view->model()->index(i, 0, view->rootIndex()).data().toString();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    service.open(r);
    shown.sort();
    // notes.txt is absent. The case-sensitive default sort puts "RUN2.F25" before "run.f25"
    // because uppercase letters sort before lowercase.
    EXPECT_EQ(shown, (QStringList{"RUN2.F25", "run.f25"}));
}

TEST(FolderPicker, ReturnsTheChosenFolderAndCancelReturnsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder name contains a space, and the picker must return it unchanged.
    ASSERT_TRUE(QDir(dir.path()).mkpath("FWD Data"));
    const QString folder = dir.filePath("FWD Data");
    plat::QtFolderPickerService service;
    whenModal([](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "Select the FWD data folder");
        // Directory mode makes the dialog choose folders rather than files.
        EXPECT_EQ(fd->fileMode(), QFileDialog::Directory);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Accepting at the initial folder returns exactly that folder's path.
    EXPECT_EQ(service.pick("Select the FWD data folder", folder.toStdString()),
              std::optional<std::string>(folder.toStdString()));
    whenModal([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
    EXPECT_EQ(service.pick("Select the FWD data folder", folder.toStdString()), std::nullopt);
}

// Folders and file names with letters outside ASCII come back as the file system's bytes,
// so that the chosen file opens; the folder and name given to the dialog are taken the same way.
struct NonAsciiCase {
    const char* what;
    // A UTF-8 literal, joined onto the temporary path as raw bytes.
    const char* folder;  // UTF-8, as the file system names it
    const char* file;
};

using NonAsciiDialog = skmtest::Rows;

TEST_P(NonAsciiDialog, ChosenPathIsTheFileSystemsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is built from the UTF-8 bytes, so folder.string() holds the file system's own name.
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / skmtest::caseOf<NonAsciiCase>().folder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / skmtest::caseOf<NonAsciiCase>().file;
    // Writing one character creates the file that mustExist requires.
    std::ofstream(file) << "x";

    plat::FileDialogRequest r;
    r.title = "Open";
    r.filter = "All Files|*.*";
    r.initialDir = folder.string();
    r.fileName = skmtest::caseOf<NonAsciiCase>().file;
    r.mustExist = true;
    QString shownFolder;
    whenModal([&shownFolder](QWidget* dialog) {
        // Records the folder the dialog opened in, to prove that the non-ASCII initialDir was
        // understood.
        shownFolder = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<std::string> opened = plat::QtFileDialogService().open(r);
    EXPECT_EQ(shownFolder, QString::fromStdString(folder.string()));
    // The returned path must be the same bytes as the file system name, which the exists check
    // below confirms opens.
    ASSERT_EQ(opened, std::optional<std::string>(file.string()));
    EXPECT_TRUE(std::filesystem::exists(*opened));

    // The save case names a file that does not exist yet, so mustExist is turned off.
    r.mustExist = false;
    r.fileName = std::string("Neu-") + skmtest::caseOf<NonAsciiCase>().file;
    whenModal([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
    const std::optional<std::string> saved = plat::QtFileDialogService().save(r);
    ASSERT_EQ(saved, std::optional<std::string>((folder / r.fileName).string()));
    // Writing to the returned path creates the file where expected, proving the path names a real
    // place.
    std::ofstream(*saved) << "y";
    EXPECT_TRUE(std::filesystem::exists(folder / r.fileName));

    whenModal([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
    // The folder picker returns the non-ASCII folder byte for byte as well.
    EXPECT_EQ(plat::QtFolderPickerService().pick("Select", folder.string()), std::optional<std::string>(folder.string()));

    // A path through a text box stays the file system's name.
    QLineEdit box;
    box.setText(plat::pathToQString(file.string()));
    EXPECT_EQ(box.text(), QString::fromStdString(file.string()));
    // pathToQString and pathFromQString round-trip through a QLineEdit without changing the bytes.
    EXPECT_EQ(plat::pathFromQString(box.text()), file.string());
}

const NonAsciiCase kNonAsciiDialogCases[] = {NonAsciiCase{"Umlauts", "Prüfung", "Lauf1.F25"},
                    NonAsciiCase{"AccentedFile", "Mesures été", "Essai-ñ.F25"},
                    NonAsciiCase{"OutsideTheCodePage", "Испытание", "Прогон ☃.ddx"}};

// The name generator uses each row's what field as the test name, e.g. .../OutsideTheCodePage.
INSTANTIATE_TEST_SUITE_P(Names, NonAsciiDialog, skmtest::rowsOf(kNonAsciiDialogCases), 
                         [](const testing::TestParamInfo<skmtest::CaseRow>& i) {
                             return std::string(skmtest::caseOf<NonAsciiCase>(i).what);
                         });

// ---- Help viewer -------------------------------------------------------------------------------

class HelpViewerTest : public testing::Test {
protected:
    // A temporary root, deleted with the fixture, that holds the help folder.
    QTemporaryDir root;
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The help folder contains a contents page and the topic page for context 100.
        ASSERT_TRUE(QDir(root.path()).mkpath("SkellmarHelp"));
        write("SkellmarHelp/index.html", "<html><body><h1>Contents</h1></body></html>");
        write("SkellmarHelp/100.html", "<html><body><h1>About Skellmar</h1></body></html>");
    }
    // Writes one HTML file under root; its ASSERT returns only from this helper, and the test
    // itself goes on.
    void write(const char* name, const char* html) {
        QFile f(QDir(root.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
};

TEST_F(HelpViewerTest, ShowsTheTopicOfAContext) {
    // The second argument lists root, the folder where SkellmarHelp is found; no default help file
    // is given.
    plat::QtHelpService help("", {root.path()});
    // The help file is matched by its base name in any case, and context 100 opens 100.html.
    help.showContext("C:\\Program Files\\Skellmar\\skellmarhelp.HLP", 100);  // any case, Windows separators
    ASSERT_NE(help.viewer(), nullptr);
    EXPECT_TRUE(help.viewer()->isVisible());
    EXPECT_TRUE(help.viewer()->currentPage().endsWith("SkellmarHelp/100.html"));
    // A topic that is found shows no note.
    EXPECT_EQ(help.viewer()->note(), "");
}

TEST_F(HelpViewerTest, UnknownTopicShowsTheContentsWithANote) {
    plat::QtHelpService help("/opt/skellmar/SkellmarHelp.hlp", {root.path()});
    // An empty help file name falls back to the one given to the constructor.
    help.showContext("", 10300);  // the default help file
    EXPECT_TRUE(help.viewer()->currentPage().endsWith("SkellmarHelp/index.html"));
    // An unknown context shows index.html and a note naming the missing number.
    EXPECT_EQ(help.viewer()->note(), "There is no help topic 10300; the contents are shown.");
    // Showing the contents clears the earlier note.
    help.showContents("");
    EXPECT_TRUE(help.viewer()->currentPage().endsWith("SkellmarHelp/index.html"));
    EXPECT_EQ(help.viewer()->note(), "");
}

TEST_F(HelpViewerTest, MissingHelpFileIsReported) {
    plat::QtHelpService help("", {root.path()});
    // No folder under root matches this help file, so no page is shown.
    help.showContents("/opt/skellmar/VelkornHelp.hlp");
    EXPECT_EQ(help.viewer()->currentPage(), "");
    EXPECT_EQ(help.viewer()->note(), "The help file /opt/skellmar/VelkornHelp.hlp was not found.");
    // a path is shown as it is, never as markup
    EXPECT_EQ(help.viewer()->findChild<QLabel*>("lblNote")->textFormat(), Qt::PlainText);
}

// ---- Printer -------------------------------------------------------------------------------------

namespace {
// Counts page objects by their "/Type /Page" keys. at+11 is the character just after that
// 11-character key, so "/Type /Pages" tree nodes are skipped, and the search resumes at at+1.
int countPdfPages(const QByteArray& pdf) {
    int n = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++n;
    return n;
}
}  // namespace

TEST(PdfPrinter, WritesOnePdfPagePerPageOfTheJob) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("report.pdf").toStdString();
    auto printer = plat::QtPrinterService::pdfFile(path);
    plat::PrintJob job;
    job.title = "Load Cell Report";
    // Two pages of text lines; each must become one PDF page.
    job.pages = {{"Load Cell Calibration", "Trial 1"}, {"Page two"}};
    printer.print(job);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(countPdfPages(pdf), 2);
    // nothing but the target is left in the folder
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

// The page's width and height from the first page box of a PDF; {0, 0} when there is none.
std::pair<double, double> pdfPageSize(const QByteArray& pdf) {
    // Captures the four MediaBox numbers x0, y0, x1 and y1; fromLatin1 maps each byte to one
    // character, so binary streams cannot break the search.
    const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) return {0, 0};
    // Width is x1 - x0 and height is y1 - y0, e.g. [0 0 600 800] gives 600 by 800, which is
    // portrait.
    return {m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble()};
}

TEST(PdfPrinter, PrintsInTheJobsOrientation) {
    for (const bool portrait : {true, false}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        QTemporaryDir dir;
        const std::string path = dir.filePath("report.pdf").toStdString();
        auto printer = plat::QtPrinterService::pdfFile(path);
        plat::PrintJob job;
        job.portrait = portrait;
        job.pages = {{"Load Cell Calibration"}};
        printer.print(job);
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto [width, height] = pdfPageSize(f.readAll());
        // A width above zero shows that a MediaBox was found before the orientation is compared.
        ASSERT_GT(width, 0) << portrait;
        if (portrait)
            EXPECT_LT(width, height);
        else
            EXPECT_GT(width, height);
    }
}

TEST(PdfPrinter, UnwritableFolderIsAnError) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the PDF cannot be written.
    const std::string path = dir.filePath("missing-folder/report.pdf").toStdString();
    auto printer = plat::QtPrinterService::pdfFile(path);
    EXPECT_THROW(printer.print(plat::PrintJob{}), std::runtime_error);
    // A failed print leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- Colour numbers --------------------------------------------------------------------------------

struct ColourCase {
    std::uint32_t number;
    QColor colour;
};

// Prints the number in hex after &H, e.g. &H80c0ff; std::dec restores the stream's base for later
// output.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "&H" << std::hex << c.number << std::dec; }

using ColourNumbers = skmtest::Rows;

TEST_P(ColourNumbers, BecomeQColor) { EXPECT_EQ(plat::basicColor(skmtest::caseOf<ColourCase>().number), skmtest::caseOf<ColourCase>().colour); }

// The number's low byte is red, the next is green and the third is blue: 0x80C0FF gives red 0xFF,
// green 0xC0 and blue 0x80, i.e. (255, 192, 128).
const ColourCase kColourNumbersCases[] = {ColourCase{0x0000FF, QColor(255, 0, 0)},
                                         ColourCase{0x00FF00, QColor(0, 255, 0)},
                                         ColourCase{0xFF0000, QColor(0, 0, 255)},
                                         ColourCase{0xFFFF80, QColor(128, 255, 255)},   // light cyan
                                         ColourCase{0x80C0FF, QColor(255, 192, 128)},   // light orange
                                         ColourCase{0x80FFFF, QColor(255, 255, 128)},   // light yellow
                                         ColourCase{0x000000, QColor(0, 0, 0)},
                                         ColourCase{0xFFFFFF, QColor(255, 255, 255)}};

INSTANTIATE_TEST_SUITE_P(Values, ColourNumbers, skmtest::rowsOf(kColourNumbersCases));

TEST(ColourNumbersSystem, FollowThePalette) {
    // The window background is what text boxes and grid cells are drawn on, not the grey of
    // forms (that is the button face).
    EXPECT_EQ(plat::basicColor(0x80000005), QApplication::palette().color(QPalette::Base));
    // The high bit marks a system colour that is read from the application palette; 0x8000000F
    // maps to the button face.
    EXPECT_EQ(plat::basicColor(0x8000000F), QApplication::palette().color(QPalette::Button));
    // 0x80000008 maps to the palette's text colour.
    EXPECT_EQ(plat::basicColor(0x80000008), QApplication::palette().color(QPalette::Text));
}

TEST(ColourNumbersSystem, BackColorRoundTrips) {
    QLabel label;
    // A plain number sets the label's Window colour, decoded as in the table above.
    plat::setBackColor(&label, 0x80C0FF);
    EXPECT_EQ(plat::backColor(&label), 0x80C0FFu);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 192, 128));
    plat::setBackColor(&label, 0x80000005);
    // The system number is returned as given, not the colour it resolved to.
    EXPECT_EQ(plat::backColor(&label), 0x80000005u);  // a system colour stays a system colour
    QPushButton fresh;
    const QColor face = fresh.palette().color(QPalette::Button);
    EXPECT_EQ(plat::backColor(&fresh),
              std::uint32_t(face.red()) | (std::uint32_t(face.green()) << 8) | (std::uint32_t(face.blue()) << 16));
}

namespace {

// The Qt timer ticks from the event loop while enabled and not after; the fake ticks only
// by hand and only while enabled.
TEST(TimerService, QtTimerTicksWhileEnabledAndFakeByHand) {
    plat::QtTimerService service;
    // Qt timers are created disabled and run the handler set on them.
    auto timer = service.create("TimerDrop");
    int ticks = 0;
    timer->setHandler([&] { ++ticks; });
    timer->setInterval(1);
    EXPECT_EQ(timer->interval(), 1);
    EXPECT_FALSE(timer->enabled());
    timer->setEnabled(true);
    // Processes events for up to 2 s until at least three 1 ms ticks have run.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 2000);
    timer->setEnabled(false);
    const int stopped = ticks;
    // Events keep running during the wait, so any tick after disabling would raise the count.
    QTest::qWait(20);
    EXPECT_EQ(ticks, stopped);

    // The fakes are installed only now, so CreateTimer below returns a fake registered by name.
    plat::ScopedFakeSeams fakes;
    auto fake = plat::CreateTimer("TimerAccel");
    int fakeTicks = 0;
    fake->setHandler([&] { ++fakeTicks; });
    // tick returns false and runs nothing while the timer is disabled.
    EXPECT_FALSE(fakes.timers.tick("TimerAccel")) << "disabled";
    fake->setEnabled(true);
    EXPECT_TRUE(fakes.timers.tick("TimerAccel"));
    // A name with no registered timer also gives false.
    EXPECT_FALSE(fakes.timers.tick("TimerDrop")) << "no such timer";
    EXPECT_EQ(fakeTicks, 1);
    fake.reset();
    // Destroying the timer removes it from the fake registry.
    EXPECT_EQ(fakes.timers.find("TimerAccel"), nullptr) << "a timer gone is forgotten";
}

// A page picture fills one sheet in the job's orientation, its proportions kept.
TEST(Printer, PrintsOnePicturePerJob) {
    QTemporaryDir dir;
    const std::string pdf = (dir.path() + QStringLiteral("/page.pdf")).toStdString();
    plat::PrintJob job;
    job.title = "Collect Drop Data";
    job.portrait = false;
    // A 2-by-1 picture needs exactly two pixels, and has them.
    job.image = plat::PrintImage{2, 1, {0xFFFF0000u, 0xFF00FF00u}};
    plat::QtPrinterService::pdfFile(pdf).print(job);
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    // A 2-by-2 picture needs four pixels; one makes print throw.
    job.image = plat::PrintImage{2, 2, {0xFFFF0000u}};  // fewer pixels than the size says
    EXPECT_THROW(plat::QtPrinterService::pdfFile(pdf).print(job), std::runtime_error);
}

}  // namespace

TEST(PdfPrinter, PrintsAPageImageOnOneLandscapeSheet) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("plot.pdf").toStdString();
    auto printer = plat::QtPrinterService::pdfFile(path);
    plat::PrintJob job;
    job.title = "Relative Calibration Plot";
    job.portrait = false;
    // 40 times 30 pixels, 1200 in all, of a single colour.
    job.image = plat::PrintImage{40, 30, std::vector<std::uint32_t>(40 * 30, 0xFF2040C0u)};
    printer.print(job);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(countPdfPages(pdf), 1);
    const auto [w, h] = pdfPageSize(pdf);
    // A landscape job gives a page wider than it is tall.
    EXPECT_GT(w, h);
    // An image whose pixels do not match its size is refused.
    job.image->pixels.pop_back();
    EXPECT_THROW(printer.print(job), std::runtime_error);
}

TEST(QtSeams, TheProgramBeepsThroughTheSystemBellAndKeepsWhatWasAsked) {
    plat::ScopedFakeSeams fakes;  // the defaults come back when the test ends
    // Replaces the fakes with the Qt services, naming help.hlp as the help file.
    plat::installQtSeams("help.hlp");
    // The cast confirms that the installed beep is the Qt one, whose record can then be read.
    auto* bell = dynamic_cast<plat::QtBeepService*>(plat::seams().beep.get());
    ASSERT_NE(bell, nullptr);
    plat::seams().beep->beep(330, 300);
    // The service keeps the frequency and duration it was asked for, so the call can be checked.
    EXPECT_EQ(bell->lastFrequency(), 330);
    EXPECT_EQ(bell->lastDuration(), 300);
}
