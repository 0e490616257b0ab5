/*
 * Builds the "&Advanced" editor page: an alarm checkbox with a sound file field, browse and play
 * buttons, and five run-option checkboxes, each bound to a bool member of the Schedule being
 * edited. Widget signals write into task_ and emit edited(). Show() copies task_ back into the
 * widgets with showing_ set, so those handlers skip the echo. FillSoundFile runs when Alarm
 * toggles, when the file field gains focus or finishes editing, and after browsing. It reads and
 * writes the last sound file through the context's callbacks.
 */
#include "tasks/ui/advanced_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "tasks/ui/editor_widgets.h"

namespace vtsk {

namespace {

// What the desktop's sound service plays; the captions keep the word WAV.
FileFilter SoundFilter() {
  // Each extension is added in lower and upper case, for example "*.wav" and "*.WAV", giving eight
  // patterns. A chooser that compares case can then match either spelling.
  FileFilter filter{"WAV Files", {}, false};
  for (const char* extension : {"wav", "oga", "ogg", "flac"}) {
    filter.patterns.push_back(std::string("*.") + extension);
    filter.patterns.push_back(QString("*.%1").arg(extension).toUpper().toStdString());
  }
  return filter;
}

// Returns the part before the last slash, so "/snd/bell.wav" gives "/snd". A name with no slash
// gives an empty folder, and so does "/bell.wav", because its slash is at index 0.
std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

AdvancedPage::AdvancedPage(Schedule& task, EditorContext& context, QWidget* parent)
    : EditorPage(task, context, parent) {
  auto* layout = new QGridLayout(this);
  alarm_ = new QCheckBox("Alarm", this);
  alarm_->setObjectName("Alarm");
  alarm_->setToolTip("Play a WAV file as an alarm");
  layout->addWidget(alarm_, 0, 0, 1, 3);
  file_label_ = new QLabel("WAV File to Play:", this);
  file_ = new QLineEdit(this);
  file_->setObjectName("AlarmFile");
  file_->setToolTip("WAV file to play as an alarm");
  LimitCharacters(file_, Schedule::kAlarmFileWidth);
  WidthForCharacters(file_, 40);
  file_label_->setBuddy(file_);
  browse_ = new QPushButton("&Browse", this);
  browse_->setObjectName("BrowseAlarmFile");
  browse_->setToolTip("Select a WAV file to play as an alarm.");
  play_ = new QPushButton("&Play", this);
  play_->setObjectName("Play");
  play_->setToolTip("Let's hear it!");
  layout->addWidget(file_label_, 1, 0);
  layout->addWidget(file_, 1, 1);
  layout->addWidget(browse_, 1, 2);
  layout->addWidget(play_, 1, 3);

  // Each row names a checkbox, its text, an optional tooltip and the Schedule member it edits
  // through a pointer-to-member, so one loop builds and wires all five.
  const struct {
    const char* name;
    const char* text;
    const char* tip;
    bool Schedule::*field;
  } flags[] = {
      {"Warn", "&Warn if not run on specified date", "", &Schedule::Warn},
      {"SkipIfMissed", "&Skip if not run at specified time (+/- 10 minutes)",
       "Skip if not run on specified date", &Schedule::SkipIfMissed},
      {"UserSkip", "&Before performing task, give option to skip",
       "Give option to skip before performing", &Schedule::UserSkip},
      {"Disabled", "&Disable", "Do not perform this task", &Schedule::Disabled},
      {"NoHistory", "No &History", "Do not show history (remove when completed)",
       &Schedule::NoHistory},
  };
  int row = 2;
  for (const auto& flag : flags) {
    auto* check = new QCheckBox(flag.text, this);
    check->setObjectName(flag.name);
    // An empty tip leaves the checkbox without a tooltip; only Warn has one.
    if (*flag.tip) check->setToolTip(flag.tip);
    layout->addWidget(check, row++, 0, 1, 4);
    flags_.emplace_back(check, flag.field);
    // The member pointer is copied into the lambda because the loop's flag reference points into a
    // local array that ends with the constructor.
    bool Schedule::*field = flag.field;
    connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
      if (showing_) return;
      task_.*field = on;
      emit edited();
    });
  }
  // The flags start at row 2, below the alarm rows. Stretching the row after the last flag keeps
  // the controls at the top.
  layout->setRowStretch(row, 1);
  layout->setColumnStretch(1, 1);

