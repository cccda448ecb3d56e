/*
 * Builds the search panel's controls and links them both ways with the search routines. User input
 * arrives through the connections and the event filter; what would change a criterion is held back
 * while a run has the window, and the rest is passed to a search routine together with this
 * object. The routines then read and write the controls through the methods here, which do not
 * report such writes as user input. Three command buttons are kept in the main window's cBtn array
 * and run through its RunCommand. Places are given in twips.
 */
#include "mainwindow/forms/search_panel_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "commands/command_dispatch.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/forms/search_panel_results.h"
#include "mainwindow/search_panel.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/desktop_opener.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/quiet_combo.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/labelled_box.h"

namespace {

constexpr float kLabelHeight = 195;
constexpr float kBoxSize = 195;
constexpr float kComboHeight = 315;
// The design's top of the panel buttons, which the lowest controls keep
// their distance to.
constexpr float kDesignButtonTop = 5910;
constexpr float kResultsTop = 3285;
// One row of the found files, 13 pixels at 15 twips to the pixel. PlaceLowerControls sizes the
// list in these steps.
constexpr float kRowTwips = 195;
// The largest-side box and its caption: far enough right of the least side's
// that "Minimum" and "Maximum" read as two words.
constexpr float kMaximumLeft = 7710;

// The first number is the label's slot in eD6Lgd. There is no label 8, so that slot is not filled
// here, and code that walks or addresses the labels by number has to test for null.
constexpr LabelPlace kLabels[] = {
    {0, "5801", "Search drive and folder", 150, 60, 2800},
    {1, "5802", "Search files", 150, 1530, 3885},
    {2, "5803", "Found files", 150, 3045, 3885},
    {3, "5815", "Patterns orientation", 4335, 1530, 3870},
    {4, "581A", "Patterns size", 4320, 2220, 2300},
    {5, "5820*", "Minimum", 6720, 2220, 800},
    {6, "5821*", "Maximum", kMaximumLeft, 2220, 800},
    {7, "5823", "Files name", 4320, 2925, 3885},
    {9, "5832", "Files date", 4320, 4740, 2000},
    {10, "5839*", "Month", 6435, 4725, 900},
    {11, "583A*", "Year", 7350, 4725, 900},
};

// A check box here is two widgets, a bare box and a separate label beside it, so each has its own
// place. The tag given here goes to the label.
struct BoxPlace {
  int index;
  const char* tag;
  const char* caption;
  float left;
  float top;
  float label_left;
  float label_top;
  float label_width;
};
// The index decides how Connect treats the box: 0 arranges the files already found, 1 to 3 are
// criteria of the search.
constexpr BoxPlace kBoxes[] = {
    {0, "580C", "&Group by type", 2250, 5040, 2520, 5040, 1515},
    {1, "580D", "&Search in archives ", 150, 2790, 420, 2790, 3615},
    {2, "5822", "&Search in this drive and folder too", 4320, 45, 4590, 60, 3615},
    {3, "583C", "&Quick search", 4320, 5445, 4590, 5445, 3615},
};

struct ListPlace {
  SearchList list;
  const char* name;
  float left;
  float top;
  float width;
};
// This table creates the combo boxes and is walked again in Connect. A list without a row here
// would have neither a control nor a handler.
constexpr ListPlace kLists[] = {
    {SearchList::kOrder, "cD6Srt", 150, 4995, 1950},
    {SearchList::kOrientation, "cD6Ori", 4320, 1770, 2250},
    {SearchList::kSize, "cD6Siz", 4320, 2475, 2250},
    {SearchList::kName, "cD6Nam", 4320, 3165, 3885},
    {SearchList::kDateMode, "cD6Dat(0)", 4320, 4980, 1950},
    {SearchList::kMonth, "cD6Dat(1)", 6435, 4980, 750},
    {SearchList::kYear, "cD6Dat(2)", 7350, 4980, 855},
};

// The parent owns the box and, under this policy, is also the one to get its context menu
// requests.
QLineEdit* MakeBox(const QString& name, QWidget& parent) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignCenter);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  return box;
}

}  // namespace

