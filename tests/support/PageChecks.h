#pragma once
// What an operator sees of a page, checked on the page as it stands: captions and texts
// that fit their controls, controls that are not covered by a sibling drawn above them,
// frames opened over other controls that paint their own background, and colours that are
// drawn as the page set them. Each check returns one line per fault, empty when none.
#include "platform/qt/Colors.h"
#include "platform/qt/PathBox.h"
#include "shell/qt/CommandButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace skmtest {

// Where the mouse clicks a button: a check box or option button takes a click on its box or
// its caption only, not on the empty rest of its width.
QPoint ClickPoint(QAbstractButton* b);

std::string nameOf(const QWidget* w);

// Why a control's caption does not fit it; empty when it does. Labels, buttons, frame
// titles, check boxes and option buttons, and the headings and cells of tables.
QString CaptionMisfit(QWidget* w);

// The last part of an absolute path with the slash before it ("/Relative1.F25",
// "/InterimCal20261214/"); empty for a text that is no such path.
QString PathEnd(const QString& text);

// Why what a control shows besides its caption does not show whole; empty when it does:
// the text of a one-line box (its placeholder when it is empty; of a path, the end it shows)
// and of a drop-down list's choice fit the box, and a label's access key is drawn as one (the label has a control to
// go to), never as a literal "&".
QString TextMisfit(QWidget* w);

// The controls an operator uses (buttons, boxes, lists, tables), as opposed to labels,
// frames and pictures.
bool IsOperated(const QWidget* w);

// Every visible, enabled control under `root` that the widget drawn at its middle does not
// belong to, unless that widget lies in one of `overFrames` (frames a page opens over other
// controls on purpose; their opacity is checked apart) or in another window of a workspace.
std::vector<std::string> CoveredControls(QWidget* root, const std::set<QString>& overFrames);

// Whether two drawn colours are the same to the eye: the styles shade faces and frames a
// little (a button's gradient, a frame's panel), never by `tolerance` or more in a channel.
bool SameColour(QColor a, QColor b, int tolerance);

// The share of the pixels of `area` (in the image's coordinates) drawn in `colour`.
double ShareInColour(const QImage& shot, const QRect& area, const QColor& colour, int tolerance,
                     const std::function<bool(QPoint)>& skip = {});

// A frame opened over other controls paints all of its own area: the window shows there
// what the frame draws by itself (its background, its border and title, its controls) and
// nothing of what it covers.
std::string FrameOpacity(const QImage& shot, QWidget* frame);

// Every visible control under `root` whose background colour the page set (a colour number,
// system colours included) is drawn in that colour over a fair part of it; and every table
// cell given a background is drawn in it.
std::vector<std::string> ColoursNotDrawn(const QImage& shot, QWidget* root);

// What an operator reads or uses on a window: the menu bar and the controls while they are
// enabled, every text box (prompts and results, read-only or disabled too) and every label
// that shows text; each only where it is drawn on top (not the pages behind the front one).
std::vector<QWidget*> ReadOrUsed(QWidget* window);

// The program's other top-level windows that show beside `window` (not its menus or tool
// tips).
std::vector<QWidget*> OtherWindows(const QWidget* window);

// Every other top-level window of the program (not a menu or tool tip) that lies over what
// an operator reads or uses on `window`, as "<title> covers <control>".
std::vector<std::string> CoveredByOtherWindows(QWidget* window);

// The rectangle in which a label draws its text.
QRect LabelTextRect(const QLabel* l);

// Every label under `root` whose text another control cuts: a sibling drawn above it over
// its text (but for the frames in `overFrames`, opened over the page on purpose), or the
// text of a sibling label over its text. The text's room is taken from the top of its
// capital letters, so that a line above may come down into the blank above them.
std::vector<std::string> OverlappingLabels(QWidget* root, const std::set<QString>& overFrames = {});

}  // namespace skmtest
