/*
 * Tests the search matcher by building each Criterion with the Text or Number helpers, running
 * Matches against a single field value and comparing the result with the expected one, while
 * SCOPED_TRACE names the failing row. Further tests check which match types each field kind
 * offers, along with its dialog title and default type. They also check that the match-type table
 * and the field list are each indexed by their own codes, and that MatchesAll requires every
 * active criterion to hold on a Schedule.
 */
#include "tasks/search_criteria.h"

#include <gtest/gtest.h>

#include "engine/calendar.h"

namespace vtsk {
namespace {

// Builds a text criterion; `upper` is the second limit, read only by the range types kInside and
// kOutside, and stays empty for the others.
Criterion Text(SearchField field, MatchType match, std::string text, std::string upper = "") {
  Criterion c;
  c.field = field;
  c.match = match;
  c.text = std::move(text);
  c.upper_text = std::move(upper);
  return c;
}

// Number counterpart of Text; `upper` is the second limit for kInside and kOutside, and the cases
// below expect both limits to be included.
Criterion Number(SearchField field, MatchType match, std::int64_t number,
                 std::int64_t upper = 0) {
  Criterion c;
  c.field = field;
  c.match = match;
  c.number = number;
  c.upper_number = upper;
  return c;
}

TEST(SearchMatcher, TextMatchTypes) {
  using M = MatchType;
  const SearchField s = SearchField::kDescription;
  struct Case { Criterion c; std::string_view value; bool want; };
  // The rows expect case to be ignored on both sides, trailing blanks of the criterion to be
  // dropped for equals and begins, and order to follow the lower-case form. For example, "_" kLess
  // on "A" compares "a" with "_", and "a" sorts after it, so the result is false. Category only
  // accepts = and <>, and message has no order types, so those rows fail even where the strings
  // would compare.
  const Case cases[] = {
      {Text(s, M::kEquals, "Pay Rent"), "pay rent", true},
      {Text(s, M::kEquals, "Pay Rent  "), "Pay Rent", true},   // the criterion's blanks
      {Text(s, M::kEquals, "Pay"), "Pay Rent", false},
      {Text(s, M::kNotEquals, "pay rent"), "Pay Rent", false},
      {Text(s, M::kNotEquals, "pay"), "Pay Rent", true},
      {Text(s, M::kMore, "b"), "Apple", false},
      {Text(s, M::kMore, "a"), "Apple", true},
      {Text(s, M::kMore, "APPLE"), "apple", false},
      {Text(s, M::kMoreOrEqual, "APPLE"), "apple", true},
      {Text(s, M::kLess, "b"), "Apple", true},
      {Text(s, M::kLessOrEqual, "apple"), "APPLE", true},
      {Text(s, M::kLess, "_"), "A", false},   // ordered as the keys: folded to lower case
      {Text(s, M::kInside, "b", "d"), "D", true},
      {Text(s, M::kInside, "b", "d"), "da", false},
      {Text(s, M::kInside, "b", "d"), "B", true},
      {Text(s, M::kOutside, "b", "d"), "a", true},
      {Text(s, M::kOutside, "b", "d"), "c", false},
      {Text(s, M::kBegins, "rep"), "REPORT weekly", true},
      {Text(s, M::kBegins, "rep  "), "Report", true},
      {Text(s, M::kBegins, "rep"), "Pre-report", false},
      {Text(s, M::kEnds, "ONE"), "Phone", true},
      {Text(s, M::kEnds, "ph"), "Phone", false},
      {Text(s, M::kContains, "HON"), "Phone", true},
      {Text(s, M::kContains, "xyz"), "Phone", false},
      {Text(s, M::kNotContains, "xyz"), "Phone", true},
      {Text(s, M::kNotContains, "ph"), "Phone", false},
      {Text(SearchField::kMessage, M::kContains, "call"), "Please CALL home", true},
      {Text(SearchField::kCategory, M::kEquals, "home"), "Home", true},
      {Text(SearchField::kCategory, M::kBegins, "ho"), "Home", false},   // options: = and <> only
      {Text(SearchField::kMessage, M::kMore, "a"), "b", false},          // text: no order types
      {Text(s, M::kIgnore, "anything"), "Phone", true},
      // Every letter folds, as the store's keys fold them.
      {Text(s, M::kEquals, "BÜRO"), "Büro", true},
      {Text(s, M::kEquals, "ΣΟΦΊΑ"), "σοφία", true},
      {Text(s, M::kEquals, "STRASSE"), "Straße", false},   // one letter to one letter only
      {Text(s, M::kBegins, "bü"), "BÜRO Miete", true},
      {Text(s, M::kEnds, "MIETE"), "Büro miete", true},
      {Text(s, M::kContains, "ÜR"), "das Büro", true},
      {Text(s, M::kContains, "k"), "5 \u212A", true},        // the Kelvin sign is a k
      {Text(s, M::kLess, "büro"), "BÜRN", true},
      {Text(s, M::kMore, "BUZ"), "bü", true},             // ü after every ASCII letter
      {Text(s, M::kBegins, "B\xC3"), "Büro", false},     // a cut character is no prefix
  };
  for (const Case& c : cases) {
    // The trace prints the match type's text with both strings, so a failing row in the table can
    // be found without an index.
    SCOPED_TRACE(testing::Message() << InfoOf(c.c.match).text << " '" << c.c.text << "' on '"
                                    << c.value << "'");
    // The value pair is text then number; text cases pass 0 for the number.
    EXPECT_EQ(Matches(c.c, {c.value, 0}), c.want);
  }
}

TEST(SearchMatcher, NumberDateTimeAndCheckMatchTypes) {
  using M = MatchType;
  using F = SearchField;
  // Dates are day counts, so `d - 3` is three days earlier and kInside [d-3, d] includes d itself.
  const Date d = MakeDate(6, 25, 1999);
  struct Case { Criterion c; std::int64_t value; bool want; };
  // Calendar types compare only the named part: kMonth matches June 1999 against a June 2024
  // criterion, and kMonthDay ignores the year. A value of 0 (no date) fails every calendar type
  // but still sorts below d for kLess.
  const Case cases[] = {
      {Number(F::kEvery, M::kEquals, 5), 5, true},
      {Number(F::kEvery, M::kMore, 5), 6, true},
      {Number(F::kEvery, M::kLessOrEqual, 5), 6, false},
      {Number(F::kEvery, M::kInside, 5, 10), 10, true},   // both limits included
      {Number(F::kEvery, M::kInside, 5, 10), 11, false},
      {Number(F::kEvery, M::kOutside, 5, 10), 4, true},
      {Number(F::kEvery, M::kOutside, 5, 10), 5, false},
      {Number(F::kDate, M::kInside, d - 3, d), d, true},
      {Number(F::kDate, M::kMonth, MakeDate(6, 1, 2024)), d, true},
      {Number(F::kDate, M::kMonth, MakeDate(7, 25, 1999)), d, false},
      {Number(F::kDate, M::kDay, MakeDate(1, 25, 2024)), d, true},
      {Number(F::kDate, M::kYear, MakeDate(1, 1, 1999)), d, true},
      {Number(F::kDate, M::kYear, MakeDate(1, 1, 2000)), d, false},
      {Number(F::kDate, M::kMonthDay, MakeDate(6, 25, 2030)), d, true},
      {Number(F::kDate, M::kMonthDay, MakeDate(6, 24, 1999)), d, false},
      {Number(F::kDate, M::kYearMonth, MakeDate(6, 1, 1999)), d, true},
      {Number(F::kDate, M::kYearMonth, MakeDate(6, 1, 2000)), d, false},
      {Number(F::kDate, M::kMonth, MakeDate(12, 1, 2024)), 0, false},   // no date: no month
      {Number(F::kDate, M::kLess, d), 0, true},
      {Number(F::kTime, M::kMoreOrEqual, 360001), 360001, true},
      {Number(F::kTime, M::kInside, 360001, 720001), 540001, true},
      {Number(F::kTime, M::kMonth, 360001), 360001, false},   // no calendar types for times
      {Number(F::kDisabled, M::kEquals, 1), 1, true},
      {Number(F::kDisabled, M::kNotEquals, 1), 0, true},
      {Number(F::kDisabled, M::kMore, 0), 1, false},          // checks: = and <> only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << InfoOf(c.c.field).column << " "
                                    << InfoOf(c.c.match).text << " " << c.c.number << " on "
                                    << c.value);
    // Empty text with the number: numeric fields read only the number half of the value.
    EXPECT_EQ(Matches(c.c, {{}, c.value}), c.want);
  }
}

TEST(SearchMatcher, MatchTypesOfferedByKind) {
  using K = SearchKind;
  struct Case { K kind; std::vector<int> offered; std::string_view title; MatchType def; };
  // `offered` holds match-type codes in ascending order. String takes 0 to 12, text drops 3 to 8,
  // dates alone add 13 to 17, and check and option take only 0 to 2.
  const Case cases[] = {
      {K::kString, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "Match Type for STRING Field",
       MatchType::kBegins},
      {K::kText, {0, 1, 2, 9, 10, 11, 12}, "Match Type for TEXT Field", MatchType::kContains},
      {K::kNumber, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "Match Type for NUMBER Field", MatchType::kEquals},
      {K::kDate, {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17}, "Match Type for DATE Field",
       MatchType::kEquals},
      {K::kTime, {0, 1, 2, 3, 4, 5, 6, 7, 8}, "Match Type for TIME Field", MatchType::kEquals},
      {K::kCheck, {0, 1, 2}, "Match Type for CHECK Field", MatchType::kEquals},
      {K::kOption, {0, 1, 2}, "Match Type for OPTION Field", MatchType::kEquals},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<int> offered;
    // Every code below kMatchTypeCount is tried in order, so the collected list is ascending and
    // can be compared directly with the expected vector.
    for (int code = 0; code < kMatchTypeCount; ++code)
      if (Offers(c.kind, static_cast<MatchType>(code))) offered.push_back(code);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(MatchDialogTitle(c.kind), c.title);
    EXPECT_EQ(DefaultMatch(c.kind), c.def);
  }
  // Entry i of kMatchTypes must describe type code i, because lookups by code use the table
  // position.
  for (int code = 0; code < kMatchTypeCount; ++code)
    EXPECT_EQ(static_cast<int>(kMatchTypes[code].type), code);
  // The same position-equals-code rule holds for the list returned by SearchFields().
  for (int i = 0; i < static_cast<int>(SearchFields().size()); ++i)
    EXPECT_EQ(static_cast<int>(SearchFields()[i].field), i);
}

TEST(SearchMatcher, AllCriteriaMustHold) {
  Schedule task;
  task.Description = "Backup photos";
  task.Date = MakeDate(3, 1, 2024);
  const std::vector<Criterion> both = {
      Text(SearchField::kDescription, MatchType::kBegins, "back"),
      Number(SearchField::kDate, MatchType::kEquals, MakeDate(3, 1, 2024))};
  // MatchesAll is an AND: the description begins with "back" (case folded) and the date equals.
  EXPECT_TRUE(MatchesAll(both, task));
  task.Date += 1;
  // One day later breaks only the date criterion, and that alone makes the whole match false.
  EXPECT_FALSE(MatchesAll(both, task));
  // ActiveCriteria drops kIgnore criteria, so a list of only ignored ones comes back empty.
  EXPECT_TRUE(ActiveCriteria({Text(SearchField::kPath, MatchType::kIgnore, "x")}).empty());
  // The example's value of the field becomes the criterion.
  const Criterion from = CriterionFrom(task, SearchField::kDescription, MatchType::kContains);
  EXPECT_EQ(from.text, "Backup photos");
}

}  // namespace
}  // namespace vtsk