// The object is a child of panel 6 and goes with it. The controls must be made before Connect,
// which uses their pointers without testing them.
SearchPanelForm::SearchPanelForm(MainForm& form) : QObject(form.Panels[6]), form_(form), panel_(*form.Panels[6]) {
  CreateControls();
  Connect();
  // This button is the main form's own and may be absent; it is only moved to its place on the
  // panel.
  if (QPushButton* more = form_.cSec[6]) SetTwipsGeometry(*more, 3030, 45, 975, 240);
}

void SearchPanelForm::CreateControls() {
  for (const LabelPlace& place : kLabels) {
    eD6Lgd[static_cast<std::size_t>(place.index)] = NewPlacedLabel(panel_, "eD6Lgd", place, kLabelHeight + 30);
  }
  for (int root = 0; root < 2; ++root) {
    // Root 0 is the left column, root 1 the second drive and folder in the right one.
    const float left = root == 0 ? 150 : 4320;
    auto* drive = new DriveListBox(&panel_);
    drive->setObjectName(IndexedName("cD6Drv", root));
    SetTwipsGeometry(*drive, left, 300, 3885, kComboHeight);
    auto* folders = new FolderListBox(&panel_);
    folders->setObjectName(IndexedName("cD6Dir", root));
    SetTwipsGeometry(*folders, left, 705, 3885, 765);
    folders->PairWith(*drive);
    cD6Drv[static_cast<std::size_t>(root)] = drive;
    cD6Dir[static_cast<std::size_t>(root)] = folders;
  }

  // The type list: a tick and two columns, the extension and its kind.
  cD6Ext = new QTreeWidget(&panel_);
  cD6Ext->setObjectName(QStringLiteral("cD6Ext"));
  cD6Ext->setColumnCount(2);
  cD6Ext->setHeaderHidden(true);
  cD6Ext->setRootIsDecorated(false);
  cD6Ext->setUniformRowHeights(true);
  // Rows are ticked, not selected: the click handler in Connect and the space key in eventFilter
  // change the ticks.
  cD6Ext->setSelectionMode(QAbstractItemView::NoSelection);
  cD6Ext->setColumnWidth(0, TwipsToPixelsX(960));
  cD6Ext->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  SetTwipsGeometry(*cD6Ext, 150, 1770, 3885, 960);

  for (const BoxPlace& place : kBoxes) {
    const auto i = static_cast<std::size_t>(place.index);
    auto* check = new QCheckBox(&panel_);
    check->setObjectName(IndexedName("cD6Opt", place.index));
    SetControlTag(*check, "*");
    SetTwipsGeometry(*check, place.left, place.top, kBoxSize, kBoxSize);
    auto* label = new QLabel(QString::fromUtf8(place.caption), &panel_);
    label->setObjectName(IndexedName("eD6Opt", place.index));
    SetControlTag(*label, place.tag);
    // The label starts 15 twips higher and is 30 taller than its design, so it grows evenly both
    // ways and its text, centred vertically by default, stays level.
    SetTwipsGeometry(*label, place.label_left, place.label_top - 15, place.label_width, kLabelHeight + 30);
    PairCheckBoxWithLabel(*check, *label);
    cD6Opt[i] = check;
    eD6Opt[i] = label;
  }

  cD6Fil = new SearchResultList(&panel_);
  cD6Fil->setObjectName(QStringLiteral("cD6Fil"));
  SetTwipsGeometry(*cD6Fil, 150, kResultsTop, 3885, 1620);
  // Without tracking Qt reports mouse moves only while a button is held, and eventFilter needs the
  // others to follow the pointer over the rows. Tracking and filter both belong on the viewport,
  // where the events arrive.
  cD6Fil->viewport()->setMouseTracking(true);
  cD6Fil->viewport()->installEventFilter(this);
  // Nothing has been found yet, so the list and its caption start disabled.
  cD6Fil->setEnabled(false);
  ::SetLabelEnabled(*eD6Lgd[2], false);

  for (const ListPlace& place : kLists) {
    auto* combo = new QComboBox(&panel_);
    combo->setObjectName(QLatin1String(place.name));
    SetTwipsGeometry(*combo, place.left, place.top, place.width, kComboHeight);
    Lists[static_cast<std::size_t>(place.list)] = combo;
  }
  for (int box = 0; box < 2; ++box) {
    QLineEdit* size = MakeBox(IndexedName("cD6Szc", box), panel_);
    // With the digits that eventFilter lets through, four characters limit a typed size to 9999.
    size->setMaxLength(4);
    size->setEnabled(false);
    SetTwipsGeometry(*size, box == 0 ? 6720 : kMaximumLeft, 2475, 660, kComboHeight);
    size->installEventFilter(this);
    cD6Szc[static_cast<std::size_t>(box)] = size;
  }
  cD6Flt = MakeBox(QStringLiteral("cD6Flt"), panel_);
  cD6Flt->setEnabled(false);
  SetTwipsGeometry(*cD6Flt, 4320, 3570, 3405, kComboHeight);
  cD6Flt->installEventFilter(this);

  // The bar covers part of the report button's place, 2250 to 4035 twips against 2220 to 3120. It
  // starts hidden, and ShowProgressBar raises it when it is needed.
  cD6Bar = new PictureBox(&panel_);
  cD6Bar->setObjectName(QStringLiteral("cD6Bar"));
  SetTwipsGeometry(*cD6Bar, 2250, 5925, 1785, 285);
  cD6Bar->setEnabled(false);
  cD6Bar->hide();

  // The panel's command buttons belong to the window's button array.
  const struct {
    int index;
    const char* tag;
    const char* caption;
    float left;
    float top;
    float width;
    float height;
  } buttons[] = {{13, "5804", "&Start search", 150, 5895, 1935, 330},
                 {15, "580E", "Rep&ort", 2220, 5895, 900, 330},
                 {16, nullptr, "?", 7890, 3570, 315, 315}};
  // The buttons are children of the panel but are stored in the main window's array, so
  // SetButtonEnabled and the window's own upkeep reach them by the same number.
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), &panel_);
    button->setObjectName(IndexedName("cBtn", b.index));
    if (b.tag != nullptr) SetControlTag(*button, b.tag);
    SetTwipsGeometry(*button, b.left, b.top, b.width, b.height);
    button->setEnabled(false);
    form_.cBtn[static_cast<std::size_t>(b.index)] = button;
    // The number is copied for the handler, which outlives both this loop and its local table.
    const int index = b.index;
    connect(button, &QPushButton::clicked, this, [this, index] { form_.RunCommand(static_cast<std::int16_t>(index)); });
  }
  // The report button is governed by being shown or hidden, not by being enabled, so it is the one
  // left enabled here.
  form_.cBtn[15]->setEnabled(true);
  form_.cBtn[15]->hide();
}