  connect(alarm_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    task_.Alarm = on;
    // The file is filled before ApplyAlarm, so the controls are enabled with the file already in
    // place.
    FillSoundFile();
    ApplyAlarm();
    emit edited();
  });
  connect(file_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    task_.AlarmFile = S(text);
    emit edited();
  });
  connect(file_, &QLineEdit::editingFinished, this, [this] {
    if (!showing_) FillSoundFile();
  });
  // eventFilter catches focus-in, so entering the file field also fills it.
  file_->installEventFilter(this);
  connect(browse_, &QPushButton::clicked, this, &AdvancedPage::BrowseSound);
  connect(play_, &QPushButton::clicked, this, &AdvancedPage::Play);
}

bool AdvancedPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == file_ && event->type() == QEvent::FocusIn && !showing_) FillSoundFile();
  return EditorPage::eventFilter(watched, event);
}

void AdvancedPage::FillSoundFile() {
  // Show and edited() follow only when FillAlarmFile changed the file, so a focus-in that changes
  // nothing does not mark the task edited.
  const std::string before = task_.AlarmFile;
  const std::string last = context_.last_sound_file ? context_.last_sound_file() : std::string();
  // FillAlarmFile returns the name to remember, if any. It is stored only when the context
  // supplies a writer.
  if (const auto remember = FillAlarmFile(task_, last); remember && context_.remember_sound_file)
    context_.remember_sound_file(*remember);
  if (task_.AlarmFile != before) {
    Show();
    emit edited();
  }
}

void AdvancedPage::BrowseSound() {
  FileDialogRequest request;
  request.title = "Select WAV File for Alarm";
  request.filters = {SoundFilter()};
  request.start_file = task_.AlarmFile;
  request.start_folder = Folder(task_.AlarmFile);
  // The result arrives through a callback, and QPointer makes that callback do nothing if the page
  // has been destroyed by then.
  QPointer<AdvancedPage> self(this);
  context_.files.Open(request, [self](std::optional<std::string> path) {
    if (!self || !path) return;
    self->task_.AlarmFile = *path;
    self->FillSoundFile();
    self->Show();
    emit self->edited();
  });
}

void AdvancedPage::Play() {
  std::string file = task_.AlarmFile;
  while (!file.empty() && file.back() == ' ') file.pop_back();
  if (file.empty()) {
    browse_->setFocus();
    browse_->click();
    return;
  }
  // The sound seam plays the desktop's alert for a file it cannot play.
  context_.sound.PlayFile(file);
}

void AdvancedPage::ApplyAlarm() {
  const bool on = AlarmControlsEnabled(task_);
  for (QWidget* widget : {static_cast<QWidget*>(file_label_), static_cast<QWidget*>(file_),
                          static_cast<QWidget*>(browse_), static_cast<QWidget*>(play_)})
    widget->setEnabled(on);
}

void AdvancedPage::Show() {
  // While showing_ is set, the toggled and textChanged handlers neither write back into task_ nor
  // emit edited().
  showing_ = true;
  alarm_->setChecked(task_.Alarm);
  // Comparing first keeps the field's text, and its cursor, untouched when they already match.
  if (file_->text() != Q(task_.AlarmFile)) file_->setText(Q(task_.AlarmFile));
  for (auto& [check, field] : flags_) check->setChecked(task_.*field);
  showing_ = false;
  // ApplyAlarm runs after showing_ is cleared; it only changes which controls are enabled.
  ApplyAlarm();
}

}  // namespace vtsk
