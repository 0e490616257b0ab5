/*
 * Two single-column lookup tables, one for task categories and one for contact categories, each
 * keyed uniquely on its one 20-character text. The defaulted == compares that text.
 */
#pragma once

#include <string>

namespace vtsk {

// Task categories.
struct Categories {
  static constexpr int kCategoryWidth = 20;
  enum Key { KeyCategory };   // unique
  std::string Category;
  friend bool operator==(const Categories&, const Categories&) = default;
};

// Contact categories.
struct ContactCategories {
  static constexpr int kContactCategoryWidth = 20;
  enum Key { KeyContactCategories };   // unique
  std::string ContactCategory;
  friend bool operator==(const ContactCategories&, const ContactCategories&) = default;
};

}  // namespace vtsk