// The signals used here come from the user's own actions. Entries or ticks set by the program do
// not send them, so the search routines can update the controls without starting these handlers
// again.
void SearchPanelForm::Connect() {
  for (int root = 0; root < 2; ++root) {
    connect(cD6Drv[static_cast<std::size_t>(root)], &QComboBox::activated, this, [this, root] {
      if (!CriterionRefused()) SearchDriveChange(form_, *this, root);
    });
    connect(cD6Dir[static_cast<std::size_t>(root)], &QListWidget::itemActivated, this,
            [this, root](QListWidgetItem* item) {
              // CriterionRefused is asked last because it does more than answer: a refusal also
              // shows the criteria again.
              if (MainState().EventsMuted || item == nullptr || CriterionRefused()) return;
              // The search learns of the folder only if the list accepted it; otherwise its root
              // stays as it was.
              if (cD6Dir[static_cast<std::size_t>(root)]->SetPath(FolderListBox::RowFolder(*item))) {
                SearchFolderChange(*this, root);
              }
            });
  }
  for (const ListPlace& place : kLists) {
    const SearchList list = place.list;
    // The order arranges the found files; every other list is a criterion.
    connect(List(list), &QComboBox::activated, this, [this, list](int index) {
      if (list == SearchList::kOrder || !CriterionRefused()) SearchListClick(form_, *this, list, index);
    });
  }
  for (int i = 0; i < 4; ++i) {
    QCheckBox* box = cD6Opt[static_cast<std::size_t>(i)];
    connect(box, &QCheckBox::clicked, this, [this, i, box](bool checked) {
      // Group by type arranges the found files; the others are criteria.
      if (i != 0 && CriterionRefused()) return;
      SearchBoxClick(*this, i, checked);
      box->setFocus();
    });
  }
  // A click anywhere on a type row toggles its tick.
  connect(cD6Ext, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int row = cD6Ext->indexOfTopLevelItem(item);
    // An item that is not a top-level row has the index -1.
    if (row < 0 || CriterionRefused()) return;
    // The tick is turned before the search is told, because SearchTypeClick gets only the row and
    // has to find the new state in the list.
    SetTypeRowChecked(row, !TypeRowChecked(row));
    SearchTypeClick(*this, row);
  });
  // Needed for the space key, which eventFilter turns into the same toggle as a click.
  cD6Ext->installEventFilter(this);
  // A hit the user chooses while a run holds the window is refused, and the
  // hit shown stays chosen; the search's own first hit comes another way.
  cD6Fil->OnRowChosen = [this](int row) {
    if (RefusedForRun(RefusedInput::kOther)) {
      cD6Fil->SelectRow(SearchPanel().SelectedRow);
      return;
    }
    SearchResultClick(*this, row);
  };
}

