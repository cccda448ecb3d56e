#include "platform/widgets/application.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

#include "base/path_helpers.h"
#include "mainwindow/command_line.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/quit_command.h"
#include "model/main_state.h"
#include "platform/network/qt_http_port.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/print/qt_printer_backend.h"
#include "platform/render/page_image_target.h"
#include "platform/render/page_picture_writers.h"
#include "printing/preview/page_picture_writer.h"
#include "platform/widgets/closed_list_wheel_filter.h"
#include "platform/widgets/closed_popup_click_filter.h"
#include "platform/widgets/mount_survey.h"
#include "platform/widgets/pointer_move_click_filter.h"
#include "platform/widgets/process_sound_port.h"
#include "platform/widgets/program_locations.h"
#include "platform/widgets/qt_busy_port.h"
#include "platform/widgets/qt_program_starter.h"
#include "platform/widgets/qt_system_colors.h"
#include "platform/widgets/x11_gone_window_clicks.h"
#include "services/forms/message_dialog.h"
#include "services/disk_answers.h"
#include "services/http_port.h"
#include "services/message_port.h"
#include "services/program_start_port.h"
#include "services/sound_port.h"

struct ApplicationPorts::Ports {
  QtBusyPort busy;
  DialogMessagePort messages;
  ProcessSoundPort sounds;
  QtHttpPort http;
  QtProgramStarter programs;
  QImagePicturePort pictures;
  // Printing: the installed printers and the page pictures of previews.
  QtPrinterBackend printers;
  QImagePageImagePort page_images;
  // The preview's page export writes its pictures through these.
  QtPagePictureWriter page_pictures;
  // A click right after the program put the pointer somewhere was aimed
  // elsewhere.
  PointerMoveClickFilter clicks_after_moves;
  // A wheel notch over a closed list without the keys changes nothing in it.
  ClosedListWheelFilter wheel_over_closed_lists;
  // A click the window system sent a list closed meanwhile goes where it
  // was made.
  ClosedPopupClickFilter clicks_after_closed_lists;
  // A click the X server sent a window the program destroyed meanwhile
  // goes where it was made.
  X11GoneWindowClicks clicks_on_gone_windows;
};

ApplicationPorts::ApplicationPorts() : ports_(std::make_unique<Ports>()) {
  SetBusyPort(&ports_->busy);
  SetMessagePort(&ports_->messages);
  SetSoundPort(&ports_->sounds);
  SetHttpPort(&ports_->http);
  SetPictureSurfacePort(&ports_->pictures);
  SetProgramStartPort(&ports_->programs);
  SetPrinterBackend(&ports_->printers);
  SetPageImagePort(&ports_->page_images);
  SetPagePictureWriter(&ports_->page_pictures);
  SetDiskAnswerPort(&MountSurvey::Get());
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->installEventFilter(&ports_->clicks_after_moves);
    application->installEventFilter(&ports_->wheel_over_closed_lists);
    // Installed last, so it comes first: the click it passes on is judged
    // by the others where it goes.
    application->installEventFilter(&ports_->clicks_after_closed_lists);
  }
}

ApplicationPorts::~ApplicationPorts() {
  SetDiskAnswerPort(nullptr);
  SetProgramStartPort(nullptr);
  SetPictureSurfacePort(nullptr);
  SetPagePictureWriter(nullptr);
  SetPageImagePort(nullptr);
  SetPrinterBackend(nullptr);
  SetHttpPort(nullptr);
  SetSoundPort(nullptr);
  SetMessagePort(nullptr);
  SetBusyPort(nullptr);
}

namespace {

// The program never asks the application to quit (Quit unloads the window
// and ends the loop itself): a quit event comes from the desktop's session
// manager, which ends the session, also one it ends without asking for the
// data first.
class SessionQuitWatch final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) NoteSessionEnding();
    return false;
  }
};

}  // namespace

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tolvarenne");
  // The window ends the program through the Quit command, never by itself.
  QApplication::setQuitOnLastWindowClosed(false);
  TakeSystemColors(QApplication::palette());
  const ApplicationPorts ports;

  StartupInputs inputs;
  inputs.Folders = ProgramFolderSources();
  // Not the toolkit's decoded arguments, which would turn a byte that is
  // not UTF-8 into a replacement character and so name another file.
  inputs.CommandLineArgument = ProgramArgument(argc, argv);
  inputs.CurrentFolder = CurrentFolder();
  inputs.ProcessId = static_cast<long>(::getpid());

  int exit_code = 0;
  {
    MainForm main;
    // Logging out of the desktop: the Quit that follows tells on the error
    // output what it cannot do, and a quit the session manager asks for
    // without closing the window still runs the Quit command.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &main, [](QSessionManager&) { NoteSessionEnding(); });
    SessionQuitWatch session_quit;
    app.installEventFilter(&session_quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &main, [&main] {
      if (!MainState().Quitting) {
        NoteSessionEnding();
        main.Quit();
      }
    });
    main.FormLoad(inputs);
    if (!MainState().Quitting && !main.Unloaded()) exit_code = QApplication::exec();
  }
  return exit_code;
}
