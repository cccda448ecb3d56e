/*
 * Keeps a complete set of rows in the model but tells the view about only the first shown_ of
 * them, raising that count batch by batch. Fill resets the model and arms a zero-interval timer,
 * and AppendBatch re-arms it until the counts meet. A selection beyond the listed rows waits in
 * pending_selection_, and quiet_ mutes OnRowChosen while the code itself moves the current row.
 */
#include "mainwindow/forms/search_panel_results.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"
#include "services/forms/twips_geometry.h"

int SearchResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) return {};
  return ToQString(rows_[static_cast<std::size_t>(index.row())].Text);
}

void SearchResultModel::Reset(const std::vector<SearchRow>& rows, int shown) {
  beginResetModel();
  rows_ = rows;
  // Total() reads rows_, so the new rows must be stored before the count is clamped.
  shown_ = std::min(shown, Total());
  endResetModel();
}

int SearchResultModel::Append(int count) {
  // With 2500 rows and batches of 1000 the count goes 1000, 2000, 2500; a further call inserts
  // nothing.
  const int last = std::min(shown_ + count, Total());
  if (last > shown_) {
    beginInsertRows(QModelIndex(), shown_, last - 1);
    shown_ = last;
    endInsertRows();
  }
  return shown_;
}

SearchResultList::SearchResultList(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  // Uniform rows: the view never measures row by row.
  setUniformItemSizes(true);
  // Rows of 195 twips, as the pointer's row is counted.
  SetFixedRowHeight(*this, TwipsToPixelsY(195));
  setLayoutMode(QListView::SinglePass);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  batch_timer_.setSingleShot(true);
  batch_timer_.setInterval(0);
  connect(&batch_timer_, &QTimer::timeout, this, [this] { AppendBatch(); });
  // Connected after setModel, which gives the view a new selection model.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!quiet_ && current.isValid() && OnRowChosen) OnRowChosen(current.row());
  });
}

void SearchResultList::Fill(const std::vector<SearchRow>& rows) {
  batch_timer_.stop();
  // A parked row number belongs to the old rows and would select the wrong hit in the new ones.
  pending_selection_ = -1;
  quiet_ = true;
  model_.Reset(rows, kBatchRows);
  quiet_ = false;
  if (OnBatch) OnBatch();
  if (Filling()) batch_timer_.start();
}

void SearchResultList::AppendBatch() {
  model_.Append(kBatchRows);
  if (pending_selection_ >= 0 && pending_selection_ < model_.Shown()) {
    const int row = pending_selection_;
    pending_selection_ = -1;
    ApplySelection(row);
  }
  if (OnBatch) OnBatch();
  // The next batch waits for the events that came meanwhile.
  if (Filling()) batch_timer_.start();
}

void SearchResultList::SelectRow(int row) {
  if (row < 0 || row >= model_.Total()) return;
  if (row >= model_.Shown()) {
    pending_selection_ = row;
    return;
  }
  pending_selection_ = -1;
  ApplySelection(row);
}

void SearchResultList::ApplySelection(int row) {
  quiet_ = true;
  const QModelIndex index = model_.index(row);
  // currentRowChanged is emitted inside this call, so quiet_ has to be set around it.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
  quiet_ = false;
}

int SearchResultList::SelectedRow() const {
  const QModelIndex current = selectionModel()->currentIndex();
  // A parked selection wins over the view's current row, which has not moved yet.
  if (pending_selection_ >= 0) return pending_selection_;
  return current.isValid() ? current.row() : -1;
}

int SearchResultList::TopRow() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}