// True means the input must be dropped. By the time a handler runs, Qt has already changed the
// combo entry, the tick or the text, so a refusal shows the criteria again to bring the controls
// back in line with the search.
bool SearchPanelForm::CriterionRefused() {
  if (!RefusedForRun(RefusedInput::kOther)) return false;
  ShowSearchCriteria(*this);
  return true;
}

// Names the controls whose values are criteria, matching those whose handlers ask
// CriterionRefused. The sort order and box 0 are left out because they only arrange files already
// found. A new criterion has to be added in both places.
std::vector<QWidget*> SearchPanelForm::ChoicesHeldByRuns() const {
  std::vector<QWidget*> controls{cD6Drv[0], cD6Dir[0], cD6Drv[1], cD6Dir[1], cD6Ext, cD6Szc[0], cD6Szc[1], cD6Flt};
  for (int box = 1; box < 4; ++box) {
    controls.push_back(cD6Opt[static_cast<std::size_t>(box)]);
    controls.push_back(eD6Opt[static_cast<std::size_t>(box)]);
  }
  for (QComboBox* list : Lists) {
    if (list != List(SearchList::kOrder)) controls.push_back(list);
  }
  return controls;
}

// Shows or hides the right-hand column as one. A control added to that column has to be listed
// here too, or it would stay behind when the panel is narrow.
void SearchPanelForm::ShowWideControls(bool shown) {
  std::vector<QWidget*> right{cD6Opt[2], eD6Opt[2], cD6Drv[1], cD6Dir[1], cD6Szc[0], cD6Szc[1], cD6Flt,
                              form_.cBtn[16], cD6Opt[3], eD6Opt[3]};
  // Labels 3 to 11 belong to the right column; the test passes over the empty slot 8.
  for (int label = 3; label <= 11; ++label) {
    if (eD6Lgd[static_cast<std::size_t>(label)] != nullptr) right.push_back(eD6Lgd[static_cast<std::size_t>(label)]);
  }
  for (SearchList list : {SearchList::kOrientation, SearchList::kSize, SearchList::kName, SearchList::kDateMode,
                          SearchList::kMonth, SearchList::kYear}) {
    right.push_back(List(list));
  }
  for (QWidget* control : right) control->setVisible(shown);
}

// Shifts the lower controls by the distance between the wanted button top and the design's, then
// fits the found files into the space above. For 6210 the shift is 300: the sort order goes from
// 4995 to 5295, the room is 5295 - 90 - 3285 = 1920 twips, which holds 9 whole rows, and the list
// becomes 9 * 195 + 30 = 1785 high.
void SearchPanelForm::PlaceLowerControls(float button_top) {
  const float dy = button_top - kDesignButtonTop;
  MoveTwips(*List(SearchList::kOrder), 150, 4995 + dy);
  MoveTwips(*cD6Opt[0], 2250, 5040 + dy);
  MoveTwips(*eD6Opt[0], 2520, 5040 - 15 + dy);
  MoveTwips(*form_.cBtn[13], 150, 5895 + dy);
  MoveTwips(*form_.cBtn[15], 2220, 5895 + dy);
  MoveTwips(*cD6Bar, 2250, 5925 + dy);
  // The list takes whole rows down to the sort order.
  const float room = 4995 + dy - 90 - kResultsTop;
  // The list keeps at least three rows, however little room the panel leaves.
  const float rows = std::max(3.0F, std::floor(room / kRowTwips));
  ResizeTwips(*cD6Fil, 3885, rows * kRowTwips + 30);
}

