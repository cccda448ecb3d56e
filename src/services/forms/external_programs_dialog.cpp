/*
 * Lets the user set four option flags for each program in PopupProgramList. Choosing a row copies
 * that program's flags into the check boxes, and toggling a box writes them back to the list at
 * once. EventsMuted keeps the first step from setting off the second. The button is the way out:
 * it passes the flags on, saves them and closes the dialog.
 */
#include "services/forms/external_programs_dialog.h"

#include <QCloseEvent>

#include "base/ascii_case.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/external_program_options.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

constexpr float kFormWidth = 5400;
constexpr float kFormHeight = 3600;
// Entry k belongs to cOpt[k], and OptionClicked passes the boxes to FlagsOfChecks in the same
// order; reorder one and the other must follow.
constexpr std::uint8_t kFlagBits[4] = {kShortProgramPath, kShortFilePath, kQuotedFilePath, kMinimizeOnStart};

template <class T>
T* Control(QWidget* parent, const QString& name, const char* tag = "") {
  auto* control = new T(parent);
  control->setObjectName(name);
  SetControlTag(*control, tag);
  return control;
}

}  // namespace

ExternalProgramsDialog::ExternalProgramsDialog(QWidget* parent) : Form(parent) {
  // These flags give a title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("ExtCalls"));
  setFont(InterfaceFont());
  SetOuterSizeTwips(*this, kFormWidth, kFormHeight);

  cExe = Control<QComboBox>(this, QStringLiteral("cExe"));
  eLbl = Control<QLabel>(this, QStringLiteral("eLbl"), "7905");
  eLbl->setFont(InterfaceFont(9.75));
  eLbl->setAlignment(Qt::AlignCenter);
  eLbl->setWordWrap(true);
  static constexpr const char* kOptionTags[4] = {"7902", "7903", "7904", "7906"};
  for (int k = 0; k < 4; ++k) {
    cOpt[k] = Control<QCheckBox>(this, QStringLiteral("cOpt(%1)").arg(k));
    eOpt[k] = Control<QLabel>(this, QStringLiteral("eOpt(%1)").arg(k), kOptionTags[k]);
    PairCheckBoxWithLabel(*cOpt[k], *eOpt[k]);
    // toggled also fires when code changes the box, which is why OptionClicked looks at
    // EventsMuted.
    connect(cOpt[k], &QCheckBox::toggled, this, [this] { OptionClicked(); });
  }
  cBtn = Control<QPushButton>(this, QStringLiteral("cBtn(0)"), "0013");
  cBtn->setDefault(true);
  connect(cBtn, &QPushButton::clicked, this, [this] { ClickQuit(); });

  const float client = static_cast<float>(GetClientWidth(*this, true));
  SetTwipsGeometry(*cExe, 150, 150, client - 300, 330);
  SetTwipsGeometry(*eLbl, 150, 600, client - 300, 600);
  // Two columns by two rows: k = 3 gives column 1 and row 1, so left is 300 + client / 2 and top
  // is 1320 + 360 = 1680.
  for (int k = 0; k < 4; ++k) {
    const float left = 300 + static_cast<float>(k % 2) * (client / 2);
    const float top = 1320 + static_cast<float>(k / 2) * 360;
    SetTwipsGeometry(*cOpt[k], left, top + 30, 240, 240);
    SetTwipsGeometry(*eOpt[k], left + 270, top, client / 2 - 600, 285);
  }

  // Form_Load.
  ApplicationHelpFile().clear();
  ApplySkin(*this);
  setWindowTitle(ToQString(GetText(text_key::kExternalProgramsCaption)));
  focus_cue_.emplace(*this);
  const auto& programs = MainState().PopupProgramList;
  // Each text carries its 1-based index in the program list, so a row still finds its program
  // after the sort.
  std::vector<std::pair<std::string, int>> rows;
  for (int i = 1; i <= programs.Count(); ++i)
    rows.emplace_back(ExternalProgramRowText(programs[i].Label, programs[i].VersionLabel), i);
  // The stable sort keeps programs with equal texts in list order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return LessWithoutCase(a.first, b.first); });
  for (const auto& [text, entry] : rows) cExe->addItem(ToQString(text), entry);
  // Connected after the filling, because the first item added to an empty combo box becomes
  // current and would already signal a change.
  connect(cExe, &QComboBox::currentIndexChanged, this, [this](int row) { ChooseProgram(row); });
  if (cExe->count() > 0) {
    // Row 0 is normally current by now and then no signal comes, so ChooseProgram is called
    // directly.
    cExe->setCurrentIndex(0);
    ChooseProgram(0);
  }
  SetTwipsGeometry(*cBtn, (client - 1200) / 2, kFormHeight - PixelsToTwipsY(CaptionPixels()) - 510, 1200, 330);
  KeepControlInside(*this, *cBtn, 150);
}

void ExternalProgramsDialog::ChooseProgram(int row) {
  if (row < 0) return;
  const int entry = cExe->itemData(row).toInt();
  auto& programs = MainState().PopupProgramList;
  // Item data that is missing converts to 0, which this test also turns away.
  if (entry < 1 || entry > programs.Count()) return;
  const std::uint8_t flags = programs[entry].Options;
  // The earlier value is put back rather than false, so a mute set by a caller survives. Without
  // the mute, each box that changes would make OptionClicked store a mix of the old and new
  // programs' flags.
  const bool was_muted = MainState().EventsMuted;
  MainState().EventsMuted = true;
  for (int k = 0; k < 4; ++k) cOpt[k]->setChecked((flags & kFlagBits[k]) != 0);
  MainState().EventsMuted = was_muted;
}

void ExternalProgramsDialog::OptionClicked() {
  if (MainState().EventsMuted) return;
  const int entry = cExe->currentData().toInt();
  auto& programs = MainState().PopupProgramList;
  if (entry < 1 || entry > programs.Count()) return;
  // The whole value is rebuilt from the four boxes, not just the bit that changed.
  programs[entry].Options =
      FlagsOfChecks(cOpt[0]->isChecked(), cOpt[1]->isChecked(), cOpt[2]->isChecked(), cOpt[3]->isChecked());
}

void ExternalProgramsDialog::ClickQuit() {
  PlayEventSound(event_sound::kButtonClick, false);
  // The flags must be applied before the save, so that the file gets the new ones.
  ApplyPopupProgramFlags();
  SaveExternalProgramOptions();
  // Gives the cue back to the earlier surface now, without waiting for the dialog's destruction.
  focus_cue_.reset();
  Dialog().DialogClosed = true;
  // The constructor emptied the help file path; closing sets it again.
  ApplicationHelpFile() = GetHelpFilePath();
  closing_ = true;
  done(QDialog::Accepted);
}

bool ExternalProgramsDialog::event(QEvent* event) {
  // Opening can bring both Show and WindowActivate; active_ lets just the first one play the sound
  // and move the pointer and focus, until a deactivation resets it.
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    active_ = true;
    PlayEventSound(event_sound::kDialogActive, true);
    MoveMouseToControl(*cBtn);
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void ExternalProgramsDialog::closeEvent(QCloseEvent* event) {
  // With reject() empty as well, Escape and the window system cannot close the dialog before
  // ClickQuit sets closing_.
  if (!closing_) event->ignore();
}
