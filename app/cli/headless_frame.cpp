#include "app/cli/headless_frame.h"

#include "app/cli/console_line.h"
#include "engine/reminder_choice.h"

namespace vtsk::cli {

void PrintingFrame::SetCaption(const std::string& text) { caption_ = text; }

void PrintingFrame::SetStatus(int zone, const std::string& text) {
  if (zone != 2) return;   // zones 3 and 4 are the date and the clock
  status_ = text;
  status_set_ = true;
}

void PrintingFrame::Show() {
  if (caption_ != shown_caption_) {
    shown_caption_ = caption_;
    ConsoleLine(out_, "Caption: " + caption_);
  }
  // A status is printed the first time it is set, even when blank. A caption equal to the empty
  // string assumed shown is never printed.
  if (status_set_ && (!status_shown_ || status_ != shown_status_)) {
    shown_status_ = status_;
    status_shown_ = true;
    ConsoleLine(out_, "Status: " + (status_.empty() ? std::string("(blank)") : status_));
  }
}

void PrintingReminders::Open(const Reminder& reminder) {
  std::string line = "Reminder: " + reminder.title;
  if (!reminder.text.empty()) line += ": " + reminder.text;
  if (reminder.reply_folder) line += " (reply to:" + *reminder.reply_folder + ")";
  ConsoleLine(out_, line);
  if (log_ != nullptr) log_->LogEvent(MessageLogData(reminder), "Message");
  if (notify_) notify_(reminder);
}

}  // namespace vtsk::cli