bool SearchPanelForm::SetRootFolder(int root, const std::string& folder) {
  return cD6Dir[static_cast<std::size_t>(root)]->SetPath(folder);
}

std::string SearchPanelForm::RootFolder(int root) { return cD6Dir[static_cast<std::size_t>(root)]->Path(); }

std::string SearchPanelForm::RootDrive(int root) { return cD6Drv[static_cast<std::size_t>(root)]->DriveRoot(); }

bool SearchPanelForm::RootHasFolders(int root) { return cD6Dir[static_cast<std::size_t>(root)]->HasSubfolders(); }

void SearchPanelForm::SetRootEnabled(int root, bool enabled) {
  cD6Drv[static_cast<std::size_t>(root)]->setEnabled(enabled);
  cD6Dir[static_cast<std::size_t>(root)]->setEnabled(enabled);
}

void SearchPanelForm::FocusRootFolders(int root) { cD6Dir[static_cast<std::size_t>(root)]->setFocus(); }

void SearchPanelForm::SetListEntries(SearchList list, const std::vector<std::string>& texts) {
  FillComboQuietly(*List(list), texts);
}

void SearchPanelForm::SelectListEntry(SearchList list, int index) { SelectComboQuietly(*List(list), index); }

void SearchPanelForm::SetListEnabled(SearchList list, bool enabled) { List(list)->setEnabled(enabled); }

void SearchPanelForm::SetLabelEnabled(int label, bool enabled) {
  // A number outside the array is ignored, and so is a slot without a label, such as 8.
  if (label < 0 || label >= static_cast<int>(eD6Lgd.size())) return;
  // The leading colons pick the free helper; without them the name would mean this method.
  if (QLabel* control = eD6Lgd[static_cast<std::size_t>(label)]) ::SetLabelEnabled(*control, enabled);
}

void SearchPanelForm::SetLabelCaption(int label, const std::string& caption) {
  if (label < 0 || label >= static_cast<int>(eD6Lgd.size())) return;
  if (QLabel* control = eD6Lgd[static_cast<std::size_t>(label)]) control->setText(ToQString(caption));
}

// at() throws for an index that does not exist, so unlike the label methods this one does not pass
// over a wrong number.
void SearchPanelForm::SetBoxChecked(int index, bool checked) {
  SetBoxCheckedQuietly(*cD6Opt.at(static_cast<std::size_t>(index)), checked);
}

void SearchPanelForm::SetBoxEnabled(int index, bool enabled) {
  EnableLabelledBox(*cD6Opt.at(static_cast<std::size_t>(index)), *eD6Opt.at(static_cast<std::size_t>(index)), enabled);
}

// Replaces the rows, all unticked. A text such as "abc<tab>def" is split at its first tab into the
// two columns; a text without a tab stays whole in the first.
void SearchPanelForm::SetTypeRows(const std::vector<SearchTypeRow>& rows) {
  // Clearing and refilling would otherwise send the tree's change signals for rows that are only
  // half set up.
  const QSignalBlocker quiet(cD6Ext);
  cD6Ext->clear();
  for (const SearchTypeRow& row : rows) {
    auto* item = new QTreeWidgetItem(cD6Ext);
    const std::size_t tab = row.Text.find('\t');
    if (tab == std::string::npos) {
      item->setText(0, ToQString(row.Text));
    } else {
      item->setText(0, ToQString(row.Text.substr(0, tab)));
      item->setText(1, ToQString(row.Text.substr(tab + 1)));
    }
    // The type travels with its row, so it can be read back without taking the shown text apart.
    item->setData(0, Qt::UserRole, row.Type);
    // The tick is shown, and toggled by the click handler, not by Qt.
    item->setFlags(Qt::ItemIsEnabled);
    // Setting a state is also what makes the box appear; an item without one shows no tick box at
    // all.
    item->setCheckState(0, Qt::Unchecked);
  }
  // The all-types row has one text across both columns.
  if (!rows.empty()) cD6Ext->setFirstColumnSpanned(0, QModelIndex(), true);
}

