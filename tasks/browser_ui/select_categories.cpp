/*
 * Builds two list specs and the functions that open them as browse windows: a picker over the task
 * categories and a schedule list for a single category. Each spec's page holds a factory lambda
 * that makes a TableRowSource over the main database, with one cell function per column. The
 * opening functions build a BrowseWindow from the spec and show it. The picker also links the
 * window's row selection to a re-read of that row, whose category goes to the caller.
 */
#include "tasks/browser_ui/select_categories.h"

#include <memory>

#include "shell/list/browse_window.h"
#include "shell/list/table_row_source.h"
#include "shell/list/widest_texts.h"
#include "tasks/browser_ui/schedule_rows.h"
#include "store/categories.h"
#include "store/schedule.h"

namespace vtsk {

ListSpec SelectCategoriesSpec(Store& store) {
  ListSpec spec;
  spec.procedure = "SelectCategories";
  spec.caption = "Select a Category";
  spec.columns = {{"Category", Categories::kCategoryWidth}};
  // All three allowed flags are off, so the picker offers no editing, only choosing a row.
  spec.allowed = {false, false, false};
  spec.select_mode = true;
  // The lambda runs whenever the page is built, so it keeps a pointer to the main database; the
  // store must outlive the window.
  Database* db = &store.Main();
  spec.pages = {{"Categories", [db] {
                   std::vector<CellText<Categories>> cells = {
                       [](const Categories& rec) { return rec.Category; }};
                   return std::make_unique<TableRowSource<Categories>>(
                       *db, Categories::KeyCategory, std::move(cells));
                 }}};
  return spec;
}

BrowseWindow* SelectCategories(Store& store, FormContext& context, QWidget* parent,
                               std::function<void(std::string)> chosen) {
  auto* window = new BrowseWindow(SelectCategoriesSpec(store), context, parent);
  Database* db = &store.Main();
  QObject::connect(window, &BrowseWindow::rowSelected, window,
                   [db, chosen = std::move(chosen)](qint64 rowid) {
                     // A fresh table re-reads the chosen row by rowid; if the row can no longer be
                     // read, or no callback was given, nothing is reported.
                     Table<Categories> table(*db);
                     if (table.Reget(rowid).ok() && chosen) chosen(table.rec.Category);
                   });
  window->show();
  return window;
}

ListSpec BrowseScheduleByCategorySpec(Store& store, FormContext& context, std::string category,
                                      std::function<FormWindow*(QWidget* parent)> make_form) {
  ListSpec spec;
  spec.procedure = "BrowseSCH:KeyCategory";
  spec.caption = "Browse Schedule by Category";
  spec.columns = {{"Description", Schedule::kDescriptionWidth},
                  {"Date", 12, false, WidestDateTexts(context)},
                  {"Time", 9, false, WidestTimeTexts(context, 3)},
                  {"Task Type", 14, false, TaskTypeTexts()},
                  {"Schedule Type", 14, false, ScheduleTypeTexts()}};
  spec.texts.insert = "&Add";
  // Without a form factory every edit action is turned off, so the list only shows tasks.
  if (!make_form) spec.allowed = {false, false, false};
  spec.make_form = std::move(make_form);
  Database* db = &store.Main();
  // The context is captured by reference and used by the cell lambdas on each redraw, so it must
  // outlive the window; the category is copied.
  spec.pages = {{"By Category", [db, &context, category] {
                   std::vector<CellText<Schedule>> cells = {
                       [](const Schedule& task) { return task.Description; },
                       [&context](const Schedule& task) {
                         return FormatDate(task.Date, context.date_format, context.date_locale);
                       },
                       [&context](const Schedule& task) {
                         // Picture 3 matches the WidestTimeTexts(context, 3) samples used to size
                         // the Time column.
                         return FormatTimePicture(task.Time, 3, context.time_locale);
                       },
                       [](const Schedule& task) { return task.TaskType; },
                       [](const Schedule& task) { return task.ScheduleType; },
                   };
                   // Only Category is set in the range record, which bounds the source to that
                   // category's tasks.
                   Schedule range;
                   range.Category = category;
                   return std::make_unique<TableRowSource<Schedule>>(
                       *db, Schedule::KeyCategory, std::move(cells), range, 1);
                 }}};
  return spec;
}

BrowseWindow* BrowseScheduleByCategory(Store& store, FormContext& context, std::string category,
                                       std::function<FormWindow*(QWidget* parent)> make_form,
                                       QWidget* parent) {
  auto* window = new BrowseWindow(
      BrowseScheduleByCategorySpec(store, context, std::move(category), std::move(make_form)),
      context, parent);
  window->show();
  return window;
}

}  // namespace vtsk
