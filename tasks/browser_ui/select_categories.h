#pragma once

#include <functional>
#include <string>

#include "shell/form/form_context.h"
#include "shell/list/list_declaration.h"
#include "store/store.h"

class QWidget;

namespace vtsk {

class BrowseWindow;

// "SelectCategories": the task categories in order, with "&Select" and
// "Cl&ose"; a picker for the browser's "&Pick Category".
ListSpec SelectCategoriesSpec(Store& store);

// Opens the picker as a window of `parent`; `chosen` gets the category
// selected (it is not called when the picker is closed without a choice).
BrowseWindow* SelectCategories(Store& store, FormContext& context, QWidget* parent,
                               std::function<void(std::string)> chosen);

// "Browse Schedule by Category": the tasks of `category` in description
// order. Its "&Add", "&Edit" and "&Delete" open `make_form` (the task
// editor); without one the list only shows the tasks.
ListSpec BrowseScheduleByCategorySpec(Store& store, FormContext& context, std::string category,
                                      std::function<FormWindow*(QWidget* parent)> make_form);

BrowseWindow* BrowseScheduleByCategory(Store& store, FormContext& context, std::string category,
                                       std::function<FormWindow*(QWidget* parent)> make_form,
                                       QWidget* parent = nullptr);

}  // namespace vtsk