// A row that does not exist is passed over here, and TypeRowChecked reports it as unticked.
void SearchPanelForm::SetTypeRowChecked(int row, bool checked) {
  if (QTreeWidgetItem* item = cD6Ext->topLevelItem(row)) {
    const QSignalBlocker quiet(cD6Ext);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
}

bool SearchPanelForm::TypeRowChecked(int row) {
  const QTreeWidgetItem* item = cD6Ext->topLevelItem(row);
  return item != nullptr && item->checkState(0) == Qt::Checked;
}

int SearchPanelForm::TypeRowCount() { return cD6Ext->topLevelItemCount(); }

void SearchPanelForm::ScrollTypesTo(int row) {
  if (QTreeWidgetItem* item = cD6Ext->topLevelItem(row)) {
    // Row 0 returns the list to its start; for any other row it scrolls just far enough to make
    // the row visible.
    cD6Ext->scrollToItem(item, row == 0 ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
  }
}

void SearchPanelForm::SetSizeText(int box, const std::string& text) {
  QLineEdit& edit = *cD6Szc.at(static_cast<std::size_t>(box));
  // Text written here is not committed as a criterion: that happens in eventFilter, on Enter or
  // when the box loses the focus.
  const QSignalBlocker quiet(edit);
  edit.setText(ToQString(text));
}

std::string SearchPanelForm::SizeText(int box) { return FromQString(cD6Szc.at(static_cast<std::size_t>(box))->text()); }

void SearchPanelForm::SetSizeEnabled(int box, bool enabled) { cD6Szc.at(static_cast<std::size_t>(box))->setEnabled(enabled); }

void SearchPanelForm::SelectAllSizeText(int box) { cD6Szc.at(static_cast<std::size_t>(box))->selectAll(); }

void SearchPanelForm::SetFilterText(const std::string& text) {
  const QSignalBlocker quiet(cD6Flt);
  cD6Flt->setText(ToQString(text));
}

std::string SearchPanelForm::FilterText() { return FromQString(cD6Flt->text()); }

void SearchPanelForm::SetFilterEnabled(bool enabled) { cD6Flt->setEnabled(enabled); }

void SearchPanelForm::SelectAllFilterText() { cD6Flt->selectAll(); }

void SearchPanelForm::ShowResultRows(const std::vector<SearchRow>& rows) { cD6Fil->Fill(rows); }

void SearchPanelForm::SelectResultRow(int row) { cD6Fil->SelectRow(row); }

void SearchPanelForm::SetResultsEnabled(bool enabled) { cD6Fil->setEnabled(enabled); }

int SearchPanelForm::ResultTopRow() { return cD6Fil->TopRow(); }

// Off a row the viewport goes back to the cursor it inherits. An empty text takes the tool tip
// away.
void SearchPanelForm::SetResultPointer(bool over_row, const std::string& tool_tip) {
  if (over_row) {
    cD6Fil->viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    cD6Fil->viewport()->unsetCursor();
  }
  cD6Fil->viewport()->setToolTip(ToQString(tool_tip));
}

void SearchPanelForm::ShowProgressBar(bool visible) {
  // Shown clear: the last search's full bar is no progress of this one.
  if (visible) cD6Bar->Layers().ClearDrawing();
  cD6Bar->setVisible(visible);
  // The bar was created before the report button and shares its place, so unless raised it would
  // lie beneath it.
  if (visible) cD6Bar->raise();
}

void SearchPanelForm::SetProgress(double fraction) { ShowProgress(*cD6Bar, static_cast<float>(fraction)); }

void SearchPanelForm::ProcessEvents() { QCoreApplication::processEvents(); }

void SearchPanelForm::SetButtonEnabled(int index, bool enabled) {
  // The array belongs to the main window and a slot may be empty; ButtonEnabled counts such a slot
  // as disabled.
  if (QPushButton* button = form_.cBtn.at(static_cast<std::size_t>(index))) button->setEnabled(enabled);
}

bool SearchPanelForm::ButtonEnabled(int index) {
  const QPushButton* button = form_.cBtn.at(static_cast<std::size_t>(index));
  return button != nullptr && button->isEnabled();
}

// The switch has no default, so a compiler can warn of a control added to the enumeration but not
// here. A value outside it gives null, which PointAt ignores.
QWidget* SearchPanelForm::Control(SearchControl control) const {
  switch (control) {
    case SearchControl::kDriveList0: return cD6Drv[0];
    case SearchControl::kDriveList1: return cD6Drv[1];
    case SearchControl::kFolderList0: return cD6Dir[0];
    case SearchControl::kFolderList1: return cD6Dir[1];
    case SearchControl::kFilterBox: return cD6Flt;
    case SearchControl::kMonthList: return List(SearchList::kMonth);
    case SearchControl::kYearList: return List(SearchList::kYear);
  }
  return nullptr;
}

void SearchPanelForm::PointAt(SearchControl control) {
  if (QWidget* widget = Control(control)) MoveMouseToControl(*widget);
}

FileBrowserWindow& SearchPanelForm::Browser() { return form_.Browser(); }

bool SearchPanelForm::OpenReport(const std::string& path) {
  return OpenWithDesktop(QUrl::fromLocalFile(ToQString(path)));
}

// Watches the found files' viewport, the filter box, the two size boxes and the type list. True
// swallows the event; branches that only look at it fall through, so the control still handles it.
bool SearchPanelForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == cD6Fil->viewport() && type == QEvent::MouseMove) {
    const auto* move = static_cast<QMouseEvent*>(event);
    // Converts the height within the viewport from pixels to twips: 26 pixels are 390 at 15 twips
    // to the pixel.
    SearchResultMouseMove(*this, PixelsToTwipsY(static_cast<int>(move->position().y())));
  } else if (watched == cD6Flt) {
    if (type == QEvent::FocusIn) {
      // A click gives the box the focus first and places the cursor afterwards, which would undo a
      // selection made at once. The zero timer selects after that click has been handled, and it
      // is dropped if the box is destroyed first.
      QTimer::singleShot(0, cD6Flt, [this] { cD6Flt->selectAll(); });
    } else if (type == QEvent::FocusOut && !RunHoldsTheWindow()) {
      // Not when a run dims the box: the run's criteria were taken before.
      SearchFilterCommit(*this, FromQString(cD6Flt->text()));
    } else if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter commits the text without leaving the box. It is swallowed even when the change is
        // refused, so it goes no further than here.
        if (!CriterionRefused()) SearchFilterCommit(*this, FromQString(cD6Flt->text()));
        return true;
      }
    }
  } else if (watched == cD6Szc[0] || watched == cD6Szc[1]) {
    const int box = watched == cD6Szc[0] ? 0 : 1;
    QLineEdit* edit = cD6Szc[static_cast<std::size_t>(box)];
    if (type == QEvent::FocusIn) {
      // Delayed for the same reason as in the filter box: the click that brings the focus would
      // clear the selection.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (type == QEvent::FocusOut && !RunHoldsTheWindow()) {
      SearchSizeCommit(*this, box, FromQString(edit->text()));
    } else if (type == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!CriterionRefused()) SearchSizeCommit(*this, box, FromQString(edit->text()));
        return true;
      }
      // Passed to the box before the character test, so deleting is not held up by it.
      if (key->key() == Qt::Key_Backspace) return false;
      // Only digits reach the box; keys without a character (arrows) pass.
      const QString text = key->text();
      if (!text.isEmpty() && text.at(0).isPrint()) {
        // A character outside Latin-1 arrives here as 0.
        const char c = text.at(0).toLatin1();
        if (!SearchSizeKeyAllowed(c)) return true;
      }
    }
  } else if (watched == cD6Ext && type == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    // Space does what a click on the row does, in the same order: first the tick, then the search.
    // With no current row, or when the change is refused, the key takes the ordinary way through
    // the base class.
    if (QTreeWidgetItem* item = cD6Ext->currentItem(); item != nullptr && !CriterionRefused()) {
      const int row = cD6Ext->indexOfTopLevelItem(item);
      SetTypeRowChecked(row, !TypeRowChecked(row));
      SearchTypeClick(*this, row);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
