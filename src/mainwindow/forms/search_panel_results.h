#pragma once
// The found-files list cD6Fil: a list view of uniform rows over the rows a
// search or a new order gives. A fill shows its first batch at once and
// appends the rest in batches, letting the event loop run between them, so
// that tens of thousands of hits never freeze the window; a new fill
// replaces one under way. The rows' texts are the panel's own vector.
#include <QAbstractListModel>
#include <QListView>
#include <QTimer>
#include <functional>
#include <vector>

#include "mainwindow/search_results.h"

class SearchResultModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Reset(const std::vector<SearchRow>& rows, int shown);
  // Shows `count` more rows; returns how many are shown now.
  int Append(int count);
  int Shown() const { return shown_; }
  int Total() const { return static_cast<int>(rows_.size()); }

 private:
  std::vector<SearchRow> rows_;
  int shown_ = 0;
};

class SearchResultList final : public QListView {
 public:
  static constexpr int kBatchRows = 1000;

  explicit SearchResultList(QWidget* parent = nullptr);

  // Replaces the rows (and a fill under way); the first batch is listed now.
  void Fill(const std::vector<SearchRow>& rows);
  bool Filling() const { return model_.Shown() < model_.Total(); }
  int ShownRows() const { return model_.Shown(); }
  int TotalRows() const { return model_.Total(); }

  // Selects the row without raising OnRowChosen; a row not listed yet is
  // selected once its batch is in.
  void SelectRow(int row);
  int SelectedRow() const;
  int TopRow() const;

  // A row the user chose.
  std::function<void(int)> OnRowChosen;
  // After each batch appended (the first one too).
  std::function<void()> OnBatch;

 private:
  void AppendBatch();
  void ApplySelection(int row);

  SearchResultModel model_;
  QTimer batch_timer_;
  int pending_selection_ = -1;
  bool quiet_ = false;
};
